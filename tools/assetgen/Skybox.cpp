#include "Generators.h"
#include "Noise.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace oru::quor::AssetGen {

namespace {

constexpr int faceSize = 512;

// Face names in the order of the cube-map targets +X, -X, +Y, -Y, +Z, -Z.
constexpr std::array<const char*, 6> faceNames{"right", "left", "top", "bottom", "front", "back"};

// The direction through the centre of texel (x, y) of a face, with the
// image's first row at t = 0, as the cube-map sampling rule maps it.
glm::vec3 FaceDirection(int face, int x, int y)
{
    const float sc = 2.0f * (static_cast<float>(x) + 0.5f) / faceSize - 1.0f;
    const float tc = 2.0f * (static_cast<float>(y) + 0.5f) / faceSize - 1.0f;
    switch (face) {
    case 0:
        return {1.0f, -tc, -sc};
    case 1:
        return {-1.0f, -tc, sc};
    case 2:
        return {sc, 1.0f, tc};
    case 3:
        return {sc, -1.0f, -tc};
    case 4:
        return {sc, -tc, 1.0f};
    default:
        return {-sc, -tc, -1.0f};
    }
}

float CloudNoise(glm::vec2 p, std::uint32_t seed)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    for (int octave = 0; octave < 6; ++octave) {
        sum += amplitude * PeriodicNoise(p, glm::ivec2(4096), seed + static_cast<std::uint32_t>(octave));
        p = p * 2.03f + glm::vec2(17.3f, -9.1f);
        amplitude *= 0.5f;
    }
    return sum;
}

// A late-afternoon sky: blue overhead, a warm haze towards the low sun, soft
// cumulus on a flat cloud layer, and dark hazy land below the horizon.
glm::vec3 SkyColour(glm::vec3 direction)
{
    const glm::vec3 d = glm::normalize(direction);
    const glm::vec3 sun = glm::normalize(glm::vec3(0.55f, 0.30f, -0.78f));
    const float cosSun = glm::dot(d, sun);
    const float sunward = glm::max(cosSun, 0.0f);

    const glm::vec3 zenith(0.10f, 0.27f, 0.60f);
    const glm::vec3 horizon(0.66f, 0.77f, 0.88f);
    const glm::vec3 warmHorizon(0.96f, 0.76f, 0.52f);
    const glm::vec2 flat(d.x, d.z);
    const glm::vec2 sunFlat = glm::normalize(glm::vec2(sun.x, sun.z));
    const float flatLength = glm::length(flat);
    const float towardSun = flatLength > 1e-4f ? glm::max(glm::dot(flat / flatLength, sunFlat), 0.0f) : 0.0f;
    const glm::vec3 horizonColour = glm::mix(horizon, warmHorizon, 0.55f * std::pow(towardSun, 3.0f));

    glm::vec3 colour;
    if (d.y >= 0.0f) {
        colour = glm::mix(zenith, horizonColour, std::pow(1.0f - d.y, 5.0f));
    } else {
        const glm::vec3 ground(0.16f, 0.18f, 0.21f);
        colour = glm::mix(horizonColour, ground, glm::smoothstep(0.0f, 0.25f, std::sqrt(-d.y * 0.25f)));
    }
    colour += glm::vec3(1.0f, 0.72f, 0.42f) * (0.22f * std::pow(sunward, 6.0f) + 0.35f * std::pow(sunward, 80.0f));

    float cover = 0.0f;
    if (d.y > 0.0f) {
        const glm::vec2 onLayer = flat / (d.y + 0.12f) * 1.7f;
        const float density = CloudNoise(onLayer, 201u);
        const float fade = glm::smoothstep(0.02f, 0.2f, d.y);
        cover = glm::smoothstep(0.02f, 0.32f, density) * fade;
        // Lit from the sun's side: sample the density a little towards the
        // sun; more cloud there means this point lies in its shadow.
        const float towardsLight = CloudNoise(onLayer + sunFlat * 0.18f, 201u);
        const float shadow = glm::clamp((towardsLight - density) * 3.0f + 0.3f, 0.0f, 1.0f);
        glm::vec3 cloud = glm::mix(glm::vec3(1.0f, 0.96f, 0.90f), glm::vec3(0.50f, 0.54f, 0.63f), shadow);
        // Thin edges near the sun glow.
        cloud += glm::vec3(1.0f, 0.8f, 0.55f) * std::pow(sunward, 12.0f) * (1.0f - cover) * 0.8f;
        colour = glm::mix(colour, cloud, cover * 0.92f);
    }

    const float disc = glm::smoothstep(0.99975f, 0.99985f, cosSun);
    colour = glm::mix(colour, glm::vec3(1.0f, 0.98f, 0.92f), disc * (1.0f - cover));
    return glm::clamp(colour, glm::vec3(0.0f), glm::vec3(1.0f));
}

} // namespace

void GenerateSkybox(AssetWriter& writer)
{
    for (int face = 0; face < 6; ++face) {
        Image image(faceSize, faceSize);
        for (int y = 0; y < faceSize; ++y) {
            for (int x = 0; x < faceSize; ++x) {
                // Half a step of dither keeps the smooth gradient free of bands.
                const float dither = (Random01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                               static_cast<std::uint32_t>(face)) -
                                      0.5f) /
                                     255.0f;
                image.At(x, y) = SkyColour(FaceDirection(face, x, y)) + glm::vec3(dither);
            }
        }
        writer.WriteJpgImage(std::string("textures/skybox/") + faceNames[static_cast<std::size_t>(face)] + ".jpg",
                             "Skybox", image, 95);
    }
}

} // namespace oru::quor::AssetGen
