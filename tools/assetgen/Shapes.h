#pragma once

#include "ModelData.h"

#include <vector>

namespace oru::quor::AssetGen {

// One cross-section of a tube: its distance along the axis from the start
// point and its two half-widths (across the side direction, across the front).
struct Ring {
    float along;
    glm::vec2 radius;
    bool crease = false; // a hard edge: normals are not smoothed across it
};

// A solid of revolution-like shape between two points, built from rings of
// superellipse cross-sections (squareness 2 is an ellipse, larger values get
// boxier). A ring of zero radius closes an end.
struct TubeShape {
    glm::vec3 start;
    glm::vec3 end;
    glm::vec3 side{1.0f, 0.0f, 0.0f}; // hint for the first radius' direction
    std::vector<Ring> rings;
    float squareness = 2.0f;
    int segments = 24;
    float uvTile = 1.0f; // model units per texture repeat
};

// Rings for a shape closed at both ends: rounded caps of depth capStart and
// capEnd, radii blended from radiusStart to radiusEnd between them, times a
// bulge that is 1 at both ends and `bulge` in the middle.
std::vector<Ring> CappedProfile(float length, glm::vec2 radiusStart, glm::vec2 radiusEnd, float capStart, float capEnd,
                                float bulge = 1.0f, int bodyRings = 6, int capRings = 6);

// An ellipsoid with half-axes (side, along, front) as a tube profile.
std::vector<Ring> EllipsoidProfile(float halfLength, glm::vec2 radius, int rings = 16);

void AddTube(MeshPart& part, const TubeShape& shape);

// Axis-aligned box, four vertices per face with the face's own normal and the
// whole texture on each face, upright on the sides.
void AddBox(MeshPart& part, glm::vec3 centre, glm::vec3 size);

// Sphere by latitude and longitude with normals and texture coordinates.
void AddUvSphere(MeshPart& part, glm::vec3 centre, float radius, int stacks, int slices);

} // namespace oru::quor::AssetGen
