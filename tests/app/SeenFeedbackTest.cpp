// What the player sees of the debugging aids and of a hit, read from the pictures
// the real renderer draws: F8's light markers, F10's outlines, a hit target's
// green and the red marker where the shot landed, and a shot aimed at the pixels
// where a swinging target is drawn.
#include "collision/CollisionManager.h"
#include "game/GameSession.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"

#include "support/RendererParts.h"
#include "support/SeedOneRenderer.h"
#include "support/TestSupport.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <optional>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;
using Renderer::OpenGL::RendererParts;

constexpr int pictureWidth = 480;
constexpr int pictureHeight = 270;

struct Pixel {
    int r = 0, g = 0, b = 0;
    int Difference(const Pixel& other) const
    {
        return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b);
    }
};

// The off-screen picture of the last frame, rows from the bottom.
struct Picture {
    std::vector<std::uint8_t> rgba;
    Pixel At(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>((y * pictureWidth + x) * 4);
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Written to a folder that outlives the test process when a case fails, to look at.
void Save(const std::string& name, const Picture& picture)
{
    const auto folder = std::filesystem::temp_directory_path() / "quorax-seen-feedback";
    std::filesystem::create_directories(folder);
    std::vector<std::uint8_t> rows;
    for (int y = pictureHeight - 1; y >= 0; --y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const Pixel pixel = picture.At(x, y);
            rows.insert(rows.end(), {static_cast<std::uint8_t>(pixel.r), static_cast<std::uint8_t>(pixel.g),
                                     static_cast<std::uint8_t>(pixel.b)});
        }
    }
    Testing::WritePng(folder / (name + ".png"), pictureWidth, pictureHeight, 3, rows);
    ADD_FAILURE() << "pictures in " << folder;
}

// A point's pixel in the picture, or nothing when it is behind the eye or off it.
std::optional<glm::ivec2> PixelOf(const Renderer::OpenGL::Camera& camera, const glm::vec3& point)
{
    const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) {
        return std::nullopt;
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::ivec2 pixel((ndc.x * 0.5f + 0.5f) * pictureWidth, (ndc.y * 0.5f + 0.5f) * pictureHeight);
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= pictureWidth || pixel.y >= pictureHeight) {
        return std::nullopt;
    }
    return pixel;
}

class SeenFeedback : public Testing::SeedOneRenderer {
  protected:
    static void SetUpTestSuite() { StartRenderer("seen-feedback-history.csv", pictureWidth, pictureHeight); }

    void SetUp() override
    {
        ASSERT_NE(renderer, nullptr);
        Settings& settings = Settings::Instance();
        for (auto& [toggle, on] : settings.renderToggles) {
            on = false;
        }
        // Free flight: the camera stays where the test puts it.
        settings.renderToggles[RenderToggle::FreeFly] = true;
        settings.shadowMode = 2;
    }

    // Two frames at the given time: a target's box follows its model a frame
    // late, so after the second both stand where the model is drawn.
    static void Settle(double time)
    {
        Frame(time);
        Frame(time);
    }

    // A frame at the given time, and its picture.
    static Picture Frame(double time)
    {
        clock = time;
        renderer->RenderFrame();
        Picture picture;
        picture.rgba.resize(static_cast<std::size_t>(pictureWidth * pictureHeight * 4));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Parts().screenTarget.Framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, pictureWidth, pictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return picture;
    }

    static void Look(const glm::vec3& from, const glm::vec3& at)
    {
        Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
        const glm::vec3 way = glm::normalize(at - from);
        camera.position = from;
        camera.yaw = glm::degrees(std::atan2(way.z, way.x));
        camera.pitch = glm::degrees(std::asin(way.y));
        camera.UpdateVectors();
    }

    // The first container target (a solid cube) of the level, and its room.
    static std::pair<Level::SceneRoom*, Collision::SceneTarget*> FirstContainer()
    {
        for (auto& room : Level::Scene::Instance().rooms) {
            for (auto& target : room.sceneTargets) {
                if (target.target.indexInRoom % 2 == 0 && !target.collisionBoxes.empty()) {
                    return {&room, &target};
                }
            }
        }
        return {nullptr, nullptr};
    }

