#include "Generators.h"
#include "Shapes.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace oru::quor::AssetGen {

namespace {

ModelMaterial PlainMaterial(const std::string& name, glm::vec3 colour, float shininess)
{
    ModelMaterial material;
    material.name = name;
    material.ambient = colour * 0.2f;
    material.diffuse = colour;
    material.specular = glm::vec3(0.6f);
    material.shininess = shininess;
    return material;
}

} // namespace

// A light bulb: round glass, a narrowing neck and a ribbed screw base.
void GenerateDebugLight(AssetWriter& writer)
{
    ModelData model;
    model.materials.push_back(PlainMaterial("Glass", glm::vec3(1.0f, 0.97f, 0.88f), 96.0f));
    model.materials.push_back(PlainMaterial("Base", glm::vec3(0.55f, 0.56f, 0.58f), 32.0f));

    ModelObject glass{"Bulb", {}};
    TubeShape bulb;
    bulb.start = glm::vec3(0.0f, 1.0f, 0.0f);
    bulb.end = glm::vec3(0.0f, -0.45f, 0.0f);
    bulb.segments = 32;
    // Top dome, widest just above the middle, then the neck towards the base.
    const float domeRadius = 0.7f;
    for (int i = 0; i <= 10; ++i) {
        const float angle = static_cast<float>(i) / 10.0f * 3.14159265f * 0.5f;
        bulb.rings.push_back({domeRadius * (1.0f - std::cos(angle)), glm::vec2(domeRadius * std::sin(angle))});
    }
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        const float radius = 0.3f + (domeRadius - 0.3f) * std::cos(t * 3.14159265f * 0.5f);
        bulb.rings.push_back({domeRadius + t * 0.75f, glm::vec2(radius)});
    }
    AddTube(glass.Part("Glass"), bulb);
    model.objects.push_back(std::move(glass));

    ModelObject base{"Socket", {}};
    TubeShape socket;
    socket.start = glm::vec3(0.0f, -0.45f, 0.0f);
    socket.end = glm::vec3(0.0f, -1.0f, 0.0f);
    socket.segments = 32;
    socket.rings.push_back({0.0f, glm::vec2(0.0f)});
    socket.rings.push_back({0.0f, glm::vec2(0.31f), true});
    // Three threads, each a swelling of the radius.
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        const float thread = 0.03f * std::sin(t * 3.0f * 2.0f * 3.14159265f);
        socket.rings.push_back({0.02f + t * 0.4f, glm::vec2(0.30f + thread), i == 24});
    }
    // The contact at the bottom: a cone ending in a small flat tip.
    socket.rings.push_back({0.48f, glm::vec2(0.18f)});
    socket.rings.push_back({0.55f, glm::vec2(0.08f), true});
    socket.rings.push_back({0.55f, glm::vec2(0.0f)});
    AddTube(base.Part("Base"), socket);
    model.objects.push_back(std::move(base));

    WriteModel(writer, "models/debuglight", "debuglight", std::move(model));
}

// Unit sphere; the game draws it small and plain red where a shot landed.
void GenerateHitSphere(AssetWriter& writer)
{
    ModelData model;
    model.materials.push_back(PlainMaterial("Marker", glm::vec3(1.0f, 0.0f, 0.0f), 32.0f));
    ModelObject sphere{"Sphere", {}};
    AddUvSphere(sphere.Part("Marker"), glm::vec3(0.0f), 1.0f, 16, 32);
    model.objects.push_back(std::move(sphere));
    WriteModel(writer, "models/rp3d", "sphere", std::move(model));
}

