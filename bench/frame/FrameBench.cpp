// Frame times of the real renderer and level along a walk through the whole
// floor, for several ways of running the frame side by side in one process, and
// the time to build and rebuild the level. Run under a display (xvfb-run -a).
// Usage: frame_bench [frames per variant] [quick|pace|scale|marks] | frame_bench memory [rooms]
//        | frame_bench pictures DIR [frames] | frame_bench compare DIR_A DIR_B [SIDE_BY_SIDE.png]
// "quick" runs the defaults and shadows off only, to try out a change; "pace"
// the walks at the player's pace and the 200-room floor; "scale" the render
// scales and the target frame rate; "marks" a wall with no shot marks against
// the same wall with the most marks the game keeps, in alternating rounds
// (frame_bench 20 marks 4). "memory" prints the peak resident memory
// of a walk through every room of each floor size, each in a process of its
// own (the full run does too), or of one floor. "compare" holds the walk's
// pictures of two builds against each other (no display needed): the mean
// absolute difference and the worst 8x8 block, in levels of 255, and that
// block side by side.
#include "support/RendererParts.h"
#include "collision/CollisionManager.h"
#include "game/ImpactMarks.h"
#include "config/Settings.h"
#include "level/Scene.h"
#include "world/Camera.h"
#include "render/OpenGLRenderer.h"
#include "support/FloorRoute.h"
#include "support/PictureDifference.h"
#include "support/ScenePictures.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace oru::quor;
using Renderer::OpenGL::OpenGLRenderer;

constexpr std::uint32_t seed = 1234;
constexpr double secondsPerFrame = 1.0 / 30.0;
constexpr int warmUpFrames = 3;
// Half a minute of walking at the player's pace (17.5 units a second).
constexpr double walkLength = 30.0 * 17.5;
constexpr double playerSpeed = 17.5;
// The walk at the player's pace: frames counted after its first second, at
// least this many, and on until the eye has covered paceDistance, so a slow
// machine and a fast one measure the same stretch of the floor with its
// turns.
constexpr int paceFrames = 300;
constexpr double paceDistance = 300.0;
// How fast a player turns round at a corner, in degrees a second: half a turn
// takes half a second. 0 turns at once, as a flick of the mouse does.
constexpr double playerTurnRate = 360.0;
// Frames a pace frame is compared with to tell a hitch from a costlier room.
constexpr std::size_t localFrames = 8;
constexpr double paceSettling = 1.0;
// The slowest frames of a pace walk printed with what they spent their time on.
constexpr std::size_t worstFramesShown = 5;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
    return values[at];
}

// The camera at a distance along the route (round again past its end, which
// is where it starts), looking along it.
void PlaceCamera(Renderer::OpenGL::Camera& camera, const std::vector<glm::vec3>& route, double distance)
{
    double length = 0.0;
    for (std::size_t leg = 0; leg + 1 < route.size(); ++leg) {
        length += glm::length(route[leg + 1] - route[leg]);
    }
    double left = length > 0.0 ? std::fmod(distance, length) : 0.0;
    for (std::size_t leg = 0; leg + 1 < route.size(); ++leg) {
        const glm::vec3 from = route[leg];
        const glm::vec3 to = route[leg + 1];
        const double legLength = glm::length(to - from);
        if (left > legLength || legLength <= 0.0) {
            left -= legLength;
            continue;
        }
        camera.position = from + static_cast<float>(left / legLength) * (to - from);
        const glm::vec3 heading = to - from;
        if (std::abs(heading.x) + std::abs(heading.z) > 1e-4f) {
            camera.yaw = glm::degrees(std::atan2(heading.z, heading.x));
        }
        break;
    }
    camera.pitch = 0.0f;
    camera.UpdateVectors();
}

// Turns the camera from where it looked the frame before (its yaw then is
// previousYaw) towards the yaw it has now, by at most maxDegrees, the short
// way round.
void TurnTowards(Renderer::OpenGL::Camera& camera, float previousYaw, float maxDegrees)
{
    const float wanted = std::remainder(camera.yaw - previousYaw, 360.0f);
    camera.yaw = previousYaw + std::clamp(wanted, -maxDegrees, maxDegrees);
    camera.UpdateVectors();
}

