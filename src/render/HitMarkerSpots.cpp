#include "render/HitMarkerSpots.h"

#include "render/ViewFrustum.h"

#include <algorithm>
#include <cmath>

namespace oru::quor::Renderer::OpenGL {

std::vector<glm::vec3> MarkerSpotsToDraw(const std::vector<glm::vec3>& markers, const glm::mat4& viewProjection,
                                         float radius)
{
    std::vector<glm::vec3> spots;
    std::vector<glm::ivec3> cells;
    const ViewFrustum view(viewProjection);
    const glm::vec3 reach(radius);
    for (const glm::vec3& point : markers) {
        if (!view.Intersects(point - reach, point + reach)) {
            continue;
        }
        const glm::ivec3 cell(glm::floor(point / markerSpotSize + 0.5f));
        // At most the game's cap of markers a frame: a search through those
        // drawn so far is cheaper than keeping a hash set.
        if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
            continue;
        }
        cells.push_back(cell);
        spots.push_back(point);
    }
    return spots;
}

} // namespace oru::quor::Renderer::OpenGL
