#pragma once

#include "oru/pcg/Room.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oru::tools::floorplan {

// An 8-bit RGB picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

struct MapView {
    float pixelsPerUnit = 6.0f;
    int largestSide = 4096; // the scale shrinks so that huge floors still fit
};

// Where a world point (x, z) lands on the map: +x to the right, +z upwards.
struct MapProjection {
    float minX = 0.0f;
    float maxZ = 0.0f;
    float scale = 1.0f;
    int X(float x) const;
    int Y(float z) const;
};

// A top-down map: rooms filled by type, walls as the game builds them (so door gaps show),
// targets with their swing range, the start plane and the player's start and facing, and each
// room's index in the generator's list.
Image DrawFloorplan(const std::vector<oru::pcg::Room>& rooms, const MapView& view, MapProjection* projection = nullptr);

bool WritePng(const Image& image, const std::string& path);

} // namespace oru::tools::floorplan
