// Writes the game's textures, skybox, models and sounds into an asset folder.
// Every image, mesh and sound is computed here from fixed seeds, so a run
// always writes the same bytes.
//
//   quorax_assetgen <asset folder> [--contact-sheet <png>]
//   quorax_assetgen --icons <folder>   (the desktop icons, for the package)

#include "AssetWriter.h"
#include "ContactSheet.h"
#include "Generators.h"
#include "Icon.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using oru::quor::AssetGen::AssetWriter;

struct Step {
    const char* name;
    void (*run)(AssetWriter&);
};

// Runs steps in order into their own writer and notes how long each took.
struct Lane {
    std::vector<Step> steps;
    AssetWriter writer;
    std::string timings;

    void Run()
    {
        for (const Step& step : steps) {
            const Clock::time_point start = Clock::now();
            step.run(writer);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            char line[64];
            std::snprintf(line, sizeof line, "  %-16s %6.2f s\n", step.name, seconds);
            timings += line;
        }
    }
};

int Usage()
{
    std::fprintf(stderr, "usage: quorax_assetgen <asset folder> [--contact-sheet <png>]\n"
                         "       quorax_assetgen --icons <folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        try {
            oru::quor::AssetGen::WriteIcons(argv[2]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "quorax_assetgen: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    std::string assetFolder;
    std::string contactSheet;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (assetFolder.empty() && argument.rfind("--", 0) != 0) {
            assetFolder = argument;
        } else {
            return Usage();
        }
    }
    if (assetFolder.empty()) {
        return Usage();
    }

    using namespace oru::quor::AssetGen;
    try {
        const Clock::time_point start = Clock::now();
        std::printf("quorax_assetgen: writing into %s\n", assetFolder.c_str());
        // Two lanes of about equal work for the two cores; every file is
        // written by exactly one step, so the bytes do not depend on timing.
        Lane surfaces{{{"room surfaces", GenerateRoomSurfaces}}, AssetWriter(assetFolder), {}};
        Lane rest{{{"skybox", GenerateSkybox},
                   {"container", GenerateContainer},
                   {"suit", GenerateSuit},
                   {"debug light", GenerateDebugLight},
                   {"hit sphere", GenerateHitSphere},
                   {"goal sign", GenerateGoalSign},
                   {"sounds", GenerateSounds}},
                  AssetWriter(assetFolder),
                  {}};
        std::future<void> surfacesDone = std::async(std::launch::async, [&] { surfaces.Run(); });
        rest.Run();
        surfacesDone.get();
        std::printf("%s%s", surfaces.timings.c_str(), rest.timings.c_str());

        if (!contactSheet.empty()) {
            const Clock::time_point sheetStart = Clock::now();
            surfaces.writer.Append(std::move(rest.writer));
            WriteContactSheet(surfaces.writer, contactSheet);
            const double seconds = std::chrono::duration<double>(Clock::now() - sheetStart).count();
            std::printf("  %-16s %6.2f s\n", "contact sheet", seconds);
        }
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("  %-16s %6.2f s\n", "total", total);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorax_assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
