#include "resources/Model.h"

#include "resources/VertexWelding.h"
#include "tools/FileRead.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oru::quor::Resources {

namespace {
// Tangent space for normal maps, triangles only, and texture v growing downwards
// like the image rows the texture loader uploads.
constexpr unsigned importFlags = aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_FlipUVs;
static_assert(importFlags == 0x800009);

// The suit, the largest model, is 4 MB of text with its materials.
constexpr std::size_t modelFileLimit = 64 * 1024 * 1024;

// The importer's own file access, but a file it reads (the model, its material
// library) must be a regular file within the limit: a FIFO in its place would
// block the open, a link to an endless device would never end.
class RegularFileSystem : public Assimp::DefaultIOSystem {
  public:
    // The default opens the file to see whether it is there, which blocks on a FIFO.
    bool Exists(const char* file) const override
    {
        struct stat entry {};
        return stat(file, &entry) == 0;
    }

    Assimp::IOStream* Open(const char* file, const char* mode) override
    {
        std::string error;
        if (CheckFile(file, error)) {
            return DefaultIOSystem::Open(file, mode);
        }
        refused = std::string(file) + ": " + error;
        return nullptr;
    }

    // What was refused last, for the message; empty when nothing was.
    std::string refused;

  private:
    static bool CheckFile(const std::string& file, std::string& error)
    {
        struct stat entry {};
        if (stat(file.c_str(), &entry) != 0) {
            // Missing: the importer says so itself.
            return true;
        }
        if (!S_ISREG(entry.st_mode)) {
            error = "it is " + EntryKindName(entry.st_mode) + ", not a regular file";
            return false;
        }
        if (static_cast<unsigned long long>(entry.st_size) > modelFileLimit) {
            error = TooLargeReason(modelFileLimit);
            return false;
        }
        return true;
    }
};
} // namespace

Model::Model(std::string modelPath, glm::vec3 modelScale, int modelProgramKey, float modelHeightOffset)
    : scale(modelScale), path(std::move(modelPath)), programKey(modelProgramKey), heightOffset(modelHeightOffset)
{
    // Its textures are a step of their own.
    const StartUpStep step("models");
    ImportScene(path);
    ComputeBounds();
    BuildShadowCaster();
}

void Model::Draw(std::uint32_t program, std::uint32_t depthMap) const
{
    for (const Mesh& mesh : meshes) {
        mesh.Draw(program, depthMap, hasMaterialMaps);
    }
}

void Model::ImportScene(const std::string& modelPath)
{
    Assimp::Importer importer;
    auto* files = new RegularFileSystem;
    importer.SetIOHandler(files); // the importer owns it from here
    const aiScene* scene = nullptr;
    {
        const StartUpStep reading("model files");
        scene = importer.ReadFile(modelPath, importFlags);
    }
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr) {
        // The importer's own text does not always name the file ("OBJ-file is too small.").
        const std::string why = files->refused.empty() ? importer.GetErrorString() : files->refused;
        ReportError(std::string("ERROR unable to load model through assimp: ") + why + " (" + modelPath + ")");
        return;
    }
    const auto slash = modelPath.rfind('/');
    directory = slash == std::string::npos ? modelPath : modelPath.substr(0, slash);
    ImportNode(scene->mRootNode, scene);
}

void Model::ImportNode(const aiNode* node, const aiScene* scene)
{
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        meshes.push_back(ImportMesh(scene->mMeshes[node->mMeshes[i]], scene));
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        ImportNode(node->mChildren[i], scene);
    }
}

