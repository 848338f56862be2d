#pragma once

#include "render/GameWindow.h"
#include "render/Programs.h"
#include "resources/VertexBuffer.h"

#include <glm/glm.hpp>

namespace oru::quor::Level {
class SceneRoom;
}

namespace oru::quor::Renderer::OpenGL {

// What the debug switches add to the picture: wire-frame outlines of boxes (the
// collision boxes of rooms, the bounds of target models) and the crosshair. The
// outlines are drawn from the boxes' own position and size with one shared
// unit box, so nothing per box lives on the GPU. The buffers are made on first
// use. Move-only: they are freed with it.
class DebugDrawing {
  public:
    // The outline of the box of full size around centre, placed by model, with
    // a dot at its centre: view, projection, model and drawColor of simple are set.
    void DrawBox(const Resources::Shader& simple, const glm::mat4& view, const glm::mat4& projection,
                 const glm::mat4& model, const glm::vec3& centre, const glm::vec3& size, const glm::vec3& colour);
    // The room's collision boxes: the start plane green, the rest red.
    void DrawCollisionBoxes(const Resources::Shader& simple, const Level::SceneRoom& room, const glm::mat4& view,
                            const glm::mat4& projection);
    // A dot and four arms at the centre of a picture of the given size, in front
    // of everything; lines size pixels wide, arms and dot growing with them.
    void DrawCrosshair(const Resources::Shader& simple, const PictureSize& picture, const glm::vec3& colour, int size);
    // Right after DrawCrosshair, with its colour and size: the mark of a hit
    // around it, four diagonal ticks for a target hit now, a square for one
    // hit before.
    void DrawHitMark(const Resources::Shader& simple, const glm::vec3& colour, int size, bool repeatHit);

  private:
    Resources::VertexBuffer boxCentre;
    Resources::VertexBuffer boxLines;
    Resources::VertexBuffer crosshairCentre;
    Resources::VertexBuffer crosshairArms;
    Resources::VertexBuffer hitTicks;
    Resources::VertexBuffer repeatHitSquare;
    // What the arms were made for: a new picture size or crosshair size remakes them.
    PictureSize crosshairPicture{};
    int crosshairSize = 0;
};

} // namespace oru::quor::Renderer::OpenGL
