// How the game looks, judged on the pictures of seed 1 the way a player would:
// the first picture is bright enough to read and not a flat wash, a room is
// lit to its walls, a target stands out from what is around it and its shadow
// on the floor still reads as a shadow; the player's brightness setting works
// the right way round. The brightness bench measures the same on many seeds.
#include "level/LevelRendererFixture.h"
#include "world/Camera.h"
#include "support/ScenePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace oru::quor;
using oru::quor::Testing::LevelRendererTest;
namespace T = oru::quor::Testing;

class SceneLookTest : public LevelRendererTest {
  protected:
    void SetUp() override
    {
        LevelRendererTest::SetUp();
        // Targets hold still, and nothing held down moves the camera.
        renderer->SetFrameInput([] { return 0.25; }, [](oru::quor::World::Action) { return false; });
        Settings::Instance().shadowMode = 2;
    }

    void TearDown() override
    {
        renderer->SetFrameInput(nullptr, nullptr);
        LevelRendererTest::TearDown();
    }

    // A new level as F5 makes it, with its collision boxes: the targets' boxes
    // give their places on the screen.
    static void NewLevel(std::uint32_t seed)
    {
        Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
        renderer->RecreateGeometry();
    }

    // The picture a game starts with: the start room, facing its door.
    static T::ScenePicture FirstView()
    {
        Parts().InitCamera();
        return Settled();
    }

    // Two frames, so the shadow maps the first one prepared are in place.
    static T::ScenePicture Settled()
    {
        renderer->RenderFrame();
        renderer->RenderFrame();
        return T::ReadScenePicture(*renderer);
    }

    // Where a point of the level lands in the last frame's picture, in its pixels
    // (top row first); false when it is behind the eye or outside the picture.
    static bool PixelOf(const glm::vec3& point, const T::ScenePicture& picture, int& x, int& y)
    {
        const glm::vec4 clip = renderer->PlayerCamera()->GetProjectionMatrix() *
                               renderer->PlayerCamera()->GetViewMatrix() * glm::vec4(point, 1.0f);
        if (clip.w <= 0.0f) {
            return false;
        }
        x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(picture.width));
        y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(picture.height));
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
    }
};

TEST_F(SceneLookTest, FirstViewIsBrightWithContrastAndHardlyAnyWhiteClipped)
{
    NewLevel(1);
    const T::Brightness first = T::MeasureBrightness(FirstView());
    EXPECT_GE(first.mean, 0.25f);
    EXPECT_GE(first.deviation, 0.10f);
    EXPECT_LE(first.clipped, 0.03f);
}

TEST_F(SceneLookTest, RoomIsLitToItsWallsAndItsTargetStandsOutWithAShadowThatReads)
{
    NewLevel(1);
    Settings::Instance().renderToggles[RenderToggle::FreeFly] = true;
    auto& rooms = TheScene().rooms;
    const auto room = std::find_if(rooms.begin(), rooms.end(), [](const auto& r) { return !r.sceneTargets.empty(); });
    ASSERT_NE(room, rooms.end());
    T::FaceFirstTarget(*renderer, *room);
    const T::ScenePicture view = Settled();
    EXPECT_GE(T::MeasureBrightness(view).mean, 0.30f);

    Collision::SceneTarget& target = room->sceneTargets.front();
    const T::TargetContrast contrast = T::MeasureTargetContrast(*renderer, target, view);
    ASSERT_TRUE(contrast.measured);
    EXPECT_GE(contrast.Ratio(), 2.0f) << contrast.target << " against " << contrast.surroundings;

    // A crate swings at the light's height and shadows the walls; the first
    // target that throws its shadow on the floor is the one to judge.
    T::FloorShadow shadow;
    for (Collision::SceneTarget& caster : room->sceneTargets) {
        shadow = T::MeasureFloorShadow(*renderer, *room, caster);
        if (shadow.measured) {
            break;
        }
    }
    ASSERT_TRUE(shadow.measured) << "no target's shadow on the floor of room " << room - rooms.begin();
    EXPECT_LE(shadow.ratio, 0.6f) << shadow.pixels << " pixels";
}

