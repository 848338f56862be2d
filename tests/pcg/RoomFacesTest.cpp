/*
 * Checks that the faces a room generates for drawing coincide one for one with its collision
 * walls, and that their vertex data can be lit and textured from inside the room. Two tests build
 * rooms by hand so the expected numbers can be worked out on paper; the parameterised suite
 * repeats the checks on every room of the seeded floors. Both routes end in
 * ExpectFacesMatchCollisionWalls, which reduces each face to a plane rectangle and pairs it with a
 * wall.
 */
#include "FloorSamples.h"

#include "oru/pcg/SurfaceTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oru::pcg::test {
namespace {

// Used in failure messages only. The axis is the one the rectangle is perpendicular to; u and v
// are its extents within the plane.
std::string Describe(const PlaneRect& r)
{
    return "axis " + std::to_string(r.axis) + " at " + std::to_string(r.coordinate) + " u [" + std::to_string(r.u0) +
           ", " + std::to_string(r.u1) + "] v [" + std::to_string(r.v0) + ", " + std::to_string(r.v1) + "]";
}

// Each face is one collision wall and each collision wall one face.
void ExpectFacesMatchCollisionWalls(const Room& room)
{
    // Walls are struck off this list as faces claim them, so two faces on the same rectangle
    // cannot both match one wall.
    std::vector<PlaneRect> expected = ExpectedCollisionWalls(room);
    const std::vector<Face> faces = room.GenerateGeometry3D();
    // With equal counts and a separate wall found for each face, no wall can be left over, so the
    // list needs no check after the loop.
    ASSERT_EQ(faces.size(), expected.size()) << room.PrintRoomMeasurements(false);
    for (const Face& face : faces) {
        const PlaneRect rect = FaceRect(face);
        const auto match = std::find_if(expected.begin(), expected.end(),
                                        [&rect](const PlaneRect& e) { return SamePlaneRect(e, rect); });
        ASSERT_NE(match, expected.end()) << "face without a collision wall: " << Describe(rect) << " in "
                                         << room.PrintRoomMeasurements(false);
        expected.erase(match);
    }
}

// The height is fixed at 5; fields not set here keep the defaults of Room.
Room MakeRoom(std::int32_t type, Vec3 centre, float width, float depth, std::vector<DoorDirection> doors)
{
    Room room;
    room.type = type;
    room.centre = centre;
    room.width = width;
    room.depth = depth;
    room.height = 5.0f;
    room.doors = std::move(doors);
    return room;
}

TEST(RoomFaces, OrdinaryRoomLeavesAThreeUnitGapBetweenTwoPiecesOnEachDoorSide)
{
    // This puts the room at x 0 to 20 and its +z door side at z = -4 + 30 / 2 = 11, the plane
    // picked out below.
    const Room room = MakeRoom(RoomType::Ordinary, {10.0f, 0.0f, -4.0f}, 20.0f, 30.0f, {PositiveZ, NegativeX});
    const std::vector<Face> faces = room.GenerateGeometry3D();
    // Floor, ceiling, the +x and -z walls, and two pieces on each door side.
    ASSERT_EQ(faces.size(), 8u);
    std::vector<PlaneRect> doorSideZ;
    for (const Face& face : faces) {
        const PlaneRect rect = FaceRect(face);
        // Exact comparison works because the coordinates involved are halves and whole numbers,
        // which a float holds without rounding.
        if (rect.axis == 2 && rect.coordinate == 11.0f) {
            doorSideZ.push_back(rect);
        }
    }
    ASSERT_EQ(doorSideZ.size(), 2u);
    // The order in which faces are generated is not part of the contract, so the two pieces are
    // put in order along x first.
    std::sort(doorSideZ.begin(), doorSideZ.end(), [](const PlaneRect& a, const PlaneRect& b) { return a.u0 < b.u0; });
    // The door is centred at x = 10 and 3 wide, so the wall stops at 10 - 1.5 = 8.5 and resumes at
    // 11.5.
    EXPECT_EQ(doorSideZ[0].u0, 0.0f);
    EXPECT_EQ(doorSideZ[0].u1, 8.5f);
    EXPECT_EQ(doorSideZ[1].u0, 11.5f);
    EXPECT_EQ(doorSideZ[1].u1, 20.0f);
    ExpectFacesMatchCollisionWalls(room);
}

TEST(RoomFaces, RoomsOtherThanOrdinaryHaveNothingOnTheirDoorSides)
{
    for (const std::int32_t type : {RoomType::Corridor, RoomType::Start, RoomType::Goal}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const Room room = MakeRoom(type, {0.0f, 0.0f, 0.0f}, 3.0f, 9.0f, {PositiveZ, NegativeZ});
        const std::vector<Face> faces = room.GenerateGeometry3D();
        // Both z sides have doors here, which leaves the floor, the ceiling and the two x walls.
        ASSERT_EQ(faces.size(), 4u);
        for (const Face& face : faces) {
            EXPECT_NE(FaceRect(face).axis, 2) << "a wall on a door side";
        }
        ExpectFacesMatchCollisionWalls(room);
    }
}

class RoomFacesTest : public SeededFloorTest {};

TEST_P(RoomFacesTest, FacesAreExactlyTheCollisionWalls)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        for (const Room& room : rooms) {
            // A failed ASSERT inside the helper returns from the helper alone, so the remaining
            // rooms are still checked.
            ExpectFacesMatchCollisionWalls(room);
        }
    });
}

