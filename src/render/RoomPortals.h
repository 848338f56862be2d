#pragma once

#include "oru/pcg/Room.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace oru::quor::Renderer::OpenGL {

class ViewFrustum;

// The rooms the eye can see into. Rooms are closed boxes whose only openings are
// their doors, so every line of sight from the eye into a room crosses the door
// openings of a chain of rooms leading there, and each of those openings lies
// within the view. A room that no such chain reaches shows not one pixel, however
// much of it the view frustum takes in. Along a chain the view narrows to the part
// of the screen that every opening so far covers. The test keeps a room that may
// not be seen (the part is a rectangle around each opening) but never drops one
// that is.
class RoomPortals {
  public:
    // Finds the rooms across each door, matched by their centres, and the
    // openings between them. rooms is in scene order.
    void Build(const std::vector<oru::pcg::Room>& rooms);

    // Sets inView[i] to 1 for every room the eye may see into and 0 for the rest.
    // An eye in no room (flying outside the floor), or a scene of another size
    // than the one built, finds every room in view.
    // viewProjection is the camera's projection * view.
    void FindRoomsInView(const glm::vec3& eye, const glm::mat4& viewProjection, std::vector<std::uint8_t>& inView);

    // Sets inSight[i] to 1 for every room the eye may see into looking any
    // way, as FindRoomsInView would over a whole turn and from straight up to
    // straight down: the rooms a turn of the head can bring into view. Leaves
    // what FindRoomsInView found for the frame as it is. An eye in no room, or a
    // scene of another size than the one built, has every room in sight.
    void FindRoomsInSight(const glm::vec3& eye, std::vector<std::uint8_t>& inSight) const;

    // The camera's viewProjection narrowed to the part of the screen the last
    // FindRoomsInView saw room through: nothing of the room shows anywhere else.
    // The whole screen for the rooms around the eye, and for every room when no
    // chains were followed.
    glm::mat4 NarrowedViewProjection(std::size_t room, const glm::mat4& viewProjection) const;

    // Orders the scene indices in order by the distance from the eye to each
    // room's box, nearest first (the rooms around the eye at distance 0). Leaves
    // an order of another size than the scene built as it is.
    void SortNearestFirst(const glm::vec3& eye, std::vector<std::size_t>& order) const;

    // The rooms one door away from a room in view (inView as FindRoomsInView
    // left it) and not in view themselves, nearest to the eye first: the ones
    // that can come into view next. None for a scene of another size than the
    // one built.
    void RoomsBeyondView(const glm::vec3& eye, const std::vector<std::uint8_t>& inView,
                         std::vector<std::size_t>& beyond) const;

  private:
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    struct Portal {
        std::size_t to = 0;
        Box opening;
    };
    // Part of the screen in normalised device coordinates; empty when low > high.
    struct ScreenRect {
        glm::vec2 low{1.0f};
        glm::vec2 high{-1.0f};
        bool Empty() const { return low.x > high.x || low.y > high.y; }
    };
    static ScreenRect WholeScreen() { return {glm::vec2(-1.0f), glm::vec2(1.0f)}; }
    // The screen rectangle that holds the opening's picture; the whole screen
    // when part of it lies about the eye's plane, where it spreads without bound.
    static ScreenRect Projected(const Box& opening, const glm::mat4& viewProjection);
    // Marks the rooms whose boxes hold the eye as reached, seen through the
    // whole screen, and stacks them to follow; false when there are none.
    bool StartAtEye(const glm::vec3& eye, std::vector<std::uint8_t>& reached, std::vector<ScreenRect>& seen,
                    std::vector<std::size_t>& stack) const;
    // Follows the doors from the stacked rooms through the openings the view
    // takes in, narrowing seen along each chain, and marks each room reached.
    void FollowPortals(const glm::mat4& viewProjection, std::vector<std::uint8_t>& reached,
                       std::vector<ScreenRect>& seen, std::vector<std::size_t>& stack) const;
    // From the eye to the room's box; 0 inside it.
    float SquaredDistance(std::size_t room, const glm::vec3& eye) const;

    std::vector<Box> rooms;
    std::vector<std::vector<Portal>> portals; // per room, one for each door
    // Kept to spare allocations each frame.
    std::vector<std::size_t> pending;
    std::vector<ScreenRect> seenThrough; // per room, the screen the chains to it leave
};

} // namespace oru::quor::Renderer::OpenGL
