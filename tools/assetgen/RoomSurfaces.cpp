#include "Generators.h"
#include "SurfaceGenerators.h"

#include <oru/pcg/SurfaceTextures.h>

#include <glm/common.hpp>

#include <string>

namespace oru::quor::AssetGen {

namespace {

constexpr int surfaceSize = 512;

// How bright and how colourful a room surface ends up: the mean luma of its
// albedo, and how much of its own saturation it keeps. The rooms' lights fall
// off steeply, so a surface must be light to read at all across a room; and the
// targets' strong yellows and oranges must be found on no surface of a room.
struct SurfaceTone {
    float meanLuma;
    float saturation;
};

float Luma(const glm::vec3& c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Scales the albedo to its tone's mean, so the pattern keeps its proportions,
// after drawing its colours towards their grey.
void SetTone(Image& albedo, SurfaceTone tone)
{
    double sum = 0.0;
    for (glm::vec3& texel : albedo.texels) {
        texel = glm::mix(glm::vec3(Luma(texel)), texel, tone.saturation);
        sum += Luma(texel);
    }
    const float mean = static_cast<float>(sum / static_cast<double>(albedo.texels.size()));
    const float scale = mean > 0.0f ? tone.meanLuma / mean : 1.0f;
    for (glm::vec3& texel : albedo.texels) {
        texel = glm::clamp(texel * scale, glm::vec3(0.0f), glm::vec3(1.0f));
    }
}

MaterialLayers MakeSurface(oru::pcg::Surface surface)
{
    switch (surface) {
    case oru::pcg::Surface::WallBrick:
        return MakeBrickWall(surfaceSize);
    case oru::pcg::Surface::WallPanel:
        return MakePanelWall(surfaceSize);
    case oru::pcg::Surface::FloorTiles:
        return MakeTiledFloor(surfaceSize);
    case oru::pcg::Surface::FloorPlates:
        return MakePlatedFloor(surfaceSize);
    case oru::pcg::Surface::CeilingConcrete:
        return MakeConcreteCeiling(surfaceSize);
    case oru::pcg::Surface::CeilingPanels:
        return MakeLightPanelCeiling(surfaceSize);
    case oru::pcg::Surface::Count:
        break;
    }
    return {};
}

SurfaceTone ToneOf(oru::pcg::Surface surface)
{
    switch (surface) {
    case oru::pcg::Surface::WallBrick:
        return {0.56f, 0.45f};
    case oru::pcg::Surface::WallPanel:
        return {0.6f, 0.8f};
    case oru::pcg::Surface::FloorTiles:
        return {0.56f, 0.8f};
    case oru::pcg::Surface::FloorPlates:
        return {0.56f, 0.8f};
    // Ceilings are seen at a grazing angle to the light and frame no target.
    case oru::pcg::Surface::CeilingConcrete:
        return {0.86f, 0.8f};
    case oru::pcg::Surface::CeilingPanels:
        return {0.9f, 0.8f};
    case oru::pcg::Surface::Count:
        break;
    }
    return {0.5f, 1.0f};
}

} // namespace

void GenerateRoomSurfaces(AssetWriter& writer)
{
    for (int i = 0; i < static_cast<int>(oru::pcg::Surface::Count); ++i) {
        const auto surface = static_cast<oru::pcg::Surface>(i);
        const oru::pcg::SurfaceTexture& names = oru::pcg::GetSurfaceTexture(surface);
        MaterialLayers layers = MakeSurface(surface);
        SetTone(layers.albedo, ToneOf(surface));
        WriteMaterialMaps(writer, "Room surfaces", layers, std::string(names.diffuse), std::string(names.normal), "");
    }
}

void WriteMaterialMaps(AssetWriter& writer, const std::string& group, const MaterialLayers& layers,
                       const std::string& diffusePath, const std::string& normalPath, const std::string& specularPath)
{
    writer.WritePngImage(diffusePath, group, layers.albedo);
    writer.WritePngImage(normalPath, group, NormalMapFromHeight(layers.height));
    if (!specularPath.empty() && layers.paint.texels.empty()) {
        writer.WritePngImage(specularPath, group, layers.specular);
    } else if (!specularPath.empty()) {
        writer.WritePngImage(specularPath, group, layers.specular, layers.paint);
    }
}

void WriteModel(AssetWriter& writer, const std::string& folder, const std::string& name, ModelData model)
{
    writer.WriteText(folder + "/" + name + ".obj", ObjText(model, name + ".mtl"));
    writer.WriteText(folder + "/" + name + ".mtl", MtlText(model));
    writer.RememberModel(folder + "/" + name + ".obj", std::move(model));
}

} // namespace oru::quor::AssetGen
