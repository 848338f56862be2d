#include "ModelMaterials.h"
#include "Noise.h"

#include <glm/common.hpp>

#include <cmath>

namespace oru::quor::AssetGen {

namespace {

// Staggered armour plates: rows of plates, every other row shifted by half a
// plate, with grooves between them. Returns how far inside a plate the texel
// is (0 in the groove, 1 on the face) and the plate's own random value.
struct PlateSample {
    float inside;
    float edge; // 1 on the bevel, 0 elsewhere
    float pick;
    glm::vec2 local; // from the plate's centre
    glm::vec2 half;
};

PlateSample StaggeredPlate(int x, int y, glm::vec2 plate, glm::ivec2 count, float groove, float bevel,
                           std::uint32_t seed)
{
    glm::vec2 texel(x + 0.5f + plate.x * 0.25f, y + 0.5f + plate.y * 0.5f);
    const int row = (static_cast<int>(texel.y / plate.y) % count.y + count.y) % count.y;
    if (row % 2 == 1) {
        texel.x += plate.x * 0.5f;
    }
    const GridCell cell = CellOf(texel, plate, count);
    PlateSample sample{};
    sample.local = cell.local - plate * 0.5f;
    sample.half = plate * 0.5f - glm::vec2(groove);
    const float distance = RoundedRectDistance(sample.local, sample.half, bevel);
    sample.inside = Bevel(distance, bevel);
    sample.edge = 4.0f * sample.inside * (1.0f - sample.inside);
    sample.pick = Random01(static_cast<std::uint32_t>(cell.index.x), static_cast<std::uint32_t>(cell.index.y), seed);
    return sample;
}

MaterialLayers EmptyLayers(int size)
{
    return MaterialLayers{Image(size, size), HeightField(size, size), Image(size, size), Image(size, size)};
}

} // namespace

MaterialLayers MakeArmourPlates(int size)
{
    const float k = static_cast<float>(size) / 512.0f;
    const glm::ivec2 count(2, 2);
    const glm::vec2 plate(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);

    MaterialLayers layers = EmptyLayers(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            const PlateSample s = StaggeredPlate(x, y, plate, count, 1.5f * k, 4.0f * k, 71u);

            // Each plate gets one of a few details: a raised inner panel, a
            // pair of vents, or a chamfered corner cut, all with bolts.
            const int kind = static_cast<int>(s.pick * 3.0f);
            const float innerDistance = RoundedRectDistance(s.local, s.half - glm::vec2(22.0f * k), 10.0f * k);
            const float inner = kind == 0 ? Bevel(innerDistance, 4.0f * k) : 0.0f;
            const glm::vec2 ventLocal(s.local.x, std::fabs(s.local.y) - s.half.y * 0.35f);
            const float ventDistance = RoundedRectDistance(ventLocal, glm::vec2(s.half.x * 0.55f, 5.0f * k), 5.0f * k);
            const float vent = kind == 1 ? Bevel(ventDistance, 2.0f * k) : 0.0f;
            const float slats = vent * (0.5f + 0.5f * std::cos((s.local.x / (6.0f * k)) * 3.14159265f));
            const float cut = (s.local.x + s.local.y) - (s.half.x + s.half.y) * 0.55f;
            const float chamfer = kind == 2 ? glm::smoothstep(-1.5f * k, 1.5f * k, cut) : 0.0f;
            const glm::vec2 boltOffset = glm::abs(s.local) - (s.half - glm::vec2(9.0f * k));
            const float bolt = Bevel(glm::length(boltOffset) - 3.0f * k, 1.5f * k);

            const float brushed = TileableFbm(uv, glm::ivec2(128, 4), 3, 72u);
            const float wearMask = glm::smoothstep(0.1f, 0.5f, TileableFbm(uv, 16, 4, 73u));
            const float grime = TileableFbm(uv, 6, 4, 74u);

            layers.height.At(x, y) = s.inside * (4.0f * k) + inner * (2.0f * k) - vent * (1.5f * k) -
                                     slats * (1.5f * k) - chamfer * (1.2f * k) + bolt * (1.2f * k) +
                                     brushed * 0.08f * k;

            const float wear = glm::clamp((s.edge + inner * (1.0f - inner) * 4.0f) * wearMask, 0.0f, 1.0f);
            // Signal yellow plates, worn to white at the edges: a colour no room has.
            glm::vec3 metal = glm::vec3(1.0f, 0.90f, 0.10f) * (0.95f + 0.05f * s.pick);
            metal *= 0.95f + 0.03f * brushed + 0.02f * grime;
            metal = glm::mix(metal, glm::vec3(1.0f, 0.86f, 0.20f), inner);
            metal = glm::mix(metal, glm::vec3(0.80f, 0.60f, 0.04f), chamfer);
            metal = glm::mix(metal, Grey(0.95f), wear * 0.7f);
            metal = glm::mix(metal, glm::vec3(0.45f, 0.34f, 0.04f), slats * 0.8f);
            metal = glm::mix(metal, Grey(0.9f), bolt);
            layers.albedo.At(x, y) = glm::mix(glm::vec3(0.45f, 0.34f, 0.04f), metal, s.inside);

            const float shine = 0.55f + 0.1f * brushed + 0.35f * wear + 0.2f * bolt - 0.4f * slats;
            layers.specular.At(x, y) = Grey(glm::mix(0.05f, shine, s.inside));
            // Hi-vis paint: the raised panels fully, the rest of each plate's
            // face faintly; not where it wore off, nor in the grooves.
            layers.paint.At(x, y) = Grey(s.inside * (1.0f - wear) * glm::mix(0.35f, 1.0f, inner));
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

MaterialLayers MakeAccentPlates(int size)
{
    const float k = static_cast<float>(size) / 256.0f;
    const glm::ivec2 count(1, 2);
    const glm::vec2 plate(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);

    MaterialLayers layers = EmptyLayers(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            const PlateSample s = StaggeredPlate(x, y, plate, count, 1.2f * k, 3.0f * k, 81u);
            // A band across each plate, like a unit marking.
            const float bandPosition = s.local.y / s.half.y;
            const float band =
                glm::smoothstep(0.42f, 0.45f, bandPosition) * (1.0f - glm::smoothstep(0.6f, 0.63f, bandPosition));
            const float chipNoise = TileableFbm(uv, 12, 5, 82u);
            // Paint flakes off first along the bevels, then in patches.
            const float chipped = glm::smoothstep(0.55f, 0.6f, chipNoise + s.edge * 0.5f);
            const float fine = TileableFbm(uv, 64, 3, 83u);

            layers.height.At(x, y) = s.inside * (3.0f * k) - chipped * 0.4f * k + fine * 0.06f * k;
            // White markings with an orange band across each plate.
            glm::vec3 paint = Grey(0.96f) * (0.96f + 0.03f * s.pick + 0.01f * fine);
            paint = glm::mix(paint, glm::vec3(1.0f, 0.45f, 0.04f), band);
            paint = glm::mix(paint, glm::vec3(0.80f, 0.80f, 0.78f), chipped);
            layers.albedo.At(x, y) = glm::mix(glm::vec3(0.55f, 0.50f, 0.40f), paint, s.inside);
            layers.specular.At(x, y) = Grey(glm::mix(0.04f, 0.35f + 0.45f * chipped, s.inside));
            // The markings are hi-vis paint, the orange band brightest, where not chipped.
            layers.paint.At(x, y) = Grey(s.inside * (1.0f - chipped) * glm::mix(0.6f, 1.0f, band));
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

MaterialLayers MakeUndersuitFabric(int size)
{
    const float k = static_cast<float>(size) / 256.0f;
    const float ribPeriod = 16.0f * k;

    MaterialLayers layers = EmptyLayers(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            // Padded ribs across the limb with a fine woven texture on top.
            // Half a rib of offset keeps the creases between ribs off the edges.
            const float phase = std::fmod(y + 0.5f + ribPeriod * 0.5f, ribPeriod) / ribPeriod;
            const float rib = std::pow(std::sin(phase * 3.14159265f), 0.6f);
            const float weaveX = std::sin((x + 0.5f) * 3.14159265f * 0.5f / k);
            const float weaveY = std::sin((y + 0.5f) * 3.14159265f * 0.5f / k);
            const float weave = weaveX * weaveY;
            const float mottle = TileableFbm(uv, 8, 4, 91u);

            layers.height.At(x, y) = rib * 2.2f * k + weave * 0.15f * k;
            // Bright orange, so even the joints between the plates stand out.
            glm::vec3 cloth = glm::vec3(1.0f, 0.58f, 0.08f) * (0.85f + 0.15f * rib + 0.04f * mottle);
            layers.albedo.At(x, y) = cloth;
            layers.specular.At(x, y) = Grey(0.10f + 0.15f * rib + 0.03f * weave);
        }
    }
    return layers;
}

MaterialLayers MakeVisorGlass(int size)
{
    const float k = static_cast<float>(size) / 256.0f;
    // Hexagon cells of 8 across and 5 double rows, slightly squashed so the
    // pattern repeats exactly over the texture.
    const float cellWidth = static_cast<float>(size) / 8.0f;
    const float rowHeight = static_cast<float>(size) / 10.0f;

    MaterialLayers layers = EmptyLayers(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            // Shifted so that no cell border runs along the texture's edges.
            const glm::vec2 texel(x + 0.5f + cellWidth * 0.25f, y + 0.5f + rowHeight * 0.5f);
            float nearest = 1e9f;
            float second = 1e9f;
            const int row0 = static_cast<int>(std::floor(texel.y / rowHeight));
            for (int row = row0 - 1; row <= row0 + 1; ++row) {
                const float shift = (row % 2 == 0) ? 0.0f : cellWidth * 0.5f;
                const int column0 = static_cast<int>(std::floor((texel.x - shift) / cellWidth));
                for (int column = column0 - 1; column <= column0 + 1; ++column) {
                    const glm::vec2 centre(column * cellWidth + shift + cellWidth * 0.5f,
                                           row * rowHeight + rowHeight * 0.5f);
                    const float d = glm::length((texel - centre) / glm::vec2(1.0f, rowHeight / (cellWidth * 0.866f)));
                    if (d < nearest) {
                        second = nearest;
                        nearest = d;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
            // Distance to the border between the two nearest centres.
            const float border = (second - nearest) * 0.5f;
            const float line = 1.0f - glm::smoothstep(0.5f * k, 1.5f * k, border);
            const float sweep = 0.5f + 0.5f * TileableFbm(uv, 3, 3, 101u);

            layers.height.At(x, y) = line * 0.8f * k;
            const glm::vec3 glass = glm::mix(glm::vec3(0.03f, 0.22f, 0.30f), glm::vec3(0.10f, 0.55f, 0.62f), sweep);
            layers.albedo.At(x, y) = glm::mix(glass, glm::vec3(0.35f, 0.85f, 0.9f), line * 0.35f);
            layers.specular.At(x, y) = Grey(0.9f - 0.3f * line);
        }
    }
    return layers;
}

} // namespace oru::quor::AssetGen
