#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

class btBoxShape;
class btCollisionObject;
class btCollisionWorld;

namespace oru::quor::Collision {

// One axis-aligned box in the collision world. The world owns neither objects nor
// shapes, so the box owns both and takes its object out of the world when it goes;
// every box must therefore go before its world.
// Neither copyable nor movable: the object's user pointer points back at the box.
class CollisionBox {
  public:
    // size is the full extent; category becomes the object's group.
    CollisionBox(btCollisionWorld* world, const glm::vec3& position, const glm::vec3& size, std::uint16_t category);
    ~CollisionBox();

    CollisionBox(const CollisionBox&) = delete;
    CollisionBox& operator=(const CollisionBox&) = delete;

    // The box whose object this is, or null for an object that is not a box's.
    static CollisionBox* FromObject(const btCollisionObject* object);

    // Moves the centre (position keeps the creation centre) and refreshes the
    // broadphase bounds, without which rays and contacts miss the box at its new place.
    void SetPosition(const glm::vec3& centre);
    glm::vec3 GetCurrentPosition() const;

    // Sets the filter of the object already in the world.
    void SetCategory(std::uint16_t newCategory, std::uint16_t mask);

    // Takes the object out of the world; the box then belongs to no world.
    void Detach();

    btCollisionWorld* world = nullptr;
    std::unique_ptr<btCollisionObject> body;
    std::unique_ptr<btBoxShape> shape;
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
    std::uint16_t category = 0;

    // Who the box belongs to, for the game rules that look boxes up from hits and overlaps.
    std::int32_t roomType = -1; // type of the room whose walls or volume this is
    std::int32_t targetId = -1; // level-wide id of the target this box belongs to
    std::string userData;       // "player" for the player's box
};

} // namespace oru::quor::Collision
