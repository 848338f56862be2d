// floorplan: generates the floor for a seed and writes a top-down map (PNG) and, on request,
// the floor as JSON, so a person or a script can look at a level without starting the game.

#include "FloorJson.h"
#include "FloorplanImage.h"

#include "oru/pcg/FloorGenerator.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Turns a command line into one generated floor and writes it out as a map, a room list or JSON.
// ParseOptions fills an Options and stops at the first bad argument; main copies the settings into
// the generator's parameter and passes the same room list to each output in turn. Progress and
// errors go to standard error, leaving standard output to the room list and JSON. The exit code is
// 2 for a bad command line, 1 for a file that cannot be written and 0 otherwise.
struct Options {
    bool randomSeed = false;
    std::uint32_t seed = 0;
    int rooms = 10;
    int strategy = 1;
    // Empty means the name is built from the seed.
    std::string png;
    // Empty means no JSON is written, and then faces has no effect.
    std::string json;
    bool faces = false;
    bool print = false;
    float scale = 6.0f;
};

void PrintUsage()
{
    std::cerr << "usage: floorplan SEED|random [options]\n"
                 "  --rooms N        ordinary rooms (default 10, as the game asks)\n"
                 "  --strategy S     layout strategy: 1 grid tree (default), 2 chain\n"
                 "  --png FILE       map file (default floorplan-SEED.png)\n"
                 "  --json FILE      also write the floor as JSON; '-' writes to standard output\n"
                 "  --faces          include every room's faces in the JSON\n"
                 "  --scale PX       pixels per world unit (default 6)\n"
                 "  --print          list the rooms as the game logs them\n";
}

// Succeeds only if the whole text is a number that fits the type: "12x" stops at the x and fails,
// as do empty text and "-1" for an unsigned seed. A failed call may still have changed value, as
// "12x" leaves 12 there, so callers must give up on false.
template <typename Number> bool Parse(std::string_view text, Number& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 2) {
        return false;
    }
    // The seed must come first; an option in its place is read as a bad seed.
    const std::string_view seed = argv[1];
    if (seed == "random") {
        options.randomSeed = true;
    } else if (!Parse(seed, options.seed)) {
        std::cerr << "floorplan: seed must be an unsigned 32-bit number or 'random'\n";
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // A missing, malformed or out-of-range value makes its branch false, so the flag falls
        // through to the error at the end of the chain.
        const bool hasValue = i + 1 < argc;
        if (flag == "--faces") {
            options.faces = true;
        } else if (flag == "--print") {
            options.print = true;
        } else if (flag == "--rooms" && hasValue && Parse(std::string_view(argv[i + 1]), options.rooms) &&
                   options.rooms > 0) {
            // Steps over the value just parsed: with the flag at 2 and its value at 3, the loop
            // goes on at 4.
            ++i;
        } else if (flag == "--strategy" && hasValue && Parse(std::string_view(argv[i + 1]), options.strategy) &&
                   (options.strategy == 1 || options.strategy == 2)) {
            ++i;
        } else if (flag == "--png" && hasValue) {
            options.png = argv[++i];
        } else if (flag == "--json" && hasValue) {
            // The next argument is taken as it stands, which lets "-" through.
            options.json = argv[++i];
        } else if (flag == "--scale" && hasValue && Parse(std::string_view(argv[i + 1]), options.scale) &&
                   options.scale > 0.0f) {
            ++i;
        } else {
            std::cerr << "floorplan: bad option or value: " << flag << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }

    // The cast relies on ParseOptions having let through only 1 or 2.
    oru::pcg::FloorGeneratorParameter parameter(options.rooms,
                                                static_cast<oru::pcg::FloorLayoutStrategy>(options.strategy));
    parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                            oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
    parameter.randomSeed = options.randomSeed;
    parameter.seed = options.seed;
    const oru::pcg::FloorGenerator generator(parameter);
    const std::vector<oru::pcg::Room> rooms = generator.GetAllGeometry();
    std::cerr << "seed " << parameter.seed << ": " << rooms.size() << " rooms\n";

    if (options.print) {
        for (const oru::pcg::Room& room : rooms) {
            std::cout << room.PrintRoomMeasurements(true) << "\n";
        }
    }

    const std::string pngPath =
        options.png.empty() ? "floorplan-" + std::to_string(parameter.seed) + ".png" : options.png;
    oru::tools::floorplan::MapView view;
    // This is an upper bound, since largestSide keeps its default and can shrink the scale.
    view.pixelsPerUnit = options.scale;
    const oru::tools::floorplan::Image image = oru::tools::floorplan::DrawFloorplan(rooms, view);
    if (!oru::tools::floorplan::WritePng(image, pngPath)) {
        std::cerr << "floorplan: cannot write " << pngPath << "\n";
        return 1;
    }
    std::cerr << "map " << pngPath << " (" << image.width << " x " << image.height << ")\n";

    if (!options.json.empty()) {
        const std::string json = oru::tools::floorplan::FloorToJson(rooms, parameter, options.faces);
        if (options.json == "-") {
            std::cout << json;
        } else {
            // Binary mode keeps line endings the same on every platform.
            std::ofstream file(options.json, std::ios::binary);
            file << json;
            // A failed open also leaves the stream in a failed state, so it is caught here. The
            // map is already written by then.
            if (!file) {
                std::cerr << "floorplan: cannot write " << options.json << "\n";
                return 1;
            }
        }
    }
    return 0;
}
