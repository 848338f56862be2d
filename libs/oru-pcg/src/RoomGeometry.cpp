#include "oru/pcg/Room.h"
#include "oru/pcg/SurfaceTextures.h"

#include <array>
#include <cstring>

namespace oru::pcg {

namespace {

Vec3 Add(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vec3 Scale(const Vec3& v, float s)
{
    return {v[0] * s, v[1] * s, v[2] * s};
}
float Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// One rectangle spanned from `corner` by lengthT along the unit `tangent` and lengthB along the
// unit `bitangent`, with tangent x bitangent = normal. Texture coordinates follow tangent and
// bitangent in world units, so neighbouring faces tile seamlessly and normal maps keep their
// handedness.
struct QuadFrame {
    Vec3 corner;
    Vec3 tangent;
    float lengthT;
    Vec3 bitangent;
    float lengthB;
    Vec3 normal;
};

Face MakeFace(const QuadFrame& frame, Surface surface, const Vec3& colour)
{
    const Vec3 alongT = Scale(frame.tangent, frame.lengthT);
    const Vec3 alongB = Scale(frame.bitangent, frame.lengthB);
    const std::array<Vec3, 4> corners{frame.corner, Add(frame.corner, alongT), Add(Add(frame.corner, alongT), alongB),
                                      Add(frame.corner, alongB)};
    // Counter-clockwise seen from the room's side.
    static constexpr std::array<int, 6> order{0, 1, 2, 0, 2, 3};

    Face face;
    face.vertices.reserve(order.size() * Face::floatsPerVertex);
    for (const int index : order) {
        const Vec3& p = corners[static_cast<std::size_t>(index)];
        const float vertex[Face::floatsPerVertex] = {p[0],
                                                     p[1],
                                                     p[2],
                                                     frame.normal[0],
                                                     frame.normal[1],
                                                     frame.normal[2],
                                                     Dot(p, frame.tangent) / textureTileSize,
                                                     Dot(p, frame.bitangent) / textureTileSize};
        face.vertices.insert(face.vertices.end(), vertex, vertex + Face::floatsPerVertex);
    }
    face.colour = colour;
    const SurfaceTexture& texture = GetSurfaceTexture(surface);
    face.diffuseTexture = std::string(texture.diffuse);
    face.normalMap = std::string(texture.normal);
    face.surface = static_cast<std::uint32_t>(surface);
    return face;
}

struct RoomSurfaces {
    Surface wall;
    Surface floor;
    Surface ceiling;
};

RoomSurfaces SurfacesFor(std::int32_t type)
{
    if (type == RoomType::Ordinary) {
        return {Surface::WallBrick, Surface::FloorTiles, Surface::CeilingConcrete};
    }
    return {Surface::WallPanel, Surface::FloorPlates, Surface::CeilingPanels};
}

std::uint32_t HashBits(const Vec3& v)
{
    std::uint32_t hash = 2166136261u;
    for (const float component : v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &component, sizeof bits);
        hash = (hash ^ bits) * 16777619u;
    }
    return hash ^ (hash >> 15);
}

// Ordinary rooms get one of a few distinct tints, picked from their position so the colour
// stays the same in every copy of the room; the other types are recognisable by colour alone.
Vec3 ColourFor(const Room& room)
{
    static constexpr std::array<Vec3, 6> ordinaryTints{{{0.85f, 0.55f, 0.45f},
                                                        {0.45f, 0.65f, 0.85f},
                                                        {0.80f, 0.75f, 0.45f},
                                                        {0.60f, 0.80f, 0.55f},
                                                        {0.75f, 0.55f, 0.80f},
                                                        {0.50f, 0.80f, 0.80f}}};
    switch (room.type) {
    case RoomType::Corridor:
        return {0.60f, 0.60f, 0.62f};
    case RoomType::Start:
        return {0.30f, 0.85f, 0.35f};
    case RoomType::Goal:
        return {0.95f, 0.80f, 0.20f};
    default:
        return ordinaryTints[HashBits(room.centre) % ordinaryTints.size()];
    }
}

constexpr Vec3 unitX{1.0f, 0.0f, 0.0f};
constexpr Vec3 unitY{0.0f, 1.0f, 0.0f};
constexpr Vec3 unitZ{0.0f, 0.0f, 1.0f};
constexpr Vec3 minusX{-1.0f, 0.0f, 0.0f};
constexpr Vec3 minusY{0.0f, -1.0f, 0.0f};
constexpr Vec3 minusZ{0.0f, 0.0f, -1.0f};

// A wall piece on `side` covering [low, high] of the side's own axis (x for sides 0 and 4,
// z for 2 and 6), from floor to ceiling. The tangent is up x normal, so v runs upwards.
QuadFrame WallFrame(const Room& room, DoorDirection side, float low, float high)
{
    const float x0 = room.centre[0] - room.width / 2.0f;
    const float x1 = room.centre[0] + room.width / 2.0f;
    const float z0 = room.centre[2] - room.depth / 2.0f;
    const float z1 = room.centre[2] + room.depth / 2.0f;
    const float y0 = room.centre[1] - room.height / 2.0f;
    const float length = high - low;
    switch (side) {
    case PositiveZ:
        return {{high, y0, z1}, minusX, length, unitY, room.height, minusZ};
    case PositiveX:
        return {{x1, y0, low}, unitZ, length, unitY, room.height, minusX};
    case NegativeZ:
        return {{low, y0, z0}, unitX, length, unitY, room.height, unitZ};
    case NegativeX:
    default:
        return {{x0, y0, high}, minusZ, length, unitY, room.height, unitX};
    }
}

bool IsAxisSide(DoorDirection side)
{
    return side == PositiveZ || side == PositiveX || side == NegativeZ || side == NegativeX;
}

} // namespace

std::vector<Face> Room::GenerateGeometry3D() const
{
    const RoomSurfaces surfaces = SurfacesFor(type);
    const Vec3 colour = ColourFor(*this);
    const float x0 = centre[0] - width / 2.0f;
    const float z0 = centre[2] - depth / 2.0f;
    const float z1 = centre[2] + depth / 2.0f;
    const float y0 = centre[1] - height / 2.0f;
    const float y1 = centre[1] + height / 2.0f;

    std::vector<Face> faces;
    faces.push_back(MakeFace({{x0, y0, z1}, unitX, width, minusZ, depth, unitY}, surfaces.floor, colour));
    faces.push_back(MakeFace({{x0, y1, z0}, unitX, width, unitZ, depth, minusY}, surfaces.ceiling, colour));

    auto sideLength = [this](DoorDirection side) { return side == PositiveZ || side == NegativeZ ? width : depth; };
    auto sideMiddle = [this](DoorDirection side) {
        return side == PositiveZ || side == NegativeZ ? centre[0] : centre[2];
    };

    for (const DoorDirection side : DetermineClosedWalls(doors)) {
        const float half = sideLength(side) / 2.0f;
        faces.push_back(
            MakeFace(WallFrame(*this, side, sideMiddle(side) - half, sideMiddle(side) + half), surfaces.wall, colour));
    }
    if (type == RoomType::Ordinary) {
        // The same two pieces the collision walls use: each (L - gap) / 2 long, the gap centred.
        for (const DoorDirection side : doors) {
            if (!IsAxisSide(side)) {
                continue;
            }
            const float middle = sideMiddle(side);
            const float half = sideLength(side) / 2.0f;
            const float halfGap = doorWidth / 2.0f;
            faces.push_back(MakeFace(WallFrame(*this, side, middle - half, middle - halfGap), surfaces.wall, colour));
            faces.push_back(MakeFace(WallFrame(*this, side, middle + halfGap, middle + half), surfaces.wall, colour));
        }
    }
    return faces;
}

} // namespace oru::pcg
