/*
 * Checks how settings are read from a text file, reported on and saved again. The SettingsFile
 * fixture gives each test an empty working directory and resets the shared Settings instance, so a
 * test writes settings.cfg, loads it, and compares the printed text, the stored values and the
 * file that Save leaves. Tables of cases cover single lines and entries that are not regular
 * files. Tests that need a read-only folder, a full disk or several games at once fork children,
 * which report back through their exit status.
 */
#include "config/Settings.h"
#include "support/WithinSeconds.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using oru::quor::BoolSetting;
using oru::quor::FloatSetting;
using oru::quor::IntSetting;
using oru::quor::RenderToggle;
using oru::quor::Settings;
using oru::quor::Testing::WithinSeconds;

// The exact text Save writes when every setting has its default. Lines are grouped by type, whole
// numbers first, then floats, then switches, so a new setting belongs at the end of its group.
// Most expectations below are this text with one line changed, which means a new default or row
// has to be entered here too.
const std::string defaultFile = "scr_width 1280\n"
                                "scr_height 720\n"
                                "rng_mode 0\n"
                                "rng_seed 0\n"
                                "rnd_target_fps 0\n"
                                "hud_crosshair_colour 0\n"
                                "hud_crosshair_size 2\n"
                                "rnd_near 0.1\n"
                                "rnd_far 300\n"
                                "snd_volume 0.8\n"
                                "inp_sensitivity 0.075\n"
                                "rnd_fov 60\n"
                                "rnd_scale 1\n"
                                "rnd_exposure 1\n"
                                "rnd_vsync 0\n"
                                "rng_printseed 1\n"
                                "rnd_gammacorrection 1\n"
                                "rnd_colorcoderooms 0\n"
                                "snd_enabled 1\n"
                                "hud 1\n"
                                "inp_invert_y 0\n"
                                "scr_fullscreen 0\n";

std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened yields an empty string instead of an error, so comparing the
    // result with expected content also covers a missing file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, const std::string& content)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller goes on to load it. Existing content is truncated.
    std::ofstream(path, std::ios::binary) << content;
}

// Whether name is the only entry of the working directory: no temporary file was left.
bool OnlyEntry(const std::string& name)
{
    // An empty directory also gives true, so the callers check the content of the file they expect
    // as well.
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename() != name) {
            return false;
        }
    }
    return true;
}

// Each test runs in its own empty working directory with fresh defaults,
// because the settings file is relative to the working directory.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        previous = fs::current_path();
        // The process id keeps test programs running side by side apart, and the test name
        // separates tests within one. The name of a parameterised test contains a slash, so the
        // folder can be nested, which is why create_directories is used below.
        folder = fs::temp_directory_path() / ("quorax-settings-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        // The instance is shared by all tests of the process, so values from an earlier test would
        // otherwise show up in this one.
        settings().ResetToDefaults();
    }

    void TearDown() override
    {
        // The working directory is left before it is deleted. Write permission comes next, because
        // a test may have taken it away, even from a child process, and remove_all cannot delete
        // entries from a folder it may not write to.
        fs::current_path(previous);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
        settings().ResetToDefaults();
    }

    static Settings& settings() { return Settings::Instance(); }

    // Loads the given file content as settings.cfg and returns what was printed.
    std::string LoadContent(const std::string& content)
    {
        WriteFile("settings.cfg", content);
        ::testing::internal::CaptureStdout();
        // The result of the load is dropped here; callers judge it by the printed text and by the
        // values or the saved file. A test that needs the result calls LoadDefault itself.
        settings().LoadDefault();
        return ::testing::internal::GetCapturedStdout();
    }

    fs::path previous;
    fs::path folder;
};

TEST_F(SettingsFile, MissingFileWarnsKeepsDefaultsAndSaveCreatesEveryLine)
{
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().LoadDefault());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WARNING: could not read default settings file settings.cfg. Using default values\n");

    EXPECT_EQ(settings().intSettings[IntSetting::ScreenWidth], 1280u);
    EXPECT_EQ(settings().intSettings[IntSetting::ScreenHeight], 720u);
    EXPECT_FLOAT_EQ(settings().floatSettings[FloatSetting::NearPlane], 0.1f);
    EXPECT_FLOAT_EQ(settings().floatSettings[FloatSetting::FarPlane], 300.0f);
    EXPECT_FALSE(settings().boolSettings[BoolSetting::VSync]);
    EXPECT_TRUE(settings().boolSettings[BoolSetting::GammaCorrection]);
    EXPECT_TRUE(settings().boolSettings[BoolSetting::PrintSeed]);

    // The failed load does not stop the save: settings.cfg is still the target, and it is created
    // with a line for every setting, not just for changed ones.
    EXPECT_TRUE(settings().Save());
    EXPECT_EQ(ReadFile("settings.cfg"), defaultFile);
}

