#pragma once

#include <array>

namespace oru::tools {

// Constant vertex tables of simple shapes, non-indexed triangle lists.
struct BasicGeometry {
    // Full-screen quad in clip space; v grows upwards, so a rendered texture shows upright.
    static const std::array<float, 24> quadVertices;
    // Cube from -1 to 1, every triangle counter-clockwise seen from inside.
    static const std::array<float, 108> skyboxVertices;
    // 10 by 10 floor square at height -0.5, texture repeated twice per side.
    static const std::array<float, 30> planeVertices;
    // Unit cube centred on the origin with normals; mixed winding, draw without culling.
    static const std::array<float, 288> cubeVertsTexNorm;
    static const std::array<float, 180> cubeVertsTex;
};

} // namespace oru::tools
