/*
 * Loads a cube map from six small image files and reads the texture back from GL to see what
 * arrived. The fixture writes faces with one to four channels into a folder of its own and lists
 * their paths in GL's face order. One test loads the full set; the others delete a face first, to
 * see where loading stops and who deletes the half-filled texture.
 */
#include "render/Cubemap.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

namespace fs = std::filesystem;
using oru::quor::Renderer::OpenGL::Cubemap;
using namespace oru::quor::Testing;

class CubemapLoad : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(UseHiddenGlContext(), nullptr);
        // The folder carries the test's name, so tests running at the same time do not remove each
        // other's files.
        folder =
            MakeTestFolder(fs::temp_directory_path(),
                           std::string("cubemap-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Faces of every channel count the decoder knows; the loader names files
        // by role only, so their format is the decoder's business.
        WritePng(folder / "right.jpg", 3, 3, 1, Solid(3, 3, {100}));
        WritePng(folder / "left.jpg", 3, 3, 4, Solid(3, 3, {10, 20, 30, 40}));
        // Rows of 3 * 3 = 9 bytes are not a multiple of 4, and every byte differs, so padding,
        // shifted rows or a vertical flip would show.
        WritePng(folder / "top.jpg", 3, 3, 3, oddWidthTop);
        WritePng(folder / "bottom.jpg", 3, 3, 2, Solid(3, 3, {60, 200}));
        // JPEG is lossy, so the tests compare no pixels of these two faces.
        WriteJpg(folder / "front.jpg", 3, 3, 3, Solid(3, 3, {0, 0, 0}));
        WriteJpg(folder / "back.jpg", 3, 3, 3, Solid(3, 3, {255, 255, 255}));
        // This order has to follow GL's faces, +x, -x, +y, -y, +z, -z, because Face() counts from
        // the first of them.
        for (const char* name : {"right", "left", "top", "bottom", "front", "back"}) {
            cubemap.faces.push_back((folder / (std::string(name) + ".jpg")).string());
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    // Reads back one face of the cube map currently bound, so the caller binds it first. A face
    // without an image has width 0 and gives an empty vector.
    static std::vector<std::uint8_t> Face(int index)
    {
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(index);
        GLint width = 0;
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * width * 3));
        // The default alignment of 4 would pad each 9-byte row to 12 and write past the end of the
        // 27-byte vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (width > 0) {
            glGetTexImage(target, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        }
        return pixels;
    }

    const std::vector<std::uint8_t> oddWidthTop{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    fs::path folder;
    Cubemap cubemap;
};

TEST_F(CubemapLoad, EveryFaceBecomesThreeChannelsWhateverTheFileHolds)
{
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(cubemap.LoadFaces());
    // A load that succeeds prints nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    glBindTexture(GL_TEXTURE_CUBE_MAP, cubemap.Id());
    EXPECT_EQ(Face(0), Solid(3, 3, {100, 100, 100})) << "grey expands to three equal channels";
    EXPECT_EQ(Face(1), Solid(3, 3, {10, 20, 30})) << "alpha is dropped, not read as a fourth of a pixel";
    EXPECT_EQ(Face(2), oddWidthTop) << "rows of 9 bytes stay aligned, top row first";
    EXPECT_EQ(Face(3), Solid(3, 3, {60, 60, 60})) << "grey with alpha keeps its grey";

    GLint wrapR = 0, minFilter = 0;
    // GL starts with repeat and a mipmapped filter, so the values expected below can only come
    // from the loader.
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, &wrapR);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(wrapR, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(minFilter, GL_LINEAR);
}

TEST_F(CubemapLoad, MissingFaceStopsTheLoadAndNamesItsPath)
{
    // Top is the third face, which leaves two faces to upload before the failure and three after
    // it.
    fs::remove(folder / "top.jpg");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(cubemap.LoadFaces());
    const std::string expected =
        "ERROR failed to load cubemap face: " + (folder / "top.jpg").string() + " (No such file or directory)\n";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
    // The same message goes to the log as well as to standard output.
    EXPECT_NE(ReadLog().find(expected), std::string::npos);

    glBindTexture(GL_TEXTURE_CUBE_MAP, cubemap.Id());
    EXPECT_EQ(Face(1), Solid(3, 3, {10, 20, 30})) << "faces before the missing one are uploaded";
    EXPECT_TRUE(Face(3).empty()) << "faces after it are not tried";
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_NE(minFilter, GL_LINEAR) << "parameters are set only after the sixth face";
}

// The texture goes with its owner, a half-loaded one too: the sky of a level
// whose faces failed leaves nothing behind.
TEST_F(CubemapLoad, TheTextureIsDeletedWithItsOwner)
{
    // Back is the last face, so five are already uploaded when the load fails.
    fs::remove(folder / "back.jpg");
    ::testing::internal::CaptureStdout();
    GLuint texture = 0;
    {
        Cubemap local;
        // Only the paths are copied; the texture of the new object is its own.
        local.faces = cubemap.faces;
        EXPECT_FALSE(local.LoadFaces());
        texture = local.Id();
        ASSERT_TRUE(glIsTexture(texture));
        Cubemap moved(std::move(local));
        // The moved-from object gives up the name, otherwise both destructors would delete the
        // same texture at the end of this block.
        EXPECT_EQ(local.Id(), 0u);
        EXPECT_EQ(moved.Id(), texture);
        EXPECT_TRUE(glIsTexture(texture)) << "a move deletes nothing";
    }
    ::testing::internal::GetCapturedStdout();
    // Both objects are gone by now, and the one holding the name took the texture with it.
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
