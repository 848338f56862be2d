/*
 * Fills the renderer's shader table from a list of source paths and supplies lighting programs
 * with the shadow mode and normal mapping fixed in their source. InitShaders builds the table
 * first, then asks LightingProgram for both lighting keys. That order matters, because
 * LightingProgram looks up the table's program before anything else. Variants are cached under a
 * packed number made from the key and the current settings.
 */
#include "render/OpenGLRenderer.h"

#include "resources/AssetPath.h"
#include "tools/Log.h"

#include "config/Settings.h"

#include <algorithm>
#include <array>
#include <string>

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

// Reads the settings at every call, so a changed shadow mode or normal mapping toggle selects
// another variant the next time, building it if it is new. The result refers into the shader table
// or into lightingVariants.
const Resources::Shader& OpenGLRenderer::LightingProgram(ShaderProgram key)
{
    const Resources::Shader& general = Program(key);
    // With renderEveryShadowMap set, the table's program is used and no variant is looked up or
    // built.
    if (renderEveryShadowMap || !general.Linked()) {
        return general;
    }
    const Settings& settings = Settings::Instance();
    // Anything above 3 counts as 3, which keeps the value within the two bits it gets below.
    const std::uint32_t shadowMode = std::min<std::uint32_t>(settings.shadowMode, 3);
    const bool normalMapping = settings.renderToggles.at(RenderToggle::NormalMapping);
    // Bit 0 is normal mapping, bits 1 and 2 the shadow mode, and the key starts at bit 3.
    // MaterialMaps (5) with mode 2 and normal mapping gives 40 + 4 + 1 = 45.
    const std::uint32_t variant =
        (static_cast<std::uint32_t>(key) << 3) | (shadowMode << 1) | (normalMapping ? 1u : 0u);
    const auto found = lightingVariants.find(variant);
    if (found != lightingVariants.end()) {
        return found->second;
    }
    // Used below without a check for a miss, which holds while every key has a row in the list.
    const auto sources = std::find_if(programSources.begin(), programSources.end(),
                                      [key](const ProgramSources& entry) { return entry.key == key; });
    // Each define ends its own line; mode 2 without normal mapping gives FIXED_SHADOWS 2 and
    // FIXED_NORMAL_MAPPING 0.
    const std::string defines = "#define FIXED_SHADOWS " + std::to_string(shadowMode) +
                                "\n#define FIXED_NORMAL_MAPPING " + (normalMapping ? "1" : "0") + "\n";
    Resources::Shader built(GetAssetPath(sources->vertex), GetAssetPath(sources->fragment), std::string(), defines);
    if (!built.Linked()) {
        return general;
    }
    return lightingVariants.emplace(variant, built).first->second;
}

void OpenGLRenderer::InitShaders()
{
    LogEvent("OpenGL Renderer Init Shaders");
    for (const ProgramSources& sources : programSources) {
        // Only a real path is joined to the asset folder, so an empty one still means no geometry
        // stage.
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
    // The frame's own lighting programs, built now rather than in the first frame.
    LightingProgram(ShaderProgram::Basic);
    // Covers only the settings in force now; other combinations are built when first asked for.
    LightingProgram(ShaderProgram::MaterialMaps);
}

} // namespace oru::quor::Renderer::OpenGL
