/*
 * Holds the one scene, created on the first Instance call.
 */
#include "level/Scene.h"

namespace oru::quor::Level {

Scene& Scene::Instance()
{
    static Scene scene;
    return scene;
}

} // namespace oru::quor::Level
