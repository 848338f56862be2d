/*
 * Turns one model file into drawable meshes, a bounding box and a simplified surface for depth
 * passes. The constructor runs its three steps in a fixed order: ImportScene fills meshes and
 * extent, ComputeBounds reads extent, and BuildShadowCaster reads the vertices and indices the
 * meshes keep on the CPU. ImportScene walks the node tree, and the meshes it makes share
 * loadedTextures, so a texture they have in common is loaded once. After a failed import the later
 * steps still run, on an empty extent and an empty mesh list.
 */
#include "resources/Model.h"

#include "resources/FilePreload.h"
#include "resources/ModelFile.h"
#include "resources/VertexWelding.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oru::quor::Resources {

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
    // Owns the importer and through it the scene, so it must outlive ImportNode. The meshes copy
    // what they need, and nothing kept in the model points into the scene.
    ModelFile file;
    {
        const StartUpStep reading("model files");
        file = LoadModelFile(modelPath);
    }
    // Leaving here keeps extent.any false and meshes empty, which the two later steps of the
    // constructor check for.
    if (file.scene == nullptr) {
        ReportError("ERROR unable to load model through assimp: " + file.error);
        return;
    }
    // Has to be set before ImportNode, as ImportMaterialTextures puts it in front of each texture
    // name.
    directory = ModelFolder(modelPath);
    // From the file, as a world without a window finds it: the targets' boxes
    // are the same whichever built them.
    extent = ModelFileExtent(*file.scene);
    ImportNode(file.scene->mRootNode, file.scene);
    if (leftOutFaces > 0) {
        ReportError("ERROR: " + std::to_string(leftOutFaces) +
                    " faces of a model are points or lines and are left out: " + modelPath);
    }
}

// Depth first, a node's own meshes before those of its children. A mesh is imported once per
// mention: a root naming mesh 0 and a child naming 0 and 1 give three meshes, and the left-out
// faces of mesh 0 count twice.
void Model::ImportNode(const aiNode* node, const aiScene* scene)
{
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        meshes.push_back(ImportMesh(scene->mMeshes[node->mMeshes[i]], scene));
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        ImportNode(node->mChildren[i], scene);
    }
}

// Copies one mesh out of the scene. Attributes the file lacks keep the values a new Vertex starts
// with.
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
        // Only the first texture coordinate set is read, and its third component is dropped.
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

    // Triangulation leaves points and lines as they are: only triangles are
    // drawn (and welded, which takes nothing else), the rest is said once.
    std::vector<std::uint32_t> indices;
    // Faces of 3, 2 and 3 indices give six indices and add one to leftOutFaces.
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3) {
            ++leftOutFaces;
            continue;
        }
        indices.insert(indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }
    // Comes after the filter above and before both vectors are moved into the Mesh, which so
    // receives the welded lists.
    WeldIdenticalVertices(vertices, indices);

    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    // The height slot supplies the normal maps, and ambient maps are loaded as a second group of
    // diffuse ones. As samplers are numbered per type, a mesh with one diffuse and one ambient map
    // binds them as the first and second diffuse texture.
    std::vector<Texture> diffuse = ImportMaterialTextures(material, aiTextureType_DIFFUSE, TextureType::Diffuse);
    std::vector<Texture> specular = ImportMaterialTextures(material, aiTextureType_SPECULAR, TextureType::Specular);
    std::vector<Texture> normal = ImportMaterialTextures(material, aiTextureType_HEIGHT, TextureType::Normal);
    std::vector<Texture> ambient = ImportMaterialTextures(material, aiTextureType_AMBIENT, TextureType::Diffuse);
    // Set for the whole model and not reset here: one mesh with such a map makes Draw use the
    // material prefix for every mesh.
    if (!specular.empty() || !normal.empty() || !ambient.empty()) {
        hasMaterialMaps = true;
    }

    std::vector<Texture> textures;
    // This order decides the texture units and the numbers in the sampler names, so diffuse maps
    // must stay ahead of ambient ones.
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

        // Compares full paths as plain text, so two spellings of one file count as two textures.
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
        // Recorded whatever came of Load, so a later mesh naming the same path does not load it
        // again.
        loadedTextures.push_back(texture);
    }
    return result;
}

void Model::BuildShadowCaster()
{
    CasterGeometry surface;
    for (const Mesh& mesh : meshes) {
        // Three floats make one vertex. After a mesh of 8 vertices positions holds 24 floats, so
        // first is 8 and index 2 of the next mesh becomes 10.
        const auto first = static_cast<std::uint32_t>(surface.positions.size() / 3);
        for (const Vertex& vertex : mesh.vertices) {
            surface.positions.insert(surface.positions.end(),
                                     {vertex.position.x, vertex.position.y, vertex.position.z});
        }
        for (const std::uint32_t index : mesh.indices) {
            surface.indices.push_back(first + index);
        }
    }
    // Judged on welded positions, since vertices that differ only in normal or texture coordinates
    // would make a seam look like an open edge. It is set ahead of the return below, so it holds
    // for a zero scale too.
    closedSurface = IsClosedSurface(WeldPositions(surface));
    // The tolerance holds in the world, where the model is drawn at its scale.
    const float largestScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Keeps the division below from a zero scale; shadowCaster then stays as default-constructed.
    if (surface.indices.empty() || largestScale <= 0.0f) {
        return;
    }
    // Converts the world tolerance to file units. At scale (1, 2, 4) a quarter of it is allowed,
    // which grows back to the full tolerance along z and stays below it along x and y.
    shadowCaster = ShadowCaster(SimplifyForShadows(surface, shadowCasterTolerance / largestScale));
}

void Model::ComputeBounds()
{
    // Without this branch a model without vertices would get a centre raised by heightOffset
    // instead of a zero box.
    if (!extent.any) {
        bounds = BoxBounds{};
        return;
    }
    bounds = BoundsOfExtent(extent, heightOffset);
}

// Works in file units, without the model's scale. Low (-1, 0, -1), high (1, 4, 1) and an offset of
// 0.5 give centre (0, 2.5, 0) and size (2, 4, 2): the offset moves the box but does not stretch
// it.
BoxBounds BoundsOfExtent(const ModelExtent& extent, float heightOffset)
{
    // The midpoint keeps its sign, so boxes away from the origin are placed right.
    glm::vec3 centre = (extent.low + extent.high) * 0.5f;
    centre.y += heightOffset;
    return BoxBounds{centre, glm::abs(extent.high - extent.low)};
}

} // namespace oru::quor::Resources
