#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Collision {
class SceneTarget;
}

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Resources {
class Model;
}

namespace oru::quor::Renderer::OpenGL {

// The target's model in the registry; null while it has none (no valid handle).
const Resources::Model* TargetModel(const Collision::SceneTarget& target);

// Everything drawn with the room's shadow map: its walls and its targets' models
// where they are now, with a margin for wall thickness.
void RoomDrawBounds(const Level::SceneRoom& room, glm::vec3& low, glm::vec3& high);

// Widens [low, high] to take in the model's vertices placed by matrix.
void GrowByModelBounds(const glm::mat4& matrix, const Resources::Model& model, glm::vec3& low, glm::vec3& high);

// True when matrix mirrors what it places (a negative determinant): the faces
// wound to face outwards then face inwards, and culling must keep the others.
bool Mirrors(const glm::mat4& matrix);

} // namespace oru::quor::Renderer::OpenGL
