/*
 * Runs the read-ahead on real files in a temporary folder and holds it to what a direct read
 * gives, down to the error texts. Start names the files, TakeModel and TakeImage hand a result
 * over once, and Finish drops the rest. An empty optional means that nothing fitting was read
 * ahead and the caller has to read the file itself; a failed read still counts as a result.
 */
#include "resources/FilePreload.h"

#include "support/TestSupport.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Resources;
using namespace oru::quor::Testing;

const std::string boxObj = R"(mtllib box.mtl
v 0 0 0
v 1 0 0
v 1 1 0
vt 0 0
vt 1 0
vt 1 1
usemtl mapped
f 1/1 2/2 3/3
)";
// The first test never asks for these two textures by name: they reach the read-ahead only through
// this material.
const std::string boxMtl = "newmtl mapped\nmap_Kd shared.png\nmap_Ks specular.png\n";

class FilePreloadTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The running test's name goes into the folder's name, so different tests do not share
        // files.
        folder =
            MakeTestFolder(fs::temp_directory_path(),
                           std::string("preload-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(folder / "box.obj", boxObj);
        WriteFile(folder / "box.mtl", boxMtl);
        WritePng(folder / "shared.png", 3, 2, 3, Solid(3, 2, {10, 20, 30}));
        WritePng(folder / "specular.png", 2, 2, 1, Solid(2, 2, {99}));
        WriteJpg(folder / "sky.jpg", 8, 8, 3, Solid(8, 8, {200, 100, 50}));
        WriteFile(folder / "garbage.png", "not an image at all");
        // Opening a pipe that nobody writes to normally blocks, so a reader that did not refuse it
        // would hang the test instead of failing it.
        ASSERT_EQ(mkfifo(Path("fifo.png").c_str(), 0600), 0);
    }
    void TearDown() override
    {
        // The read-ahead ends before its files are removed, also when an assertion has cut the
        // test short.
        preload.Finish();
        fs::remove_all(folder);
    }

    std::string Path(const char* name) const { return (folder / name).string(); }
    FilePreload::File Model(const char* name) const { return {FilePreload::File::Kind::Model, Path(name)}; }
    FilePreload::File Image(const char* name) const { return {FilePreload::File::Kind::Image, Path(name)}; }

    fs::path folder;
    FilePreload preload;
};

// Pixels and reasons as the loaders would have them without the read-ahead.
void ExpectSameImage(std::optional<bool> taken, const ImagePixels& image, const std::string& error,
                     const std::string& path, int components)
{
    ImagePixels direct;
    std::string directError;
    const bool decoded = DecodeImageFile(path, components, direct, directError);
    ASSERT_TRUE(taken.has_value()) << path;
    // Three outcomes are kept apart: an empty optional for not read ahead, false for a decode that
    // failed, true for pixels. A failure has to match the direct decode just as a success does.
    EXPECT_EQ(*taken, decoded) << path;
    EXPECT_EQ(error, directError) << path;
    if (!decoded) {
        return;
    }
    // The sizes must agree before memcmp, which reads as many bytes from both buffers: 3 * 2 * 3 =
    // 18 for shared.png.
    ASSERT_EQ(image.width, direct.width);
    ASSERT_EQ(image.height, direct.height);
    ASSERT_EQ(image.components, direct.components);
    EXPECT_EQ(std::memcmp(image.pixels.get(), direct.pixels.get(),
                          static_cast<std::size_t>(direct.width * direct.height * direct.components)),
              0)
        << path;
}

TEST_F(FilePreloadTest, ModelsTheirTexturesAndImagesAreTakenOnceAsTheLoadersWouldDecodeThem)
{
    preload.Start({Model("box.obj"), Image("sky.jpg"), Image("garbage.png"), Image("fifo.png")});

    std::optional<ModelFile> model = preload.TakeModel(Path("box.obj"));
    ASSERT_TRUE(model.has_value());
    ASSERT_NE(model->scene, nullptr) << model->error;
    EXPECT_EQ(model->scene->mNumMeshes, 1u);
    // Taken once: a second request reads the file itself.
    EXPECT_FALSE(preload.TakeModel(Path("box.obj")).has_value());

    // The material's textures were read ahead with the model, and images the
    // reader refuses come with the reason a direct decode gives.
    for (const char* name : {"shared.png", "specular.png", "sky.jpg", "garbage.png", "fifo.png"}) {
        ImagePixels image;
        std::string error;
        const std::optional<bool> taken = preload.TakeImage(Path(name), 0, image, error);
        ExpectSameImage(taken, image, error, Path(name), 0);
        EXPECT_FALSE(preload.TakeImage(Path(name), 0, image, error).has_value()) << name;
    }
    // Four files were asked for and the model brought two textures. The two unreadable images
    // count as well, while the refused second requests add nothing to taken.
    EXPECT_EQ(preload.CountsSoFar().preloaded, 6u);
    EXPECT_EQ(preload.CountsSoFar().taken, 6u);
}

TEST_F(FilePreloadTest, AnImageWantedWithOtherChannelsOrNeverAskedForIsDecodedWhereItIsAsked)
{
    preload.Start({Image("sky.jpg"), Image("shared.png")});
    ImagePixels image;
    std::string error;
    // The file's own three channels serve a request for three, not for four.
    EXPECT_FALSE(preload.TakeImage(Path("shared.png"), 4, image, error).has_value());
    // The refused request for four channels must not have used up the entry, or this one would
    // come back empty.
    const std::optional<bool> three = preload.TakeImage(Path("shared.png"), 3, image, error);
    ExpectSameImage(three, image, error, Path("shared.png"), 3);
    EXPECT_FALSE(preload.TakeImage(Path("specular.png"), 0, image, error).has_value());
    EXPECT_FALSE(preload.TakeModel(Path("box.obj")).has_value());
}

TEST_F(FilePreloadTest, AModelThatCannotBeReadIsReportedAsReadingItNowWouldReportIt)
{
    WriteFile(folder / "empty.obj", "");
    // Three ways to fail: no such file, a file with no content, and a pipe in place of a model.
    preload.Start({Model("missing.obj"), Model("empty.obj"), Model("fifo.png")});
    for (const std::string& path : {Path("missing.obj"), Path("empty.obj"), Path("fifo.png")}) {
        std::optional<ModelFile> taken = preload.TakeModel(path);
        ASSERT_TRUE(taken.has_value()) << path;
        // The result is present but holds no scene, so the caller learns of the failure without
        // reading the file again.
        EXPECT_EQ(taken->scene, nullptr) << path;
        EXPECT_EQ(taken->error, ReadModelFile(path).error) << path;
        EXPECT_NE(taken->error.find(path), std::string::npos) << taken->error;
    }
}

TEST_F(FilePreloadTest, FinishDropsWhatWasNotTakenAndAnotherStartReadsAgain)
{
    preload.Start({Model("box.obj"), Image("sky.jpg")});
    preload.Finish();
    // Empty whether or not the reading was done by the time Finish was called.
    EXPECT_FALSE(preload.TakeModel(Path("box.obj")).has_value());
    ImagePixels image;
    std::string error;
    EXPECT_FALSE(preload.TakeImage(Path("sky.jpg"), 0, image, error).has_value());

    preload.Start({Image("sky.jpg")});
    // Comparing with a filled optional rules out both a missing result and a failed decode.
    EXPECT_EQ(preload.TakeImage(Path("sky.jpg"), 0, image, error), std::optional<bool>(true));
    EXPECT_EQ(image.width, 8);
}

} // namespace
