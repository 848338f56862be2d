#include "ModelMaterials.h"
#include "Noise.h"

#include <glm/common.hpp>

#include <cmath>

namespace oru::quor::AssetGen {

namespace {

// Wood seen along its planks: long streaks plus growth rings bent by noise.
float WoodGrain(glm::vec2 along, std::uint32_t seed)
{
    const float streak = TileableFbm(along, glm::ivec2(3, 48), 4, seed);
    const float bend = TileableFbm(along, 4, 3, seed + 1u);
    const float rings = 0.5f + 0.5f * std::sin((along.y * 40.0f + bend * 4.0f) * 3.14159265f);
    return 0.6f * streak + 0.4f * (rings - 0.5f);
}

} // namespace

MaterialLayers MakeCrateFace(int size)
{
    const float k = static_cast<float>(size) / 512.0f;
    const float s = static_cast<float>(size);
    const float frame = 38.0f * k;
    const int planks = 5;
    const float innerSize = s - 2.0f * frame;
    const float plankHeight = innerSize / planks;

    MaterialLayers layers{Image(size, size), HeightField(size, size), Image(size, size), Image(size, size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 texel(x + 0.5f, y + 0.5f);
            const glm::vec2 p = texel - glm::vec2(s * 0.5f);
            const glm::vec2 uv = texel / s;

            // Steel frame: a raised border with corner gussets and bolts.
            const float outer = RoundedRectDistance(p, glm::vec2(s * 0.5f - 1.0f), 6.0f * k);
            const float innerEdge = RoundedRectDistance(p, glm::vec2(s * 0.5f - frame), 2.0f * k);
            const glm::vec2 fromCorner = glm::vec2(s * 0.5f) - glm::abs(p);
            const float gusset = (fromCorner.x + fromCorner.y) - 110.0f * k;
            // The frame runs to the very edge of the face, where it rounds
            // over onto the next side.
            const float onFrame = 1.0f - Bevel(std::fmax(innerEdge, -gusset), 3.0f * k);
            const float rim = Bevel(outer, 4.0f * k);
            const glm::vec2 a = glm::abs(p);
            const float centreLine = s * 0.5f - frame * 0.5f;
            const float step = 64.0f * k;
            auto boltAt = [&](float across, float along) {
                return glm::length(glm::vec2(across - centreLine, std::fmod(along + s, step) - step * 0.5f)) - 5.0f * k;
            };
            const float boltDistance = std::fmin(boltAt(a.x, p.y), boltAt(a.y, p.x));
            const float bolt = Bevel(boltDistance, 2.5f * k) * onFrame;

            // Planks inside the frame, with dark gaps between them.
            const float innerY = texel.y - frame;
            const int plank = glm::clamp(static_cast<int>(innerY / plankHeight), 0, planks - 1);
            const float plankLocal = innerY - plank * plankHeight;
            const float gap = std::fmin(plankLocal, plankHeight - plankLocal);
            const float plankFace = glm::smoothstep(1.0f * k, 3.5f * k, gap);
            const float tone = Random01(static_cast<std::uint32_t>(plank), 0u, 111u);
            const float grain = WoodGrain(glm::vec2(uv.x, uv.y + static_cast<float>(plank) * 0.37f),
                                          112u + static_cast<std::uint32_t>(plank));

            // A diagonal brace across the planks, from lower left to upper right.
            const glm::vec2 braceAxis = glm::normalize(glm::vec2(1.0f, -1.0f));
            const float acrossBrace = glm::dot(p, glm::vec2(-braceAxis.y, braceAxis.x));
            const float braceDistance = std::fabs(acrossBrace) - 34.0f * k;
            const float brace = Bevel(braceDistance, 3.0f * k);
            const float braceGrain =
                WoodGrain(glm::vec2(glm::dot(p, braceAxis) / s + 0.5f, acrossBrace / s + 0.5f), 119u);

            const float woodHeight = plankFace * (2.0f * k) + grain * 0.3f * k + brace * (3.0f * k);
            const float frameHeight = 6.0f * k * rim + bolt * 2.0f * k;
            layers.height.At(x, y) = glm::mix(woodHeight, frameHeight, onFrame);

            // Planks painted signal yellow with the grain showing through, a white
            // brace and an orange frame: colours no room has, so a crate stands out.
            glm::vec3 wood = glm::vec3(1.0f, 0.90f, 0.12f) * (0.95f + 0.05f * tone) * (0.92f + 0.1f * grain);
            wood = glm::mix(wood, Grey(0.96f) * (0.95f + 0.05f * braceGrain), brace);
            wood = glm::mix(glm::vec3(0.45f, 0.34f, 0.04f), wood, glm::max(plankFace, brace));
            const float rust = glm::smoothstep(0.3f, 0.7f, TileableFbm(uv, 10, 4, 120u));
            glm::vec3 steel = glm::mix(glm::vec3(1.0f, 0.62f, 0.08f), glm::vec3(0.92f, 0.55f, 0.10f), rust * 0.5f);
            steel = glm::mix(steel, Grey(0.95f), bolt);
            layers.albedo.At(x, y) = glm::mix(wood, steel, onFrame);

            const float woodShine = 0.15f + 0.06f * grain;
            const float steelShine = 0.7f - 0.4f * rust + 0.2f * bolt;
            layers.specular.At(x, y) = Grey(glm::mix(woodShine, steelShine, onFrame));
            // Hi-vis paint: the brace and the frame glow, the yellow planks a little.
            const float woodPaint = glm::mix(0.3f, 1.0f, brace) * glm::max(plankFace, brace);
            layers.paint.At(x, y) = Grey(glm::mix(woodPaint, 0.8f * (1.0f - bolt), onFrame));
        }
    }
    layers.height = BlurWrapped(layers.height, 1);
    return layers;
}

} // namespace oru::quor::AssetGen
