/*
 * Makes repeatable sample floors and turns their rooms into forms that tests can compare. Generate
 * builds the rooms for a config and a seed. ExpectedCollisionWalls and FaceRect both reduce
 * geometry to a PlaneRect with the same axis order, so SamePlaneRect and OverlapWithArea work on
 * either. Serialise flattens a floor to bytes, for comparing exactly rather than within a
 * tolerance.
 */
#include "FloorSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oru::pcg::test {

// The list is built once and lives until the program ends, so references into it stay valid. Keep
// the game's config first: the map test takes it with front().
const std::vector<FloorConfig>& SampleConfigs()
{
    static const std::vector<FloorConfig> configs{
        {"game", 10, GridTree, 600},
        {"chain", 10, Chain, 300},
        {"single", 1, GridTree, 100},
        {"pair", 2, GridTree, 100},
        {"large", 60, GridTree, 40},
        {"largeChain", 60, Chain, 40},
        // Ranges below the smallest room side are raised to it: every room is 16 x 16.
        {"smallest", 12, GridTree, 200, 2.0f, 3.0f, 1.0f, 16.0f},
    };
    return configs;
}

std::vector<Room> Generate(const FloorConfig& config, std::uint32_t seed)
{
    FloorGeneratorParameter parameter(config.ordinaryRooms, config.strategy);
    parameter.SetDimensions(config.minWidth, config.maxWidth, config.minDepth, config.maxDepth, 5.0f, 5.0f);
    parameter.randomSeed = false;
    parameter.seed = seed;
    const FloorGenerator generator(parameter);
    return generator.GetAllGeometry();
}

namespace {
// An absolute distance, shared by the equality and overlap checks. From 1024 upward neighbouring
// floats lie about 0.00012 apart, so Near there accepts only equal values.
constexpr float tolerance = 1e-4f;

bool Near(float a, float b)
{
    return std::fabs(a - b) <= tolerance;
}

// Takes the axis with the smallest size as the normal and drops the thickness; on a tie the lower
// axis wins. A box at (0, 0, 10) of size (20, 5, 0.05) gives axis 2, coordinate 10, u from -10 to
// 10 and v from -2.5 to 2.5.
PlaneRect ThinBox(const Vec3& position, const Vec3& size)
{
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        if (size[static_cast<std::size_t>(i)] < size[static_cast<std::size_t>(axis)]) {
            axis = i;
        }
    }
    const auto u = static_cast<std::size_t>(axis == 0 ? 1 : 0);
    const auto v = static_cast<std::size_t>(axis == 2 ? 1 : 2);
    return {axis,
            position[static_cast<std::size_t>(axis)],
            position[u] - size[u] / 2.0f,
            position[u] + size[u] / 2.0f,
            position[v] - size[v] / 2.0f,
            position[v] + size[v] / 2.0f};
}
} // namespace

bool SamePlaneRect(const PlaneRect& a, const PlaneRect& b)
{
    return a.axis == b.axis && Near(a.coordinate, b.coordinate) && Near(a.u0, b.u0) && Near(a.u1, b.u1) &&
           Near(a.v0, b.v0) && Near(a.v1, b.v1);
}

// Each bound is tightened by the tolerance, so rectangles that only share an edge do not count.
// For u ranges 0..5 and 5..10 the test 5.0001 < 5 fails.
bool OverlapWithArea(const PlaneRect& a, const PlaneRect& b)
{
    return a.axis == b.axis && Near(a.coordinate, b.coordinate) && a.u0 + tolerance < b.u1 && b.u0 + tolerance < a.u1 &&
           a.v0 + tolerance < b.v1 && b.v0 + tolerance < a.v1;
}

std::vector<PlaneRect> ExpectedCollisionWalls(const Room& room)
{
    const float x = room.centre[0], y = room.centre[1], z = room.centre[2];
    const float w = room.width, d = room.depth, h = room.height;
    // Must stay below the other two sizes of each box, or ThinBox picks the wrong normal.
    const float thin = 0.05f;
    std::vector<PlaneRect> walls{ThinBox({x, y - h / 2, z}, {w, thin, d}), ThinBox({x, y + h / 2, z}, {w, thin, d})};
    auto hasDoor = [&room](int side) {
        return std::find(room.doors.begin(), room.doors.end(), side) != room.doors.end();
    };
    for (const int side : {0, 2, 4, 6}) {
        if (hasDoor(side)) {
            continue;
        }
        if (side == 0)
            walls.push_back(ThinBox({x, y, z + d / 2}, {w, h, thin}));
        if (side == 2)
            walls.push_back(ThinBox({x + w / 2, y, z}, {thin, h, d}));
        if (side == 4)
            walls.push_back(ThinBox({x, y, z - d / 2}, {w, h, thin}));
        if (side == 6)
            walls.push_back(ThinBox({x - w / 2, y, z}, {thin, h, d}));
    }
    // Rooms of another type get nothing on their door sides, so those stay fully open.
    if (room.type != 0) {
        return walls;
    }
    for (const DoorDirection door : room.doors) {
        const float length = door == 0 || door == 4 ? w : d;
        // s is the length of one piece and o the distance of its middle from the wall's middle. A
        // wall of 20 gives s = 8.5 and o = 5.75, so the pieces run from 1.5 to 10 on either side
        // and leave 3.0 open.
        const float s = (length - 3.0f) / 2.0f;
        const float o = (s + 3.0f) / 2.0f;
        for (const float sign : {-1.0f, 1.0f}) {
            if (door == 0)
                walls.push_back(ThinBox({x + sign * o, y, z + d / 2}, {s, h, thin}));
            if (door == 2)
                walls.push_back(ThinBox({x + w / 2, y, z + sign * o}, {thin, h, s}));
            if (door == 4)
                walls.push_back(ThinBox({x + sign * o, y, z - d / 2}, {s, h, thin}));
            if (door == 6)
                walls.push_back(ThinBox({x - w / 2, y, z + sign * o}, {thin, h, s}));
        }
    }
    return walls;
}