struct Variant {
    std::string name;
    std::uint32_t shadowMode = 2;
    bool literal = false;
    int rooms = 10;
    // Fraction of the frames of the other variants; the slowest one runs fewer.
    int frameDivisor = 1;
    // rnd_scale.
    float scale = 1.0f;
    // A picture smaller than the window goes to it by a framebuffer blit.
    bool blit = false;
};

struct Figures {
    double median = 0.0;
    double p95 = 0.0;
};

// What one frame of a pace walk spent its time on, seconds; "other" is what
// lies outside the passes (collision, movement, culling, the swap).
struct PaceFrame {
    std::size_t number = 0;
    double distance = 0.0;
    double total = 0.0;
    Renderer::OpenGL::PassTimes passes;
    std::ptrdiff_t roomsInView = 0;
    double Other() const
    {
        return std::max(0.0, total - passes.shadow - passes.scene - passes.skybox - passes.present);
    }
};

void PrintPaceFrame(const char* label, const PaceFrame& frame)
{
    std::printf("%s frame %3zu at %6.1f units: %6.1f ms = shadow %6.1f + scene %6.1f + skybox %5.1f + present %5.1f "
                "+ other %5.1f | maps %zu faces %zu prepared %zu | rooms in view %td\n",
                label, frame.number, frame.distance, 1e3 * frame.total, 1e3 * frame.passes.shadow,
                1e3 * frame.passes.scene, 1e3 * frame.passes.skybox, 1e3 * frame.passes.present, 1e3 * frame.Other(),
                frame.passes.shadowMapsRendered, frame.passes.shadowFacesRendered, frame.passes.shadowFacesPrepared,
                frame.roomsInView);
}

class FrameBench {
  public:
    explicit FrameBench(int framesPerVariant) : frames(framesPerVariant)
    {
        Settings& settings = Settings::Instance();
        settings.intSettings[IntSetting::RngMode] = 1;
        settings.intSettings[IntSetting::RngSeed] = seed;
        settings.renderToggles[RenderToggle::FreeFly] = true;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        renderer.Initialize();
        renderer.SetFrameInput([this] { return clock; }, [](World::Action) { return false; });
        parts.probes.fencePasses = true;
    }

    ~FrameBench()
    {
        renderer.CollisionWorld()->CleanUp();
        Level::Scene::Instance().rooms.clear();
    }

    FrameBench(const FrameBench&) = delete;
    FrameBench& operator=(const FrameBench&) = delete;

    void BuildTimes()
    {
        std::vector<double> build;
        std::vector<double> regenerate;
        for (int i = 0; i < 3; ++i) {
            renderer.CollisionWorld()->CleanUp();
            Level::Scene::Instance().rooms.clear();
            Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
            auto start = std::chrono::steady_clock::now();
            parts.CreateGeometry();
            build.push_back(Seconds(start));
            parts.InitCollision();
            parts.CreateDebugGeometry();
            parts.InitCamera();

            Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
            start = std::chrono::steady_clock::now();
            renderer.RecreateGeometry();
            regenerate.push_back(Seconds(start));
        }
        std::printf("level: generation + construction median %.1f ms, regeneration (F5) median %.1f ms (%zu rooms)\n",
                    1e3 * Percentile(build, 0.5), 1e3 * Percentile(regenerate, 0.5),
                    Level::Scene::Instance().rooms.size());
    }