// The share of pixels within radius of (x, y) whose shown colour passes test.
float ShareAround(const T::ScenePicture& picture, int x, int y, int radius,
                  const std::function<bool(int r, int g, int b)>& test)
{
    int passed = 0;
    int all = 0;
    for (int py = std::max(0, y - radius); py <= std::min(picture.height - 1, y + radius); ++py) {
        for (int px = std::max(0, x - radius); px <= std::min(picture.width - 1, x + radius); ++px) {
            const std::size_t i = picture.Index(px, py) * 3;
            passed += test(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0f : static_cast<float>(passed) / static_cast<float>(all);
}

// A player looking down from where the game starts sees the band of light where
// the start plane crosses the room; from the room before the goal room, the
// sign over its door, gold letters on a dark plate, whatever the rooms' light.
TEST_F(SceneLookTest, TheStartBandAndTheGoalSignStandOut)
{
    NewLevel(1);
    Settings::Instance().renderToggles[RenderToggle::FreeFly] = true;
    const auto& marks = Parts().wayMarks;
    ASSERT_TRUE(marks.StartBand().has_value());
    ASSERT_FALSE(marks.GoalSigns().empty());

    Parts().InitCamera();
    const glm::vec3 bandCentre = marks.StartBand()->centre;
    T::LookAt(*renderer, renderer->PlayerCamera()->position, bandCentre);
    const T::ScenePicture start = Settled();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PixelOf(bandCentre, start, x, y));
    const auto cyan = [](int r, int g, int b) { return g > 220 && b > 220 && r < g - 40; };
    EXPECT_GT(ShareAround(start, x, y, 1, cyan), 0.5f) << "no band of light under the crosshair";
    // Along the band, to either side: it spans the room's floor.
    const bool alongX = marks.StartBand()->size.x > marks.StartBand()->size.y;
    const glm::vec3 aside = alongX ? glm::vec3(1.5f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.5f);
    for (const glm::vec3& point : {bandCentre - aside, bandCentre + aside}) {
        ASSERT_TRUE(PixelOf(point, start, x, y));
        EXPECT_GT(ShareAround(start, x, y, 1, cyan), 0.5f) << "the band stops short";
    }

    const Level::DoorSign& sign = marks.GoalSigns().front();
    const glm::vec3 eye = glm::vec3(sign.centre.x, 0.0f, sign.centre.z) + 8.0f * sign.facing;
    T::LookAt(*renderer, eye, sign.centre);
    const T::ScenePicture goal = Settled();
    ASSERT_TRUE(PixelOf(sign.centre, goal, x, y));
    // The sign covers about 46 by 14 pixels here: its letters and border light a
    // good part of it, its plate is dark around them.
    const auto gold = [](int r, int g, int b) { return r > 230 && g > 190 && b < 170; };
    const auto dark = [](int r, int g, int b) { return r < 70 && g < 70 && b < 70; };
    EXPECT_GT(ShareAround(goal, x, y, 6, gold), 0.15f) << "no lit letters";
    EXPECT_GT(ShareAround(goal, x, y, 6, dark), 0.25f) << "no dark plate behind them";
}

// The brightness setting from its lowest to its highest value: each step up
// brightens the first picture, and the default lies between the ends.
TEST_F(SceneLookTest, ExposureBrightensThePictureTheWayItIsTurned)
{
    NewLevel(1);
    Settings& settings = Settings::Instance();
    const float standard = settings.floatSettings.at(FloatSetting::Exposure);
    std::vector<float> exposures{0.25f, 0.5f, standard, 2.0f, 4.0f};
    std::sort(exposures.begin(), exposures.end());
    float previous = -1.0f;
    for (const float exposure : exposures) {
        settings.floatSettings[FloatSetting::Exposure] = exposure;
        const float mean = T::MeasureBrightness(FirstView()).mean;
        EXPECT_GT(mean, previous + 0.01f) << "exposure " << exposure;
        previous = mean;
    }
}

} // namespace
