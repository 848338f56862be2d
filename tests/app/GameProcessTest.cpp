#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

// The real game as a process under the test's X display: start-up, frames, Escape,
// and a start-up that cannot open its window. Broken assets have their own table.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

TEST_F(GameProcess, RunsFramesAndEndsOnEscapeWithTheWholeLog)
{
    PaintSkyFaces();
    ASSERT_EQ(Run(true), 0) << ReadFile(folder / "stdout.txt");

    const std::string log = ReadFile(folder / "quorax.log");
    ExpectLoggedInOrder(log, {" OpenGL Renderer default constructor",
                              " QUORAX v2 m0.22.4 ",
                              " main()",
                              " OpenGL Renderer Initialize",
                              " OpenGL Renderer Init GLFW",
                              " OpenGL Renderer Init Glew",
                              " OpenGL Renderer Configure Global OpenGL states",
                              " OpenGL Renderer Init Shaders",
                              " OpenGL Renderer Create Geometry",
                              " OpenGL Renderer Create Debug Geometry",
                              " Init Debug Light",
                              " OpenGL Renderer Create Screen Quad",
                              " OpenGL Renderer Create Framebuffer for Screen",
                              " OpenGL Renderer Create Skybox",
                              " OpenGL Renderer Init Camera",
                              " OpenGL Details",
                              "\tGL_VENDOR: ",
                              "\tGL_VERSION: ",
                              "\tGL_RENDERER: ",
                              "\tGL_SHADING_LANGUAGE_VERSION: ",
                              " OpenGL Renderer Render()",
                              " Ending Rendering",
                              " OpenGL Renderer destructor"});
    // The window carries the banner, which is the log's second entry.
    const std::string title = ReadFile(folder / "title.txt");
    ASSERT_EQ(title.rfind("QUORAX v2 m0.22.4 ", 0), 0u) << title;
    const std::size_t secondLine = log.find('\n') + 1;
    EXPECT_EQ(log.substr(secondLine + 24, title.size()), title) << log.substr(0, 200);
    const std::string lastLine = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(lastLine.find(" OpenGL Renderer destructor\n"), std::string::npos) << "not the last entry: " << lastLine;
    if (fs::exists(folder / "assets/models/debuglight/debuglight.obj")) {
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    }
    EXPECT_NE(ReadFile(folder / "settings.cfg").find("scr_width 1280\n"), std::string::npos)
        << "a normal end writes the settings";

    // The picture: the sky where nothing is drawn (looking along +x, the blue
    // right face), and the red crosshair at the centre.
    const Picture shot = Screenshot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_EQ(shot.At(100, 360), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(shot.At(1100, 200), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(shot.At(640, 360), (std::array<int, 3>{255, 0, 0})) << "centre dot";
    EXPECT_EQ(shot.At(640, 360 - 9), (std::array<int, 3>{255, 0, 0})) << "upper arm";
    EXPECT_EQ(shot.At(640 + 9, 360), (std::array<int, 3>{255, 0, 0})) << "right arm";
    EXPECT_EQ(shot.At(640 + 20, 360), (std::array<int, 3>{0, 0, 255})) << "arms end";
}

TEST_F(GameProcess, WidthZeroCannotOpenAWindow)
{
    const std::string settings = "scr_width 0\n";
    WriteFile(folder / "settings.cfg", settings);

    EXPECT_EQ(Run(false), 1);
    EXPECT_NE(ReadFile(folder / "stdout.txt").find("ERROR: failed to create GLFW window\n"), std::string::npos);
    const std::string log = ReadFile(folder / "quorax.log");
    ExpectLoggedInOrder(log, {" OpenGL Renderer Init GLFW", " ERROR: failed to create GLFW window"});
    EXPECT_EQ(log.find("Init Glew"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "settings.cfg"), settings);
}

} // namespace
