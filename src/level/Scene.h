#pragma once

#include "level/SceneRoom.h"

#include <vector>

namespace oru::quor::Level {

// The rooms of the current level, in the order the generator returned them.
// Emptying rooms releases everything the level owned on the GPU; shared textures
// and registry models stay.
class Scene {
  public:
    static Scene& Instance();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::vector<SceneRoom> rooms;

  private:
    Scene() = default;
    ~Scene() = default;
};

} // namespace oru::quor::Level
