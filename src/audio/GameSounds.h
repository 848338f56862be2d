#pragma once

#include <glm/glm.hpp>

namespace oru::quor::Audio {

// Where the player hears from: the camera's position and the way it faces.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 front{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// The sounds of the game's events, as the game asks for them. The game holds a
// pointer to one of these (null: silence) and never needs to know whether a
// device plays them. Every call returns at once; none waits on the device.
class GameSounds {
  public:
    virtual ~GameSounds() = default;

    // A left-button press, heard from where the player stands.
    virtual void PlayShot(const glm::vec3& from) = 0;
    // A shot that landed on a target at point; a target hit before sounds duller.
    // Like the impact, it reaches the listener after the shot, by its distance.
    virtual void PlayHit(const glm::vec3& point, bool alreadyHit) = 0;
    // A miss that ended on a wall at point.
    virtual void PlayImpact(const glm::vec3& point) = 0;
    // The player crossed the start plane.
    virtual void PlayStart() = 0;
    // The last target was hit: the rest is the walk to the goal room.
    virtual void PlayLastTarget() = 0;
    // The player entered the goal room; allTargetsHit picks the brighter cue.
    virtual void PlayFinish(bool allTargetsHit) = 0;
    // A new level was built and the player put at its start.
    virtual void PlayNewLevel() = 0;
    // Once a frame, after the player moved: the listener takes the pose, and
    // walking (on the floor, not in free flight) paces the footsteps.
    virtual void Update(const ListenerPose& pose, bool walking) = 0;
    // Paused: every sound playing holds where it is; unpaused, they go on.
    virtual void SetPaused(bool paused) = 0;
    // The settings' loudness and switch, taken at once while the game runs.
    virtual void SetVolume(float volume, bool enabled) = 0;
};

} // namespace oru::quor::Audio
