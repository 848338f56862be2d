#include "app/Version.h"
#include "config/Settings.h"
#include "render/OpenGLRenderer.h"
#include "tools/Log.h"

#include "oru/tools/CPUInfo.h"

#include <cstdlib>

using oru::quor::Renderer::OpenGL::OpenGLRenderer;

// Constructed before main: its constructor writes the first log entry and so
// creates the logger, which therefore outlives every other static object.
OpenGLRenderer renderer;

int main()
{
    using namespace oru::quor;

    const std::string banner = VersionBanner();
    LogEvent(banner);
    LogEvent("main()");

    Settings::Instance().LoadDefault();

    renderer.SetWindowTitle(banner);
    renderer.Initialize();

    LogEvent(oru::tools::CPUInfo::GetSystemInfo(true));
    LogSeparation();
    LogEvent("OpenGL Details");
    LogSeparation();

    renderer.Render();

    Settings::Instance().Save();
    std::exit(0);
}