namespace {

// Letters of five by seven cells, top row first; '#' is lit.
using Glyph = std::array<const char*, 7>;
constexpr Glyph letterG{".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."};
constexpr Glyph letterO{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
constexpr Glyph letterA{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
constexpr Glyph letterL{"#....", "#....", "#....", "#....", "#....", "#....", "#####"};

// The sign's plate, in the game's units: it hangs in a door gap 3 wide.
constexpr float plateWidth = 2.4f;
constexpr float plateHeight = 0.75f;
constexpr float plateDepth = 0.04f;
// What lights up stands this far in front of the plate.
constexpr float reliefDepth = 0.015f;
constexpr float letterCell = 0.075f;
constexpr float borderInset = 0.05f;
constexpr float borderWidth = 0.03f;

// A box of the sign's lit face: on the front (side 1) as given, on the back
// (side -1) turned half round behind the plate, so it reads from there too.
void AddFaceBox(MeshPart& part, int side, glm::vec3 centre, glm::vec3 size)
{
    if (side < 0) {
        centre = glm::vec3(-centre.x, centre.y, -plateDepth - centre.z);
    }
    AddBox(part, centre, size);
}

// Each run of lit cells in a row is one box, in front of the plate.
void AddWord(MeshPart& part, int side, const std::vector<Glyph>& word)
{
    const int columns = static_cast<int>(word.size()) * 6 - 1;
    const float left = -0.5f * static_cast<float>(columns) * letterCell;
    const float top = 3.5f * letterCell;
    for (std::size_t letter = 0; letter < word.size(); ++letter) {
        for (int row = 0; row < 7; ++row) {
            const std::string cells = word[letter][row];
            for (int column = 0; column < 5;) {
                if (cells[column] != '#') {
                    ++column;
                    continue;
                }
                int end = column;
                while (end < 5 && cells[end] == '#') {
                    ++end;
                }
                const float x0 = left + static_cast<float>(static_cast<int>(letter) * 6 + column) * letterCell;
                const float x1 = x0 + static_cast<float>(end - column) * letterCell;
                const float y1 = top - static_cast<float>(row) * letterCell;
                AddFaceBox(part, side, glm::vec3(0.5f * (x0 + x1), y1 - 0.5f * letterCell, 0.5f * reliefDepth),
                           glm::vec3(x1 - x0, letterCell, reliefDepth));
                column = end;
            }
        }
    }
}

void AddBorder(MeshPart& part, int side)
{
    const float outerX = 0.5f * plateWidth - borderInset;
    const float outerY = 0.5f * plateHeight - borderInset;
    const float z = 0.5f * reliefDepth;
    for (const float edge : {-1.0f, 1.0f}) {
        AddFaceBox(part, side, glm::vec3(0.0f, edge * (outerY - 0.5f * borderWidth), z),
                   glm::vec3(2.0f * outerX, borderWidth, reliefDepth));
        AddFaceBox(part, side, glm::vec3(edge * (outerX - 0.5f * borderWidth), 0.0f, z),
                   glm::vec3(borderWidth, 2.0f * outerY - 2.0f * borderWidth, reliefDepth));
    }
}

} // namespace

// The sign over the goal room's door: a dark plate and, on both its sides, a
// border and the word GOAL. Two models, so the game can give each its own
// flat colour and draw them unlit: the letters then read in any light. Its
// front faces +z.
void GenerateGoalSign(AssetWriter& writer)
{
    {
        ModelData model;
        model.materials.push_back(PlainMaterial("Plate", glm::vec3(0.03f), 8.0f));
        ModelObject plate{"Plate", {}};
        AddBox(plate.Part("Plate"), glm::vec3(0.0f, 0.0f, -0.5f * plateDepth),
               glm::vec3(plateWidth, plateHeight, plateDepth));
        model.objects.push_back(std::move(plate));
        WriteModel(writer, "models/goalsign", "plate", std::move(model));
    }
    ModelData model;
    model.materials.push_back(PlainMaterial("Light", glm::vec3(1.0f, 0.78f, 0.15f), 8.0f));
    ModelObject face{"Face", {}};
    MeshPart& light = face.Part("Light");
    for (const int side : {1, -1}) {
        AddBorder(light, side);
        AddWord(light, side, {letterG, letterO, letterA, letterL});
    }
    model.objects.push_back(std::move(face));
    WriteModel(writer, "models/goalsign", "face", std::move(model));
}

} // namespace oru::quor::AssetGen
