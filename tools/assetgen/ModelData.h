#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::AssetGen {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv; // OBJ convention: v = 1 is the top row of the image
};

// Triangles drawn with one material.
struct MeshPart {
    std::string material;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// A named object of the OBJ file; the importer turns each part into a mesh.
struct ModelObject {
    std::string name;
    std::vector<MeshPart> parts;

    // The part drawn with `material`, created on first use.
    MeshPart& Part(const std::string& material);
};

// Texture file names are relative to the model's folder; empty means none.
struct ModelMaterial {
    std::string name;
    glm::vec3 ambient{0.1f};
    glm::vec3 diffuse{1.0f};
    glm::vec3 specular{0.5f};
    float shininess = 32.0f;
    std::string diffuseMap;
    std::string specularMap;
    std::string normalMap;
};

struct ModelData {
    std::vector<ModelObject> objects;
    std::vector<ModelMaterial> materials;
};

struct Bounds {
    glm::vec3 min;
    glm::vec3 max;
};

Bounds ComputeBounds(const ModelData& model);
// Uniform scale then translation; normals keep their direction.
void ScaleAndMove(ModelData& model, float scale, glm::vec3 offset);

// The OBJ text refers to "<mtlName>"; the MTL text lists every material.
std::string ObjText(const ModelData& model, const std::string& mtlName);
std::string MtlText(const ModelData& model);

} // namespace oru::quor::AssetGen
