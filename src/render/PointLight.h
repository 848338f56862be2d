#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace oru::quor::Renderer::OpenGL {

// A point light with distance attenuation. Defaults are the values every light
// of a generated level gets; only the position differs.
struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 ambient{0.2f};
    glm::vec3 diffuse{0.8f};
    glm::vec3 specular{0.5f}; // kept with the light, never sent to a program
    float constant = 1.0f;
    float linear = 0.25f;
    float quadratic = 0.06f;

    // Sets the light's entry `index` of the "pointLights" array on program, which
    // the caller has made current. position replaces the stored one (the caller
    // adds the light offset). Locations are looked up by name at every call.
    void SetUniforms(std::uint32_t program, const glm::vec3& lightPosition, std::int32_t index) const;
};

// The light array's uniform name prefix, shared by everything that names entries.
inline constexpr std::string_view pointLightsPrefix = "pointLights[";

// "pointLights[" + index + field, field being one of "].position", "].ambient",
// "].diffuse", "].constant", "].linear", "].quadratic".
std::string PointLightUniformName(std::int32_t index, std::string_view field);
// "lightPos[" + index + "]": the shadow origins the lighting programs receive.
std::string LightPositionUniformName(std::int32_t index);

} // namespace oru::quor::Renderer::OpenGL
