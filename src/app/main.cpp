#include "app/Fullscreen.h"
#include "app/InputBindings.h"
#include "app/SoundHookup.h"
#include "app/Version.h"
#include "audio/GameAudio.h"
#include "config/Settings.h"
#include "hud/GameHistory.h"
#include "hud/HistoryReport.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#include "oru/tools/CPUInfo.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

using oru::quor::Renderer::OpenGL::OpenGLRenderer;

// Constructed before main: its constructor writes the first log entry and so
// creates the logger, which therefore outlives every other static object.
OpenGLRenderer renderer;

namespace {

// "--history": the finished games and the best times, without a window.
int PrintHistory()
{
    using namespace oru::quor::Hud;
    const HistoryRead history = ReadHistory(historyFileName);
    for (const std::string& warning : history.warnings) {
        std::cout << warning << "\n";
    }
    std::cout << FormatHistoryReport(history.entries) << std::flush;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace oru::quor;

    if (argc > 1 && std::string_view(argv[1]) == "--history") {
        std::exit(PrintHistory());
    }

    const std::string banner = VersionBanner();
    LogEvent(banner);
    LogEvent("main()");

    Settings::Instance().LoadDefault();

    renderer.SetWindowTitle(banner);
    // Ends the process with exit code 1 on a fatal start-up error.
    renderer.Initialize();

    App::inputCamera = renderer.camera;
    App::inputCollisionManager = renderer.collisionManager;
    App::InstallInputCallbacks(renderer.window.handle);
    if (Settings::Instance().boolSettings.at(BoolSetting::Fullscreen)) {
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
        App::ConnectSounds(renderer, &sounds);
        renderer.Render();
        App::ConnectSounds(renderer, nullptr);
    }

    // Only a normal end saves, so a failed start-up leaves the file as it was.
    Settings::Instance().Save();
    std::exit(0);
}
