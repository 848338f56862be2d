#pragma once

#include <cstdint>

namespace oru::quor::Resources {

// Level 0 of target (GL_TEXTURE_2D or one cube-map face) of the bound texture
// from width x height pixels of unsigned bytes in format, rows packed without
// padding as decoders and bakers write them; the first row lands at t = 0.
// Leaves the unpack alignment at GL's default.
void UploadTightRows(std::uint32_t target, std::int32_t internalFormat, int width, int height, std::uint32_t format,
                     const void* pixels, std::int32_t level = 0);

// Level 0 as UploadTightRows, then every smaller level down to 1 x 1, each
// texel the average of the 2 x 2 texels above it (an odd last row or column
// is counted twice), computed here: the software rasterizer makes mipmaps
// (glGenerateMipmap) by drawing each level with a program of its own, which
// took most of start-up's texture time. components: bytes per pixel.
void UploadWithMipmaps(std::uint32_t target, std::int32_t internalFormat, int width, int height, std::uint32_t format,
                       int components, const unsigned char* pixels);

} // namespace oru::quor::Resources
