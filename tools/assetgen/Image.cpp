/*
 * Keeps colours as floats and reduces them to bytes only on writing. The writers all go through
 * ToBytes and turn a zero result from stb_image_write into an exception.
 */
#include "Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace oru::quor::AssetGen {

Image::Image(int imageWidth, int imageHeight, glm::vec3 fill)
    : width(imageWidth), height(imageHeight), texels(static_cast<std::size_t>(imageWidth) * imageHeight, fill)
{
}

glm::vec3 Image::Sample(float x, float y, bool wrap) const
{
    // Texel centres lie at half coordinates: x = 2.5 reads texel 2 alone, while x = 3 blends
    // texels 2 and 3 equally.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    // Floor, not a plain cast, which would round towards zero: x = 0.25 must give x0 = -1 and tx =
    // 0.75, not a negative weight.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto fetch = [&](int px, int py) {
        if (wrap) {
            px = ((px % width) + width) % width;
            py = ((py % height) + height) % height;
        } else {
            px = std::clamp(px, 0, width - 1);
            py = std::clamp(py, 0, height - 1);
        }
        return At(px, py);
    };
    const glm::vec3 top = fetch(x0, y0) * (1.0f - tx) + fetch(x0 + 1, y0) * tx;
    const glm::vec3 bottom = fetch(x0, y0 + 1) * (1.0f - tx) + fetch(x0 + 1, y0 + 1) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

std::vector<std::uint8_t> ToBytes(const Image& image)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.texels.size() * 3);
    for (const glm::vec3& texel : image.texels) {
        for (int c = 0; c < 3; ++c) {
            // Clamped before the cast, since a value above 255 would wrap round to a dark byte. A
            // texel of 0.5 becomes 128.
            const float value = std::clamp(texel[c], 0.0f, 1.0f);
            bytes.push_back(static_cast<std::uint8_t>(std::lround(value * 255.0f)));
        }
    }
    return bytes;
}

void WritePng(const Image& image, const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ToBytes(image);
    if (stbi_write_png(path.c_str(), image.width, image.height, 3, bytes.data(), image.width * 3) == 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WritePng(const Image& image, const Image& alpha, const std::string& path)
{
    // Checked first because the loop below indexes the alpha bytes by the colour's texel count and
    // would run past the end of a smaller image.
    if (alpha.width != image.width || alpha.height != image.height) {
        throw std::runtime_error("alpha of another size than the colour for " + path);
    }
    const std::vector<std::uint8_t> colour = ToBytes(image);
    const std::vector<std::uint8_t> cover = ToBytes(alpha);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.texels.size() * 4);
    for (std::size_t i = 0; i < image.texels.size(); ++i) {
        // ToBytes gives three bytes a texel for the alpha image too, so i * 3 is its red.
        bytes.insert(bytes.end(), {colour[i * 3], colour[i * 3 + 1], colour[i * 3 + 2], cover[i * 3]});
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, bytes.data(), image.width * 4) == 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteJpg(const Image& image, const std::string& path, int quality)
{
    const std::vector<std::uint8_t> bytes = ToBytes(image);
    // Unlike the PNG call, the last argument is the quality, not the bytes per row; the rows must
    // be packed without gaps, as ToBytes leaves them.
    if (stbi_write_jpg(path.c_str(), image.width, image.height, 3, bytes.data(), quality) == 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace oru::quor::AssetGen