    Figures Run(const Variant& variant)
    {
        if (variant.rooms != parts.probes.ordinaryRoomCount) {
            parts.probes.ordinaryRoomCount = variant.rooms;
            Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
            renderer.RecreateGeometry();
        }
        Settings::Instance().shadowMode = variant.shadowMode;
        Settings::Instance().floatSettings[FloatSetting::RenderScale] = variant.scale;
        parts.probes.renderEveryShadowMap = variant.literal;
        const bool blitBefore = parts.probes.blitScaledPicture;
        parts.probes.blitScaledPicture = variant.blit;
        // Every variant starts from maps that hold nothing yet.
        parts.shadowMaps.ForgetContents();
        const std::vector<glm::vec3> route = Testing::RouteThroughEveryRoom();
        const int count = std::max(2, frames / variant.frameDivisor);

        std::vector<double> total;
        std::vector<double> shadow;
        std::vector<double> scene;
        std::vector<double> sky;
        std::vector<double> present;
        std::size_t maps = 0;
        std::size_t faces = 0;
        for (int i = -warmUpFrames; i < count; ++i) {
            // The same stretch of the walk, at the same pace, whatever the
            // number of frames: a floor's size changes how far the walk
            // goes, not how fast rooms come into view.
            const double distance = i < 0 ? 0.0 : walkLength * static_cast<double>(i) / std::max(1, count - 1);
            PlaceCamera(*renderer.PlayerCamera(), route, distance);
            clock += secondsPerFrame;
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            renderer.RenderFrame();
            const double seconds = Seconds(start);
            if (i < 0) {
                continue;
            }
            total.push_back(seconds);
            shadow.push_back(parts.probes.passTimes.shadow);
            scene.push_back(parts.probes.passTimes.scene);
            sky.push_back(parts.probes.passTimes.skybox);
            present.push_back(parts.probes.passTimes.present);
            maps += parts.probes.passTimes.shadowMapsRendered;
            faces += parts.probes.passTimes.shadowFacesRendered;
        }
        const Figures figures{Percentile(total, 0.5), Percentile(total, 0.95)};
        std::printf("%-28s rooms %3zu  median %7.1f ms  p95 %7.1f ms  %6.1f FPS | shadow %6.1f scene %6.1f skybox "
                    "%5.1f present %5.1f ms (medians) | shadow maps/frame %.2f, faces %.2f\n",
                    variant.name.c_str(), Level::Scene::Instance().rooms.size(), 1e3 * figures.median,
                    1e3 * figures.p95, 1.0 / figures.median, 1e3 * Percentile(shadow, 0.5),
                    1e3 * Percentile(scene, 0.5), 1e3 * Percentile(sky, 0.5), 1e3 * Percentile(present, 0.5),
                    static_cast<double>(maps) / count, static_cast<double>(faces) / count);
        std::fflush(stdout);
        Settings::Instance().floatSettings[FloatSetting::RenderScale] = 1.0f;
        parts.probes.blitScaledPicture = blitBefore;
        return figures;
    }

    // The defaults at each render scale, and the scale adapting to hold 30 FPS.
    void RenderScales()
    {
        const Figures whole = Run({"scale 1.0", 2, false, 10});
        const Figures half = Run({"scale 0.5", 2, false, 10, 1, 0.5f});
        const Figures quarter = Run({"scale 0.25", 2, false, 10, 1, 0.25f});
        std::printf("frame rate at scale 0.5 / 1.0: %.2fx; at 0.25 / 1.0: %.2fx\n", whole.median / half.median,
                    whole.median / quarter.median);
        // The present of a half-size picture both ways, one after the other, twice.
        std::vector<double> quadHalf;
        std::vector<double> blitHalf;
        for (int round = 0; round < 2; ++round) {
            quadHalf.push_back(Run({"scale 0.5, quad present", 2, false, 10, 1, 0.5f, false}).median);
            blitHalf.push_back(Run({"scale 0.5, blit present", 2, false, 10, 1, 0.5f, true}).median);
        }
        std::printf("scale 0.5, quad / blit present: %.2f, %.2f\n", quadHalf[0] / blitHalf[0],
                    quadHalf[1] / blitHalf[1]);
        RunAtPace("player's pace, target 30 FPS", 10, 30);
    }

