/*
 * Builds an armoured humanoid figure out of overlapping closed tubes and writes it as a model
 * together with the texture maps of its four materials. Body-part functions describe each tube as
 * a Piece, mostly through Limb and Blob, and Add turns it into mesh under the material's name.
 * GenerateSuit first writes the maps and material entries, then collects the body parts, and only
 * then measures and scales the whole, so the dimensions in the body-part functions are all
 * unscaled metres.
 */
#include "Generators.h"
#include "ModelMaterials.h"
#include "Shapes.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace oru::quor::AssetGen {

namespace {

// The figure is laid out in metres, facing +z with its left side towards +x,
// then scaled so that it stands exactly this tall with its feet at y = 0.
constexpr float suitHeight = 19.9f;

// The name links geometry to material: Add files mesh under it and MaterialFor gives the same name
// to the material entry, so both must keep reading it from here.
struct SuitMaterial {
    const char* name;
    const char* file; // prefix of its texture files
    float uvTile;     // metres per texture repeat
    float shininess;
    int mapSize;
    // Called with mapSize, the edge length in texels of the square layers it paints.
    MaterialLayers (*make)(int);
};

constexpr SuitMaterial armour{"Armour", "armour", 0.90f, 64.0f, 512, MakeArmourPlates};
constexpr SuitMaterial accent{"Accent", "accent", 0.50f, 32.0f, 256, MakeAccentPlates};
constexpr SuitMaterial undersuit{"Undersuit", "undersuit", 0.20f, 12.0f, 256, MakeUndersuitFabric};
constexpr SuitMaterial visor{"Visor", "visor", 0.25f, 128.0f, 256, MakeVisorGlass};

// Ring distances run from start, so the profile's length has to equal the distance from start to
// end. The field order matters, as pieces are brace-initialised by position: side comes last, and
// setting it means spelling out rings and squareness too.
struct Piece {
    glm::vec3 start;
    glm::vec3 end;
    std::vector<Ring> rings;
    float squareness = 2.0f;
    glm::vec3 side{1.0f, 0.0f, 0.0f};
};

void Add(ModelObject& object, const SuitMaterial& material, const Piece& piece, int segments = 28)
{
    TubeShape shape;
    shape.start = piece.start;
    shape.end = piece.end;
    shape.side = piece.side;
    shape.rings = piece.rings;
    shape.squareness = piece.squareness;
    shape.segments = segments;
    shape.uvTile = material.uvTile;
    AddTube(object.Part(material.name), shape);
}

// A rounded limb segment between two joints.
Piece Limb(glm::vec3 from, glm::vec3 to, glm::vec2 radiusFrom, glm::vec2 radiusTo, float bulge = 1.0f,
           float squareness = 2.0f)
{
    // Taking the length from the joints keeps the profile and the axis in step. Each cap is 0.6 of
    // the smaller half-width at its end: radii of 0.05 and 0.044 give caps 0.03 and 0.0264 deep.
    const float length = glm::length(to - from);
    const float capFrom = std::min(radiusFrom.x, radiusFrom.y) * 0.6f;
    const float capTo = std::min(radiusTo.x, radiusTo.y) * 0.6f;
    return {from, to, CappedProfile(length, radiusFrom, radiusTo, capFrom, capTo, bulge), squareness};
}

// An ellipsoid around `centre`: half-height `halfHeight`, half-widths across x and z.
Piece Blob(glm::vec3 centre, float halfHeight, glm::vec2 radius, float squareness = 2.0f)
{
    return {centre - glm::vec3(0.0f, halfHeight, 0.0f), centre + glm::vec3(0.0f, halfHeight, 0.0f),
            EllipsoidProfile(halfHeight, radius), squareness};
}

ModelObject Head()
{
    ModelObject head{"Head", {}};
    Add(head, armour, Blob({0.0f, 1.64f, 0.0f}, 0.135f, {0.11f, 0.125f}), 32);
    // Set forward so that it breaks through the helmet only in front: it reaches z = 0.058 + 0.078
    // = 0.136 against the helmet's 0.125, while its half-width of 0.088 stays within 0.11.
    Add(head, visor, Blob({0.0f, 1.645f, 0.058f}, 0.05f, {0.088f, 0.078f}, 2.6f), 32);
    // A low crest from brow to nape.
    Piece crest{{0.0f, 1.72f, 0.10f}, {0.0f, 1.72f, -0.13f}, {}, 2.0f, {1.0f, 0.0f, 0.0f}};
    // The axis runs along z here, so the second half-width is the vertical one. The length 0.23 is
    // the span from z = 0.10 to -0.13 and must change with those points.
    crest.rings = CappedProfile(0.23f, {0.018f, 0.05f}, {0.018f, 0.05f}, 0.05f, 0.07f, 1.1f);
    Add(head, accent, crest, 16);
    for (const float s : {-1.0f, 1.0f}) {
        // This axis lies along x, so the default side hint would be parallel to it; y is used
        // instead. Multiplying both x values by s makes each ear grow outwards, with its wide end
        // at the head.
        Piece ear{{s * 0.095f, 1.63f, -0.01f}, {s * 0.128f, 1.63f, -0.01f}, {}, 2.0f, {0.0f, 1.0f, 0.0f}};
        ear.rings = CappedProfile(0.033f, {0.042f, 0.042f}, {0.034f, 0.034f}, 0.004f, 0.01f);
        Add(head, accent, ear, 20);
    }
    return head;
}

ModelObject Torso()
{
    ModelObject torso{"Torso", {}};
    Add(torso, armour, Limb({0.0f, 0.85f, 0.0f}, {0.0f, 1.02f, 0.0f}, {0.17f, 0.11f}, {0.155f, 0.10f}, 1.0f, 3.0f));
    // Reaches into the armour at both ends, from 0.97 below the hip piece's top at 1.02 up to 1.19
    // above the chest's start at 1.12, so no gap opens at the waist.
    Add(torso, undersuit, Limb({0.0f, 0.97f, 0.0f}, {0.0f, 1.19f, 0.0f}, {0.13f, 0.09f}, {0.15f, 0.10f}));
    Add(torso, armour, Limb({0.0f, 1.12f, 0.005f}, {0.0f, 1.47f, 0.0f}, {0.16f, 0.11f}, {0.19f, 0.115f}, 1.08f, 3.0f),
        32);
    Add(torso, undersuit, Limb({0.0f, 1.42f, 0.0f}, {0.0f, 1.56f, 0.0f}, {0.055f, 0.055f}, {0.05f, 0.05f}));
    // A breastplate, a collar ring, a belt and a plate over the stomach.
    Add(torso, armour, Blob({0.0f, 1.34f, 0.045f}, 0.095f, {0.175f, 0.08f}, 4.0f), 32);
    Add(torso, armour,
        Limb({0.0f, 1.44f, -0.005f}, {0.0f, 1.5f, -0.005f}, {0.10f, 0.085f}, {0.085f, 0.07f}, 1.0f, 2.4f));
    Add(torso, accent, Limb({0.0f, 0.99f, 0.0f}, {0.0f, 1.04f, 0.0f}, {0.155f, 0.105f}, {0.15f, 0.10f}, 1.0f, 3.0f),
        32);
    Add(torso, armour, Blob({0.0f, 1.11f, 0.075f}, 0.045f, {0.085f, 0.035f}, 4.0f));
    // A boxy slab on the back, spanning about z = -0.175 to -0.075, so its front is sunk into the
    // chest piece.
    Add(torso, accent,
        Limb({0.0f, 1.17f, -0.125f}, {0.0f, 1.42f, -0.125f}, {0.12f, 0.05f}, {0.12f, 0.05f}, 1.0f, 5.0f));
    return torso;
}

// The sign s mirrors the arm: 1 puts it at +x, the figure's left, and -1 at the right. Only x
// values take it.
ModelObject Arm(const char* name, float s)
{
    ModelObject arm{name, {}};
    Add(arm, accent, Blob({s * 0.235f, 1.435f, 0.0f}, 0.065f, {0.10f, 0.095f}, 2.4f));
    Add(arm, undersuit, Limb({s * 0.225f, 1.42f, 0.0f}, {s * 0.27f, 1.12f, 0.0f}, {0.05f, 0.05f}, {0.044f, 0.044f}));
    // The sleeve's half-widths exceed the undersuit's by several millimetres; at equal size the
    // two surfaces would coincide and flicker.
    Add(arm, armour, Limb({s * 0.238f, 1.31f, 0.0f}, {s * 0.258f, 1.18f, 0.0f}, {0.058f, 0.056f}, {0.054f, 0.052f}));
    Add(arm, armour,
        Limb({s * 0.27f, 1.14f, 0.0f}, {s * 0.30f, 0.88f, 0.02f}, {0.05f, 0.05f}, {0.043f, 0.04f}, 1.1f, 2.6f));
    Add(arm, accent, Limb({s * 0.295f, 0.92f, 0.017f}, {s * 0.30f, 0.88f, 0.02f}, {0.048f, 0.046f}, {0.046f, 0.044f}));
    Add(arm, undersuit,
        Limb({s * 0.30f, 0.89f, 0.02f}, {s * 0.31f, 0.76f, 0.025f}, {0.03f, 0.045f}, {0.024f, 0.04f}, 1.05f, 3.0f), 20);
    return arm;
}

ModelObject Leg(const char* name, float s)
{
    const float x = s * 0.105f;
    ModelObject leg{name, {}};
    // Heel to toe along z, so the second half-width is the height: 0.06 around an axis at y = 0.06
    // puts the sole at about y = 0.
    Piece boot{{x, 0.06f, -0.09f}, {x, 0.06f, 0.19f}, {}, 5.0f, {1.0f, 0.0f, 0.0f}};
    boot.rings = CappedProfile(0.28f, {0.058f, 0.06f}, {0.052f, 0.05f}, 0.03f, 0.06f);
    Add(leg, armour, boot);
    Add(leg, armour, Limb({x, 0.06f, 0.0f}, {x, 0.5f, 0.0f}, {0.058f, 0.062f}, {0.062f, 0.066f}, 1.15f, 2.4f));
    Add(leg, accent, Blob({x, 0.5f, 0.045f}, 0.055f, {0.05f, 0.035f}));
    Add(leg, undersuit, Limb({x, 0.48f, 0.0f}, {x, 0.93f, 0.0f}, {0.065f, 0.065f}, {0.085f, 0.085f}, 1.08f));
    // Shifted forward, the thigh plate covers the front but leaves the undersuit showing behind:
    // near its lower end its back is at z = 0.018 - 0.062 = -0.044, inside the cloth's -0.065.
    Add(leg, armour, Limb({x, 0.6f, 0.018f}, {x, 0.9f, 0.015f}, {0.072f, 0.062f}, {0.088f, 0.072f}, 1.0f, 2.4f));
    return leg;
}

ModelMaterial MaterialFor(const SuitMaterial& material)
{
    const std::string prefix = material.file;
    ModelMaterial result;
    result.name = material.name;
    result.specular = glm::vec3(1.0f);
    result.shininess = material.shininess;
    // Bare file names without the folder; GenerateSuit adds it when writing the maps.
    result.diffuseMap = prefix + "_diffuse.png";
    result.specularMap = prefix + "_specular.png";
    result.normalMap = prefix + "_normal.png";
    return result;
}

} // namespace

