// libFuzzer target: any bytes as a whole settings file are loaded and saved again.
// Whatever the input, the saved file must be one well-formed line per setting in their fixed
// order, holding exactly the values a plain reading of the input gives, and loading
// the saved file must give the same file again. What the reading prints must be one message of
// the right kind per bad line (unknown key, invalid value, or a number taken from the front of a
// longer text), up to the listed number, then one line counting the rest. Any violation aborts.

#include "config/Settings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using oru::quor::BoolSetting;
using oru::quor::FloatSetting;
using oru::quor::IntSetting;
using oru::quor::RenderToggle;
using oru::quor::Settings;

enum class Kind { Int, Float, Bool };

// Written out here rather than taken from the game's row table, so a wrong table is caught too:
// the stored settings in file order (integers, floats, booleans, each by enumerator), each with
// its default and the closed range it accepts.
struct Key {
    const char* name;
    Kind kind;
    std::uint32_t id; // enumerator within its kind
    double defaultValue;
    double minimum;
    double maximum;
};
constexpr double anyUnsigned = 4294967295.0;
constexpr std::array fileKeys{
    Key{"scr_width", Kind::Int, 0, 1280, 1, 16384},
    Key{"scr_height", Kind::Int, 1, 720, 1, 16384},
    Key{"rng_mode", Kind::Int, 2, 0, 0, anyUnsigned},
    Key{"rng_seed", Kind::Int, 3, 0, 0, anyUnsigned},
    Key{"rnd_target_fps", Kind::Int, 4, 0, 0, 1000},
    Key{"hud_crosshair_colour", Kind::Int, 5, 0, 0, 5},
    Key{"hud_crosshair_size", Kind::Int, 6, 2, 1, 8},
    Key{"rnd_near", Kind::Float, 0, 0.1, 0.001, 1000},
    Key{"rnd_far", Kind::Float, 1, 300, 0.01, 1000000},
    Key{"snd_volume", Kind::Float, 2, 0.8, 0, 1},
    Key{"inp_sensitivity", Kind::Float, 3, 0.075, 0.001, 1},
    Key{"rnd_fov", Kind::Float, 4, 60, 30, 120},
    Key{"rnd_scale", Kind::Float, 5, 1, 0.25, 1},
    Key{"rnd_exposure", Kind::Float, 6, 1, 0.25, 4},
    Key{"rnd_vsync", Kind::Bool, 0, 0, 0, anyUnsigned},
    Key{"rng_printseed", Kind::Bool, 1, 1, 0, anyUnsigned},
    Key{"rnd_gammacorrection", Kind::Bool, 2, 1, 0, anyUnsigned},
    Key{"rnd_colorcoderooms", Kind::Bool, 3, 0, 0, anyUnsigned},
    Key{"snd_enabled", Kind::Bool, 4, 1, 0, anyUnsigned},
    Key{"hud", Kind::Bool, 5, 1, 0, anyUnsigned},
    Key{"inp_invert_y", Kind::Bool, 6, 0, 0, anyUnsigned},
    Key{"scr_fullscreen", Kind::Bool, 7, 0, 0, anyUnsigned},
};
constexpr std::size_t CountOf(Kind kind)
{
    std::size_t count = 0;
    for (const Key& key : fileKeys) {
        count += key.kind == kind ? 1 : 0;
    }
    return count;
}

const char* const inputPath = "input.cfg";
const char* const savePath = "saved.cfg";
fs::path workFolder;

// The values in file order; floats kept as bits so that -0 and 0 differ.
using Values = std::array<std::uint32_t, fileKeys.size()>;

const Values defaults = [] {
    Values values{};
    for (std::size_t index = 0; index < fileKeys.size(); ++index) {
        const Key& key = fileKeys[index];
        values[index] = key.kind == Kind::Float ? std::bit_cast<std::uint32_t>(static_cast<float>(key.defaultValue))
                                                : static_cast<std::uint32_t>(key.defaultValue);
    }
    return values;
}();

void RemoveWorkFolder()
{
    std::error_code error;
    fs::remove_all(workFolder, error);
}

// abort() skips the exit handlers, so the work folder goes first.
[[noreturn]] void Fail(const std::string& what)
{
    RemoveWorkFolder();
    std::fprintf(stderr, "\nsettings fuzzer: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Whether anything but white space lies between from and the text's first NUL.
bool TextAfter(const std::string& text, std::size_t from)
{
    for (std::size_t i = from; i < text.size() && text[i] != '\0'; ++i) {
        if (!std::isspace(static_cast<unsigned char>(text[i]))) {
            return true;
        }
    }
    return false;
}

// strtoul in base 10 over the text up to its first NUL, but only numbers that fit 32 bits
// and are not negative count; anything else is no number. trailing: text follows the number.
std::optional<std::uint32_t> ReadUnsigned(const std::string& text, bool& trailing)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0' && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && text[i] == '+') {
        ++i;
    }
    constexpr std::uint64_t tooLarge = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[i] - '0'), tooLarge);
    }
    if (digits == 0 || value == tooLarge) {
        return std::nullopt;
    }
    trailing = TextAfter(text, i);
    return static_cast<std::uint32_t>(value);
}

