#pragma once

#include "world/GameWorld.h"

#include <memory>

namespace oru::quor::World {

// The world's player and collision world, for tests that set up their own in
// place of a level's.
class WorldParts {
  public:
    explicit WorldParts(GameWorld& target) : collisionManager(target.collisionManager), camera(target.camera) {}

    std::unique_ptr<Collision::CollisionManager>& collisionManager;
    std::unique_ptr<Camera>& camera;
};

} // namespace oru::quor::World
