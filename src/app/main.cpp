#include "app/Fullscreen.h"
#include "app/GameContext.h"
#include "app/InputBindings.h"
#include "app/StartUp.h"
#include "app/Version.h"
#include "audio/GameAudio.h"
#include "audio/SoundCues.h"
#include "config/Settings.h"
#include "game/GameSession.h"
#include "game/HistoryPath.h"
#include "render/OpenGLRenderer.h"
#include "tools/HugePages.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include "oru/tools/CPUInfo.h"

#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

using oru::quor::Renderer::OpenGL::OpenGLRenderer;

// The game of one run. The renderer's constructor writes the run's first log
// entry. Made once, at the first call, it goes at exit after the singletons
// made later (the model registry frees GL objects while the window still holds
// the context) and before the logger, which the start-up made before it.
struct Run {
    oru::quor::Game::GameSession game{oru::quor::Game::HistoryPath()};
    OpenGLRenderer renderer{game};
};

Run& TheRun()
{
    static Run run;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace oru::quor;
    // Before anything else: the process may start again here.
    RestartWithHugePages(argv);
    // The start-up's clock, from here to the first frame.
    StartUpSteps::Instance();

    // Options that end at once end here; otherwise the player's files are placed
    // before the first entry of the log.
    if (const std::optional<int> exitCode = App::ActOnCommandLine(argc, argv)) {
        std::exit(*exitCode);
    }

    Run& run = TheRun();
    OpenGLRenderer& renderer = run.renderer;

    const std::string banner = VersionBanner();
    LogEvent(banner);
    LogEvent("main()");

    Settings& settings = Settings::Instance();
    {
        const StartUpStep step("settings and history");
        settings.LoadDefault();
        // Read once before play, so a finish never waits for a long history.
        run.game.History().Load();
    }

    renderer.SetWindowTitle(banner);
    // Ends the process with exit code 1 on a fatal start-up error.
    renderer.Initialize();

    App::GameContext context{settings, run.game, renderer};
    App::InstallInputCallbacks(renderer.WindowHandle(), context);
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

    // Only a normal end saves, so a failed start-up leaves the file as it was.
    App::KeepWindowedSize(renderer.WindowHandle());
    settings.Save();
    std::exit(0);
}