TEST_P(RoomFacesTest, FacesAreInwardQuadsWithWorldScaledTextureCoordinates)
{
    ForEachSeed([](const std::vector<Room>& rooms) {
        for (const Room& room : rooms) {
            const std::vector<Face> faces = room.GenerateGeometry3D();
            ASSERT_FALSE(faces.empty());
            for (const Face& face : faces) {
                // Six vertices of eight floats: position at 0, normal at 3, texture coordinates at
                // 6. The checks below index the data by this layout.
                ASSERT_EQ(face.vertices.size(), 48u);
                // The vertex data must start on a 32-byte boundary, which a float array does not
                // guarantee by itself.
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(face.vertices.data()) % 32, 0u);
                // Indices are optional, since the six vertices already spell out both triangles;
                // when present there is one per vertex.
                if (!face.indices.empty()) {
                    ASSERT_EQ(face.indices.size(), 6u);
                }
                EXPECT_EQ(face.colour, faces.front().colour) << "one colour per room";
                // Must stop the check here on failure, because the next lines index the table with
                // this value.
                ASSERT_LT(face.surface, surfaceTextures.size());
                EXPECT_EQ(face.diffuseTexture, surfaceTextures[face.surface].diffuse);
                EXPECT_EQ(face.normalMap, surfaceTextures[face.surface].normal);

                const float* v = face.vertices.data();
                auto at = [v](int vertex, int component) { return v[vertex * 8 + component]; };
                for (int i = 0; i < 6; ++i) {
                    // Normal points from the face towards the room's centre line.
                    float towardsCentre = 0.0f;
                    for (int c = 0; c < 3; ++c) {
                        EXPECT_EQ(at(i, 3 + c), at(0, 3 + c));
                        // Sums the dot product of the normal and the way to the centre. On an
                        // axis-aligned face the in-plane offsets drop out, so any vertex gives the
                        // face's distance: 2.5 for the floor of a room 5 high.
                        towardsCentre += (room.centre[static_cast<std::size_t>(c)] - at(i, c)) * at(i, 3 + c);
                    }
                    EXPECT_GT(towardsCentre, 0.0f) << "normal points out of the room";
                }
                // Both triangles wind counter-clockwise seen from the room and cover the quad.
                float area = 0.0f;
                for (int tri = 0; tri < 2; ++tri) {
                    const int a = tri * 3, b = a + 1, c = a + 2;
                    float cross[3];
                    for (int k = 0; k < 3; ++k) {
                        // The next two axes in cyclic order give each component of the cross
                        // product its sign.
                        const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
                        cross[k] = (at(b, k1) - at(a, k1)) * (at(c, k2) - at(a, k2)) -
                                   (at(b, k2) - at(a, k2)) * (at(c, k1) - at(a, k1));
                    }
                    // Projected on a unit normal, the cross product is twice the triangle's area,
                    // positive when the winding agrees with the normal.
                    const float along = cross[0] * at(0, 3) + cross[1] * at(0, 4) + cross[2] * at(0, 5);
                    EXPECT_GT(along, 0.0f) << "triangle faces away from the room";
                    area += along / 2.0f;
                }
                const PlaneRect rect = FaceRect(face);
                // Each triangle's area was checked to be positive, so a flipped one cannot cancel
                // against the other in this sum.
                EXPECT_NEAR(area, (rect.u1 - rect.u0) * (rect.v1 - rect.v0), 1e-2f)
                    << "triangles do not cover the quad";
                // The tangent frame the game derives from the first triangle is right-handed about
                // the normal, so normal maps are not mirrored.
                {
                    float e1[3], e2[3];
                    for (int c = 0; c < 3; ++c) {
                        e1[c] = at(1, c) - at(0, c);
                        e2[c] = at(2, c) - at(0, c);
                    }
                    const float d1u = at(1, 6) - at(0, 6), d1v = at(1, 7) - at(0, 7);
                    const float d2u = at(2, 6) - at(0, 6), d2v = at(2, 7) - at(0, 7);
                    // Inverse determinant of the texture edges; it is finite only while the first
                    // triangle's texture coordinates do not lie on one line.
                    const float f = 1.0f / (d1u * d2v - d2u * d1v);
                    float t[3], b[3];
                    for (int c = 0; c < 3; ++c) {
                        t[c] = f * (d2v * e1[c] - d1v * e2[c]);
                        b[c] = f * (d1u * e2[c] - d2u * e1[c]);
                    }
                    // The cross product of tangent and bitangent, projected on the normal; a
                    // mirrored texture makes it negative.
                    const float handedness = (t[1] * b[2] - t[2] * b[1]) * at(0, 3) +
                                             (t[2] * b[0] - t[0] * b[2]) * at(0, 4) +
                                             (t[0] * b[1] - t[1] * b[0]) * at(0, 5);
                    EXPECT_GT(handedness, 0.0f) << "texture frame is mirrored";
                }
                // Texture coordinates follow world distances at one repeat per tile.
                for (int i = 1; i < 6; ++i) {
                    float world = 0.0f;
                    for (int c = 0; c < 3; ++c) {
                        world += (at(i, c) - at(0, c)) * (at(i, c) - at(0, c));
                    }
                    const float du = (at(i, 6) - at(0, 6)) * textureTileSize;
                    const float dv = (at(i, 7) - at(0, 7)) * textureTileSize;
                    // Only lengths are compared, so a turned texture passes; a mirrored one is
                    // caught by the handedness check above.
                    EXPECT_NEAR(std::sqrt(world), std::sqrt(du * du + dv * dv), 1e-3f);
                }
            }
        }
    });
}

// Runs each TEST_P of the suite once per sample configuration, with ConfigName supplying the
// readable suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Floors, RoomFacesTest, ::testing::ValuesIn(SampleConfigs()), ConfigName);

} // namespace
} // namespace oru::pcg::test