std::optional<float> ReadFloat(const std::string& text, bool& trailing)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) {
        return std::nullopt;
    }
    trailing = TextAfter(text, static_cast<std::size_t>(end - text.c_str()));
    return value;
}

// The messages the reading must print, one per bad line, each as the start it must have and,
// for a warning, the end.
struct Message {
    std::string start;
    std::string end;
};
// As many as are listed before the rest are counted.
constexpr std::size_t listedMessages = 50;

// What the settings must hold after loading the given file content over the defaults, and
// the messages the reading prints.
Values ExpectedValues(const std::string& content, std::vector<Message>& messages)
{
    Values values = defaults;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        const std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }

        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? line : line.substr(blank + 1);
        bool known = false;
        for (std::size_t index = 0; index < fileKeys.size(); ++index) {
            const Key& row = fileKeys[index];
            if (key != row.name) {
                continue;
            }
            known = true;
            const Message invalid{"ERROR: invalid value for setting key: " + key + ": \"", ""};
            const std::string warning = "WARNING: setting key " + key + ": \"";
            bool trailing = false;
            if (row.kind == Kind::Float) {
                // Compared as floats: the float nearest a decimal bound still counts as the bound.
                const auto number = ReadFloat(value, trailing);
                if (number && *number >= static_cast<float>(row.minimum) &&
                    *number <= static_cast<float>(row.maximum)) {
                    values[index] = std::bit_cast<std::uint32_t>(*number);
                    if (trailing) {
                        std::ostringstream shown;
                        shown << *number;
                        messages.push_back({warning, "\" read as " + shown.str()});
                    }
                } else {
                    messages.push_back(invalid);
                }
            } else if (const auto number = ReadUnsigned(value, trailing);
                       number && *number >= row.minimum && *number <= row.maximum) {
                values[index] = row.kind == Kind::Bool ? (*number != 0 ? 1 : 0) : *number;
                if (trailing) {
                    messages.push_back({warning, "\" read as " + std::to_string(*number)});
                }
            } else {
                messages.push_back(invalid);
            }
        }
        if (!known) {
            messages.push_back({"ERROR: unable to find setting key: ", ""});
        }
    }
    return values;
}

// The printed text against the expected messages: the first ones listed, one per line, then
// a line counting the rest.
void CheckMessages(const std::string& printed, const std::vector<Message>& expected)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < printed.size()) {
        const std::size_t end = printed.find('\n', start);
        if (end == std::string::npos) {
            Fail("printed text does not end with a line end:\n" + printed);
        }
        lines.push_back(printed.substr(start, end - start));
        start = end + 1;
    }
    const std::size_t listed = std::min(expected.size(), listedMessages);
    const std::size_t counted = expected.size() - listed;
    if (lines.size() != listed + (counted > 0 ? 1 : 0)) {
        Fail("printed " + std::to_string(lines.size()) + " lines for " + std::to_string(expected.size()) +
             " bad lines:\n" + printed);
    }
    for (std::size_t i = 0; i < listed; ++i) {
        const Message& message = expected[i];
        if (!lines[i].starts_with(message.start) || !lines[i].ends_with(message.end)) {
            Fail("message " + std::to_string(i + 1) + " is \"" + lines[i] + "\", expected \"" + message.start +
                 "...\"" + (message.end.empty() ? "" : " ending \"" + message.end + "\""));
        }
    }
    if (counted > 0 &&
        lines.back() != "ERROR: " + std::to_string(counted) + " more settings lines with problems were not listed") {
        Fail("the last line does not count the " + std::to_string(counted) + " unlisted messages: " + lines.back());
    }
}

Values StoredValues(Settings& settings)
{
    Values values{};
    for (std::size_t index = 0; index < fileKeys.size(); ++index) {
        const Key& key = fileKeys[index];
        switch (key.kind) {
        case Kind::Int:
            values[index] = settings.intSettings[static_cast<IntSetting>(key.id)];
            break;
        case Kind::Float:
            values[index] = std::bit_cast<std::uint32_t>(settings.floatSettings[static_cast<FloatSetting>(key.id)]);
            break;
        case Kind::Bool:
            values[index] = settings.boolSettings[static_cast<BoolSetting>(key.id)] ? 1u : 0u;
            break;
        }
    }
    return values;
}

std::string Describe(const Values& values)
{
    std::ostringstream out;
    for (std::size_t index = 0; index < values.size(); ++index) {
        out << ' ' << fileKeys[index].name << '=';
        if (fileKeys[index].kind == Kind::Float) {
            out << std::bit_cast<float>(values[index]);
        } else {
            out << values[index];
        }
    }
    return out.str();
}

std::string ReadWhole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteWhole(const char* path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        Fail("could not write the input file");
    }
}

bool IsUnsignedDecimal(const std::string& text)
{
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return std::stoull(text) <= std::numeric_limits<std::uint32_t>::max();
}

