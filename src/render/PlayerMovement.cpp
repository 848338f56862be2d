/*
 * Turns the movement keys held this frame into a new camera position. The camera's vectors and
 * speed are packed with the frame time into one input, and Collision::MovePlayer asks back through
 * a callback for the contacts at a position. The first answer reuses what the collision manager
 * already holds, so its contacts must belong to the camera's current position when this runs.
 */
#include "render/OpenGLRenderer.h"

#include "collision/CollisionManager.h"
#include "collision/Movement.h"
#include "config/Settings.h"
#include "render/Camera.h"

#include <GLFW/glfw3.h>

namespace oru::quor::Renderer::OpenGL {

void OpenGLRenderer::ProcessInput()
{
    // A keyPoller, when set, replaces the GLFW query for every key.
    const auto held = [this](int key) { return keyPoller ? keyPoller(key) : glfwGetKey(window, key) == GLFW_PRESS; };
    const bool freeFly = Settings::Instance().renderToggles.at(RenderToggle::FreeFly);

    Collision::MovementInput input;
    input.position = camera->position;
    input.front = camera->front;
    input.right = camera->right;
    input.movementSpeed = camera->movementSpeed;
    input.deltaTime = deltaTime;
    input.keys = {held(GLFW_KEY_W), held(GLFW_KEY_S), held(GLFW_KEY_A), held(GLFW_KEY_D)};
    input.freeFly = freeFly;

    // The frame has just tested the camera's place, so the first step uses those contacts.
    bool firstStep = true;
    const auto test = [&](const glm::vec3& position) {
        if (firstStep) {
            firstStep = false;
            return Collision::StepContacts{collisionManager->contactNormals, false, collisionManager->contactPush};
        }
        // Later steps stand at positions the frame has not tested, so each needs its own test.
        return collisionManager->TestStep(position, freeFly);
    };
    camera->position = Collision::MovePlayer(input, test);
}

} // namespace oru::quor::Renderer::OpenGL
