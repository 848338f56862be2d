#include "resources/Model.h"
#include "resources/ModelFile.h"
#include "resources/ModelRegistry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using oru::quor::Resources::Model;
using oru::quor::Resources::ModelRegistry;
using oru::quor::Resources::TextureType;
using namespace oru::quor::Testing;

// Two objects of one box from (1, 2, 3) to (3, 6, 4), away from the origin on every
// axis. The first has a diffuse and a specular map, the second the same diffuse
// image; the third has no texture coordinates and no normals.
const std::string boxObj = R"(mtllib box.mtl
v 1 2 3
v 3 2 3
v 3 6 3
v 1 6 4
vt 0 0
vt 1 0
vt 1 1
vn 0 0 1
o first
usemtl mapped
f 1/1/1 2/2/1 3/3/1
o second
usemtl plain
f 1/1/1 3/3/1 4/2/1
o third
usemtl plain
f 1 2 4
)";
const std::string boxMtl = R"(newmtl mapped
map_Kd shared.png
map_Ks specular.png
newmtl plain
map_Kd shared.png
)";
const std::string plainObj = R"(mtllib plain.mtl
v -1 -1 -1
v 1 -1 -1
v 1 1 1
vt 0 0
vt 1 0
vt 1 1
vn 0 0 1
usemtl plain
f 1/1/1 2/2/1 3/3/1
)";
const std::string plainMtl = "newmtl plain\nmap_Kd shared.png\n";

class ModelImport : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(UseHiddenGlContext(), nullptr);
        folder =
            MakeTestFolder(fs::temp_directory_path(),
                           std::string("model-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(folder / "box.obj", boxObj);
        WriteFile(folder / "box.mtl", boxMtl);
        WriteFile(folder / "plain.obj", plainObj);
        WriteFile(folder / "plain.mtl", plainMtl);
        WritePng(folder / "shared.png", 2, 2, 3, Solid(2, 2, {10, 20, 30}));
        WritePng(folder / "specular.png", 2, 2, 1, Solid(2, 2, {99}));
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ModelImport, MeshesTexturesAndMaterialMapsOfAModelFile)
{
    ::testing::internal::CaptureStdout();
    const Model model((folder / "box.obj").string(), glm::vec3(0.25f), 4, 0.0f);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    ASSERT_EQ(model.meshes.size(), 3u);
    EXPECT_EQ(model.directory, folder.string());
    EXPECT_EQ(model.scale, glm::vec3(0.25f));
    EXPECT_EQ(model.programKey, 4);
    EXPECT_TRUE(model.hasMaterialMaps) << "a specular map in one mesh";

    const auto& mapped = model.meshes[0].textures;
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped[0].type, TextureType::Diffuse);
    EXPECT_EQ(mapped[0].path, (folder / "shared.png").string());
    EXPECT_EQ(mapped[1].type, TextureType::Specular);
    // The image both materials name is loaded once for the model.
    EXPECT_EQ(model.loadedTextures.size(), 2u);
    EXPECT_EQ(model.meshes[1].textures.at(0).id, mapped[0].id);

    EXPECT_EQ(model.meshes[0].indices.size(), 3u);
    EXPECT_EQ(model.meshes[0].vertices[0].normal, glm::vec3(0, 0, 1));
    // v is flipped on import, so it grows downwards like the texture rows.
    EXPECT_EQ(model.meshes[0].vertices[2].texCoords, glm::vec2(1, 0));
    const auto& bare = model.meshes[2].vertices;
    for (const auto& vertex : bare) {
        EXPECT_EQ(vertex.texCoords, glm::vec2(0.0f));
    }
}

