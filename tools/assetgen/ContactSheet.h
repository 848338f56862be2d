#pragma once

#include "AssetWriter.h"

#include <string>

namespace oru::quor::AssetGen {

// One PNG showing every written image by group (the skybox unfolded as a
// cross, so its seams can be checked by eye) and a lit view of each model.
void WriteContactSheet(const AssetWriter& writer, const std::string& path);

} // namespace oru::quor::AssetGen
