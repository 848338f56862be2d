/*
 * Gives the collision code each target's box, measured from its model file. The returned function
 * looks the size up by path and reads the file only on the first request.
 */
#include "world/TargetShapes.h"

#include "resources/ModelFile.h"
#include "tools/AssetPath.h"
#include "tools/Log.h"

#include <assimp/scene.h>

#include <map>
#include <memory>

namespace oru::quor::World {

Collision::TargetBoxShapeSource TargetShapesFromFiles()
{
    // Shared by the copies the collision set-up makes of the source.
    auto sizes = std::make_shared<std::map<std::string, glm::vec3>>();
    return [sizes](const Collision::SceneTarget& target) {
        const Collision::TargetModel& choice = target.GetModelChoice();
        const std::string path = GetAssetPath(choice.path);
        auto known = sizes->find(path);
        if (known == sizes->end()) {
            // A failed read or an empty extent leaves this zero size, which is stored too, so the
            // file is not tried again.
            glm::vec3 size(0.0f);
            const Resources::ModelFile file = Resources::ReadModelFile(path);
            if (file.scene == nullptr) {
                ReportError("ERROR unable to load model through assimp: " + file.error);
            } else if (const Resources::ModelExtent extent = Resources::ModelFileExtent(*file.scene); extent.any) {
                size = glm::abs(extent.high - extent.low);
            }
            known = sizes->emplace(path, size).first;
        }
        // Scale and offset come from the target's own choice, so targets sharing a file can still
        // differ.
        return Collision::TargetBoxShape{known->second, choice.scale, choice.offset.y};
    };
}

} // namespace oru::quor::World
