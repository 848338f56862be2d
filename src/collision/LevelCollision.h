#pragma once

#include "collision/RoomBoxes.h"
#include "collision/SceneTarget.h"

#include "oru/pcg/Room.h"

#include <cstdint>
#include <vector>

class btCollisionWorld;

namespace oru::quor::Collision {

// What the collision world is built from and acts on in one room of the level:
// the room's record, the list that owns its boxes and its targets. The level owns
// all three; these point into it.
struct RoomCollision {
    const oru::pcg::Room* room = nullptr;
    CollisionBoxList* collisionBoxes = nullptr;
    std::vector<SceneTarget>* sceneTargets = nullptr;
};

// For each room in order: its walls, then (start and goal rooms) its volume and
// start plane into its boxes; its targets' boxes with level-wide ids counted from
// 0 over the whole level.
void AddCollisionToRooms(btCollisionWorld& world, const std::vector<RoomCollision>& rooms,
                         const TargetBoxShapeSource& shapeOf);

// Marks the first target with this id, in room order, as hit: it stops swinging
// and is drawn hit. Later targets with the same id are left alone.
void MarkFirstTargetHit(const std::vector<RoomCollision>& rooms, std::int32_t id);

// Releases every box of the rooms and of their targets.
void ReleaseCollisionBoxes(const std::vector<RoomCollision>& rooms);

} // namespace oru::quor::Collision