// The saved file: one line "key value\n" per setting in the fixed order, each value a well-formed text of
// its type that reads back as the value that was stored.
void CheckSavedFile(const std::string& saved, const Values& stored)
{
    std::size_t start = 0;
    for (std::size_t index = 0; index < fileKeys.size(); ++index) {
        const std::size_t end = saved.find('\n', start);
        if (end == std::string::npos) {
            Fail("saved file has fewer lines than settings:\n" + saved);
        }
        const std::string line = saved.substr(start, end - start);
        start = end + 1;

        const std::string prefix = std::string(fileKeys[index].name) + ' ';
        if (line.compare(0, prefix.size(), prefix) != 0) {
            Fail("saved line " + std::to_string(index + 1) + " does not start with \"" + prefix + "\": " + line);
        }
        const std::string value = line.substr(prefix.size());
        if (fileKeys[index].kind == Kind::Float) {
            char* end = nullptr;
            const float number = std::strtof(value.c_str(), &end);
            const float expected = std::bit_cast<float>(stored[index]);
            const float tolerance = 1e-5f * std::fabs(expected) + 2 * std::numeric_limits<float>::denorm_min();
            if (value.empty() || value.find_first_of(" \t\r\v\f") != std::string::npos ||
                end != value.c_str() + value.size() || !std::isfinite(number) ||
                !(std::fabs(number - expected) <= tolerance)) {
                Fail("saved float line is malformed or wrong: " + line + Describe(stored));
            }
        } else if (fileKeys[index].kind == Kind::Bool) {
            if (value != (stored[index] != 0 ? "1" : "0")) {
                Fail("saved bool line is malformed or wrong: " + line);
            }
        } else if (!IsUnsignedDecimal(value) || std::stoul(value) != stored[index]) {
            Fail("saved integer line is malformed or wrong: " + line);
        }
    }
    if (start != saved.size()) {
        Fail("saved file has more lines than settings:\n" + saved);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // tmpfs where there is one: every input is written, saved and synced to disk.
    std::error_code error;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, error) || access(base.c_str(), W_OK) != 0) {
        base = fs::temp_directory_path();
    }
    std::string folder = (base / "quorax-settings-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        Fail("could not create a work folder in " + base.string());
    }
    workFolder = folder;
    std::atexit(RemoveWorkFolder);
    // Relative names from here on, so nothing the settings code writes lands anywhere else.
    fs::current_path(workFolder);

    // The settings code reports every bad line on standard output; libFuzzer talks on stderr.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0) {
        Fail("could not silence standard output");
    }
    close(devNull);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteWhole(inputPath, data, size);
    const std::string content(reinterpret_cast<const char*>(data), size);

    Settings& settings = Settings::Instance();
    settings.ResetToDefaults();
    // The settings code prints through std::cout; its messages are caught here.
    std::ostringstream printed;
    std::streambuf* const console = std::cout.rdbuf(printed.rdbuf());
    const bool loaded = settings.LoadFile(inputPath);
    std::cout.rdbuf(console);
    if (!loaded) {
        Fail("an existing, readable file did not load");
    }
    if (settings.fileName != inputPath) {
        Fail("the loaded file did not become the save target");
    }
    for (const auto& [toggle, on] : settings.renderToggles) {
        if (on) {
            Fail("a render switch was set from the file: " + std::to_string(static_cast<int>(toggle)));
        }
    }
    if (settings.shadowMode != 2 || settings.renderToggles.size() != 5 ||
        settings.intSettings.size() != CountOf(Kind::Int) || settings.floatSettings.size() != CountOf(Kind::Float) ||
        settings.boolSettings.size() != CountOf(Kind::Bool)) {
        Fail("the file changed the shadow mode or the set of settings");
    }

    const Values stored = StoredValues(settings);
    std::vector<Message> messages;
    const Values expected = ExpectedValues(content, messages);
    CheckMessages(printed.str(), messages);
    if (stored != expected) {
        Fail("stored values differ from the lines read:\n stored  " + Describe(stored) + "\n expected" +
             Describe(expected));
    }

    settings.fileName = savePath;
    if (!settings.Save()) {
        Fail("saving to a writable folder failed");
    }
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename() != inputPath && entry.path().filename() != savePath) {
            Fail("a temporary file was left behind: " + entry.path().string());
        }
    }
    const std::string saved = ReadWhole(savePath);
    CheckSavedFile(saved, stored);

    // The saved file is a fixed point: loading it and writing again gives the same text, and
    // says nothing.
    settings.ResetToDefaults();
    std::ostringstream again;
    std::cout.rdbuf(again.rdbuf());
    const bool reloaded = settings.LoadFile(savePath);
    std::cout.rdbuf(console);
    if (!again.str().empty()) {
        Fail("loading the saved file printed:\n" + again.str());
    }
    if (!reloaded || settings.Serialize() != saved) {
        Fail("loading the saved file did not give it back:\n" + saved + "---\n" + settings.Serialize());
    }
    return 0;
}
