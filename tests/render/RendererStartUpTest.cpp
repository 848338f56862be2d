/*
 * Runs the renderer's start-up one step at a time against a real OpenGL context and reads the
 * results back through GLFW and OpenGL queries. Most tests hide the next window, build a game, a
 * world and a renderer, and then call the steps through a helper that reaches the renderer's
 * parts. The order matters: the window brings the context, loading the OpenGL functions needs that
 * context, and buffers and shaders need those functions. Other tests follow the OpenGL names held
 * by render targets and vertex buffers through resizing, moving and destruction, and check the
 * size limits, the log and the resize callback.
 */
#include "render/OpenGLRenderer.h"

#include "app/GameContext.h"
#include "app/InputBindings.h"
#include "config/Settings.h"

#include "support/RendererParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using oru::quor::IntSetting;
using oru::quor::Settings;
using oru::quor::Renderer::OpenGL::OpenGLRenderer;
using oru::quor::Renderer::OpenGL::RendererParts;
using oru::quor::Renderer::OpenGL::ShaderProgram;
using namespace oru::quor::Testing;

// The renderer's own window, kept hidden so it never covers a window another test
// takes a picture of. GLFW keeps the hint because InitGLFW finds it initialized.
void HideNextWindow()
{
    // Hints can only be set once GLFW is initialized. A failed assertion here returns from this
    // helper alone, so the calling test still runs on.
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
}

// The newline that ends the text adds no empty entry: "a\nb\n" gives two lines, and an empty text
// gives none.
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
        // The space before and the newline after tie the entry to the end of a line. Searching on
        // from the last match enforces the order, while other lines may stand in between.
        at = log.find(" " + entry + "\n", at);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing or out of order: " << entry;
            return false;
        }
    }
    return true;
}

