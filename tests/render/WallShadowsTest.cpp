// When a room's walls belong in its shadow map: only when its light stands
// outside the box they make (a light borrowed from the room next door, or one
// the light animation carries past a wall), or the map itself is shown.
#include "render/RoomDepthDrawing.h"

#include "oru/pcg/Room.h"

#include <gtest/gtest.h>

namespace {

using oru::quor::Renderer::OpenGL::WallsCastShadows;

struct LightCase {
    const char* name;
    glm::vec3 light;
    bool depthView;
    bool walls;
};

TEST(WallShadowsTest, WallsCastShadowsOnlyFromALightOutsideTheRoomOrInTheDepthView)
{
    oru::pcg::Room box;
    box.centre = {10.0f, 2.5f, -4.0f};
    box.width = 12.0f; // x from 4 to 16
    box.height = 5.0f; // y from 0 to 5
    box.depth = 8.0f;  // z from -8 to 0
    const LightCase cases[] = {
        {"at the centre", {10.0f, 2.5f, -4.0f}, false, false},
        {"near a corner, inside", {15.9f, 4.9f, -0.1f}, false, false},
        {"on a wall", {16.0f, 2.5f, -4.0f}, false, true},
        {"closer to a wall than rounding allows", {15.995f, 2.5f, -4.0f}, false, true},
        {"the room next door's, across x", {22.0f, 2.5f, -4.0f}, false, true},
        {"the room next door's, across z", {10.0f, 2.5f, 3.0f}, false, true},
        {"above the ceiling", {10.0f, 6.0f, -4.0f}, false, true},
        {"at the centre, depth view", {10.0f, 2.5f, -4.0f}, true, true},
    };
    for (const LightCase& c : cases) {
        EXPECT_EQ(WallsCastShadows(box, c.light, c.depthView), c.walls) << c.name;
    }
}

} // namespace
