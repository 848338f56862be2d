/*
 * Decides which parts of a shadow cube map are out of date by comparing the room as it is now with
 * a record kept for each face. Changes only reads the records. Record has to follow a render with
 * the same light, depth range and wall choice, or the next comparison starts from a state the face
 * never showed.
 */
#include "render/ShadowMapContent.h"

#include "level/SceneRoom.h"
#include "render/RoomBounds.h"
#include "render/ShadowTransforms.h"
#include "resources/Model.h"

#include <limits>

namespace oru::quor::Renderer::OpenGL {

ShadowMapUpdate ShadowMapContent::Changes(const Level::SceneRoom& room, const glm::vec3& light, float nearValue,
                                          float farValue, bool walls) const
{
    const auto matrices = ShadowFaceMatrices(ShadowProjection(nearValue, farValue), light);
    ShadowMapUpdate update;
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        const FaceRecord& record = faces[face];
        // The floats are compared exactly, so even a tiny light movement renders the whole face.
        // The equal sizes also let the loop below use one index for both target lists.
        if (!record.valid || light != record.lightPos || nearValue != record.nearPlane || farValue != record.farPlane ||
            walls != record.walls || room.meshes.size() != record.meshCount ||
            room.sceneTargets.size() != record.targets.size()) {
            update.Add(face, FaceRegion{});
            continue;
        }
        for (std::size_t i = 0; i < record.targets.size(); ++i) {
            const Collision::SceneTarget& target = room.sceneTargets[i];
            // Another model in the same place makes the whole face stale, so the remaining targets
            // need no look.
            if (target.modelHandle != record.targets[i].modelHandle) {
                update.Add(face, FaceRegion{});
                break;
            }
            const Resources::Model* model = TargetModel(target);
            if (model == nullptr) {
                continue;
            }
            const glm::mat4 now = Level::TargetModelMatrix(target, model->scale);
            if (now == record.targets[i].model) {
                continue;
            }
            const float inf = std::numeric_limits<float>::infinity();
            // An inside-out box, so the first bounds added set both corners. It takes in both
            // poses: a target once at x 1 to 2 and now at 4 to 5 gives 1 to 5, which clears the
            // old shadow as well.
            glm::vec3 low(inf);
            glm::vec3 high(-inf);
            GrowByModelBounds(record.targets[i].model, *model, low, high);
            GrowByModelBounds(now, *model, low, high);
            if (ViewFrustum(matrices[face]).Intersects(low, high)) {
                update.Add(face, ProjectedRegion(matrices[face], low, high));
            }
        }
    }
    return update;
}

void ShadowMapContent::Record(const Level::SceneRoom& room, const glm::vec3& light, float nearValue, float farValue,
                              bool walls, std::uint32_t rendered)
{
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        // Skipped faces keep their older poses, so a later Changes still measures movement from
        // what they really show. A mask of 5 records faces 0 and 2.
        if ((rendered & (1u << face)) == 0) {
            continue;
        }
        FaceRecord& record = faces[face];
        record.valid = true;
        record.lightPos = light;
        record.nearPlane = nearValue;
        record.farPlane = farValue;
        record.walls = walls;
        record.meshCount = room.meshes.size();
        record.targets.resize(room.sceneTargets.size());
        for (std::size_t i = 0; i < record.targets.size(); ++i) {
            const Collision::SceneTarget& target = room.sceneTargets[i];
            record.targets[i].modelHandle = target.modelHandle;
            const Resources::Model* model = TargetModel(target);
            record.targets[i].model =
                model != nullptr ? Level::TargetModelMatrix(target, model->scale) : glm::mat4(1.0f);
        }
    }
}

void ShadowMapContent::Forget()
{
    for (FaceRecord& record : faces) {
        // The flag is enough, since Changes tests it before any other field.
        record.valid = false;
    }
}

std::uint32_t ShadowMapContent::MissingFaces() const
{
    std::uint32_t missing = 0;
    for (std::uint32_t face = 0; face < faces.size(); ++face) {
        missing |= faces[face].valid ? 0u : 1u << face;
    }
    return missing;
}

} // namespace oru::quor::Renderer::OpenGL
