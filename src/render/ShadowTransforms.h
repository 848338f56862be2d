#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace oru::quor::Renderer::OpenGL {

// Edge length of every room's depth cube map faces, independent of the window.
inline constexpr std::int32_t shadowMapSize = 1024;

// Right-handed perspective, 90 degrees vertical, aspect 1, clip depth -1 to 1:
// one cube face's frustum.
glm::mat4 ShadowProjection(float nearPlane, float farPlane);

// projection * lookAt(lightPos, lightPos + direction, up) for the cube faces
// +x, -x, +y, -y, +z, -z in that order; the ups follow the cube-map face
// orientation, so face i renders into layer i of the depth cube map.
std::array<glm::mat4, 6> ShadowFaceMatrices(const glm::mat4& projection, const glm::vec3& lightPos);

// "shadowMatrices[" + index + "]".
std::string ShadowMatrixUniformName(std::int32_t index);

} // namespace oru::quor::Renderer::OpenGL