Mesh Model::ImportMesh(const aiMesh* mesh, const aiScene* scene)
{
    std::vector<Vertex> vertices(mesh->mNumVertices);
    for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
        Vertex& vertex = vertices[i];
        const aiVector3D& p = mesh->mVertices[i];
        vertex.position = {p.x, p.y, p.z};
        if (mesh->HasNormals()) {
            const aiVector3D& n = mesh->mNormals[i];
            vertex.normal = {n.x, n.y, n.z};
        }
        if (mesh->HasTextureCoords(0)) {
            const aiVector3D& t = mesh->mTextureCoords[0][i];
            vertex.texCoords = {t.x, t.y};
        }
        if (mesh->HasTangentsAndBitangents()) {
            const aiVector3D& t = mesh->mTangents[i];
            const aiVector3D& b = mesh->mBitangents[i];
            vertex.tangent = {t.x, t.y, t.z};
            vertex.bitangent = {b.x, b.y, b.z};
        }
    }

    std::vector<std::uint32_t> indices;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        indices.insert(indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }
    WeldIdenticalVertices(vertices, indices);

    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    std::vector<Texture> diffuse = ImportMaterialTextures(material, aiTextureType_DIFFUSE, TextureType::Diffuse);
    std::vector<Texture> specular = ImportMaterialTextures(material, aiTextureType_SPECULAR, TextureType::Specular);
    std::vector<Texture> normal = ImportMaterialTextures(material, aiTextureType_HEIGHT, TextureType::Normal);
    std::vector<Texture> ambient = ImportMaterialTextures(material, aiTextureType_AMBIENT, TextureType::Diffuse);
    if (!specular.empty() || !normal.empty() || !ambient.empty()) {
        hasMaterialMaps = true;
    }

    std::vector<Texture> textures;
    for (auto* list : {&diffuse, &specular, &normal, &ambient}) {
        textures.insert(textures.end(), list->begin(), list->end());
    }
    return Mesh(std::move(vertices), std::move(indices), std::move(textures), glm::vec3(1.0f));
}

std::vector<Texture> Model::ImportMaterialTextures(const aiMaterial* material, int assimpType, TextureType type)
{
    const auto slot = static_cast<aiTextureType>(assimpType);
    std::vector<Texture> result;
    const unsigned count = aiGetMaterialTextureCount(material, slot);
    for (unsigned i = 0; i < count; ++i) {
        aiString name;
        aiGetMaterialTexture(material, slot, i, &name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const std::string fullPath = directory + "/" + name.C_Str();

        const auto known = std::find_if(loadedTextures.begin(), loadedTextures.end(),
                                        [&](const Texture& texture) { return texture.path == fullPath; });
        if (known != loadedTextures.end()) {
            result.push_back(*known);
            continue;
        }
        Texture texture;
        texture.type = type;
        texture.Load(fullPath);
        result.push_back(texture);
        loadedTextures.push_back(texture);
    }
    return result;
}

void Model::BuildShadowCaster()
{
    CasterGeometry surface;
    for (const Mesh& mesh : meshes) {
        const auto first = static_cast<std::uint32_t>(surface.positions.size() / 3);
        for (const Vertex& vertex : mesh.vertices) {
            surface.positions.insert(surface.positions.end(),
                                     {vertex.position.x, vertex.position.y, vertex.position.z});
        }
        for (const std::uint32_t index : mesh.indices) {
            surface.indices.push_back(first + index);
        }
    }
    closedSurface = IsClosedSurface(WeldPositions(surface));
    // The tolerance holds in the world, where the model is drawn at its scale.
    const float largestScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (surface.indices.empty() || largestScale <= 0.0f) {
        return;
    }
    shadowCaster = ShadowCaster(SimplifyForShadows(surface, shadowCasterTolerance / largestScale));
}

void Model::ComputeBounds()
{
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    bool any = false;
    for (const Mesh& mesh : meshes) {
        for (const Vertex& vertex : mesh.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
            any = true;
        }
    }
    if (!any) {
        bounds = BoxBounds{};
        return;
    }
    // The midpoint keeps its sign, so boxes away from the origin are placed right.
    glm::vec3 centre = (low + high) * 0.5f;
    centre.y += heightOffset;
    bounds = BoxBounds{centre, glm::abs(high - low)};
}

} // namespace oru::quor::Resources
