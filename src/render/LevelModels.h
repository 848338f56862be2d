#pragma once

#include "collision/SceneTarget.h"

namespace oru::quor::Renderer::OpenGL {

// Loads the target's chosen model through the model registry, once per path for
// the whole run, and keeps its handle in the target. Needs a current GL context.
void LoadTargetModel(Collision::SceneTarget& target);

// The shape of the target's registered model, for its collision box.
Collision::TargetBoxShape RegisteredModelBoxShape(const Collision::SceneTarget& target);

// The hit-marker sphere, registered once per run: a small plain red sphere drawn
// with the flat colour program. Returns its registry handle. Needs a current GL context.
std::uint32_t LoadHitMarkerModel();

} // namespace oru::quor::Renderer::OpenGL
