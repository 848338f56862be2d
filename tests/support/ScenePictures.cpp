/*
 * Renders frames, reads them back from the renderer's screen target, and measures brightness, how
 * a target stands out and how dark its shadow on the floor is. ReadScenePicture turns the GL
 * read-back into top-row-first arrays of shown colour, grey, linear luminance and depth, on which
 * the measurements work. The two target measurements render the scene with and without the target
 * and compare the pictures pixel by pixel, so camera and settings must stay the same between the
 * two frames. They draw new frames, and MeasureFloorShadow also leaves the camera where it put it.
 */
#include "support/ScenePictures.h"

#include "collision/CollisionBox.h"
#include "config/Settings.h"
#include "world/Camera.h"
#include "support/RendererParts.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace oru::quor::Testing {

namespace {

constexpr float radiansToDegrees = 57.2957795f;
// Far enough that nothing of the target stays in the room or its shadow map.
const glm::vec3 takenAway(0.0f, 1000.0f, 0.0f);

// Maps linear 0.5 to about 0.735. SrgbDecode is its inverse, with the switch to the straight part
// at 0.04045, which is 0.0031308 * 12.92.
float SrgbEncode(float linear)
{
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float SrgbDecode(float encoded)
{
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so white stays 1. Fed with shown values it gives the picture's grey,
// with linear values its luminance.
float Luma(float r, float g, float b)
{
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the end
    // Each side is held at 0 or more; otherwise a rectangle inverted both ways would get a
    // positive area.
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

PixelRect Clip(const PixelRect& r, const ScenePicture& picture)
{
    return {std::clamp(r.x0, 0, picture.width), std::clamp(r.y0, 0, picture.height), std::clamp(r.x1, 0, picture.width),
            std::clamp(r.y1, 0, picture.height)};
}

// Screen rectangle of a box, or an empty one when any corner is behind the eye.
PixelRect ScreenRect(const glm::mat4& viewProjection, const glm::vec3& centre, const glm::vec3& size,
                     const ScenePicture& picture)
{
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose the signs: corner 5 is (+, -, +).
        const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        const glm::vec4 clip = viewProjection * glm::vec4(centre + sign * size * 0.5f, 1.0f);
        // Dividing by a w near zero or below it would throw the corner far off or mirror it, so
        // the whole box is given up.
        if (clip.w <= 0.01f) {
            return {};
        }
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(picture.width);
        // Clip space has y pointing up while the picture starts at its top row, hence the
        // subtraction: y/w = 1 lands on row 0.
        const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(picture.height);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(std::ceil(maxX)),
            static_cast<int>(std::ceil(maxY))};
}

// Mean of values over the rectangle's pixels that are (inside) or are not in mask.
float MeanOver(const std::vector<float>& values, const PixelRect& r, const std::vector<bool>& mask, bool inside,
               const ScenePicture& picture, int& count)
{
    double sum = 0.0;
    count = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const std::size_t i = picture.Index(x, y);
            if (mask[i] == inside) {
                sum += values[i];
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

ScenePicture RenderPicture(Renderer::OpenGL::OpenGLRenderer& renderer)
{
    renderer.RenderFrame();
    return ReadScenePicture(renderer);
}

// The same frame with the target drawn nowhere near.
ScenePicture RenderWithout(Renderer::OpenGL::OpenGLRenderer& renderer, Collision::SceneTarget& target)
{
    const glm::vec3 place = target.drawPosition;
    target.drawPosition += takenAway;
    ScenePicture without = RenderPicture(renderer);
    // The saved position is put back rather than takenAway subtracted, because adding and
    // subtracting 1000 in floats can lose low digits.
    target.drawPosition = place;
    return without;
}

glm::mat4 ViewProjection(const Renderer::OpenGL::OpenGLRenderer& renderer)
{
    return renderer.PlayerCamera()->GetProjectionMatrix() * renderer.PlayerCamera()->GetViewMatrix();
}

} // namespace

ScenePicture ReadScenePicture(Renderer::OpenGL::OpenGLRenderer& renderer)
{
    const Renderer::OpenGL::ScreenTarget& target = Renderer::OpenGL::RendererParts(renderer).screenTarget;
    ScenePicture picture;
    picture.width = static_cast<int>(target.Width());
    picture.height = static_cast<int>(target.Height());
    const auto count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::vector<std::uint8_t> pixels(count * 3);
    std::vector<float> depths(count);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    // Rows of three-byte pixels need not end on a multiple of four: at width 5 a row has 15 bytes,
    // and the default alignment of 4 would pad it to 16 and write past the vector. The default is
    // restored below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The bytes as stored, whatever their encoding.
    const GLboolean srgbOn = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (srgbOn == GL_TRUE) {
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    glReadPixels(0, 0, picture.width, picture.height, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // With gamma correction the window shows sRGB-encoded values: the target
    // keeps them so, or keeps linear values the window encodes.
    const bool gamma = Settings::Instance().boolSettings.at(BoolSetting::GammaCorrection);
    const bool stored = target.Encoded();

    picture.rgb.resize(pixels.size());
    picture.gray.resize(count);
    picture.luminance.resize(count);
    picture.depth.resize(count);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // GL returns the bottom row first; in a picture 600 high, row 0 here comes from row
            // 599 there.
            const std::size_t from = static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x;
            const std::size_t to = picture.Index(x, y);
            float linear[3];
            float shown[3];
            for (std::size_t c = 0; c < 3; ++c) {
                const float value = static_cast<float>(pixels[from * 3 + c]) / 255.0f;
                linear[c] = stored ? SrgbDecode(value) : value;
                // Encoded bytes are kept untouched to avoid rounding them twice. From a linear
                // target with gamma on, byte 128 becomes about 0.737, stored as 188; with gamma
                // off it stays 128.
                const auto byte =
                    stored
                        ? pixels[from * 3 + c]
                        : static_cast<std::uint8_t>(std::lround((gamma ? SrgbEncode(linear[c]) : linear[c]) * 255.0f));
                picture.rgb[to * 3 + c] = byte;
                shown[c] = static_cast<float>(byte) / 255.0f;
            }
            picture.gray[to] = Luma(shown[0], shown[1], shown[2]);
            picture.luminance[to] = Luma(linear[0], linear[1], linear[2]);
            picture.depth[to] = depths[from];
        }
    }
    return picture;
}

bool WritePng(const ScenePicture& picture, const std::filesystem::path& path)
{
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3) != 0;
}

Brightness MeasureBrightness(const ScenePicture& picture)
{
    Brightness result;
    if (picture.gray.empty()) {
        return result;
    }
    double sum = 0.0;
    double squares = 0.0;
    std::size_t white = 0;
    for (std::size_t i = 0; i < picture.gray.size(); ++i) {
        sum += picture.gray[i];
        squares += static_cast<double>(picture.gray[i]) * picture.gray[i];
        const std::uint8_t* rgb = &picture.rgb[i * 3];
        // Counts a pixel as clipped when all three channels are at 255; a saturated pure colour
        // does not count.
        white += rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255 ? 1 : 0;
    }
    const double n = static_cast<double>(picture.gray.size());
    const double mean = sum / n;
    result.mean = static_cast<float>(mean);
    // The deviation is the root of the mean square less the squared mean. On an even picture
    // rounding can push that slightly below zero, and the root would then be NaN.
    result.deviation = static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
    result.clipped = static_cast<float>(static_cast<double>(white) / n);
    return result;
}

void LookAt(Renderer::OpenGL::OpenGLRenderer& renderer, const glm::vec3& eye, const glm::vec3& point)
{
    Renderer::OpenGL::Camera& camera = *renderer.PlayerCamera();
    camera.position = eye;
    const glm::vec3 offset = point - eye;
    // Yaw is 0 along +x and 90 along +z. An offset of (3, 4, 0) gives yaw 0 and pitch about 53.1.
    camera.yaw = std::atan2(offset.z, offset.x) * radiansToDegrees;
    camera.pitch = std::atan2(offset.y, std::hypot(offset.x, offset.z)) * radiansToDegrees;
    // Must follow the changes to yaw and pitch, so that the next view matrix is taken from the new
    // direction.
    camera.UpdateVectors();
}

// Stands in the middle of the room. The room needs at least one target, and that target at least
// one collision box, as front() on an empty container is undefined.
void FaceFirstTarget(Renderer::OpenGL::OpenGLRenderer& renderer, const Level::SceneRoom& room)
{
    const glm::vec3 eye(room.room.centre[0], room.room.centre[1], room.room.centre[2]);
    LookAt(renderer, eye, room.sceneTargets.front().collisionBoxes.front()->GetCurrentPosition());
}

// shown must come from the present camera and have the same size as the frames rendered here: the
// box is projected with that camera, and the mask from the new frames is applied to shown. The
// means are read from shown, so they include its shadows.
TargetContrast MeasureTargetContrast(Renderer::OpenGL::OpenGLRenderer& renderer, Collision::SceneTarget& target,
                                     const ScenePicture& shown)
{
    TargetContrast result;
    const auto& box = *target.collisionBoxes.front();
    const PixelRect full = ScreenRect(ViewProjection(renderer), box.GetCurrentPosition(), box.size, shown);
    const PixelRect inner = Clip(full, shown);
    // Clipping must not shrink the rectangle: a target partly off screen is not measured, nor one
    // whose rectangle has under 64 pixels, such as 8 x 7.
    if (full.Area() == 0 || inner.Area() != full.Area() || inner.Area() < 64) {
        return result;
    }
    // The target's pixels, found without shadows so its shadow does not count.
    Settings& settings = Settings::Instance();
    const std::uint32_t mode = settings.shadowMode;
    settings.shadowMode = 0;
    const ScenePicture with = RenderPicture(renderer);
    const ScenePicture without = RenderWithout(renderer, target);
    settings.shadowMode = mode;
    std::vector<bool> mask(with.gray.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            difference = std::max(
                difference, std::abs(static_cast<int>(with.rgb[i * 3 + c]) - static_cast<int>(without.rgb[i * 3 + c])));
        }
        // The largest channel difference decides, and differences of up to 2 levels are taken as
        // not belonging to the target.
        mask[i] = difference > 2;
    }
    int covered = 0;
    result.target = MeanOver(shown.luminance, inner, mask, true, shown, covered);
    if (covered < 32) {
        return result; // hidden behind something
    }
    // The surroundings reach half the rectangle's size plus 2 pixels beyond it: a 20 x 10
    // rectangle is padded by 12 and 7 to 44 x 24, before clipping. Unmasked pixels inside the
    // rectangle count as surroundings too.
    const int padX = (inner.x1 - inner.x0) / 2 + 2;
    const int padY = (inner.y1 - inner.y0) / 2 + 2;
    const PixelRect around = Clip({inner.x0 - padX, inner.y0 - padY, inner.x1 + padX, inner.y1 + padY}, shown);
    int aroundCount = 0;
    result.surroundings = MeanOver(shown.luminance, around, mask, false, shown, aroundCount);
    result.measured = aroundCount > 0;
    return result;
}

FloorShadow MeasureFloorShadow(Renderer::OpenGL::OpenGLRenderer& renderer, const Level::SceneRoom& room,
                               Collision::SceneTarget& target)
{
    FloorShadow result;
    if (room.lights.empty()) {
        return result;
    }
    const oru::pcg::Room& shape = room.room;
    const glm::vec3 centre(shape.centre[0], shape.centre[1], shape.centre[2]);
    const float floorY = centre.y - shape.height / 2.0f;
    const glm::vec3 light = room.lights.front().position;
    const glm::vec3 at = target.collisionBoxes.front()->GetCurrentPosition();
    // A floor-plan vector: its y holds the world z.
    glm::vec2 away(at.x - light.x, at.z - light.z);
    // With the target almost straight below or above the light there is no usable direction in
    // which the shadow falls, and normalizing a zero vector would give NaN.
    if (glm::length(away) < 0.5f) {
        return result;
    }
    away = glm::normalize(away);
    const glm::vec2 side(-away.y, away.x);

    // Beside the light, as far out as the walls allow, a little above it: the
    // floor the light cannot see behind the target shows at a slant.
    const glm::vec2 halfSize(shape.width / 2.0f - 1.5f, shape.depth / 2.0f - 1.5f);
    glm::vec3 eye = light;
    for (const float reach : {6.0f, 4.0f, 2.0f}) {
        for (const float sign : {1.0f, -1.0f}) {
            const glm::vec2 spot = glm::vec2(light.x, light.z) + sign * reach * side;
            // eye == light means no spot has been taken yet, so the farthest fitting one wins, the
            // positive side first. With the light central, side along z and a room 12 deep, the
            // limit is 4.5: reach 6 fails on both sides and 4 is taken. If none fits, the eye
            // stays at the light.
            if (eye == light && std::abs(spot.x - centre.x) < halfSize.x && std::abs(spot.y - centre.z) < halfSize.y) {
                eye = glm::vec3(spot.x, light.y + 1.5f, spot.y);
            }
        }
    }
    // Aims at the floor 2.5 units past the target on the line from the light, where its shadow is
    // expected.
    const glm::vec3 behind(at.x + 2.5f * away.x, floorY, at.z + 2.5f * away.y);
    LookAt(renderer, eye, behind);

    const ScenePicture with = RenderPicture(renderer);
    const ScenePicture without = RenderWithout(renderer, target);
    const glm::mat4 toWorld = glm::inverse(ViewProjection(renderer));
    std::vector<float> ratios;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const std::size_t i = with.Index(x, y);
            // The same surface in both pictures (not the target), and that surface the floor.
            if (with.depth[i] != without.depth[i] || without.luminance[i] < 0.004f) {
                continue;
            }
            // Takes the pixel's centre back to clip space: x and y to -1..1 with y turned upwards,
            // depth from 0..1 to -1..1. The division by w that completes the way to world space
            // follows in the floor test.
            const glm::vec4 ndc((static_cast<float>(x) + 0.5f) / static_cast<float>(with.width) * 2.0f - 1.0f,
                                1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(with.height) * 2.0f,
                                with.depth[i] * 2.0f - 1.0f, 1.0f);
            const glm::vec4 world = toWorld * ndc;
            if (std::abs(world.y / world.w - floorY) > 0.05f) {
                continue;
            }
            const float ratio = with.luminance[i] / without.luminance[i];
            // Keeps just the floor that the target darkens by more than 3 percent, so lit floor
            // does not pull the median towards 1.
            if (ratio < 0.97f) {
                ratios.push_back(ratio);
            }
        }
    }
    result.pixels = ratios.size();
    result.measured = ratios.size() >= 30;
    if (!ratios.empty()) {
        // The median, without a full sort; with an even count it is the upper middle one, so 0.2,
        // 0.3, 0.4 and 0.5 give 0.4. It is set even when fewer than 30 pixels leave measured
        // false.
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
        result.ratio = ratios[ratios.size() / 2];
    }
    return result;
}

} // namespace oru::quor::Testing
