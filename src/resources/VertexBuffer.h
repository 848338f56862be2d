#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace oru::quor::Resources {

// One float attribute of a vertex: its shader location, how many floats, and
// where it starts in the vertex (bytes).
struct VertexAttribute {
    std::uint32_t location = 0;
    std::int32_t components = 3;
    std::size_t offset = 0;
};

// Positions only, three floats a vertex: the layout of outlines and overlays.
inline constexpr VertexAttribute positionAttribute{0, 3, 0};

// A vertex array with its one buffer of floats, laid out by the attributes
// given: filled once (static draw), or refilled every frame with Stream.
// Move-only: both names are freed with it.
// A default-constructed buffer owns nothing and needs no context.
class VertexBuffer {
  public:
    VertexBuffer() = default;
    // stride is the size of one vertex in bytes. Needs a current context; leaves
    // no vertex array or buffer bound.
    VertexBuffer(std::span<const float> data, std::span<const VertexAttribute> attributes, std::size_t stride);
    ~VertexBuffer();

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    VertexBuffer(VertexBuffer&& other) noexcept;
    VertexBuffer& operator=(VertexBuffer&& other) noexcept;

    // Three-float positions: the most common layout.
    static VertexBuffer Positions(std::span<const float> positions);

    // Replaces what the buffer holds with data, for vertices that change every
    // frame. Leaves the vertex array bound, ready to draw.
    void Stream(std::span<const float> data) const;

    void Bind() const;
    bool Empty() const { return id == 0; }

    std::uint32_t id = 0;     // the vertex array
    std::uint32_t buffer = 0; // the array buffer it reads from

  private:
    void Release() noexcept;
};

} // namespace oru::quor::Resources
