#include "collision/Movement.h"

#include <algorithm>
#include <cmath>

namespace oru::quor::Collision {

namespace {

// Directions of the held keys in the order they move the player.
std::vector<glm::vec3> HeldDirections(const MovementInput& input)
{
    std::vector<glm::vec3> directions;
    if (input.keys.forward) {
        directions.push_back(input.front);
    }
    if (input.keys.backward) {
        directions.push_back(-input.front);
    }
    if (input.keys.left) {
        directions.push_back(-input.right);
    }
    if (input.keys.right) {
        directions.push_back(input.right);
    }
    return directions;
}

// Rounding leaves about this much of a removed part behind.
constexpr float intoObstacleTolerance = 1e-6f;

bool PointsInto(const glm::vec3& direction, const std::vector<glm::vec3>& normals)
{
    return std::any_of(normals.begin(), normals.end(),
                       [&](const glm::vec3& n) { return glm::dot(n, direction) > intoObstacleTolerance; });
}

} // namespace

glm::vec3 SlideDirection(glm::vec3 direction, const std::vector<glm::vec3>& normals)
{
    // Removing one normal's part can turn the move into another obstacle that does
    // not meet the first at a right angle, so passes repeat until none is entered.
    for (std::size_t pass = 0; pass <= normals.size(); ++pass) {
        for (const glm::vec3& n : normals) {
            const float h = glm::dot(n, direction);
            if (h > 0.0f) {
                direction -= n * h;
            }
        }
        if (!PointsInto(direction, normals)) {
            return direction;
        }
    }
    // Wedged: no direction is left that enters nothing.
    return glm::vec3(0.0f);
}

glm::vec3 MovePlayer(const MovementInput& input, const StepTest& test)
{
    const std::vector<glm::vec3> directions = HeldDirections(input);
    float reach = 0.0f;
    for (const glm::vec3& u : directions) {
        reach += glm::length(u);
    }
    const float frameDistance = input.movementSpeed * input.deltaTime * reach;
    const int steps = std::max(1, static_cast<int>(std::ceil(frameDistance / maxMovementStep)));
    const float velocity = input.movementSpeed * input.deltaTime / static_cast<float>(steps);

    glm::vec3 position = input.position;
    for (int step = 0; step < steps; ++step) {
        const StepContacts contacts = test(position);
        if (contacts.halt) {
            break;
        }
        if (!input.freeFly) {
            position += contacts.pushOut;
        }
        for (const glm::vec3& u : directions) {
            position += SlideDirection(u, contacts.normals) * velocity;
            if (!input.freeFly) {
                position.y = 0.0f;
            }
        }
    }
    return position;
}

} // namespace oru::quor::Collision
