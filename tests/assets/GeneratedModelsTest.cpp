/*
 * Imports every model of one table with Assimp, using a single set of import flags, and checks the
 * result for what drawing it relies on: shape and size, unit normals, outward winding, texture
 * files that open, and named body parts. The table pairs each path with a textured flag and its
 * own shape check, so the general tests loop over it while the suit and the container also get
 * tests of their own. Each test reads the models afresh from the build's asset folder, so no
 * imported scene is shared and the tests can run in any order. Bounds come from raw mesh vertices,
 * and connected pieces are worked out from corner positions.
 */
#include "AssetFiles.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace oru::quor::tests {
namespace {

// The flags the game imports its models with.
constexpr unsigned importFlags = aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_FlipUVs;

// Starts inverted, with min at the largest float and max at the lowest, so the first vertex
// replaces both. A scene without vertices leaves it inverted.
struct Box {
    aiVector3D min{std::numeric_limits<float>::max()};
    aiVector3D max{std::numeric_limits<float>::lowest()};
};

// Takes vertices as the meshes store them and applies no node transform, so the sizes the shape
// checks expect are in mesh space.
Box BoundsOf(const aiScene& scene)
{
    Box box;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D& p = mesh.mVertices[v];
            box.min = aiVector3D(std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z));
            box.max = aiVector3D(std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z));
        }
    }
    return box;
}

// Depth-first over the node tree. Being a set, names keeps one entry for nodes that share a name.
void CollectNodeNames(const aiNode& node, std::set<std::string>& names)
{
    names.insert(node.mName.C_Str());
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        CollectNodeNames(*node.mChildren[i], names);
    }
}

// Texture files named by a material in one slot, as the game forms their paths.
std::vector<std::string> TexturePaths(const aiMaterial& material, aiTextureType type, const std::string& folder)
{
    std::vector<std::string> paths;
    for (unsigned i = 0; i < aiGetMaterialTextureCount(&material, type); ++i) {
        aiString name;
        // Only the file name is wanted, so the optional outputs (mapping, UV index, blend and so
        // on) are passed as null. An entry that can't be read is skipped, which makes the returned
        // list shorter than the slot's count.
        if (aiGetMaterialTexture(&material, type, i, &name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) ==
            AI_SUCCESS) {
            paths.push_back(folder + "/" + name.C_Str());
        }
    }
    return paths;
}

// One row of the table: path is relative to the asset folder, textured says whether the materials
// must name texture files or must name none, and checkShape receives the scene and its bounds.
struct ModelCase {
    const char* path;
    bool textured;
    std::function<void(const aiScene&, const Box&)> checkShape;
};

