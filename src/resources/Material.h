#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace oru::quor::Resources {

// Something that sends its shading values to a program. Held by value inside its
// owners and never deleted through this base.
class Material {
  public:
    // program is a GL program name, made current by the caller.
    virtual void Apply(std::uint32_t program) const = 0;

  protected:
    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    ~Material() = default;
};

// The classic Phong material, sent as "smpMaterial.ambient", ".diffuse",
// ".specular" and ".shininess".
class MaterialParameters final : public Material {
  public:
    void Apply(std::uint32_t program) const override;

    glm::vec3 ambient{0.2f};
    glm::vec3 diffuse{0.8f};
    glm::vec3 specular{0.5f};
    float shininess = 32.0f;
};

} // namespace oru::quor::Resources
