#include "render/HitMarkerSpots.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

// Which hit markers get a sphere drawn: one per spot, none out of view.

namespace {

using oru::quor::Renderer::OpenGL::markerSpotSize;
using oru::quor::Renderer::OpenGL::MarkerSpotsToDraw;

// The eye at the origin looking down -z, 60 degrees high, 16:9, 0.1 to 300.
glm::mat4 ViewProjection()
{
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 300.0f) *
           glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

constexpr float radius = 0.05f;

TEST(HitMarkerSpots, APileOfMarkersOnOneSpotIsDrawnOnceAndSpotsApartEach)
{
    const glm::vec3 target(0.3f, 0.1f, -5.0f);
    std::vector<glm::vec3> markers(256, target);
    // Within the spot's size of the pile, as a float's noise leaves repeated hits.
    markers.push_back(target + glm::vec3(0.2f * markerSpotSize));
    // A second target, and a hit a finger's width from the first.
    const glm::vec3 other(-1.0f, 0.0f, -8.0f);
    const glm::vec3 beside = target + glm::vec3(0.02f, 0.0f, 0.0f);
    markers.push_back(other);
    markers.push_back(beside);
    markers.push_back(other);

    const std::vector<glm::vec3> spots = MarkerSpotsToDraw(markers, ViewProjection(), radius);
    ASSERT_EQ(spots.size(), 3u);
    EXPECT_EQ(spots[0], target);
    EXPECT_EQ(spots[1], other);
    EXPECT_EQ(spots[2], beside);
}

TEST(HitMarkerSpots, MarkersOutOfViewAreLeftOutAndOnesReachingIntoItKept)
{
    struct Case {
        const char* where;
        glm::vec3 point;
        bool drawn;
    };
    // At 5 units the picture's upper edge is 5 * tan(30 degrees) = 2.887 up.
    const std::vector<Case> cases{
        {"ahead", {0.0f, 0.0f, -5.0f}, true},
        {"behind the eye", {0.0f, 0.0f, 5.0f}, false},
        {"far to the side", {40.0f, 0.0f, -5.0f}, false},
        {"above the picture", {0.0f, 3.2f, -5.0f}, false},
        {"centre just above, sphere reaching in", {0.0f, 2.9f, -5.0f}, true},
        {"beyond the far plane", {0.0f, 0.0f, -400.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkerSpotsToDraw({c.point}, ViewProjection(), radius).size(), c.drawn ? 1u : 0u) << c.where;
    }
}

} // namespace
