#include "render/PointLight.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

namespace oru::quor::Renderer::OpenGL {

static_assert(sizeof(PointLight) == 15 * sizeof(float), "a point light is 15 packed floats");

std::string PointLightUniformName(std::int32_t index, std::string_view field)
{
    std::string name(pointLightsPrefix);
    name += std::to_string(index);
    name += field;
    return name;
}

std::string LightPositionUniformName(std::int32_t index)
{
    return "lightPos[" + std::to_string(index) + "]";
}

void PointLight::SetUniforms(std::uint32_t program, const glm::vec3& lightPosition, std::int32_t index) const
{
    const auto location = [&](std::string_view field) {
        return glGetUniformLocation(program, PointLightUniformName(index, field).c_str());
    };
    glUniform3fv(location("].position"), 1, glm::value_ptr(lightPosition));
    glUniform3fv(location("].ambient"), 1, glm::value_ptr(ambient));
    glUniform3fv(location("].diffuse"), 1, glm::value_ptr(diffuse));
    glUniform1f(location("].constant"), constant);
    glUniform1f(location("].linear"), linear);
    glUniform1f(location("].quadratic"), quadratic);
}

} // namespace oru::quor::Renderer::OpenGL
