/*
 * Owns a vertex array with its vertex buffer and optional index buffer, from creation to deletion.
 * The constructor uploads the data and records the layout in the vertex array, so drawing later
 * needs just Bind. Stream replaces the vertices but keeps the buffer name, and with it the
 * recorded layout. Moves hand over the names and leave zeros, which Release skips.
 */
#include "resources/VertexBuffer.h"

#include <GL/glew.h>

#include <utility>

namespace oru::quor::Resources {

VertexBuffer::VertexBuffer(std::span<const std::byte> data, std::span<const VertexAttribute> attributes,
                           std::size_t stride, std::span<const std::uint32_t> indices)
{
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    // Bound before the index buffer and attributes are set up, since both are recorded in the
    // current vertex array.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_STATIC_DRAW);
    if (!indices.empty()) {
        // The index buffer binding belongs to the vertex array, so it is made
        // while the array is bound and stays with it.
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                     GL_STATIC_DRAW);
        indexCount = indices.size();
    }
    for (const VertexAttribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        // This call also records which buffer is bound to GL_ARRAY_BUFFER, so the vertex buffer
        // must still be bound here. The offset travels as a pointer but is a byte count into that
        // buffer.
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride), reinterpret_cast<const void*>(attribute.offset));
    }
    // The vertex array is unbound while its index buffer is still attached; unbinding the index
    // buffer first would detach it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

VertexBuffer VertexBuffer::Positions(std::span<const float> positions, std::span<const std::uint32_t> indices)
{
    // Three floats make a stride of 12 bytes, with no gap between positions.
    return VertexBuffer(positions, std::span(&positionAttribute, 1), 3 * sizeof(float), indices);
}

VertexBuffer::~VertexBuffer()
{
    Release();
}

VertexBuffer::VertexBuffer(VertexBuffer&& other) noexcept
    : vertexArray(std::exchange(other.vertexArray, 0)), buffer(std::exchange(other.buffer, 0)),
      indexBuffer(std::exchange(other.indexBuffer, 0)), indexCount(std::exchange(other.indexCount, 0))
{
}

VertexBuffer& VertexBuffer::operator=(VertexBuffer&& other) noexcept
{
    // Without this test, assigning a buffer to itself would delete its own names before taking
    // them over.
    if (this != &other) {
        Release();
        vertexArray = std::exchange(other.vertexArray, 0);
        buffer = std::exchange(other.buffer, 0);
        indexBuffer = std::exchange(other.indexBuffer, 0);
        indexCount = std::exchange(other.indexCount, 0);
    }
    return *this;
}

void VertexBuffer::Stream(std::span<const float> data) const
{
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Allocates the store anew, so data may be longer or shorter than before, and draws already
    // issued keep the old contents. The index buffer and indexCount stay as they were.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::Bind() const
{
    glBindVertexArray(vertexArray);
}

void VertexBuffer::Release() noexcept
{
    // The zero tests let an empty or moved-from buffer be destroyed without any GL call, and so
    // without a context.
    if (vertexArray != 0) {
        glDeleteVertexArrays(1, &vertexArray);
    }
    if (buffer != 0) {
        glDeleteBuffers(1, &buffer);
    }
    if (indexBuffer != 0) {
        glDeleteBuffers(1, &indexBuffer);
    }
    vertexArray = buffer = indexBuffer = 0;
    indexCount = 0;
}

} // namespace oru::quor::Resources
