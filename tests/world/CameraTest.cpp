/*
 * Builds cameras with known poses, feeds them cursor positions and settings, and compares the
 * resulting angles, basis vectors and matrices with numbers worked out by hand. A door code or a
 * room goes through the start pose helpers to a position and a yaw, and the camera turns the yaw
 * into its front vector. Each cursor event is measured from a stored reference point, so the tests
 * that turn the camera send one event first to set it. Where a test sets nothing itself, its
 * numbers rest on the default settings: a 1280 by 720 screen, sensitivity 0.075, a 60 degree field
 * of view and planes at 0.1 and 300.
 */
#include "world/Camera.h"

#include "config/Settings.h"
#include "oru/pcg/Room.h"

#include <glm/gtc/matrix_access.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using oru::quor::BoolSetting;
using oru::quor::FloatSetting;
using oru::quor::IntSetting;
using oru::quor::Settings;
using oru::quor::Renderer::OpenGL::Camera;
using oru::quor::Renderer::OpenGL::SettingsFieldOfView;
using oru::quor::Renderer::OpenGL::StartPose;
using oru::quor::Renderer::OpenGL::StartPoseForDoor;
using oru::quor::Renderer::OpenGL::StartPoseForRoom;

class CameraTest : public ::testing::Test {
  protected:
    // Settings is a single instance shared by the whole test program. Resetting before and after
    // keeps a value set here out of the next test, in this suite or another.
    void SetUp() override { Settings::Instance().ResetToDefaults(); }
    void TearDown() override { Settings::Instance().ResetToDefaults(); }

    // The pitch of 1 degree and field of view of 60 are also what Reset gives under default
    // settings, so a fresh camera and a reset one can be held to the same numbers.
    static Camera StartCamera(const glm::vec3& position, float yaw)
    {
        return Camera(position, glm::vec3(0.0f, 1.0f, 0.0f), yaw, 1.0f, 60.0f);
    }
};

