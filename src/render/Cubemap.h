#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Six face images and the cube-map texture built from them. Move-only: the
// texture is deleted with its owner. A default-constructed cube map owns no
// texture and needs no context.
class Cubemap {
  public:
    Cubemap() = default;
    ~Cubemap();

    Cubemap(const Cubemap&) = delete;
    Cubemap& operator=(const Cubemap&) = delete;
    Cubemap(Cubemap&& other) noexcept;
    Cubemap& operator=(Cubemap&& other) noexcept;

    // Face i goes to +X, -X, +Y, -Y, +Z, -Z in that order. Every face is decoded
    // to three channels, whatever the file holds. A face that cannot be opened or
    // decoded is reported with its path and ends the loading (later faces are not
    // tried); the texture parameters are then not set. Needs a current context.
    bool LoadFaces();

    // The cube-map texture; 0 before LoadFaces.
    std::uint32_t Id() const { return id; }

    std::vector<std::string> faces; // full paths, in loading order

  private:
    void Release() noexcept;

    std::uint32_t id = 0;
};

} // namespace oru::quor::Renderer::OpenGL
