// The parts of a scene room that need no GL: its material, its light, where its
// targets are drawn and where its lights shine from in a frame.
#include "level/SceneRoom.h"
#include "render/RoomLighting.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace oru::quor;
using Level::PointLight;
using Level::RoomMaterial;

// The four cases cross a present or absent first face with colour coding on or off, and a colour
// other than white comes out only where both are there. Specular and shininess are compared with
// constants in the loop because no input may change them.
TEST(SceneRoomTest, MaterialIsWhiteOrTheFirstFacesColourNeverSpecularShininessSixteen)
{
    const glm::vec3 green(0.1f, 0.8f, 0.2f);
    struct Case {
        std::optional<glm::vec3> firstFace;
        bool colourCoded;
        glm::vec3 ambient;
        glm::vec3 diffuse;
    };
    // The comparisons are exact, so the expected ambient is the product 0.2f * green, about (0.02,
    // 0.16, 0.04), not rounded decimals that could differ in the last bit.
    const std::vector<Case> cases{
        {green, false, glm::vec3(1.0f), glm::vec3(1.0f)},
        {green, true, 0.2f * green, green},
        // A room without faces has no colour to take: it stays white.
        {std::nullopt, true, glm::vec3(1.0f), glm::vec3(1.0f)},
        {std::nullopt, false, glm::vec3(1.0f), glm::vec3(1.0f)},
    };
    for (const Case& c : cases) {
        const auto material = RoomMaterial(c.firstFace, c.colourCoded);
        EXPECT_EQ(material.ambient, c.ambient);
        EXPECT_EQ(material.diffuse, c.diffuse);
        EXPECT_EQ(material.specular, glm::vec3(0.0f));
        EXPECT_EQ(material.shininess, 16.0f);
    }
}

TEST(SceneRoomTest, RoomLightSitsAtTheCentreWithTheLevelLightValues)
{
    oru::pcg::Room room;
    room.centre = {12.5f, 0.0f, -40.25f};
    const PointLight light = Level::RoomLight(room);
    EXPECT_EQ(light.position, glm::vec3(12.5f, 0.0f, -40.25f));
    EXPECT_EQ(light.ambient, glm::vec3(0.2f));
    EXPECT_EQ(light.diffuse, glm::vec3(0.8f));
    EXPECT_EQ(light.specular, glm::vec3(0.5f));
    EXPECT_EQ(light.constant, 1.0f);
    EXPECT_EQ(light.linear, 0.25f);
    EXPECT_EQ(light.quadratic, 0.06f);
}

TEST(SceneRoomTest, TargetModelIsScaledAboutItsOriginThenMovedToItsSwungPlace)
{
    oru::pcg::Target levelTarget;
    Collision::SceneTarget target(0, levelTarget);
    target.drawPosition = glm::vec3(3.0f, -1.0f, 2.0f);
    target.motionOffset = glm::vec3(0.5f, 0.0f, -1.0f);
    const glm::mat4 m = Level::TargetModelMatrix(target, glm::vec3(0.25f, 0.5f, 2.0f));
    // The model's origin lands on drawPosition plus motionOffset, (3.5, -1, 1), so the scale must
    // not touch the translation.
    EXPECT_EQ(glm::vec3(m * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)), glm::vec3(3.5f, -1.0f, 1.0f));
    // Scaling comes first: (4, 2, 1) becomes (1, 1, 2), and adding (3.5, -1, 1) gives (4.5, 0, 3).
    EXPECT_EQ(glm::vec3(m * glm::vec4(4.0f, 2.0f, 1.0f, 1.0f)), glm::vec3(4.5f, 0.0f, 3.0f));
}

TEST(SceneRoomTest, LightsMoveByTheOffsetsXAndZInListOrder)
{
    std::vector<PointLight> lights(2);
    lights[0].position = glm::vec3(1.0f, 0.0f, 2.0f);
    lights[1].position = glm::vec3(-4.0f, 0.5f, 0.0f);
    // The offset's y of 3 must be dropped: the heights stay 0 and 0.5 while x gains 5 and z loses
    // 1.
    const auto positions = Renderer::OpenGL::DisplacedLightPositions(lights, glm::vec3(5.0f, 3.0f, -1.0f));
    EXPECT_EQ(positions, (std::vector<glm::vec3>{glm::vec3(6.0f, 0.0f, 1.0f), glm::vec3(1.0f, 0.5f, -1.0f)}));
    EXPECT_TRUE(Renderer::OpenGL::DisplacedLightPositions({}, glm::vec3(1.0f)).empty());
}

} // namespace
