// How the game looks, judged on the pictures of seed 1 the way a player would:
// the first picture is bright enough to read and not a flat wash, a room is
// lit to its walls, a target stands out from what is around it and its shadow
// on the floor still reads as a shadow; the player's brightness setting works
// the right way round. The brightness bench measures the same on many seeds.
#include "level/LevelRendererFixture.h"
#include "support/RendererSteps.h"
#include "support/ScenePictures.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        renderer->timeSource = [] { return 0.25; };
        renderer->keyPoller = [](int) { return false; };
        Settings::Instance().shadowMode = 2;
    }

    void TearDown() override
    {
        renderer->timeSource = nullptr;
        renderer->keyPoller = nullptr;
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
        Renderer::OpenGL::RendererSteps(*renderer).InitCamera();
        return Settled();
    }

    // Two frames, so the shadow maps the first one prepared are in place.
    static T::ScenePicture Settled()
    {
        renderer->RenderFrame();
        renderer->RenderFrame();
        return T::ReadScenePicture(*renderer);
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
