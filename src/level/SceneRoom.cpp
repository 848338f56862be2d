/*
 * Turns a generated room into what is drawn of it: meshes, material, light and target matrices.
 * The constructor only stores the room; BuildMeshes makes the meshes later and hands the first
 * one's colour to RoomMaterial.
 */
#include "level/SceneRoom.h"

#include <glm/gtc/matrix_transform.hpp>

#include <utility>

namespace oru::quor::Level {

SceneRoom::SceneRoom(oru::pcg::Room levelRoom) : room(std::move(levelRoom)) {}

void SceneRoom::BuildMeshes(bool colourCoded)
{
    // A repeated call replaces the meshes instead of adding to them.
    meshes.clear();
    std::vector<oru::pcg::Face> faces = room.GenerateGeometry3D();
    meshes.reserve(faces.size());
    for (oru::pcg::Face& face : faces) {
        meshes.emplace_back(std::move(face));
    }

    std::optional<glm::vec3> firstColour;
    if (!meshes.empty()) {
        // Read from the mesh because the face has been moved from by now.
        firstColour = meshes.front().color;
    }
    material = RoomMaterial(firstColour, colourCoded);
}

Resources::MaterialParameters RoomMaterial(std::optional<glm::vec3> firstFaceColour, bool colourCoded)
{
    Resources::MaterialParameters material;
    if (colourCoded && firstFaceColour) {
        material.ambient = 0.2f * *firstFaceColour;
        material.diffuse = *firstFaceColour;
    } else {
        material.ambient = glm::vec3(1.0f);
        material.diffuse = glm::vec3(1.0f);
    }
    material.specular = glm::vec3(0.0f);
    material.shininess = 16.0f;
    return material;
}

PointLight RoomLight(const oru::pcg::Room& room)
{
    PointLight light;
    light.position = glm::vec3(room.centre[0], room.centre[1], room.centre[2]);
    return light;
}

glm::mat4 TargetModelMatrix(const Collision::SceneTarget& target, const glm::vec3& modelScale)
{
    // The scale reaches a vertex first, so it does not stretch the position: vertex 1, scale 2 and
    // position 5 give 7, not 12.
    const glm::mat4 translated = glm::translate(glm::mat4(1.0f), target.drawPosition + target.motionOffset);
    return glm::scale(translated, modelScale);
}

} // namespace oru::quor::Level
