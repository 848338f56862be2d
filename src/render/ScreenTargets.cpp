/*
 * Creates the renderer's screen quad, scene framebuffer and skybox, and uses them each frame. The
 * Create methods store their GL names in the renderer's members, which the drawing methods then
 * read, so creation comes first. In a frame, BeginScenePass binds and clears the off-screen
 * picture, DrawSkybox fills what the scene left open, and PresentScreen draws the colour texture
 * on the window. An incomplete framebuffer or a skybox that fails to load ends the process.
 */
#include "render/OpenGLRenderer.h"

#include "config/Settings.h"
#include "resources/AssetPath.h"
#include "resources/BasicGeometry.h"
#include "tools/Log.h"

#include <GL/glew.h>

#include <array>
#include <cstdlib>
#include <iostream>

namespace oru::quor::Renderer::OpenGL {

namespace {

using oru::tools::BasicGeometry;

// Listed in the order of GL's cube map targets: +X, -X, +Y, -Y, +Z, -Z. Reordering the paths would
// put pictures on the wrong sides.
constexpr std::array<const char*, 6> skyboxFaces{
    "textures/skybox/right.jpg",  "textures/skybox/left.jpg",  "textures/skybox/top.jpg",
    "textures/skybox/bottom.jpg", "textures/skybox/front.jpg", "textures/skybox/back.jpg",
};

struct Attribute {
    GLuint location;
    GLint components;
    // Bytes from the start of a vertex, not a count of floats.
    std::size_t offset;
};

// Uploads interleaved floats once and describes them in a new vertex array. The names come back
// through vao and vbo, and both objects are left bound.
template <std::size_t N, std::size_t A>
void UploadStatic(std::uint32_t& vao, std::uint32_t& vbo, const std::array<float, N>& data,
                  const std::array<Attribute, A>& attributes, GLsizei stride)
{
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    // The vertex array must be bound first, since it records the attribute settings made below.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // data refers to a std::array, so sizeof gives the bytes of all its floats: 24 floats make 96
    // bytes.
    glBufferData(GL_ARRAY_BUFFER, sizeof data, data.data(), GL_STATIC_DRAW);
    for (const Attribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        // Each attribute remembers the buffer bound at this moment. With a buffer bound, the
        // pointer argument is read as a byte offset into it.
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attribute.offset));
    }
}

} // namespace

void OpenGLRenderer::CreateScreenQuad()
{
    LogEvent("OpenGL Renderer Create Screen Quad");
    std::uint32_t vao = 0;
    std::uint32_t vbo = 0;
    UploadStatic(vao, vbo, BasicGeometry::quadVertices,
                 std::array<Attribute, 2>{{{0, 2, 0}, {1, 2, 2 * sizeof(float)}}}, 4 * sizeof(float));
    vaos[GeometryId::ScreenQuad] = vao;
    vbos[GeometryId::ScreenQuad] = vbo;
}

void OpenGLRenderer::CreateScreenFramebuffer()
{
    LogEvent("OpenGL Renderer Create Framebuffer for Screen");
    const auto& settings = Settings::Instance();
    const auto width = static_cast<GLsizei>(settings.intSettings.at(IntSetting::ScreenWidth));
    const auto height = static_cast<GLsizei>(settings.intSettings.at(IntSetting::ScreenHeight));

    glGenFramebuffers(1, &screenFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);

    glGenTextures(1, &screenColorTexture);
    glBindTexture(GL_TEXTURE_2D, screenColorTexture);
    // Fixes the picture's size from the settings as they are now. The null pointer reserves
    // storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColorTexture, 0);

    // The depth and stencil storage is never read back, so its name is not kept.
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);

    // Must be asked while the framebuffer is still bound, with both attachments in place.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        const std::string message = "ERROR Framebuffer not complete";
        std::cout << message << std::flush;
        LogEvent(message);
        std::exit(1);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OpenGLRenderer::CreateSkybox()
{
    LogEvent("OpenGL Renderer Create Skybox");
    std::uint32_t vao = 0;
    std::uint32_t vbo = 0;
    // Position only, tightly packed: 12 bytes a vertex.
    UploadStatic(vao, vbo, BasicGeometry::skyboxVertices, std::array<Attribute, 1>{{{0, 3, 0}}}, 3 * sizeof(float));
    vaos[GeometryId::SkyboxCube] = vao;
    vbos[GeometryId::SkyboxCube] = vbo;

    // Loaded into a local first, so the skybox member is replaced only once loading has succeeded.
    Cubemap cubemap;
    for (const char* face : skyboxFaces) {
        cubemap.faces.push_back(GetAssetPath(face));
    }
    if (!cubemap.LoadFaces()) {
        ReportError("ERROR failed to load cubemap");
        std::exit(1);
    }
    skybox = std::move(cubemap);
}

void OpenGLRenderer::DrawSkybox(const Frame& frame)
{
    // Drawn last with LEQUAL at depth 1, so it fills only what nothing else covered;
    // without the view's translation the sky never moves with the player.
    glDepthFunc(GL_LEQUAL);
    // Taking the 3x3 part drops the translation column, and widening it again fills in identity. A
    // camera at (5, 0, -2) thus gets the same sky as one at the origin with the same rotation.
    const glm::mat4 rotationOnly(glm::mat3(frame.view));
    const auto& program = Program(ShaderProgram::Skybox);
    program.Use();
    program.SetMat4("view", rotationOnly);
    program.SetMat4("projection", frame.projection);
    glBindVertexArray(vaos.at(GeometryId::SkyboxCube));
    // The bind below goes to the active unit, so unit 0 is chosen first.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skybox.textureID);
    // Six sides of two triangles, three vertices each.
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glBindVertexArray(0);
    // Back to the usual test for other draws. LESS would reject the sky where the depth was
    // cleared to 1, as 1 < 1 is false.
    glDepthFunc(GL_LESS);
}

void OpenGLRenderer::BeginScenePass()
{
    const auto& settings = Settings::Instance();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    // Read from the settings again, so they must still hold the size the framebuffer was created
    // with for the viewport to match the picture.
    glViewport(0, 0, static_cast<GLsizei>(settings.intSettings.at(IntSetting::ScreenWidth)),
               static_cast<GLsizei>(settings.intSettings.at(IntSetting::ScreenHeight)));
    // Uses the clear colour current at the time; PresentScreen leaves it white.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OpenGLRenderer::PresentScreen()
{
    // The viewport of the scene pass stays: a larger window shows the picture at
    // its configured size in the lower-left corner.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The quad would otherwise be tested against the window's own depth buffer, which is not
    // cleared here. The test stays off afterwards.
    glDisable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A clear ignores the viewport, so the part of the window outside the picture turns white too.
    glClear(GL_COLOR_BUFFER_BIT);
    Program(ShaderProgram::Screen).Use();
    glBindVertexArray(vaos.at(GeometryId::ScreenQuad));
    glBindTexture(GL_TEXTURE_2D, screenColorTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

} // namespace oru::quor::Renderer::OpenGL
