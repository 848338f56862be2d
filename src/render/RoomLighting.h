#pragma once

#include "render/PointLight.h"
#include "resources/Shader.h"

#include <glm/glm.hpp>

#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Where the room's lights shine from this frame, in the order of its light
// list: each stored position moved by the x and z of lightOffset (a light's
// height never changes).
std::vector<glm::vec3> DisplacedLightPositions(const std::vector<PointLight>& lights, const glm::vec3& lightOffset);

// Sets a room's lights on a lighting program the caller has made current:
// "NR_POINTLIGHTS_SET", then for each light i its "pointLights[i]" entry at
// positions[i] and "lightPos[i]" = positions[i]. positions comes from
// DisplacedLightPositions for the same list.
void SetRoomLightUniforms(const Resources::Shader& program, const std::vector<PointLight>& lights,
                          const std::vector<glm::vec3>& positions);

} // namespace oru::quor::Renderer::OpenGL
