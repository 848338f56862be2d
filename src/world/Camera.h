#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace oru::pcg {
struct Room;
}

namespace oru::quor {
class Settings;
}

namespace oru::quor::Renderer::OpenGL {

// The player's first-person eye: where the player stands and looks. Angles are
// degrees; yaw 0 looks along +x, 90 along +z, and is never wrapped. The world
// owns and moves it (touching no GL), the renderer draws from it; regeneration
// resets it instead of replacing it.
class Camera {
  public:
    // Takes the player's settings (ApplySettings) and, until SetPictureSize, the
    // settings' window size as its picture.
    Camera(const glm::vec3& startPosition, const glm::vec3& worldUpDirection, float startYaw, float startPitchDegrees,
           float fieldOfView);

    // Mouse sensitivity, inverted look, near and far planes from the player's settings.
    void ApplySettings(const Settings& settings);
    // The picture the eye's projection fills, in window pixels; Reset centres the
    // mouse's reference point in it.
    void SetPictureSize(int width, int height);

    void UpdateVectors();
    glm::mat4 GetViewMatrix() const;
    // Right-handed perspective, clip depth -1 to 1, for the picture size.
    glm::mat4 GetProjectionMatrix() const;

    // The turn a cursor position asks for, in degrees, by the sensitivity and
    // the inverted look; the position becomes the reference point. Screen
    // coordinates, y growing downwards. The first call only takes the reference
    // point and turns nothing.
    struct Turn {
        float yaw = 0.0f;
        float pitch = 0.0f;
    };
    Turn CursorTurn(double x, double y);
    // Turns the eye by the angles, the pitch held short of straight up and down.
    void ApplyTurn(const Turn& turn);
    // CursorTurn then ApplyTurn.
    void ProcessMouseMovement(double x, double y);

    // The F6 log text, every number as "%f" prints it.
    std::string GetParametersReport() const;

    // Back to a start pose after regeneration, with the field of view of the
    // settings. worldUp, movementSpeed, mouseSensitivity, invertY and firstMouse
    // keep their values; the reference point becomes the picture's centre.
    void Reset(const glm::vec3& startPosition, float startYaw);

    glm::vec3 position;
    glm::vec3 front;
    glm::vec3 up;
    glm::vec3 right;
    glm::vec3 worldUp;
    float yaw;
    float pitch;
    float movementSpeed;
    float mouseSensitivity; // degrees per unit of cursor movement
    bool invertY;           // cursor up looks down
    float fov;
    float lastX;
    float lastY;
    bool firstMouse;
    float nearPlane;
    float farPlane;
    int pictureWidth;
    int pictureHeight;

  private:
    void CentreReferencePoint();
};

inline constexpr float startPitch = 1.0f;
inline constexpr float startFov = 60.0f;
// The player's vertical field of view (degrees); startFov unless set.
float SettingsFieldOfView();

struct StartPose {
    glm::vec3 position;
    float yaw;
};

// One unit from the room's centre, away from the door, facing it. Door sides:
// 0 is +z, 2 is +x, 4 is -z, 6 is -x; any other value stands at the centre
// looking along +x.
StartPose StartPoseForDoor(const glm::vec3& roomCentre, std::int32_t door);
// By the room's first door; a room without doors gets the centre pose.
StartPose StartPoseForRoom(const oru::pcg::Room& room);

} // namespace oru::quor::Renderer::OpenGL
