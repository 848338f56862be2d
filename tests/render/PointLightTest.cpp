#include "render/PointLight.h"

#include <gtest/gtest.h>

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

} // namespace
