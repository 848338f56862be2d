#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace oru::quor::Renderer::OpenGL {

// Of the game's hit markers, the ones worth a draw: those whose sphere (of
// radius about their point) can reach the picture of viewProjection, each spot
// once. A target hit again and again stands still once hit, so its markers pile
// up on one point: the game keeps every one, but one sphere there looks the
// same as hundreds drawn over each other, which cost a frame several times over
// on the software rasterizer. Points within spotSize of each other along every
// axis count as one spot; the order of the markers is kept.
std::vector<glm::vec3> MarkerSpotsToDraw(const std::vector<glm::vec3>& markers, const glm::mat4& viewProjection,
                                         float radius);

// Markers this close share a spot: far under a pixel at any distance a shot reaches.
inline constexpr float markerSpotSize = 0.001f;

} // namespace oru::quor::Renderer::OpenGL
