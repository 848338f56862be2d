#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace oru::quor::Resources {

// The game's own images are at most 1024 pixels a side; this leaves room for
// sharper ones and still refuses a picture that would take seconds and
// gigabytes to decode and upload.
inline constexpr int largestImageSide = 4096;

// 8-bit pixels decoded from an image file, rows from the top, tightly packed.
struct ImagePixels {
    struct Free {
        void operator()(unsigned char* pixels) const;
    };
    std::unique_ptr<unsigned char, Free> pixels;
    int width = 0;
    int height = 0;
    int components = 0; // in the file; the pixels have wantedComponents when that was given
};

// Decodes the image file at path, with wantedComponents channels per pixel (0:
// as many as the file has). Only a regular file is read, and an image larger
// than largestImageSide a side is refused before it is decoded. False, with
// why in error, when there is no image.
bool DecodeImageFile(const std::string& path, int wantedComponents, ImagePixels& image, std::string& error);

} // namespace oru::quor::Resources
