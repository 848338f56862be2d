/*
 * Builds the table of shader programs from one list of source paths, and on demand builds lighting
 * variants from the same paths with extra defines. BuildPrograms must fill the table first,
 * because LightingPrograms::Get starts from the table's program and falls back to it. Finished
 * variants are kept under a packed number, so each combination of settings is compiled at most
 * once.
 */
#include "render/Programs.h"

#include "render/DepthCompareSampler.h"

#include "tools/AssetPath.h"
#include "tools/Log.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace oru::quor::Renderer::OpenGL {

namespace {

struct ProgramSources {
    ShaderProgram key;
    const char* vertex;
    const char* fragment;
    const char* geometry; // empty: no geometry stage
    // Rows that leave this out hand the shader an empty string.
    const char* defines = "";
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

// Called again, this replaces each entry under its key, so the sampler settings below have to
// follow every build.
void BuildPrograms(ProgramTable& programs)
{
    for (const ProgramSources& sources : programSources) {
        // An empty path is passed on as it is; joined to the asset folder it would no longer be
        // empty and would not stand for a missing stage.
        const std::string geometry = sources.geometry[0] != '\0' ? GetAssetPath(sources.geometry) : std::string();
        programs.insert_or_assign(
            sources.key,
            Resources::Shader(GetAssetPath(sources.vertex), GetAssetPath(sources.fragment), geometry, sources.defines));
    }

    // Samplers that never change afterwards. ShadowsDepth is left current.
    const auto program = [&programs](ShaderProgram key) -> const Resources::Shader& { return programs.at(key); };
    program(ShaderProgram::Basic).Use();
    // Each program is made current before its sampler is set, since plain glUniform calls write to
    // the current program.
    program(ShaderProgram::Basic).SetInt("depthMapFiltered", static_cast<int>(depthCompareUnit));
    program(ShaderProgram::MaterialMaps).Use();
    program(ShaderProgram::MaterialMaps).SetInt("depthMapFiltered", static_cast<int>(depthCompareUnit));
    program(ShaderProgram::Screen).Use();
    program(ShaderProgram::Screen).SetInt("screenTexture", 0);
    program(ShaderProgram::Skybox).Use();
    program(ShaderProgram::Skybox).SetInt("skybox", 0);
    program(ShaderProgram::Simple).Use();
    program(ShaderProgram::ShadowsDepth).Use();
}

// The result refers into programs or into variants and is not always current: only a fresh build
// calls Use, so the caller selects the program itself.
const Resources::Shader& LightingPrograms::Get(const ProgramTable& programs, ShaderProgram key,
                                               std::uint32_t shadowMode, bool normalMapping, std::size_t lightCount)
{
    const Resources::Shader& general = programs.at(key);
    if (!general.Linked()) {
        return general;
    }
    // Clamped before it goes into the number and the defines: modes 3 and 7 share one variant, and
    // the value fits its two bits.
    shadowMode = std::min<std::uint32_t>(shadowMode, 3);
    const auto lights = static_cast<std::uint32_t>(std::min<std::size_t>(lightCount, maxLights));
    // Bit 0 is normal mapping, bits 1 and 2 the shadow mode, bits 3 to 6 the light count, and the
    // key starts at bit 7. MaterialMaps (5) with 3 lights, mode 2 and normal mapping gives 640 +
    // 24 + 4 + 1 = 669. A maxLights above 15 would spill into the key's bits.
    const std::uint32_t variant =
        (static_cast<std::uint32_t>(key) << 7) | (lights << 3) | (shadowMode << 1) | (normalMapping ? 1u : 0u);
    const auto found = variants.find(variant);
    if (found != variants.end()) {
        return found->second;
    }
    if (failedVariants.contains(variant)) {
        return general;
    }
    // Each ShaderProgram value has a row, so the search result is used without a check; a new
    // value needs a row too.
    const auto sources = std::find_if(programSources.begin(), programSources.end(),
                                      [key](const ProgramSources& entry) { return entry.key == key; });
    const std::string defines = "#define FIXED_SHADOWS " + std::to_string(shadowMode) +
                                "\n#define FIXED_NORMAL_MAPPING " + (normalMapping ? "1" : "0") +
                                "\n#define FIXED_LIGHT_COUNT " + std::to_string(lights) + "\n";
    Resources::Shader built(GetAssetPath(sources->vertex), GetAssetPath(sources->fragment), std::string(), defines);
    if (!built.Linked()) {
        // Built again it would fail again: its error has been reported once,
        // and the table's program draws in its place from now on.
        failedVariants.insert(variant);
        ReportError("ERROR: the lighting program " + std::string(sources->fragment) + " with shadows " +
                    std::to_string(shadowMode) + ", normal mapping " + (normalMapping ? "1" : "0") + " and " +
                    std::to_string(lights) + " lights did not build; the general program draws in its place");
        return general;
    }
    // Left at unit 0, the comparing sampler would meet a 2D texture's there.
    built.Use();
    built.SetInt("depthMapFiltered", static_cast<int>(depthCompareUnit));
    // References to unordered_map elements survive rehashing, so programs returned earlier stay
    // valid as variants are added.
    return variants.emplace(variant, std::move(built)).first->second;
}

} // namespace oru::quor::Renderer::OpenGL