// One settings file and what must come of it. The content is loaded over the defaults,
// expectedOutput is compared with everything printed, and expectedFile with the complete saved
// file, so a line that disturbs some other setting fails as well.
struct LineCase {
    const char* name;
    std::string content;
    std::string expectedOutput;
    std::string expectedFile; // the file Save writes afterwards
};

// GoogleTest finds this overload through the argument's type and prints the case's name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const LineCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SettingsLines : public SettingsFile, public ::testing::WithParamInterface<LineCase> {};

std::string WithLine(const std::string& key, const std::string& line)
{
    // Searching for the key with its blank keeps "hud" from matching "hud_crosshair_size". The key
    // has to occur in defaultFile: for an unknown one start is npos and replace throws
    // std::out_of_range. The line break stays, so line is passed without one.
    std::string file = defaultFile;
    const auto start = file.find(key + " ");
    const auto end = file.find('\n', start);
    return file.replace(start, end - start, line);
}

TEST_P(SettingsLines, AppliesAndWritesBack)
{
    const LineCase& c = GetParam();
    // The output is checked before the save, so it holds only what the load printed. Saving then
    // shows the value in its normal form: "rnd_far 5e2" comes back as "rnd_far 500" and "rnd_vsync
    // 2" as "rnd_vsync 1".
    EXPECT_EQ(LoadContent(c.content), c.expectedOutput);
    ASSERT_TRUE(settings().Save());
    EXPECT_EQ(ReadFile("settings.cfg"), c.expectedFile);
}

const std::string noOutput;

