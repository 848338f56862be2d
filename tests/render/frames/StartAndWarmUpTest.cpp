// What the window shows while the game starts, and the off-screen warm-up of
// the lighting programs at level build: it must leave no trace in what the
// frames draw.
#include "level/LevelRendererFixture.h"
#include "support/ScenePictures.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace oru::quor;
using oru::quor::Testing::LevelRendererTest;

class StartAndWarmUpTest : public LevelRendererTest {
  protected:
    void SetUp() override
    {
        LevelRendererTest::SetUp();
        Settings::Instance().renderToggles[RenderToggle::FreeFly] = true;
        renderer->SetFrameInput([] { return 1.25; }, [](oru::quor::World::Action) { return false; });
    }

    void TearDown() override
    {
        renderer->SetFrameInput(nullptr, nullptr);
        LevelRendererTest::TearDown();
    }
};

TEST_F(StartAndWarmUpTest, StartScreenIsTheFramesDarkGreyWithTheGamesNameInItsMiddle)
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(renderer->WindowHandle(), &width, &height);
    Parts().DrawStartScreen();

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    // The frame's clear colour (0.1 linear, about 89 once encoded to sRGB): no
    // white, no garbage. The name: light pixels near the middle only.
    std::size_t dark = 0;
    std::size_t light = 0;
    std::size_t lightOutsideMiddle = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            const int most = std::max({p[0], p[1], p[2]});
            const int least = std::min({p[0], p[1], p[2]});
            if (most - least <= 2 && most >= 20 && most <= 100) {
                ++dark;
            } else if (least >= 150) {
                ++light;
                lightOutsideMiddle += std::abs(y - height / 2) > height / 4 ? 1 : 0;
            }
        }
    }
    const auto all = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    EXPECT_GT(dark, all * 9 / 10);
    EXPECT_GT(light, 20u);
    EXPECT_EQ(lightOutsideMiddle, 0u);
}

TEST_F(StartAndWarmUpTest, WarmUpLeavesTheNextFrameAsItWouldBe)
{
    BuildLevel(1234);
    Parts().InitCamera();
    renderer->RenderFrame();
    const Testing::ScenePicture before = Testing::ReadScenePicture(*renderer);

    Parts().WarmUpDrawing();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], Parts().screenTarget.Width());
    EXPECT_EQ(viewport[3], Parts().screenTarget.Height());
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);

    renderer->RenderFrame();
    const Testing::ScenePicture after = Testing::ReadScenePicture(*renderer);
    EXPECT_EQ(before.rgb, after.rgb);
}

// The window's picture after presenting the scene target one way or the other.
std::vector<std::uint8_t> Presented(Renderer::OpenGL::RendererParts parts, bool blit, int width, int height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (blit) {
        parts.screenTarget.Blit(width, height);
    } else {
        parts.shaders.at(Renderer::OpenGL::ShaderProgram::Screen).Use();
        parts.screenTarget.Present(width, height);
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

// The blit and the screen program's quad put the same picture in the window,
// gamma-encoded alike: texel for texel at the window's size, and filtered up
// from half of it but for a fraction of a level along edges (0.15 on average
// and at most 30 levels in one pixel, seen). At the window's size the window
// holds exactly the values the picture reads as shown: encoded once, never
// decoded on the way (the driver's texelFetch would decode an sRGB texture).
TEST_F(StartAndWarmUpTest, BlitPresentsThePictureTheScreenProgramDoes)
{
    BuildLevel(1234);
    Parts().InitCamera();
    const int width = static_cast<int>(screenWidth);
    const int height = static_cast<int>(screenHeight);
    for (const float scale : {1.0f, 0.5f}) {
        Settings::Instance().floatSettings[FloatSetting::RenderScale] = scale;
        renderer->RenderFrame();
        ASSERT_EQ(Parts().screenTarget.Width(), static_cast<int>(static_cast<float>(width) * scale));
        const std::vector<std::uint8_t> quad = Presented(Parts(), false, width, height);
        const std::vector<std::uint8_t> blit = Presented(Parts(), true, width, height);
        int worst = 0;
        double sum = 0.0;
        for (std::size_t i = 0; i < quad.size(); ++i) {
            worst = std::max(worst, std::abs(static_cast<int>(quad[i]) - static_cast<int>(blit[i])));
            sum += std::abs(static_cast<int>(quad[i]) - static_cast<int>(blit[i]));
        }

        if (scale == 1.0f) {
            EXPECT_EQ(worst, 0);
            const Testing::ScenePicture shown = Testing::ReadScenePicture(*renderer);
            ASSERT_EQ(shown.rgb.size(), quad.size());
            int worstShown = 0;
            for (int y = 0; y < height; ++y) {
                // The window's rows from the bottom, the picture's from the top.
                const auto row = static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 3;
                const auto top = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
                for (std::size_t i = 0; i < static_cast<std::size_t>(width) * 3; ++i) {
                    worstShown = std::max(
                        worstShown, std::abs(static_cast<int>(quad[row + i]) - static_cast<int>(shown.rgb[top + i])));
                }
            }
            EXPECT_EQ(worstShown, 0);
        } else {
            // Filtered up, the two sample a little apart along edges.
            EXPECT_LE(sum / static_cast<double>(quad.size()), 0.5);
        }
        // Not black: the scene is there, encoded.
        EXPECT_GT(*std::max_element(blit.begin(), blit.end()), 100) << "at scale " << scale;
    }
    Settings::Instance().floatSettings[FloatSetting::RenderScale] = 1.0f;
}

} // namespace
