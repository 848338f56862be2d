#pragma once

#include <cstdint>

namespace oru::quor::Resources {

// Level 0 of target (GL_TEXTURE_2D or one cube-map face) of the bound texture
// from width x height pixels of unsigned bytes in format, rows packed without
// padding as decoders and bakers write them; the first row lands at t = 0.
// Leaves the unpack alignment at GL's default.
void UploadTightRows(std::uint32_t target, std::int32_t internalFormat, int width, int height, std::uint32_t format,
                     const void* pixels);

} // namespace oru::quor::Resources
