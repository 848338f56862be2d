/*
 * Does the collision work that spans a whole level by walking the rooms in list order and passing
 * each one to the room and target helpers. AddCollisionToRooms has to run before
 * MarkFirstTargetHit, because until then target ids are per-room indices that repeat from room to
 * room.
 */
#include "collision/LevelCollision.h"

#include "tools/Log.h"

namespace oru::quor::Collision {

void AddCollisionToRooms(btCollisionWorld& world, const std::vector<RoomCollision>& rooms,
                         const TargetBoxShapeSource& shapeOf)
{
    LogEvent("OpenGL Renderer Add Collision to Rooms");
    // Kept outside the loop so the count runs on: rooms with 2 and 3 targets get ids 0 to 1 and 2
    // to 4.
    std::int32_t nextTargetId = 0;
    for (const RoomCollision& room : rooms) {
        AddRoomBoxes(world, *room.room, *room.collisionBoxes);
        AddTargetCollision(world, *room.sceneTargets, nextTargetId, shapeOf);
    }
}

void MarkFirstTargetHit(const std::vector<RoomCollision>& rooms, std::int32_t id)
{
    for (const RoomCollision& room : rooms) {
        for (SceneTarget& target : *room.sceneTargets) {
            if (target.id == static_cast<std::uint32_t>(id)) {
                target.hit = true;
                return;
            }
        }
    }
}

void ReleaseCollisionBoxes(const std::vector<RoomCollision>& rooms)
{
    for (const RoomCollision& room : rooms) {
        room.collisionBoxes->clear();
        for (SceneTarget& target : *room.sceneTargets) {
            target.collisionBoxes.clear();
        }
    }
}

} // namespace oru::quor::Collision
