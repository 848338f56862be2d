#include "config/SettingsTable.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The real game started on a copy of its asset folder with one asset broken. A
// broken texture, model or shader is reported and the game plays on without it,
// ending normally on Escape; only a sky face that cannot be loaded ends start-up.

namespace {

namespace fs = std::filesystem;
using namespace oru::quor::Testing;

enum class Breakage {
    Remove,
    Truncate,      // keeps the first half of the file
    Write,         // replaces the content with `content`
    TwoChannelPng, // grey with alpha, which no texture format takes
    Folder,        // a folder of the asset's name
    Fifo,          // a FIFO nobody writes to
    TwoGigabytes,  // the file made 2 GB long (sparse, no disk taken)
    WidePng,       // a valid image wider than any the game takes
};

// Bytes without a single record a model reader knows, always the same.
std::string Noise()
{
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        bytes.push_back(static_cast<char>((i * 73 + 41) % 256));
    }
    return bytes;
}

struct BrokenAsset {
    std::string name;
    std::string asset; // relative to the asset folder
    Breakage breakage;
    std::string content;
    // Lines on standard output, each exactly once and in this order, and with the
    // same text in the log. "@" stands for the full path of the asset folder. A
    // message ends where its text here ends; what the library adds after it is
    // not fixed.
    std::vector<std::string> messages;
    int exitCode;
    // A failed compile prints a header and the compiler's log, and logs only the
    // compiler's log; what follows the headers is logged as it is printed.
    bool compilerLog = false;
};

