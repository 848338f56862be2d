/*
 * Computes two ceiling materials texel by texel: board-formed concrete, and a suspended tile
 * ceiling with light fixtures. For each texel the pattern masks are worked out first and then
 * drive both height and albedo, so relief and colour stay aligned. Patterns are laid out to meet
 * at opposite edges of the square, and the finished height field gets a wrapped blur for the same
 * reason. The last two members of the returned layers stay empty.
 */
#include "Noise.h"
#include "SurfaceGenerators.h"

#include <glm/common.hpp>

#include <cmath>

namespace oru::quor::AssetGen {

MaterialLayers MakeConcreteCeiling(int size)
{
    // Lengths below are given for 512 texels and scaled by k; at 1024 k is 2, so each feature
    // keeps its share of the surface.
    const float k = static_cast<float>(size) / 512.0f;
    const int boards = 8;
    const float boardWidth = static_cast<float>(size) / boards;
    const float tieSpacing = 128.0f * k;

    MaterialLayers layers{Image(size, size), HeightField(size, size), {}, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            // Board-formed concrete: the formwork planks left their grain and
            // a thin ridge where two planks met.
            const float boardTexel = y + 0.5f + boardWidth * 0.5f;
            // The half-board shift moves the joints off the image edge, and the modulo joins the
            // two halves of the split board. At size 512, row 0 gives 32.5 / 64, board 0; row 511
            // gives 543.5 / 64, which is 8 and wraps to 0, so both halves share one tone.
            const int board = static_cast<int>(boardTexel / boardWidth) % boards;
            const float acrossBoard = std::fmod(boardTexel, boardWidth);
            const float jointDistance = std::fmin(acrossBoard, boardWidth - acrossBoard);
            const float ridge = 1.0f - glm::smoothstep(0.5f * k, 2.0f * k, jointDistance);
            const float boardTone = Random01(static_cast<std::uint32_t>(board), 0u, 51u);
            const float grain = TileableFbm(uv, glm::ivec2(4, 64), 4, 52u);
            const float blotch = TileableFbm(uv, 5, 5, 53u);
            const float fine = TileableFbm(uv, 128, 2, 54u);

            // Form-tie holes, plugged and slightly recessed, on a regular grid
            // between the joints.
            const glm::vec2 tieTexel(x + 0.5f, y + 0.5f);
            // Measured from the nearest hole's centre. At size 512 the centres lie at 64, 192 and
            // so on, while joints lie at 32, 96 and so on, so a hole sits midway between two
            // joints.
            const glm::vec2 tieLocal(std::fmod(tieTexel.x, tieSpacing) - tieSpacing * 0.5f,
                                     std::fmod(tieTexel.y, tieSpacing) - tieSpacing * 0.5f);
            const float tieDistance = glm::length(tieLocal) - 6.0f * k;
            const float tie = Bevel(tieDistance, 2.0f * k);
            // Subtracting the plug from a shape 2.5 k wider leaves a ring around it, which darkens
            // the colour but does not touch the height.
            const float tieRim = Bevel(tieDistance - 2.5f * k, 2.0f * k) - tie;

            // Air pores: a few small pits.
            const CellSample pores = TileableCells(uv, 160, 55u);
            // Only cells with a pick below 0.3 get a pore. It is full up to distance 0.06, half at
            // 0.09 and gone from 0.12.
            const float pore = pores.pick < 0.3f ? 1.0f - glm::smoothstep(0.06f, 0.12f, pores.distance) : 0.0f;

            // Every term carries k, so slopes stay the same when the size changes. Ridges rise;
            // plugs and pores sink.
            layers.height.At(x, y) = grain * 0.25f * k + ridge * 0.9f * k - tie * 1.8f * k - pore * 0.9f * k +
                                     blotch * 0.3f * k + fine * 0.1f * k;

            glm::vec3 concrete = glm::vec3(0.60f, 0.60f, 0.58f) * (0.96f + 0.08f * boardTone);
            concrete *= 0.92f + 0.06f * grain + 0.07f * blotch + 0.03f * fine;
            concrete = glm::mix(concrete, concrete * 0.8f, ridge * 0.4f + tieRim * 0.35f);
            // The plug colour replaces the concrete and its stains where tie is 1; pores come last
            // so that they also mark plugs.
            concrete = glm::mix(concrete, Grey(0.40f), tie);
            concrete = glm::mix(concrete, Grey(0.30f), pore * 0.8f);
            layers.albedo.At(x, y) = concrete;
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

MaterialLayers MakeLightPanelCeiling(int size)
{
    const float k = static_cast<float>(size) / 512.0f;
    // Both counts must stay multiples of four for the lamp pattern below, which pairs tiles into
    // blocks and alternates the blocks.
    const glm::ivec2 count(8, 8);
    const glm::vec2 tile(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);
    const float barHalf = 2.0f * k;

    MaterialLayers layers{Image(size, size), HeightField(size, size), {}, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            // Shifted by half a tile so that the image edge cuts through tiles rather than along a
            // bar.
            const glm::vec2 texel(x + 0.5f + tile.x * 0.5f, y + 0.5f + tile.y * 0.5f);
            const GridCell cell = CellOf(texel, tile, count);
            const glm::vec2 p = cell.local - tile * 0.5f;

            // Suspended grid: a raised metal T-bar around every tile.
            const float tileDistance = RoundedRectDistance(p, tile * 0.5f - glm::vec2(barHalf), 0.5f * k);
            // Each tile is inset by barHalf on every side, so neighbours leave a bar of 4 k
            // between them.
            const float inTile = Bevel(tileDistance, 1.5f * k);

            // Two light fixtures per repeat, each covering a 2 x 2 block of tiles.
            const glm::ivec2 block = cell.index / 2;
            // Blocks run from 0 to 3 each way, so the lamps cover tiles 2 to 3 and 6 to 7 on the
            // diagonal.
            const bool lamp = (block.x == 1 && block.y == 1) || (block.x == 3 && block.y == 3);
            // Re-centres the position on the 2 x 2 block. With 64-texel tiles and local 10, an
            // even index gives 10 - 64 = -54 and an odd one 10 + 64 - 64 = 10, so the block runs
            // from -64 to 64 without a break.
            glm::vec2 fixtureLocal = cell.local + glm::vec2(cell.index % 2) * tile - tile;
            const float fixtureDistance = RoundedRectDistance(fixtureLocal, tile - glm::vec2(barHalf), 0.5f * k);
            const float fixture = lamp ? Bevel(fixtureDistance, 1.5f * k) : 0.0f;
            const float diffuserDistance = RoundedRectDistance(fixtureLocal, tile - glm::vec2(8.0f * k), 2.0f * k);
            const float diffuser = lamp ? Bevel(diffuserDistance, 2.0f * k) : 0.0f;
            const float louvreStep = 16.0f * k;
            // Distance to the nearest louvre line on each axis. glm::mod rounds down, so the
            // spacing also holds for the negative half; lines fall at 8 k, 24 k and so on from the
            // centre.
            const glm::vec2 louvre = glm::abs(glm::mod(fixtureLocal, louvreStep) - louvreStep * 0.5f);
            const float louvreLine =
                (1.0f - glm::smoothstep(0.5f * k, 1.2f * k, std::fmin(louvre.x, louvre.y))) * diffuser;

            // Mineral-fibre tiles: fissured, pitted, off-white.
            const float fissures = TileableFbm(uv, 48, 3, 61u);
            const CellSample pits = TileableCells(uv, 200, 62u);
            const float pit = 1.0f - glm::smoothstep(0.08f, 0.16f, pits.distance);
            // Cracks follow the places where the noise crosses zero, fading out at 0.08 to either
            // side.
            const float fissure = 1.0f - glm::smoothstep(0.0f, 0.08f, std::fabs(fissures));
            const float tone =
                Random01(static_cast<std::uint32_t>(cell.index.x), static_cast<std::uint32_t>(cell.index.y), 63u);

            const float tileSurface = -1.5f * k - (pit * 0.7f + fissure * 0.5f) * k;
            // Heights are relative to the bars at 0. With k = 1 the frame lies at -0.8, the
            // diffuser at -1.6 and a louvre line on it at -1.0.
            const float fixtureSurface = -0.8f * k - diffuser * 0.8f * k + louvreLine * 0.6f * k;
            const float recessed = lamp ? fixtureSurface : tileSurface;
            // A lamp uses the mask of its whole block, which removes the bars that would cross the
            // fixture.
            const float field = lamp ? fixture : inTile;
            layers.height.At(x, y) = recessed * field;

            glm::vec3 colour = glm::vec3(0.80f, 0.80f, 0.78f) * (0.97f + 0.04f * tone);
            colour *= 1.0f - 0.25f * pit - 0.15f * fissure;
            if (lamp) {
                const glm::vec3 frame = Grey(0.70f);
                const glm::vec3 glow = glm::mix(glm::vec3(1.0f, 0.99f, 0.95f), Grey(0.80f), louvreLine);
                colour = glm::mix(frame, glow, diffuser);
            }
            const glm::vec3 bar = Grey(0.86f);
            layers.albedo.At(x, y) = glm::mix(bar, colour, field);
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

} // namespace oru::quor::AssetGen
