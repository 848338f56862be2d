// How bright the rooms look and how well the targets stand out, from pictures of
// the real renderer: the start room as the player first sees it, then the centre
// of five rooms with targets per seed, facing the room's first target, shadow
// mode 2. Prints per view the mean brightness (the luma of the picture as shown,
// sRGB-encoded) and, per target wholly in view, the mean luminance (linear, as
// the scene pass lit it) of the target's own pixels against the other pixels of
// its box's screen rectangle (what F10 outlines) grown by half its size on each
// side, with their ratio (and in brackets the ratio of the shown values); writes
// each picture as PNG.
// Run under a display (xvfb-run -a).
// Usage: brightness_bench OUT_DIR [seed...]   (seeds 1 and 777 by default)
#include "collision/CollisionBox.h"
#include "collision/SceneTarget.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "render/Camera.h"
#include "render/OpenGLRenderer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 360;
constexpr int roomsPerSeed = 5;
constexpr float radiansToDegrees = 57.2957795f;

struct Picture {
    std::vector<float> luma;      // 0..1, as shown on screen, top row first
    std::vector<float> luminance; // 0..1, linear, as lit
    std::vector<std::uint8_t> rgb;
};

float SrgbEncode(float linear)
{
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

// The scene target as the screen pass shows it: with gamma correction on, the
// default framebuffer encodes the linear values to sRGB.
Picture ReadPicture(const OpenGLRenderer& renderer)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pictureWidth * pictureHeight * 3));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, renderer.screenTarget.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pictureWidth, pictureHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const bool gamma = Settings::Instance().boolSettings.at(BoolSetting::GammaCorrection);

    Picture picture;
    picture.luma.resize(static_cast<std::size_t>(pictureWidth * pictureHeight));
    picture.luminance.resize(picture.luma.size());
    picture.rgb.resize(pixels.size());
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const std::size_t from = static_cast<std::size_t>(((pictureHeight - 1 - y) * pictureWidth + x) * 3);
            const std::size_t to = static_cast<std::size_t>((y * pictureWidth + x) * 3);
            float channel[3];
            float linear[3];
            for (int c = 0; c < 3; ++c) {
                const float value = static_cast<float>(pixels[from + static_cast<std::size_t>(c)]) / 255.0f;
                linear[c] = value;
                channel[c] = gamma ? SrgbEncode(value) : value;
                picture.rgb[to + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(channel[c] * 255.0f));
            }
            picture.luma[static_cast<std::size_t>(y * pictureWidth + x)] =
                0.2126f * channel[0] + 0.7152f * channel[1] + 0.0722f * channel[2];
            picture.luminance[static_cast<std::size_t>(y * pictureWidth + x)] =
                0.2126f * linear[0] + 0.7152f * linear[1] + 0.0722f * linear[2];
        }
    }
    return picture;
}

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the end
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

Rect Clip(Rect r)
{
    return {std::clamp(r.x0, 0, pictureWidth), std::clamp(r.y0, 0, pictureHeight), std::clamp(r.x1, 0, pictureWidth),
            std::clamp(r.y1, 0, pictureHeight)};
}

// Screen rectangle of a box, or an empty one when any corner is behind the eye.
Rect ScreenRect(const glm::mat4& viewProjection, const glm::vec3& centre, const glm::vec3& size)
{
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        const glm::vec4 clip = viewProjection * glm::vec4(centre + sign * size * 0.5f, 1.0f);
        if (clip.w <= 0.01f) {
            return {};
        }
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * pictureWidth;
        const float y = (0.5f - clip.y / clip.w * 0.5f) * pictureHeight;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(std::ceil(maxX)),
            static_cast<int>(std::ceil(maxY))};
}

float MeanIn(const std::vector<float>& values, const Rect& r, const Rect& hole = {})
{
    double sum = 0.0;
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            if (x >= hole.x0 && x < hole.x1 && y >= hole.y0 && y < hole.y1) {
                continue;
            }
            sum += values[static_cast<std::size_t>(y * pictureWidth + x)];
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

void Frames(OpenGLRenderer& renderer, int count)
{
    for (int i = 0; i < count; ++i) {
        renderer.RenderFrame();
    }
}

// The pixels a target covers: those that change when it is drawn far away, in
// two frames without shadows (so its shadow does not count).
std::vector<bool> Silhouette(OpenGLRenderer& renderer, Collision::SceneTarget& target, const Picture& with)
{
    const glm::vec3 place = target.drawPosition;
    target.drawPosition += glm::vec3(0.0f, 1000.0f, 0.0f);
    Frames(renderer, 1);
    const Picture without = ReadPicture(renderer);
    target.drawPosition = place;
    std::vector<bool> mask(with.rgb.size() / 3);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            difference = std::max(
                difference, std::abs(static_cast<int>(with.rgb[i * 3 + c]) - static_cast<int>(without.rgb[i * 3 + c])));
        }
        mask[i] = difference > 2;
    }
    return mask;
}

// The crosshair is drawn over the scene at the centre: neither target nor room.
bool OnCrosshair(int x, int y)
{
    const int dx = std::abs(x - pictureWidth / 2);
    const int dy = std::abs(y - pictureHeight / 2);
    return (dx <= 3 && dy <= 14) || (dy <= 3 && dx <= 14);
}

