// Lighting-program variants built from a fragment stage that links without
// shadows and fails to link with them (assets/ beside this file).
#include "render/Programs.h"

#include "support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using namespace oru::quor::Renderer::OpenGL;
using oru::quor::Resources::Shader;

const std::string phongDir =
    std::string(QUORAX_BINARY_DIR) + "/tests/render/variants/assets/Shader/OpenGL/PhongShading/";

int LivePrograms()
{
    int live = 0;
    for (GLuint name = 1; name <= 4096; ++name) {
        live += glIsProgram(name) ? 1 : 0;
    }
    return live;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class LightingVariants : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(oru::quor::Testing::UseHiddenGlContext(), nullptr);
        programs.emplace(ShaderProgram::Basic, Shader(phongDir + "basic.vs.glsl", phongDir + "basic.fs.glsl", ""));
        ASSERT_TRUE(programs.at(ShaderProgram::Basic).Linked()) << "the general program links";
    }

    ProgramTable programs;
    LightingPrograms lighting;
};

// Frames of three rooms (one, two and three lights) with shadows on: each
// room's variant fails, and every frame asks for it again.
TEST_F(LightingVariants, AVariantThatDoesNotLinkIsBuiltAndReportedOnceAndLeavesNoProgram)
{
    const Shader& general = programs.at(ShaderProgram::Basic);
    const int before = LivePrograms();
    ::testing::internal::CaptureStdout();
    for (int frame = 0; frame < 10; ++frame) {
        for (const std::size_t lights : {1, 2, 3}) {
            const Shader& drawn = lighting.Get(programs, ShaderProgram::Basic, 2, false, lights);
            EXPECT_EQ(&drawn, &general) << "frame " << frame << ", " << lights << " lights";
        }
    }
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(LivePrograms(), before) << "a failed variant's program is deleted";
    EXPECT_EQ(Occurrences(output, "ERROR linking shader"), 3) << output;
    EXPECT_EQ(Occurrences(output, "did not build; the general program draws in its place"), 3) << output;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The same count sees the variants that do link: each is built once and kept.
TEST_F(LightingVariants, VariantsThatLinkAreBuiltOnceAndKept)
{
    const int before = LivePrograms();
    ::testing::internal::CaptureStdout();
    const Shader* first = nullptr;
    for (int frame = 0; frame < 10; ++frame) {
        const Shader& one = lighting.Get(programs, ShaderProgram::Basic, 0, false, 1);
        const Shader& two = lighting.Get(programs, ShaderProgram::Basic, 0, true, 1);
        EXPECT_NE(&one, &programs.at(ShaderProgram::Basic));
        EXPECT_NE(&one, &two);
        EXPECT_TRUE(one.Linked());
        first = first == nullptr ? &one : first;
        EXPECT_EQ(&one, first) << "frame " << frame;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(LivePrograms(), before + 2);
}

} // namespace
