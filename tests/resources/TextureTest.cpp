#include "resources/Texture.h"

#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using oru::quor::Resources::SharedTextureCache;
using oru::quor::Resources::Texture;
using oru::quor::Resources::TextureType;
using namespace oru::quor::Testing;

// The texture's level 0 as RGBA bytes, rows in texture order (row 0 first).
std::vector<std::uint8_t> ReadBack(std::uint32_t id, int& width, int& height)
{
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!pixels.empty()) {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    return pixels;
}

class TextureLoad : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(UseHiddenGlContext(), nullptr);
        folder =
            MakeTestFolder(fs::temp_directory_path(),
                           std::string("texture-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Load(Texture& texture, const fs::path& path, bool& loaded)
    {
        ::testing::internal::CaptureStdout();
        loaded = texture.Load(path.string());
        return ::testing::internal::GetCapturedStdout();
    }

    fs::path folder;
};

// Every pixel distinct, so a skewed row, a flip or a channel mix-up shows.
std::vector<std::uint8_t> Gradient(int width, int height, int components)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                pixels.push_back(static_cast<std::uint8_t>(40 * y + 7 * x + 60 * c + 3));
            }
        }
    }
    return pixels;
}

TEST_F(TextureLoad, DecodedChannelsBecomeRedRgbOrRgbaWithTheFileTopRowFirst)
{
    struct Case {
        int components;
        int width; // odd widths: RGB rows of 5 × 3 bytes are not a multiple of 4
        int height;
    };
    for (const Case c : {Case{1, 3, 2}, Case{3, 5, 3}, Case{4, 3, 2}}) {
        SCOPED_TRACE(c.components);
        const fs::path path = folder / ("image" + std::to_string(c.components) + ".png");
        const auto written = Gradient(c.width, c.height, c.components);
        WritePng(path, c.width, c.height, c.components, written);

        Texture texture;
        bool loaded = false;
        EXPECT_EQ(Load(texture, path, loaded), "");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(texture.path, path.string());

        int width = 0, height = 0;
        const auto read = ReadBack(texture.id, width, height);
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        for (int p = 0; p < width * height; ++p) {
            const std::uint8_t* w = &written[static_cast<std::size_t>(p * c.components)];
            const std::uint8_t* r = &read[static_cast<std::size_t>(p * 4)];
            // Grey lands in red only; without alpha in the file, alpha reads 255.
            const std::array<std::uint8_t, 4> expected =
                c.components == 1   ? std::array<std::uint8_t, 4>{w[0], 0, 0, 255}
                : c.components == 3 ? std::array<std::uint8_t, 4>{w[0], w[1], w[2], 255}
                                    : std::array<std::uint8_t, 4>{w[0], w[1], w[2], w[3]};
            ASSERT_EQ((std::array<std::uint8_t, 4>{r[0], r[1], r[2], r[3]}), expected) << "pixel " << p;
        }

        GLint minFilter = 0, wrap = 0, mipWidth = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &mipWidth);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(wrap, GL_REPEAT);
        EXPECT_EQ(mipWidth, std::max(1, c.width / 2)) << "mipmap chain";
    }
}

// Every GL test program fails the running test on a GL error (FailOnGlErrors.cpp):
// an upload larger than any texture the driver takes is caught where it is made.
TEST_F(TextureLoad, AGlErrorFailsTheRunningTest)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_NONFATAL_FAILURE(
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, largest + 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr), "GL error");
    glGetError();
    glDeleteTextures(1, &texture);
}

TEST_F(TextureLoad, GreyWithAlphaIsReportedAndLeftEmpty)
{
    const fs::path path = folder / "grey-alpha.png";
    WritePng(path, 2, 2, 2, Gradient(2, 2, 2));
    Texture texture;
    bool loaded = true;
    EXPECT_EQ(Load(texture, path, loaded), "ERROR: unknown number of components in texture " + path.string() + "\n");
    EXPECT_FALSE(loaded);
    EXPECT_NE(texture.id, 0u);
    int width = -1, height = -1;
    ReadBack(texture.id, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_NE(ReadLog().find("ERROR: unknown number of components in texture " + path.string() + "\n"),
              std::string::npos);
}

TEST_F(TextureLoad, MissingOrUndecodableFileStillConsumesAName)
{
    WriteFile(folder / "not-an-image.png", "plain text");
    // A download cut short: a valid header, then the pixel data ends early.
    WritePng(folder / "truncated.png", 32, 32, 3, Gradient(32, 32, 3));
    fs::resize_file(folder / "truncated.png", fs::file_size(folder / "truncated.png") / 2);
    // One pixel wider than any image the game takes: refused before it is decoded.
    WritePng(folder / "too-wide.png", 4097, 1, 1, std::vector<std::uint8_t>(4097, 128));
    // Nobody writes to it: the load must not wait.
    ASSERT_EQ(mkfifo((folder / "fifo.png").c_str(), 0644), 0);
    std::uint32_t previous = 0;
    for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
             {"absent.png", "No such file or directory"},
             {"not-an-image.png", ""},
             {"truncated.png", ""},
             {"too-wide.png", "4097x1 pixels, larger than the most this game takes (4096 a side)"},
             {"fifo.png", "it is a FIFO, not a regular file"}}) {
        const fs::path path = folder / name;
        Texture texture;
        bool loaded = true;
        // The decoder's own reason is not fixed; the game's own are.
        const std::string message = Load(texture, path, loaded);
        EXPECT_EQ(message.rfind("ERROR: unable to load texture: " + path.string() + " (" + reason, 0), 0u) << message;
        EXPECT_TRUE(message.ends_with(")\n")) << message;
        EXPECT_FALSE(loaded);
        EXPECT_NE(texture.id, 0u);
        EXPECT_NE(texture.id, previous);
        EXPECT_EQ(texture.path, path.string());
        previous = texture.id;
    }
    EXPECT_NE(ReadLog().find("ERROR: unable to load texture: " + (folder / "absent.png").string()), std::string::npos);
}

TEST_F(TextureLoad, SharedCacheFindsTheFirstRecordByExactPath)
{
    const fs::path path = folder / "shared.png";
    WritePng(path, 2, 2, 3, Gradient(2, 2, 3));
    auto& cache = SharedTextureCache::Instance();
    const std::size_t before = cache.Textures().size();

    const Texture first = cache.LoadOrGet(path.string(), TextureType::Diffuse);
    // Asked in another role, the second face still gets the first record unchanged.
    const Texture again = cache.LoadOrGet(path.string(), TextureType::Normal);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.type, TextureType::Diffuse);
    EXPECT_EQ(cache.Textures().size(), before + 1);

    // Another spelling of the same file is another image.
    const fs::path dotted = folder / "." / "shared.png";
    const Texture other = cache.LoadOrGet(dotted.string(), TextureType::Diffuse);
    EXPECT_NE(other.id, first.id);

    // A missing image is reported once, then its empty record is reused silently.
    const std::string missing = (folder / "absent.png").string();
    ::testing::internal::CaptureStdout();
    const Texture failed = cache.LoadOrGet(missing, TextureType::Normal);
    const Texture failedAgain = cache.LoadOrGet(missing, TextureType::Normal);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR: unable to load texture: " + missing + " (No such file or directory)\n");
    EXPECT_EQ(failedAgain.id, failed.id);
    EXPECT_EQ(cache.Textures().size(), before + 3);
}

} // namespace
