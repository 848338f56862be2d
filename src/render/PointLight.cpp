/*
 * Composes the uniform names of light array entries and uploads one light's values under them. The
 * field text brings its own closing bracket: index 2 with "].ambient" gives
 * "pointLights[2].ambient".
 */
#include "render/PointLight.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

namespace oru::quor::Renderer::OpenGL {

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

void SetPointLightUniforms(const PointLight& light, std::uint32_t program, const glm::vec3& lightPosition,
                           std::int32_t index)
{
    // A field the linker dropped has location -1, which glUniform calls ignore, so programs that
    // read only some fields can be used here.
    const auto location = [&](std::string_view field) {
        return glGetUniformLocation(program, PointLightUniformName(index, field).c_str());
    };
    // The locations come from program, but glUniform writes to the current program, so the two
    // must be the same.
    glUniform3fv(location("].position"), 1, glm::value_ptr(lightPosition));
    glUniform3fv(location("].ambient"), 1, glm::value_ptr(light.ambient));
    glUniform3fv(location("].diffuse"), 1, glm::value_ptr(light.diffuse));
    glUniform1f(location("].constant"), light.constant);
    glUniform1f(location("].linear"), light.linear);
    glUniform1f(location("].quadratic"), light.quadratic);
}

} // namespace oru::quor::Renderer::OpenGL
