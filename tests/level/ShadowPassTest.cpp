// The rooms' depth cube maps: what a shadow pass stores, and which frames render them.
#include "LevelRendererFixture.h"

#include "render/RoomDepthDrawing.h"
#include "render/ShadowTransforms.h"
#include "tools/AssetPath.h"
#include "resources/ModelRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace oru::quor;
using oru::quor::Testing::LevelRendererTest;
using Renderer::OpenGL::ShaderProgram;
using Renderer::OpenGL::shadowMapSize;

// Exact in every depth format, and never left by a pass, which clears to 1 first.
constexpr float sentinelDepth = 0.0f;

// Face (+x, -x, +y, -y, +z, -z) of the map, rows from the bottom.
std::vector<float> FaceTexels(const Renderer::OpenGL::ShadowMap& map, int face)
{
    std::vector<float> texels(static_cast<std::size_t>(shadowMapSize * shadowMapSize));
    glBindTexture(GL_TEXTURE_CUBE_MAP, map.DepthMap());
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                  texels.data());
    return texels;
}

// Stored depth along the face's centre direction: the four texels around the
// centre, which all see the same wall or the same gap.
float CentreDepth(const Level::SceneRoom& room, int face)
{
    const auto texels = FaceTexels(LevelRendererTest::MapOf(room), face);
    const int half = shadowMapSize / 2;
    float sum = 0.0f;
    for (int y = half - 1; y <= half; ++y) {
        for (int x = half - 1; x <= half; ++x) {
            sum += texels[static_cast<std::size_t>(y * shadowMapSize + x)];
        }
    }
    return sum / 4.0f;
}

bool HasDoor(const oru::pcg::Room& room, oru::pcg::DoorDirection side)
{
    return std::find(room.doors.begin(), room.doors.end(), side) != room.doors.end();
}

