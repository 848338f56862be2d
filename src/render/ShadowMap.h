#pragma once

#include "render/ShadowMapContent.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace oru::quor::Renderer::OpenGL {

// A depth cube map (shadowMapSize squared per face, 24 MB) and the framebuffer
// that renders all six faces into it in one layered pass. Move-only: a map that
// is let go of gives both back. A default-constructed map owns nothing.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();

    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ShadowMap(ShadowMap&& other) noexcept;
    ShadowMap& operator=(ShadowMap&& other) noexcept;

    // The cube map's faces hold distance to the light / far plane (nearest
    // filtering, clamped), attached layered as the framebuffer's only buffer,
    // with their storage: a map is made ahead of the frames that render it.
    static ShadowMap CreateShadowMap();

    // Renders again the part of the map that update names, into the map's own
    // framebuffers with a viewport of the map's size: the faces it changes as a
    // whole in one layered pass, then each face changed in a region only on
    // its own, cut to that region, with faceProgram (the one-face depth program;
    // 0 sends regions through program's geometry stage too).
    // drawScene(std::uint32_t current, const ShadowPassArea&) is called once per
    // pass and draws the room, or the part of it that reaches the area, with the
    // program current: the face matrices around lightPos, "far_plane",
    // "lightPos" and an identity "model" are set. Leaves a framebuffer of the map
    // bound and its viewport set; the caller binds the next pass's own.
    template <typename DrawScene>
    void Render(std::uint32_t program, const glm::vec3& lightPos, float nearPlane, float farPlane,
                const ShadowMapUpdate& update, std::uint32_t faceProgram, DrawScene&& drawScene)
    {
        const std::uint32_t wholeFaces = BeginPass(program, lightPos, nearPlane, farPlane, update);
        if (wholeFaces != 0) {
            BeginWholeFaces(program, wholeFaces);
            drawScene(program, ShadowPassArea::WholeFaces());
        }
        for (std::uint32_t face = 0; face < 6; ++face) {
            const std::uint32_t bit = 1u << face;
            if ((update.faces & bit) != 0 && (wholeFaces & bit) == 0) {
                const std::uint32_t current = BeginFaceRegion(program, faceProgram, face, update.regions[face]);
                drawScene(current, ShadowPassArea::Region(faceMatrices[face], update.regions[face]));
            }
        }
        EndPass();
    }

    // The framebuffer with all six faces attached, layered.
    std::uint32_t Framebuffer() const { return shadowFramebuffer; }
    // The depth cube map the scene pass samples.
    std::uint32_t DepthMap() const { return shadowDepthMap; }
    // One face at a time, to clear some faces and not the others.
    std::uint32_t FaceFramebuffer() const { return faceFramebuffer; }

    // What the map now holds, so an unchanged room is not rendered again.
    ShadowMapContent content;

  private:
    // Storage and the uniforms every pass shares; returns the faces that change
    // as a whole.
    std::uint32_t BeginPass(std::uint32_t program, const glm::vec3& lightPos, float nearPlane, float farPlane,
                            const ShadowMapUpdate& update);
    void BeginWholeFaces(std::uint32_t program, std::uint32_t faces);
    // Returns the program the face is drawn with.
    std::uint32_t BeginFaceRegion(std::uint32_t program, std::uint32_t faceProgram, std::uint32_t face,
                                  const FaceRegion& region);
    static void EndPass();
    void AllocateStorage();
    void Release() noexcept;

    std::uint32_t shadowFramebuffer = 0;
    std::uint32_t shadowDepthMap = 0;
    std::uint32_t faceFramebuffer = 0;
    // Of the pass under way.
    std::array<glm::mat4, 6> faceMatrices{};
    glm::vec3 passLightPos{0.0f};
    float passFarPlane = 0.0f;
};

// "model" of the depth pass, for the meshes drawn after it (program is current).
void SetShadowModelMatrix(std::uint32_t program, const glm::mat4& model);

} // namespace oru::quor::Renderer::OpenGL