const std::vector<BrokenAsset> brokenAssets{
    {"MissingRoomTexture",
     "textures/surfaces/wall_panel_diffuse.png",
     Breakage::Remove,
     "",
     {"ERROR: unable to load texture: @/textures/surfaces/wall_panel_diffuse.png (No such file or directory)\n"},
     0},
    {"TruncatedPng",
     "models/container/container_diffuse.png",
     Breakage::Truncate,
     "",
     {"ERROR: unable to load texture: @/models/container/container_diffuse.png ("},
     0},
    {"TwoChannelPng",
     "textures/surfaces/floor_plates_normal.png",
     Breakage::TwoChannelPng,
     "",
     {"ERROR: unknown number of components in texture @/textures/surfaces/floor_plates_normal.png\n"},
     0},
    // The model reader takes a file of unknown records as a model without meshes,
    // which is not a failure it reports.
    {"GarbageObj", "models/debuglight/debuglight.obj", Breakage::Write, Noise(), {}, 0},
    {"ObjWithBrokenFaces",
     "models/rp3d/sphere.obj",
     Breakage::Write,
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n",
     {"ERROR unable to load model through assimp: OBJ: "},
     0},
    // Points and lines beside the triangles: left out, said once, and the game plays.
    {"ObjWithPointsAndLines",
     "models/container/container.obj",
     Breakage::Write,
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\np 4\nl 1 2\nf 1 2 3\n",
     {"ERROR: 2 faces of a model are points or lines and are left out: @/models/container/container.obj\n"},
     0},
    // Two million faces (one triangle again and again, 16 MB): refused as it is
    // read, in seconds, where its welding and shadow stand-in held the start for minutes.
    {"ModelOfTwoMillionFaces",
     "models/container/container.obj",
     Breakage::Write,
     [] {
         std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
         obj.reserve(obj.size() + 2000000 * 8);
         for (int i = 0; i < 2000000; ++i) {
             obj += "f 1 2 3\n";
         }
         return obj;
     }(),
     {"ERROR unable to load model through assimp: a model of 2000000 faces, more than the game takes (1000000 at "
      "most) (@/models/container/container.obj)\n"},
     0},
    // Two materials naming two missing images, one of them twice: each is tried once.
    {"MtlNamesMissingTextures",
     "models/debuglight/debuglight.mtl",
     Breakage::Write,
     "newmtl Glass\nmap_Kd missing_glass.png\nnewmtl Base\nmap_Kd missing_base.png\nmap_Ks missing_base.png\n",
     {"ERROR: unable to load texture: @/models/debuglight/missing_glass.png (No such file or directory)\n",
      "ERROR: unable to load texture: @/models/debuglight/missing_base.png (No such file or directory)\n"},
     0},
    {"EmptyShaderFile",
     "Shader/OpenGL/skybox.fs.glsl",
     Breakage::Write,
     "",
     {"ERROR in Shader compilation\n", "ERROR linking shader\n"},
     0,
     true},
    {"ShaderThatDoesNotCompile",
     "Shader/OpenGL/ShadowMapping/ShadowsDepth.gs.glsl",
     Breakage::Write,
     "#version 330 core\nlayout(triangles) in;\nvoid main() { undeclaredValue = 1; }\n",
     {"ERROR in Shader compilation\n", "ERROR linking shader\n"},
     0,
     true},
    // Built at the first frame: the game plays on, and shots leave no marks.
    {"ImpactMarkShaderThatDoesNotCompile",
     "Shader/OpenGL/impact.fs.glsl",
     Breakage::Write,
     "#version 330 core\nvoid main() { undeclaredValue = 1; }\n",
     {"ERROR in Shader compilation\n", "ERROR linking shader\n",
      "ERROR: the impact marks' shaders did not build; shots leave no marks on the walls\n"},
     0,
     true},
    {"MissingModelFile",
     "models/debuglight/debuglight.obj",
     Breakage::Remove,
     "",
     {"ERROR unable to load model through assimp: Unable to open file \"@/models/debuglight/debuglight.obj\""},
     0},
    // Without its font the game plays on without the HUD.
    {"MissingFont",
     "fonts/DejaVuSans.ttf",
     Breakage::Remove,
     "",
     {"ERROR: no HUD font (cannot read @/fonts/DejaVuSans.ttf: No such file or directory), the game goes on without "
      "the HUD\n"},
     0},
    {"FontIsAFolder",
     "fonts/DejaVuSans.ttf",
     Breakage::Folder,
     "",
     {"ERROR: no HUD font (cannot read @/fonts/DejaVuSans.ttf: it is a directory, not a regular file), the game goes "
      "on without the HUD\n"},
     0},
    {"FontOfTwoGigabytes",
     "fonts/DejaVuSans.ttf",
     Breakage::TwoGigabytes,
     "",
     {"ERROR: no HUD font (cannot read @/fonts/DejaVuSans.ttf: larger than 32 MiB, the most this file may hold), the "
      "game goes on without the HUD\n"},
     0},
    {"TextureTooWide",
     "textures/surfaces/wall_panel_diffuse.png",
     Breakage::WidePng,
     "",
     {"ERROR: unable to load texture: @/textures/surfaces/wall_panel_diffuse.png (8192x2 pixels, larger than the "
      "most this game takes (4096 a side))\n"},
     0},
    // The model reader opens a file to see whether it is there: a FIFO must not hold it.
    {"ModelIsAFifo",
     "models/debuglight/debuglight.obj",
     Breakage::Fifo,
     "",
     {"ERROR unable to load model through assimp: @/models/debuglight/debuglight.obj: it is a FIFO, not a regular "
      "file (@/models/debuglight/debuglight.obj)\n"},
     0},
    {"TruncatedFont",
     "fonts/DejaVuSans.ttf",
     Breakage::Truncate,
     "",
     {"ERROR: no HUD font (no TrueType font in @/fonts/DejaVuSans.ttf), the game goes on without the HUD\n"},
     0},
    {"GarbageFont",
     "fonts/DejaVuSans.ttf",
     Breakage::Write,
     Noise(),
     {"ERROR: no HUD font (no TrueType font in @/fonts/DejaVuSans.ttf), the game goes on without the HUD\n"},
     0},
    // The third face: the first two are uploaded, the rest never tried.
    {"MissingSkyFace",
     "textures/skybox/top.jpg",
     Breakage::Remove,
     "",
     {"ERROR failed to load cubemap face: @/textures/skybox/top.jpg (No such file or directory)\n",
      "ERROR failed to load cubemap\n"},
     1},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenAsset& row, std::ostream* out)
{
    *out << row.name;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::size_t CountLinesStartingWith(const std::string& text, const std::string& start)
{
    std::size_t count = text.rfind(start, 0) == 0 ? 1 : 0;
    return count + Count(text, "\n" + start);
}

class BrokenAssets : public GameProcess, public ::testing::WithParamInterface<BrokenAsset> {
  protected:
    void Break(const BrokenAsset& row) const
    {
        const fs::path path = folder / "assets" / row.asset;
        ASSERT_TRUE(fs::exists(path)) << "the asset set has no " << row.asset;
        switch (row.breakage) {
        case Breakage::Remove:
            fs::remove(path);
            break;
        case Breakage::Truncate:
            fs::resize_file(path, fs::file_size(path) / 2);
            break;
        case Breakage::Write:
            WriteFile(path, row.content);
            break;
        case Breakage::TwoChannelPng:
            WritePng(path, 8, 8, 2, Solid(8, 8, {128, 255}));
            break;
        case Breakage::Folder:
            fs::remove(path);
            fs::create_directories(path / "inside");
            break;
        case Breakage::Fifo:
            fs::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            break;
        case Breakage::TwoGigabytes:
            fs::resize_file(path, 2ull << 30);
            break;
        case Breakage::WidePng:
            WritePng(path, 8192, 2, 3, Solid(8192, 2, {90, 90, 90}));
            break;
        }
    }

    // Whether the game tries to open the asset at all: another run under a tracer
    // that lists every file the game opens, or fails to open. It rewrites the
    // game's output files; a tracer that cannot trace here fails the case.
    bool GameOpens(const std::string& fullPath)
    {
        Run(true, "", "strace -f -qq -s 4096 -e trace=open,openat -o opened.txt");
        const std::string opened = ReadFile(folder / "opened.txt");
        EXPECT_NE(opened.find("quorax.log"), std::string::npos) << "strace saw nothing of the game:\n" << opened;
        return opened.find('"' + fullPath + '"') != std::string::npos;
    }
};

TEST_P(BrokenAssets, ReportedOnceThenPlaysOnOrEndsStartUp)
{
    const BrokenAsset& row = GetParam();
    const std::string assets = (folder / "assets").string();
    const std::string settings = "scr_width 1280\nrng_seed 77\n";
    WriteFile(folder / "settings.cfg", settings);
    Break(row);
    if (HasFatalFailure()) {
        return;
    }

    const int exitCode = Run(row.exitCode == 0);
    const std::string out = ReadFile(folder / "stdout.txt");
    const std::string log = ReadFile(folder / "quorax.log");
    const std::string saved = ReadFile(folder / "settings.cfg");
    std::vector<std::string> messages;
    for (const std::string& message : row.messages) {
        messages.push_back(Replace(message, "@", assets));
    }
    if (messages.empty()) {
        // Nothing to read on the console: the game must still have opened the asset.
        EXPECT_TRUE(GameOpens(AssetPath(row.asset))) << "the game never opened " << row.asset;
    }

    EXPECT_EQ(exitCode, row.exitCode) << out;
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;

    // Standard output: the expected reports in order, each once, and no other.
    std::size_t at = 0;
    for (const std::string& message : messages) {
        EXPECT_EQ(Count(out, message), 1u) << message << "\n" << out;
        const auto found = out.find(message, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << message << "\n" << out;
        at = found + message.size();
    }
    EXPECT_EQ(CountLinesStartingWith(out, "ERROR"), messages.size()) << out;

    // The log: each report's whole line; for a failed compile or link, the
    // compiler's first line, which standard output shows under the header.
    std::vector<std::string> entries;
    for (const std::string& message : messages) {
        const bool header = row.compilerLog && (message.starts_with("ERROR in Shader compilation") ||
                                                message.starts_with("ERROR linking shader"));
        const auto begin = header ? out.find(message) + message.size() : out.find(message);
        entries.push_back(" " + out.substr(begin, out.find('\n', begin) + 1 - begin));
    }
    ExpectLoggedInOrder(log, entries);

    if (row.exitCode == 0) {
        ExpectLoggedInOrder(log, {" OpenGL Renderer Render()", " Ending Rendering", " OpenGL Renderer destructor"});
        EXPECT_EQ(Count(saved, "\n"), oru::quor::settingRows.size()) << "a normal end rewrites the settings:\n"
                                                                     << saved;
        EXPECT_NE(saved.find("scr_height 720\n"), std::string::npos) << saved;
    } else {
        // Start-up ends at the report: the renderer's destructor is all that follows.
        const auto last = log.rfind(messages.back().substr(0, messages.back().size() - 1));
        ASSERT_NE(last, std::string::npos);
        const std::string after = log.substr(log.find('\n', last) + 1);
        EXPECT_EQ(Count(after, "\n"), 1u) << after;
        EXPECT_NE(after.find(" OpenGL Renderer destructor\n"), std::string::npos) << after;
        EXPECT_EQ(saved, settings) << "a failed start-up leaves the settings alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Game, BrokenAssets, ::testing::ValuesIn(brokenAssets),
                         [](const ::testing::TestParamInfo<BrokenAsset>& param) { return param.param.name; });

} // namespace
