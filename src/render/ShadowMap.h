#pragma once

#include "render/ShadowMapContent.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::quor::Resources {
class Mesh;
}

namespace oru::quor::Renderer::OpenGL {

// A room's depth cube map (shadowMapSize squared per face) and the framebuffer
// that renders all six faces into it in one layered pass. Move-only: a room
// that is let go of gives both back, so regenerating the level does not grow
// GPU memory. A default-constructed map owns nothing.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();

    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ShadowMap(ShadowMap&& other) noexcept;
    ShadowMap& operator=(ShadowMap&& other) noexcept;

    // The cube map's faces hold distance to the light / far plane (nearest
    // filtering, clamped), attached layered as the framebuffer's only buffer.
    // The faces get their storage at the first pass: a floor holds a map per
    // room, 24 MB each, which the software rasterizer fills with zeros page by
    // page, while only the rooms that come into view ever need theirs.
    static ShadowMap CreateShadowMap();

    // Clears the depth of the faces in the faces mask (bit i: face i; storage is
    // given on the first pass), binds the framebuffer, then makes program (the
    // depth program) current with the six face matrices around lightPos,
    // "far_plane", "lightPos", an identity "model" and "skipFaces" for the faces
    // that keep their depths. The framebuffer stays bound; the caller binds the
    // next one.
    void BeginPass(std::uint32_t program, const glm::vec3& lightPos, float nearPlane, float farPlane,
                   std::uint32_t faces = allShadowFaces);

    std::uint32_t shadowFramebuffer = 0;
    std::uint32_t shadowDepthMap = 0;
    // One face at a time, to clear some faces and not the others.
    std::uint32_t faceFramebuffer = 0;
    // What the map now holds, so an unchanged room is not rendered again.
    ShadowMapContent content;

  private:
    void AllocateStorage();
    void Release() noexcept;
    bool hasStorage = false;
};

// "model" of the depth pass, for the meshes drawn after it (program is current).
void SetShadowModelMatrix(std::uint32_t program, const glm::mat4& model);
// One mesh into the bound depth pass: positions only, no textures or colour.
void DrawDepthOnly(const Resources::Mesh& mesh);

} // namespace oru::quor::Renderer::OpenGL
