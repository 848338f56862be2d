#pragma once

#include <array>
#include <string_view>

namespace oru::pcg {

// The room surface textures the generator hands out on faces. The asset
// generator writes exactly these files, so this list is the one place both
// sides agree on. Paths are relative to the game's asset folder.
struct SurfaceTexture {
    std::string_view diffuse;
    std::string_view normal;
};

enum class Surface : int {
    WallBrick = 0,   // ordinary rooms
    WallPanel,       // corridors, start and goal rooms
    FloorTiles,      // ordinary rooms
    FloorPlates,     // corridors, start and goal rooms
    CeilingConcrete, // ordinary rooms
    CeilingPanels,   // corridors, start and goal rooms
    Count
};

inline constexpr std::array<SurfaceTexture, static_cast<int>(Surface::Count)> surfaceTextures{{
    {"textures/surfaces/wall_brick_diffuse.png", "textures/surfaces/wall_brick_normal.png"},
    {"textures/surfaces/wall_panel_diffuse.png", "textures/surfaces/wall_panel_normal.png"},
    {"textures/surfaces/floor_tiles_diffuse.png", "textures/surfaces/floor_tiles_normal.png"},
    {"textures/surfaces/floor_plates_diffuse.png", "textures/surfaces/floor_plates_normal.png"},
    {"textures/surfaces/ceiling_concrete_diffuse.png", "textures/surfaces/ceiling_concrete_normal.png"},
    {"textures/surfaces/ceiling_panels_diffuse.png", "textures/surfaces/ceiling_panels_normal.png"},
}};

inline constexpr const SurfaceTexture& GetSurfaceTexture(Surface surface)
{
    return surfaceTextures[static_cast<int>(surface)];
}

// World units covered by one repeat of a surface texture.
inline constexpr float textureTileSize = 4.0f;

} // namespace oru::pcg