// A line ends in one of three ways: taken silently; taken up to where the number stops, with a
// WARNING, as "1e3" gives 1 for a whole number; or refused with an ERROR, keeping the default.
// Type comes before range: 4294967296 is 2^32 and no longer fits, while 16385 fits but lies
// outside 1 to 16384. In the case with two changed lines, the offset taken from defaultFile still
// holds in the edited text because "scr_height 600" is as long as "scr_height 720". Case names
// become test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLines,
    ::testing::Values(
        LineCase{"OneLineChangesOneSetting", "scr_width 1024\n", noOutput, WithLine("scr_width", "scr_width 1024")},
        LineCase{"TwoBlanksStillANumber", "scr_width  1024\n", noOutput, WithLine("scr_width", "scr_width 1024")},
        LineCase{"FloatInExponentForm", "rnd_far 5e2\n", noOutput, WithLine("rnd_far", "rnd_far 500")},
        LineCase{"NonZeroBoolWrittenAsOne", "rnd_vsync 2\n", noOutput, WithLine("rnd_vsync", "rnd_vsync 1")},
        LineCase{"KeysAreCaseSensitive", "SCR_WIDTH 1024\n", "ERROR: unable to find setting key: SCR_WIDTH\n",
                 defaultFile},
        LineCase{"TabIsNotASeparator", "scr_width\t1024\n", "ERROR: unable to find setting key: scr_width\t1024\n",
                 defaultFile},
        LineCase{"LastLineWins", "rng_seed 5\nrng_seed 77\n", noOutput, WithLine("rng_seed", "rng_seed 77")},
        LineCase{"UnknownKeysCommentsAndOrderAreNotKept",
                 "# my settings\nrnd_colorcoderooms 1\n\nfoo bar\nscr_height 600\n",
                 "ERROR: unable to find setting key: #\nERROR: unable to find setting key: foo\n",
                 WithLine("scr_height", "scr_height 600")
                     .replace(defaultFile.find("rnd_colorcoderooms 0"), 20, "rnd_colorcoderooms 1")},
        // The leading number is taken, and the player is told which.
        LineCase{"TrailingTextAfterTheNumberIsNamed", "rng_seed 42abc\r\n",
                 "WARNING: setting key rng_seed: \"42abc\\x0d\" read as 42\n", WithLine("rng_seed", "rng_seed 42")},
        LineCase{"ExponentForAnInteger", "scr_width 1e3\n", "WARNING: setting key scr_width: \"1e3\" read as 1\n",
                 WithLine("scr_width", "scr_width 1")},
        LineCase{"ExponentForAFrameRate", "rnd_target_fps 3e1\n",
                 "WARNING: setting key rnd_target_fps: \"3e1\" read as 3\n",
                 WithLine("rnd_target_fps", "rnd_target_fps 3")},
        LineCase{"FractionForASwitch", "hud 0.9\n", "WARNING: setting key hud: \"0.9\" read as 0\n",
                 WithLine("hud", "hud 0")},
        LineCase{"HexadecimalSeed", "rng_seed 0x10\n", "WARNING: setting key rng_seed: \"0x10\" read as 0\n",
                 WithLine("rng_seed", "rng_seed 0")},
        LineCase{"DecimalComma", "snd_volume 0,5\n", "WARNING: setting key snd_volume: \"0,5\" read as 0\n",
                 WithLine("snd_volume", "snd_volume 0")},
        LineCase{"FloatWithAUnit", "rnd_fov 90deg\n", "WARNING: setting key rnd_fov: \"90deg\" read as 90\n",
                 WithLine("rnd_fov", "rnd_fov 90")},
        // White space after the number is no part of a value worth a word.
        LineCase{"TrailingBlanksSayNothing", "scr_width 1024 \t\n", noOutput, WithLine("scr_width", "scr_width 1024")},
        // Each range's documented ends are taken, also where the float lies just beside the decimal.
        LineCase{"NearestFarPlane", "rnd_far 0.01\n", noOutput, WithLine("rnd_far", "rnd_far 0.01")},
        LineCase{"FarthestFarPlane", "rnd_far 1000000\n", noOutput, WithLine("rnd_far", "rnd_far 1e+06")},
        LineCase{"NearestNearPlane", "rnd_near 0.001\n", noOutput, WithLine("rnd_near", "rnd_near 0.001")},
        LineCase{"LargestUnsigned", "rng_seed 4294967295\n", noOutput, WithLine("rng_seed", "rng_seed 4294967295")},
        // Values that are no number of their type: reported, the setting keeps its value.
        LineCase{
            "WordForInteger", "scr_width abc\n",
            "ERROR: invalid value for setting key: scr_width: \"abc\" is not a whole number from 0 to 4294967295\n",
            defaultFile},
        LineCase{
            "KeyAlone", "rng_seed\n",
            "ERROR: invalid value for setting key: rng_seed: \"rng_seed\" is not a whole number from 0 to 4294967295\n",
            defaultFile},
        LineCase{"IntegerTooLarge", "rng_seed 4294967296\n",
                 "ERROR: invalid value for setting key: rng_seed: \"4294967296\" is not a whole number from 0 to "
                 "4294967295\n",
                 defaultFile},
        LineCase{
            "NegativeInteger", "scr_height -5\n",
            "ERROR: invalid value for setting key: scr_height: \"-5\" is not a whole number from 0 to 4294967295\n",
            defaultFile},
        LineCase{"FloatOverflow", "rnd_far 1e99\n",
                 "ERROR: invalid value for setting key: rnd_far: \"1e99\" is not a finite number\n", defaultFile},
        LineCase{"FloatNaN", "rnd_near nan\n",
                 "ERROR: invalid value for setting key: rnd_near: \"nan\" is not a finite number\n", defaultFile},
        LineCase{
            "WordForBool", "rnd_vsync yes\n",
            "ERROR: invalid value for setting key: rnd_vsync: \"yes\" is not a whole number from 0 to 4294967295\n",
            defaultFile},
        // Numbers outside a setting's range: reported, the setting keeps its value.
        LineCase{"LargestWindowSide", "scr_width 16384\n", noOutput, WithLine("scr_width", "scr_width 16384")},
        LineCase{"ZeroWindowSide", "scr_width 0\n",
                 "ERROR: invalid value for setting key: scr_width: \"0\" is outside 1 to 16384\n", defaultFile},
        LineCase{"WindowSideJustTooLarge", "scr_height 16385\n",
                 "ERROR: invalid value for setting key: scr_height: \"16385\" is outside 1 to 16384\n", defaultFile},
        LineCase{"WindowSideThatOverflowsAnInt", "scr_width 2147483648\n",
                 "ERROR: invalid value for setting key: scr_width: \"2147483648\" is outside 1 to 16384\n",
                 defaultFile},
        LineCase{"WindowSideTheDriverCannotTake", "scr_width 1111111111\n",
                 "ERROR: invalid value for setting key: scr_width: \"1111111111\" is outside 1 to 16384\n",
                 defaultFile},
        LineCase{"NearPlaneAtTheEye", "rnd_near 0\n",
                 "ERROR: invalid value for setting key: rnd_near: \"0\" is outside 0.001 to 1000\n", defaultFile},
        LineCase{"NegativeFarPlane", "rnd_far -300\n",
                 "ERROR: invalid value for setting key: rnd_far: \"-300\" is outside 0.01 to 1000000\n", defaultFile},
        // The player's own view and input settings.
        LineCase{"HudHidden", "hud 0\n", noOutput, WithLine("hud", "hud 0")},
        LineCase{"InvertedMouse", "inp_invert_y 1\n", noOutput, WithLine("inp_invert_y", "inp_invert_y 1")},
        LineCase{"Fullscreen", "scr_fullscreen 1\n", noOutput, WithLine("scr_fullscreen", "scr_fullscreen 1")},
        LineCase{"SlowMouse", "inp_sensitivity 0.02\n", noOutput, WithLine("inp_sensitivity", "inp_sensitivity 0.02")},
        LineCase{"FastestMouse", "inp_sensitivity 1\n", noOutput, WithLine("inp_sensitivity", "inp_sensitivity 1")},
        LineCase{"MouseThatDoesNotTurn", "inp_sensitivity 0\n",
                 "ERROR: invalid value for setting key: inp_sensitivity: \"0\" is outside 0.001 to 1\n", defaultFile},
        LineCase{"MouseTooFast", "inp_sensitivity 1.5\n",
                 "ERROR: invalid value for setting key: inp_sensitivity: \"1.5\" is outside 0.001 to 1\n", defaultFile},
        LineCase{"NegativeSensitivity", "inp_sensitivity -0.1\n",
                 "ERROR: invalid value for setting key: inp_sensitivity: \"-0.1\" is outside 0.001 to 1\n",
                 defaultFile},
        LineCase{"NarrowestView", "rnd_fov 30\n", noOutput, WithLine("rnd_fov", "rnd_fov 30")},
        LineCase{"WidestView", "rnd_fov 120\n", noOutput, WithLine("rnd_fov", "rnd_fov 120")},
        LineCase{"ViewTooNarrow", "rnd_fov 29.9\n",
                 "ERROR: invalid value for setting key: rnd_fov: \"29.9\" is outside 30 to 120\n", defaultFile},
        LineCase{"ViewTooWide", "rnd_fov 121\n",
                 "ERROR: invalid value for setting key: rnd_fov: \"121\" is outside 30 to 120\n", defaultFile},
        LineCase{"QuarterScale", "rnd_scale 0.25\n", noOutput, WithLine("rnd_scale", "rnd_scale 0.25")},
        LineCase{"ScaleTooSmall", "rnd_scale 0.2\n",
                 "ERROR: invalid value for setting key: rnd_scale: \"0.2\" is outside 0.25 to 1\n", defaultFile},
        LineCase{"ScaleAboveWhole", "rnd_scale 1.5\n",
                 "ERROR: invalid value for setting key: rnd_scale: \"1.5\" is outside 0.25 to 1\n", defaultFile},
        LineCase{"TargetFrameRate", "rnd_target_fps 30\n", noOutput, WithLine("rnd_target_fps", "rnd_target_fps 30")},
        LineCase{"TargetFrameRateTooHigh", "rnd_target_fps 1001\n",
                 "ERROR: invalid value for setting key: rnd_target_fps: \"1001\" is outside 0 to 1000\n", defaultFile},
        LineCase{"DarkestExposure", "rnd_exposure 0.25\n", noOutput, WithLine("rnd_exposure", "rnd_exposure 0.25")},
        LineCase{"BrighterExposure", "rnd_exposure 1.75\n", noOutput, WithLine("rnd_exposure", "rnd_exposure 1.75")},
        LineCase{"ExposureTooDark", "rnd_exposure 0.2\n",
                 "ERROR: invalid value for setting key: rnd_exposure: \"0.2\" is outside 0.25 to 4\n", defaultFile},
        LineCase{"ExposureTooBright", "rnd_exposure 4.5\n",
                 "ERROR: invalid value for setting key: rnd_exposure: \"4.5\" is outside 0.25 to 4\n", defaultFile},
        // Unknown keys reach the terminal with their control bytes spelled out.
        LineCase{"UnknownKeyWithControlBytes", std::string("\x1b[2J\x01\xff\x7f 1\n"),
                 "ERROR: unable to find setting key: \\x1b[2J\\x01\\xff\\x7f\n", defaultFile},
        LineCase{"VeryLongUnknownKeyIsCut", std::string(300, 'k') + " 1\n",
                 "ERROR: unable to find setting key: " + std::string(64, 'k') + "... (300 bytes)\n", defaultFile}),
    [](const ::testing::TestParamInfo<LineCase>& testCase) { return testCase.param.name; });