// The importer gives every triangle corners of its own; the model keeps one
// vertex for the corners that are the same in every value, so the suit's
// vertices are transformed a fifth as often.
TEST_F(ModelImport, SuitsTrianglesShareTheCornersTheyHaveInCommon)
{
    const fs::path path = fs::path(QUORAX_BINARY_DIR) / "assets/models/nanosuit/nanosuit.obj";
    ASSERT_TRUE(fs::exists(path)) << path;
    const Model suit(path.string(), glm::vec3(0.25f), 0, 0.0f);
    std::size_t vertices = 0;
    std::size_t corners = 0;
    for (const auto& mesh : suit.meshes) {
        vertices += mesh.vertices.size();
        corners += mesh.indices.size();
        for (const std::uint32_t index : mesh.indices) {
            ASSERT_LT(index, mesh.vertices.size());
        }
    }
    EXPECT_EQ(corners, 3u * 31120u) << "every triangle kept";
    EXPECT_LT(3 * vertices, corners);
    EXPECT_TRUE(suit.closedSurface) << "drawn without its back faces";
}

TEST_F(ModelImport, BoundsCentreIsTheMidpointPerAxisRaisedByTheHeightOffset)
{
    const Model model((folder / "box.obj").string(), glm::vec3(1.0f), 0, 2.49f);
    EXPECT_EQ(model.bounds.size, glm::vec3(2, 4, 1));
    EXPECT_FLOAT_EQ(model.bounds.position.x, 2.0f);
    EXPECT_FLOAT_EQ(model.bounds.position.y, 4.0f + 2.49f);
    EXPECT_FLOAT_EQ(model.bounds.position.z, 3.5f);

    const Model centred((folder / "plain.obj").string(), glm::vec3(1.0f), 0, 0.0f);
    EXPECT_EQ(centred.bounds.position, glm::vec3(0.0f));
    EXPECT_EQ(centred.bounds.size, glm::vec3(2.0f));
    EXPECT_FALSE(centred.hasMaterialMaps) << "diffuse maps alone";
}

// A FIFO nobody writes to in the place of a model: reported at once, the model stays empty.
TEST_F(ModelImport, FifoIsRefusedWithoutWaiting)
{
    const std::string fifo = (folder / "fifo.obj").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ::testing::internal::CaptureStdout();
    alarm(60); // a hang ends this program instead of the whole run
    const Model model(fifo, glm::vec3(1.0f), 0, 1.0f);
    alarm(0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR unable to load model through assimp: " + fifo +
                                                            ": it is a FIFO, not a regular file (" + fifo + ")\n");
    EXPECT_TRUE(model.meshes.empty());
}

TEST_F(ModelImport, UnreadableFileIsReportedAndLeavesAnEmptyModel)
{
    const std::string missing = (folder / "absent.obj").string();
    ::testing::internal::CaptureStdout();
    const Model model(missing, glm::vec3(1.0f), 0, 1.0f);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("ERROR unable to load model through assimp: ", 0), 0u) << printed;
    EXPECT_TRUE(printed.ends_with(" (" + missing + ")\n")) << "the message names the file: " << printed;
    EXPECT_NE(ReadLog().find("ERROR unable to load model through assimp: "), std::string::npos);
    EXPECT_TRUE(model.meshes.empty());
    EXPECT_EQ(model.bounds.size, glm::vec3(0.0f));
    EXPECT_TRUE(model.shadowCaster.Empty());
    model.Draw(0, 0); // draws nothing, and must not fail
    model.shadowCaster.Draw();
}

