#include "Icon.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace oru::quor::AssetGen {

namespace {

// Straight-alpha "over".
glm::vec4 Over(glm::vec4 below, glm::vec3 colour, float coverage)
{
    const float alpha = coverage + below.a * (1.0f - coverage);
    if (alpha <= 0.0f) {
        return glm::vec4(0.0f);
    }
    const glm::vec3 mixed = (colour * coverage + glm::vec3(below) * below.a * (1.0f - coverage)) / alpha;
    return glm::vec4(mixed, alpha);
}

// Signed distance to a rounded square of half side `half` and corner radius `corner`.
float RoundedSquare(glm::vec2 p, float half, float corner)
{
    const glm::vec2 q = glm::abs(p) - glm::vec2(half - corner);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// Signed distance to the crosshair's four arms: from `gap` to `reach` along each
// axis, `width` wide.
float CrosshairArms(glm::vec2 p, float gap, float reach, float width)
{
    const glm::vec2 a = glm::abs(p);
    const auto arm = [&](float along, float across) {
        const float alongOut = std::max(gap - along, along - reach);
        return std::max(alongOut, across - width * 0.5f);
    };
    return std::min(arm(a.x, a.y), arm(a.y, a.x));
}

// The colour at p (-1..1, y down) as layers, each drawn where its distance is < 0.
glm::vec4 IconAt(glm::vec2 p)
{
    glm::vec4 colour(0.0f);
    if (RoundedSquare(p, 0.94f, 0.26f) < 0.0f) {
        const float t = (p.y + 1.0f) * 0.5f;
        colour = Over(colour, glm::mix(glm::vec3(0.22f, 0.26f, 0.33f), glm::vec3(0.09f, 0.10f, 0.14f), t), 1.0f);
    }
    // Rings from the outside in: red, white, red, white, red.
    constexpr std::array<float, 5> rings{0.74f, 0.60f, 0.46f, 0.32f, 0.17f};
    const float r = glm::length(p);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (r < rings[i]) {
            const glm::vec3 ring = i % 2 == 0 ? glm::vec3(0.84f, 0.13f, 0.11f) : glm::vec3(0.96f, 0.95f, 0.90f);
            colour = Over(colour, ring, 1.0f);
        }
    }
    // The crosshair: light arms with a dark edge, so they read on red and white.
    if (CrosshairArms(p, 0.10f, 0.86f, 0.15f) < 0.0f) {
        colour = Over(colour, glm::vec3(0.05f, 0.06f, 0.08f), 1.0f);
    }
    if (CrosshairArms(p, 0.13f, 0.83f, 0.08f) < 0.0f) {
        colour = Over(colour, glm::vec3(0.45f, 1.0f, 0.55f), 1.0f);
    }
    return colour;
}

} // namespace

std::vector<std::uint8_t> DrawIcon(int size)
{
    // 4 x 4 samples a pixel smooth the edges at every size.
    constexpr int samples = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec3 premultiplied(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const glm::vec2 p((x + (sx + 0.5f) / samples) / size * 2.0f - 1.0f,
                                      (y + (sy + 0.5f) / samples) / size * 2.0f - 1.0f);
                    const glm::vec4 c = IconAt(p);
                    premultiplied += glm::vec3(c) * c.a;
                    alpha += c.a;
                }
            }
            alpha /= samples * samples;
            premultiplied /= samples * samples;
            const glm::vec3 straight = alpha > 0.0f ? premultiplied / alpha : glm::vec3(0.0f);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(std::lround(glm::clamp(straight[c], 0.0f, 1.0f) * 255.0f));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(glm::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    }
    return rgba;
}

void WriteIcons(const std::filesystem::path& folder)
{
    for (const int size : {48, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path path = folder / name / "apps" / "quorax.png";
        std::filesystem::create_directories(path.parent_path());
        const std::vector<std::uint8_t> rgba = DrawIcon(size);
        if (stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) == 0) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
}

} // namespace oru::quor::AssetGen