// Built once on first use and shared by the tests that loop over it. A model added here is
// automatically held to the import, winding and texture checks as well as its own shape check.
const std::vector<ModelCase>& ModelCases()
{
    static const std::vector<ModelCase> cases{
        {"models/container/container.obj", true,
         [](const aiScene&, const Box& box) {
             for (int axis = 0; axis < 3; ++axis) {
                 EXPECT_NEAR(box.min[axis], -0.5f, 1e-4f) << "axis " << axis;
                 EXPECT_NEAR(box.max[axis], 0.5f, 1e-4f) << "axis " << axis;
             }
         }},
        {"models/nanosuit/nanosuit.obj", true,
         [](const aiScene&, const Box& box) {
             // At the game's scale of 0.25 this stands about 5 units tall, and
             // its height offset of 2.49 then puts the feet on the floor.
             EXPECT_NEAR(box.min.y, 0.0f, 1e-3f);
             EXPECT_NEAR(box.max.y, 19.9f, 0.01f);
             // A sum of min and max near zero means the box is centred on that axis: -3 and 3 give
             // 0, while -2 and 4 give 2 and fail.
             EXPECT_NEAR(box.min.x + box.max.x, 0.0f, 0.01f);
             EXPECT_NEAR(box.min.z + box.max.z, 0.0f, 0.01f);
             EXPECT_LT(box.max.x - box.min.x, box.max.y - box.min.y) << "a standing figure is taller than wide";
         }},
        {"models/debuglight/debuglight.obj", false,
         [](const aiScene&, const Box& box) {
             float largest = 0.0f;
             for (int axis = 0; axis < 3; ++axis) {
                 EXPECT_NEAR(box.min[axis] + box.max[axis], 0.0f, 0.01f) << "axis " << axis;
                 largest = std::fmax(largest, box.max[axis] - box.min[axis]);
             }
             // Only the longest side is held to a size, between 1.75 and 2.25; the other two may
             // be shorter.
             EXPECT_NEAR(largest, 2.0f, 0.25f);
         }},
        // The goal sign: a plate facing +z that fits a door gap, and its lit face
        // on both sides of it, within its outline.
        {"models/goalsign/plate.obj", false,
         [](const aiScene&, const Box& box) {
             EXPECT_NEAR(box.min.x, -1.2f, 1e-4f);
             EXPECT_NEAR(box.max.x, 1.2f, 1e-4f);
             EXPECT_NEAR(box.max.y - box.min.y, 0.75f, 1e-4f);
             EXPECT_NEAR(box.max.z, 0.0f, 1e-4f);
             EXPECT_LT(box.min.z, 0.0f);
         }},
        {"models/goalsign/face.obj", false,
         [](const aiScene&, const Box& box) {
             EXPECT_GT(box.min.x, -1.2f);
             EXPECT_LT(box.max.x, 1.2f);
             EXPECT_GT(box.min.y, -0.375f);
             EXPECT_LT(box.max.y, 0.375f);
             // The plate's front lies at z = 0, so a face in front of it must reach past 0, and
             // one behind it must reach below -0.04.
             EXPECT_GT(box.max.z, 0.0f) << "nothing in front of the plate";
             EXPECT_LT(box.min.z, -0.04f) << "nothing behind the plate";
         }},
        {"models/rp3d/sphere.obj", false,
         [](const aiScene& scene, const Box& box) {
             for (int axis = 0; axis < 3; ++axis) {
                 EXPECT_NEAR(box.min[axis], -1.0f, 1e-4f) << "axis " << axis;
                 EXPECT_NEAR(box.max[axis], 1.0f, 1e-4f) << "axis " << axis;
             }
             for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
                 const aiMesh& mesh = *scene.mMeshes[m];
                 for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
                     // A failed ASSERT here leaves only this lambda, not the test that called it;
                     // it still stops a flood of messages, one per vertex.
                     ASSERT_NEAR(mesh.mVertices[v].Length(), 1.0f, 1e-4f);
                 }
             }
         }},
    };
    return cases;
}

TEST(GeneratedModels, ImportWithUnitNormalsAndTextureCoordinates)
{
    for (const ModelCase& model : ModelCases()) {
        SCOPED_TRACE(model.path);
        // The importer owns the scene it returns, so it has to outlive every use of the pointer;
        // one per model frees each scene at the end of its pass.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(BuildAsset(model.path), importFlags);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        // Assimp can return a scene and still flag it as incomplete, so a non-null pointer is not
        // enough.
        ASSERT_EQ(scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE, 0u);
        ASSERT_NE(scene->mRootNode, nullptr);
        ASSERT_GT(scene->mNumMeshes, 0u);
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh& mesh = *scene->mMeshes[m];
            ASSERT_GT(mesh.mNumFaces, 0u);
            ASSERT_TRUE(mesh.HasNormals());
            ASSERT_TRUE(mesh.HasTextureCoords(0));
            for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
                ASSERT_NEAR(mesh.mNormals[v].Length(), 1.0f, 1e-3f) << "vertex " << v;
            }
        }
        model.checkShape(*scene, BoundsOf(*scene));
    }
}

