#include "config/Settings.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

const std::string defaultFile = "scr_width 1280\n"
                                "scr_height 720\n"
                                "rng_mode 0\n"
                                "rng_seed 0\n"
                                "rnd_target_fps 0\n"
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
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Each test runs in its own empty working directory with fresh defaults,
// because the settings file is relative to the working directory.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        previous = fs::current_path();
        folder = fs::temp_directory_path() / ("quorax-settings-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        settings().ResetToDefaults();
    }

    void TearDown() override
    {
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

    EXPECT_TRUE(settings().Save());
    EXPECT_EQ(ReadFile("settings.cfg"), defaultFile);
}

struct LineCase {
    const char* name;
    std::string content;
    std::string expectedOutput;
    std::string expectedFile; // the file Save writes afterwards
};

void PrintTo(const LineCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SettingsLines : public SettingsFile, public ::testing::WithParamInterface<LineCase> {};

std::string WithLine(const std::string& key, const std::string& line)
{
    std::string file = defaultFile;
    const auto start = file.find(key + " ");
    const auto end = file.find('\n', start);
    return file.replace(start, end - start, line);
}

TEST_P(SettingsLines, AppliesAndWritesBack)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(LoadContent(c.content), c.expectedOutput);
    ASSERT_TRUE(settings().Save());
    EXPECT_EQ(ReadFile("settings.cfg"), c.expectedFile);
}

