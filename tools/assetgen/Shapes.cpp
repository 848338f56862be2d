#include "Shapes.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace oru::quor::AssetGen {

namespace {

constexpr float pi = 3.14159265358979f;

float SignedPower(float value, float exponent)
{
    // cos(pi / 2) is not quite 0 in floats, and a small exponent would blow
    // the remainder up into a visible kink.
    if (std::fabs(value) < 1e-6f) {
        return 0.0f;
    }
    return std::copysign(std::pow(std::fabs(value), exponent), value);
}

// Appends a triangle, skipping those that collapsed at a closed end (two
// corners closer than the precision the model file is written with). The
// callers list corners counter-clockwise as seen from outside.
void AddTriangle(MeshPart& part, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const glm::vec3& pa = part.vertices[a].position;
    const glm::vec3& pb = part.vertices[b].position;
    const glm::vec3& pc = part.vertices[c].position;
    constexpr float tooClose = 1e-4f;
    if (glm::distance(pa, pb) < tooClose || glm::distance(pb, pc) < tooClose || glm::distance(pc, pa) < tooClose) {
        return;
    }
    part.indices.insert(part.indices.end(), {a, b, c});
}

} // namespace

std::vector<Ring> CappedProfile(float length, glm::vec2 radiusStart, glm::vec2 radiusEnd, float capStart, float capEnd,
                                float bulge, int bodyRings, int capRings)
{
    // Caps deeper than the shape is long would fold the surface back on itself.
    // Such a short piece becomes one rounded lozenge of the mean radius.
    const float capTotal = capStart + capEnd;
    if (capTotal >= length) {
        capStart *= length / capTotal;
        capEnd *= length / capTotal;
        radiusStart = radiusEnd = (radiusStart + radiusEnd) * 0.5f;
        bodyRings = 1;
    }
    std::vector<Ring> rings;
    for (int i = 0; i <= capRings; ++i) {
        const float angle = static_cast<float>(i) / capRings * pi * 0.5f;
        rings.push_back({capStart * (1.0f - std::cos(angle)), radiusStart * std::sin(angle)});
    }
    const float bodyLength = length - capStart - capEnd;
    for (int i = 1; i < bodyRings; ++i) {
        const float t = static_cast<float>(i) / bodyRings;
        const float swell = 1.0f + (bulge - 1.0f) * std::sin(t * pi);
        rings.push_back({capStart + bodyLength * t, glm::mix(radiusStart, radiusEnd, t) * swell});
    }
    for (int i = capRings; i >= 0; --i) {
        const float angle = static_cast<float>(i) / capRings * pi * 0.5f;
        rings.push_back({length - capEnd * (1.0f - std::cos(angle)), radiusEnd * std::sin(angle)});
    }
    return rings;
}

std::vector<Ring> EllipsoidProfile(float halfLength, glm::vec2 radius, int rings)
{
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        const float angle = static_cast<float>(i) / rings * pi;
        // Exact zeros at the poles, so the closing rings collapse to a point.
        const float across = (i == 0 || i == rings) ? 0.0f : std::sin(angle);
        profile.push_back({halfLength * (1.0f - std::cos(angle)), radius * across});
    }
    return profile;
}

