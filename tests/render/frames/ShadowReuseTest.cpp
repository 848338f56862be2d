// Shadow maps rendered only for rooms in view that changed, and the lighting
// programs built for the frame's settings, must give the very picture of the
// literal way: every room's map every frame, every room drawn, the general
// lighting programs.
#include "level/LevelRendererFixture.h"
#include "support/FloorRoute.h"
#include "support/ProcessFigures.h"

#include "world/Camera.h"
#include "render/RoomPortals.h"
#include "render/ScreenTarget.h"
#include "render/ShadowMaps.h"
#include "resources/ModelRegistry.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using oru::quor::Testing::CountLiveObjects;
using oru::quor::Testing::LevelRendererTest;
using oru::quor::Testing::LiveObjects;

// One frame of the walk: when it happens, where the camera stands (a fraction of
// the way along the room centres) and what changes just before it.
struct Step {
    double time;
    double routeFraction;
    float yaw;
    bool animateLights;
    bool hitFirstTarget;
    float farPlane;
};

// Rooms come into view, leave it and come back later with their targets moved
// meanwhile; the lights swing for a while; a target is hit; the depth range changes.
const std::vector<Step> walk = {
    {0.0, 0.0, 0.0f, false, false, 300.0f},   {0.1, 0.0, 0.0f, false, false, 300.0f},
    {0.4, 0.0, 180.0f, false, false, 300.0f}, {0.9, 0.25, 90.0f, false, false, 300.0f},
    {1.3, 0.25, -90.0f, true, false, 300.0f}, {1.5, 0.5, 45.0f, true, false, 300.0f},
    {2.2, 0.5, 45.0f, false, true, 300.0f},   {2.9, 0.75, 0.0f, false, false, 300.0f},
    {3.4, 0.75, 0.0f, false, false, 120.0f},  {4.0, 0.0, 0.0f, false, false, 120.0f},
    {4.6, 1.0, 200.0f, false, false, 120.0f}, {5.5, 0.0, 180.0f, false, false, 120.0f},
};

class ShadowReuseTest : public LevelRendererTest {
  protected:
    void SetUp() override
    {
        LevelRendererTest::SetUp();
        Settings::Instance().renderToggles[RenderToggle::FreeFly] = true;
        renderer->SetFrameInput([this] { return clock; }, [](oru::quor::World::Action) { return false; });
    }

    void TearDown() override
    {
        renderer->SetFrameInput(nullptr, nullptr);
        Parts().probes.renderEveryShadowMap = false;
        LevelRendererTest::TearDown();
    }

    // Builds the level afresh and plays the walk, returning each frame's picture.
    std::vector<std::vector<std::uint8_t>> Play(bool everyMapEveryFrame)
    {
        TheScene().rooms.clear();
        UseDefaultSettings();
        Settings::Instance().renderToggles[RenderToggle::FreeFly] = true;
        BuildLevel(1234);
        Parts().InitCamera();
        Parts().probes.renderEveryShadowMap = everyMapEveryFrame;

        std::vector<std::vector<std::uint8_t>> frames;
        for (const Step& step : walk) {
            Settings& settings = Settings::Instance();
            settings.renderToggles[RenderToggle::AnimateLights] = step.animateLights;
            settings.floatSettings[FloatSetting::FarPlane] = step.farPlane;
            if (step.hitFirstTarget) {
                for (auto& room : TheScene().rooms) {
                    if (!room.sceneTargets.empty()) {
                        room.sceneTargets.front().hit = true;
                        break;
                    }
                }
            }
            PlaceCamera(step);
            clock = step.time;
            renderer->RenderFrame();
            frames.push_back(ReadPicture());
        }
        return frames;
    }

    void PlaceCamera(const Step& step) const
    {
        const auto& rooms = TheScene().rooms;
        const double scaled = step.routeFraction * static_cast<double>(rooms.size() - 1);
        const auto from = static_cast<std::size_t>(std::floor(scaled));
        const auto to = std::min(from + 1, rooms.size() - 1);
        const auto along = static_cast<float>(scaled - static_cast<double>(from));
        const auto centre = [&](std::size_t i) {
            const auto& room = rooms[i].room;
            return glm::vec3(room.centre[0], room.centre[1] - room.height / 2.0f + 1.7f, room.centre[2]);
        };
        Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
        camera.position = centre(from) + along * (centre(to) - centre(from));
        camera.yaw = step.yaw;
        camera.pitch = -10.0f;
        camera.UpdateVectors();
    }

