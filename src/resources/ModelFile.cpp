#include "resources/ModelFile.h"

#include "tools/FileRead.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <sys/stat.h>

#include <algorithm>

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

// The texture slots a model's meshes load, in the order they load them.
constexpr aiTextureType textureSlots[] = {aiTextureType_DIFFUSE, aiTextureType_SPECULAR, aiTextureType_HEIGHT,
                                          aiTextureType_AMBIENT};

} // namespace

ModelFile::ModelFile() = default;
ModelFile::~ModelFile() = default;
ModelFile::ModelFile(ModelFile&&) noexcept = default;
ModelFile& ModelFile::operator=(ModelFile&&) noexcept = default;

ModelFile ReadModelFile(const std::string& path, std::size_t mostTriangles)
{
    ModelFile file;
    file.importer = std::make_unique<Assimp::Importer>();
    auto* files = new RegularFileSystem;
    file.importer->SetIOHandler(files); // the importer owns it from here
    const aiScene* scene = file.importer->ReadFile(path, importFlags);
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr) {
        // The importer's own text does not always name the file ("OBJ-file is too small.").
        const std::string why = files->refused.empty() ? file.importer->GetErrorString() : files->refused;
        file.error = why + " (" + path + ")";
        return file;
    }
    std::size_t faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        faces += scene->mMeshes[m]->mNumFaces;
    }
    if (faces > mostTriangles) {
        file.error = "a model of " + std::to_string(faces) + " faces, more than the game takes (" +
                     std::to_string(mostTriangles) + " at most) (" + path + ")";
        return file;
    }
    file.scene = scene;
    return file;
}

std::string ModelFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::vector<std::string> MaterialTexturePaths(const aiScene& scene, const std::string& folder)
{
    std::vector<std::string> paths;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMaterial* material = scene.mMaterials[scene.mMeshes[m]->mMaterialIndex];
        for (const aiTextureType slot : textureSlots) {
            const unsigned count = aiGetMaterialTextureCount(material, slot);
            for (unsigned i = 0; i < count; ++i) {
                aiString name;
                aiGetMaterialTexture(material, slot, i, &name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
                std::string path = folder + "/" + name.C_Str();
                if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                    paths.push_back(std::move(path));
                }
            }
        }
    }
    return paths;
}

namespace {

void GrowByNode(const aiScene& scene, const aiNode* node, ModelExtent& extent)
{
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const glm::vec3 p(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
            extent.low = extent.any ? glm::min(extent.low, p) : p;
            extent.high = extent.any ? glm::max(extent.high, p) : p;
            extent.any = true;
        }
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        GrowByNode(scene, node->mChildren[i], extent);
    }
}

} // namespace

ModelExtent ModelFileExtent(const aiScene& scene)
{
    ModelExtent extent;
    if (scene.mRootNode != nullptr) {
        GrowByNode(scene, scene.mRootNode, extent);
    }
    return extent;
}

} // namespace oru::quor::Resources
