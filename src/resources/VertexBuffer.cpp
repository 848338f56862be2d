#include "resources/VertexBuffer.h"

#include <GL/glew.h>

#include <utility>

namespace oru::quor::Resources {

VertexBuffer::VertexBuffer(std::span<const float> data, std::span<const VertexAttribute> attributes, std::size_t stride)
{
    glGenVertexArrays(1, &id);
    glGenBuffers(1, &buffer);
    glBindVertexArray(id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_STATIC_DRAW);
    for (const VertexAttribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride), reinterpret_cast<const void*>(attribute.offset));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

VertexBuffer VertexBuffer::Positions(std::span<const float> positions)
{
    return VertexBuffer(positions, std::span(&positionAttribute, 1), 3 * sizeof(float));
}

VertexBuffer::~VertexBuffer()
{
    Release();
}

VertexBuffer::VertexBuffer(VertexBuffer&& other) noexcept
    : id(std::exchange(other.id, 0)), buffer(std::exchange(other.buffer, 0))
{
}

VertexBuffer& VertexBuffer::operator=(VertexBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        id = std::exchange(other.id, 0);
        buffer = std::exchange(other.buffer, 0);
    }
    return *this;
}

void VertexBuffer::Stream(std::span<const float> data) const
{
    glBindVertexArray(id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::Bind() const
{
    glBindVertexArray(id);
}

void VertexBuffer::Release() noexcept
{
    if (id != 0) {
        glDeleteVertexArrays(1, &id);
    }
    if (buffer != 0) {
        glDeleteBuffers(1, &buffer);
    }
    id = buffer = 0;
}

} // namespace oru::quor::Resources