TEST_F(SettingsFile, ExponentFloatIsStoredAsItsValue)
{
    // The table above compares saved text; this looks at the floats in memory, which a rounding in
    // the written form could hide.
    LoadContent("rnd_far 5e2\nrnd_near 0.25\n");
    EXPECT_FLOAT_EQ(settings().floatSettings[FloatSetting::FarPlane], 500.0f);
    EXPECT_FLOAT_EQ(settings().floatSettings[FloatSetting::NearPlane], 0.25f);
}

TEST_F(SettingsFile, RenderSwitchesAlwaysStartOffWithShadowModeTwo)
{
    // Neither line may reach the render switches or the shadow mode. The saved file has no line
    // for them, so they begin each run at the same values, and rnd_colorcoderooms, although a real
    // setting, turns none of them on.
    LoadContent("shadowMode 0\nrnd_colorcoderooms 1\n");
    for (const auto& [toggle, on] : settings().renderToggles) {
        EXPECT_FALSE(on) << static_cast<int>(toggle);
    }
    EXPECT_EQ(settings().shadowMode, 2u);
}

TEST_F(SettingsFile, UnreadableFileReportsBothErrorsAndKeepsDefaults)
{
    // A directory exists and so must not be treated like a missing file, which gives a single
    // WARNING: here the cause is printed first and the consequence second.
    fs::create_directory("settings.cfg");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().LoadDefault());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR: could not open settings file: settings.cfg (it is a directory, not a regular file)\n"
              "ERROR: unable to read settings due to previous error\n");
    EXPECT_EQ(settings().intSettings[IntSetting::ScreenWidth], 1280u);
}

