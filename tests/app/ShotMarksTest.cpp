// What a player sees of a shot on seed 1, read from the real renderer's
// pictures: a miss leaves a dark mark where it met the wall, which stays and
// goes with F2; a hit marks the crosshair for a moment, in the crosshair's colour.
#include "collision/CollisionManager.h"
#include "config/Settings.h"
#include "game/GameSession.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"

#include "support/ScenePictures.h"
#include "support/SeedOneRenderer.h"
#include "support/TestSupport.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

constexpr int pictureWidth = 1280;
constexpr int pictureHeight = 720;

// The window's picture after the last frame, rows from the top: the scene, the
// crosshair and the HUD as the player sees them.
struct WindowPicture {
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* At(int x, int y) const
    {
        return &rgb[(static_cast<std::size_t>(y) * pictureWidth + static_cast<std::size_t>(x)) * 3];
    }
};

WindowPicture ReadWindow()
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pictureWidth) * pictureHeight * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pictureWidth, pictureHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    WindowPicture picture;
    picture.rgb.resize(rows.size());
    const std::size_t row = static_cast<std::size_t>(pictureWidth) * 3;
    for (int y = 0; y < pictureHeight; ++y) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((pictureHeight - 1 - y) * row), row,
                    picture.rgb.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return picture;
}

// With QUORAX_SHOT_PICTURES naming a folder, the window's pictures go there to be looked at.
void Keep(const WindowPicture& picture, const std::string& name)
{
    if (const char* folder = std::getenv("QUORAX_SHOT_PICTURES")) {
        Testing::WritePng(std::filesystem::path(folder) / (name + ".png"), pictureWidth, pictureHeight, 3, picture.rgb);
    }
}

// Mean linear luminance of the scene over a square of half-size half around (x, y).
float MeanLuminance(const Testing::ScenePicture& picture, int x, int y, int half)
{
    double sum = 0.0;
    int count = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            sum += picture.luminance[picture.Index(x + dx, y + dy)];
            ++count;
        }
    }
    return static_cast<float>(sum / count);
}

// How many of the given offsets from the centre have a pixel of exactly the
// crosshair's colour (cyan here) within one pixel.
int CrosshairColoured(const WindowPicture& picture, const std::vector<glm::ivec2>& offsets)
{
    int count = 0;
    for (const glm::ivec2 o : offsets) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy) {
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const std::uint8_t* p = picture.At(pictureWidth / 2 + o.x + dx, pictureHeight / 2 + o.y + dy);
                found = p[0] <= 5 && p[1] >= 250 && p[2] >= 250;
            }
        }
        count += found ? 1 : 0;
    }
    return count;
}

// Where the hit's ticks lie: on the diagonals, clear of the crosshair's arms and dot.
std::vector<glm::ivec2> DiagonalOffsets()
{
    std::vector<glm::ivec2> offsets;
    for (int r = 7; r <= 11; ++r) {
        for (const glm::ivec2 sign : {glm::ivec2(1, 1), glm::ivec2(-1, 1), glm::ivec2(1, -1), glm::ivec2(-1, -1)}) {
            offsets.push_back(sign * r);
        }
    }
    return offsets;
}

// Where the repeat hit's square lies: its sides, clear of the arms and the ticks.
std::vector<glm::ivec2> SquareSideOffsets()
{
    std::vector<glm::ivec2> offsets;
    for (const int along : {-10, -6, 6, 10}) {
        for (const int side : {-16, 16}) {
            offsets.push_back({side, along});
            offsets.push_back({along, side});
        }
    }
    return offsets;
}

class ShotMarks : public Testing::SeedOneRenderer {
  protected:
    static void SetUpTestSuite() { StartRenderer("shot-marks-history.csv", pictureWidth, pictureHeight); }

    static void Frame(double time)
    {
        clock = time;
        renderer->RenderFrame();
    }

    static Game::ShotVerdict Shoot()
    {
        const Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
        return game->Shoot(camera.position, renderer->CollisionWorld()->Shoot(camera.position, camera.front));
    }
};

