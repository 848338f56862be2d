#include "render/WayMarkDrawing.h"

#include "render/Programs.h"
#include "resources/ModelRegistry.h"
#include "tools/AssetPath.h"

#include <GL/glew.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace oru::quor::Renderer::OpenGL {

namespace {

// The band: a bright core and, added on top of the floor around it, a glow of
// layers, widest first, so it reads as light on the floor rather than paint.
const glm::vec3 bandCore(0.35f, 1.0f, 1.0f);
const glm::vec3 bandGlow(0.0f, 0.07f, 0.08f);
constexpr std::array<float, 6> glowWidths{4.0f, 3.3f, 2.7f, 2.2f, 1.8f, 1.4f}; // times the core's width
// Over the band a curtain of light fades out upwards, layer on layer: it shows
// where the game starts while the band on the floor is still below the view.
const glm::vec3 curtainGlow(0.0f, 0.04f, 0.05f);
constexpr std::array<float, 4> curtainHeights{1.0f, 0.65f, 0.4f, 0.2f};

const glm::vec3 signPlateColour(0.03f, 0.03f, 0.035f);
const glm::vec3 signLightColour(1.0f, 0.78f, 0.15f);

// A unit square in the xz plane around the origin, facing up, then one standing
// on the origin in the xy plane.
constexpr std::array<float, 36> unitSquares{
    -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, -0.5f, -0.5f, 0.0f, -0.5f, -0.5f, 0.0f, 0.5f, 0.5f,  0.0f, 0.5f,
    -0.5f, 0.0f, 0.0f,  0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 0.0f,  -0.5f, 0.0f, 0.0f,  0.5f,  1.0f, 0.0f, -0.5f, 1.0f, 0.0f,
};
constexpr GLint floorSquare = 0;
constexpr GLint standingSquare = 6;

// The sign's models, loaded once a run and drawn in one flat colour each.
std::optional<std::uint32_t> LoadSignModel(const char* path, const glm::vec3& colour)
{
    auto& registry = Resources::ModelRegistry::Instance();
    const std::string fullPath = GetAssetPath(path);
    if (const auto known = registry.FindByPath(fullPath)) {
        return *known;
    }
    Resources::Model model(fullPath, glm::vec3(1.0f), static_cast<int>(ShaderProgram::Simple), 0.0f);
    // A missing file has been reported by the model; the sign is then left out.
    if (model.meshes.empty()) {
        return std::nullopt;
    }
    for (Resources::Mesh& mesh : model.meshes) {
        mesh.color = colour;
        mesh.useColor = true;
    }
    return registry.Add(std::move(model));
}

} // namespace

void WayMarkDrawing::Build(const std::vector<oru::pcg::Room>& rooms)
{
    band = Level::StartBandPlacement(rooms);
    signs = Level::GoalSignPlacements(rooms);
    if (unitQuad.Empty()) {
        unitQuad = Resources::VertexBuffer::Positions(unitSquares);
    }
    // Once a run: a missing model is reported once, not at every new level.
    if (!signModelsLoaded) {
        signModelsLoaded = true;
        plateModel = LoadSignModel("models/goalsign/plate.obj", signPlateColour);
        faceModel = LoadSignModel("models/goalsign/face.obj", signLightColour);
    }
}

void WayMarkDrawing::Draw(const FrameState& frame, const Resources::Shader& simple) const
{
    simple.Use();
    simple.SetMat4("view", frame.view);
    simple.SetMat4("projection", frame.projection);
    DrawBand(simple);
    DrawSigns(simple);
}

void WayMarkDrawing::DrawBand(const Resources::Shader& simple) const
{
    if (!band || unitQuad.Empty()) {
        return;
    }
    // Whichever way the band runs, its width is across the start plane.
    const bool acrossX = band->size.x > band->size.y;
    const float length = acrossX ? band->size.x : band->size.y;
    const float width = acrossX ? band->size.y : band->size.x;
    // The squares run along x; a band along z is turned a quarter round.
    const glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), band->centre),
                                         acrossX ? 0.0f : glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    const auto onFloor = [&](float widthScale) {
        return glm::scale(placed, glm::vec3(length, 1.0f, width * widthScale));
    };
    unitQuad.Bind();
    // Pulled towards the eye, so the floor never shows through at a glancing view.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    // The glows add light to what lies behind them and hide nothing.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    simple.SetVec3("drawColor", bandGlow);
    for (const float scale : glowWidths) {
        simple.SetMat4("model", onFloor(scale));
        glDrawArrays(GL_TRIANGLES, floorSquare, 6);
    }
    simple.SetVec3("drawColor", curtainGlow);
    for (const float height : curtainHeights) {
        simple.SetMat4("model", glm::scale(placed, glm::vec3(length, height, 1.0f)));
        glDrawArrays(GL_TRIANGLES, standingSquare, 6);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    simple.SetVec3("drawColor", bandCore);
    simple.SetMat4("model", onFloor(1.0f));
    glDrawArrays(GL_TRIANGLES, floorSquare, 6);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void WayMarkDrawing::DrawSigns(const Resources::Shader& simple) const
{
    if (signs.empty() || !plateModel || !faceModel) {
        return;
    }
    auto& registry = Resources::ModelRegistry::Instance();
    for (const Level::DoorSign& sign : signs) {
        // The models face +z; turned about the vertical to face out of the room.
        const float yaw = std::atan2(sign.facing.x, sign.facing.z);
        const glm::mat4 model =
            glm::rotate(glm::translate(glm::mat4(1.0f), sign.centre), yaw, glm::vec3(0.0f, 1.0f, 0.0f));
        simple.SetMat4("model", model);
        for (const std::uint32_t id : {*plateModel, *faceModel}) {
            for (const Resources::Mesh& mesh : registry.Get(id).meshes) {
                mesh.Draw(simple.Id(), 0, false);
            }
        }
    }
}

} // namespace oru::quor::Renderer::OpenGL
