/*
 * Loads four of the game's built model files through Model and checks each against a second, far
 * simpler reading of the same OBJ text. Summarise takes the vertex extents and the usemtl count
 * from the file, and the test compares the importer's mesh count and bounds with them. The GL
 * context has to be current before the first Model is built, because loading creates GL objects.
 */
#include "resources/Model.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>

// The game's own model files, as the build generated them, loaded with the values
// the game loads them with.

namespace {

namespace fs = std::filesystem;
using oru::quor::Resources::Model;
using oru::quor::Resources::TextureType;
using namespace oru::quor::Testing;

// The extents start inverted, low at the largest float and high at the lowest, so the first vertex
// read replaces both. A file without v lines leaves them inverted.
struct ObjSummary {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    std::size_t materialGroups = 0;
};

// Read straight from the text, independent of the importer.
ObjSummary Summarise(const fs::path& path)
{
    ObjSummary summary;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // The whole word is compared, so the vt and vn lines do not widen the extents.
        if (tag == "v") {
            glm::vec3 p;
            words >> p.x >> p.y >> p.z;
            summary.low = glm::min(summary.low, p);
            summary.high = glm::max(summary.high, p);
        } else if (tag == "usemtl") {
            // Lines are counted, not distinct names: a file that went back to an earlier material
            // would count it twice.
            ++summary.materialGroups;
        }
    }
    return summary;
}

TEST(GeneratedModels, ImportWithTheirMaterialsAndBounds)
{
    ASSERT_NE(UseHiddenGlContext(), nullptr);
    struct Case {
        const char* file;
        float scale;
        float heightOffset;
        bool materialMaps;
    };
    const fs::path models = fs::path(QUORAX_BINARY_DIR) / "assets/models";
    for (const Case c :
         {Case{"container/container.obj", 1.0f, 0.0f, true}, Case{"nanosuit/nanosuit.obj", 0.25f, 2.49f, true},
          Case{"debuglight/debuglight.obj", 0.25f, 0.0f, false}, Case{"rp3d/sphere.obj", 0.05f, 0.0f, false}}) {
        SCOPED_TRACE(c.file);
        const fs::path path = models / c.file;
        ASSERT_TRUE(fs::exists(path));
        const ObjSummary expected = Summarise(path);

        ::testing::internal::CaptureStdout();
        const Model model(path.string(), glm::vec3(c.scale), 0, c.heightOffset);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "every texture and the file itself load";

        EXPECT_EQ(model.meshes.size(), expected.materialGroups);
        EXPECT_EQ(model.hasMaterialMaps, c.materialMaps);
        // The offset is added as it stands and the scale is not applied: the nanosuit's expected
        // centre is its file midpoint with 2.49 added to y, not a quarter of either.
        glm::vec3 centre = (expected.low + expected.high) * 0.5f;
        centre.y += c.heightOffset;
        EXPECT_NEAR(glm::distance(model.bounds.position, centre), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(model.bounds.size, expected.high - expected.low), 0.0f, 1e-4f);

        for (const auto& mesh : model.meshes) {
            EXPECT_FALSE(mesh.indices.empty());
            EXPECT_EQ(mesh.indices.size() % 3, 0u) << "triangulated";
            if (c.materialMaps) {
                // Diffuse, specular and normal map, in binding order.
                ASSERT_EQ(mesh.textures.size(), 3u);
                EXPECT_EQ(mesh.textures[0].type, TextureType::Diffuse);
                EXPECT_EQ(mesh.textures[1].type, TextureType::Specular);
                EXPECT_EQ(mesh.textures[2].type, TextureType::Normal);
                EXPECT_NE(mesh.vertices.front().tangent, glm::vec3(0.0f)) << "tangents for normal mapping";
            }
        }
    }
}

} // namespace
