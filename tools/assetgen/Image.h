#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::AssetGen {

// A colour image in memory, 0..1 per channel, first row at the top. Colour
// images are written with three channels; grey maps repeat the grey in all
// three so shaders that read .rgb never see a red-only texture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> texels;

    Image() = default;
    Image(int imageWidth, int imageHeight, glm::vec3 fill = glm::vec3(0.0f));

    glm::vec3& At(int x, int y) { return texels[static_cast<std::size_t>(y) * width + x]; }
    const glm::vec3& At(int x, int y) const { return texels[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear look-up at texel coordinates; wraps when asked so tiled maps
    // stay seamless when resampled.
    glm::vec3 Sample(float x, float y, bool wrap) const;
};

// Eight bits per channel, rounded, clamped; three channels.
std::vector<std::uint8_t> ToBytes(const Image& image);

// All three throw std::runtime_error when the file cannot be written.
void WritePng(const Image& image, const std::string& path);
// Four channels: the colour of `image` and, as alpha, the red of `alpha` (same size).
void WritePng(const Image& image, const Image& alpha, const std::string& path);
void WriteJpg(const Image& image, const std::string& path, int quality);

} // namespace oru::quor::AssetGen