// Entries that are no settings file: each is refused at once with its reason,
// the defaults stay, and the save at the end leaves the entry as it was.
struct ForeignEntry {
    const char* name;
    // Kept as a function because it has to run inside the test body, when the working directory is
    // already the test's own folder. The table itself is built before that.
    std::function<void()> make; // creates settings.cfg
    std::string reason;         // in the read message and in the save message
};

void PrintTo(const ForeignEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

class SettingsForeignEntries : public SettingsFile, public ::testing::WithParamInterface<ForeignEntry> {};

// The kind of entry, as stat gives it, to see that it is still what it was.
mode_t KindOf(const char* path)
{
    // stat follows links, so a link to /dev/zero counts as a character device. If a save put a
    // regular file in place of the link, the kind would change. An entry that cannot be examined
    // gives 0.
    struct stat entry {};
    return stat(path, &entry) == 0 ? entry.st_mode & S_IFMT : 0;
}

TEST_P(SettingsForeignEntries, ReadRefusedAtOnceAndLeftAloneBySave)
{
    const ForeignEntry& entry = GetParam();
    entry.make();
    // An ASSERT or GTEST_SKIP inside make only returns from that lambda. The test has to ask for
    // the outcome itself, or it would go on without the entry it is about.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const mode_t kind = KindOf("settings.cfg");
    // Opening a FIFO that has no writer blocks, and /dev/zero never comes to an end, so a load
    // that simply opened and read the entry would not return. The calls therefore run under
    // WithinSeconds.
    WithinSeconds(20, [&] {
        ::testing::internal::CaptureStdout();
        const bool loaded = settings().LoadDefault();
        const bool saved = settings().Save();
        const std::string out = ::testing::internal::GetCapturedStdout();
        // The read message is compared with its full reason and must come first; the save message
        // is only looked for up to its opening bracket.
        const std::string expected = "ERROR: could not open settings file: settings.cfg (" + entry.reason +
                                     ")\nERROR: unable to read settings due to previous error\n";
        const bool said = out.starts_with(expected) &&
                          out.find("ERROR; unable to write settings to file: settings.cfg (") != std::string::npos;
        if (!said) {
            // The lambda hands back a single bool, so the text is printed to show what was
            // actually said.
            std::fprintf(stderr, "printed:\n%s", out.c_str());
        }
        return !loaded && !saved && said && settings().intSettings[IntSetting::ScreenWidth] == 1280u;
    });
    EXPECT_EQ(KindOf("settings.cfg"), kind) << "the save replaced the entry";
    // A refused save must not leave its temporary behind either; any name containing ".tmp" counts
    // as one.
    for (const auto& file : fs::directory_iterator(".")) {
        EXPECT_EQ(file.path().filename().string().find(".tmp"), std::string::npos) << file.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SettingsForeignEntries,
    ::testing::Values(ForeignEntry{"Fifo", [] { ASSERT_EQ(mkfifo("settings.cfg", 0644), 0); },
                                   "it is a FIFO, not a regular file"},
                      ForeignEntry{"LinkToZeroes", [] { fs::create_symlink("/dev/zero", "settings.cfg"); },
                                   "it is a device, not a regular file"},
                      ForeignEntry{"LinkToAFullDevice", [] { fs::create_symlink("/dev/full", "settings.cfg"); },
                                   "it is a device, not a regular file"},
                      // A node of the null device of its own, so a failing save cannot harm the system's.
                      ForeignEntry{"LinkToADeviceNode",
                                   [] {
                                       // The node goes into a subfolder so that settings.cfg is a
                                       // link here too, as in the two cases before. TearDown
                                       // removes both with the folder.
                                       fs::create_directory("dev");
                                       // Making a device node takes privileges an ordinary user
                                       // lacks, so this case is skipped there. The test body
                                       // notices through IsSkipped.
                                       if (mknod("dev/nul", S_IFCHR | 0666, makedev(1, 3)) != 0) {
                                           GTEST_SKIP() << "no device nodes can be made here";
                                       }
                                       fs::create_symlink("dev/nul", "settings.cfg");
                                   },
                                   "it is a device, not a regular file"}),
    [](const ::testing::TestParamInfo<ForeignEntry>& entry) { return entry.param.name; });

// A file far too large for settings is not read at all; being a regular file,
// the save at the end replaces it as ever.
TEST_F(SettingsFile, HugeFileIsRefusedWithTheLimitAndReplacedBySave)
{
    // The file begins with a valid line on purpose: had any of it been read, the width would be
    // 800 and not the default 1280 checked below.
    WriteFile("settings.cfg", "scr_width 800\n");
    // Sparse: two gigabytes that take no disk.
    fs::resize_file("settings.cfg", 2ull << 30);
    WithinSeconds(20, [] {
        ::testing::internal::CaptureStdout();
        const bool loaded = settings().LoadDefault();
        const std::string out = ::testing::internal::GetCapturedStdout();
        return !loaded && settings().intSettings[IntSetting::ScreenWidth] == 1280u &&
               out == "ERROR: could not open settings file: settings.cfg (larger than 1 MiB, the most this file may "
                      "hold)\nERROR: unable to read settings due to previous error\n";
    });
    // The refused load changed no setting, so the file that replaces the huge one holds just the
    // defaults.
    ASSERT_TRUE(settings().Save());
    EXPECT_EQ(ReadFile("settings.cfg"), defaultFile);
}

// Every line of a foreign file is wrong: the first fifty say so, one more line
// says how many were not listed.
TEST_F(SettingsFile, ManyBadLinesAreListedUpToFiftyThenCounted)
{
    // Of these lines, 1000 are errors, half unknown keys and half values out of range, and
    // "scr_width 1e3" adds a warning, which counts as a problem too. That makes 1001: 50 are
    // printed and 1001 - 50 = 951 go into the closing line. The last line, for scr_height, is a
    // good one.
    std::string content;
    for (int i = 0; i < 1000; ++i) {
        content += (i % 2 == 0 ? "unknown" + std::to_string(i) + " 1\n" : std::string("rnd_fov 500\n"));
    }
    content += "scr_width 1e3\nscr_height 600\n";
    const std::string out = LoadContent(content);
    std::istringstream lines(out);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) {
        printed.push_back(line);
    }
    // The count is asserted before printed is indexed up to 50.
    ASSERT_EQ(printed.size(), 51u) << out;
    EXPECT_EQ(printed[0], "ERROR: unable to find setting key: unknown0");
    EXPECT_EQ(printed[1], "ERROR: invalid value for setting key: rnd_fov: \"500\" is outside 30 to 120");
    EXPECT_EQ(printed[50], "ERROR: 951 more settings lines with problems were not listed");
    EXPECT_EQ(settings().intSettings[IntSetting::ScreenWidth], 1u) << "lines past the listed ones still apply";
    EXPECT_EQ(settings().intSettings[IntSetting::ScreenHeight], 600u);
}

TEST_F(SettingsFile, LoadFileMakesThePathTheSaveTarget)
{
    WriteFile("other.cfg", "rng_seed 9\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().LoadFile("missing.cfg"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WARNING: could not read settings file missing.cfg. Using default values\n");

    // A successful load from other.cfg redirects Save to it. The file held one line and comes back
    // complete, with the seed 9 among the defaults, while settings.cfg is never created.
    EXPECT_TRUE(settings().LoadFile("other.cfg"));
    ASSERT_TRUE(settings().Save());
    EXPECT_EQ(ReadFile("other.cfg"), WithLine("rng_seed", "rng_seed 9"));
    EXPECT_FALSE(fs::exists("settings.cfg"));
}

// Makes the test folder unwritable for the rest of this process: by its
// permissions, or, for a user whom permissions do not stop (root), by mounting
// it read-only in a mount namespace of this process alone. False when neither
// can be had here.
bool MakeFolderReadOnly(const fs::path& folder)
{
    // For an ordinary user taking away the write bit is enough, and access confirms it. Root
    // passes that check regardless of the bits and goes on to the mount below.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.c_str(), W_OK) != 0) {
        return true;
    }
    // The steps below depend on their order. A private mount namespace comes first and propagation
    // is switched off, so that nothing reaches the rest of the system. The folder is then bound
    // onto itself, since only a mount point can be remounted, and made read-only in a second call
    // because the first bind ignores that flag. Any failing step ends the chain with false.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    // The working directory is entered again afterwards: it still names the
    // folder under the mount, which stays writable.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0 &&
           chdir(folder.c_str()) == 0 && access(".", W_OK) != 0;
}

