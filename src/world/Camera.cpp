/*
 * Turns a position and two angles into the view and projection matrices, and cursor movement into
 * changes of those angles. Yaw and pitch, in degrees, are the source; UpdateVectors derives front,
 * right and up from them and must run after either changes. Cursor positions pass through
 * CursorTurn, which scales the difference from the last one, and ApplyTurn, which limits the
 * pitch. The start pose functions choose where a player stands and looks in a room.
 */
#include "world/Camera.h"

#include "config/Settings.h"

#include "oru/pcg/Room.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>

namespace oru::quor::Renderer::OpenGL {

namespace {

constexpr float degreesToRadians = 0.017453292f;
// The projection's own conversion constant, one digit longer than the camera's.
constexpr float projectionDegreesToRadians = 0.0174532924f;
constexpr float defaultMovementSpeed = 17.5f;
constexpr float pitchLimit = 89.0f;

std::string FormatFixed(float value)
{
    // The largest float has 39 digits before the point and %f adds six after it, so 64 characters
    // hold any value.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

} // namespace

Camera::Camera(const glm::vec3& startPosition, const glm::vec3& worldUpDirection, float startYaw,
               float startPitchDegrees, float fieldOfView)
    : position(startPosition), front(0.0f, 0.0f, -1.0f), up(worldUpDirection), right(0.0f), worldUp(worldUpDirection),
      yaw(startYaw), pitch(startPitchDegrees), movementSpeed(defaultMovementSpeed), mouseSensitivity(0.0f),
      invertY(false), fov(fieldOfView), lastX(0.0f), lastY(0.0f), firstMouse(true), nearPlane(0.1f), farPlane(100.0f),
      pictureWidth(0), pictureHeight(0)
{
    const Settings& settings = Settings::Instance();
    ApplySettings(settings);
    // The picture size must be set before the reference point is centred, which halves it.
    SetPictureSize(static_cast<int>(settings.intSettings.at(IntSetting::ScreenWidth)),
                   static_cast<int>(settings.intSettings.at(IntSetting::ScreenHeight)));
    CentreReferencePoint();
    UpdateVectors();
}

// The field of view is not taken over here; Reset reads it from the settings.
void Camera::ApplySettings(const Settings& settings)
{
    mouseSensitivity = settings.floatSettings.at(FloatSetting::MouseSensitivity);
    invertY = settings.boolSettings.at(BoolSetting::InvertMouseY);
    nearPlane = settings.floatSettings.at(FloatSetting::NearPlane);
    farPlane = settings.floatSettings.at(FloatSetting::FarPlane);
}

void Camera::SetPictureSize(int width, int height)
{
    // The reference point stays: the captured cursor goes on counting from it.
    pictureWidth = width;
    pictureHeight = height;
}

void Camera::UpdateVectors()
{
    const float yawRadians = yaw * degreesToRadians;
    const float pitchRadians = pitch * degreesToRadians;
    // Yaw 0 looks along +X and yaw 90 along +Z; a positive pitch looks up.
    const glm::vec3 direction(std::cos(yawRadians) * std::cos(pitchRadians), std::sin(pitchRadians),
                              std::sin(yawRadians) * std::cos(pitchRadians));
    front = glm::normalize(direction);
    // With worldUp vertical this keeps right level, so the camera never rolls. The cross product
    // would vanish if front were parallel to worldUp.
    right = glm::normalize(glm::cross(front, worldUp));
    up = glm::normalize(glm::cross(right, front));
}

glm::mat4 Camera::GetViewMatrix() const
{
    return glm::lookAt(position, position + front, up);
}

glm::mat4 Camera::GetProjectionMatrix() const
{
    // The sizes are converted before dividing, since an integer division would make 1920 by 1080 a
    // ratio of 1. The height must not be zero.
    return glm::perspective(fov * projectionDegreesToRadians,
                            static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight), nearPlane, farPlane);
}

Camera::Turn Camera::CursorTurn(double x, double y)
{
    // The first position only sets the reference; otherwise the view would jump by the cursor's
    // distance from the centre.
    if (firstMouse) {
        lastX = static_cast<float>(x);
        lastY = static_cast<float>(y);
        firstMouse = false;
    }
    // The difference is taken in double precision, as GLFW hands the cursor over.
    const float xOffset = static_cast<float>(x - lastX);
    // Window y grows downwards, so the order is swapped: from 300 to 290 gives +10, which at a
    // sensitivity of 0.1 raises the pitch by 1 degree, or lowers it when inverted.
    const float yOffset = static_cast<float>(lastY - y);
    lastX = static_cast<float>(x);
    lastY = static_cast<float>(y);
    return {xOffset * mouseSensitivity, (invertY ? -yOffset : yOffset) * mouseSensitivity};
}

void Camera::ApplyTurn(const Turn& turn)
{
    // Yaw is not wrapped, as sine and cosine repeat every 360 degrees anyway.
    yaw += turn.yaw;
    pitch += turn.pitch;
    // Past straight up or down the look-at basis would flip.
    if (pitch > pitchLimit) {
        pitch = pitchLimit;
    } else if (pitch < -pitchLimit) {
        pitch = -pitchLimit;
    }
    UpdateVectors();
}

void Camera::ProcessMouseMovement(double x, double y)
{
    ApplyTurn(CursorTurn(x, y));
}

std::string Camera::GetParametersReport() const
{
    return "Camera Parameters: PosX: " + FormatFixed(position.x) + " PosY: " + FormatFixed(position.y) +
           " PosZ: " + FormatFixed(position.z) + " UpX: " + FormatFixed(up.x) + " UpY: " + FormatFixed(up.y) +
           " UpZ: " + FormatFixed(up.z) + " Yaw: " + FormatFixed(yaw) + " Pitch: " + FormatFixed(pitch) +
           " FOV: " + FormatFixed(fov);
}

void Camera::Reset(const glm::vec3& startPosition, float startYaw)
{
    position = startPosition;
    up = glm::vec3(0.0f, 1.0f, 0.0f);
    yaw = startYaw;
    pitch = startPitch;
    fov = SettingsFieldOfView();
    // Recomputes up from the new angles, replacing the value set above.
    UpdateVectors();
    // Once a first cursor position has been seen, the next one after a reset is measured from the
    // picture's centre.
    CentreReferencePoint();
}

void Camera::CentreReferencePoint()
{
    lastX = static_cast<float>(pictureWidth) * 0.5f;
    lastY = static_cast<float>(pictureHeight) * 0.5f;
}

float SettingsFieldOfView()
{
    return Settings::Instance().floatSettings.at(FloatSetting::FieldOfView);
}

// Each numbered case stands one unit off the centre and looks back across it: door 0 starts at z -
// 1 with yaw 90, facing +Z, and door 6 at x + 1 with yaw 180, facing -X. Any other number gives
// the centre itself, facing +X.
StartPose StartPoseForDoor(const glm::vec3& roomCentre, std::int32_t door)
{
    switch (door) {
    case 0:
        return {roomCentre - glm::vec3(0.0f, 0.0f, 1.0f), 90.0f};
    case 2:
        return {roomCentre - glm::vec3(1.0f, 0.0f, 0.0f), 0.0f};
    case 4:
        return {roomCentre + glm::vec3(0.0f, 0.0f, 1.0f), 270.0f};
    case 6:
        return {roomCentre + glm::vec3(1.0f, 0.0f, 0.0f), 180.0f};
    default:
        return {roomCentre, 0.0f};
    }
}

StartPose StartPoseForRoom(const oru::pcg::Room& room)
{
    const glm::vec3 centre(room.centre[0], room.centre[1], room.centre[2]);
    // The generator always gives the first room a door; a hand-made room may have none.
    const std::int32_t door = room.doors.empty() ? -1 : static_cast<std::int32_t>(room.doors.front());
    // Only the room's first door counts; -1 matches no case and so selects the centre.
    return StartPoseForDoor(centre, door);
}

} // namespace oru::quor::Renderer::OpenGL
