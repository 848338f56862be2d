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
inline double Level(const DecodedSound& sound, double from, double to, int channel = -1)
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

// Times (seconds) where a sound begins: a 5 ms window at least four times as
// loud as the 40 ms before it and above floor. A sound starting on top of the
// tail of another still shows, as every sound of the game starts sharply.
inline std::vector<double> Onsets(const DecodedSound& sound, double floor)
{
    constexpr double window = 0.005;
    constexpr double before = 0.04;
    std::vector<double> onsets;
    const double length = static_cast<double>(sound.Frames()) / sound.rate;
    for (double t = before; t + window <= length; t += window) {
        const double now = Level(sound, t, t + window);
        if (now > floor && now > 4.0 * Level(sound, t - before, t)) {
            if (onsets.empty() || t - onsets.back() > 0.03) {
                onsets.push_back(t);
            }
        }
    }
    return onsets;
}

} // namespace oru::quor::Testing
