#include "render/PlayerMovement.h"

#include "config/Settings.h"
#include "render/Camera.h"
#include "render/OpenGLRenderer.h"

#include <GLFW/glfw3.h>

#include <array>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

glm::vec3 MoveByKeys(glm::vec3 position, const glm::vec3& front, const glm::vec3& right, const glm::vec3& response,
                     float distance, HeldKeys keys, bool freeFly)
{
    const std::array<std::pair<bool, glm::vec3>, 4> steps{{
        {keys.forward, front},
        {keys.backward, -front},
        {keys.left, -right},
        {keys.right, right},
    }};
    for (const auto& [held, direction] : steps) {
        if (!held) {
            continue;
        }
        glm::vec3 step = direction;
        const float into = glm::dot(response, step);
        if (into > 0.0f) {
            step -= response * into;
        }
        position += step * distance;
        if (!freeFly) {
            position.y = 0.0f;
        }
    }
    return position;
}

void OpenGLRenderer::ProcessInput(glm::vec3 response)
{
    const auto held = [this](int key) { return glfwGetKey(window, key) == GLFW_PRESS; };
    const HeldKeys keys{held(GLFW_KEY_W), held(GLFW_KEY_S), held(GLFW_KEY_A), held(GLFW_KEY_D)};
    const bool freeFly = Settings::Instance().renderToggles.at(RenderToggle::FreeFly);
    camera->position = MoveByKeys(camera->position, camera->front, camera->right, response,
                                  camera->movementSpeed * deltaTime, keys, freeFly);
}

} // namespace oru::quor::Renderer::OpenGL
