#pragma once

#include "Pattern.h"

namespace oru::quor::AssetGen {

// Room surfaces. Each covers one texture repeat (4 world units) with whole
// periods of every pattern, so it tiles; the layouts are shifted so that the
// texture's edges fall inside bricks, tiles and panels rather than on joints.
MaterialLayers MakeBrickWall(int size);
MaterialLayers MakePanelWall(int size);
MaterialLayers MakeTiledFloor(int size);
MaterialLayers MakePlatedFloor(int size);
MaterialLayers MakeConcreteCeiling(int size);
MaterialLayers MakeLightPanelCeiling(int size);

} // namespace oru::quor::AssetGen
