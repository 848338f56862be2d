#pragma once

#include <string>

namespace oru::quor::Renderer::OpenGL {

// Starts reading every model and image the game ships (the files under the
// asset folder's models/ and textures/) on a thread of their own, while the
// window opens; the level takes them as it builds (Resources::FilePreload).
void PreloadAssetFiles();

// Ends the read-ahead once start-up is over and drops what nothing took. The
// line for the log: how many files were read ahead and how many of them used.
std::string FinishAssetPreload();

} // namespace oru::quor::Renderer::OpenGL
