#include "Generators.h"
#include "Shapes.h"

#include <cmath>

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

} // namespace oru::quor::AssetGen