    // The walk at the player's pace: each frame moves the eye and the game's
    // clock by the time the frame before it took, as play does, so rooms come
    // into view as fast as they would for a player on this machine.
    // With targetFps set, the render scale adapts to hold it.
    void RunAtPace(const std::string& name, int rooms, std::uint32_t targetFps = 0, double turnRate = playerTurnRate)
    {
        UseFloor(rooms);
        Settings::Instance().shadowMode = 2;
        Settings::Instance().intSettings[IntSetting::TargetFps] = targetFps;
        parts.probes.renderEveryShadowMap = false;
        parts.shadowMaps.ForgetContents();
        const std::vector<glm::vec3> route = Testing::RouteThroughEveryRoom();
        std::vector<double> total;
        std::vector<double> shadow;
        std::vector<double> scene;
        std::vector<PaceFrame> walked;
        double distance = 0.0;
        double elapsed = 0.0;
        double lastFrame = secondsPerFrame;
        std::size_t prepared = 0;
        std::size_t mostInView = 0;
        // QUORAX_PACE_TRACE set prints every frame, to find what a slow one did.
        const bool traceFrames = std::getenv("QUORAX_PACE_TRACE") != nullptr;
        std::optional<float> facing;
        while (static_cast<int>(total.size()) < paceFrames || distance < paceDistance) {
            distance += playerSpeed * lastFrame;
            clock += lastFrame;
            PlaceCamera(*renderer.PlayerCamera(), route, distance);
            if (facing && turnRate > 0.0) {
                TurnTowards(*renderer.PlayerCamera(), *facing, static_cast<float>(turnRate * lastFrame));
            }
            facing = renderer.PlayerCamera()->yaw;
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            renderer.RenderFrame();
            lastFrame = Seconds(start);
            elapsed += lastFrame;
            const auto& inView = parts.sceneDrawing.RoomsInView();
            mostInView = std::max(mostInView, static_cast<std::size_t>(std::count(inView.begin(), inView.end(), 1)));
            if (elapsed < paceSettling) {
                continue;
            }
            total.push_back(lastFrame);
            shadow.push_back(parts.probes.passTimes.shadow);
            scene.push_back(parts.probes.passTimes.scene);
            prepared += parts.probes.passTimes.shadowFacesPrepared;
            walked.push_back({total.size(), distance, lastFrame, parts.probes.passTimes,
                              std::count(inView.begin(), inView.end(), 1)});
            if (traceFrames) {
                PrintPaceFrame("", walked.back());
            }
        }
        const double median = Percentile(total, 0.5);
        const double p99 = Percentile(total, 0.99);
        const double worst = Percentile(total, 1.0);
        std::printf("%-28s rooms %3zu  median %7.1f ms  p99 %7.1f ms  worst %7.1f ms  %6.1f FPS | p99/median %.2f, "
                    "worst/median %.2f | shadow median %.1f p99 %.1f worst %.1f, scene median %.1f p99 %.1f worst %.1f "
                    "ms | %.0f "
                    "units walked, faces prepared/frame %.2f, rooms in view at most %zu\n",
                    name.c_str(), Level::Scene::Instance().rooms.size(), 1e3 * median, 1e3 * p99, 1e3 * worst,
                    1.0 / median, p99 / median, worst / median, 1e3 * Percentile(shadow, 0.5),
                    1e3 * Percentile(shadow, 0.99), 1e3 * Percentile(shadow, 1.0), 1e3 * Percentile(scene, 0.5),
                    1e3 * Percentile(scene, 0.99), 1e3 * Percentile(scene, 1.0), distance,
                    static_cast<double>(prepared) / static_cast<double>(total.size()), mostInView);
        // A hitch stands out from the frames just before it; a room that costs
        // more to draw raises every frame spent in it. Each frame against the
        // median of the eight before it tells the two apart.
        std::vector<double> rises;
        for (std::size_t i = localFrames; i < total.size(); ++i) {
            const std::vector<double> before(total.begin() + static_cast<std::ptrdiff_t>(i - localFrames),
                                             total.begin() + static_cast<std::ptrdiff_t>(i));
            rises.push_back(total[i] / Percentile(before, 0.5));
        }
        std::printf("%-28s against the median of the %zu frames before each: p99 %.2f, worst %.2f\n", "", localFrames,
                    Percentile(rises, 0.99), Percentile(rises, 1.0));
        std::sort(walked.begin(), walked.end(),
                  [](const PaceFrame& a, const PaceFrame& b) { return a.total > b.total; });
        for (std::size_t i = 0; i < std::min<std::size_t>(worstFramesShown, walked.size()); ++i) {
            PrintPaceFrame("    worst", walked[i]);
        }
        if (targetFps != 0) {
            const auto held = std::count_if(total.begin(), total.end(),
                                            [targetFps](double seconds) { return seconds <= 1.0 / targetFps; });
            std::printf("%-28s %.0f%% of frames within %u FPS, scale at the end %.2f (%dx%d)\n", "",
                        100.0 * static_cast<double>(held) / static_cast<double>(total.size()), targetFps,
                        parts.renderScale.Current(), parts.screenTarget.Width(), parts.screenTarget.Height());
            Settings::Instance().intSettings[IntSetting::TargetFps] = 0;
        }
        std::fflush(stdout);
    }