void FillWithSentinel(const Renderer::OpenGL::ShadowMap& map)
{
    glBindFramebuffer(GL_FRAMEBUFFER, map.Framebuffer());
    glClearDepth(sentinelDepth);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Texels of all six faces that no longer hold the sentinel.
std::size_t ChangedTexels(const Renderer::OpenGL::ShadowMap& map)
{
    std::size_t changed = 0;
    for (int face = 0; face < 6; ++face) {
        const auto texels = FaceTexels(map, face);
        changed += static_cast<std::size_t>(
            std::count_if(texels.begin(), texels.end(), [](float depth) { return depth != sentinelDepth; }));
    }
    return changed;
}

GLint UniformInt(std::uint32_t program, const char* name)
{
    GLint value = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

using ShadowPassTest = LevelRendererTest;

// The shadow-depth view shows the map itself: the room's own walls at their
// distance from the displaced light, nothing through a door. The shadows of a
// room lit from inside need only its targets: its walls stand behind every
// point of the room from there, so the map holds nothing but the targets.
TEST_F(ShadowPassTest, StoresTheDistanceToTheRoomsOwnWallsAndTargetsFromTheDisplacedLight)
{
    BuildLevel(1234);
    auto& rooms = TheScene().rooms;
    const auto ordinary = std::find_if(rooms.begin(), rooms.end(), [](const Level::SceneRoom& room) {
        return room.room.type == 0 && !room.room.doors.empty() && !room.sceneTargets.empty();
    });
    ASSERT_NE(ordinary, rooms.end());
    Level::SceneRoom& room = *ordinary;
    const float far = Settings::Instance().floatSettings.at(FloatSetting::FarPlane);
    const std::uint32_t program = Parts().shaders.at(ShaderProgram::ShadowsDepth).Id();
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    const std::uint32_t shadowMode = Settings::Instance().shadowMode;

    // The light one unit towards +x: a door gap (3 wide, centred) still lets the
    // centre ray of the faces on that axis through.
    const glm::vec3 offset(1.0f, 0.0f, 0.0f);
    Settings::Instance().shadowMode = 3;
    ShadowPass(room, program, offset);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<std::uint32_t>(bound), LevelRendererTest::MapOf(room).Framebuffer()) << "left bound";

    const auto& r = room.room;
    struct Face {
        int index;
        oru::pcg::DoorDirection side;
        float distance; // to the wall along the face's centre ray
    };
    const std::vector<Face> walls{{0, oru::pcg::PositiveX, r.width / 2 - offset.x},
                                  {1, oru::pcg::NegativeX, r.width / 2 + offset.x},
                                  {4, oru::pcg::PositiveZ, r.depth / 2},
                                  {5, oru::pcg::NegativeZ, r.depth / 2}};
    for (const Face& wall : walls) {
        SCOPED_TRACE("face " + std::to_string(wall.index));
        const float stored = CentreDepth(room, wall.index);
        if (HasDoor(r, wall.side)) {
            // Through the gap lies the next room, which this map never holds.
            EXPECT_EQ(stored, 1.0f);
        } else {
            EXPECT_NEAR(stored * far, wall.distance, 0.02f);
        }
    }
    EXPECT_NEAR(CentreDepth(room, 2) * far, r.height / 2, 0.02f) << "ceiling";
    EXPECT_NEAR(CentreDepth(room, 3) * far, r.height / 2, 0.02f) << "floor";

    // For the shadows themselves: no wall, floor or ceiling in the map.
    Settings::Instance().shadowMode = 2;
    ShadowPass(room, program, offset);
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(CentreDepth(room, face), 1.0f) << "face " << face;
    }

    // A target with a model joins the map at its drawn place: a box under the light.
    auto& registry = Resources::ModelRegistry::Instance();
    const auto handle = registry.LoadOrGet(glm::vec3(1.0f), 0, 0.0f, GetAssetPath("models/container/container.obj"));
    const auto& model = registry.Get(handle);
    ASSERT_FALSE(model.meshes.empty());
    auto& target = room.sceneTargets.front();
    target.modelHandle = static_cast<int>(handle);
    target.drawPosition = room.lights.front().position + offset + glm::vec3(0.0f, -1.0f, 0.0f);
    target.motionOffset = glm::vec3(0.0f, -0.25f, 0.0f);
    const float boxTop = target.drawPosition.y + target.motionOffset.y + model.bounds.position.y +
                         model.bounds.size.y / 2 - model.heightOffset;
    for (const std::uint32_t mode : {2u, 3u}) {
        SCOPED_TRACE("shadow mode " + std::to_string(mode));
        Settings::Instance().shadowMode = mode;
        ShadowPass(room, program, offset);
        EXPECT_NEAR(CentreDepth(room, 3) * far, room.lights.front().position.y - boxTop, 0.02f) << "box top";
    }
    EXPECT_NEAR(CentreDepth(room, 2) * far, r.height / 2, 0.02f) << "nothing above the light but the ceiling";
    Settings::Instance().shadowMode = shadowMode;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The rooms share the pool's maps: a frame renders every lit room's map, and
// the rooms that hold a map when the frame ends are the last it rendered.
TEST_F(ShadowPassTest, ModeZeroFrameTouchesNoShadowMapOtherModesRenderEveryLitRoom)
{
    BuildLevel(1234);
    Parts().InitCamera();
    // Every lit room, not only those in view that changed.
    Parts().probes.renderEveryShadowMap = true;
    auto& rooms = TheScene().rooms;
    auto& maps = Parts().shadowMaps;
    ASSERT_GT(rooms.size(), maps.Count()) << "more rooms than maps, so the rooms take turns";
    // A room without a light has no shadow origin: it takes no map.
    Level::SceneRoom& unlit = rooms.back();
    unlit.lights.clear();
    std::size_t lit = 0;
    for (const auto& room : rooms) {
        lit += room.lights.empty() ? 0 : 1;
    }

    for (const std::uint32_t mode : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE("shadow mode " + std::to_string(mode));
        Settings::Instance().shadowMode = mode;
        for (std::size_t m = 0; m < maps.Count(); ++m) {
            FillWithSentinel(maps.PoolMap(m));
        }
        renderer->RenderFrame();

        EXPECT_EQ(Parts().probes.passTimes.shadowMapsRendered, mode != 0 ? lit : 0u);
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const std::size_t map = maps.MapIndexOf(r);
            if (mode != 0 && !rooms[r].lights.empty()) {
                if (map != Renderer::OpenGL::ShadowMaps::noMap) {
                    EXPECT_GT(ChangedTexels(maps.PoolMap(map)), 0u) << "room " << r;
                }
            } else if (mode != 0) {
                EXPECT_EQ(map, Renderer::OpenGL::ShadowMaps::noMap) << "room " << r;
            }
        }
        for (std::size_t m = 0; m < maps.Count() && mode == 0; ++m) {
            EXPECT_EQ(ChangedTexels(maps.PoolMap(m)), 0u) << "map " << m;
        }
        EXPECT_EQ(UniformInt(Parts().shaders.at(ShaderProgram::Basic).Id(), "shadows"), static_cast<GLint>(mode));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], static_cast<GLint>(screenWidth));
        EXPECT_EQ(viewport[3], static_cast<GLint>(screenHeight));
    }
    Parts().probes.renderEveryShadowMap = false;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A pass over the regions that moved targets changed leaves the map exactly as
