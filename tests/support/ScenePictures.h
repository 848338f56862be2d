#pragma once

#include "collision/SceneTarget.h"
#include "level/SceneRoom.h"
#include "render/OpenGLRenderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace oru::quor::Testing {

// The scene target's picture as the window shows it, for judging how the game
// looks: what a screenshot holds and what the scene pass lit.
struct ScenePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // as shown (sRGB when gamma correction is on), top row first
    std::vector<float> gray;       // 0..1, Rec. 709 luma of rgb: what `convert -colorspace Gray` gives
    std::vector<float> luminance;  // 0..1, linear, as the scene pass lit it
    std::vector<float> depth;      // the depth buffer, 0..1, top row first

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; }
};

// Reads the picture the last frame drew into the renderer's scene target.
ScenePicture ReadScenePicture(Renderer::OpenGL::OpenGLRenderer& renderer);
bool WritePng(const ScenePicture& picture, const std::filesystem::path& path);

struct Brightness {
    float mean = 0.0f;      // of gray
    float deviation = 0.0f; // standard deviation of gray
    float clipped = 0.0f;   // share of pixels at full white
};
Brightness MeasureBrightness(const ScenePicture& picture);

// Puts the camera at eye, looking at point.
void LookAt(Renderer::OpenGL::OpenGLRenderer& renderer, const glm::vec3& eye, const glm::vec3& point);

// How a target stands out: the mean linear luminance of its own pixels (those
// that change when it is taken away) against the other pixels of its box's
// screen rectangle (what F10 outlines) grown by half its size on every side.
// Renders frames at the camera's pose; `shown` is the picture to judge, drawn
// at that pose. Not measured when the box is not wholly in the picture, too
// small, or the target hidden.
struct TargetContrast {
    bool measured = false;
    float target = 0.0f;
    float surroundings = 0.0f;
    float Ratio() const { return surroundings > 0.0f ? target / surroundings : 99.0f; }
};
TargetContrast MeasureTargetContrast(Renderer::OpenGL::OpenGLRenderer& renderer, Collision::SceneTarget& target,
                                     const ScenePicture& shown);

// A target's shadow on the floor: from a point beside the room's light, looks
// at the floor behind the target and compares, pixel by pixel, the floor the
// target darkens with the same floor with the target taken away (both at the
// frame's shadow mode). ratio is the median over the darkened pixels.
struct FloorShadow {
    bool measured = false;
    std::size_t pixels = 0;
    float ratio = 1.0f;
};
FloorShadow MeasureFloorShadow(Renderer::OpenGL::OpenGLRenderer& renderer, const Level::SceneRoom& room,
                               Collision::SceneTarget& target);

// The camera at the room's centre, facing the room's first target.
void FaceFirstTarget(Renderer::OpenGL::OpenGLRenderer& renderer, const Level::SceneRoom& room);

} // namespace oru::quor::Testing