    // Every point of the route once, centres and doorways, so every room comes
    // into view; then the process's peak resident memory.
    void WalkForPeakMemory(int rooms)
    {
        UseFloor(rooms);
        Settings::Instance().shadowMode = 2;
        parts.probes.renderEveryShadowMap = false;
        const std::vector<glm::vec3> route = Testing::RouteThroughEveryRoom();
        double distance = 0.0;
        std::size_t frameCount = 0;
        std::size_t mostMaps = 0;
        std::size_t mostInView = 0;
        std::vector<double> inViewCounts;
        for (std::size_t leg = 0; leg + 1 < route.size(); ++leg) {
            PlaceCamera(*renderer.PlayerCamera(), route, distance + 0.25 * glm::length(route[leg + 1] - route[leg]));
            clock += secondsPerFrame;
            renderer.RenderFrame();
            ++frameCount;
            distance += glm::length(route[leg + 1] - route[leg]);
            mostMaps = std::max(mostMaps, parts.shadowMaps.Count());
            const auto& inView = parts.sceneDrawing.RoomsInView();
            const auto seen = static_cast<std::size_t>(std::count(inView.begin(), inView.end(), 1));
            mostInView = std::max(mostInView, seen);
            inViewCounts.push_back(static_cast<double>(seen));
        }
        glFinish();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak resident memory, %d rooms: %.0f MB (whole walk, %zu frames, %zu scene rooms, shadow maps "
                    "%zu, rooms in view at most %zu, 95th percentile %.0f, median %.0f)\n",
                    rooms, static_cast<double>(usage.ru_maxrss) / 1024.0, frameCount,
                    Level::Scene::Instance().rooms.size(), mostMaps, mostInView, Percentile(inViewCounts, 0.95),
                    Percentile(inViewCounts, 0.5));
        std::fflush(stdout);
    }

    // The scene pass's pictures of the frames Run times at the defaults, as
    // dir/walk-NN.png, to compare what two builds draw. Written as the window
    // shows them (with gamma correction on, sRGB-encoded).
    void WritePictures(const std::filesystem::path& dir, int count)
    {
        UseFloor(10);
        Settings::Instance().shadowMode = 2;
        parts.probes.renderEveryShadowMap = false;
        parts.shadowMaps.ForgetContents();
        std::filesystem::create_directories(dir);
        const std::vector<glm::vec3> route = Testing::RouteThroughEveryRoom();
        for (int i = -warmUpFrames; i < count; ++i) {
            const double distance = i < 0 ? 0.0 : walkLength * static_cast<double>(i) / std::max(1, count - 1);
            PlaceCamera(*renderer.PlayerCamera(), route, distance);
            clock += secondsPerFrame;
            renderer.RenderFrame();
            if (i < 0) {
                continue;
            }
            const Testing::ScenePicture picture = Testing::ReadScenePicture(renderer);
            char name[32];
            std::snprintf(name, sizeof name, "walk-%02d.png", i);
            stbi_flip_vertically_on_write(0);
            if (stbi_write_png((dir / name).c_str(), picture.width, picture.height, 3, picture.rgb.data(),
                               picture.width * 3) == 0) {
                std::printf("frame_bench: cannot write %s\n", (dir / name).c_str());
                return;
            }
        }
        std::printf("%d pictures of the walk in %s\n", count, dir.c_str());
    }

