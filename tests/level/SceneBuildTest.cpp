// The level as the renderer builds it from a generated floor: rooms, meshes,
// materials, lights, shadow maps, targets, seeds and the camera's start pose.
#include "LevelRendererFixture.h"

#include "world/Camera.h"
#include "render/ShadowTransforms.h"

#include "oru/pcg/FloorGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace oru::quor;
using oru::quor::Testing::LevelRendererTest;
using oru::quor::Testing::LoggedInOrder;
using oru::quor::Testing::ReadLog;
using Renderer::OpenGL::StartPoseForRoom;

// Turns the generator's vector into a glm one, so that both sides of a comparison have the same
// type.
glm::vec3 Vec(const oru::pcg::Vec3& v)
{
    return {v[0], v[1], v[2]};
}

// Builds the reference floor straight from the library, without the renderer. The parameters here
// must stay equal to those the renderer's own build uses: with a different size or layout the same
// seed would give another floor, and the comparisons by room index would fail.
std::vector<oru::pcg::Room> GenerateFloor(std::uint32_t seed)
{
    oru::pcg::FloorGeneratorParameter parameter(10, oru::pcg::GridTree);
    parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                            oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
    // Without this the generator would be free to pick a seed of its own instead of the one given
    // below.
    parameter.randomSeed = false;
    parameter.seed = seed;
    return oru::pcg::FloorGenerator(parameter).GetAllGeometry();
}

// Counts matches that do not overlap, since the search goes on behind the whole of the last match.
// The part must not be empty: the position would then never advance and the loop would not end.
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

using SceneBuildTest = LevelRendererTest;

