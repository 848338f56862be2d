#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Six face images and the cube-map texture built from them.
struct Cubemap {
    // Face i goes to +X, -X, +Y, -Y, +Z, -Z in that order. Every face is decoded
    // to three channels, whatever the file holds. A face that cannot be opened or
    // decoded is reported with its path and ends the loading (later faces are not
    // tried); the texture parameters are then not set.
    bool LoadFaces();

    std::vector<std::string> faces; // full paths, in loading order
    std::uint32_t id = 0;
};

} // namespace oru::quor::Renderer::OpenGL