TEST_F(ModelImport, GarbageFileGivesAnEmptyModelReportedOnlyWhenTheReaderRefusesIt)
{
    // Bytes without one record the reader knows pass as a model without meshes;
    // a face naming a vertex that is not a number is refused.
    std::string noise;
    for (int i = 0; i < 4096; ++i) {
        noise.push_back(static_cast<char>((i * 73 + 41) % 256));
    }
    const struct {
        const char* file;
        std::string content;
        bool reported;
    } cases[] = {{"noise.obj", noise, false}, {"broken-faces.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(folder / c.file, c.content);
        ::testing::internal::CaptureStdout();
        const Model model((folder / c.file).string(), glm::vec3(1.0f), 0, 0.0f);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (c.reported) {
            EXPECT_EQ(printed.rfind("ERROR unable to load model through assimp: OBJ: ", 0), 0u) << printed;
            EXPECT_NE(ReadLog().find(printed), std::string::npos) << "the same line in the log";
        } else {
            EXPECT_EQ(printed, "");
        }
        EXPECT_TRUE(model.meshes.empty());
        EXPECT_EQ(model.bounds.size, glm::vec3(0.0f));
        model.Draw(0, 0);
    }
}

// Points and lines survive triangulation; welding and drawing take triangles
// only. They are left out, said once with the file named, and the triangles load.
TEST_F(ModelImport, PointsAndLinesAreLeftOutAndTheTrianglesLoad)
{
    WriteFile(folder / "mixed.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\np 4\nl 1 2\nf 1 2\nf 1 2 3\n");
    ::testing::internal::CaptureStdout();
    const Model model((folder / "mixed.obj").string(), glm::vec3(1.0f), 0, 0.0f);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "ERROR: 3 faces of a model are points or lines and are left out: " +
                           (folder / "mixed.obj").string() + "\n");
    std::size_t triangleCorners = 0;
    for (const auto& mesh : model.meshes) {
        triangleCorners += mesh.indices.size();
    }
    EXPECT_EQ(triangleCorners, 3u);
    model.Draw(0, 0);
}

// A model of more faces than the game takes is refused as it is read, with the
// count, the limit and the file named: the same for the window's model and the
// world's box, which read the file alike.
TEST_F(ModelImport, AModelOfTooManyFacesIsRefusedAsItIsRead)
{
    WriteFile(folder / "three.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\nf 1 2 4\n");
    const std::string path = (folder / "three.obj").string();
    EXPECT_NE(oru::quor::Resources::ReadModelFile(path, 3).scene, nullptr);
    const oru::quor::Resources::ModelFile refused = oru::quor::Resources::ReadModelFile(path, 2);
    EXPECT_EQ(refused.scene, nullptr);
    EXPECT_EQ(refused.error, "a model of 3 faces, more than the game takes (2 at most) (" + path + ")");
}

TEST_F(ModelImport, RegistryIssuesIdsInOrderAndLoadsEachPathOnce)
{
    auto& registry = ModelRegistry::Instance();
    const std::uint32_t start = registry.NextId();
    const std::string box = (folder / "box.obj").string();

    const std::uint32_t first = registry.LoadOrGet(glm::vec3(1.0f), 0, 0.0f, box);
    const std::uint32_t again = registry.LoadOrGet(glm::vec3(2.0f), 4, 1.0f, box);
    EXPECT_EQ(first, start);
    EXPECT_EQ(again, first);
    EXPECT_EQ(registry.NextId(), start + 1) << "the second request loads nothing";
    EXPECT_EQ(registry.Get(first).scale, glm::vec3(1.0f)) << "the first load's values stay";

    // Another spelling of the same file is another entry.
    const std::string doubled = folder.string() + "//box.obj";
    EXPECT_EQ(registry.LoadOrGet(glm::vec3(1.0f), 0, 0.0f, doubled), start + 1);
    EXPECT_EQ(registry.FindByPath(box), first);
    EXPECT_FALSE(registry.FindByPath(folder.string() + "/BOX.obj").has_value());

    // A file that fails still gets its id, and is not tried again.
    const std::string missing = (folder / "absent.obj").string();
    ::testing::internal::CaptureStdout();
    const std::uint32_t failed = registry.LoadOrGet(glm::vec3(1.0f), 0, 0.0f, missing);
    const std::uint32_t failedAgain = registry.LoadOrGet(glm::vec3(1.0f), 0, 0.0f, missing);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed, start + 2);
    EXPECT_EQ(failedAgain, failed);
    EXPECT_EQ(printed.find("ERROR"), printed.rfind("ERROR")) << "reported once:\n" << printed;
    EXPECT_TRUE(registry.Get(failed).meshes.empty());

    // Registration keeps the model's GPU objects alive and drawable.
    const Model& stored = registry.Get(first);
    ASSERT_EQ(stored.meshes.size(), 3u);
    EXPECT_TRUE(glIsVertexArray(stored.meshes[0].Buffers().VertexArray()));
}

} // namespace