    // From the start room's centre, a wall 3 to 12 units away filling the view,
    // once bare and once with the most marks the game keeps, all in view: the
    // frames alternate between the two in rounds, so a machine that others
    // share slows both alike. The clock stands still, so no mark fades.
    void ImpactMarkRounds(int rounds)
    {
        UseFloor(10);
        Settings::Instance().shadowMode = 2;
        parts.probes.renderEveryShadowMap = false;
        const Level::SceneRoom& startRoom = Level::Scene::Instance().rooms.front();
        const glm::vec3 eye(startRoom.room.centre[0], 0.0f, startRoom.room.centre[2]);
        Renderer::OpenGL::Camera& camera = *renderer.PlayerCamera();
        camera.position = eye;
        for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            camera.yaw = yaw;
            camera.pitch = -5.0f;
            camera.UpdateVectors();
            const Collision::ShotResult met = renderer.CollisionWorld()->Shoot(eye, camera.front);
            const float distance = glm::length(met.point - eye);
            if (met.kind == Collision::ShotResult::Kind::Wall && distance > 3.0f && distance < 12.0f) {
                break;
            }
        }
        const float facing = camera.yaw;
        const float wallDistance = glm::length(renderer.CollisionWorld()->Shoot(eye, camera.front).point - eye);
        // A grid of shots across the middle of the view, each leaving its mark.
        const auto fire = [&] {
            parts.impactMarks.Clear();
            constexpr int side = 8;
            for (int row = 0; row < side; ++row) {
                for (int column = 0; column < side; ++column) {
                    camera.yaw = facing - 12.0f + 24.0f * static_cast<float>(column) / (side - 1);
                    camera.pitch = -5.0f - 8.0f + 16.0f * static_cast<float>(row) / (side - 1);
                    camera.UpdateVectors();
                    game.Shoot(eye, renderer.CollisionWorld()->Shoot(eye, camera.front));
                }
            }
            camera.yaw = facing;
            camera.pitch = -5.0f;
            camera.UpdateVectors();
        };
        // Frame by frame the two alternate, and each marked frame is set
        // against the bare one before it: load that comes and goes on a
        // shared machine falls on both of a pair.
        const auto timed = [&](bool withMarks, std::vector<double>& total, std::vector<double>& scene) {
            if (withMarks) {
                fire();
            } else {
                parts.impactMarks.Clear();
            }
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            renderer.RenderFrame();
            total.push_back(Seconds(start));
            scene.push_back(parts.probes.passTimes.scene);
        };
        std::vector<double> bare, marked, bareScene, markedScene, pairs, scenePairs;
        for (int i = 0; i < warmUpFrames; ++i) {
            std::vector<double> ignored, ignoredScene;
            timed(i % 2 == 1, ignored, ignoredScene);
        }
        for (int round = 0; round < rounds; ++round) {
            std::vector<double> roundBare, roundMarked, roundBareScene, roundMarkedScene;
            for (int i = 0; i < frames; ++i) {
                timed(false, roundBare, roundBareScene);
                timed(true, roundMarked, roundMarkedScene);
                pairs.push_back(roundMarked.back() - roundBare.back());
                scenePairs.push_back(roundMarkedScene.back() - roundBareScene.back());
            }
            std::printf("marks round %d: bare median %6.1f ms (scene pass %6.1f), %zu marks median %6.1f ms (scene "
                        "pass %6.1f)\n",
                        round + 1, 1e3 * Percentile(roundBare, 0.5), 1e3 * Percentile(roundBareScene, 0.5),
                        parts.impactMarks.Marks().size(), 1e3 * Percentile(roundMarked, 0.5),
                        1e3 * Percentile(roundMarkedScene, 0.5));
            std::fflush(stdout);
            bare.insert(bare.end(), roundBare.begin(), roundBare.end());
            marked.insert(marked.end(), roundMarked.begin(), roundMarked.end());
            bareScene.insert(bareScene.end(), roundBareScene.begin(), roundBareScene.end());
            markedScene.insert(markedScene.end(), roundMarkedScene.begin(), roundMarkedScene.end());
        }
        std::printf(
            "impact marks: %zu on the wall %.1f units away (the most kept), %d rounds of %d frame pairs: bare median "
            "%.1f ms (scene %.1f), marked median %.1f ms (scene %.1f); marked less bare, median over pairs "
            "%+.2f ms (scene pass %+.2f ms)\n",
            Game::ImpactMarks::maxMarks, wallDistance, rounds, frames, 1e3 * Percentile(bare, 0.5),
            1e3 * Percentile(bareScene, 0.5), 1e3 * Percentile(marked, 0.5), 1e3 * Percentile(markedScene, 0.5),
            1e3 * Percentile(pairs, 0.5), 1e3 * Percentile(scenePairs, 0.5));
        parts.impactMarks.Clear();
    }

    // Generation and construction of a floor of rooms ordinary rooms.
    void BuildTimesOf(int rooms)
    {
        parts.probes.ordinaryRoomCount = rooms;
        std::vector<double> build;
        for (int i = 0; i < 3; ++i) {
            renderer.CollisionWorld()->CleanUp();
            Level::Scene::Instance().rooms.clear();
            Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
            const auto start = std::chrono::steady_clock::now();
            parts.CreateGeometry();
            build.push_back(Seconds(start));
            parts.InitCollision();
            parts.CreateDebugGeometry();
            parts.InitCamera();
        }
        std::printf("level, %d rooms: generation + construction median %.1f ms (%zu scene rooms)\n", rooms,
                    1e3 * Percentile(build, 0.5), Level::Scene::Instance().rooms.size());
        std::fflush(stdout);
    }

  private:
    void UseFloor(int rooms)
    {
        if (rooms != parts.probes.ordinaryRoomCount) {
            parts.probes.ordinaryRoomCount = rooms;
            Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
            renderer.RecreateGeometry();
        }
    }

    Game::GameSession game{"frame-bench-history.csv"};
    World::GameWorld world{game};
    OpenGLRenderer renderer{world};
    Renderer::OpenGL::RendererParts parts{renderer};
    int frames;
    double clock = 0.0;
};