// A malformed face is recorded without ending the test, so a value must still come back: axis -1,
// which matches no rectangle from ThinBox.
PlaneRect FaceRect(const Face& face)
{
    PlaneRect rect{-1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (face.vertices.size() != 6u * Face::floatsPerVertex) {
        ADD_FAILURE() << "a face has " << face.vertices.size() << " floats, not six vertices";
        return rect;
    }
    // The normal follows the three position floats. Its sign is ignored below, so faces looking
    // either way give the same rectangle.
    const float* n = &face.vertices[3];
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(n[axis]) == 1.0f) {
            rect.axis = axis;
        }
    }
    if (rect.axis < 0) {
        ADD_FAILURE() << "a face normal is not a unit axis";
        return rect;
    }
    const auto k = static_cast<std::size_t>(rect.axis);
    const std::size_t u = k == 0 ? 1 : 0;
    const std::size_t v = k == 2 ? 1 : 2;
    rect.coordinate = face.vertices[k];
    rect.u0 = rect.v0 = 1e30f;
    rect.u1 = rect.v1 = -1e30f;
    for (std::size_t i = 0; i < 6; ++i) {
        const float* p = &face.vertices[i * Face::floatsPerVertex];
        EXPECT_EQ(p[k], rect.coordinate) << "a face is not flat";
        rect.u0 = std::min(rect.u0, p[u]);
        rect.u1 = std::max(rect.u1, p[u]);
        rect.v0 = std::min(rect.v0, p[v]);
        rect.v1 = std::max(rect.v1, p[v]);
    }
    return rect;
}

namespace {
// Copies the value's memory as it is, so it suits only plain values without pointers or padding.
template <typename T> void Append(std::vector<unsigned char>& bytes, const T& value)
{
    const auto* raw = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// The length in front keeps neighbouring strings apart: without it "ab" then "c" would give the
// same bytes as "a" then "bc".
void AppendString(std::vector<unsigned char>& bytes, const std::string& text)
{
    Append(bytes, static_cast<std::uint64_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Linked rooms are written to any depth, but without faces. The recursion ends because rooms hold
// their links by value, so no cycle can form.
void AppendRoom(std::vector<unsigned char>& bytes, const Room& room, bool withFaces)
{
    Append(bytes, room.centre);
    Append(bytes, room.width);
    Append(bytes, room.depth);
    Append(bytes, room.height);
    Append(bytes, room.type);
    Append(bytes, static_cast<std::uint64_t>(room.doors.size()));
    for (const DoorDirection door : room.doors) {
        Append(bytes, door);
    }
    Append(bytes, static_cast<std::uint64_t>(room.targets.size()));
    for (const Target& target : room.targets) {
        Append(bytes, target.position);
        Append(bytes, target.roomIndex);
        Append(bytes, target.indexInRoom);
        Append(bytes, target.axis);
        Append(bytes, target.movement.direction);
        Append(bytes, target.movement.speed);
    }
    Append(bytes, static_cast<std::uint64_t>(room.linkedRooms.size()));
    for (const Room& linked : room.linkedRooms) {
        AppendRoom(bytes, linked, false);
    }
    if (!withFaces) {
        return;
    }
    for (const Face& face : room.GenerateGeometry3D()) {
        for (const float value : face.vertices) {
            Append(bytes, value);
        }
        for (const std::uint32_t index : face.indices) {
            Append(bytes, index);
        }
        Append(bytes, face.colour);
        AppendString(bytes, face.diffuseTexture);
        AppendString(bytes, face.normalMap);
        Append(bytes, face.surface);
    }
}
} // namespace

std::vector<unsigned char> Serialise(const std::vector<Room>& rooms)
{
    std::vector<unsigned char> bytes;
    for (const Room& room : rooms) {
        AppendRoom(bytes, room, true);
    }
    return bytes;
}

} // namespace oru::pcg::test
