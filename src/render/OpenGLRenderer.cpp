#include "render/OpenGLRenderer.h"

#include "config/Settings.h"
#include "tools/Log.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>

namespace oru::quor::Renderer::OpenGL {

namespace {

[[noreturn]] void EndStartUp(const std::string& message)
{
    ReportError(message);
    std::exit(1);
}

std::string DetailLine(GLenum name, const char* label, const char* missing)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return std::string("\t") + label + ": " + (text != nullptr ? text : missing) + "\n";
}

} // namespace

OpenGLRenderer::OpenGLRenderer()
{
    LogEvent("OpenGL Renderer default constructor");
}

OpenGLRenderer::~OpenGLRenderer()
{
    LogEvent("OpenGL Renderer destructor");
    // Entries exist only once a context does, so a failed start-up makes no GL call here.
    for (auto& [id, vao] : vaos) {
        glDeleteVertexArrays(1, &vao);
    }
    for (auto& [id, vbo] : vbos) {
        glDeleteBuffers(1, &vbo);
    }
    if (debugPointVAO != 0) {
        glDeleteVertexArrays(1, &debugPointVAO);
        glDeleteBuffers(1, &debugPointVBO);
        glDeleteVertexArrays(1, &debugLineVAO);
        glDeleteBuffers(1, &debugLineVBO);
    }
    glfwTerminate();
}

void OpenGLRenderer::SetWindowTitle(std::string title)
{
    windowTitle = std::move(title);
    if (window != nullptr) {
        glfwSetWindowTitle(window, windowTitle.c_str());
    }
}

void OpenGLRenderer::Initialize()
{
    LogEvent("OpenGL Renderer Initialize");
    InitGLFW();
    InitGlew();
    ConfigureGlobalState();
    InitShaders();
    CreateGeometry();
    CreateDebugGeometry();
    CreateCollisionManager();
    CreateScreenQuad();
    CreateScreenFramebuffer();
    CreateSkybox();
    InitCamera();
    CreateHud();
}

void OpenGLRenderer::InitGLFW()
{
    LogEvent("OpenGL Renderer Init GLFW");
    if (glfwInit() != GLFW_TRUE) {
        EndStartUp("ERROR: GLFW init not succesfull");
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);

    const auto& settings = Settings::Instance();
    // GLFW refuses a size of 0 (and a stored size beyond INT_MAX, which turns negative here).
    const auto width = static_cast<int>(settings.intSettings.at(IntSetting::ScreenWidth));
    const auto height = static_cast<int>(settings.intSettings.at(IntSetting::ScreenHeight));
    window = glfwCreateWindow(width, height, windowTitle.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        ReportError("ERROR: failed to create GLFW window");
        glfwTerminate();
        std::exit(1);
    }
    glfwMakeContextCurrent(window);
    glfwSetWindowUserPointer(window, this);

    if (!settings.boolSettings.at(BoolSetting::VSync)) {
        glfwSwapInterval(0);
    }
}

void OpenGLRenderer::InitGlew()
{
    LogEvent("OpenGL Renderer Init Glew");
    if (glewInit() != GLEW_OK) {
        EndStartUp("ERROR: Glew init failed");
    }
}

void OpenGLRenderer::ConfigureGlobalState()
{
    LogEvent("OpenGL Renderer Configure Global OpenGL states");
    glEnable(GL_DEPTH_TEST);
    if (Settings::Instance().boolSettings.at(BoolSetting::GammaCorrection)) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
}

std::string OpenGLRenderer::GetOpenGLDetails()
{
    std::string details;
    details += DetailLine(GL_VENDOR, "GL_VENDOR", "ERROR unable to get vendor string");
    details += DetailLine(GL_VERSION, "GL_VERSION", "ERROR unable to get version string");
    details += DetailLine(GL_RENDERER, "GL_RENDERER", "ERROR unable to get renderer string");
    details += DetailLine(GL_SHADING_LANGUAGE_VERSION, "GL_SHADING_LANGUAGE_VERSION",
                          "ERROR unable to get shading language version string");
    return details;
}

void OpenGLRenderer::ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}

} // namespace oru::quor::Renderer::OpenGL
