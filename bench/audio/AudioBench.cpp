// What the sound system costs the frame: the main thread's time in the frame's
// sound step (listener and footsteps) and in the sounds a busy frame starts,
// and the CPU the mixer's own thread takes beside it.
// Usage: audio_bench [frames] [null|wave|default]
// Without a sound card, "null" (the default) mixes into nothing and "wave"
// writes bench.wav, both at the device's real pace.
#include "audio/GameAudio.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace oru::quor::Audio;
using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)))];
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const std::string output = argc > 2 ? argv[2] : "null";
    if (output != "default") {
        std::ofstream("audio-bench.conf") << "drivers = " << output << "\n[wave]\nfile = bench.wav\n";
        setenv("ALSOFT_CONF", "audio-bench.conf", 1);
    }
    GameAudio audio(ReadAudioSettings());
    if (!audio.IsOn()) {
        std::printf("no device: nothing to measure\n");
        return 1;
    }
    // A player walking in a circle at 17.5 units a second, 30 frames a second,
    // shooting every third frame and hitting every other shot: a busier frame
    // than a person makes.
    constexpr double frameSeconds = 1.0 / 30.0;
    std::vector<double> stepTimes;
    std::vector<double> busyTimes;
    const double cpuStart = CpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    double mainThreadSeconds = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        const float angle = static_cast<float>(frame) * 17.5f * static_cast<float>(frameSeconds) / 20.0f;
        const glm::vec3 position(20.0f * std::cos(angle), 1.7f, 20.0f * std::sin(angle));
        const glm::vec3 front(-std::sin(angle), 0.0f, std::cos(angle));
        const Clock::time_point before = Clock::now();
        audio.Update({position, front, {0.0f, 1.0f, 0.0f}}, true);
        const Clock::time_point afterUpdate = Clock::now();
        if (frame % 3 == 0) {
            audio.PlayShot(position);
            if (frame % 6 == 0) {
                audio.PlayHit(position + 8.0f * front, frame % 12 == 0);
            }
        }
        const Clock::time_point after = Clock::now();
        stepTimes.push_back(std::chrono::duration<double, std::milli>(afterUpdate - before).count());
        busyTimes.push_back(std::chrono::duration<double, std::milli>(after - before).count());
        mainThreadSeconds += std::chrono::duration<double>(after - before).count();
        std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(frameSeconds));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double mixerSeconds = CpuSeconds() - cpuStart - mainThreadSeconds;

    std::printf("audio_bench: %d frames at 30 a second, output %s, %zu sources\n", frames, output.c_str(),
                GameAudio::sourceCount);
    std::printf("  frame step (listener, footsteps) median %.4f ms  p99 %.4f ms  max %.4f ms\n",
                Percentile(stepTimes, 0.5), Percentile(stepTimes, 0.99), Percentile(stepTimes, 1.0));
    std::printf("  step and sounds started          median %.4f ms  p99 %.4f ms  max %.4f ms\n",
                Percentile(busyTimes, 0.5), Percentile(busyTimes, 0.99), Percentile(busyTimes, 1.0));
    std::printf("  mixer and other threads          %.2f ms of CPU a frame (%.1f%% of one core)\n",
                1000.0 * mixerSeconds / frames, 100.0 * mixerSeconds / wall);
    return 0;
}