void AddTube(MeshPart& part, const TubeShape& shape)
{
    const glm::vec3 axis = glm::normalize(shape.end - shape.start);
    const glm::vec3 side = glm::normalize(shape.side - axis * glm::dot(shape.side, axis));
    const glm::vec3 front = glm::cross(side, axis);
    const int segments = shape.segments;
    const float exponent = 2.0f / shape.squareness;

    auto pointAt = [&](const Ring& r, int segment) {
        const float angle = static_cast<float>(segment % segments) / segments * 2.0f * pi;
        const float cx = SignedPower(std::cos(angle), exponent);
        const float cz = SignedPower(std::sin(angle), exponent);
        return shape.start + axis * r.along + side * (r.radius.x * cx) + front * (r.radius.y * cz);
    };

    // A crease ring is emitted twice at the same place: once with the
    // normals of the surface before it, once with those after it.
    struct EmittedRing {
        std::size_t ring;
        std::size_t before;
        std::size_t after;
    };
    const std::size_t count = shape.rings.size();
    std::vector<EmittedRing> emitted;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t before = i == 0 ? 0 : i - 1;
        const std::size_t after = i + 1 == count ? i : i + 1;
        if (shape.rings[i].crease) {
            emitted.push_back({i, before, i});
            emitted.push_back({i, i, after});
        } else {
            emitted.push_back({i, before, after});
        }
    }

    // Texture repeats: a whole number around, so the seam of the wrap lines up.
    float widest = 0.0f;
    for (const Ring& r : shape.rings) {
        widest = std::max(widest, r.radius.x + r.radius.y);
    }
    const float around = std::max(1.0f, std::round(widest * pi / shape.uvTile));
    float profileLength = 0.0f;

    const auto base = static_cast<std::uint32_t>(part.vertices.size());
    for (std::size_t e = 0; e < emitted.size(); ++e) {
        const Ring& r = shape.rings[emitted[e].ring];
        if (e > 0) {
            const Ring& previous = shape.rings[emitted[e - 1].ring];
            const float dr = (r.radius.x + r.radius.y - previous.radius.x - previous.radius.y) * 0.5f;
            profileLength += std::sqrt((r.along - previous.along) * (r.along - previous.along) + dr * dr);
        }
        const bool closed = r.radius.x + r.radius.y < 1e-6f;
        for (int j = 0; j <= segments; ++j) {
            const glm::vec3 position = pointAt(r, j);
            glm::vec3 normal;
            if (closed) {
                normal = emitted[e].ring == 0 ? -axis : axis;
            } else {
                const glm::vec3 aroundTangent = pointAt(r, j + 1) - pointAt(r, j + segments - 1);
                const glm::vec3 alongTangent =
                    pointAt(shape.rings[emitted[e].after], j) - pointAt(shape.rings[emitted[e].before], j);
                // With front = side x axis this order points away from the
                // inside everywhere, also on flat steps where the radius
                // changes at one position along the axis.
                normal = glm::normalize(glm::cross(alongTangent, aroundTangent));
            }
            const glm::vec2 uv(static_cast<float>(j) / segments * around, profileLength / shape.uvTile);
            part.vertices.push_back({position, normal, uv});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t e = 0; e + 1 < emitted.size(); ++e) {
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(e) * stride + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + stride;
            const std::uint32_t d = c + 1;
            AddTriangle(part, a, c, b);
            AddTriangle(part, b, c, d);
        }
    }
}

void AddBox(MeshPart& part, glm::vec3 centre, glm::vec3 size)
{
    const glm::vec3 half = size * 0.5f;
    // Per face: outward normal, the direction of increasing u, of increasing v.
    const glm::vec3 faces[6][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& face : faces) {
        const glm::vec3 normal = face[0];
        const glm::vec3 u = face[1];
        const glm::vec3 v = face[2];
        const auto base = static_cast<std::uint32_t>(part.vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float su = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
            const float sv = (corner >= 2) ? 1.0f : 0.0f;
            const glm::vec3 position = centre + half * (normal + u * (su * 2.0f - 1.0f) + v * (sv * 2.0f - 1.0f));
            part.vertices.push_back({position, normal, glm::vec2(su, sv)});
        }
        AddTriangle(part, base, base + 1, base + 2);
        AddTriangle(part, base, base + 2, base + 3);
    }
}

void AddUvSphere(MeshPart& part, glm::vec3 centre, float radius, int stacks, int slices)
{
    const auto base = static_cast<std::uint32_t>(part.vertices.size());
    for (int i = 0; i <= stacks; ++i) {
        const float polar = static_cast<float>(i) / stacks * pi;
        // Exact values at the poles, so their rings collapse to one point.
        const float ringRadius = (i == 0 || i == stacks) ? 0.0f : std::sin(polar);
        const float height = i == 0 ? 1.0f : (i == stacks ? -1.0f : std::cos(polar));
        for (int j = 0; j <= slices; ++j) {
            const float azimuth = static_cast<float>(j % slices) / slices * 2.0f * pi;
            const glm::vec3 normal(ringRadius * std::cos(azimuth), height, -ringRadius * std::sin(azimuth));
            const glm::vec2 uv(static_cast<float>(j) / slices, 1.0f - static_cast<float>(i) / stacks);
            part.vertices.push_back({centre + normal * radius, normal, uv});
        }
    }
    const auto stride = static_cast<std::uint32_t>(slices + 1);
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
            AddTriangle(part, a, a + stride, a + 1);
            AddTriangle(part, a + 1, a + stride, a + stride + 1);
        }
    }
}

} // namespace oru::quor::AssetGen
