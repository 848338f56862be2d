#include "render/PointLight.h"
#include "render/RoomLighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using oru::quor::Renderer::OpenGL::LightPositionUniformName;
using oru::quor::Renderer::OpenGL::PointLight;
using oru::quor::Renderer::OpenGL::PointLightUniformName;

TEST(PointLightTest, UniformNamesUseTheArrayPrefixAndPlainDecimalIndex)
{
    struct Case {
        std::int32_t index;
        const char* field;
        const char* name;
    };
    const std::vector<Case> cases{
        {0, "].position", "pointLights[0].position"}, {1, "].ambient", "pointLights[1].ambient"},
        {7, "].diffuse", "pointLights[7].diffuse"},   {10, "].constant", "pointLights[10].constant"},
        {3, "].linear", "pointLights[3].linear"},     {123, "].quadratic", "pointLights[123].quadratic"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointLightUniformName(c.index, c.field), c.name);
    }
    EXPECT_EQ(LightPositionUniformName(0), "lightPos[0]");
    EXPECT_EQ(LightPositionUniformName(12), "lightPos[12]");
}

TEST(PointLightTest, DefaultsAreTheLevelLight)
{
    const PointLight light{glm::vec3(4.0f, 0.0f, -2.0f)};
    EXPECT_EQ(light.position, glm::vec3(4.0f, 0.0f, -2.0f));
    EXPECT_EQ(light.ambient, glm::vec3(0.2f));
    EXPECT_EQ(light.diffuse, glm::vec3(0.8f));
    EXPECT_EQ(light.specular, glm::vec3(0.5f));
    EXPECT_EQ(light.constant, 1.0f);
    EXPECT_EQ(light.linear, 0.25f);
    EXPECT_EQ(light.quadratic, 0.06f);
}

// A light fades over the way it has to reach across the room it lights: in
// falloff units the room's farthest floor corner is never beyond
// falloffAtReach, and a room's own light at its centre reaches exactly that
// far along the floor, whatever the room's size; so does one borrowed from
// the room across a door, or one swung away by the animation.
TEST(PointLightTest, FalloffReachesTheRoomsFarthestCornerWhateverItsSize)
{
    using oru::quor::Renderer::OpenGL::falloffAtReach;
    using oru::quor::Renderer::OpenGL::LightFalloff;
    struct Case {
        const char* what;
        float width;
        float depth;
        glm::vec3 light; // relative to the room's centre
        bool centred;
    };
    const std::vector<Case> cases{
        {"small room, own light", 16.0f, 16.0f, glm::vec3(0.0f), true},
        {"large room, own light", 50.0f, 30.0f, glm::vec3(0.0f), true},
        {"start room, light of the room across the door", 12.0f, 12.0f, glm::vec3(0.0f, 0.0f, 21.0f), false},
        {"corridor, light of a room at its end", 3.0f, 9.0f, glm::vec3(0.0f, 0.0f, -18.0f), false},
        {"own light swung away", 20.0f, 40.0f, glm::vec3(5.0f, 0.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        oru::pcg::Room room;
        room.centre = {10.0f, 0.0f, -30.0f};
        room.width = c.width;
        room.depth = c.depth;
        const glm::vec3 centre(10.0f, 0.0f, -30.0f);
        const float falloff = LightFalloff(room, centre + c.light);
        float farthest = 0.0f;
        for (const float x : {-0.5f, 0.5f}) {
            for (const float z : {-0.5f, 0.5f}) {
                const glm::vec3 corner = centre + glm::vec3(x * c.width, 0.0f, z * c.depth);
                farthest = std::max(farthest, glm::length(corner - (centre + c.light)));
            }
        }
        EXPECT_GT(falloff, 0.0f) << c.what;
        EXPECT_LE(farthest * falloff, falloffAtReach * 1.0001f) << c.what;
        if (c.centred) {
            EXPECT_NEAR(farthest * falloff, falloffAtReach, 1e-4f) << c.what;
        }
    }
}

} // namespace