    static std::vector<std::uint8_t> ReadPicture()
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(screenWidth * screenHeight * 4));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Parts().screenTarget.Framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return pixels;
    }

    // Where the camera stands and looks, in a frame with nothing moving.
    struct Pose {
        glm::vec3 position;
        float yaw;
        float pitch = -5.0f;
    };

    // Doorways (just inside each door of the first rooms, looking out through it
    // and past its sides) and corners (looking across the room): where openings
    // are seen at a slant and chains of them narrow the view most.
    static std::vector<Pose> DoorwaysAndCorners()
    {
        std::vector<Pose> poses;
        const auto& rooms = TheScene().rooms;
        for (std::size_t i = 0; i < rooms.size() && poses.size() < 36; ++i) {
            const oru::pcg::Room& room = rooms[i].room;
            const glm::vec3 floorCentre(room.centre[0], room.centre[1] - room.height / 2.0f + 1.7f, room.centre[2]);
            for (const oru::pcg::DoorDirection door : room.doors) {
                float yaw = 0.0f;
                glm::vec3 inset(0.0f);
                switch (door) {
                case oru::pcg::PositiveX:
                    yaw = 0.0f;
                    inset.x = room.width / 2.0f - 0.3f;
                    break;
                case oru::pcg::NegativeX:
                    yaw = 180.0f;
                    inset.x = -(room.width / 2.0f - 0.3f);
                    break;
                case oru::pcg::PositiveZ:
                    yaw = 90.0f;
                    inset.z = room.depth / 2.0f - 0.3f;
                    break;
                case oru::pcg::NegativeZ:
                    yaw = -90.0f;
                    inset.z = -(room.depth / 2.0f - 0.3f);
                    break;
                }
                for (const float turn : {-55.0f, 0.0f, 55.0f}) {
                    poses.push_back({floorCentre + inset, yaw + turn});
                }
            }
            const glm::vec3 corner(room.width / 2.0f - 0.5f, 0.0f, room.depth / 2.0f - 0.5f);
            poses.push_back({floorCentre + corner, -135.0f});
            poses.push_back({floorCentre - corner, 45.0f});
        }
        return poses;
    }

    // The room with the most targets: its centre at standing height, and the
    // way from there to a point a unit in from one of its corners.
    static void BusiestRoom(glm::vec3& floorCentre, glm::vec3& corner)
    {
        const auto& rooms = TheScene().rooms;
        const auto busiest = std::max_element(rooms.begin(), rooms.end(), [](const auto& a, const auto& b) {
            return a.sceneTargets.size() < b.sceneTargets.size();
        });
        const oru::pcg::Room& room = busiest->room;
        floorCentre = glm::vec3(room.centre[0], room.centre[1] - room.height / 2.0f + 1.7f, room.centre[2]);
        corner = glm::vec3(room.width / 2.0f - 1.0f, 0.0f, room.depth / 2.0f - 1.0f);
    }

    // The centre of the room lit by the most lights, at standing height.
    static glm::vec3 MostLitRoom()
    {
        const auto& rooms = TheScene().rooms;
        const auto mostLit = std::max_element(
            rooms.begin(), rooms.end(), [](const auto& a, const auto& b) { return a.lights.size() < b.lights.size(); });
        const oru::pcg::Room& room = mostLit->room;
        return {room.centre[0], room.centre[1] - room.height / 2.0f + 1.7f, room.centre[2]};
    }

    // Poses with a time each: the targets swing from one frame to the next.
    std::vector<std::vector<std::uint8_t>> Capture(bool everyMapEveryFrame, const std::vector<Pose>& poses,
                                                   const std::vector<double>& times = {})
    {
        Parts().probes.renderEveryShadowMap = everyMapEveryFrame;
        std::vector<std::vector<std::uint8_t>> frames;
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const Pose& pose = poses[i];
            if (i < times.size()) {
                clock = times[i];
            }
            Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
            camera.position = pose.position;
            camera.yaw = pose.yaw;
            camera.pitch = pose.pitch;
            camera.UpdateVectors();
            renderer->RenderFrame();
            frames.push_back(ReadPicture());
        }
        return frames;
    }

    static void ExpectSamePictures(const std::vector<std::vector<std::uint8_t>>& expected,
                                   const std::vector<std::vector<std::uint8_t>>& actual)
    {
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t f = 0; f < expected.size(); ++f) {
            std::size_t differing = 0;
            int worst = 0;
            for (std::size_t i = 0; i < expected[f].size(); ++i) {
                const int difference = std::abs(int(expected[f][i]) - int(actual[f][i]));
                differing += difference > 1 ? 1 : 0;
                worst = std::max(worst, difference);
            }
            EXPECT_EQ(differing, 0u) << "frame " << f << ": worst channel difference " << worst;
        }
    }

    double clock = 0.0;
};

