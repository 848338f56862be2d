#include "app/Fullscreen.h"
#include "app/GameContext.h"
#include "app/InputBindings.h"
#include "app/KeyBindings.h"
#include "app/ReplayWatch.h"
#include "app/StartUp.h"
#include "app/Version.h"
#include "audio/GameAudio.h"
#include "audio/SoundCues.h"
#include "config/Settings.h"
#include "game/GameSession.h"
#include "game/HistoryPath.h"
#include "render/OpenGLRenderer.h"
#include "tools/AssetPath.h"
#include "tools/HugePages.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"
#include "world/GameWorld.h"

#include "oru/tools/CPUInfo.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

using oru::quor::Renderer::OpenGL::OpenGLRenderer;

// The game of one run: its rules, the world it is played in and the renderer
// that draws it. The renderer's constructor writes the run's first log entry.
// Made once, at the first call, it goes at exit after the singletons made later
// (the model registry frees GL objects while the window still holds the
// context) and before the logger, which the start-up made before it.
struct Run {
    explicit Run(std::string historyPath) : game(std::move(historyPath)) {}

    oru::quor::Game::GameSession game;
    oru::quor::World::GameWorld world{game};
    OpenGLRenderer renderer{world};
};

Run& TheRun(const std::string& historyPath)
{
    static Run run(historyPath);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace oru::quor;
    // Before anything else: the process may start again here.
    const std::string hugePages = RestartWithHugePages(argv);
    // The start-up's clock, from here to the first frame.
    StartUpSteps::Instance();

    // Options that end at once end here; otherwise the player's files are placed
    // before the first entry of the log.
    std::string replayToWatch;
    if (const std::optional<int> exitCode = App::ActOnCommandLine(argc, argv, replayToWatch)) {
        std::exit(*exitCode);
    }
    const bool watching = !replayToWatch.empty();
    World::Replay replay;
    if (watching) {
        std::string error;
        if (!World::ReadReplayFile(replayToWatch, replay, error)) {
            std::cerr << "ERROR: cannot replay " << replayToWatch << ": " << error << std::endl;
            std::exit(2);
        }
    }

    // A game watched again is no game of the player's: no history, no replay.
    Run& run = TheRun(watching ? std::string() : Game::HistoryPath());
    OpenGLRenderer& renderer = run.renderer;
    World::GameWorld& world = run.world;

    const std::string banner = VersionBanner();
    LogEvent(banner);
    LogEvent("main()");
    LogEvent(hugePages);
    world.SetGameVersion(banner);

    Settings& settings = Settings::Instance();
    {
        const StartUpStep step("settings and history");
        settings.LoadDefault();
        // Read once before play, so a finish never waits for a long history.
        run.game.History().Load();
    }

    std::optional<App::ReplayWatch> watch;
    if (watching) {
        watch.emplace(std::move(replay), renderer);
        watch->PrepareWorld(world);
    } else {
        world.SetReplayFolder(App::ReplayFolderOfThisRun());
    }

    // Without its asset folder nothing can be drawn: one message that names it,
    // rather than one for every shader, model and image.
    const std::string assets = AssetFolder(RunningExecutableFolder());
    std::error_code noFolder;
    if (!std::filesystem::is_directory(assets, noFolder)) {
        EndStartUp("ERROR: no asset folder at " + assets +
                   ": the game reads its shaders, models, images and font from there (rebuild, or copy it beside "
                   "the executable)");
    }

    renderer.SetWindowTitle(banner);
    // Ends the process with exit code 1 on a fatal start-up error.
    renderer.Initialize();

    App::GameContext context{settings, run.game, world, renderer};
    if (watch) {
        watch->Install(renderer.WindowHandle());
    } else {
        App::InstallInputCallbacks(renderer.WindowHandle(), context);
        renderer.SetFrameInput(nullptr, [window = renderer.WindowHandle()](World::Action action) {
            return App::ActionHeld(window, action);
        });
    }
    if (settings.boolSettings.at(BoolSetting::Fullscreen)) {
        App::ToggleFullscreen(renderer.WindowHandle());
    }

    LogEvent(oru::tools::CPUInfo::GetSystemInfo(true));
    LogSeparation();
    LogEvent("OpenGL Details");
    LogPlain(OpenGLRenderer::GetOpenGLDetails());
    LogSeparation();

    {
        // Sound comes after the window, so a start-up that fails there never
        // opens a device; it goes before the process ends.
        Audio::GameAudio sounds(Audio::ReadAudioSettings());
        const Audio::SoundCues cues(run.game, sounds);
        context.sounds = &sounds;
        renderer.SetSounds(&sounds);
        renderer.Render();
        renderer.SetSounds(nullptr);
        context.sounds = nullptr;
    }

    if (watch) {
        // The figures the playback reached; the player's settings stay as they were.
        std::cout << run.game.Stats().GetStatsString() << std::endl;
        std::exit(0);
    }
    // A game that started and did not finish is kept at the end of the run.
    world.KeepRecording();
    // Only a normal end saves, so a failed start-up leaves the file as it was.
    App::KeepWindowedSize(renderer.WindowHandle());
    settings.Save();
    std::exit(0);
}