    // Stands distance units from the target's box, level with it, on the room's
    // centre side along whichever axis that side lies most, and looks straight
    // at the box's face. Returns the box's centre.
    static glm::vec3 StandBefore(const Level::SceneRoom& room, const Collision::SceneTarget& target,
                                 float distance = 3.0f)
    {
        const glm::vec3 centre = target.collisionBoxes.front()->GetCurrentPosition();
        const float dx = room.room.centre[0] - centre.x;
        const float dz = room.room.centre[2] - centre.z;
        const glm::vec3 facing = std::abs(dx) >= std::abs(dz) ? glm::vec3(dx >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f)
                                                              : glm::vec3(0.0f, 0.0f, dz >= 0.0f ? 1.0f : -1.0f);
        Look(centre + distance * facing, centre);
        return centre;
    }

    static RendererParts Parts() { return RendererParts(*renderer); }
};

TEST_F(SeenFeedback, F8DrawsAMarkerWhereEachLightIs)
{
    const Level::SceneRoom* lit = nullptr;
    for (const auto& room : Level::Scene::Instance().rooms) {
        if (!room.lights.empty() && room.room.type == oru::pcg::RoomType::Ordinary) {
            lit = &room;
            break;
        }
    }
    ASSERT_NE(lit, nullptr);
    const glm::vec3 light = lit->lights.front().position;
    Look(light + glm::vec3(3.0f, -0.5f, 0.5f), light);
    const auto at = PixelOf(*renderer->PlayerCamera(), light);
    ASSERT_TRUE(at.has_value());

    const Picture without = Frame(1.0);
    Settings::Instance().renderToggles[RenderToggle::ShowLights] = true;
    const Picture with = Frame(1.0);

    // The marker covers the light's place and is brighter than what it hides.
    // Sampled diagonally beside the light's pixel: the crosshair's arms cover
    // the row and the column through the middle of the view.
    for (const glm::ivec2 step : {glm::ivec2(4, 4), glm::ivec2(-4, 4), glm::ivec2(4, -4), glm::ivec2(-4, -4)}) {
        const Pixel marker = with.At(at->x + step.x, at->y + step.y);
        const Pixel hidden = without.At(at->x + step.x, at->y + step.y);
        EXPECT_GT(marker.Difference(hidden), 60);
        EXPECT_GT(marker.r + marker.g + marker.b, hidden.r + hidden.g + hidden.b);
    }
    // Away from the marker nothing changes.
    EXPECT_EQ(with.At(5, 5).Difference(without.At(5, 5)), 0);
    if (HasFailure()) {
        Save("lights-off", without);
        Save("lights-on", with);
    }
}

TEST_F(SeenFeedback, F10OutlinesTheTargetsBox)
{
    const auto [room, target] = FirstContainer();
    ASSERT_NE(target, nullptr);
    Settle(2.0);
    const glm::vec3 centre = StandBefore(*room, *target);
    const glm::vec3 half = target->collisionBoxes.front()->size * 0.5f;

    const Picture without = Frame(2.0);
    Settings::Instance().renderToggles[RenderToggle::DebugDraw] = true;
    const Picture with = Frame(2.0);

    // The top edge of the face towards the eye projects to a line: along it,
    // nearly every point shows a changed pixel; in the middle of the face, none does.
    const Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
    const glm::vec3 towardsEye = glm::normalize(camera.position - centre);
    const glm::vec3 across(towardsEye.z, 0.0f, -towardsEye.x);
    const float depth = std::abs(towardsEye.x) > 0.5f ? half.x : half.z;
    const float width = std::abs(towardsEye.x) > 0.5f ? half.z : half.x;
    int changed = 0;
    int samples = 0;
    for (float along = -0.6f; along <= 0.61f; along += 0.2f) {
        const glm::vec3 edge = centre + towardsEye * depth + across * (along * width) + glm::vec3(0.0f, half.y, 0.0f);
        const auto pixel = PixelOf(camera, edge);
        ASSERT_TRUE(pixel.has_value());
        ++samples;
        bool seen = false;
        for (int dy = -2; dy <= 2 && !seen; ++dy) {
            for (int dx = -2; dx <= 2 && !seen; ++dx) {
                seen = with.At(pixel->x + dx, pixel->y + dy).Difference(without.At(pixel->x + dx, pixel->y + dy)) > 30;
            }
        }
        changed += seen ? 1 : 0;
    }
    EXPECT_GE(changed, samples - 1) << changed << " of " << samples << " points of the edge outlined";
    if (HasFailure()) {
        Save("outlines-off", without);
        Save("outlines-on", with);
    }
    const auto middle = PixelOf(camera, centre);
    ASSERT_TRUE(middle.has_value());
    EXPECT_LE(with.At(middle->x, middle->y).Difference(without.At(middle->x, middle->y)), 3);
}