TEST_F(ShadowReuseTest, WalkLooksTheSameAsRenderingEveryMapEveryFrame)
{
    const auto everyFrame = Play(true);
    const auto reused = Play(false);
    ExpectSamePictures(everyFrame, reused);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadowReuseTest, DoorwaysAndCornersLookTheSameAsDrawingEveryRoom)
{
    BuildLevel(1234);
    Parts().InitCamera();
    clock = 1.0;
    const std::vector<Pose> poses = DoorwaysAndCorners();
    ASSERT_GE(poses.size(), 20u);
    const auto everyRoom = Capture(true, poses);
    const auto roomsInView = Capture(false, poses);
    ExpectSamePictures(everyRoom, roomsInView);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Turning round in the room with the most targets while they swing: the
// shadows that came into view must be the ones of this very instant, however
// long their faces waited out of view.
TEST_F(ShadowReuseTest, TurningWhileTargetsSwingLooksTheSame)
{
    BuildLevel(1234);
    Parts().InitCamera();
    glm::vec3 floorCentre;
    glm::vec3 corner;
    BusiestRoom(floorCentre, corner);
    std::vector<Pose> poses;
    std::vector<double> times;
    for (int frame = 0; frame < 16; ++frame) {
        const glm::vec3 position = frame < 8 ? floorCentre + corner : floorCentre - 0.5f * corner;
        poses.push_back({position, 40.0f * static_cast<float>(frame), frame % 2 == 0 ? -25.0f : 10.0f});
        times.push_back(1.0 + 0.15 * frame);
    }
    const auto everyMap = Capture(true, poses, times);
    Parts().shadowMaps.ForgetContents();
    const auto reused = Capture(false, poses, times);
    ExpectSamePictures(everyMap, reused);
}

// Closed models are drawn without their back faces. A back face never shows
// but where it meets the front along the outline and wins the depth test by
// rounding, so leaving the backs out changes a pixel here and there. A model
// placed mirrored (a negative scale) has its outward faces wound the other
// way: culling the wrong ones would show the inside of the model instead.
TEST_F(ShadowReuseTest, ClosedTargetsLeftWithoutTheirBacksShowTheirFrontsMirroredOrNot)
{
    BuildLevel(1234);
    Parts().InitCamera();
    glm::vec3 floorCentre;
    glm::vec3 corner;
    BusiestRoom(floorCentre, corner);
    const std::vector<Pose> poses{{floorCentre + corner, -135.0f, -15.0f},
                                  {floorCentre - corner, 45.0f, 5.0f},
                                  {floorCentre - 0.5f * corner, 45.0f, -20.0f}};
    std::vector<Resources::Model*> models;
    for (const auto& room : TheScene().rooms) {
        for (const auto& target : room.sceneTargets) {
            Resources::Model& model =
                Resources::ModelRegistry::Instance().Get(static_cast<std::uint32_t>(target.modelHandle));
            if (std::find(models.begin(), models.end(), &model) == models.end() && model.closedSurface) {
                models.push_back(&model);
            }
        }
    }
    ASSERT_FALSE(models.empty());
    const auto setAll = [&](bool mirrored, bool closed) {
        for (Resources::Model* model : models) {
            model->scale.x = mirrored ? -std::abs(model->scale.x) : std::abs(model->scale.x);
            model->closedSurface = closed;
        }
    };
    clock = 1.0;
    for (const bool mirrored : {false, true}) {
        setAll(mirrored, false);
        const auto withBacks = Capture(false, poses);
        setAll(mirrored, true);
        const auto withoutBacks = Capture(false, poses);
        for (std::size_t f = 0; f < poses.size(); ++f) {
            std::size_t differing = 0;
            for (std::size_t i = 0; i < withBacks[f].size(); i += 4) {
                bool same = true;
                for (std::size_t c = 0; c < 3; ++c) {
                    same = same && std::abs(int(withBacks[f][i + c]) - int(withoutBacks[f][i + c])) <= 1;
                }
                differing += same ? 0 : 1;
            }
            std::cout << (mirrored ? "mirrored" : "as made") << ", pose " << f << ": " << differing
                      << " pixels differ\n";
            EXPECT_LE(differing, withBacks[f].size() / 4 / 10000)
                << (mirrored ? "mirrored" : "as made") << ", pose " << f;
        }
    }
    setAll(false, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The frame draws with lighting programs built for its shadow mode, normal
// mapping and each room's number of lights; the literal way draws with the
// general programs, whose uniforms decide. Both must light every pixel alike, in
// every mode, in the busiest room and in the one with the most lights.
TEST_F(ShadowReuseTest, EveryShadowModeLooksTheSameWithTheProgramsBuiltForIt)
{
    BuildLevel(1234);
    Parts().InitCamera();
    glm::vec3 floorCentre;
    glm::vec3 corner;
    BusiestRoom(floorCentre, corner);
    const glm::vec3 mostLit = MostLitRoom();
    const std::vector<Pose> poses{{floorCentre + corner, -135.0f, -15.0f},
                                  {floorCentre - corner, 45.0f, 5.0f},
                                  {mostLit, 0.0f, -20.0f},
                                  {mostLit, 180.0f, -20.0f}};
    clock = 1.3;
    for (const std::uint32_t mode : {0u, 1u, 2u, 3u}) {
        for (const bool normalMapping : {false, true}) {
            SCOPED_TRACE("shadow mode " + std::to_string(mode) + (normalMapping ? ", normal mapping" : ""));
            Settings::Instance().shadowMode = mode;
            Settings::Instance().renderToggles[RenderToggle::NormalMapping] = normalMapping;
            const auto general = Capture(true, poses);
            const auto built = Capture(false, poses);
            ExpectSamePictures(general, built);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadowReuseTest, OnlyRoomsInViewThatChangedAreRenderedAgain)
{
    BuildLevel(1234);
    Parts().InitCamera();
    clock = 1.0;
    renderer->RenderFrame();
    const std::size_t first = Parts().probes.passTimes.shadowMapsRendered;
    EXPECT_GT(first, 0u) << "the start room is in view and has never been rendered";
    EXPECT_LT(first, TheScene().rooms.size()) << "rooms behind the camera wait";

    // The same instant again: nothing moved, so no map is rendered.
    renderer->RenderFrame();
    EXPECT_EQ(Parts().probes.passTimes.shadowMapsRendered, 0u);

    // Later the targets have swung: of the maps in view that hold one, only the
    // faces that see it, where it was or where it is, are rendered again.
    clock = 1.05;
    renderer->RenderFrame();
    EXPECT_GT(Parts().probes.passTimes.shadowFacesRendered, 0u);
    EXPECT_LT(Parts().probes.passTimes.shadowFacesRendered, 6 * Parts().probes.passTimes.shadowMapsRendered);
    clock = 1.0;
    renderer->RenderFrame();

    // A new depth range changes every face of every map in view; the faces
    // whose shadow falls outside the view wait.
    Settings::Instance().floatSettings[FloatSetting::FarPlane] = 200.0f;
    renderer->RenderFrame();
    EXPECT_EQ(Parts().probes.passTimes.shadowMapsRendered, first);
    EXPECT_GT(Parts().probes.passTimes.shadowFacesRendered, first);
    EXPECT_LT(Parts().probes.passTimes.shadowFacesRendered, 6 * first);

    Parts().probes.renderEveryShadowMap = true;
    renderer->RenderFrame();
    std::size_t lit = 0;
    for (const auto& room : TheScene().rooms) {
        lit += room.lights.empty() ? 0 : 1;
    }
    EXPECT_EQ(Parts().probes.passTimes.shadowMapsRendered, lit);
}

// Walking through every room of a large floor: the rooms take the pool's maps in
// turn, no map is ever made on the way, and every room in view is drawn with a
// map of its own.
TEST_F(ShadowReuseTest, PoolNeverHoldsMoreMapsThanItsSizeOverAWalkThroughEveryRoom)
{
    Parts().probes.ordinaryRoomCount = 40;
    BuildLevel(1234);
    Parts().probes.ordinaryRoomCount = 10;
    Parts().InitCamera();
    auto& maps = Parts().shadowMaps;
    ASSERT_EQ(maps.Count(), Renderer::OpenGL::shadowMapPoolSize);
    const auto& rooms = TheScene().rooms;
    ASSERT_GT(rooms.size(), 40u);
    const LiveObjects before = CountLiveObjects();

    const std::vector<glm::vec3> points = Testing::RouteThroughEveryRoom();
    std::vector<bool> heldAMap(rooms.size(), false);
    std::size_t mostInView = 0;
    Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
    for (std::size_t p = 0; p + 1 < points.size(); ++p) {
        const glm::vec3 heading = points[p + 1] - points[p];
        camera.position = points[p];
        camera.yaw = glm::degrees(std::atan2(heading.z, heading.x));
        camera.pitch = -5.0f;
        camera.UpdateVectors();
        clock += 0.1;
        renderer->RenderFrame();

        EXPECT_EQ(maps.Count(), Renderer::OpenGL::shadowMapPoolSize) << "point " << p;
        std::vector<std::size_t> holders(maps.Count(), 0);
        const auto& inView = Parts().sceneDrawing.RoomsInView();
        std::size_t seen = 0;
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const std::size_t map = maps.MapIndexOf(r);
            if (map != Renderer::OpenGL::ShadowMaps::noMap) {
                ASSERT_LT(map, maps.Count());
                ++holders[map];
                heldAMap[r] = true;
            }
            if (inView[r] != 0) {
                ++seen;
                EXPECT_NE(map, Renderer::OpenGL::ShadowMaps::noMap) << "room " << r << " in view at point " << p;
            }
        }
        mostInView = std::max(mostInView, seen);
        for (std::size_t m = 0; m < holders.size(); ++m) {
            EXPECT_LE(holders[m], 1u) << "map " << m << " at point " << p;
        }
    }
    // A map is a cube texture and two framebuffers.
    const LiveObjects after = CountLiveObjects();
    EXPECT_EQ(after.textures, before.textures) << "no map made or lost on the way";
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(std::count(heldAMap.begin(), heldAMap.end(), true), static_cast<std::ptrdiff_t>(rooms.size()))
        << "every room came into view or next to it";
    std::cout << rooms.size() << " rooms, " << points.size() << " points, at most " << mostInView
              << " rooms in view at once\n";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A room whose map another room took renders it again when it comes back,
// whether it comes straight into view or is prepared from the room next door:
// the picture is the very one it showed before.
TEST_F(ShadowReuseTest, RoomWhoseMapWasGivenAwayLooksTheSameWhenItComesBack)
{
    BuildLevel(1234);
    Parts().InitCamera();
    auto& maps = Parts().shadowMaps;
    const std::vector<glm::vec3> points = Testing::RouteThroughEveryRoom();
    ASSERT_GE(points.size(), 3u);
    // The start room from its centre, looking through its door, at one instant.
    const glm::vec3 heading = points[1] - points[0];
    const Pose start{points[0], glm::degrees(std::atan2(heading.z, heading.x)), -15.0f};
    const auto first = Capture(false, {start}, {1.0});
    ASSERT_NE(maps.MapIndexOf(0), Renderer::OpenGL::ShadowMaps::noMap);

    const auto giveAway = [&] {
        // The far half of the floor, a room at a time: the rooms there and
        // beyond their doors take more maps than the pool holds.
        const auto& rooms = TheScene().rooms;
        std::vector<Pose> away;
        for (std::size_t r = rooms.size() - 1; r > rooms.size() / 2; --r) {
            const oru::pcg::Room& room = rooms[r].room;
            away.push_back({glm::vec3(room.centre[0], room.centre[1] - room.height / 2.0f + 1.7f, room.centre[2]),
                            90.0f * static_cast<float>(r % 4)});
        }
        Capture(false, away, std::vector<double>(away.size(), 2.0));
        EXPECT_EQ(maps.MapIndexOf(0), Renderer::OpenGL::ShadowMaps::noMap) << "the start room's map was taken";
    };

    giveAway();
    const auto straightBack = Capture(false, {start}, {1.0});
    EXPECT_TRUE(first == straightBack) << "exactly the picture it showed";

    giveAway();
    // In the next room, back to the start room's door: the start room is beyond
    // the view and its map is prepared, then the eye steps back in.
    const glm::vec3 nextRoom = points[2];
    const float awayFromDoor = glm::degrees(std::atan2(points[2].z - points[1].z, points[2].x - points[1].x));
    Capture(false, std::vector<Pose>(20, Pose{nextRoom, awayFromDoor}), std::vector<double>(20, 1.5));
    EXPECT_EQ(Parts().sceneDrawing.RoomsInView()[0], 0) << "the start room was out of view";
    const std::size_t map = maps.MapIndexOf(0);
    ASSERT_NE(map, Renderer::OpenGL::ShadowMaps::noMap) << "the start room's map was prepared";
    EXPECT_EQ(maps.PoolMap(map).content.MissingFaces(), 0u) << "all of it";
    const auto prepared = Capture(false, {start}, {1.0});
    EXPECT_TRUE(first == prepared) << "exactly the picture it showed";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A player who turns round can face a line of rooms several doors away at once.
// The rooms the eye would see looking any way are prepared while it looks
// elsewhere, so the turn finds every map it needs complete and renders none.
// More rooms in view than maps: the scene pass renders a room's map just
// before drawing the room, into the map's own framebuffer and viewport, and
// then goes on in its own target, whatever the map's render left bound.
TEST_F(ShadowReuseTest, AMapRenderedWithinTheScenePassHandsTheScenePassBack)
{
    BuildLevel(1234);
    const auto& rooms = TheScene().rooms;
    std::size_t lit = 0;
    while (lit < rooms.size() && rooms[lit].lights.empty()) {
        ++lit;
    }
    ASSERT_LT(lit, rooms.size());
    std::vector<oru::pcg::Room> plan;
    for (const auto& room : rooms) {
        plan.push_back(room.room);
    }
    Renderer::OpenGL::RoomPortals portals;
    portals.Build(plan);
    Renderer::OpenGL::ShadowMaps& maps = Parts().shadowMaps;
    Renderer::OpenGL::FrameState frame = Renderer::OpenGL::FrameState::FromSettings(Settings::Instance());
    frame.shadowMode = 2;
    // A shadow pass with no room in view leaves every room without a map.
    const std::vector<std::uint8_t> noneInView(rooms.size(), 0);
    maps.RenderFrame(frame, Parts().shaders.at(Renderer::OpenGL::ShaderProgram::ShadowsDepth).Id(),
                     Parts().shaders.at(Renderer::OpenGL::ShaderProgram::ShadowsDepthFace).Id(), noneInView, {},
                     portals, false);
    ASSERT_EQ(maps.MapIndexOf(lit), Renderer::OpenGL::ShadowMaps::noMap);

    Renderer::OpenGL::ScreenTarget scenePass;
    ASSERT_TRUE(scenePass.Resize(96, 64));
    scenePass.BeginPass();
    const std::uint32_t depthMap = maps.DepthMapFor(lit, frame, portals, true, scenePass);

    const std::size_t map = maps.MapIndexOf(lit);
    ASSERT_NE(map, Renderer::OpenGL::ShadowMaps::noMap);
    EXPECT_EQ(depthMap, maps.PoolMap(map).DepthMap());
    EXPECT_EQ(maps.PoolMap(map).content.MissingFaces(), 0u) << "the whole map is rendered";
    EXPECT_EQ(maps.FrameCounts().maps, 1u);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(static_cast<std::uint32_t>(framebuffer), scenePass.Framebuffer());
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 96, 64}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadowReuseTest, RoomsATurnWouldShowAreReadyBeforeTheEyeTurns)
{
    BuildLevel(1234);
    Parts().InitCamera();
    const auto& rooms = TheScene().rooms;
    std::vector<oru::pcg::Room> plan;
    for (const auto& room : rooms) {
        plan.push_back(room.room);
    }
    Renderer::OpenGL::RoomPortals portals;
    portals.Build(plan);
    Renderer::OpenGL::Camera& camera = *renderer->PlayerCamera();
    camera.pitch = 0.0f;
    const auto eyeAt = [&](std::size_t r) {
        const oru::pcg::Room& room = rooms[r].room;
        return glm::vec3(room.centre[0], room.centre[1] - room.height / 2.0f + 1.7f, room.centre[2]);
    };
    const auto inViewFrom = [&](const glm::vec3& eye, float yaw) {
        camera.position = eye;
        camera.yaw = yaw;
        camera.UpdateVectors();
        std::vector<std::uint8_t> inView(rooms.size(), 0);
        portals.FindRoomsInView(eye, camera.GetProjectionMatrix() * camera.GetViewMatrix(), inView);
        return inView;
    };
    // Rooms a view shows that are neither in the view before the turn nor one
    // door beyond it: the ones only a look further ahead prepares.
    const auto onlyFurtherAhead = [&](const glm::vec3& eye, const std::vector<std::uint8_t>& before,
                                      const std::vector<std::uint8_t>& after) {
        std::vector<std::size_t> beyond;
        portals.RoomsBeyondView(eye, before, beyond);
        std::size_t count = 0;
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const bool near = before[r] != 0 || std::find(beyond.begin(), beyond.end(), r) != beyond.end();
            count += after[r] != 0 && !near && !rooms[r].lights.empty() ? 1 : 0;
        }
        return count;
    };
    // The room centre and direction whose half turn shows the most such rooms.
    glm::vec3 eye(0.0f);
    float yaw = 0.0f;
    std::size_t most = 0;
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        for (const float candidate : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const auto before = inViewFrom(eyeAt(r), candidate);
            const auto after = inViewFrom(eyeAt(r), candidate + 180.0f);
            std::vector<std::uint8_t> inSight(rooms.size(), 0);
            portals.FindRoomsInSight(eyeAt(r), inSight);
            const auto lit = [&](std::size_t i) { return inSight[i] != 0 && !rooms[i].lights.empty(); };
            std::size_t litInSight = 0;
            for (std::size_t i = 0; i < rooms.size(); ++i) {
                litInSight += lit(i) ? 1 : 0;
            }
            const std::size_t further = onlyFurtherAhead(eyeAt(r), before, after);
            if (further > most && litInSight <= Renderer::OpenGL::shadowMapPoolSize) {
                most = further;
                eye = eyeAt(r);
                yaw = candidate;
            }
        }
    }
    ASSERT_GT(most, 0u) << "the floor has a room whose half turn shows rooms two doors off";

    // Looking away at one instant, long enough to prepare every room in sight.
    clock = 1.0;
    for (int frame = 0; frame < 60; ++frame) {
        inViewFrom(eye, yaw);
        renderer->RenderFrame();
    }
    inViewFrom(eye, yaw + 180.0f);
    renderer->RenderFrame();
    std::size_t litInView = 0;
    const auto& inView = Parts().sceneDrawing.RoomsInView();
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        if (inView[r] != 0 && !rooms[r].lights.empty()) {
            ++litInView;
            const std::size_t map = Parts().shadowMaps.MapIndexOf(r);
            ASSERT_NE(map, Renderer::OpenGL::ShadowMaps::noMap) << "room " << r;
            EXPECT_EQ(Parts().shadowMaps.PoolMap(map).content.MissingFaces(), 0u) << "room " << r;
        }
    }
    EXPECT_GE(litInView, most);
    EXPECT_EQ(Parts().probes.passTimes.shadowFacesRendered, 0u) << "every face the turn needs was ready";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
