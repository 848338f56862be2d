#include "render/OpenGLRenderer.h"

#include "resources/AssetPath.h"
#include "tools/Log.h"

#include <array>

namespace oru::quor::Renderer::OpenGL {

namespace {

struct ProgramSources {
    ShaderProgram key;
    const char* vertex;
    const char* fragment;
    const char* geometry; // empty: no geometry stage
};

// In build order. Basic and MaterialMaps share their vertex stage.
constexpr std::array<ProgramSources, 8> programSources{{
    {ShaderProgram::Basic, "Shader/OpenGL/PhongShading/basic.vs.glsl", "Shader/OpenGL/PhongShading/basic.fs.glsl", ""},
    {ShaderProgram::MaterialMaps, "Shader/OpenGL/PhongShading/basic.vs.glsl",
     "Shader/OpenGL/PhongShading/MaterialMaps.fs.glsl", ""},
    {ShaderProgram::Screen, "Shader/OpenGL/screen.vs.glsl", "Shader/OpenGL/screen.fs.glsl", ""},
    {ShaderProgram::Skybox, "Shader/OpenGL/skybox.vs.glsl", "Shader/OpenGL/skybox.fs.glsl", ""},
    {ShaderProgram::DebugLight, "Shader/OpenGL/debuglight.vs.glsl", "Shader/OpenGL/debuglight.fs.glsl", ""},
    {ShaderProgram::Simple, "Shader/OpenGL/simple.vs.glsl", "Shader/OpenGL/simple.fs.glsl", ""},
    {ShaderProgram::ShadowsDepth, "Shader/OpenGL/ShadowMapping/ShadowsDepth.vs.glsl",
     "Shader/OpenGL/ShadowMapping/ShadowsDepth.fs.glsl", "Shader/OpenGL/ShadowMapping/ShadowsDepth.gs.glsl"},
    {ShaderProgram::ShadowsDepthFace, "Shader/OpenGL/ShadowMapping/ShadowsDepthFace.vs.glsl",
     "Shader/OpenGL/ShadowMapping/ShadowsDepth.fs.glsl", ""},
}};

} // namespace

void OpenGLRenderer::InitShaders()
{
    LogEvent("OpenGL Renderer Init Shaders");
    for (const ProgramSources& sources : programSources) {
        const std::string geometry = sources.geometry[0] != '\0' ? GetAssetPath(sources.geometry) : std::string();
        shaders.insert_or_assign(
            sources.key, Resources::Shader(GetAssetPath(sources.vertex), GetAssetPath(sources.fragment), geometry));
    }

    // Samplers that never change afterwards. Program 6 is left current.
    Program(ShaderProgram::Basic).Use();
    Program(ShaderProgram::MaterialMaps).Use();
    Program(ShaderProgram::Screen).Use();
    Program(ShaderProgram::Screen).SetInt("screenTexture", 0);
    Program(ShaderProgram::Skybox).Use();
    Program(ShaderProgram::Skybox).SetInt("skybox", 0);
    Program(ShaderProgram::Simple).Use();
    Program(ShaderProgram::ShadowsDepth).Use();
}

} // namespace oru::quor::Renderer::OpenGL