const std::string noOutput;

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
        LineCase{"TrailingTextAfterTheNumberIsIgnored", "rng_seed 42abc\r\n", noOutput,
                 WithLine("rng_seed", "rng_seed 42")},
        LineCase{"LargestUnsigned", "rng_seed 4294967295\n", noOutput, WithLine("rng_seed", "rng_seed 4294967295")},
        // Values that are no number of their type: reported, the setting keeps its value.
        LineCase{"WordForInteger", "scr_width abc\n", "ERROR: invalid value for setting key: scr_width\n", defaultFile},
        LineCase{"KeyAlone", "rng_seed\n", "ERROR: invalid value for setting key: rng_seed\n", defaultFile},
        LineCase{"IntegerTooLarge", "rng_seed 4294967296\n", "ERROR: invalid value for setting key: rng_seed\n",
                 defaultFile},
        LineCase{"NegativeInteger", "scr_height -5\n", "ERROR: invalid value for setting key: scr_height\n",
                 defaultFile},
        LineCase{"FloatOverflow", "rnd_far 1e99\n", "ERROR: invalid value for setting key: rnd_far\n", defaultFile},
        LineCase{"FloatNaN", "rnd_near nan\n", "ERROR: invalid value for setting key: rnd_near\n", defaultFile},
        LineCase{"WordForBool", "rnd_vsync yes\n", "ERROR: invalid value for setting key: rnd_vsync\n", defaultFile},
        // Numbers outside a setting's range: reported, the setting keeps its value.
        LineCase{"LargestWindowSide", "scr_width 16384\n", noOutput, WithLine("scr_width", "scr_width 16384")},
        LineCase{"ZeroWindowSide", "scr_width 0\n", "ERROR: invalid value for setting key: scr_width\n", defaultFile},
        LineCase{"WindowSideJustTooLarge", "scr_height 16385\n", "ERROR: invalid value for setting key: scr_height\n",
                 defaultFile},
        LineCase{"WindowSideThatOverflowsAnInt", "scr_width 2147483648\n",
                 "ERROR: invalid value for setting key: scr_width\n", defaultFile},
        LineCase{"WindowSideTheDriverCannotTake", "scr_width 1111111111\n",
                 "ERROR: invalid value for setting key: scr_width\n", defaultFile},
        LineCase{"NearPlaneAtTheEye", "rnd_near 0\n", "ERROR: invalid value for setting key: rnd_near\n", defaultFile},
        LineCase{"NegativeFarPlane", "rnd_far -300\n", "ERROR: invalid value for setting key: rnd_far\n", defaultFile},
        // The player's own view and input settings.
        LineCase{"HudHidden", "hud 0\n", noOutput, WithLine("hud", "hud 0")},
        LineCase{"InvertedMouse", "inp_invert_y 1\n", noOutput, WithLine("inp_invert_y", "inp_invert_y 1")},
        LineCase{"Fullscreen", "scr_fullscreen 1\n", noOutput, WithLine("scr_fullscreen", "scr_fullscreen 1")},
        LineCase{"SlowMouse", "inp_sensitivity 0.02\n", noOutput, WithLine("inp_sensitivity", "inp_sensitivity 0.02")},
        LineCase{"FastestMouse", "inp_sensitivity 1\n", noOutput, WithLine("inp_sensitivity", "inp_sensitivity 1")},
        LineCase{"MouseThatDoesNotTurn", "inp_sensitivity 0\n",
                 "ERROR: invalid value for setting key: inp_sensitivity\n", defaultFile},
        LineCase{"MouseTooFast", "inp_sensitivity 1.5\n", "ERROR: invalid value for setting key: inp_sensitivity\n",
                 defaultFile},
        LineCase{"NegativeSensitivity", "inp_sensitivity -0.1\n",
                 "ERROR: invalid value for setting key: inp_sensitivity\n", defaultFile},
        LineCase{"NarrowestView", "rnd_fov 30\n", noOutput, WithLine("rnd_fov", "rnd_fov 30")},
        LineCase{"WidestView", "rnd_fov 120\n", noOutput, WithLine("rnd_fov", "rnd_fov 120")},
        LineCase{"ViewTooNarrow", "rnd_fov 29.9\n", "ERROR: invalid value for setting key: rnd_fov\n", defaultFile},
        LineCase{"ViewTooWide", "rnd_fov 121\n", "ERROR: invalid value for setting key: rnd_fov\n", defaultFile},
        LineCase{"QuarterScale", "rnd_scale 0.25\n", noOutput, WithLine("rnd_scale", "rnd_scale 0.25")},
        LineCase{"ScaleTooSmall", "rnd_scale 0.2\n", "ERROR: invalid value for setting key: rnd_scale\n", defaultFile},
        LineCase{"ScaleAboveWhole", "rnd_scale 1.5\n", "ERROR: invalid value for setting key: rnd_scale\n",
                 defaultFile},
        LineCase{"TargetFrameRate", "rnd_target_fps 30\n", noOutput, WithLine("rnd_target_fps", "rnd_target_fps 30")},
        LineCase{"TargetFrameRateTooHigh", "rnd_target_fps 1001\n",
                 "ERROR: invalid value for setting key: rnd_target_fps\n", defaultFile},
        LineCase{"DarkestExposure", "rnd_exposure 0.25\n", noOutput, WithLine("rnd_exposure", "rnd_exposure 0.25")},
        LineCase{"BrighterExposure", "rnd_exposure 1.75\n", noOutput, WithLine("rnd_exposure", "rnd_exposure 1.75")},
        LineCase{"ExposureTooDark", "rnd_exposure 0.2\n", "ERROR: invalid value for setting key: rnd_exposure\n",
                 defaultFile},
        LineCase{"ExposureTooBright", "rnd_exposure 4.5\n", "ERROR: invalid value for setting key: rnd_exposure\n",
                 defaultFile},
        // Unknown keys reach the terminal with their control bytes spelled out.
        LineCase{"UnknownKeyWithControlBytes", std::string("\x1b[2J\x01\xff\x7f 1\n"),
                 "ERROR: unable to find setting key: \\x1b[2J\\x01\\xff\\x7f\n", defaultFile},
        LineCase{"VeryLongUnknownKeyIsCut", std::string(300, 'k') + " 1\n",
                 "ERROR: unable to find setting key: " + std::string(64, 'k') + "... (300 bytes)\n", defaultFile}),
    [](const ::testing::TestParamInfo<LineCase>& testCase) { return testCase.param.name; });

TEST_F(SettingsFile, ExponentFloatIsStoredAsItsValue)
{
    LoadContent("rnd_far 5e2\nrnd_near 0.25\n");
    EXPECT_FLOAT_EQ(settings().floatSettings[FloatSetting::FarPlane], 500.0f);
    EXPECT_FLOAT_EQ(settings().floatSettings[FloatSetting::NearPlane], 0.25f);
}

TEST_F(SettingsFile, RenderSwitchesAlwaysStartOffWithShadowModeTwo)
{
    LoadContent("shadowMode 0\nrnd_colorcoderooms 1\n");
    for (const auto& [toggle, on] : settings().renderToggles) {
        EXPECT_FALSE(on) << static_cast<int>(toggle);
    }
    EXPECT_EQ(settings().shadowMode, 2u);
}

TEST_F(SettingsFile, UnreadableFileReportsBothErrorsAndKeepsDefaults)
{
    fs::create_directory("settings.cfg");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().LoadDefault());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR: could not open settings file: settings.cfg\n"
                                                        "ERROR: unable to read settings due to previous error\n");
    EXPECT_EQ(settings().intSettings[IntSetting::ScreenWidth], 1280u);
}

