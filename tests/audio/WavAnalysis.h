#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace oru::quor::Testing {

// A decoded sound file: interleaved samples in [-1, 1].
struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float At(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// Empty when libsndfile cannot read the file.
inline DecodedSound DecodeSound(const std::string& path)
{
    DecodedSound sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return sound;
    }
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, sound.samples.data(), info.frames);
    sound.samples.resize(static_cast<std::size_t>(read * info.channels));
    sf_close(file);
    return sound;
}

// Root-mean-square level of one channel (-1: all channels) over [from, to) seconds.
inline double RmsLevel(const DecodedSound& sound, double from, double to, int channel = -1)
{
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * sound.rate);
    const auto last = std::min(sound.Frames(), static_cast<std::size_t>(std::max(0.0, to) * sound.rate));
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t f = first; f < last; ++f) {
        for (int c = 0; c < sound.channels; ++c) {
            if (channel < 0 || channel == c) {
                sum += double(sound.At(f, c)) * sound.At(f, c);
                ++count;
            }
        }
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Times (seconds) where a sound begins: a 5 ms window half as loud again as
// the one before and louder by at least rise. A sound starting on the tail of
// another, even a louder one, still shows: every sound of the game starts
// sharply, and a tail only falls.
inline std::vector<double> Onsets(const DecodedSound& sound, double rise)
{
    constexpr double window = 0.005;
    std::vector<double> onsets;
    const double length = static_cast<double>(sound.Frames()) / sound.rate;
    double previous = 0.0;
    for (double t = 0.0; t + window <= length; t += window) {
        const double now = RmsLevel(sound, t, t + window);
        if (now >= 1.5 * previous && now >= previous + rise && (onsets.empty() || t - onsets.back() > 0.02)) {
            onsets.push_back(t);
        }
        previous = now;
    }
    return onsets;
}

} // namespace oru::quor::Testing
