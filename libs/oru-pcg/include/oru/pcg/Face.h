#pragma once

#include "oru/pcg/Types.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace oru::pcg {

// Allocator whose storage starts on a 32-byte boundary, for SIMD-friendly vertex data.
template <typename T> struct AlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t alignment{32};

    AlignedAllocator() = default;
    template <typename U> AlignedAllocator(const AlignedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), alignment)); }
    void deallocate(T* pointer, std::size_t) noexcept { ::operator delete(pointer, alignment); }

    template <typename U> bool operator==(const AlignedAllocator<U>&) const noexcept { return true; }
};

// One flat quad of a room, in world coordinates: six vertices (two triangles)
// of eight floats each: position, normal (pointing into the room), texture
// coordinates (world units divided by the texture tile size).
struct Face {
    static constexpr int floatsPerVertex = 8;

    std::vector<float, AlignedAllocator<float>> vertices;
    std::vector<std::uint32_t> indices; // empty: draw the vertices as a triangle list
    Vec3 colour{1.0f, 1.0f, 1.0f};
    std::string diffuseTexture; // relative to the asset folder, or empty
    std::string normalMap;      // relative to the asset folder, or empty
    std::uint32_t surface = 0;  // which room surface this face is (see SurfaceTextures.h)
};

} // namespace oru::pcg
