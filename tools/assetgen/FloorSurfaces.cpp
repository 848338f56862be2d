/*
 * Paints two repeating floor textures texel by texel, each as a colour image and a relief; the
 * other two layers stay empty. Distances to shapes, negative inside, are turned into masks by
 * Bevel, and the same masks blend both height and colour, so edges in the two maps line up.
 * Lengths are given for a 512 map and scaled by k. The relief is blurred only after the loop,
 * since the blur reads neighbouring texels.
 */
#include "Noise.h"
#include "SurfaceGenerators.h"

#include <glm/common.hpp>

#include <cmath>

namespace oru::quor::AssetGen {

MaterialLayers MakeTiledFloor(int size)
{
    const float k = static_cast<float>(size) / 512.0f;
    const glm::ivec2 count(4, 4);
    const glm::vec2 tile(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);
    // Taken off each side of a slab, so the joint between two slabs is twice this: 5 texels at
    // size 512, 10 at 1024.
    const float grout = 2.5f * k;

    MaterialLayers layers{Image(size, size), HeightField(size, size), {}, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            // Shifted by half a slab so that the map's edge cuts through slabs, not along a joint:
            // at 512 a slab is 128 wide and the first texel, 0.5, lands at 64.5. The slab count
            // must stay even each way, or two slabs of the same tone would meet where the map
            // repeats.
            const glm::vec2 texel(x + 0.5f + tile.x * 0.5f, y + 0.5f + tile.y * 0.5f);
            const GridCell cell = CellOf(texel, tile, count);
            const glm::vec2 p = cell.local - tile * 0.5f;
            const float distance = RoundedRectDistance(p, tile * 0.5f - glm::vec2(grout), 3.0f * k);
            const float inside = Bevel(distance, 2.0f * k);

            // Terrazzo: chips of stone in a two-tone checker of polished slabs.
            const bool darkSlab = (cell.index.x + cell.index.y) % 2 == 1;
            const float cloud = TileableFbm(uv, 8, 5, 31u);
            const CellSample chips = TileableCells(uv, 72, 32u);
            const float chipPick = chips.pick;
            // Cells that draw 0.6 or more stay bare. Below that the same draw also picks the
            // chip's colour further down: pale under 0.3, dark grey under 0.5, reddish brown for
            // the rest.
            const float chip = chipPick < 0.6f ? 1.0f - glm::smoothstep(0.2f, 0.28f, chips.distance) : 0.0f;
            const float fineChip = 1.0f - glm::smoothstep(0.18f, 0.26f, TileableCells(uv, 224, 34u).distance);
            const float groutGrain = TileableFbm(uv, 128, 2, 35u);

            glm::vec3 slab = darkSlab ? glm::vec3(0.36f, 0.37f, 0.38f) : glm::vec3(0.66f, 0.63f, 0.58f);
            slab *= 0.95f + 0.08f * cloud;
            const glm::vec3 chipColour = chipPick < 0.3f
                                             ? glm::vec3(0.85f, 0.83f, 0.78f)
                                             : (chipPick < 0.5f ? Grey(0.22f) : glm::vec3(0.55f, 0.33f, 0.22f));
            slab = glm::mix(slab, chipColour, chip * 0.6f);
            slab = glm::mix(slab, darkSlab ? Grey(0.50f) : Grey(0.45f), fineChip * 0.25f);
            const glm::vec3 groutColour = Grey(0.24f + 0.04f * groutGrain);

            // Slabs stand 3 texels above the joints at size 512. The grain roughens only the
            // grout, and chips rise by just 0.08, so the slabs still look polished.
            layers.height.At(x, y) =
                inside * (3.0f * k) + (1.0f - inside) * groutGrain * 0.3f * k + inside * chip * 0.08f * k;
            layers.albedo.At(x, y) = glm::mix(groutColour, slab, inside);
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

// Lays out two by two steel plates with lugs and rivets. The plates are shifted by half a plate,
// the lugs are not. The lugs still repeat cleanly: 512 / 32 gives 16 cells each way, an even
// number, so their alternating direction carries on across the map's edge.
MaterialLayers MakePlatedFloor(int size)
{
    const float k = static_cast<float>(size) / 512.0f;
    const glm::ivec2 count(2, 2);
    const glm::vec2 plate(static_cast<float>(size) / count.x, static_cast<float>(size) / count.y);
    const float seam = 2.0f * k;
    const float lugSpacing = 32.0f * k;

    MaterialLayers layers{Image(size, size), HeightField(size, size), {}, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            const glm::vec2 texel(x + 0.5f + plate.x * 0.5f, y + 0.5f + plate.y * 0.5f);
            const GridCell cell = CellOf(texel, plate, count);
            const glm::vec2 p = cell.local - plate * 0.5f;
            const float body = Bevel(RoundedRectDistance(p, plate * 0.5f - glm::vec2(seam), 2.0f * k), 2.5f * k);

            // Tread lugs: short bars on a lattice, alternating their direction
            // like a checker so the pattern reads as one plate, not stripes.
            const glm::vec2 lugTexel(x + 0.5f, y + 0.5f);
            const glm::vec2 lugCell = glm::floor(lugTexel / lugSpacing);
            // Offset from the centre of the lug's cell. At size 512, texel 40.5 is in cell 1 with
            // its centre at 48, which gives -7.5.
            const glm::vec2 lugLocal = lugTexel - (lugCell + 0.5f) * lugSpacing;
            const bool flip = static_cast<int>(lugCell.x + lugCell.y) % 2 != 0;
            const float c = 0.7071f;
            // Both axes have unit length, so turning into lug space keeps distances in texels.
            const glm::vec2 axis = flip ? glm::vec2(c, -c) : glm::vec2(c, c);
            const glm::vec2 lugSpace(glm::dot(lugLocal, axis), glm::dot(lugLocal, glm::vec2(-axis.y, axis.x)));
            // The corner radius equals the half width, which makes the bar's ends fully round.
            const float lugDistance = RoundedRectDistance(lugSpace, glm::vec2(10.0f * k, 2.6f * k), 2.6f * k);
            const float lug = Bevel(lugDistance, 2.0f * k);

            // Rivets along the plate edges, every 64 texels.
            const float rivetStep = 64.0f * k;
            // Zero on the rivet rows, which run 9 texels inside the plate's edges at size 512,
            // that is at 119 from the centre of a 256 plate.
            const glm::vec2 edgeOffset = glm::abs(p) - (plate * 0.5f - glm::vec2(9.0f * k));
            // Signed distance to the nearest multiple of the step: at size 512, local 70 gives (70
            // + 32) mod 64 - 32 = 6, so it lies 6 texels past the rivet at 64.
            const glm::vec2 alongEdge(std::fmod(cell.local.x + rivetStep * 0.5f, rivetStep) - rivetStep * 0.5f,
                                      std::fmod(cell.local.y + rivetStep * 0.5f, rivetStep) - rivetStep * 0.5f);
            const float rivetA = glm::length(glm::vec2(alongEdge.x, edgeOffset.y)) - 3.5f * k;
            const float rivetB = glm::length(glm::vec2(edgeOffset.x, alongEdge.y)) - 3.5f * k;
            const float rivet = Bevel(std::fmin(rivetA, rivetB), 2.5f * k);
            const float nearRivetRow = std::fmin(std::fabs(edgeOffset.x), std::fabs(edgeOffset.y));
            // Clears the lugs within 8 scaled texels of a rivet row and lets them reach full
            // height from 12 on, so they never run into rivets; body keeps them out of the seams.
            const float lugMask = glm::smoothstep(8.0f * k, 12.0f * k, nearRivetRow) * body;

            const float wear = TileableFbm(uv, 10, 5, 41u);
            // Far finer across than down, which stretches the noise into long thin streaks.
            const float scratches = TileableFbm(uv, glm::ivec2(256, 8), 2, 42u);
            const float tone =
                Random01(static_cast<std::uint32_t>(cell.index.x), static_cast<std::uint32_t>(cell.index.y), 43u);

            // Still an unscaled mask despite its name: the height sum scales it, while the polish
            // and grime below use it as a blend weight.
            const float lugHeight = lug * lugMask;
            layers.height.At(x, y) = body * (3.0f * k) + lugHeight * (1.6f * k) + rivet * (1.8f * k) + wear * 0.1f * k;

            glm::vec3 steel = glm::vec3(0.40f, 0.42f, 0.44f) * (0.95f + 0.08f * tone);
            steel *= 0.9f + 0.1f * wear + 0.04f * scratches;
            // Boots polish the tops of the lugs and rivets.
            steel = glm::mix(steel, glm::vec3(0.62f, 0.64f, 0.66f), glm::max(lugHeight, rivet) * 0.7f);
            // Grime settles around the lugs.
            steel *= 1.0f - 0.12f * (1.0f - lugHeight) * glm::smoothstep(0.0f, 0.6f, wear + 0.3f) * lugMask;
            layers.albedo.At(x, y) = glm::mix(Grey(0.08f), steel, body);
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

} // namespace oru::quor::AssetGen