TEST_F(SeenFeedback, AHitTurnsTheTargetGreenAndMarksWhereTheShotLanded)
{
    const auto [room, target] = FirstContainer();
    ASSERT_NE(target, nullptr);
    Settle(3.0);
    const glm::vec3 centre = StandBefore(*room, *target);
    const Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();

    auto& stats = game->MutableStats();
    ::testing::internal::CaptureStdout();
    if (!stats.started) {
        stats.Start();
    }
    // Aimed off the middle of the view, so the red crosshair does not cover the marker.
    const glm::vec3 side = glm::normalize(glm::cross(camera.front, glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 aim = centre + side * 0.25f + glm::vec3(0.0f, 0.2f, 0.0f);
    const Game::ShotVerdict shot =
        game->Shoot(camera.position, renderer->CollisionWorld()->Shoot(camera.position, aim - camera.position));
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(shot.outcome, Game::ShotVerdict::Outcome::Target);
    ASSERT_TRUE(target->hit);

    const Picture picture = Frame(3.0);
    // The marker sits where the shot landed.
    const auto landed = PixelOf(camera, shot.point);
    ASSERT_TRUE(landed.has_value());
    const Pixel marker = picture.At(landed->x, landed->y);
    EXPECT_GT(marker.r, 2 * std::max(marker.g, marker.b) + 10) << marker.r << " " << marker.g << " " << marker.b;
    // The rest of the cube's face, away from the marker and the crosshair, is green.
    const auto face = PixelOf(camera, centre - side * 0.25f - glm::vec3(0.0f, 0.2f, 0.0f));
    ASSERT_TRUE(face.has_value());
    const Pixel green = picture.At(face->x, face->y);
    EXPECT_GT(green.g, 2 * std::max(green.r, green.b) + 5) << green.r << " " << green.g << " " << green.b;
    if (HasFailure()) {
        Save("hit", picture);
    }
}

// Mid-swing, the shot aimed at the pixels where the target is drawn hits it: the
// box follows the drawn model, not where the target stood at the start.
TEST_F(SeenFeedback, AShotAtTheDrawnTargetMidSwingHitsIt)
{
    auto& stats = game->MutableStats();
    for (const double time : {0.4, 1.1, 1.9}) {
        SCOPED_TRACE(time);
        // An unhit target that swings at least a unit, seen from its room's
        // centre (where its light is), three to ten units from where it rests.
        Collision::SceneTarget* chosen = nullptr;
        Level::SceneRoom* chosenRoom = nullptr;
        for (auto& room : Level::Scene::Instance().rooms) {
            for (auto& target : room.sceneTargets) {
                const glm::vec2 fromCentre(target.target.position[0] - room.room.centre[0],
                                           target.target.position[2] - room.room.centre[2]);
                if (chosen == nullptr && !target.hit && target.target.movement.speed >= 1.0f &&
                    glm::length(fromCentre) >= 3.0f && glm::length(fromCentre) <= 10.0f &&
                    !target.collisionBoxes.empty()) {
                    chosen = &target;
                    chosenRoom = &room;
                }
            }
        }
        ASSERT_NE(chosen, nullptr);
        // Without shadows, moving the target away changes only its own pixels.
        Settings::Instance().shadowMode = 0;
        Settle(0.0);
        const glm::vec3 rest = chosen->collisionBoxes.front()->GetCurrentPosition();
        Look(glm::vec3(chosenRoom->room.centre[0], rest.y, chosenRoom->room.centre[2]), rest);

        // The picture at this time with the target, and with the target moved away:
        // the pixels that differ are where it is drawn.
        const Picture with = Frame(time);
        const glm::vec3 swing = chosen->motionOffset;
        const glm::vec3 drawnAt = chosen->drawPosition;
        chosen->drawPosition += glm::vec3(0.0f, 1000.0f, 0.0f);
        const Picture without = Frame(time);
        chosen->drawPosition = drawnAt;
        EXPECT_EQ(chosen->motionOffset, swing) << "the frames must show the same moment";

        long sumX = 0, sumY = 0, count = 0;
        for (int y = 0; y < pictureHeight; ++y) {
            for (int x = 0; x < pictureWidth; ++x) {
                if (with.At(x, y).Difference(without.At(x, y)) > 8) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        if (count <= 50) {
            Save("swing-with", with);
            Save("swing-without", without);
        }
        const auto restPixel = PixelOf(*renderer->PlayerCamera(), rest + swing);
        ASSERT_GT(count, 50) << "the target is not in the picture; rest " << rest.x << "," << rest.y << "," << rest.z
                             << " swing " << swing.x << "," << swing.y << "," << swing.z << " pixel "
                             << (restPixel ? restPixel->x : -1) << "," << (restPixel ? restPixel->y : -1) << " eye "
                             << renderer->PlayerCamera()->position.x << "," << renderer->PlayerCamera()->position.z;
        const glm::vec2 drawn(static_cast<float>(sumX) / count + 0.5f, static_cast<float>(sumY) / count + 0.5f);

        // The ray through that pixel.
        const Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
        const glm::mat4 inverse = glm::inverse(camera.GetProjectionMatrix() * camera.GetViewMatrix());
        const glm::vec2 ndc(drawn.x / pictureWidth * 2.0f - 1.0f, drawn.y / pictureHeight * 2.0f - 1.0f);
        const glm::vec4 far = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - camera.position);

        Settle(time); // the boxes take the place the model was drawn at
        ::testing::internal::CaptureStdout();
        if (!stats.started) {
            stats.Start();
        }
        const Game::ShotVerdict shot =
            game->Shoot(camera.position, renderer->CollisionWorld()->Shoot(camera.position, direction));
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(shot.outcome, Game::ShotVerdict::Outcome::Target);
        EXPECT_TRUE(chosen->hit) << "the shot at the drawn target missed it";
    }
}

// The window's framebuffer size, as its callback reports it, reaches the
// off-screen picture at the next frame; a minimised window (0x0) keeps the last
// picture and makes no GL error.
TEST_F(SeenFeedback, ThePictureFollowsTheWindowAndOutlastsAMinimisedOne)
{
    Settings& settings = Settings::Instance();
    renderer->ResizeViewport(400, 240);
    Frame(1.0);
    EXPECT_EQ(Parts().screenTarget.Width(), 400);
    EXPECT_EQ(Parts().screenTarget.Height(), 240);
    EXPECT_EQ(settings.intSettings.at(IntSetting::ScreenWidth), 400u) << "the size a normal end saves";
    EXPECT_EQ(settings.intSettings.at(IntSetting::ScreenHeight), 240u);
    const glm::mat4 projection = renderer->PlayerCamera()->GetProjectionMatrix();
    EXPECT_NEAR(projection[1][1] / projection[0][0], 400.0f / 240.0f, 1e-4f) << "the projection takes the new aspect";

    while (glGetError() != GL_NO_ERROR) {
    }
    renderer->ResizeViewport(0, 0);
    clock = 2.0;
    renderer->RenderFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Parts().screenTarget.Width(), 400);
    EXPECT_EQ(Parts().screenTarget.Height(), 240);

    renderer->ResizeViewport(pictureWidth, pictureHeight);
    Frame(3.0);
    EXPECT_EQ(Parts().screenTarget.Width(), pictureWidth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

namespace {

// The window's own picture after the frame, as the present pass and the overlay
// left it, rows from the bottom.
Picture WindowPicture()
{
    Picture picture;
    picture.rgba.resize(static_cast<std::size_t>(pictureWidth * pictureHeight * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pictureWidth, pictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

bool Red(const Pixel& pixel)
{
    return pixel.r >= 250 && pixel.g <= 5 && pixel.b <= 5;
}

bool Reddish(const Pixel& pixel)
{
    return pixel.r >= 100 && pixel.r - pixel.g >= 60 && pixel.r - pixel.b >= 60;
}

// The rows through the crosshair's left arm that are wholly red along it (pure
// red, or with pure set to false, anything reddish, as a blurred arm is).
int RedRowsOfTheLeftArm(const Picture& picture, bool pure = true)
{
    const int cx = pictureWidth / 2;
    const int cy = pictureHeight / 2;
    int rows = 0;
    for (int y = cy - 4; y <= cy + 4; ++y) {
        bool whole = true;
        for (int x = cx - 12; x <= cx - 6; ++x) {
            whole = whole && (pure ? Red(picture.At(x, y)) : Reddish(picture.At(x, y)));
        }
        rows += whole ? 1 : 0;
    }
    return rows;
}

// Mean of each channel over a block of the picture.
double BlockMean(const Picture& picture, int x0, int y0, int size)
{
    double sum = 0.0;
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            const Pixel p = picture.At(x, y);
            sum += p.r + p.g + p.b;
        }
    }
    return sum / (3.0 * size * size);
}

} // namespace

TEST_F(SeenFeedback, ARenderScaleDrawsTheSceneSmallerUnderASharpCrosshair)
{
    Settings& settings = Settings::Instance();
    const auto [room, target] = FirstContainer();
    ASSERT_NE(target, nullptr);
    StandBefore(*room, *target, 6.0f);
    // Only the crosshair over the scene.
    const bool hudShown = renderer->Hud().state.shown;
    renderer->Hud().state.shown = false;

    settings.floatSettings[FloatSetting::RenderScale] = 1.0f;
    Settle(10.0);
    const Picture whole = WindowPicture();
    const Picture wholeScene = Frame(10.0);

    settings.floatSettings[FloatSetting::RenderScale] = 0.5f;
    Settle(10.0);
    const Picture half = WindowPicture();
    EXPECT_EQ(Parts().screenTarget.Width(), pictureWidth / 2);
    EXPECT_EQ(Parts().screenTarget.Height(), (pictureHeight + 1) / 2);

    settings.floatSettings[FloatSetting::RenderScale] = 1.0f;
    Frame(10.0);
    EXPECT_EQ(Parts().screenTarget.Width(), pictureWidth) << "back to the whole window";
    renderer->Hud().state.shown = hudShown;

    bool failed = false;
    // The crosshair is drawn over the presented picture at the window's size:
    // its two-pixel arms stay two pure red rows at every scale.
    EXPECT_EQ(RedRowsOfTheLeftArm(whole), 2);
    EXPECT_EQ(RedRowsOfTheLeftArm(half), 2);
    EXPECT_EQ(RedRowsOfTheLeftArm(half, false), 2) << "a crosshair drawn in the half-size scene is wider and blurred";
    failed = failed || RedRowsOfTheLeftArm(half) != 2 || RedRowsOfTheLeftArm(half, false) != 2;

    // The half-size scene fills the window: block by block it matches the whole
    // picture, up to what filtering and the coarser raster change.
    constexpr int block = 30;
    int blocksApart = 0;
    for (int y = 0; y + block <= pictureHeight; y += block) {
        for (int x = 0; x + block <= pictureWidth; x += block) {
            blocksApart += std::abs(BlockMean(whole, x, y, block) - BlockMean(half, x, y, block)) > 12.0 ? 1 : 0;
        }
    }
    EXPECT_LE(blocksApart, 4) << "of " << (pictureWidth / block) * (pictureHeight / block) << " blocks";
    failed = failed || blocksApart > 4;

    // At scale 1 the window shows the scene texel for texel: away from the
    // crosshair, equal pixels of the scene give equal pixels of the window.
    std::vector<int> shownAs(256 * 256 * 256, -1);
    int mismatches = 0;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            if (std::abs(x - pictureWidth / 2) <= 16 && std::abs(y - pictureHeight / 2) <= 16) {
                continue;
            }
            const Pixel s = wholeScene.At(x, y);
            const Pixel w = whole.At(x, y);
            int& seen = shownAs[static_cast<std::size_t>((s.r << 16) | (s.g << 8) | s.b)];
            const int shown = (w.r << 16) | (w.g << 8) | w.b;
            mismatches += seen >= 0 && seen != shown ? 1 : 0;
            seen = shown;
        }
    }
    EXPECT_EQ(mismatches, 0);
    if (failed) {
        Save("scale-whole", whole);
        Save("scale-half", half);
    }
}

TEST_F(SeenFeedback, AFrameRateOutOfReachShrinksThePictureToHalfAndNoFurther)
{
    Settings& settings = Settings::Instance();
    settings.floatSettings[FloatSetting::RenderScale] = 1.0f;
    // No frame of this renderer takes a millisecond: the scale gives way, a
    // step at a time, down to the half it never goes below.
    settings.intSettings[IntSetting::TargetFps] = 1000;
    std::vector<int> widths;
    for (int i = 0; i < 12 * static_cast<int>(Renderer::OpenGL::RenderScale::framesPerDecision); ++i) {
        clock = 20.0 + i / 60.0;
        renderer->RenderFrame();
        widths.push_back(Parts().screenTarget.Width());
    }
    settings.intSettings[IntSetting::TargetFps] = 0;
    EXPECT_EQ(widths.front(), pictureWidth);
    EXPECT_EQ(widths.back(), pictureWidth / 2);
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend())) << "it only ever shrinks here";

    clock += 1.0;
    renderer->RenderFrame();
    EXPECT_EQ(Parts().screenTarget.Width(), pictureWidth) << "turned off, the player's scale is back";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A window wider than any picture the driver draws: the picture and the size
// the game would save stop at the driver's limit, with one warning and no GL
// error (a target of the window's own size cannot be made). Back to a size it
// can take, the picture follows again.
TEST_F(SeenFeedback, AWindowWiderThanTheDriverDrawsGetsThePictureItCanHave)
{
    const int largest = Parts().window.largestPictureSide;
    ASSERT_GE(largest, pictureWidth);
    ASSERT_LE(largest, 16384);
    Parts().window.framebuffer = {largest + 3616, pictureHeight};
    ::testing::internal::CaptureStdout();
    clock += 1.0;
    renderer->RenderFrame();
    clock += 1.0;
    renderer->RenderFrame();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Parts().screenTarget.Width(), largest);
    EXPECT_EQ(Parts().window.picture.width, largest);
    Settings& settings = Settings::Instance();
    EXPECT_EQ(settings.intSettings.at(IntSetting::ScreenWidth), static_cast<std::uint32_t>(largest))
        << "the size saved is one the next start takes";
    EXPECT_EQ(printed, "WARNING: the window's " + std::to_string(largest + 3616) + "x" + std::to_string(pictureHeight) +
                           " pixels are more than can be drawn; the picture is " + std::to_string(largest) + "x" +
                           std::to_string(pictureHeight) + "\n");

    Parts().window.framebuffer = {pictureWidth, pictureHeight};
    clock += 1.0;
    renderer->RenderFrame();
    EXPECT_EQ(Parts().screenTarget.Width(), pictureWidth);
    EXPECT_EQ(settings.intSettings.at(IntSetting::ScreenWidth), static_cast<std::uint32_t>(pictureWidth));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace {

// Behind the menu the game is paused and the scene picture of the last frame is
// shown again, not drawn: a picture painted over between two frames stays. A
// setting that changes what the scene shows draws it again at once, and so does
// the game going on.
TEST_F(SeenFeedback, BehindTheMenuTheLastPictureStaysUntilASettingChangesIt)
{
    Settings& settings = Settings::Instance();
    const auto [room, target] = FirstContainer();
    ASSERT_NE(target, nullptr);
    StandBefore(*room, *target, 6.0f);
    const float exposure = settings.floatSettings.at(FloatSetting::Exposure);
    const float fov = renderer->PlayerCamera()->fov;
    const auto paint = [] {
        glBindFramebuffer(GL_FRAMEBUFFER, Parts().screenTarget.Framebuffer());
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    const auto painted = [](const Picture& picture) {
        const Pixel magenta{255, 0, 255};
        int count = 0;
        for (int y = 0; y < pictureHeight; y += 9) {
            for (int x = 0; x < pictureWidth; x += 9) {
                count += picture.At(x, y).Difference(magenta) == 0 ? 1 : 0;
            }
        }
        return count;
    };
    const int samples = ((pictureWidth + 8) / 9) * ((pictureHeight + 8) / 9);
    const auto mean = [](const Picture& picture) {
        double sum = 0.0;
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            sum += picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2];
        }
        return sum / static_cast<double>(picture.rgba.size());
    };

    const Picture playing = Frame(20.0);
    game->SetPaused(true);
    const Picture paused = Frame(21.0);
    EXPECT_EQ(paused.rgba, playing.rgba) << "the first paused frame shows the last one of play";
    paint();
    EXPECT_EQ(painted(Frame(22.0)), samples) << "kept, not drawn";
    EXPECT_GT(painted(WindowPicture()), samples / 2) << "and shown";

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"brightness", [&] { settings.floatSettings[FloatSetting::Exposure] = 2.0f * exposure; }},
        {"field of view", [&] { renderer->PlayerCamera()->fov = fov + 20.0f; }},
        {"the game goes on", [&] { game->SetPaused(false); }},
    };
    double brighter = 0.0;
    for (const Change& change : changes) {
        change.make();
        const Picture drawn = Frame(23.0);
        EXPECT_EQ(painted(drawn), 0) << change.name << " draws the scene again";
        brighter = brighter == 0.0 ? mean(drawn) : brighter;
        game->SetPaused(true);
        Frame(24.0);
        paint();
        EXPECT_EQ(painted(Frame(25.0)), samples) << "after " << change.name << ", kept again";
    }
    EXPECT_GT(brighter, mean(playing) * 1.2) << "the brighter picture is the one shown";

    settings.floatSettings[FloatSetting::Exposure] = exposure;
    renderer->PlayerCamera()->fov = fov;
    game->SetPaused(false);
    Frame(26.0);
}

} // namespace
