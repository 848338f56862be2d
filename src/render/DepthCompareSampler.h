#pragma once

#include <cstdint>

namespace oru::quor::Renderer::OpenGL {

// The texture unit the lighting programs read a room's shadow cube map from
// through "depthMapFiltered": far above the units a mesh's own textures and
// "depthMap" take.
inline constexpr std::uint32_t depthCompareUnit = 15;

// A sampler object that reads a depth cube map as a filtered comparison: the
// lookup compares a distance with the four texels around its direction and
// blends the four answers, a soft shadow edge in one lookup. The cube maps keep
// their own state (nearest, no comparison) for "depthMap", which reads stored
// depths. Move-only; needs a current context to be made and freed.
class DepthCompareSampler {
  public:
    DepthCompareSampler() = default;
    ~DepthCompareSampler();
    DepthCompareSampler(const DepthCompareSampler&) = delete;
    DepthCompareSampler& operator=(const DepthCompareSampler&) = delete;
    DepthCompareSampler(DepthCompareSampler&& other) noexcept;
    DepthCompareSampler& operator=(DepthCompareSampler&& other) noexcept;

    // Binds cubeMap (0: none) with this sampler to depthCompareUnit, making the
    // sampler on first use. Leaves unit 0 active.
    void Bind(std::uint32_t cubeMap);
    std::uint32_t Id() const { return id; }

  private:
    void Release() noexcept;

    std::uint32_t id = 0;
};

} // namespace oru::quor::Renderer::OpenGL
