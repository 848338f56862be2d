#pragma once

#include "resources/Vertex.h"

#include <cstdint>
#include <vector>

namespace oru::quor::Resources {

// Merges the vertices of an indexed triangle list that are identical in every
// byte, and drops those no triangle uses. The model importer gives each
// triangle corners of its own, so a vertex shared by five triangles was
// transformed five times; merged, the software rasterizer's one vertex thread
// transforms it once. The triangles, their order and every corner's values
// stay as they were, so the mesh draws the very same picture. A list with an
// index past the vertices is left as it is.
void WeldIdenticalVertices(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);

} // namespace oru::quor::Resources