// Groups a mesh's triangles into connected pieces by shared corner positions
// (the importer gives every triangle corner its own vertex).
std::vector<int> PieceOfEachFace(const aiMesh& mesh)
{
    // Union-find over distinct positions: corners maps a rounded position to an id, and parent[id]
    // leads towards the root that stands for the whole piece.
    std::map<std::array<long long, 3>, int> corners;
    std::vector<int> parent;
    auto find = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            // Halves the path while climbing: in the chain 3 to 2 to 1 to 0, a search from 3 links
            // 3 to 1, then moves to 1 and on to 0.
            i = parent[static_cast<std::size_t>(i)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        }
        return i;
    };
    std::vector<int> faceCorner(mesh.mNumFaces);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        int first = -1;
        for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
            const aiVector3D& p = mesh.mVertices[mesh.mFaces[f].mIndices[k]];
            // Rounds to steps of 0.0001, so 0.50001 and 0.5 both become 5000 and count as one
            // corner despite small float differences.
            const std::array<long long, 3> key{std::llround(p.x * 1e4), std::llround(p.y * 1e4),
                                               std::llround(p.z * 1e4)};
            // The next free id is the current size of parent, so the push below must follow at
            // once to make the new corner its own root.
            auto [it, added] = corners.try_emplace(key, static_cast<int>(parent.size()));
            if (added) {
                parent.push_back(it->second);
            }
            if (first < 0) {
                first = it->second;
            } else {
                // Joins roots, not the corners themselves; linking a corner directly would cut it
                // off from the rest of its piece. If both already share a root, this changes
                // nothing.
                parent[static_cast<std::size_t>(find(it->second))] = find(first);
            }
        }
        faceCorner[f] = first;
    }
    std::vector<int> pieces(mesh.mNumFaces);
    // Needs its own pass, since a later triangle can still join two pieces and change the root of
    // an earlier face.
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        pieces[f] = find(faceCorner[f]);
    }
    return pieces;
}

// Normals must point away from the inside, or the lit side turns dark and
// back-face culling drops the front. Every triangle is wound the way its
// normals point, and every connected piece encloses a positive volume.
TEST(GeneratedModels, NormalsAndWindingFaceOutwards)
{
    for (const ModelCase& model : ModelCases()) {
        SCOPED_TRACE(model.path);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(BuildAsset(model.path), importFlags);
        ASSERT_NE(scene, nullptr);
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh& mesh = *scene->mMeshes[m];
            const std::vector<int> pieces = PieceOfEachFace(mesh);
            std::map<int, double> volumes;
            int agreeing = 0;
            for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
                const aiFace& face = mesh.mFaces[f];
                // Triangulation leaves points and lines as they are, so this guards the three
                // index reads below.
                ASSERT_EQ(face.mNumIndices, 3u);
                const aiVector3D& a = mesh.mVertices[face.mIndices[0]];
                const aiVector3D& b = mesh.mVertices[face.mIndices[1]];
                const aiVector3D& c = mesh.mVertices[face.mIndices[2]];
                // For aiVector3D, ^ is the cross product and * between two vectors the dot
                // product. The cross product points to the side from which a, b, c run
                // counter-clockwise.
                const aiVector3D wound = (b - a) ^ (c - a);
                const aiVector3D smooth =
                    mesh.mNormals[face.mIndices[0]] + mesh.mNormals[face.mIndices[1]] + mesh.mNormals[face.mIndices[2]];
                // A triangle with no area has a zero cross product, is not counted as agreeing and
                // so fails the check below.
                agreeing += (wound * smooth) > 0.0f ? 1 : 0;
                // Adds the signed volume of the tetrahedron from the origin to the triangle. Over
                // a closed piece the parts outside it cancel, wherever the origin lies. The
                // corners (1,0,0), (0,1,0), (0,0,1) give 1/6; swapping two of them gives -1/6.
                volumes[pieces[f]] += static_cast<double>(a * (b ^ c)) / 6.0;
            }
            EXPECT_EQ(agreeing, static_cast<int>(mesh.mNumFaces)) << "mesh " << m << ": winding against the normals";
            // Checked per piece because a large correct piece would otherwise hide a small
            // inverted one in the sum.
            for (const auto& [piece, volume] : volumes) {
                EXPECT_GT(volume, 0.0) << "mesh " << m << " piece " << piece << " is inside out";
            }
        }
    }
}

