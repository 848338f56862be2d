#pragma once

#include "render/PointLight.h"
#include "resources/Shader.h"

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Where the room's lights shine from this frame, in the order of its light
// list: each stored position moved by the x and z of lightOffset (a light's
// height never changes).
std::vector<glm::vec3> DisplacedLightPositions(const std::vector<PointLight>& lights, const glm::vec3& lightOffset);

// What a world unit counts for in the falloff of a light at `position` that
// lights `room`: the light's own constant, linear and quadratic terms fade it
// too fast for rooms 20 to 50 units across, so distances are measured against
// the way the light has to reach, its distance to the room's centre plus the
// room's half diagonal, which counts for falloffAtReach units. A room's own
// light reaches its corners that way, a light borrowed from the room across a
// door reaches through the door to the far corners, whatever the sizes.
float LightFalloff(const oru::pcg::Room& room, const glm::vec3& position);
inline constexpr float falloffAtReach = 6.0f;

// Sets a room's lights on a lighting program the caller has made current:
// "NR_POINTLIGHTS_SET", then for each light i its "pointLights[i]" entry at
// positions[i], "lightPos[i]" = positions[i] and "lightFalloff[i]" over `room`.
// positions comes from DisplacedLightPositions for the same list.
void SetRoomLightUniforms(const Resources::Shader& program, const std::vector<PointLight>& lights,
                          const std::vector<glm::vec3>& positions, const oru::pcg::Room& room);

std::string LightFalloffUniformName(std::int32_t index);

} // namespace oru::quor::Renderer::OpenGL
