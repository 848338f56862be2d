/*
 * Computes axis-aligned boxes around what a room draws. RoomDrawBounds starts from the room's own
 * box and widens it by each target that has a model, using the model's eight transformed corners.
 */
#include "render/RoomBounds.h"

#include "level/SceneRoom.h"
#include "resources/ModelRegistry.h"

#include <cmath>

namespace oru::quor::Renderer::OpenGL {

namespace {

// Walls are thin boxes around the room's outline; this keeps them inside.
constexpr float wallMargin = 0.5f;

} // namespace

const Resources::Model* TargetModel(const Collision::SceneTarget& target)
{
    // Tested before the cast, which would turn a negative handle into a huge index.
    if (target.modelHandle < 0) {
        return nullptr;
    }
    return &Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
}

// Overwrites low and high. A room 10 wide centred on x = 0 starts at -5.5 to 5.5 before its
// targets are added.
void RoomDrawBounds(const Level::SceneRoom& room, glm::vec3& low, glm::vec3& high)
{
    const auto& r = room.room;
    const glm::vec3 centre(r.centre[0], r.centre[1], r.centre[2]);
    const glm::vec3 half(r.width / 2.0f + wallMargin, r.height / 2.0f + wallMargin, r.depth / 2.0f + wallMargin);
    low = centre - half;
    high = centre + half;
    for (const Collision::SceneTarget& target : room.sceneTargets) {
        const Resources::Model* model = TargetModel(target);
        if (model != nullptr) {
            GrowByModelBounds(Level::TargetModelMatrix(target, model->scale), *model, low, high);
        }
    }
}

// Only widens, so the caller must start from a real box or from an inverted infinite one.
void GrowByModelBounds(const glm::mat4& matrix, const Resources::Model& model, glm::vec3& low, glm::vec3& high)
{
    // The bounds' centre is raised by the height offset; the vertices are not, so
    // the box reaches that far both ways.
    const glm::vec3 halfSize = model.bounds.size / 2.0f + glm::vec3(0.0f, std::abs(model.heightOffset), 0.0f);
    const glm::vec3 boundsCentre = model.bounds.position;
    // The three bits of corner pick the signs of x, y and z: corner 5 is (+, -, +). All eight are
    // needed, as a rotation can make any of them the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec3 point = glm::vec3(matrix * glm::vec4(boundsCentre + sign * halfSize, 1.0f));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
}

bool Mirrors(const glm::mat4& matrix)
{
    // The 3x3 part leaves out the translation. Mirroring one axis gives a negative determinant,
    // mirroring two gives a positive one.
    return glm::determinant(glm::mat3(matrix)) < 0.0f;
}

} // namespace oru::quor::Renderer::OpenGL
