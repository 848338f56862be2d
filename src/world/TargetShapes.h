#pragma once

#include "collision/SceneTarget.h"

namespace oru::quor::World {

// The targets' boxes from their model files alone, without a window: each file
// is read once a run. The same boxes as the loaded models give, so a world with
// and one without a window step alike. A file that cannot be read gives a box
// of no size, as its model would.
Collision::TargetBoxShapeSource TargetShapesFromFiles();

} // namespace oru::quor::World
