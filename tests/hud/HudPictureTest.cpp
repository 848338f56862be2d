/*
 * Draws the HUD into an off-screen framebuffer and reads the words back with OCR, so the tests
 * judge the finished pixels rather than the layout. The fixture loads font and shaders and fills
 * the HUD state with fixed figures; a test adjusts that state and calls Read, which draws over a
 * fresh Picture, saves an enlarged grey PNG and returns the recognised text. A GL context has to
 * be current before anything is loaded or drawn. Picture leaves its framebuffer bound, and both
 * the HUD's drawing and the later read-back rely on that.
 */
#include "render/HudOverlay.h"

#include "support/Ocr.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Hud;
using oru::quor::Renderer::OpenGL::HudOverlay;
using oru::quor::Testing::Ocr;
using oru::quor::Testing::UseHiddenGlContext;

const std::string assets = std::string(QUORAX_BINARY_DIR) + "/assets/";

// An off-screen picture of width x height: the left half a dark room, the right
// half a bright sky, so the text must read on both.
class Picture {
  public:
    Picture(int w, int h) : width(w), height(h)
    {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        // The null pointer only reserves storage; the two clears below give the pixels their
        // values.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.07f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // glClear obeys the scissor box, so the second clear leaves the left half dark. Taking
        // width - width / 2 covers odd widths too: 5 splits into 2 dark and 3 bright columns.
        glScissor(width / 2, 0, width - width / 2, height);
        glClearColor(0.75f, 0.85f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor test is context-wide state; left on, it would clip the HUD to the bright
        // half.
        glDisable(GL_SCISSOR_TEST);
    }
    ~Picture()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
    }
    // A copy would delete the same GL names a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The picture as the player sees it (RGB, rows from the top).
    std::vector<std::uint8_t> Pixels() const
    {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
        // Rows are packed without padding. With GL's default alignment of 4, a row of 5 pixels
        // would take 16 bytes instead of 15 and the read would run past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        std::vector<std::uint8_t> rows(rgb.size());
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        for (int y = 0; y < height; ++y) {
            // GL returns the bottom row first, so at height 720 output row 0 comes from row 719.
            std::copy_n(&rgb[static_cast<std::size_t>(height - 1 - y) * row], row,
                        &rows[static_cast<std::size_t>(y) * row]);
        }
        return rows;
    }

    // What the OCR reads best: dark text on light, three times the size. The
    // brightest channel keeps coloured text as dark as white text.
    void SaveForOcr(const fs::path& path) const
    {
        constexpr int scale = 3;
        const std::vector<std::uint8_t> rgb = Pixels();
        std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height * scale * scale);
        for (int y = 0; y < height * scale; ++y) {
            for (int x = 0; x < width * scale; ++x) {
                const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y / scale) * width + x / scale) * 3];
                // Inverts the brightest channel: pure red (255, 0, 0) and white both become 0,
                // while the dark room's brightest channel, about 20, becomes 235.
                grey[static_cast<std::size_t>(y) * width * scale + x] =
                    static_cast<std::uint8_t>(255 - std::max({p[0], p[1], p[2]}));
            }
        }
        oru::quor::Testing::WritePng(path, width * scale, height * scale, 1, grey);
    }

    int width;
    int height;

  private:
    std::uint32_t framebuffer = 0;
    std::uint32_t colour = 0;
};

class HudPicture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no GL call is made without
        // a context.
        ASSERT_NE(UseHiddenGlContext(), nullptr);
        std::string error;
        ASSERT_TRUE(hud.Load(assets + "fonts/DejaVuSans.ttf", assets + "Shader/OpenGL/hud.vs.glsl",
                             assets + "Shader/OpenGL/hud.fs.glsl", 20.0f, error))
            << error;
        hud.state.seed = 4242;
        hud.state.framesPerSecond = 58.6;
        // Seconds, hits, shots, targets hit and targets come first, then the flags; the tests
        // expect them back as 12.3, 3/5 and 2/7.
        hud.state.figures = {12.34, 3, 5, 2, 7, true, false, false};
        hud.state.Say("Here you go!");
    }

    // The HUD drawn over a picture of this size, read back by OCR.
    std::string Read(int width, int height, const std::string& name)
    {
        // Must be built before Draw, because its constructor binds the framebuffer and sets the
        // viewport the HUD is drawn into.
        const Picture picture(width, height);
        hud.Draw(width, height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const fs::path image = fs::current_path() / (name + ".png");
        picture.SaveForOcr(image);
        // To look at what was drawn: QUORAX_HUD_PICTURES=<folder>.
        if (const char* keep = std::getenv("QUORAX_HUD_PICTURES")) {
            oru::quor::Testing::WritePng(fs::path(keep) / (name + ".png"), width, height, 3, picture.Pixels());
        }
        return Ocr(image);
    }

    HudOverlay hud;
};

// OCR often loses the width of a blank, so blanks are left out of the comparison.
std::string WithoutBlanks(std::string text)
{
    // Line breaks stay in, so an expected part has to be read within one line.
    std::erase(text, ' ');
    return text;
}

// Uses EXPECT rather than ASSERT, so one run reports every part that was not read.
void ExpectAll(const std::string& text, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts) {
        EXPECT_NE(WithoutBlanks(text).find(WithoutBlanks(part)), std::string::npos)
            << "\"" << part << "\" not read in:\n"
            << text;
    }
}

TEST_F(HudPicture, FiguresSeedRateAndMessageAreReadable)
{
    const std::string text = Read(1280, 720, "hud-play");
    ExpectAll(text,
              {"Time", "12.3", "Hits / shots", "3/5", "Targets", "2/7", "Seed", "4242", "FPS", "59", "Here you go!"});

    // Another shape: the same texts, laid out again.
    ExpectAll(Read(700, 1000, "hud-play-tall"), {"Time", "12.3", "3/5", "2/7", "4242", "Here you go!"});
}

TEST_F(HudPicture, FinishPanelShowsTheReportAndTheNewBest)
{
    hud.state.figures.finished = true;
    hud.state.figures.completed = true;
    hud.state.figures.targetsHit = 6;
    hud.state.figures.targets = 6;
    FinishRecord finish;
    finish.figures = hud.state.figures;
    // 15.25 - 12.34 is 2.91, shown as 2.9 s faster. 15.25 is exact in binary, and its tie goes to
    // the even digit, hence 15.2 in the panel.
    finish.previousBest = 15.25;
    finish.newBest = true;
    hud.state.finish = finish;
    hud.state.Say("Finished!");
    // The widths differ because the image name is built from the width alone; equal widths would
    // overwrite each other's picture.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 1000}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ExpectAll(Read(width, height, "hud-finish-" + std::to_string(width)),
                  {"Finished!", "12.340 s", "Completed", "yes", "6/6", "Best on seed 4242: 15.2 s", "2.9 s faster",
                   "New best!", "F5: next level"});
    }
}

TEST_F(HudPicture, AHiddenOrEmptyOverlayDrawsNothing)
{
    HudOverlay unloaded;
    const Picture picture(64, 64);
    unloaded.Draw(64, 64);
    // A window without area must be accepted without a GL error.
    hud.Draw(0, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::uint8_t pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The pixel lies in the dark half, where red was cleared to 0.08, about 20 of 255; bright HUD
    // content there would lift it past 30.
    EXPECT_LT(pixel[0], 30);

    // Moving hands the GL objects over: the moved-to overlay still draws.
    HudOverlay moved = std::move(hud);
    EXPECT_FALSE(hud.Loaded());
    EXPECT_TRUE(moved.Loaded());
}

} // namespace
