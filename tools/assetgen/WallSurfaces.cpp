/*
 * Computes the colour and height of two wall textures one texel at a time. Each function finds the
 * texel's cell in a repeating grid, measures signed distances to the shapes in that cell and turns
 * them into masks with Bevel. The same masks then blend both the height and the albedo, so relief
 * and paint line up. Noise is sampled in texture coordinates, per-cell randomness by cell index,
 * and the finished height field is blurred last.
 */
#include "Noise.h"
#include "SurfaceGenerators.h"

#include <glm/common.hpp>

namespace oru::quor::AssetGen {

namespace {

glm::vec3 BrickColour(float pick, float shade)
{
    // A fired-clay palette: mostly red, some darker and some lighter bricks.
    const glm::vec3 red(0.50f, 0.21f, 0.14f);
    const glm::vec3 dark(0.34f, 0.15f, 0.11f);
    const glm::vec3 light(0.62f, 0.34f, 0.22f);
    glm::vec3 base = red;
    // A pick below 0.18 gives a dark brick, above 0.82 a light one, and the range between keeps
    // plain red. The 0.8 mix stops short of the full tone: a dark brick's red channel is 0.50 -
    // 0.8 * 0.16 = 0.372.
    if (pick < 0.18f) {
        base = glm::mix(red, dark, 0.8f);
    } else if (pick > 0.82f) {
        base = glm::mix(red, light, 0.8f);
    }
    return base * (0.88f + 0.24f * shade);
}

} // namespace

MaterialLayers MakeBrickWall(int size)
{
    // Lengths are given in texels of a 512 texture and scaled by k, so the wall keeps its
    // proportions at other sizes.
    const float k = static_cast<float>(size) / 512.0f;
    // The row count must stay even: odd rows are shifted by half a brick, and an odd count would
    // put two equal rows together where the texture wraps.
    const glm::ivec2 count(8, 16);
    const glm::vec2 brick(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);
    // Taken off every side of a brick, so the joint between two bricks is twice this, 3.2 texels
    // at size 512.
    const float mortar = 1.6f * k;
    const float depth = 4.0f * k;

    MaterialLayers layers{Image(size, size), HeightField(size, size), {}, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            // At size 512 a brick is 64 by 32. The first texel then lies 16.5 into an even row's
            // brick, or 48.5 in an odd row, and 16.5 down, clear of the joints.
            glm::vec2 texel(x + 0.5f + brick.x * 0.25f, y + 0.5f + brick.y * 0.5f);
            // The row is needed before CellOf, because its parity decides the sideways shift. The
            // half-brick offset takes the last texels to row 16, which wraps to row 0, the brick
            // that the top edge cuts through.
            const int row = (static_cast<int>(texel.y / brick.y) % count.y + count.y) % count.y;
            if (row % 2 == 1) {
                texel.x += brick.x * 0.5f;
            }
            const GridCell cell = CellOf(texel, brick, count);
            const glm::vec2 centred = cell.local - brick * 0.5f;

            // Rough, slightly chipped edges: the distance is disturbed by noise.
            const float edgeNoise = TileableFbm(uv, 24, 3, 11u);
            const float distance =
                RoundedRectDistance(centred, brick * 0.5f - glm::vec2(mortar), 2.0f * k) + edgeNoise * 1.3f * k;
            const float inside = Bevel(distance, 2.2f * k);

            // Keyed by the cell index, so all texels of one brick agree on its colour and tilt.
            const float pick =
                Random01(static_cast<std::uint32_t>(cell.index.x), static_cast<std::uint32_t>(cell.index.y), 3u);
            const float tilt =
                Random01(static_cast<std::uint32_t>(cell.index.x), static_cast<std::uint32_t>(cell.index.y), 4u);
            const float grain = TileableFbm(uv, 64, 4, 12u);
            const float speck = TileableFbm(uv, 128, 2, 13u);
            const float mortarGrain = TileableFbm(uv, 96, 3, 14u);

            // Bricks sit a little unevenly in the wall: each has its own slope.
            const float slope = (tilt - 0.5f) * 0.012f * centred.x;
            // The slope is already in texels, as centred.x is: at size 512 a tilt of 1 lifts the
            // brick's end by 0.5 * 0.012 * 32, about 0.19 against a depth of 4.
            const float brickTop = depth + grain * 0.5f * k + slope;
            const float mortarTop = mortarGrain * 0.35f * k;
            layers.height.At(x, y) = mortarTop + (brickTop - mortarTop) * inside;

            const float shade = 0.5f + 0.5f * grain;
            glm::vec3 brickColour = BrickColour(pick, shade) * (0.94f + 0.12f * speck);
            // Faces darken towards their edges where soot and dust collect.
            brickColour *= 0.86f + 0.14f * glm::smoothstep(0.0f, 6.0f * k, -distance);
            const glm::vec3 mortarColour = Grey(0.60f + 0.06f * mortarGrain) * glm::vec3(1.0f, 0.98f, 0.94f);
            layers.albedo.At(x, y) = glm::mix(mortarColour, brickColour, inside);
        }
    }
    // Done after the loops, since the blur reads neighbouring texels that must already be written.
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

MaterialLayers MakePanelWall(int size)
{
    const float k = static_cast<float>(size) / 512.0f;
    const glm::ivec2 count(4, 2);
    const glm::vec2 panel(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);
    const float seam = 2.0f * k;

    MaterialLayers layers{Image(size, size), HeightField(size, size), {}, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            const glm::vec2 texel(x + 0.5f + panel.x * 0.5f, y + 0.5f + panel.y * 0.5f);
            const GridCell cell = CellOf(texel, panel, count);
            const glm::vec2 p = cell.local - panel * 0.5f;
            const float along = cell.local.y / panel.y; // 0 at the panel's top

            const float body = Bevel(RoundedRectDistance(p, panel * 0.5f - glm::vec2(seam), 3.0f * k), 3.0f * k);

            // Upper inset: a recessed field framed by a bevel.
            const glm::vec2 insetCentre(0.0f, -panel.y * 0.18f);
            // As fractions of the panel's height from its top, the inset spans 0.05 to 0.59, the
            // stripe 0.60 to 0.65 and the vent 0.72 to 0.88. Moving one of them means checking the
            // others.
            const glm::vec2 insetHalf(panel.x * 0.5f - 14.0f * k, panel.y * 0.27f);
            const float insetDistance = RoundedRectDistance(p - insetCentre, insetHalf, 5.0f * k);
            const float inset = Bevel(insetDistance, 2.5f * k);

            // Lower vent: horizontal slots.
            const glm::vec2 ventCentre(0.0f, panel.y * 0.30f);
            const glm::vec2 ventHalf(panel.x * 0.5f - 22.0f * k, panel.y * 0.08f);
            const float ventDistance = RoundedRectDistance(p - ventCentre, ventHalf, 2.0f * k);
            const float vent = Bevel(ventDistance, 1.5f * k);
            // The phase runs from 0 to 1 every 8 k texels; a slot is fully open between 0.4 and
            // 0.7 of it.
            const float slotPhase = std::fmod(cell.local.y, 8.0f * k) / (8.0f * k);
            const float slot =
                vent * glm::smoothstep(0.25f, 0.4f, slotPhase) * (1.0f - glm::smoothstep(0.7f, 0.85f, slotPhase));

            // Screw heads in the four corners.
            const glm::vec2 corner = glm::abs(p) - (panel * 0.5f - glm::vec2(8.0f * k));
            // Taking the absolute value of p folds the four quadrants into one, so a single circle
            // gives all four screws, each 8 k in from its two nearest edges.
            const float screwDistance = glm::length(corner) - 2.6f * k;
            const float screw = Bevel(screwDistance, 1.5f * k);

            const float stripe = glm::smoothstep(0.60f, 0.605f, along) * (1.0f - glm::smoothstep(0.645f, 0.65f, along));
            const float dirt = TileableFbm(uv, 6, 4, 21u);
            const float fine = TileableFbm(uv, 128, 2, 22u);
            const float tone =
                Random01(static_cast<std::uint32_t>(cell.index.x), static_cast<std::uint32_t>(cell.index.y), 23u);

            // At size 512 the face stands 5 high, the inset 3.5, a slot's floor 2.5 and a screw
            // head 6, before the fine noise.
            layers.height.At(x, y) =
                body * (5.0f * k) - inset * (1.5f * k) - slot * (2.5f * k) + screw * (1.0f * k) + fine * 0.08f * k;

            glm::vec3 paint = glm::vec3(0.60f, 0.63f, 0.66f) * (0.96f + 0.06f * tone);
            paint = glm::mix(paint, glm::vec3(0.50f, 0.53f, 0.57f), inset);
            // Each mix paints over the ones before it, so slots and screws come after the stripe.
            // The factor 1 - inset keeps the stripe off the inset's bevel.
            paint = glm::mix(paint, glm::vec3(0.13f, 0.46f, 0.52f), stripe * (1.0f - inset));
            paint = glm::mix(paint, Grey(0.18f), slot);
            paint = glm::mix(paint, Grey(0.75f), screw);
            paint *= 0.93f + 0.07f * dirt + 0.02f * fine;
            layers.albedo.At(x, y) = glm::mix(Grey(0.10f), paint, body);
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

} // namespace oru::quor::AssetGen
