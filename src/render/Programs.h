#pragma once

#include "resources/Shader.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace oru::quor::Renderer::OpenGL {

enum class ShaderProgram : std::uint32_t {
    Basic = 0,
    Screen = 1,
    Skybox = 2,
    DebugLight = 3,
    Simple = 4,
    MaterialMaps = 5,
    ShadowsDepth = 6,
    // One cube face without the geometry stage, for regions of faces.
    ShadowsDepthFace = 7,
};

// The renderer's programs by key; they live as long as the context.
using ProgramTable = std::unordered_map<ShaderProgram, Resources::Shader>;

// Builds every program of the table from its sources in the asset folder, then
// sets the samplers that never change. ShadowsDepth is left current.
void BuildPrograms(ProgramTable& programs);

// The lighting programs (Basic or MaterialMaps) with the frame's shadow mode,
// normal mapping and the room's number of lights fixed in their source, built
// on first use. A program of the table that did not link is used as it is, and
// so is the table's program in place of a variant that fails: the failure is
// reported when the variant is built, and remembered, so the variant is never
// built again.
class LightingPrograms {
  public:
    // The most lights the programs read; a room with more is lit by this many.
    static constexpr std::uint32_t maxLights = 8;

    const Resources::Shader& Get(const ProgramTable& programs, ShaderProgram key, std::uint32_t shadowMode,
                                 bool normalMapping, std::size_t lightCount);

  private:
    std::unordered_map<std::uint32_t, Resources::Shader> variants;
    std::unordered_set<std::uint32_t> failedVariants;
};

} // namespace oru::quor::Renderer::OpenGL