// The value stays -1 when the program has no active uniform of that name, because the query then
// fails without writing. A missing sampler is thus told apart from one set to texture unit 0.
GLint UniformInt(std::uint32_t program, const char* name)
{
    GLint value = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

// Walks the start-up in order and checks what each step leaves behind: the window and its context,
// the global state, the shader table, the off-screen target and the log.
TEST(RendererStartUp, WindowContextStateAndShaderTable)
{
    HideNextWindow();
    auto& settings = Settings::Instance();
    // The settings are one shared instance, so the size is written before the renderer and its
    // window exist. The window and texture checks below expect these numbers.
    settings.intSettings[IntSetting::ScreenWidth] = 320;
    settings.intSettings[IntSetting::ScreenHeight] = 200;

    oru::quor::Game::GameSession game("renderer-tests-history.csv");
    oru::quor::World::GameWorld world(game);
    OpenGLRenderer renderer(world);
    RendererParts parts(renderer);
    renderer.SetWindowTitle("QUORAX start-up test");
    parts.InitGLFW();
    parts.InitGlew();
    parts.ConfigureGlobalState();
    ::testing::internal::CaptureStdout();
    // Only this step runs while standard output is captured, so text printed by the other steps
    // cannot fail the check.
    parts.InitShaders();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "every program builds without a report";

    ASSERT_NE(renderer.WindowHandle(), nullptr);
    int width = 0, height = 0;
    glfwGetWindowSize(renderer.WindowHandle(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    // The game context becomes the user pointer once main installs the input.
    EXPECT_EQ(glfwGetWindowUserPointer(renderer.WindowHandle()), nullptr);
    EXPECT_EQ(glfwGetCurrentContext(), renderer.WindowHandle());
    EXPECT_EQ(glfwGetWindowAttrib(renderer.WindowHandle(), GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    // Major and minor become one number, so 3.3 gives 33 and 4.1 gives 41. A driver may hand out a
    // newer context than 3.3, hence the lower bound.
    EXPECT_GE(glfwGetWindowAttrib(renderer.WindowHandle(), GLFW_CONTEXT_VERSION_MAJOR) * 10 +
                  glfwGetWindowAttrib(renderer.WindowHandle(), GLFW_CONTEXT_VERSION_MINOR),
              33);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB)) << "gamma correction is on by default";

    for (std::uint32_t key = 0; key <= 7; ++key) {
        // Stops the test when a program is missing, since at() on the next lines would throw.
        // Together with the size check after the loop this shows that the table holds keys 0 to 7
        // and nothing else.
        ASSERT_EQ(parts.shaders.count(static_cast<ShaderProgram>(key)), 1u) << key;
        GLint linked = 0;
        glGetProgramiv(parts.shaders.at(static_cast<ShaderProgram>(key)).Id(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << key;
    }
    EXPECT_EQ(parts.shaders.size(), 8u);
    EXPECT_EQ(UniformInt(parts.shaders.at(ShaderProgram::Screen).Id(), "screenTexture"), 0);
    EXPECT_EQ(UniformInt(parts.shaders.at(ShaderProgram::Skybox).Id(), "skybox"), 0);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // Setting up the shaders leaves this program in use.
    EXPECT_EQ(static_cast<std::uint32_t>(current), parts.shaders.at(ShaderProgram::ShadowsDepth).Id());

    // The off-screen target has the configured size, whatever the window does later.
    parts.CreateScreenQuad();
    parts.CreateScreenFramebuffer();
    EXPECT_TRUE(parts.sceneDrawing.skyboxCube.Empty()) << "the screen quad is the only vertex buffer so far";
    // OpenGL counts a generated name as a vertex array only after it was first bound, so this also
    // shows that the quad was really set up.
    EXPECT_TRUE(glIsVertexArray(parts.screenTarget.Quad().VertexArray()));
    // The completeness check below looks at whichever framebuffer is bound, so the target's own
    // must be bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, parts.screenTarget.Framebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindTexture(GL_TEXTURE_2D, parts.screenTarget.ColorTexture());
    GLint textureWidth = 0, textureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    EXPECT_EQ(textureWidth, 320);
    EXPECT_EQ(textureHeight, 200);

    // Each step called above has left its own line, in the order of the calls.
    EXPECT_TRUE(LoggedInOrder(ReadLog(), {"OpenGL Renderer default constructor", "OpenGL Renderer Init GLFW",
                                          "OpenGL Renderer Init Glew", "OpenGL Renderer Configure Global OpenGL states",
                                          "OpenGL Renderer Init Shaders", "OpenGL Renderer Create Screen Quad",
                                          "OpenGL Renderer Create Framebuffer for Screen"}));
}

// Reads the report twice, first with a context and then without one, to show that its four lines
// keep their labels either way.
TEST(RendererStartUp, OpenGLReportHasFourTabIndentedLinesEvenWithoutAContext)
{
    HideNextWindow();
    oru::quor::Game::GameSession game("renderer-tests-history.csv");
    oru::quor::World::GameWorld world(game);
    OpenGLRenderer renderer(world);
    RendererParts parts(renderer);
    parts.InitGLFW();
    parts.InitGlew();

    const std::string details = OpenGLRenderer::GetOpenGLDetails();
    const auto lines = Lines(details);
    // The loop below indexes four lines, so a different count has to end the test here.
    ASSERT_EQ(lines.size(), 4u) << details;
    EXPECT_EQ(details.back(), '\n');
    const std::vector<std::string> labels{
        "\tGL_VENDOR: ", "\tGL_VERSION: ", "\tGL_RENDERER: ", "\tGL_SHADING_LANGUAGE_VERSION: "};
    for (std::size_t i = 0; i < 4; ++i) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for the prefix.
        EXPECT_EQ(lines[i].rfind(labels[i], 0), 0u) << lines[i];
        // A line longer than its label shows that a value follows it.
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
    // The renderer is destroyed when the test ends, and OpenGL calls made during clean-up need a
    // current context.
    glfwMakeContextCurrent(renderer.WindowHandle());
}

// The inner block ends the renderer's life before the log is read, so the destructor's line is
// already there.
TEST(RendererStartUp, DestructorLogsLastAndReleasesGlfw)
{
    HideNextWindow();
    {
        // Destruction runs in reverse, so the world and the game go after the renderer. Its line
        // can only be the last one if those two log nothing later.
        oru::quor::Game::GameSession game("renderer-tests-history.csv");
        oru::quor::World::GameWorld world(game);
        OpenGLRenderer renderer(world);
        RendererParts parts(renderer);
        parts.InitGLFW();
        parts.InitGlew();
        parts.CreateScreenQuad();
    }
    const auto lines = Lines(ReadLog());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" OpenGL Renderer destructor"), std::string::npos);
    // glfwTerminate ran: no context is current any more.
    EXPECT_EQ(glfwGetCurrentContext(), nullptr);
}

// The driver's limit is the smaller of its largest texture and renderbuffer.
TEST(RendererStartUp, PictureLargerThanTheDriverDrawsIsRefused)
{
    using oru::quor::Renderer::OpenGL::PictureSize;
    using oru::quor::Renderer::OpenGL::PictureSizeProblem;
    // The limits are plain numbers handed to the function, so this test needs neither a window nor
    // a context.
    struct Case {
        PictureSize picture;
        int maxTexture;
        int maxRenderbuffer;
        bool refused;
    };
    // A side equal to the limit still passes: 16384 is accepted and 16385 refused, for width and
    // height alike. The last two cases swap the limits, and 9000 exceeds the smaller one, 8192,
    // both times.
    const std::vector<Case> cases{
        {{1280, 720}, 16384, 16384, false},  {{16384, 16384}, 16384, 16384, false}, {{16385, 720}, 16384, 16384, true},
        {{1280, 16385}, 16384, 16384, true}, {{9000, 720}, 16384, 8192, true},      {{9000, 720}, 8192, 16384, true},
    };
    for (const Case& c : cases) {
        const std::string problem = PictureSizeProblem(c.picture, c.maxTexture, c.maxRenderbuffer);
        SCOPED_TRACE(std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height));
        // An empty text means that the size is accepted.
        EXPECT_EQ(!problem.empty(), c.refused) << problem;
        if (c.refused) {
            EXPECT_EQ(problem.rfind("ERROR: window size " + std::to_string(c.picture.width) + "x" +
                                        std::to_string(c.picture.height),
                                    0),
                      0u)
                << problem;
            // The message must also name the limit that applied, for example 8192 when the two
            // limits are 16384 and 8192.
            EXPECT_NE(problem.find(std::to_string(std::min(c.maxTexture, c.maxRenderbuffer))), std::string::npos);
        }
    }
}

// The off-screen target takes a new size in place, and every name it holds,
// the renderbuffer too, goes with it; a moved-from target owns nothing.
TEST(RendererStartUp, ScreenTargetResizesAndFreesWhatItHolds)
{
    using oru::quor::Renderer::OpenGL::ScreenTarget;
    HideNextWindow();
    oru::quor::Game::GameSession game("renderer-tests-history.csv");
    oru::quor::World::GameWorld world(game);
    OpenGLRenderer renderer(world);
    RendererParts parts(renderer);
    parts.InitGLFW();
    parts.InitGlew();

    // Level parameters are read from the bound texture, so the helper binds it first and leaves it
    // bound.
    const auto textureSize = [](std::uint32_t texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        return std::pair{width, height};
    };
    // Plain copies of the names, kept outside the block so that they can still be queried once
    // their owner is gone.
    GLuint framebuffer = 0, texture = 0, renderbuffer = 0;
    {
        ScreenTarget target;
        ASSERT_TRUE(target.Resize(64, 32));
        framebuffer = target.Framebuffer();
        texture = target.ColorTexture();
        renderbuffer = target.DepthBuffer();
        EXPECT_EQ(textureSize(texture), std::pair(64, 32));
        ASSERT_TRUE(target.Resize(48, 80));
        EXPECT_EQ(target.Framebuffer(), framebuffer) << "resized in place";
        // The name was read before the second resize, so finding the new size under it shows that
        // the texture was kept too.
        EXPECT_EQ(textureSize(texture), std::pair(48, 80));
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        GLint depthWidth = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depthWidth);
        // The depth buffer has to follow the colour texture, or the two attachments would differ
        // in size.
        EXPECT_EQ(depthWidth, 48);
        EXPECT_EQ(target.Width(), 48);
        EXPECT_EQ(target.Height(), 80);

        // From here on the new object alone must free the names. The old one reports 0, and
        // deleting name 0 does nothing in OpenGL.
        ScreenTarget moved(std::move(target));
        EXPECT_EQ(target.Framebuffer(), 0u);
        EXPECT_EQ(target.DepthBuffer(), 0u);
        EXPECT_EQ(moved.DepthBuffer(), renderbuffer);
        EXPECT_TRUE(glIsRenderbuffer(renderbuffer));
    }
    // The renderer outlives the block, so its context is still current and can answer for the
    // freed names.
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsRenderbuffer(renderbuffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One owner for a vertex array and its buffer: moving hands both over, and the
// last owner frees them.
TEST(RendererStartUp, VertexBufferIsMoveOnlyAndFreesBothNames)
{
    using oru::quor::Resources::VertexBuffer;
    HideNextWindow();
    oru::quor::Game::GameSession game("renderer-tests-history.csv");
    oru::quor::World::GameWorld world(game);
    OpenGLRenderer renderer(world);
    RendererParts parts(renderer);
    parts.InitGLFW();
    parts.InitGlew();

    // Two points of three floats each, so the buffer should hold 6 * 4 = 24 bytes.
    const std::vector<float> positions{0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    VertexBuffer first = VertexBuffer::Positions(positions);
    const GLuint array = first.VertexArray();
    const GLuint buffer = first.Buffer();
    ASSERT_TRUE(glIsVertexArray(array));
    ASSERT_TRUE(glIsBuffer(buffer));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, static_cast<GLint>(positions.size() * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    VertexBuffer second;
    // Assigning into an empty buffer hands the names over unchanged, and the source must end up
    // empty so that it cannot free them later.
    second = std::move(first);
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(second.VertexArray(), array);
    EXPECT_TRUE(glIsVertexArray(array)) << "a move frees nothing";
    // Assigning an empty buffer makes the target let go of what it held, so both names are freed
    // here and not at the end of the test.
    second = VertexBuffer();
    EXPECT_FALSE(glIsVertexArray(array));
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With indices, the index buffer belongs to the vertex array: bound with it,
// counted, and freed with the other two names.
TEST(RendererStartUp, IndexedVertexBufferOwnsItsIndexBuffer)
{
    using oru::quor::Resources::VertexBuffer;
    // Vertex buffers need only a current context, so no renderer is built here.
    ASSERT_NE(UseHiddenGlContext(), nullptr);

    const std::vector<float> positions{0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    // Two triangles over the same three corners in opposite order, so the index count of six
    // differs from the vertex count of three.
    const std::vector<std::uint32_t> indices{0, 1, 2, 2, 1, 0};
    GLuint array = 0;
    GLuint indexBuffer = 0;
    {
        const VertexBuffer buffer = VertexBuffer::Positions(positions, indices);
        array = buffer.VertexArray();
        indexBuffer = buffer.IndexBuffer();
        ASSERT_TRUE(glIsBuffer(indexBuffer));
        EXPECT_EQ(buffer.IndexCount(), indices.size());
        // The temporary buffer built here is gone by the end of this statement, before the binding
        // is queried.
        EXPECT_EQ(VertexBuffer::Positions(positions).IndexBuffer(), 0u) << "no indices, no index buffer";
        GLint bound = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
        EXPECT_EQ(bound, 0) << "left unbound";
        buffer.Bind();
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        // The index buffer binding is part of the vertex array's state, so binding the array alone
        // must bring it back. Indexed drawing relies on this.
        EXPECT_EQ(static_cast<GLuint>(bound), indexBuffer);
        GLint bytes = 0;
        glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        EXPECT_EQ(bytes, static_cast<GLint>(indices.size() * sizeof(std::uint32_t)));
        glBindVertexArray(0);
    }
    // The block has ended, and the buffer object took its names with it.
    EXPECT_FALSE(glIsVertexArray(array));
    EXPECT_FALSE(glIsBuffer(indexBuffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The window's size callback reaches this renderer through the window's user
// pointer: it keeps the new size and sets the viewport to it, while the
// picture keeps its configured size.
TEST(RendererStartUp, FramebufferSizeCallbackReachesTheRendererOfTheWindowsGame)
{
    HideNextWindow();
    auto& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = 320;
    settings.intSettings[IntSetting::ScreenHeight] = 200;
    oru::quor::Game::GameSession game("renderer-tests-history.csv");
    oru::quor::World::GameWorld world(game);
    OpenGLRenderer renderer(world);
    RendererParts parts(renderer);
    parts.InitGLFW();
    parts.InitGlew();
    // The starting size, checked first so that the change after the callback is certain to come
    // from the callback.
    EXPECT_EQ(parts.window.framebuffer.width, 320);
    EXPECT_EQ(parts.window.framebuffer.height, 200);

    oru::quor::App::GameContext context{settings, game, world, renderer};
    // This sets the window's user pointer, through which the callback finds the renderer, so it
    // has to come before the call below.
    oru::quor::App::InstallInputCallbacks(renderer.WindowHandle(), context);
    // Called directly, as GLFW would do on a resize, so the test needs no real resize and no event
    // handling.
    oru::quor::App::FramebufferSizeCallback(renderer.WindowHandle(), 640, 360);
    EXPECT_EQ(parts.window.framebuffer.width, 640);
    EXPECT_EQ(parts.window.framebuffer.height, 360);
    // The picture size comes from the settings and must not follow the window.
    EXPECT_EQ(parts.window.picture.width, 320);
    EXPECT_EQ(parts.window.picture.height, 200);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport is returned as x, y, width and height, so entries 2 and 3 hold the size.
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 360);
}

} // namespace
