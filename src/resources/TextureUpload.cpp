#include "resources/TextureUpload.h"

#include <GL/glew.h>

namespace oru::quor::Resources {

void UploadTightRows(std::uint32_t target, std::int32_t internalFormat, int width, int height, std::uint32_t format,
                     const void* pixels)
{
    // A row of 1- or 3-byte pixels of odd width is not a multiple of 4 bytes:
    // GL's default alignment would skew every row after the first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

} // namespace oru::quor::Resources
