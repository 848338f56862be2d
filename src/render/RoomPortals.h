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
// much of it the view frustum takes in. The test keeps a room that may not be seen
// (openings are not narrowed along the chain) but never drops one that is.
class RoomPortals {
  public:
    // Finds the rooms across each door, matched by their centres, and the
    // openings between them. rooms is in scene order.
    void Build(const std::vector<oru::pcg::Room>& rooms);

    // Sets inView[i] to 1 for every room the eye may see into and 0 for the rest.
    // An eye in no room (flying outside the floor), or a scene of another size
    // than the one built, finds every room in view.
    void FindRoomsInView(const glm::vec3& eye, const ViewFrustum& frustum, std::vector<std::uint8_t>& inView);

    // Orders the scene indices in order by the distance from the eye to each
    // room's box, nearest first (the rooms around the eye at distance 0). Leaves
    // an order of another size than the scene built as it is.
    void SortNearestFirst(const glm::vec3& eye, std::vector<std::size_t>& order) const;

  private:
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    struct Portal {
        std::size_t to = 0;
        Box opening;
    };

    std::vector<Box> rooms;
    std::vector<std::vector<Portal>> portals; // per room, one for each door
    std::vector<std::size_t> pending;         // kept to spare an allocation each frame
};

} // namespace oru::quor::Renderer::OpenGL
