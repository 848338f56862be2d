#include "render/RoomLighting.h"

namespace oru::quor::Renderer::OpenGL {

std::vector<glm::vec3> DisplacedLightPositions(const std::vector<PointLight>& lights, const glm::vec3& lightOffset)
{
    std::vector<glm::vec3> positions;
    positions.reserve(lights.size());
    for (const PointLight& light : lights) {
        positions.push_back(light.position + glm::vec3(lightOffset.x, 0.0f, lightOffset.z));
    }
    return positions;
}

void SetRoomLightUniforms(const Resources::Shader& program, const std::vector<PointLight>& lights,
                          const std::vector<glm::vec3>& positions)
{
    program.SetInt("NR_POINTLIGHTS_SET", static_cast<int>(lights.size()));
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        SetPointLightUniforms(lights[i], program.Id(), positions[i], index);
        program.SetVec3(LightPositionUniformName(index), positions[i]);
    }
}

} // namespace oru::quor::Renderer::OpenGL