TEST_F(SceneBuildTest, EveryRoomOfAFixedSeedHasMeshesMaterialShadowMapLightsAndTargets)
{
    // The fixture has set mode 1, so the seed stored here is replayed and the floor generated next
    // is the same one.
    BuildLevel(1234);
    const auto floor = GenerateFloor(1234);
    auto& rooms = TheScene().rooms;
    // Has to stop the case on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(rooms.size(), floor.size());
    ASSERT_GT(rooms.size(), 10u);

    const std::string log = NewLog();
    EXPECT_NE(log.find(" OpenGL Renderer Create Geometry\n"), std::string::npos);
    EXPECT_NE(log.find(" Create Room Geometry\n"), std::string::npos);

    for (std::size_t r = 0; r < rooms.size(); ++r) {
        SCOPED_TRACE("room " + std::to_string(r));
        const auto& room = rooms[r];
        EXPECT_EQ(Vec(room.room.centre), Vec(floor[r].centre)) << "library order";
        EXPECT_EQ(room.room.type, floor[r].type);
        EXPECT_NE(log.find(floor[r].PrintRoomMeasurements(false)), std::string::npos);

        // One mesh per face, in face order, each with its own live vertex array.
        const auto faces = floor[r].GenerateGeometry3D();
        ASSERT_EQ(room.meshes.size(), faces.size());
        for (std::size_t f = 0; f < faces.size(); ++f) {
            EXPECT_EQ(room.meshes[f].color, Vec(faces[f].colour));
            EXPECT_EQ(room.meshes[f].vertices.front().position,
                      glm::vec3(faces[f].vertices[0], faces[f].vertices[1], faces[f].vertices[2]));
            // OpenGL reports a vertex array only once its name has been bound, so a name that was
            // merely reserved would fail here.
            EXPECT_TRUE(glIsVertexArray(room.meshes[f].Buffers().VertexArray()));
        }

        EXPECT_EQ(room.material.specular, glm::vec3(0.0f));
        EXPECT_EQ(room.material.shininess, 16.0f);

        // An ordinary room keeps its own light; the others are lit from the rooms
        // across their doors, which on a generated floor are all ordinary rooms.
        std::vector<glm::vec3> expectedLights;
        if (room.room.type == 0) {
            expectedLights.push_back(Vec(room.room.centre));
        } else {
            for (const auto& linked : room.room.linkedRooms) {
                // The expected list counts one light at the centre of each linked room. That holds
                // for ordinary rooms, which keep their own light; a linked room that borrows could
                // pass on several lights, or others than its own.
                ASSERT_EQ(linked.type, 0);
                expectedLights.push_back(Vec(linked.centre));
            }
            EXPECT_FALSE(expectedLights.empty());
        }
        std::vector<glm::vec3> lights;
        for (const auto& light : room.lights) {
            lights.push_back(light.position);
            EXPECT_EQ(light.ambient, glm::vec3(0.2f));
            EXPECT_EQ(light.diffuse, glm::vec3(0.8f));
            EXPECT_EQ(light.specular, glm::vec3(0.5f));
            EXPECT_EQ(light.constant, 1.0f);
            EXPECT_EQ(light.linear, 0.25f);
            EXPECT_EQ(light.quadratic, 0.06f);
        }
        // Compares order as well as content: borrowed lights follow the order of the links.
        EXPECT_EQ(lights, expectedLights);
        EXPECT_LE(lights.size(), 8u) << "the lighting programs hold 8 lights";

        // A layered depth cube map of 1024 squared faces, complete as a framebuffer
        // from the room's first shadow pass on.
        const auto& map = LevelRendererTest::MapOf(room);
        // The pass is run by itself here, outside a frame, so the viewport is first set to the
        // size of a map face.
        glViewport(0, 0, Renderer::OpenGL::shadowMapSize, Renderer::OpenGL::shadowMapSize);
        ShadowPass(rooms[r], Parts().shaders.at(Renderer::OpenGL::ShaderProgram::ShadowsDepth).Id(), glm::vec3(0.0f));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ASSERT_TRUE(glIsFramebuffer(map.Framebuffer()));
        ASSERT_TRUE(glIsTexture(map.DepthMap()));
        glBindTexture(GL_TEXTURE_CUBE_MAP, map.DepthMap());
        // The six face targets have consecutive values starting at positive X, so adding 0 to 5
        // visits all of them.
        for (GLenum face = 0; face < 6; ++face) {
            GLint width = 0, height = 0, depthBits = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_HEIGHT, &height);
            glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
            EXPECT_EQ(width, Renderer::OpenGL::shadowMapSize);
            EXPECT_EQ(height, Renderer::OpenGL::shadowMapSize);
            EXPECT_GT(depthBits, 0);
        }
        // The status and attachment queries below read whichever framebuffer is bound, so the
        // room's own must be bound again first.
        glBindFramebuffer(GL_FRAMEBUFFER, map.Framebuffer());
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        GLint attached = 0, layered = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_LAYERED,
                                              &layered);
        EXPECT_EQ(static_cast<std::uint32_t>(attached), map.DepthMap());
        // Layered means that the cube map is attached as a whole and not as a single face, so one
        // pass can draw into all six faces.
        EXPECT_EQ(layered, GL_TRUE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        // One scene target per target, numbered by its place in the room.
        ASSERT_EQ(room.sceneTargets.size(), floor[r].targets.size());
        for (std::size_t t = 0; t < room.sceneTargets.size(); ++t) {
            // Ids start again from 0 in each room, so an id names a target only together with its
            // room.
            EXPECT_EQ(room.sceneTargets[t].id, t);
            EXPECT_EQ(Vec(room.sceneTargets[t].target.position), Vec(floor[r].targets[t].position));
        }
        EXPECT_TRUE(room.collisionBoxes.empty() || room.collisionBoxes.front() != nullptr);
    }
    // The error flag stays set until it is read, so this one check at the end also covers the
    // build and the shadow passes above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneBuildTest, SeedIsLoggedAsSetAndUsedAndStoredWhateverTheMode)
{
    struct Case {
        std::uint32_t mode;
        bool printSeed;
    };
    // Mode 7 stands for a value other than 0 and 1: it must behave like 0 and not replay the 4242.
    for (const Case c : {Case{1, true}, Case{0, true}, Case{1, false}, Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE("rng_mode " + std::to_string(c.mode) + (c.printSeed ? " printed" : " silent"));
        TheScene().rooms.clear();
        auto& settings = Settings::Instance();
        settings.intSettings[IntSetting::RngMode] = c.mode;
        settings.intSettings[IntSetting::RngSeed] = 4242;
        settings.boolSettings[BoolSetting::PrintSeed] = c.printSeed;
        // Marked anew for each round. NewLog reaches back to the start of the case and would bring
        // in the seed lines of earlier rounds.
        const std::size_t mark = ReadLog().size();

        Parts().CreateGeometry();

        // Outside mode 1 this is the generator's choice, written back over the 4242. It cannot be
        // predicted, so it is checked by building a floor from it.
        const std::uint32_t used = settings.intSettings.at(IntSetting::RngSeed);
        const std::string log = ReadLog().substr(mark);
        if (c.mode == 1) {
            EXPECT_EQ(used, 4242u) << "the stored seed is replayed";
        }
        // Whatever the mode, the stored seed rebuilds exactly this floor.
        const auto floor = GenerateFloor(used);
        ASSERT_EQ(TheScene().rooms.size(), floor.size());
        for (std::size_t r = 0; r < floor.size(); ++r) {
            EXPECT_EQ(Vec(TheScene().rooms[r].room.centre), Vec(floor[r].centre));
        }

        if (c.printSeed) {
            // The generator is asked with the parameter's own seed (0) unless one is replayed.
            const std::string set = "RNG Seed Set: " + std::to_string(c.mode == 1 ? 4242u : 0u) + "\n";
            const std::string usedLine = "RNG Seed used: " + std::to_string(used) + "\n";
            const auto setAt = log.find(set);
            ASSERT_NE(setAt, std::string::npos) << log;
            EXPECT_LT(setAt, log.find("Create Room Geometry"));
            // A line that is not found gives npos, the largest position, which would pass this
            // comparison. The count below therefore asks for a second seed line.
            EXPECT_GT(log.find(usedLine), log.find("Create Room Geometry")) << log;
            EXPECT_EQ(CountOf(log, "RNG Seed"), 2u);
        } else {
            EXPECT_EQ(log.find("RNG Seed"), std::string::npos);
        }
    }
}

TEST_F(SceneBuildTest, ColourCodingTintsByTheFirstFaceOtherwiseWhite)
{
    for (const bool colourCoded : {false, true}) {
        SCOPED_TRACE(colourCoded ? "colour-coded" : "white");
        TheScene().rooms.clear();
        // Must be set before the build, because the materials under test are made there.
        Settings::Instance().boolSettings[BoolSetting::ColorCodeRooms] = colourCoded;
        BuildLevel(99);
        for (const auto& room : TheScene().rooms) {
            const glm::vec3 first = room.meshes.front().color;
            // The tint goes in at a fifth for ambient and in full for diffuse: a first face of
            // (0.5, 1, 0) gives ambient (0.1, 0.2, 0). White is not scaled down and stays at 1 in
            // both.
            EXPECT_EQ(room.material.ambient, colourCoded ? 0.2f * first : glm::vec3(1.0f));
            EXPECT_EQ(room.material.diffuse, colourCoded ? first : glm::vec3(1.0f));
            EXPECT_EQ(room.material.specular, glm::vec3(0.0f));
            EXPECT_EQ(room.material.shininess, 16.0f);
        }
    }
}

TEST_F(SceneBuildTest, CameraFacesTheFirstRoomsDoorAndRegenerationResetsStatisticsAndTheSameCamera)
{
    BuildLevel(1234);
    // BuildLevel creates just the geometry, so the camera has to be placed in the new first room
    // by a separate step.
    Parts().InitCamera();
    Renderer::OpenGL::Camera* const camera = renderer->PlayerCamera();
    ASSERT_NE(camera, nullptr);
    const auto& first = TheScene().rooms.front().room;
    ASSERT_FALSE(first.doors.empty());
    // The camera is compared with the same function that supplies the pose, which shows that the
    // pose was applied. The distance and the direction below test the pose itself.
    const auto pose = StartPoseForRoom(first);
    EXPECT_EQ(camera->position, pose.position);
    EXPECT_EQ(camera->yaw, pose.yaw);
    EXPECT_FLOAT_EQ(glm::distance(camera->position, Vec(first.centre)), 1.0f);
    // Looking at the door: the front vector points at the door's side.
    const float doorAngle = glm::radians(90.0f * static_cast<float>(first.doors.front()) / 2.0f);
    const glm::vec3 towardsDoor(std::sin(doorAngle), 0.0f, std::cos(doorAngle));
    // Both are unit vectors, so 0.99 allows about 8 degrees between them and leaves room for a
    // slight pitch.
    EXPECT_GT(glm::dot(camera->front, towardsDoor), 0.99f);

    // Turn and walk away, then regenerate on another seed.
    camera->ProcessMouseMovement(10.0, 10.0);
    camera->ProcessMouseMovement(300.0, 50.0);
    camera->position += glm::vec3(5.0f, 0.0f, 3.0f);
    // Remembered because regeneration must leave this flag as it is, while the last mouse position
    // goes back to the middle of the picture, here (160, 90).
    const bool firstMouse = camera->firstMouse;
    // A reference to the session's own statistics, so the checks after the regeneration see the
    // reset values and not an old copy.
    auto& stats = game->MutableStats();
    stats.started = true;
    stats.shotCount = 3;
    stats.hitCount = 1;
    stats.targets.push_back({0, true});
    Settings::Instance().intSettings[IntSetting::RngSeed] = 777;
    renderer->RecreateGeometry();

    EXPECT_FALSE(stats.started);
    EXPECT_EQ(stats.shotCount, 0);
    EXPECT_EQ(stats.hitCount, 0);
    // The list may already hold the new level's targets, so it is not expected to be empty; what
    // must be gone is the hit entered above.
    for (const auto& entry : stats.targets) {
        EXPECT_FALSE(entry.hit) << "the new level's targets start unhit";
    }
    EXPECT_EQ(TheScene().rooms.front().room.centre, GenerateFloor(777).front().centre);

    EXPECT_EQ(renderer->PlayerCamera(), camera) << "regeneration resets the same camera";
    const auto newPose = StartPoseForRoom(TheScene().rooms.front().room);
    EXPECT_EQ(camera->position, newPose.position);
    EXPECT_EQ(camera->yaw, newPose.yaw);
    EXPECT_EQ(camera->pitch, 1.0f);
    EXPECT_EQ(camera->fov, 60.0f);
    EXPECT_EQ(camera->firstMouse, firstMouse);
    EXPECT_EQ(camera->lastX, screenWidth * 0.5f);
    EXPECT_EQ(camera->lastY, screenHeight * 0.5f);
    // The first build logged some of these lines too. The search for each entry starts where the
    // previous one was found, so after the recreate line only later lines count.
    EXPECT_TRUE(LoggedInOrder(NewLog(), {"OpenGL Renderer Recreate Geometry", "OpenGL Renderer Create Geometry",
                                         "OpenGL Renderer Create Debug Geometry", "OpenGL Renderer Init Camera"}));
}

} // namespace
