#pragma once

#include "AssetWriter.h"
#include "Image.h"

namespace oru::quor::AssetGen {

// A small software-rendered, lit view of a written model, textured with the
// thumbnails of its maps, for judging the models on the contact sheet.
Image RenderModelPreview(const AssetWriter& writer, const WrittenModel& model, int size);

} // namespace oru::quor::AssetGen
