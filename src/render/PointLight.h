#pragma once

#include "level/PointLight.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace oru::quor::Renderer::OpenGL {

using Level::PointLight;

// Sets the light's entry `index` of the "pointLights" array on program, which
// the caller has made current. lightPosition replaces the stored one (the caller
// adds the light offset). Locations are looked up by name at every call.
void SetPointLightUniforms(const PointLight& light, std::uint32_t program, const glm::vec3& lightPosition,
                           std::int32_t index);

// The light array's uniform name prefix, shared by everything that names entries.
inline constexpr std::string_view pointLightsPrefix = "pointLights[";

// "pointLights[" + index + field, field being one of "].position", "].ambient",
// "].diffuse", "].constant", "].linear", "].quadratic".
std::string PointLightUniformName(std::int32_t index, std::string_view field);
// "lightPos[" + index + "]": the shadow origins the lighting programs receive.
std::string LightPositionUniformName(std::int32_t index);

} // namespace oru::quor::Renderer::OpenGL
