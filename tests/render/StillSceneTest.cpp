/*
 * Drives one StillScene through sequences of frames and checks after each whether the previous
 * picture may stand. Keeps both answers and remembers: a false answer means the frame is drawn,
 * and that frame becomes the one later calls are compared with. The expectations therefore depend
 * on the order of the calls.
 */
#include "render/StillScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Behind the menu the last scene picture is shown again: only while the game is
// paused, and never once something the picture was drawn with has changed.

namespace {

using oru::quor::Renderer::OpenGL::FrameState;
using oru::quor::Renderer::OpenGL::StillScene;

struct Frame {
    FrameState state;
    int width = 1280;
    int height = 720;
};

Frame Looking()
{
    // These values are the baseline that each change in the second test must depart from;
    // shadowMode starts at 2 so that setting it to 0 counts as a change.
    Frame frame;
    frame.state.view[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    frame.state.projection[0][0] = 1.3f;
    frame.state.eye = glm::vec3(-1.0f, -2.0f, -3.0f);
    frame.state.shadowMode = 2;
    return frame;
}

bool Keeps(StillScene& still, const Frame& frame, bool paused)
{
    return still.Keeps(frame.state, paused, frame.width, frame.height);
}

TEST(StillScene, ThePausedGameShowsTheLastPictureUntilWhatItShowsChanges)
{
    StillScene still;
    const Frame frame = Looking();
    EXPECT_FALSE(Keeps(still, frame, true)) << "nothing drawn yet";
    EXPECT_TRUE(Keeps(still, frame, true));
    EXPECT_TRUE(Keeps(still, frame, true));
    EXPECT_FALSE(Keeps(still, frame, false)) << "in play every frame draws";
    EXPECT_FALSE(Keeps(still, frame, false));
    // Frames in play answer false but are still remembered, so the first paused call after them
    // can already answer true.
    EXPECT_TRUE(Keeps(still, frame, true)) << "the menu opens over the last frame of play";
    still.Forget();
    EXPECT_FALSE(Keeps(still, frame, true)) << "a new level or a resized target";
    EXPECT_TRUE(Keeps(still, frame, true));

    // The game's time is no reason: it stands still while paused, whatever its rounding.
    Frame later = frame;
    // Only time-driven fields differ here, and the light offset by just 1e-6, so the picture
    // remembered above must still be kept.
    later.state.currentFrame += 5.0f;
    later.state.gameTime += 1e-6f;
    later.state.lightOffset += glm::vec3(1e-6f);
    EXPECT_TRUE(Keeps(still, later, true));
}

TEST(StillScene, EachChangeOfTheSettingsOrTheWindowDrawsOnceAgain)
{
    const std::vector<std::pair<std::string, std::function<void(Frame&)>>> changes{
        {"turned", [](Frame& f) { f.state.view[0][0] = 0.5f; }},
        {"moved", [](Frame& f) { f.state.eye.x += 0.01f; }},
        {"field of view", [](Frame& f) { f.state.projection[1][1] = 2.0f; }},
        {"brightness", [](Frame& f) { f.state.exposure = 1.25f; }},
        {"shadows", [](Frame& f) { f.state.shadowMode = 0; }},
        {"lights shown", [](Frame& f) { f.state.showLights = true; }},
        {"lights animated", [](Frame& f) { f.state.animateLights = true; }},
        {"debug drawing", [](Frame& f) { f.state.debugDraw = true; }},
        {"normal mapping", [](Frame& f) { f.state.normalMapping = true; }},
        {"render scale", [](Frame& f) { f.width = 640; }},
        {"window height", [](Frame& f) { f.height = 1080; }},
    };
    for (const auto& [name, change] : changes) {
        // A fresh object for each entry, so no remembered frame carries over from the previous
        // change.
        StillScene still;
        const Frame frame = Looking();
        Frame changed = frame;
        change(changed);
        ASSERT_FALSE(Keeps(still, frame, true)) << name;
        ASSERT_TRUE(Keeps(still, frame, true)) << name;
        EXPECT_FALSE(Keeps(still, changed, true)) << name;
        EXPECT_TRUE(Keeps(still, changed, true)) << name << ": drawn once, then kept";
        // Only the latest frame is remembered: after the changed one was drawn, the first frame
        // counts as a change again, though it was shown earlier.
        EXPECT_FALSE(Keeps(still, frame, true)) << name << ": and back";
    }
}

} // namespace
