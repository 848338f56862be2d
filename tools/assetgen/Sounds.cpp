// The game's sounds, synthesised: noise bursts through sweeping filters for the
// shot, the impact and the steps, decaying partials for the hits, and short
// tone figures for the cues. Mono at 44.1 kHz, the rate OpenAL mixes at.
#include "Generators.h"
#include "Noise.h"

#include "audio/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace oru::quor::AssetGen {

namespace {

using Audio::Sound;

constexpr int sampleRate = 44100;
constexpr float pi = 3.14159265f;
// Every sound peaks here, well below full scale; the game sets their balance.
constexpr float peakLevel = 0.7f;
// Fades at both ends so no sound starts or stops on a click.
constexpr float edgeSeconds = 0.002f;

using Samples = std::vector<float>;

Samples Silence(float seconds)
{
    return Samples(static_cast<std::size_t>(seconds * sampleRate), 0.0f);
}

float Time(std::size_t i)
{
    return static_cast<float>(i) / sampleRate;
}

// White noise in [-1, 1), the same for the same seed.
float Noise(std::size_t i, std::uint32_t seed)
{
    return 2.0f * Random01(static_cast<std::uint32_t>(i), 0u, seed) - 1.0f;
}

// A sharp start and an exponential fall with time constant decay (seconds).
float Strike(float t, float attack, float decay)
{
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// One-pole low-pass whose cut-off may change every sample.
class LowPass {
  public:
    float Step(float x, float cutoff)
    {
        const float a = 1.0f - std::exp(-2.0f * pi * cutoff / sampleRate);
        y += a * (x - y);
        return y;
    }

  private:
    float y = 0.0f;
};

// State-variable band-pass; stable for cut-offs below a sixth of the rate.
class BandPass {
  public:
    explicit BandPass(float q) : damping(1.0f / q) {}
    float Step(float x, float cutoff)
    {
        const float f = 2.0f * std::sin(pi * std::min(cutoff, sampleRate / 6.0f) / sampleRate);
        low += f * band;
        const float high = x - low - damping * band;
        band += f * high;
        return band;
    }

  private:
    float damping;
    float low = 0.0f;
    float band = 0.0f;
};

// A decaying partial: frequency (Hz), level and decay time constant (seconds).
struct Partial {
    float frequency;
    float level;
    float decay;
};

void AddPartials(Samples& out, float start, const std::vector<Partial>& partials, float attack)
{
    const auto first = static_cast<std::size_t>(start * sampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const float t = Time(i - first);
        for (const Partial& p : partials) {
            out[i] += p.level * Strike(t, attack, p.decay) * std::sin(2.0f * pi * p.frequency * t);
        }
    }
}

// A soft tone with a few harmonics, as the cues use: starts at start, lasts length.
void AddTone(Samples& out, float start, float length, float frequency, float level)
{
    const auto first = static_cast<std::size_t>(start * sampleRate);
    const auto last = std::min(out.size(), first + static_cast<std::size_t>(length * sampleRate));
    constexpr float attack = 0.01f;
    for (std::size_t i = first; i < last; ++i) {
        const float t = Time(i - first);
        const float release = std::min(1.0f, (length - t) / 0.05f);
        const float envelope = std::min(t / attack, 1.0f) * std::exp(-t / (0.6f * length)) * release;
        const float phase = 2.0f * pi * frequency * t;
        out[i] += level * envelope * (std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.1f * std::sin(3.0f * phase));
    }
}

// No offset, quiet edges, and the peak at peakLevel.
Samples Finish(Samples samples)
{
    const float mean = std::accumulate(samples.begin(), samples.end(), 0.0f) / static_cast<float>(samples.size());
    for (float& s : samples) {
        s -= mean;
    }
    const auto edge = static_cast<std::size_t>(edgeSeconds * sampleRate);
    for (std::size_t i = 0; i < edge && i < samples.size(); ++i) {
        const float fade = static_cast<float>(i) / static_cast<float>(edge);
        samples[i] *= fade;
        samples[samples.size() - 1 - i] *= fade;
    }
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0.0f) {
        for (float& s : samples) {
            s *= peakLevel / peak;
        }
    }
    return samples;
}

// A crack of noise whose brightness falls fast, over a dropping low thump.
Samples Shot()
{
    Samples out = Silence(0.35f);
    LowPass body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        const float cutoff = 600.0f + 7000.0f * std::exp(-t / 0.03f);
        const float crack = body.Step(Noise(i, 11u), cutoff) * Strike(t, 0.001f, 0.06f);
        const float thumpFrequency = 55.0f + 70.0f * std::exp(-t / 0.04f);
        const float thump = 0.8f * Strike(t, 0.002f, 0.08f) * std::sin(2.0f * pi * thumpFrequency * t);
        out[i] = 2.0f * crack + thump;
    }
    return Finish(std::move(out));
}