// Each floor's walk in a process of its own, this very program.
void PeakMemoryPerFloor()
{
    for (const int rooms : {10, 40, 200}) {
        std::string command = "'";
        command += std::filesystem::read_symlink("/proc/self/exe").string();
        command += "' memory ";
        command += std::to_string(rooms);
        std::fflush(stdout);
        if (std::system(command.c_str()) != 0) {
            std::printf("peak resident memory, %d rooms: the walk failed\n", rooms);
        }
    }
}

// The walk at the player's pace on the 10- and 40-room floors, the 200-room
// floor, and the peak memory of whole walks.
void RunPaceAndFloors(FrameBench& bench, int frames)
{
    bench.RunAtPace("player's pace, 10 rooms", 10);
    bench.RunAtPace("player's pace, 40 rooms", 40);
    bench.RunAtPace("pace, 40 rooms, instant turns", 40, 0, 0.0);
    const Figures ten = bench.Run({"defaults (10 rooms)", 2, false, 10});
    const Figures huge = bench.Run({"defaults, 200 rooms", 2, false, 200});
    bench.BuildTimesOf(200);
    std::printf("200-room / 10-room: %.2f (%d frames each)\n", huge.median / ten.median, frames);
    bench.BuildTimesOf(10);
}

// The pictures of the walk one build wrote against another's, pair by pair.
int ComparePictureFolders(const std::filesystem::path& a, const std::filesystem::path& b,
                          const std::filesystem::path& sideBySide)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(a)) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    double sum = 0.0;
    std::size_t blocksOver = 0;
    std::size_t blocks = 0;
    Testing::PictureDifference worst;
    std::string worstName;
    Testing::RgbPicture worstA;
    Testing::RgbPicture worstB;
    for (const std::string& name : names) {
        const Testing::RgbPicture first = Testing::ReadPng(a / name);
        const Testing::RgbPicture second = Testing::ReadPng(b / name);
        if (first.rgb.empty() || second.rgb.empty()) {
            std::printf("%s: missing or unreadable in one of the folders\n", name.c_str());
            return 1;
        }
        const Testing::PictureDifference difference = Testing::ComparePictures(first, second);
        std::printf("%s: mean %.3f, worst 8x8 block %.2f at (%d, %d)\n", name.c_str(), difference.meanAbsolute,
                    difference.worstBlock, difference.worstBlockX, difference.worstBlockY);
        sum += difference.meanAbsolute;
        blocksOver += difference.blocksOver;
        blocks += difference.blocks;
        if (worstName.empty() || difference.worstBlock > worst.worstBlock) {
            worst = difference;
            worstName = name;
            worstA = first;
            worstB = second;
        }
    }
    if (names.empty()) {
        std::printf("no pictures in %s\n", a.c_str());
        return 1;
    }
    std::printf("%zu pictures: mean absolute difference %.3f levels, worst 8x8 block %.2f levels (%s at %d, %d), "
                "%zu of %zu blocks over %.0f levels\n",
                names.size(), sum / static_cast<double>(names.size()), worst.worstBlock, worstName.c_str(),
                worst.worstBlockX, worst.worstBlockY, blocksOver, blocks, Testing::blockBound);
    if (!sideBySide.empty()) {
        constexpr int radius = 28;
        constexpr int zoom = 6;
        if (Testing::WritePng(Testing::SideBySide(worstA, worstB, worst.worstBlockX, worst.worstBlockY, radius, zoom),
                              sideBySide)) {
            std::printf("worst block side by side (first, second, difference x8): %s\n", sideBySide.c_str());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "compare" && argc > 3) {
        return ComparePictureFolders(argv[2], argv[3], argc > 4 ? argv[4] : "");
    }
    if (first == "memory" && argc <= 2) {
        PeakMemoryPerFloor();
        return 0;
    }
    if (glfwInit() != GLFW_TRUE) {
        std::puts("frame_bench: no display (run it under xvfb-run -a)");
        return 1;
    }
    if (first == "memory") {
        FrameBench bench(2);
        bench.WalkForPeakMemory(std::max(1, std::atoi(argv[2])));
        return 0;
    }
    if (first == "pictures" && argc > 2) {
        FrameBench bench(2);
        bench.WritePictures(argv[2], argc > 3 ? std::max(2, std::atoi(argv[3])) : 40);
        return 0;
    }
    const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
    const std::string mode = argc > 2 ? argv[2] : "";
    if (mode == "pace") {
        FrameBench bench(frames);
        RunPaceAndFloors(bench, frames);
        return 0;
    }
    if (mode == "marks") {
        FrameBench bench(frames);
        bench.ImpactMarkRounds(argc > 3 ? std::max(1, std::atoi(argv[3])) : 4);
        return 0;
    }
    const bool quick = mode == "quick";
    FrameBench bench(frames);
    bench.BuildTimes();
    std::printf("%d frames per variant over the first %.0f units of a walk through every room, 1280x720, seed %u\n",
                frames, walkLength, seed);
    if (mode == "scale") {
        bench.RenderScales();
        return 0;
    }
    const Figures defaults = bench.Run({"defaults (shadow mode 2)", 2, false, 10});
    const Figures noShadows = bench.Run({"shadows off (mode 0)", 0, false, 10});
    if (quick) {
        std::printf("(a) defaults / shadows off: %.2f\n", defaults.median / noShadows.median);
        return 0;
    }
    const Figures literal = bench.Run({"every map every frame", 2, true, 10});
    const Figures large = bench.Run({"defaults, 40 rooms", 2, false, 40});
    const Figures largeLiteral = bench.Run({"every map every frame, 40", 2, true, 40, 10});
    std::printf("every map every frame / shadows off: %.2f; 40-room / 10-room that way: %.2f\n",
                literal.median / noShadows.median, largeLiteral.median / literal.median);
    std::printf("(a) defaults / shadows off: %.2f\n", defaults.median / noShadows.median);
    std::printf("(b) 40-room / 10-room: %.2f\n", large.median / defaults.median);
    RunPaceAndFloors(bench, frames);
    PeakMemoryPerFloor();
    bench.RenderScales();
    return 0;
}
