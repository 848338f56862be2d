/*
 * Works out where a room's lights stand once offset and uploads each light's values, position and
 * falloff to a lighting program. The positions are computed separately and passed back in, matched
 * to the lights by index.
 */
#include "render/RoomLighting.h"

#include <cmath>

namespace oru::quor::Renderer::OpenGL {

// Only x and z of the offset count; each light keeps its height.
std::vector<glm::vec3> DisplacedLightPositions(const std::vector<PointLight>& lights, const glm::vec3& lightOffset)
{
    std::vector<glm::vec3> positions;
    positions.reserve(lights.size());
    for (const PointLight& light : lights) {
        positions.push_back(light.position + glm::vec3(lightOffset.x, 0.0f, lightOffset.z));
    }
    return positions;
}

float LightFalloff(const oru::pcg::Room& room, const glm::vec3& position)
{
    const glm::vec3 centre(room.centre[0], room.centre[1], room.centre[2]);
    // Distance to the centre plus half the floor's diagonal: a light at the centre of a 6 by 8
    // room reaches 5.
    const float reach = glm::length(position - centre) + 0.5f * std::hypot(room.width, room.depth);
    return reach > 0.0f ? falloffAtReach / reach : 0.0f;
}

std::string LightFalloffUniformName(std::int32_t index)
{
    return "lightFalloff[" + std::to_string(index) + "]";
}

// Needs program current and at least as many positions as lights.
void SetRoomLightUniforms(const Resources::Shader& program, const std::vector<PointLight>& lights,
                          const std::vector<glm::vec3>& positions, const oru::pcg::Room& room)
{
    program.SetInt("NR_POINTLIGHTS_SET", static_cast<int>(lights.size()));
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        SetPointLightUniforms(lights[i], program.Id(), positions[i], index);
        program.SetVec3(LightPositionUniformName(index), positions[i]);
        program.SetFloat(LightFalloffUniformName(index), LightFalloff(room, positions[i]));
    }
}

} // namespace oru::quor::Renderer::OpenGL
