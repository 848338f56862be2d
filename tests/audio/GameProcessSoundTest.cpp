#include "OpenALConfig.h"
#include "WavAnalysis.h"

#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

// The built game itself, with OpenAL's output written to a file: what it plays
// is found in the file at the moments the log gives.

namespace {

using namespace oru::quor::Testing;

// Seconds since midnight of every log entry whose text follows the time stamp.
std::vector<double> EntryTimes(const std::string& log, const std::string& text)
{
    std::vector<double> times;
    const std::regex entry(R"(\d{4}-\d\d-\d\d (\d\d):(\d\d):(\d\d\.\d{3}) )" + text + "\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), entry); it != std::sregex_iterator(); ++it) {
        times.push_back(std::stoi((*it)[1]) * 3600.0 + std::stoi((*it)[2]) * 60.0 + std::stod((*it)[3]));
    }
    return times;
}

TEST_F(GameProcess, AShotAndTheStartAreHeardWhenTheLogSaysTheyHappened)
{
    const std::filesystem::path wave = folder / "game.wav";
    ChooseOpenALOutput("wave", wave);
    // Fire once in the start room, then walk through its door and over the start plane.
    const std::string actions = R"sh(
sleep 1
xdotool windowfocus "$wid" click 1
sleep 2
xdotool windowfocus "$wid" keydown w
sleep 8
xdotool windowfocus "$wid" keyup w
sleep 2
)sh";
    const int code = Run(true, actions, "", 20);
    unsetenv("ALSOFT_CONF");
    ASSERT_EQ(code, 0) << ReadFile(folder / "stdout.txt");

    const std::string out = ReadFile(folder / "stdout.txt");
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    EXPECT_EQ(out.find("WARNING: no audio device"), std::string::npos) << out;
    ASSERT_NE(out.find("Here you go!"), std::string::npos) << "the walk did not cross the start plane\n" << out;

    const std::string log = ReadFile(folder / "quorax.log");
    const std::vector<double> opened = EntryTimes(log, "Sound device: OpenAL Soft");
    const std::vector<double> shots = EntryTimes(log, "Ray Cast");
    const std::vector<double> starts = EntryTimes(log, "Game started");
    ASSERT_EQ(opened.size(), 1u) << log;
    ASSERT_EQ(shots.size(), 1u) << log;
    ASSERT_EQ(starts.size(), 1u) << log;

    const DecodedSound sound = DecodeSound(wave.string());
    ASSERT_EQ(sound.channels, 2) << wave;
    const std::vector<double> onsets = Onsets(sound, 0.01);
    // The file begins as the device opens; the log's clock has milliseconds. A
    // frame of the game takes a tenth of a second or more here, and the mixer
    // may fall behind on a loaded machine: a few frames' margin.
    for (const auto& [name, at] :
         {std::pair{"shot", shots[0] - opened[0]}, std::pair{"start", starts[0] - opened[0]}}) {
        const auto near = std::find_if(onsets.begin(), onsets.end(), [&](double t) { return t >= at - 0.05; });
        ASSERT_NE(near, onsets.end()) << name << " at " << at << " s: nothing heard from then on";
        EXPECT_LE(*near, at + 0.3) << name << " at " << at << " s: the first onset from then on";
    }
    // Nothing sounds before the shot: the game is silent until something happens.
    EXPECT_LT(RmsLevel(sound, 0.0, shots[0] - opened[0] - 0.05), 1e-4);
}

TEST_F(GameProcess, ADamagedSoundIsNamedOnceAndOnlyItIsSilent)
{
    const std::filesystem::path wave = folder / "game.wav";
    ChooseOpenALOutput("wave", wave);
    const std::string shot = AssetPath("sounds/shot.wav");
    WriteFile(shot, ReadFile(shot).substr(0, 30));
    const std::string actions = R"sh(
sleep 1
xdotool windowfocus "$wid" click 1
sleep 1
xdotool windowfocus "$wid" key F5
sleep 3
)sh";
    const int code = Run(true, actions, "", 20);
    unsetenv("ALSOFT_CONF");
    ASSERT_EQ(code, 0) << ReadFile(folder / "stdout.txt");

    const std::string out = ReadFile(folder / "stdout.txt");
    const std::string message = "ERROR: unable to load sound: " + shot + " (";
    const auto at = out.find(message);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(message, at + message.size()), std::string::npos) << out;
    EXPECT_EQ(out.find("unable to load sound", at + message.size()), std::string::npos) << "only the damaged file\n" << out;

    // The click was silent; F5's cue, after it, is the first sound.
    const std::string log = ReadFile(folder / "quorax.log");
    const std::vector<double> opened = EntryTimes(log, "Sound device: OpenAL Soft");
    const std::vector<double> shots = EntryTimes(log, "Ray Cast");
    // The first level's rooms, then F5's.
    const std::vector<double> built = EntryTimes(log, "Create Room Geometry");
    ASSERT_EQ(opened.size(), 1u) << log;
    ASSERT_EQ(shots.size(), 1u) << log;
    ASSERT_EQ(built.size(), 2u) << log;
    const double clicked = shots[0] - opened[0];
    const double rebuilt = built[1] - opened[0];
    // The wave file is paced by the mixer and falls behind the log's clock on a
    // loaded machine, so F5's cue can land before the log's time in the file:
    // the split lies halfway between the click and F5, past any sound of the
    // click and before the cue however far the file lags by then.
    const double split = 0.5 * (clicked + rebuilt);
    const DecodedSound sound = DecodeSound(wave.string());
    ASSERT_EQ(sound.channels, 2) << wave;
    EXPECT_LT(RmsLevel(sound, 0.0, split), 1e-4) << "something sounded before F5";
    EXPECT_GT(RmsLevel(sound, split, static_cast<double>(sound.Frames()) / sound.rate), 1e-3) << "F5 silent too";
}

} // namespace
