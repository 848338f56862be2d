#pragma once

#include "Pattern.h"

namespace oru::quor::AssetGen {

// Materials of the imported models. The suit's maps tile, because its parts
// are wrapped with texture coordinates in world units; the crate face is one
// whole picture per side.
MaterialLayers MakeArmourPlates(int size);
MaterialLayers MakeAccentPlates(int size);
MaterialLayers MakeUndersuitFabric(int size);
MaterialLayers MakeVisorGlass(int size);
MaterialLayers MakeCrateFace(int size);

} // namespace oru::quor::AssetGen