void GenerateSuit(AssetWriter& writer)
{
    const std::string folder = "models/nanosuit";
    ModelData model;
    for (const SuitMaterial* material : {&armour, &accent, &undersuit, &visor}) {
        const ModelMaterial entry = MaterialFor(*material);
        WriteMaterialMaps(writer, "Suit", material->make(material->mapSize), folder + "/" + entry.diffuseMap,
                          folder + "/" + entry.normalMap, folder + "/" + entry.specularMap);
        model.materials.push_back(entry);
    }

    model.objects.push_back(Head());
    model.objects.push_back(Torso());
    model.objects.push_back(Arm("ArmLeft", 1.0f));
    model.objects.push_back(Arm("ArmRight", -1.0f));
    model.objects.push_back(Leg("LegLeft", 1.0f));
    model.objects.push_back(Leg("LegRight", -1.0f));

    // Measured once every part is in, since any piece may set the extremes. The offset is
    // multiplied by scale because it applies to already scaled points: the lowest point lands at
    // min.y * scale - min.y * scale = 0. A figure about 1.78 m tall gets a scale of roughly 11.2.
    // In x and z the box is centred on the origin.
    const Bounds bounds = ComputeBounds(model);
    const float scale = suitHeight / (bounds.max.y - bounds.min.y);
    const glm::vec3 centre = (bounds.min + bounds.max) * 0.5f;
    ScaleAndMove(model, scale, glm::vec3(-centre.x * scale, -bounds.min.y * scale, -centre.z * scale));
    WriteModel(writer, folder, "nanosuit", std::move(model));
}

} // namespace oru::quor::AssetGen
