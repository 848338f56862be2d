#include "Generators.h"
#include "SurfaceGenerators.h"

#include <oru/pcg/SurfaceTextures.h>

#include <string>

namespace oru::quor::AssetGen {

namespace {

constexpr int surfaceSize = 512;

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

} // namespace

void GenerateRoomSurfaces(AssetWriter& writer)
{
    for (int i = 0; i < static_cast<int>(oru::pcg::Surface::Count); ++i) {
        const auto surface = static_cast<oru::pcg::Surface>(i);
        const oru::pcg::SurfaceTexture& names = oru::pcg::GetSurfaceTexture(surface);
        WriteMaterialMaps(writer, "Room surfaces", MakeSurface(surface), std::string(names.diffuse),
                          std::string(names.normal), "");
    }
}

void WriteMaterialMaps(AssetWriter& writer, const std::string& group, const MaterialLayers& layers,
                       const std::string& diffusePath, const std::string& normalPath, const std::string& specularPath)
{
    writer.WritePngImage(diffusePath, group, layers.albedo);
    writer.WritePngImage(normalPath, group, NormalMapFromHeight(layers.height));
    if (!specularPath.empty()) {
        writer.WritePngImage(specularPath, group, layers.specular);
    }
}

void WriteModel(AssetWriter& writer, const std::string& folder, const std::string& name, ModelData model)
{
    writer.WriteText(folder + "/" + name + ".obj", ObjText(model, name + ".mtl"));
    writer.WriteText(folder + "/" + name + ".mtl", MtlText(model));
    writer.RememberModel(folder + "/" + name + ".obj", std::move(model));
}

} // namespace oru::quor::AssetGen
