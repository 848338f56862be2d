// Writes the game's textures, skybox and models into an asset folder. Every
// image and mesh is computed here from fixed seeds, so a run always writes
// the same bytes.
//
//   quorax_assetgen <asset folder> [--contact-sheet <png>]

#include "AssetWriter.h"
#include "ContactSheet.h"
#include "Generators.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Step> void Timed(const char* name, Step step)
{
    const Clock::time_point start = Clock::now();
    step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("  %-16s %6.2f s\n", name, seconds);
}

int Usage()
{
    std::fprintf(stderr, "usage: quorax_assetgen <asset folder> [--contact-sheet <png>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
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
        AssetWriter writer(assetFolder);
        const Clock::time_point start = Clock::now();
        std::printf("quorax_assetgen: writing into %s\n", assetFolder.c_str());
        Timed("room surfaces", [&] { GenerateRoomSurfaces(writer); });
        Timed("skybox", [&] { GenerateSkybox(writer); });
        Timed("container", [&] { GenerateContainer(writer); });
        Timed("suit", [&] { GenerateSuit(writer); });
        Timed("debug light", [&] { GenerateDebugLight(writer); });
        Timed("hit sphere", [&] { GenerateHitSphere(writer); });
        if (!contactSheet.empty()) {
            Timed("contact sheet", [&] { WriteContactSheet(writer, contactSheet); });
        }
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("  %-16s %6.2f s\n", "total", total);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorax_assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
