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

// A vertex array with its buffer of vertices, laid out by the attributes given,
// and, when indices are given, its index buffer (32-bit indices): filled once
// (static draw), or refilled every frame with Stream. Every upload of vertices
// to the GPU goes through here.
// Move-only: every name is freed with it. A default-constructed buffer owns
// nothing and needs no context.
class VertexBuffer {
  public:
    VertexBuffer() = default;
    // stride is the size of one vertex in bytes. Needs a current context; leaves
    // no vertex array or buffer bound.
    VertexBuffer(std::span<const std::byte> data, std::span<const VertexAttribute> attributes, std::size_t stride,
                 std::span<const std::uint32_t> indices = {});
    VertexBuffer(std::span<const float> data, std::span<const VertexAttribute> attributes, std::size_t stride,
                 std::span<const std::uint32_t> indices = {})
        : VertexBuffer(std::as_bytes(data), attributes, stride, indices)
    {
    }
    ~VertexBuffer();

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    VertexBuffer(VertexBuffer&& other) noexcept;
    VertexBuffer& operator=(VertexBuffer&& other) noexcept;

    // Three-float positions: the most common layout.
    static VertexBuffer Positions(std::span<const float> positions, std::span<const std::uint32_t> indices = {});

    // Replaces what the buffer holds with data, for vertices that change every
    // frame. Leaves the vertex array bound, ready to draw.
    void Stream(std::span<const float> data) const;

    void Bind() const;
    bool Empty() const { return vertexArray == 0; }

    std::uint32_t VertexArray() const { return vertexArray; }
    // The array buffer the vertex array reads from.
    std::uint32_t Buffer() const { return buffer; }
    // 0 without indices.
    std::uint32_t IndexBuffer() const { return indexBuffer; }
    std::size_t IndexCount() const { return indexCount; }

  private:
    void Release() noexcept;

    std::uint32_t vertexArray = 0;
    std::uint32_t buffer = 0;
    std::uint32_t indexBuffer = 0;
    std::size_t indexCount = 0;
};

} // namespace oru::quor::Resources
