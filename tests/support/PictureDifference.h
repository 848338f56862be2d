#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace oru::quor::Testing {

// An 8-bit RGB picture, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A PNG file as RGB; empty (0 x 0) when it cannot be read.
RgbPicture ReadPng(const std::filesystem::path& path);
bool WritePng(const RgbPicture& picture, const std::filesystem::path& path);

// How far one picture is from another of the same size, in levels of 255,
// averaged over the three channels: over the whole picture, and over the
// 8x8 block that differs most (blocks on a grid from the top left corner; a
// partial block at the right or bottom edge counts its own pixels).
struct PictureDifference {
    double meanAbsolute = 0.0;
    double worstBlock = 0.0;
    int worstBlockX = 0; // the worst block's top left pixel
    int worstBlockY = 0;
    // Blocks differing by more than blockBound levels, and all blocks.
    std::size_t blocksOver = 0;
    std::size_t blocks = 0;
};
inline constexpr int differenceBlock = 8;
inline constexpr double blockBound = 8.0;
PictureDifference ComparePictures(const RgbPicture& a, const RgbPicture& b);

// The area of radius pixels around the block at (x, y) in a and b, side by
// side and enlarged zoom times, then their difference made eight times
// brighter, with the block outlined in red: what a person looks at to judge
// a difference the figures report.
RgbPicture SideBySide(const RgbPicture& a, const RgbPicture& b, int x, int y, int radius, int zoom);

} // namespace oru::quor::Testing