// A bright ring of inharmonic partials after a click: a target struck.
Samples Hit()
{
    Samples out = Silence(0.45f);
    for (std::size_t i = 0; i < 90; ++i) {
        out[i] += 0.5f * Noise(i, 23u) * (1.0f - static_cast<float>(i) / 90.0f);
    }
    AddPartials(out, 0.0f,
                {{1480.0f, 1.0f, 0.18f}, {2290.0f, 0.6f, 0.12f}, {3370.0f, 0.4f, 0.08f}, {4510.0f, 0.25f, 0.05f}},
                0.001f);
    return Finish(std::move(out));
}

// Low, quickly damped partials under a soft knock: a target already struck.
Samples HitDull()
{
    Samples out = Silence(0.3f);
    LowPass knock;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += 1.5f * knock.Step(Noise(i, 29u), 900.0f) * Strike(Time(i), 0.001f, 0.02f);
    }
    AddPartials(out, 0.0f, {{420.0f, 1.0f, 0.045f}, {690.0f, 0.5f, 0.03f}}, 0.002f);
    return Finish(std::move(out));
}

// A short band of noise and a thud: a shot ending on a wall.
Samples Impact()
{
    Samples out = Silence(0.2f);
    BandPass crack(1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        out[i] = 2.5f * crack.Step(Noise(i, 31u), 2200.0f) * Strike(t, 0.0005f, 0.025f) +
                 0.6f * Strike(t, 0.002f, 0.03f) * std::sin(2.0f * pi * 180.0f * t);
    }
    return Finish(std::move(out));
}

// Three rising notes (C5, E5, G5): the game has started.
Samples Start()
{
    Samples out = Silence(0.6f);
    AddTone(out, 0.0f, 0.2f, 523.25f, 1.0f);
    AddTone(out, 0.13f, 0.2f, 659.26f, 1.0f);
    AddTone(out, 0.26f, 0.34f, 783.99f, 1.0f);
    return Finish(std::move(out));
}

// A falling close (G5 to C5) held a while: the goal reached.
Samples FinishCue()
{
    Samples out = Silence(0.9f);
    AddTone(out, 0.0f, 0.3f, 783.99f, 1.0f);
    AddTone(out, 0.22f, 0.68f, 523.25f, 1.0f);
    return Finish(std::move(out));
}

// Up the chord to the octave and held as a chord: the goal with every target hit.
Samples FinishAll()
{
    Samples out = Silence(1.4f);
    const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};
    for (int n = 0; n < 4; ++n) {
        AddTone(out, 0.11f * static_cast<float>(n), 0.3f, notes[n], 0.8f);
    }
    for (const float note : notes) {
        AddTone(out, 0.45f, 0.95f, note, 0.45f);
    }
    return Finish(std::move(out));
}

// A soft low thud of noise: one footstep.
Samples Step()
{
    Samples out = Silence(0.12f);
    LowPass sole;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i);
        out[i] = 3.0f * sole.Step(Noise(i, 37u), 500.0f) * Strike(t, 0.003f, 0.02f) +
                 0.5f * Strike(t, 0.003f, 0.025f) * std::sin(2.0f * pi * 85.0f * t);
    }
    return Finish(std::move(out));
}

// Two high notes a fifth apart, the second held (E6, B6): the last target is
// down and only the goal is left. Above every other cue, so it reads over the
// hit that comes with it.
Samples LastTarget()
{
    Samples out = Silence(0.65f);
    AddTone(out, 0.0f, 0.18f, 1318.51f, 1.0f);
    AddTone(out, 0.12f, 0.5f, 1975.53f, 0.9f);
    AddTone(out, 0.12f, 0.5f, 987.77f, 0.3f);
    return Finish(std::move(out));
}

// A rising sweep of noise into two bright notes: a new level.
Samples NewLevel()
{
    Samples out = Silence(0.7f);
    BandPass sweep(4.0f);
    const std::size_t sweepEnd = static_cast<std::size_t>(0.4f * sampleRate);
    for (std::size_t i = 0; i < sweepEnd; ++i) {
        const float t = Time(i);
        const float swell = std::min(t / 0.01f, 1.0f) * std::exp(-t / 0.15f);
        out[i] = 2.0f * swell * sweep.Step(Noise(i, 41u), 300.0f * std::pow(10.0f, t / 0.4f));
    }
    AddTone(out, 0.3f, 0.2f, 659.26f, 0.6f);
    AddTone(out, 0.42f, 0.28f, 987.77f, 0.6f);
    return Finish(std::move(out));
}

} // namespace

void GenerateSounds(AssetWriter& writer)
{
    const auto write = [&](Sound sound, Samples samples) {
        writer.WriteSound(std::string(Audio::SoundFile(sound)), samples, sampleRate);
    };
    write(Sound::Shot, Shot());
    write(Sound::Hit, Hit());
    write(Sound::HitDull, HitDull());
    write(Sound::Impact, Impact());
    write(Sound::Start, Start());
    write(Sound::Finish, FinishCue());
    write(Sound::FinishAll, FinishAll());
    write(Sound::Step, Step());
    write(Sound::NewLevel, NewLevel());
    write(Sound::LastTarget, LastTarget());
}

} // namespace oru::quor::AssetGen
