/*
 * Sends the Phong values to a shader program's uniforms.
 */
#include "resources/Material.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

namespace oru::quor::Resources {

void MaterialParameters::Apply(std::uint32_t program) const
{
    // glUniform writes to the program in use, so program must be current; a name it lacks gives
    // location -1, which GL ignores.
    glUniform3fv(glGetUniformLocation(program, "smpMaterial.ambient"), 1, glm::value_ptr(ambient));
    glUniform3fv(glGetUniformLocation(program, "smpMaterial.diffuse"), 1, glm::value_ptr(diffuse));
    glUniform3fv(glGetUniformLocation(program, "smpMaterial.specular"), 1, glm::value_ptr(specular));
    glUniform1f(glGetUniformLocation(program, "smpMaterial.shininess"), shininess);
}

} // namespace oru::quor::Resources