TEST_F(SettingsFile, FailedSaveLeavesThePreviousFileByteForByte)
{
    // The second line is no setting and a successful save would drop it. Together with the changed
    // seed below, this makes any rewrite of the file visible.
    const std::string previousContent = "scr_width 800\nsome old line the player wrote\n";
    WriteFile("settings.cfg", previousContent);
    settings().intSettings[IntSetting::RngSeed] = 1234;

    // Run in a child: the read-only mount, where one is needed, stays with it.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must leave through _exit on every path; otherwise it would return into GoogleTest
    // and run the remaining tests a second time. Its own expectations would not reach the parent,
    // so it answers by status: 0 for all as expected, 1 for a failed check, 2 when the folder
    // could not be made read-only.
    if (child == 0) {
        if (!MakeFolderReadOnly(folder)) {
            _exit(2);
        }
        ::testing::internal::CaptureStdout();
        const bool saved = settings().Save();
        const std::string out = ::testing::internal::GetCapturedStdout();
        // The reason tells a read-only folder from a full disk.
        const bool reported = out == "ERROR; unable to write settings to file: settings.cfg (Permission denied)\n" ||
                              out == "ERROR; unable to write settings to file: settings.cfg (Read-only file system)\n";
        _exit(!saved && reported && ReadFile("settings.cfg") == previousContent && OnlyEntry("settings.cfg") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
    // be caught first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "the folder could be made read-only neither by permissions nor by a mount";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save into a read-only folder must fail with its message and leave the file";
    EXPECT_EQ(ReadFile("settings.cfg"), previousContent);
}

TEST_F(SettingsFile, FolderInThePlaceOfTheFileIsLeftAlone)
{
    // The target is a non-empty folder: the complete temporary cannot replace it.
    fs::create_directories("settings.cfg/keep");
    // This file is the witness: its content shows afterwards that the folder was neither emptied
    // nor swapped.
    WriteFile("settings.cfg/keep/file", "x");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().Save());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR; unable to write settings to file: settings.cfg (settings.cfg is a directory, not a regular file; "
              "it is left alone)\n");
    EXPECT_EQ(ReadFile("settings.cfg/keep/file"), "x");
    EXPECT_TRUE(OnlyEntry("settings.cfg"));
}

TEST_F(SettingsFile, FullDiskLeavesThePreviousFile)
{
    WriteFile("settings.cfg", defaultFile);
    // In a child: a small memory disk over the folder, in a mount namespace of
    // its own, filled up but for the old settings file.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const fs::path disk = folder / "disk";
        fs::create_directory(disk);
        // Propagation is made private before the tmpfs is mounted, so the disk is seen by this
        // child alone. It disappears with the child's namespace, and TearDown finds just an empty
        // folder.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            _exit(2);
        }
        fs::current_path(disk);
        // The old settings have to be written before the filler, while there is still room for
        // them.
        WriteFile("settings.cfg", defaultFile);
        {
            // Blocks of 4096 bytes are written until the stream fails, which with a 64k disk
            // happens after a few rounds. The braces close the filler before Save is tried, so
            // nothing is left in its buffer.
            std::ofstream filler("filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        settings().intSettings[IntSetting::RngSeed] = 1234;
        ::testing::internal::CaptureStdout();
        const bool saved = settings().Save();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const bool whole = ReadFile("settings.cfg") == defaultFile;
        bool onlyTwo = true;
        for (const auto& entry : fs::directory_iterator(".")) {
            // Anything besides these two names would be a temporary that the failed save did not
            // clean up.
            onlyTwo = onlyTwo && (entry.path().filename() == "settings.cfg" || entry.path().filename() == "filler");
        }
        if (out != "ERROR; unable to write settings to file: settings.cfg (No space left on device)\n") {
            std::fprintf(stderr, "printed: %s", out.c_str());
        }
        _exit(!saved && whole && onlyTwo &&
                      out == "ERROR; unable to write settings to file: settings.cfg (No space left on device)\n"
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Without the right to mount there is no full disk to test on, so the test is skipped, whereas
    // the read-only folder test fails on the same status.
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no memory disk can be mounted here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save onto a full disk must fail with its reason and leave the old file";
}

// The link names a file that is not there yet: the save creates that file and
// the link stays.
TEST_F(SettingsFile, SaveThroughADanglingLinkWritesTheFileItNames)
{
    fs::create_directory("mine");
    // The target is relative to the link's own folder, and "mine" exists while the file in it does
    // not. Renaming a temporary onto settings.cfg would turn the link into a regular file, so the
    // save has to find the link's end first.
    fs::create_symlink("mine/quorax.cfg", "settings.cfg");
    ::testing::internal::CaptureStdout();
    settings().LoadDefault();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(settings().Save());
    EXPECT_TRUE(fs::is_symlink("settings.cfg"));
    EXPECT_EQ(ReadFile("mine/quorax.cfg"), defaultFile);
}

TEST_F(SettingsFile, LinksInALoopAreReportedAndLeftAlone)
{
    // Each link names the other, so there is no final file to write. Both must still be links
    // afterwards, which shows that the save did not break the loop by replacing one of them.
    fs::create_symlink("other.cfg", "settings.cfg");
    fs::create_symlink("settings.cfg", "other.cfg");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().Save());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR; unable to write settings to file: settings.cfg (Too many levels of symbolic links)\n");
    EXPECT_TRUE(fs::is_symlink("settings.cfg"));
    EXPECT_TRUE(fs::is_symlink("other.cfg"));
}

// Two games ending at once each save through a temporary file of their own:
// every save succeeds and the file is always one whole save.
TEST_F(SettingsFile, GamesSavingAtOnceAllSucceed)
{
    constexpr int games = 4;
    constexpr int savesEach = 150;
    std::vector<pid_t> children;
    for (int game = 0; game < games; ++game) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Each game saves its own seed, 0 to 3, so the files differ and a mixture of two would
            // be noticed.
            settings().intSettings[IntSetting::RngSeed] = static_cast<std::uint32_t>(game);
            ::testing::internal::CaptureStdout();
            int failed = 0;
            for (int save = 0; save < savesEach; ++save) {
                // Failures are counted and reported by exit status, since an expectation failing
                // in the child would be lost to the parent.
                failed += settings().Save() ? 0 : 1;
            }
            ::testing::internal::GetCapturedStdout();
            _exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    // Waiting for every child before reading means that no save is still under way when the file
    // is examined.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed while others saved";
    }
    const std::string saved = ReadFile("settings.cfg");
    const auto seedAt = saved.find("rng_seed ");
    ASSERT_NE(seedAt, std::string::npos);
    // Which game saved last is open, so the seed line is taken from the file itself and put into
    // the default text. The two agree only if every other line is complete and in its place.
    EXPECT_EQ(WithLine("rng_seed", saved.substr(seedAt, saved.find('\n', seedAt) - seedAt)), saved);
    EXPECT_TRUE(OnlyEntry("settings.cfg"));
}

TEST_F(SettingsFile, SaveThroughALinkKeepsTheLinkAndTheFileMode)
{
    fs::create_directory("real");
    WriteFile("real/mine.cfg", "scr_width 800\n");
    // The owner-only mode 0600 differs from the 0644 that a new file gets under the usual umask
    // 022, so the check below can tell a kept mode from a fresh one.
    fs::permissions("real/mine.cfg", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/mine.cfg", "settings.cfg");
    EXPECT_TRUE(settings().LoadDefault());
    ASSERT_TRUE(settings().Save());

    EXPECT_TRUE(fs::is_symlink("settings.cfg"));
    EXPECT_EQ(ReadFile("real/mine.cfg"), WithLine("scr_width", "scr_width 800"));
    EXPECT_EQ(fs::status("real/mine.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The count is taken in "real" because a temporary for the linked file could have been left
    // there instead of beside the link.
    EXPECT_EQ(std::distance(fs::directory_iterator("real"), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(SettingsFile, SaveKeepsTheModeOfAPlainFile)
{
    WriteFile("settings.cfg", defaultFile);
    // Mode 0640 again differs from the usual 0644 of a new file, this time without a link in
    // between.
    fs::permissions("settings.cfg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(settings().Save());
    EXPECT_EQ(fs::status("settings.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A setting added as one row is read, checked against its range and saved
// with its type's lines, without any other change.
TEST_F(SettingsFile, OneNewRowIsReadValidatedAndSaved)
{
    // The casts give two settings that need no new enumerator. Each row then holds the key, the
    // setting, its default and the lowest and highest value allowed: tst_level starts at 7 within
    // 1 to 9, tst_gain at 0.5 within 0 to 1.
    constexpr auto level = static_cast<IntSetting>(100);
    constexpr auto gain = static_cast<FloatSetting>(100);
    std::vector<oru::quor::SettingRow> rows(oru::quor::settingRows.begin(), oru::quor::settingRows.end());
    rows.push_back({"tst_level", level, 7, 1, 9});
    rows.push_back({"tst_gain", gain, 0.5, 0, 1});
    // A separate store is built from the extended copy, so the shared instance and its rows stay
    // as they are for other tests.
    Settings store(rows);
    EXPECT_EQ(store.intSettings.at(level), 7u);

    // One value lies inside its range and one outside, so the level becomes 3 while the gain is
    // reported and stays at 0.5. The load still counts as successful.
    WriteFile("settings.cfg", "tst_level 3\ntst_gain 2\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(store.LoadDefault());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR: invalid value for setting key: tst_gain: \"2\" is outside 0 to 1\n");
    EXPECT_EQ(store.intSettings.at(level), 3u);
    EXPECT_FLOAT_EQ(store.floatSettings.at(gain), 0.5f);

    ASSERT_TRUE(store.Save());
    std::string expected = defaultFile;
    // Although both rows were appended at the very end, each line is saved with its type: the
    // level after the last whole number, just before rnd_near, and the gain after the last float,
    // just before rnd_vsync.
    expected.insert(expected.find("rnd_near"), "tst_level 3\n");
    expected.insert(expected.find("rnd_vsync"), "tst_gain 0.5\n");
    EXPECT_EQ(ReadFile("settings.cfg"), expected);
}

} // namespace
