#include "app/Fullscreen.h"
#include "app/GameContext.h"
#include "app/InputBindings.h"
#include "app/Version.h"
#include "audio/GameAudio.h"
#include "audio/SoundCues.h"
#include "config/Settings.h"
#include "game/GameHistory.h"
#include "game/GameSession.h"
#include "game/HistoryReport.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#include "oru/tools/CPUInfo.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

using oru::quor::Renderer::OpenGL::OpenGLRenderer;

// "--history": the finished games and the best times, without a window, and
// without touching any file but the history it reads.
int PrintHistory()
{
    using namespace oru::quor::Game;
    const HistoryRead history = ReadHistory(historyFileName);
    for (const std::string& warning : history.warnings) {
        std::cout << warning << "\n";
    }
    std::cout << FormatHistoryReport(history.entries) << std::flush;
    return 0;
}

// The game of one run. The renderer's constructor writes the run's first log
// entry. Made once, at the first call, it goes at exit after the singletons
// made later (the model registry frees GL objects while the window still holds
// the context) and before the logger, which its constructor created.
struct Run {
    oru::quor::Game::GameSession game;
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

    if (argc > 1 && std::string_view(argv[1]) == "--history") {
        std::exit(PrintHistory());
    }

    Run& run = TheRun();
    OpenGLRenderer& renderer = run.renderer;

    const std::string banner = VersionBanner();
    LogEvent(banner);
    LogEvent("main()");

    Settings& settings = Settings::Instance();
    settings.LoadDefault();
    // Read once before play, so a finish never waits for a long history.
    run.game.History().Load();

    renderer.SetWindowTitle(banner);
    // Ends the process with exit code 1 on a fatal start-up error.
    renderer.Initialize();

    App::GameContext context{settings, run.game, renderer};
    App::InstallInputCallbacks(renderer.window.handle, context);
    if (settings.boolSettings.at(BoolSetting::Fullscreen)) {
        App::ToggleFullscreen(renderer.window.handle);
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
        renderer.sounds = &sounds;
        renderer.Render();
        renderer.sounds = nullptr;
    }

    // Only a normal end saves, so a failed start-up leaves the file as it was.
    settings.Save();
    std::exit(0);
}
