#pragma once

#include "render/PointLight.h"
#include "resources/Shader.h"

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Where the room's lights shine from this frame, in the order of its light
// list: each stored position moved by the x and z of lightOffset (a light's
// height never changes).
std::vector<glm::vec3> DisplacedLightPositions(const std::vector<PointLight>& lights, const glm::vec3& lightOffset);

// How far a light at `position` has to reach to light all of `room`: its
// distance to the room's centre plus the room's half diagonal (world units).
// A room's own light reaches its corners; a light borrowed from the room
// across a door reaches through that door to the far corners.
float LightReach(const oru::pcg::Room& room, const glm::vec3& position);

// Sets a room's lights on a lighting program the caller has made current:
// "NR_POINTLIGHTS_SET", then for each light i its "pointLights[i]" entry at
// positions[i], "lightPos[i]" = positions[i] and "lightReach[i]" over `room`.
// positions comes from DisplacedLightPositions for the same list.
void SetRoomLightUniforms(const Resources::Shader& program, const std::vector<PointLight>& lights,
                          const std::vector<glm::vec3>& positions, const oru::pcg::Room& room);

std::string LightReachUniformName(std::int32_t index);

} // namespace oru::quor::Renderer::OpenGL
