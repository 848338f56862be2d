#pragma once

#include "AssetWriter.h"
#include "Pattern.h"

#include <string>

namespace oru::quor::AssetGen {

// Each writes its files under the asset folder.
void GenerateRoomSurfaces(AssetWriter& writer);
void GenerateSkybox(AssetWriter& writer);
void GenerateContainer(AssetWriter& writer);
void GenerateSuit(AssetWriter& writer);
void GenerateDebugLight(AssetWriter& writer);
void GenerateHitSphere(AssetWriter& writer);
void GenerateGoalSign(AssetWriter& writer);
void GenerateSounds(AssetWriter& writer);

// Writes the colour map, the normal map made from the relief and, when the
// path is not empty, the specular map (with the paint as alpha when there is
// paint). All PNG.
void WriteMaterialMaps(AssetWriter& writer, const std::string& group, const MaterialLayers& layers,
                       const std::string& diffusePath, const std::string& normalPath, const std::string& specularPath);

// Writes "<folder>/<name>.obj" and "<folder>/<name>.mtl".
void WriteModel(AssetWriter& writer, const std::string& folder, const std::string& name, ModelData model);

} // namespace oru::quor::AssetGen
