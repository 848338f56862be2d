#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Level {

// A point light with distance attenuation. Defaults are the values every light
// of a generated level gets; only the position differs. Plain numbers: the
// renderer sends them to its programs.
struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 ambient{0.2f};
    glm::vec3 diffuse{0.8f};
    glm::vec3 specular{0.5f}; // kept with the light, never sent to a program
    float constant = 1.0f;
    float linear = 0.25f;
    float quadratic = 0.06f;
};

static_assert(sizeof(PointLight) == 15 * sizeof(float), "a point light is 15 packed floats");

} // namespace oru::quor::Level