// rendering it whole would: through the one-face program, and through the
// six-face program on a single face.
TEST_F(ShadowPassTest, RegionPassLeavesTheMapAsAWholePassWould)
{
    BuildLevel(1234);
    auto& rooms = TheScene().rooms;
    const auto busiest = std::max_element(rooms.begin(), rooms.end(), [](const auto& a, const auto& b) {
        return a.sceneTargets.size() < b.sceneTargets.size();
    });
    ASSERT_NE(busiest, rooms.end());
    Level::SceneRoom& room = *busiest;
    ASSERT_FALSE(room.lights.empty());
    ASSERT_GE(room.sceneTargets.size(), 2u);
    const Settings& settings = Settings::Instance();
    const float nearPlane = settings.floatSettings.at(FloatSetting::NearPlane);
    const float farPlane = settings.floatSettings.at(FloatSetting::FarPlane);
    const glm::vec3 lightPos = room.lights.front().position;
    const std::uint32_t program = Parts().shaders.at(ShaderProgram::ShadowsDepth).Id();
    const std::uint32_t faceProgram = Parts().shaders.at(ShaderProgram::ShadowsDepthFace).Id();
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    const auto placeTargets = [&](float time) {
        for (auto& target : room.sceneTargets) {
            target.motionOffset = target.Update(time);
        }
    };
    const auto wholeMap = [&] {
        std::vector<float> texels;
        for (int face = 0; face < 6; ++face) {
            const auto faceTexels = FaceTexels(LevelRendererTest::MapOf(room), face);
            texels.insert(texels.end(), faceTexels.begin(), faceTexels.end());
        }
        return texels;
    };

    // From one frame to the next, and over longer swings.
    const std::vector<std::pair<float, float>> moves{{1.0f, 1.02f}, {1.02f, 1.3f}, {1.3f, 2.5f}};
    std::size_t partialRegions = 0;
    for (const std::uint32_t regionProgram : {faceProgram, 0u}) {
        for (const auto& [from, to] : moves) {
            SCOPED_TRACE("program " + std::to_string(regionProgram) + ", time " + std::to_string(from) + " to " +
                         std::to_string(to));
            placeTargets(from);
            ShadowPass(room, program, glm::vec3(0.0f));
            const bool walls = Renderer::OpenGL::WallsCastShadows(room.room, lightPos, false);
            LevelRendererTest::MapOf(room).content.Record(room, lightPos, nearPlane, farPlane, walls);
            placeTargets(to);
            const auto update =
                LevelRendererTest::MapOf(room).content.Changes(room, lightPos, nearPlane, farPlane, walls);
            ASSERT_FALSE(update.Nothing());
            for (std::uint32_t face = 0; face < 6; ++face) {
                partialRegions += (update.faces & (1u << face)) != 0 && !update.regions[face].WholeFace() ? 1 : 0;
            }
            ShadowPass(room, program, glm::vec3(0.0f), update, regionProgram);
            const auto updated = wholeMap();
            ShadowPass(room, program, glm::vec3(0.0f));
            const auto expected = wholeMap();
            std::size_t differing = 0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                differing += updated[i] != expected[i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u);
        }
    }
    EXPECT_GT(partialRegions, 0u) << "no move was small enough for a region";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