TEST(GeneratedModels, TextureReferencesResolveToDecodableFiles)
{
    const aiTextureType slots[] = {aiTextureType_DIFFUSE, aiTextureType_SPECULAR, aiTextureType_HEIGHT,
                                   aiTextureType_AMBIENT, aiTextureType_NORMALS};
    for (const ModelCase& model : ModelCases()) {
        SCOPED_TRACE(model.path);
        const std::string path = BuildAsset(model.path);
        const std::string folder = path.substr(0, path.rfind('/'));
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, importFlags);
        ASSERT_NE(scene, nullptr);
        int references = 0;
        for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
            for (const aiTextureType slot : slots) {
                for (const std::string& texture : TexturePaths(*scene->mMaterials[m], slot, folder)) {
                    ++references;
                    int width = 0;
                    int height = 0;
                    int channels = 0;
                    // Reads only the image's header, which shows that the file exists and has a
                    // known format without decoding its pixels.
                    EXPECT_TRUE(stbi_info(texture.c_str(), &width, &height, &channels)) << texture;
                }
            }
        }
        if (model.textured) {
            EXPECT_GT(references, 0);
        } else {
            EXPECT_EQ(references, 0) << "drawn in a plain colour, so it should name no textures";
        }
    }
}

// The game draws a model with its material maps when a mesh has specular or
// height-slot textures; a mesh that lacks one then samples unit 0 instead, so
// every mesh of the suit carries all three.
TEST(GeneratedModels, EverySuitMeshHasDiffuseSpecularAndHeightSlotMaps)
{
    const std::string path = BuildAsset("models/nanosuit/nanosuit.obj");
    const std::string folder = path.substr(0, path.rfind('/'));
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, importFlags);
    ASSERT_NE(scene, nullptr);
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        const aiMaterial& material = *scene->mMaterials[mesh.mMaterialIndex];
        EXPECT_EQ(TexturePaths(material, aiTextureType_DIFFUSE, folder).size(), 1u) << "mesh " << m;
        EXPECT_EQ(TexturePaths(material, aiTextureType_SPECULAR, folder).size(), 1u) << "mesh " << m;
        EXPECT_EQ(TexturePaths(material, aiTextureType_HEIGHT, folder).size(), 1u) << "mesh " << m;
        // Tangents come from the import flag and need both normals and texture coordinates, so
        // this also fails if a mesh lacks either.
        ASSERT_TRUE(mesh.HasTangentsAndBitangents()) << "mesh " << m;
    }
}

TEST(GeneratedModels, ContainerHasDiffuseAndSpecularMaps)
{
    const std::string path = BuildAsset("models/container/container.obj");
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, importFlags);
    ASSERT_NE(scene, nullptr);
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMaterial& material = *scene->mMaterials[scene->mMeshes[m]->mMaterialIndex];
        EXPECT_EQ(aiGetMaterialTextureCount(&material, aiTextureType_DIFFUSE), 1u);
        EXPECT_EQ(aiGetMaterialTextureCount(&material, aiTextureType_SPECULAR), 1u);
    }
}

// Looks for the part names among the nodes of the imported tree, then asks for at least as many
// meshes as there are parts.
TEST(GeneratedModels, SuitIsBuiltFromSeparateBodyParts)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(BuildAsset("models/nanosuit/nanosuit.obj"), importFlags);
    ASSERT_NE(scene, nullptr);
    std::set<std::string> names;
    CollectNodeNames(*scene->mRootNode, names);
    for (const char* part : {"Head", "Torso", "ArmLeft", "ArmRight", "LegLeft", "LegRight"}) {
        EXPECT_TRUE(names.count(part) == 1) << part;
    }
    EXPECT_GE(scene->mNumMeshes, 6u);
}

} // namespace
} // namespace oru::quor::tests
