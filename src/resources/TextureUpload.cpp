/*
 * Uploads tightly packed byte images to the bound texture and builds their mipmap chain on the
 * CPU. UploadWithMipmaps sends the full image, then repeatedly halves the previous level and
 * passes the result to UploadTightRows until it reaches 1 x 1. The caller binds the texture first
 * and supplies a component count that matches the format.
 */
#include "resources/TextureUpload.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace oru::quor::Resources {

void UploadTightRows(std::uint32_t target, std::int32_t internalFormat, int width, int height, std::uint32_t format,
                     const void* pixels, std::int32_t level)
{
    // A row of 1- or 3-byte pixels of odd width is not a multiple of 4 bytes:
    // GL's default alignment would skew every row after the first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An RGB row three pixels wide has 9 bytes; with an alignment of 4, GL would step 12 bytes to
    // the next row.
    glTexImage2D(target, level, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

namespace {

std::vector<unsigned char> HalveImage(const unsigned char* pixels, int width, int height, int components)
{
    // Rounding down, but not below 1, matches the level sizes GL expects: 5 x 1 becomes 2 x 1,
    // then 1 x 1.
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    std::vector<unsigned char> half(static_cast<std::size_t>(halfWidth) * halfHeight * components);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(pixels[(static_cast<std::size_t>(y) * width + x) * components + c]);
    };
    for (int y = 0; y < halfHeight; ++y) {
        const int y0 = std::min(2 * y, height - 1);
        // For an image of height 1, y1 is clamped from 1 to 0, so the single row is sampled twice
        // instead of reading past the end.
        const int y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < halfWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1);
            const int x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < components; ++c) {
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 rounds to the nearest value: 10, 10, 11 and 11 sum to 42, giving 44 / 4
                // = 11. Four times 255 still gives 255.
                half[(static_cast<std::size_t>(y) * halfWidth + x) * components + c] =
                    static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return half;
}

} // namespace

void UploadWithMipmaps(std::uint32_t target, std::int32_t internalFormat, int width, int height, std::uint32_t format,
                       int components, const unsigned char* pixels)
{
    UploadTightRows(target, internalFormat, width, height, format, pixels);
    std::vector<unsigned char> level;
    const unsigned char* above = pixels;
    for (std::int32_t number = 1; width > 1 || height > 1; ++number) {
        // HalveImage finishes reading above before the assignment replaces the old level's
        // storage. It needs the old width and height, so they are halved afterwards.
        level = HalveImage(above, width, height, components);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        UploadTightRows(target, internalFormat, width, height, format, level.data(), number);
        above = level.data();
    }
}

} // namespace oru::quor::Resources