TEST_F(ShotMarks, AWallShotLeavesAMarkAtTheCentreThatStaysASecondAndGoesWithF2)
{
    // From the start room's centre, the first wall a level shot meets 3 to 12
    // units away, looking a little down at it.
    const Level::SceneRoom& start = Level::Scene::Instance().rooms.front();
    const glm::vec3 eye(start.room.centre[0], 0.0f, start.room.centre[2]);
    std::optional<Collision::ShotResult> wall;
    for (const glm::vec3 way : {glm::vec3(1, -0.15f, 0.3f), glm::vec3(-1, -0.15f, 0.3f), glm::vec3(0.3f, -0.15f, 1),
                                glm::vec3(0.3f, -0.15f, -1)}) {
        const Collision::ShotResult met = renderer->CollisionWorld()->Shoot(eye, way);
        const float distance = glm::length(met.point - eye);
        if (met.kind == Collision::ShotResult::Kind::Wall && distance > 3.0f && distance < 12.0f) {
            wall = met;
            Testing::LookAt(*renderer, eye, met.point);
            break;
        }
    }
    ASSERT_TRUE(wall.has_value()) << "no wall in reach from the start room's centre";

    Frame(1.0);
    const Testing::ScenePicture before = Testing::ReadScenePicture(*renderer);
    const int cx = before.width / 2;
    const int cy = before.height / 2;
    const Game::ShotVerdict shot = Shoot();
    ASSERT_EQ(shot.outcome, Game::ShotVerdict::Outcome::Wall);

    const float wallLight = MeanLuminance(before, cx, cy, 3);
    for (const double time : {1.0, 1.5, 2.1}) {
        Frame(time);
        const Testing::ScenePicture marked = Testing::ReadScenePicture(*renderer);
        EXPECT_LT(MeanLuminance(marked, cx, cy, 3), 0.3f * wallLight) << "at " << time << " s";
        // Only the mark changed: a wider ring around it is the wall as it was.
        EXPECT_NEAR(MeanLuminance(marked, cx + 60, cy + 60, 4), MeanLuminance(before, cx + 60, cy + 60, 4),
                    0.02f * wallLight + 1e-3f)
            << "at " << time << " s";
        if (time == 2.1) {
            Keep(ReadWindow(), "miss");
        }
    }
    if (std::getenv("QUORAX_SHOT_PICTURES") != nullptr) {
        // As the player sees it on looking a little aside.
        Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
        camera.yaw += 4.0f;
        camera.pitch += 2.0f;
        camera.UpdateVectors();
        Frame(2.1);
        Keep(ReadWindow(), "miss-looking-aside");
        Testing::LookAt(*renderer, camera.position, wall->point);
    }

    ::testing::internal::CaptureStdout();
    game->ResetCounters();
    ::testing::internal::GetCapturedStdout();
    Frame(2.2);
    const Testing::ScenePicture cleared = Testing::ReadScenePicture(*renderer);
    EXPECT_NEAR(MeanLuminance(cleared, cx, cy, 3), wallLight, 0.02f * wallLight + 1e-3f) << "F2 took the mark away";
}

TEST_F(ShotMarks, AHitMarksTheCrosshairForAFewFramesAndARepeatHitWithASquare)
{
    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::CrosshairColour] = 3; // cyan: nothing in the scene is
    // Three units before the first target's box, aiming at its middle.
    Collision::SceneTarget* target = nullptr;
    for (auto& room : Level::Scene::Instance().rooms) {
        if (!room.sceneTargets.empty() && !room.sceneTargets.front().collisionBoxes.empty()) {
            target = &room.sceneTargets.front();
            const glm::vec3 centre = target->collisionBoxes.front()->GetCurrentPosition();
            const glm::vec3 toward =
                glm::normalize(glm::vec3(room.room.centre[0], centre.y, room.room.centre[2]) - centre);
            Frame(3.0);
            Frame(3.0);
            Testing::LookAt(*renderer, centre + 3.0f * toward, target->collisionBoxes.front()->GetCurrentPosition());
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    ::testing::internal::CaptureStdout();
    if (!game->Started()) {
        game->MutableStats().Start();
    }
    ::testing::internal::GetCapturedStdout();
    Frame(3.0);
    EXPECT_EQ(CrosshairColoured(ReadWindow(), DiagonalOffsets()), 0) << "no mark before the shot";

    const Game::ShotVerdict first = Shoot();
    ASSERT_EQ(first.outcome, Game::ShotVerdict::Outcome::Target);
    ASSERT_TRUE(first.registered);
    const std::size_t ticks = DiagonalOffsets().size();
    for (const double time : {3.0, 3.05, 3.1}) {
        Frame(time);
        const WindowPicture picture = ReadWindow();
        EXPECT_GE(CrosshairColoured(picture, DiagonalOffsets()), static_cast<int>(ticks * 3 / 4)) << "at " << time;
        EXPECT_EQ(CrosshairColoured(picture, SquareSideOffsets()), 0) << "at " << time;
        if (time == 3.05) {
            Keep(picture, "hit");
        }
    }
    Frame(3.2);
    EXPECT_EQ(CrosshairColoured(ReadWindow(), DiagonalOffsets()), 0) << "gone after 0.15 s";

    const Game::ShotVerdict again = Shoot();
    ASSERT_EQ(again.outcome, Game::ShotVerdict::Outcome::TargetAlreadyHit);
    Frame(3.3);
    const WindowPicture repeat = ReadWindow();
    Keep(repeat, "repeat-hit");
    EXPECT_GE(CrosshairColoured(repeat, SquareSideOffsets()), static_cast<int>(SquareSideOffsets().size() * 3 / 4));
    EXPECT_EQ(CrosshairColoured(repeat, DiagonalOffsets()), 0);
    Frame(3.5);
    EXPECT_EQ(CrosshairColoured(ReadWindow(), SquareSideOffsets()), 0);
    settings.intSettings[IntSetting::CrosshairColour] = 0;
}

} // namespace
