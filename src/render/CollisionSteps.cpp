#include "render/OpenGLRenderer.h"

#include "collision/CollisionManager.h"
#include "collision/GameStats.h"
#include "collision/LevelCollision.h"
#include "level/Scene.h"

namespace oru::quor::Renderer::OpenGL {

namespace {

std::vector<Collision::RoomCollision> SceneCollision()
{
    std::vector<Collision::RoomCollision> rooms;
    for (Level::SceneRoom& room : Level::Scene::Instance().rooms) {
        rooms.push_back({&room.room, &room.collisionBoxes, &room.sceneTargets});
    }
    return rooms;
}

} // namespace

void OpenGLRenderer::CreateCollisionManager()
{
    collisionManager = std::make_shared<Collision::CollisionManager>();
    InitCollision();
}

void OpenGLRenderer::InitCollision()
{
    collisionManager->Init();
    Collision::AddCollisionToRooms(*collisionManager->world, SceneCollision(), Collision::RegisteredModelBoxShape);
    // A hit is registered by id; the target it belongs to lives in the scene.
    Collision::GameStats::GetInstance().markTargetHit = [](std::int32_t id) {
        Collision::MarkFirstTargetHit(SceneCollision(), id);
    };
    collisionManager->LoadHitMarkerModel();
}

void OpenGLRenderer::CleanUpCollision()
{
    // The level keeps its rooms until the next one or the end of the run, but its
    // boxes go with the world.
    Collision::ReleaseCollisionBoxes(SceneCollision());
    collisionManager->CleanUp();
}

} // namespace oru::quor::Renderer::OpenGL