// Mean of values over the rectangle's pixels that are (inside) or are not in mask.
float MeanOver(const std::vector<float>& values, const Rect& r, const std::vector<bool>& mask, bool inside, int& count)
{
    double sum = 0.0;
    count = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const auto i = static_cast<std::size_t>(y * pictureWidth + x);
            if (mask[i] == inside && !OnCrosshair(x, y)) {
                sum += values[i];
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

// One view: writes its picture and prints its figures. Returns the lowest
// target contrast in view (0 without any).
float Measure(OpenGLRenderer& renderer, const std::string& name, const std::filesystem::path& out, std::size_t room)
{
    Settings::Instance().shadowMode = 2;
    Frames(renderer, 2);
    const Picture picture = ReadPicture(renderer);
    stbi_write_png((out / (name + ".png")).c_str(), pictureWidth, pictureHeight, 3, picture.rgb.data(),
                   pictureWidth * 3);
    const float mean = MeanIn(picture.luma, {0, 0, pictureWidth, pictureHeight});
    std::printf("%-16s mean brightness %5.1f%%", name.c_str(), 100.0f * mean);

    const glm::mat4 viewProjection = renderer.camera->GetProjectionMatrix() * renderer.camera->GetViewMatrix();
    float lowest = 0.0f;
    auto& sceneRoom = Level::Scene::Instance().rooms.at(room);
    Settings::Instance().shadowMode = 0;
    Frames(renderer, 1);
    const Picture unshadowed = ReadPicture(renderer);
    for (std::size_t t = 0; t < sceneRoom.sceneTargets.size(); ++t) {
        Collision::SceneTarget& target = sceneRoom.sceneTargets[t];
        const auto& box = *target.collisionBoxes.front();
        const Rect full = ScreenRect(viewProjection, box.GetCurrentPosition(), box.size);
        const Rect inner = Clip(full);
        // Only targets wholly in the picture and big enough to judge.
        if (full.Area() == 0 || inner.Area() != full.Area() || inner.Area() < 64) {
            continue;
        }
        const std::vector<bool> mask = Silhouette(renderer, target, unshadowed);
        int covered = 0;
        const float lit = MeanOver(picture.luminance, inner, mask, true, covered);
        if (covered < 32) {
            continue; // hidden behind something
        }
        const int padX = (inner.x1 - inner.x0) / 2 + 2;
        const int padY = (inner.y1 - inner.y0) / 2 + 2;
        const Rect around = Clip({inner.x0 - padX, inner.y0 - padY, inner.x1 + padX, inner.y1 + padY});
        int aroundCount = 0;
        const float surroundings = MeanOver(picture.luminance, around, mask, false, aroundCount);
        const float contrast = surroundings > 0.0f ? lit / surroundings : 99.0f;
        const float shownAround = MeanOver(picture.luma, around, mask, false, aroundCount);
        const float shown =
            shownAround > 0.0f ? MeanOver(picture.luma, inner, mask, true, covered) / shownAround : 99.0f;
        lowest = lowest == 0.0f ? contrast : std::min(lowest, contrast);
        std::printf("  target %zu: %4.1f%% vs %4.1f%% = %.2fx (%.2fx)", t, 100.0f * lit, 100.0f * surroundings,
                    contrast, shown);
    }
    std::printf("\n");
    return lowest;
}

void LookAt(OpenGLRenderer& renderer, const glm::vec3& eye, const glm::vec3& point)
{
    Renderer::OpenGL::Camera& camera = *renderer.camera;
    camera.position = eye;
    const glm::vec3 offset = point - eye;
    camera.yaw = std::atan2(offset.z, offset.x) * radiansToDegrees;
    camera.pitch = std::atan2(offset.y, std::hypot(offset.x, offset.z)) * radiansToDegrees;
    camera.UpdateVectors();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: brightness_bench OUT_DIR [seed...]\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    std::vector<std::uint32_t> seeds;
    for (int i = 2; i < argc; ++i) {
        seeds.push_back(static_cast<std::uint32_t>(std::stoul(argv[i])));
    }
    if (seeds.empty()) {
        seeds = {1u, 777u};
    }

    Settings& settings = Settings::Instance();
    settings.intSettings[IntSetting::ScreenWidth] = pictureWidth;
    settings.intSettings[IntSetting::ScreenHeight] = pictureHeight;
    settings.intSettings[IntSetting::RngMode] = 1;
    glfwInit();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    static OpenGLRenderer& renderer = *new OpenGLRenderer(*new Game::GameSession("brightness-history.csv"));
    // Targets hold still at the same time in every view.
    renderer.timeSource = [] { return 0.25; };

    float weakest = 99.0f;
    for (const std::uint32_t seed : seeds) {
        settings.intSettings[IntSetting::RngSeed] = seed;
        settings.shadowMode = 2;
        if (renderer.window.handle == nullptr) {
            renderer.Initialize();
        } else {
            renderer.RecreateGeometry();
        }
        const std::string prefix = "seed" + std::to_string(seed) + "-";
        Measure(renderer, prefix + "start", out, 0);

        const auto& rooms = Level::Scene::Instance().rooms;
        int measured = 0;
        for (std::size_t r = 0; r < rooms.size() && measured < roomsPerSeed; ++r) {
            const auto& room = rooms[r].room;
            if (rooms[r].sceneTargets.empty()) {
                continue;
            }
            const glm::vec3 eye(room.centre[0], 0.0f, room.centre[2]);
            LookAt(renderer, eye, rooms[r].sceneTargets.front().collisionBoxes.front()->GetCurrentPosition());
            const float contrast = Measure(renderer, prefix + "room" + std::to_string(r), out, r);
            if (contrast > 0.0f) {
                weakest = std::min(weakest, contrast);
            }
            ++measured;
        }
    }
    std::printf("weakest target contrast %.2fx\n", weakest);
    std::fflush(stdout);
    std::_Exit(0);
}