TEST_F(SettingsFile, LoadFileMakesThePathTheSaveTarget)
{
    WriteFile("other.cfg", "rng_seed 9\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().LoadFile("missing.cfg"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WARNING: could not read settings file missing.cfg. Using default values\n");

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
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.c_str(), W_OK) != 0) {
        return true;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0 &&
           access(folder.c_str(), W_OK) != 0;
}

TEST_F(SettingsFile, FailedSaveLeavesThePreviousFileByteForByte)
{
    const std::string previousContent = "scr_width 800\nsome old line the player wrote\n";
    WriteFile("settings.cfg", previousContent);
    settings().intSettings[IntSetting::RngSeed] = 1234;

    // Run in a child: the read-only mount, where one is needed, stays with it.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (!MakeFolderReadOnly(folder)) {
            _exit(2);
        }
        ::testing::internal::CaptureStdout();
        const bool saved = settings().Save();
        const bool reported =
            ::testing::internal::GetCapturedStdout() == "ERROR; unable to write settings to file: settings.cfg\n";
        _exit(!saved && reported && ReadFile("settings.cfg") == previousContent && !fs::exists("settings.cfg.tmp") ? 0
                                                                                                                   : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "the folder could be made read-only neither by permissions nor by a mount";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save into a read-only folder must fail with its message and leave the file";
    EXPECT_EQ(ReadFile("settings.cfg"), previousContent);
}

TEST_F(SettingsFile, FailedRenameLeavesThePreviousFileAndNoTemporary)
{
    // The target is a non-empty folder: the complete temporary cannot replace it.
    fs::create_directories("settings.cfg/keep");
    WriteFile("settings.cfg/keep/file", "x");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().Save());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR; unable to write settings to file: settings.cfg\n");
    EXPECT_EQ(ReadFile("settings.cfg/keep/file"), "x");
    EXPECT_FALSE(fs::exists("settings.cfg.tmp"));
}

TEST_F(SettingsFile, FullDiskLeavesThePreviousFile)
{
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    WriteFile("settings.cfg", defaultFile);
    // The temporary file is a link to a device that refuses every write.
    fs::create_symlink("/dev/full", "settings.cfg.tmp");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(settings().Save());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR; unable to write settings to file: settings.cfg\n");
    EXPECT_EQ(ReadFile("settings.cfg"), defaultFile);
}

TEST_F(SettingsFile, SaveThroughALinkKeepsTheLinkAndTheFileMode)
{
    fs::create_directory("real");
    WriteFile("real/mine.cfg", "scr_width 800\n");
    fs::permissions("real/mine.cfg", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/mine.cfg", "settings.cfg");
    EXPECT_TRUE(settings().LoadDefault());
    ASSERT_TRUE(settings().Save());

    EXPECT_TRUE(fs::is_symlink("settings.cfg"));
    EXPECT_EQ(ReadFile("real/mine.cfg"), WithLine("scr_width", "scr_width 800"));
    EXPECT_EQ(fs::status("real/mine.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists("real/mine.cfg.tmp"));
    EXPECT_FALSE(fs::exists("settings.cfg.tmp"));
}

TEST_F(SettingsFile, SaveKeepsTheModeOfAPlainFile)
{
    WriteFile("settings.cfg", defaultFile);
    fs::permissions("settings.cfg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(settings().Save());
    EXPECT_EQ(fs::status("settings.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A setting added as one row is read, checked against its range and saved
// with its type's lines, without any other change.
TEST_F(SettingsFile, OneNewRowIsReadValidatedAndSaved)
{
    constexpr auto level = static_cast<IntSetting>(100);
    constexpr auto gain = static_cast<FloatSetting>(100);
    std::vector<oru::quor::SettingRow> rows(oru::quor::settingRows.begin(), oru::quor::settingRows.end());
    rows.push_back({"tst_level", level, 7, 1, 9});
    rows.push_back({"tst_gain", gain, 0.5, 0, 1});
    Settings store(rows);
    EXPECT_EQ(store.intSettings.at(level), 7u);

    WriteFile("settings.cfg", "tst_level 3\ntst_gain 2\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(store.LoadDefault());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR: invalid value for setting key: tst_gain\n");
    EXPECT_EQ(store.intSettings.at(level), 3u);
    EXPECT_FLOAT_EQ(store.floatSettings.at(gain), 0.5f);

    ASSERT_TRUE(store.Save());
    std::string expected = defaultFile;
    expected.insert(expected.find("rnd_near"), "tst_level 3\n");
    expected.insert(expected.find("rnd_vsync"), "tst_gain 0.5\n");
    EXPECT_EQ(ReadFile("settings.cfg"), expected);
}

} // namespace
