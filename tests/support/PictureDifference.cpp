/*
 * Reads and writes RGB pictures through stb, scores how far two pictures differ, and draws an
 * enlarged panel of one spot for a person to judge. The block position that ComparePictures
 * reports is in the form SideBySide takes as x and y, so the figures lead to the picture. Pixels
 * are packed three bytes each, and the comparison and the drawing find them through At. Both
 * pictures must have the same size: ComparePictures tests that, SideBySide relies on it.
 */
#include "support/PictureDifference.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

namespace oru::quor::Testing {

namespace {

constexpr int channels = 3;
constexpr int differenceGain = 8;
constexpr int gap = 4;

std::size_t At(const RgbPicture& picture, int x, int y)
{
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) *
           channels;
}

// Drops pixels outside the picture, which SideBySide needs: with radius 0 the outline of the first
// panel starts at x = -1.
void Fill(RgbPicture& picture, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        return;
    }
    const std::size_t i = At(picture, x, y);
    picture.rgb[i] = r;
    picture.rgb[i + 1] = g;
    picture.rgb[i + 2] = b;
}

} // namespace

RgbPicture ReadPng(const std::filesystem::path& path)
{
    RgbPicture picture;
    int components = 0;
    // Asking for three channels makes stb convert grey or RGBA files, so the buffer is width *
    // height * 3 bytes whatever components reports.
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &components, channels);
    if (data == nullptr) {
        return {};
    }
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * channels);
    stbi_image_free(data);
    return picture;
}

bool WritePng(const RgbPicture& picture, const std::filesystem::path& path)
{
    // The flip flag is global to stb_image_write, so it is set here to keep the top row first
    // whatever was written before.
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), picture.width, picture.height, channels, picture.rgb.data(),
                          picture.width * channels) != 0;
}

PictureDifference ComparePictures(const RgbPicture& a, const RgbPicture& b)
{
    PictureDifference difference;
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty()) {
        // Pictures that cannot be compared, two empty ones included, score the largest difference,
        // so a failed ReadPng cannot pass as a match. The block count stays 0.
        difference.meanAbsolute = difference.worstBlock = 255.0;
        return difference;
    }
    double total = 0.0;
    for (int by = 0; by < a.height; by += differenceBlock) {
        for (int bx = 0; bx < a.width; bx += differenceBlock) {
            double block = 0.0;
            int values = 0;
            for (int y = by; y < std::min(by + differenceBlock, a.height); ++y) {
                for (int x = bx; x < std::min(bx + differenceBlock, a.width); ++x) {
                    for (int c = 0; c < channels; ++c) {
                        const std::size_t i = At(a, x, y) + static_cast<std::size_t>(c);
                        block += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
                        ++values;
                    }
                }
            }
            total += block;
            ++difference.blocks;
            difference.blocksOver += block / values > blockBound ? 1 : 0;
            // Strictly greater, so the first block in row order wins a tie and identical pictures
            // leave the position at (0, 0).
            if (block / values > difference.worstBlock) {
                difference.worstBlock = block / values;
                difference.worstBlockX = bx;
                difference.worstBlockY = by;
            }
        }
    }
    difference.meanAbsolute = total / static_cast<double>(a.rgb.size());
    return difference;
}

RgbPicture SideBySide(const RgbPicture& a, const RgbPicture& b, int x, int y, int radius, int zoom)
{
    // With radius 12 and zoom 8 a panel is (24 + 8) * 8 = 256 pixels wide and the whole picture 3
    // * 256 + 2 * 4 = 776.
    const int side = (2 * radius + differenceBlock) * zoom;
    RgbPicture out;
    out.width = 3 * side + 2 * gap;
    out.height = side;
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * channels, 255);
    const int x0 = x - radius;
    const int y0 = y - radius;
    for (int oy = 0; oy < side; ++oy) {
        for (int ox = 0; ox < side; ++ox) {
            // Near the border the clamp repeats the edge pixels, so the block keeps its place in
            // the panel.
            const int sx = std::clamp(x0 + ox / zoom, 0, a.width - 1);
            const int sy = std::clamp(y0 + oy / zoom, 0, a.height - 1);
            const std::size_t i = At(a, sx, sy);
            std::uint8_t diff[channels];
            for (int c = 0; c < channels; ++c) {
                const int d = std::abs(static_cast<int>(a.rgb[i + c]) - static_cast<int>(b.rgb[i + c]));
                // A difference of 5 levels shows as 40; from 32 levels on the product passes 255
                // and is capped before the cast could wrap it.
                diff[c] = static_cast<std::uint8_t>(std::min(255, differenceGain * d));
            }
            Fill(out, ox, oy, a.rgb[i], a.rgb[i + 1], a.rgb[i + 2]);
            Fill(out, side + gap + ox, oy, b.rgb[i], b.rgb[i + 1], b.rgb[i + 2]);
            Fill(out, 2 * (side + gap) + ox, oy, diff[0], diff[1], diff[2]);
        }
    }
    // The block's outline in each of the three panels.
    const int edge = differenceBlock * zoom;
    for (int panel = 0; panel < 3; ++panel) {
        const int left = panel * (side + gap) + radius * zoom;
        const int top = radius * zoom;
        // Running from -1 to edge draws the corners too and keeps the line just outside the block,
        // whose own pixels stay visible.
        for (int t = -1; t <= edge; ++t) {
            Fill(out, left + t, top - 1, 255, 0, 0);
            Fill(out, left + t, top + edge, 255, 0, 0);
            Fill(out, left - 1, top + t, 255, 0, 0);
            Fill(out, left + edge, top + t, 255, 0, 0);
        }
    }
    return out;
}

} // namespace oru::quor::Testing
