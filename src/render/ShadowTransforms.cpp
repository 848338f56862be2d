/*
 * Builds the six view-projection matrices that render a depth cube map from a light's position.
 */
#include "render/ShadowTransforms.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace oru::quor::Renderer::OpenGL {

namespace {

struct FaceAxes {
    glm::vec3 direction;
    glm::vec3 up;
};

// In OpenGL's cube map face order: +X, -X, +Y, -Y, +Z, -Z. The Y faces take their up vector along
// Z, because lookAt breaks down when up is parallel to the direction.
constexpr std::array<FaceAxes, 6> faceAxes{{
    {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {{-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}},
}};

} // namespace

glm::mat4 ShadowProjection(float nearPlane, float farPlane)
{
    // A quarter turn at aspect 1 makes the six frustums meet edge to edge, without gaps or
    // overlap.
    return glm::perspective(glm::half_pi<float>(), 1.0f, nearPlane, farPlane);
}

std::array<glm::mat4, 6> ShadowFaceMatrices(const glm::mat4& projection, const glm::vec3& lightPos)
{
    std::array<glm::mat4, 6> matrices;
    for (std::size_t face = 0; face < faceAxes.size(); ++face) {
        matrices[face] = projection * glm::lookAt(lightPos, lightPos + faceAxes[face].direction, faceAxes[face].up);
    }
    return matrices;
}

std::string ShadowMatrixUniformName(std::int32_t index)
{
    return "shadowMatrices[" + std::to_string(index) + "]";
}

} // namespace oru::quor::Renderer::OpenGL