// Compares by component, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, StartPoseStandsOneUnitFromTheCentreAndFacesTheDoor)
{
    const glm::vec3 centre(10.0f, 0.5f, -4.0f);
    // The expected position is the centre minus doorSide. Door 2 lies towards +x, so x is 10 - 1 =
    // 9 and yaw 0 looks along +x, back over the centre to the door.
    struct Case {
        std::int32_t door;
        glm::vec3 position;
        float yaw;
        glm::vec3 doorSide; // where the door is, seen from the centre
    };
    const std::vector<Case> cases{
        {0, {10.0f, 0.5f, -5.0f}, 90.0f, {0.0f, 0.0f, 1.0f}},
        {2, {9.0f, 0.5f, -4.0f}, 0.0f, {1.0f, 0.0f, 0.0f}},
        {4, {10.0f, 0.5f, -3.0f}, 270.0f, {0.0f, 0.0f, -1.0f}},
        {6, {11.0f, 0.5f, -4.0f}, 180.0f, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        const StartPose pose = StartPoseForDoor(centre, c.door);
        // Exact comparison works because these coordinates are whole numbers and halves, which a
        // float holds without rounding.
        EXPECT_EQ(pose.position, c.position);
        EXPECT_EQ(pose.yaw, c.yaw);
        // Standing behind the centre, the door lies straight ahead.
        EXPECT_EQ(centre - pose.position, c.doorSide);
        // The camera is pitched up by 1 degree, so the dot product with the level direction is
        // cos(1 degree), about 0.99985, and not 1. The bound of 0.999 leaves room for that but not
        // for a wrong quarter turn.
        const Camera camera = StartCamera(pose.position, pose.yaw);
        EXPECT_GT(glm::dot(camera.front, c.doorSide), 0.999f);
    }
    // Only the four even codes name a side. Odd codes and those outside 0 to 7 fall back to the
    // centre itself with yaw 0.
    for (std::int32_t other : {1, 3, 5, 7, -1, 8}) {
        const StartPose pose = StartPoseForDoor(centre, other);
        EXPECT_EQ(pose.position, centre) << other;
        EXPECT_EQ(pose.yaw, 0.0f) << other;
    }
}

TEST_F(CameraTest, StartPoseForRoomUsesTheFirstDoorAndCopesWithNone)
{
    oru::pcg::Room room;
    room.centre = {2.0f, 0.0f, 3.0f};
    // The order matters: the first entry decides. NegativeX puts the start one unit towards +x, at
    // x = 2 + 1 = 3, looking back with yaw 180; PositiveZ would have given yaw 90.
    room.doors = {oru::pcg::NegativeX, oru::pcg::PositiveZ};
    StartPose pose = StartPoseForRoom(room);
    EXPECT_EQ(pose.position, glm::vec3(3.0f, 0.0f, 3.0f));
    EXPECT_EQ(pose.yaw, 180.0f);

    // Without a door the pose is the centre with yaw 0, the same fallback as for an unknown door
    // code.
    room.doors.clear();
    pose = StartPoseForRoom(room);
    EXPECT_EQ(pose.position, glm::vec3(2.0f, 0.0f, 3.0f));
    EXPECT_EQ(pose.yaw, 0.0f);
}

TEST_F(CameraTest, ConstructionTakesTheReferencePointFromTheSettings)
{
    // An odd width shows that the half is taken in floating point: 1001 / 2 is 500.5, where
    // integer division would give 500.
    Settings::Instance().intSettings[IntSetting::ScreenWidth] = 1001;
    Settings::Instance().intSettings[IntSetting::ScreenHeight] = 600;
    const Camera camera = StartCamera(glm::vec3(0.0f), 0.0f);
    EXPECT_EQ(camera.lastX, 500.5f);
    EXPECT_EQ(camera.lastY, 300.0f);
    // The reference point is already set here, but firstMouse still makes the first cursor event
    // replace it.
    EXPECT_TRUE(camera.firstMouse);
    EXPECT_EQ(camera.movementSpeed, 17.5f);
    EXPECT_EQ(camera.mouseSensitivity, 0.075f);
    EXPECT_EQ(camera.worldUp, glm::vec3(0.0f, 1.0f, 0.0f));
    // The basis is orthonormal and right-handed.
    EXPECT_NEAR(glm::length(camera.front), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(camera.front, camera.up), 0.0f, 1e-6f);
    // Right cross up points backwards in a right-handed basis, hence the minus sign before front.
    ExpectNear(glm::cross(camera.right, camera.up), -camera.front, 1e-6f);
}

TEST_F(CameraTest, FirstCursorEventOnlyTakesTheReferencePoint)
{
    Camera camera = StartCamera(glm::vec3(0.0f), 90.0f);
    const glm::vec3 front = camera.front;
    // Measured from the screen centre at x = 640, this would be 623 units to the left and turn the
    // view by about 47 degrees. The first event must not cause such a jump.
    camera.ProcessMouseMovement(17.0, 903.0);
    EXPECT_FALSE(camera.firstMouse);
    EXPECT_EQ(camera.yaw, 90.0f);
    EXPECT_EQ(camera.pitch, 1.0f);
    EXPECT_EQ(camera.front, front);
    EXPECT_EQ(camera.lastX, 17.0f);
    EXPECT_EQ(camera.lastY, 903.0f);
}

TEST_F(CameraTest, MouseLookTurnsBySensitivityAndClampsPitch)
{
    Camera camera = StartCamera(glm::vec3(0.0f), 0.0f);
    // Uses up the first event, so the next ones are measured from (100, 100).
    camera.ProcessMouseMovement(100.0, 100.0);

    // 1200 units to the right: a quarter turn, from +x to +z.
    camera.ProcessMouseMovement(1300.0, 100.0);
    // 1200 * 0.075 = 90 degrees. The pitch is still 1 degree, so front.z is cos(1 degree) and not
    // quite 1; the factor 0.017453292 turns degrees into radians.
    EXPECT_NEAR(camera.yaw, 90.0f, 1e-4f);
    EXPECT_NEAR(camera.front.z, std::cos(1.0f * 0.017453292f), 1e-5f);

    // Cursor up (screen y shrinking) looks up, and stops at 89 exactly.
    camera.ProcessMouseMovement(1300.0, -5000.0);
    EXPECT_EQ(camera.pitch, 89.0f);
    camera.ProcessMouseMovement(1300.0, 20000.0);
    EXPECT_EQ(camera.pitch, -89.0f);
    EXPECT_LT(camera.front.y, -0.99f);

    // Yaw is never wrapped.
    for (int step = 0; step < 5; ++step) {
        // 4800 * 0.075 = 360, so each step is one full turn and five of them leave yaw at 90 +
        // 1800 = 1890. The tolerance is wider because a float is coarser at that size.
        camera.ProcessMouseMovement(1300.0 + 4800.0 * (step + 1), 20000.0);
    }
    EXPECT_NEAR(camera.yaw, 90.0f + 5 * 360.0f, 1e-2f);
}

TEST_F(CameraTest, ResetRestoresTheStartPoseAndCentresTheReferencePoint)
{
    Camera camera = StartCamera(glm::vec3(0.0f), 0.0f);
    // A speed other than the one from construction shows that Reset leaves movementSpeed alone.
    camera.movementSpeed = 3.0f;
    camera.ProcessMouseMovement(10.0, 10.0);
    // Turns the view by 29.25 degrees and raises it by 23.25, so that Reset has angles to undo.
    camera.ProcessMouseMovement(400.0, -300.0);
    camera.position = glm::vec3(50.0f);

    camera.Reset(glm::vec3(1.0f, 2.0f, 3.0f), 270.0f);
    EXPECT_EQ(camera.position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera.yaw, 270.0f);
    EXPECT_EQ(camera.pitch, 1.0f);
    EXPECT_EQ(camera.fov, 60.0f);
    EXPECT_GT(glm::dot(camera.front, glm::vec3(0.0f, 0.0f, -1.0f)), 0.999f);
    EXPECT_EQ(camera.movementSpeed, 3.0f);
    EXPECT_FALSE(camera.firstMouse);
    // Half of the default 1280 by 720 screen, not the last cursor position of (400, -300).
    EXPECT_EQ(camera.lastX, 640.0f);
    EXPECT_EQ(camera.lastY, 360.0f);

    // firstMouse stays false, so the next event turns by its distance from the centre.
    camera.ProcessMouseMovement(740.0, 340.0);
    // 100 units right add 7.5 degrees to 270, and 20 units up add 1.5 to the pitch of 1.
    EXPECT_NEAR(camera.yaw, 277.5f, 1e-4f);
    EXPECT_NEAR(camera.pitch, 2.5f, 1e-5f);
}

TEST_F(CameraTest, PlayerSettingsSetTurnRateInvertedLookAndFieldOfView)
{
    // The values are set before the camera is built, so the test holds whether they are read at
    // construction or at each event.
    Settings& settings = Settings::Instance();
    settings.floatSettings[FloatSetting::MouseSensitivity] = 0.5f;
    settings.boolSettings[BoolSetting::InvertMouseY] = true;
    settings.floatSettings[FloatSetting::FieldOfView] = 90.0f;
    EXPECT_EQ(SettingsFieldOfView(), 90.0f);

    Camera camera = StartCamera(glm::vec3(0.0f), 0.0f);
    camera.ProcessMouseMovement(100.0, 100.0);
    // 20 units right and 10 up: 10 degrees of yaw, and inverted, 5 degrees down.
    camera.ProcessMouseMovement(120.0, 90.0);
    EXPECT_NEAR(camera.yaw, 10.0f, 1e-5f);
    EXPECT_NEAR(camera.pitch, 1.0f - 5.0f, 1e-5f);

    camera.Reset(glm::vec3(0.0f), 0.0f);
    // The camera was built with 60. Reset takes the field of view from the settings instead.
    EXPECT_EQ(camera.fov, 90.0f);
    // f = 1 / tan(45 degrees).
    EXPECT_NEAR(camera.GetProjectionMatrix()[1][1], 1.0f, 1e-5f);
}

TEST_F(CameraTest, ParametersReportPrintsEveryNumberAsPercentF)
{
    // Built directly, because StartCamera would give a pitch of 1. The chosen numbers are exact in
    // binary, so the six printed digits show no rounding.
    const Camera level = Camera(glm::vec3(1.5f, -2.0f, 3.25f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, 60.0f);
    EXPECT_EQ(level.GetParametersReport(),
              "Camera Parameters: PosX: 1.500000 PosY: -2.000000 PosZ: 3.250000 UpX: 0.000000 UpY: 1.000000 "
              "UpZ: 0.000000 Yaw: 0.000000 Pitch: 0.000000 FOV: 60.000000");

    const Camera start = StartCamera(glm::vec3(0.0f), 270.0f);
    const std::string report = start.GetParametersReport();
    EXPECT_NE(report.find(" Yaw: 270.000000 Pitch: 1.000000 FOV: 60.000000"), std::string::npos) << report;
    // The report ends without a line break, so whoever prints it has to end the line.
    EXPECT_NE(report.back(), '\n');
}

TEST_F(CameraTest, ViewMatrixLooksAlongFront)
{
    const Camera camera(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, 60.0f);
    const glm::mat4 view = camera.GetViewMatrix();
    // With yaw and pitch 0 the camera looks along +x. A point 5 units ahead lands at z = -5 in
    // view space, one towards +z lands on the right, and one above it lands at y = 1.
    ExpectNear(glm::vec3(view * glm::vec4(6.0f, 2.0f, 3.0f, 1.0f)), glm::vec3(0.0f, 0.0f, -5.0f), 1e-5f);
    ExpectNear(glm::vec3(view * glm::vec4(1.0f, 2.0f, 4.0f, 1.0f)), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f);
    ExpectNear(glm::vec3(view * glm::vec4(1.0f, 3.0f, 3.0f, 1.0f)), glm::vec3(0.0f, 1.0f, 0.0f), 1e-5f);
}

TEST_F(CameraTest, ProjectionFollowsFovThePictureAndThePlanesOfTheSettings)
{
    Camera camera = StartCamera(glm::vec3(0.0f), 0.0f);
    const glm::mat4 projection = camera.GetProjectionMatrix();
    // f = 1 / tan(30 degrees); aspect 1280 / 720; near 0.1, far 300.
    const float f = 1.7320508f;
    EXPECT_NEAR(projection[0][0], f / (1280.0f / 720.0f), 1e-5f);
    EXPECT_NEAR(projection[1][1], f, 1e-5f);
    // This entry is -(far + near) / (far - near), and [3][2] below is -2 * far * near / (far -
    // near), with 2 * 300 * 0.1 = 60. The first index is the column, as glm stores its matrices.
    EXPECT_NEAR(projection[2][2], -300.1f / 299.9f, 1e-6f);
    EXPECT_EQ(projection[2][3], -1.0f);
    EXPECT_NEAR(projection[3][2], -60.0f / 299.9f, 1e-6f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Five entries may differ from zero. The last diagonal one, [3][3], is not among them:
            // in a perspective matrix w comes from z alone, through [2][3].
            const bool used = (column == row && column < 3) || (column == 2 && row == 3) || (column == 3 && row == 2);
            if (!used) {
                EXPECT_EQ(projection[column][row], 0.0f) << column << "," << row;
            }
        }
    }

    // The picture's shape comes from the window; the planes when the settings are applied.
    const float lastX = camera.lastX;
    camera.SetPictureSize(800, 800);
    EXPECT_EQ(camera.lastX, lastX) << "the reference point stays where the cursor counts from";
    // The width of 300 must have no effect: the aspect stays that of the 800 by 800 picture even
    // after ApplySettings, so [0][0] equals f below.
    Settings::Instance().intSettings[IntSetting::ScreenWidth] = 300;
    Settings::Instance().floatSettings[oru::quor::FloatSetting::NearPlane] = 1.0f;
    Settings::Instance().floatSettings[oru::quor::FloatSetting::FarPlane] = 11.0f;
    // Changed planes do not reach the matrix until ApplySettings is called.
    EXPECT_NEAR(camera.GetProjectionMatrix()[2][2], -300.1f / 299.9f, 1e-6f);
    camera.ApplySettings(Settings::Instance());
    const glm::mat4 square = camera.GetProjectionMatrix();
    EXPECT_NEAR(square[0][0], f, 1e-5f);
    // With near 1 and far 11 this is -12 / 10, and [3][2] is -22 / 10.
    EXPECT_NEAR(square[2][2], -1.2f, 1e-6f);
    EXPECT_NEAR(square[3][2], -2.2f, 1e-6f);
}

} // namespace
