/*
 * Records sound requests as text instead of playing them, so that a test can compare what was
 * asked for and in which order. The play, pause and volume calls each append one line to a shared
 * public vector, which grows until its user clears it.
 */
#pragma once

#include "audio/GameSounds.h"

#include <cstdio>
#include <string>
#include <vector>

namespace oru::quor::Testing {

// Writes down every request, one line each.
class SoundLog final : public Audio::GameSounds {
  public:
    void PlayShot(const glm::vec3& from) override { Add("shot " + Point(from)); }
    void PlayHit(const glm::vec3& point, bool alreadyHit) override
    {
        Add((alreadyHit ? "dull hit " : "hit ") + Point(point));
    }
    void PlayImpact(const glm::vec3& point) override { Add("impact " + Point(point)); }
    void PlayStart() override { Add("start"); }
    void PlayLastTarget() override { Add("last target"); }
    void PlayFinish(bool allTargetsHit) override { Add(allTargetsHit ? "finish, all hit" : "finish"); }
    void PlayNewLevel() override { Add("new level"); }
    // Leaves no line, so calls to it never show up between the recorded requests.
    void Update(const Audio::ListenerPose& /*pose*/, bool /*walking*/) override {}
    void SetPaused(bool paused) override { Add(paused ? "paused" : "resumed"); }
    void SetVolume(float volume, bool enabled) override
    {
        // std::to_string writes six decimals, so 0.5 switched on reads "volume 0.500000 on".
        Add("volume " + std::to_string(volume) + (enabled ? " on" : " off"));
    }

    std::vector<std::string> lines;

  private:
    void Add(const std::string& line) { lines.push_back(line); }
    static std::string Point(const glm::vec3& p)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", p.x, p.y, p.z);
        return text;
    }
};

} // namespace oru::quor::Testing
