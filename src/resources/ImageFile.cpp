/*
 * Turns an image file into 8-bit pixels with stb_image. The checks run from cheap to costly: the
 * file's size, then the dimensions in its header, then the decoding itself, and each failure
 * leaves its reason in error.
 */
#include "resources/ImageFile.h"

#include "tools/FileRead.h"

#include <stb_image.h>

#include <limits>

namespace oru::quor::Resources {

namespace {

// A compressed image of the largest size, with room to spare.
constexpr std::size_t imageFileLimit = 64 * 1024 * 1024;

} // namespace

void ImagePixels::Free::operator()(unsigned char* pixels) const
{
    // The pixels come from stb_image's allocator, so they must go back through its own free
    // function.
    stbi_image_free(pixels);
}

bool DecodeImageFile(const std::string& path, int wantedComponents, ImagePixels& image, std::string& error)
{
    std::string bytes;
    if (ReadRegularFile(path, imageFileLimit, bytes, error) != FileRead::Read) {
        return false;
    }
    // stb_image takes the length as an int, so the cast below must not overflow.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = TooLargeReason(imageFileLimit);
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // The header alone tells the size, before any memory is spent on pixels.
    int width = 0;
    int height = 0;
    int components = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &components) == 0) {
        error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "no image";
        return false;
    }
    // A side of 4096 passes and 4097 is refused; at four channels the largest picture takes 64
    // MiB.
    if (width > largestImageSide || height > largestImageSide) {
        error = std::to_string(width) + "x" + std::to_string(height) +
                " pixels, larger than the most this game takes (" + std::to_string(largestImageSide) + " a side)";
        return false;
    }
    // components reports the file's channels even when others are wanted: a 3-channel file read
    // with 4 wanted has 4 bytes per pixel and components 3.
    image.pixels.reset(
        stbi_load_from_memory(data, length, &image.width, &image.height, &image.components, wantedComponents));
    if (!image.pixels) {
        error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "no image";
        return false;
    }
    return true;
}

} // namespace oru::quor::Resources
