#include "render/OpenGLRenderer.h"

#include "config/Settings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using oru::quor::IntSetting;
using oru::quor::Settings;
using oru::quor::Renderer::OpenGL::GeometryId;
using oru::quor::Renderer::OpenGL::OpenGLRenderer;
using oru::quor::Renderer::OpenGL::ShaderProgram;
using namespace oru::quor::Testing;

// The renderer's own window, kept hidden so it never covers a window another test
// takes a picture of. GLFW keeps the hint because InitGLFW finds it initialized.
void HideNextWindow()
{
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// True when the entries appear in this order (each as the end of a log line).
bool LoggedInOrder(const std::string& log, const std::vector<std::string>& entries)
{
    std::size_t at = 0;
    for (const std::string& entry : entries) {
        at = log.find(" " + entry + "\n", at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing or out of order: " << entry;
            return false;
        }
    }
    return true;
}

GLint UniformInt(std::uint32_t program, const char* name)
{
    GLint value = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

TEST(RendererStartUp, WindowContextStateAndShaderTable)
{
    HideNextWindow();
    auto& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = 320;
    settings.intSettings[IntSetting::ScreenHeight] = 200;

    OpenGLRenderer renderer;
    renderer.SetWindowTitle("QUORAX start-up test");
    renderer.InitGLFW();
    renderer.InitGlew();
    renderer.ConfigureGlobalState();
    ::testing::internal::CaptureStdout();
    renderer.InitShaders();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "every program builds without a report";

    ASSERT_NE(renderer.window, nullptr);
    int width = 0, height = 0;
    glfwGetWindowSize(renderer.window, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(glfwGetWindowUserPointer(renderer.window), &renderer);
    EXPECT_EQ(glfwGetCurrentContext(), renderer.window);
    EXPECT_EQ(glfwGetWindowAttrib(renderer.window, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    EXPECT_GE(glfwGetWindowAttrib(renderer.window, GLFW_CONTEXT_VERSION_MAJOR) * 10 +
                  glfwGetWindowAttrib(renderer.window, GLFW_CONTEXT_VERSION_MINOR),
              33);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB)) << "gamma correction is on by default";

    for (std::uint32_t key = 0; key <= 7; ++key) {
        ASSERT_EQ(renderer.shaders.count(static_cast<ShaderProgram>(key)), 1u) << key;
        GLint linked = 0;
        glGetProgramiv(renderer.shaders.at(static_cast<ShaderProgram>(key)).ID, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << key;
    }
    EXPECT_EQ(renderer.shaders.size(), 8u);
    EXPECT_EQ(UniformInt(renderer.shaders.at(ShaderProgram::Screen).ID, "screenTexture"), 0);
    EXPECT_EQ(UniformInt(renderer.shaders.at(ShaderProgram::Skybox).ID, "skybox"), 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<std::uint32_t>(current), renderer.shaders.at(ShaderProgram::ShadowsDepth).ID);

    // The off-screen target has the configured size, whatever the window does later.
    renderer.CreateScreenQuad();
    renderer.CreateScreenFramebuffer();
    EXPECT_EQ(renderer.vaos.size(), 1u);
    EXPECT_TRUE(glIsVertexArray(renderer.vaos.at(GeometryId::ScreenQuad)));
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.screenFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindTexture(GL_TEXTURE_2D, renderer.screenColorTexture);
    GLint textureWidth = 0, textureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    EXPECT_EQ(textureWidth, 320);
    EXPECT_EQ(textureHeight, 200);

    EXPECT_TRUE(LoggedInOrder(ReadLog(), {"OpenGL Renderer default constructor", "OpenGL Renderer Init GLFW",
                                          "OpenGL Renderer Init Glew", "OpenGL Renderer Configure Global OpenGL states",
                                          "OpenGL Renderer Init Shaders", "OpenGL Renderer Create Screen Quad",
                                          "OpenGL Renderer Create Framebuffer for Screen"}));
}

TEST(RendererStartUp, OpenGLReportHasFourTabIndentedLinesEvenWithoutAContext)
{
    HideNextWindow();
    OpenGLRenderer renderer;
    renderer.InitGLFW();
    renderer.InitGlew();

    const std::string details = OpenGLRenderer::GetOpenGLDetails();
    const auto lines = Lines(details);
    ASSERT_EQ(lines.size(), 4u) << details;
    EXPECT_EQ(details.back(), '\n');
    const std::vector<std::string> labels{
        "\tGL_VENDOR: ", "\tGL_VERSION: ", "\tGL_RENDERER: ", "\tGL_SHADING_LANGUAGE_VERSION: "};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].rfind(labels[i], 0), 0u) << lines[i];
        EXPECT_GT(lines[i].size(), labels[i].size()) << lines[i];
        EXPECT_EQ(lines[i].find("ERROR"), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[1].find(reinterpret_cast<const char*>(glGetString(GL_VERSION))), std::string::npos);

    // No current context: every query returns null and says so on its own line.
    glfwMakeContextCurrent(nullptr);
    EXPECT_EQ(OpenGLRenderer::GetOpenGLDetails(),
              "\tGL_VENDOR: ERROR unable to get vendor string\n"
              "\tGL_VERSION: ERROR unable to get version string\n"
              "\tGL_RENDERER: ERROR unable to get renderer string\n"
              "\tGL_SHADING_LANGUAGE_VERSION: ERROR unable to get shading language version string\n");
    glfwMakeContextCurrent(renderer.window);
}

TEST(RendererStartUp, DestructorLogsLastAndReleasesGlfw)
{
    HideNextWindow();
    {
        OpenGLRenderer renderer;
        renderer.InitGLFW();
        renderer.InitGlew();
        renderer.CreateScreenQuad();
    }
    const auto lines = Lines(ReadLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" OpenGL Renderer destructor"), std::string::npos);
    // glfwTerminate ran: no context is current any more.
    EXPECT_EQ(glfwGetCurrentContext(), nullptr);
}

} // namespace
