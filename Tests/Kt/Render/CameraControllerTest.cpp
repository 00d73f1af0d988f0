#include "Kt/Render/CameraController.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Platform/Os.h"
#include "Kt/Core/Game.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

TEST(CameraControllerDragTest, RatesDecayTowardZeroAndStopAtIt)
{
    struct Case
    {
        float rate;
        float drag;
        float dt;
        float expectedRate;
        float expectedMovement;
    };
    const Case cases[] = {
        {10.0f, 10.0f, 0.01f, 9.0f, 0.09f},   {-10.0f, 10.0f, 0.01f, -9.0f, -0.09f},
        {10.0f, 200.0f, 0.01f, 0.0f, 0.0f}, // would cross zero
        {0.001f, 10.0f, 0.01f, 0.0f, 0.0f}, // small enough to stop at once
        {-0.0005f, 10.0f, 0.01f, 0.0f, 0.0f}, {0.002f, 10.0f, 0.01f, 0.0018f, 0.000018f},
    };
    for (const Case& c : cases)
    {
        float rate = c.rate;
        const float movement = CameraController::ApplyDrag(rate, c.drag, c.dt);
        EXPECT_NEAR(rate, c.expectedRate, 1e-6f) << c.rate << " " << c.drag;
        EXPECT_NEAR(movement, c.expectedMovement, 1e-7f) << c.rate << " " << c.drag;
    }
}

// Settings set up in a per-user folder of the test's own.
class RenderSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t previous[1024];
        Platform::GetLocalAppDataFolder(previous, 1024);
        m_PreviousUserFolder = previous;
        Platform::SetLocalAppDataFolderOverride(m_Folder.GetWidePath().c_str());
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Setup();
    }

    void TearDown() override
    {
        Settings::Shutdown();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
    }

    Testing::TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
};

using EntityMeshRendererShadowTest = RenderSettingsTest;

// Minimum 0.2 and maximum 0.8 of a ship of radius 100: the floor rises with the distance from its
// surface, reaching the maximum 20000 units out; with brightening off it is 0.
TEST_F(EntityMeshRendererShadowTest, ShadowFloorRisesWithDistanceFromTheSurface)
{
    struct Case
    {
        float distance;
        float expected;
    };
    const Case cases[] = {{100.0f, 0.2f}, {10150.0f, 0.5f}, {20100.0f, 0.8f}, {90000.0f, 0.8f}, {50.0f, 0.2f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(EntityMeshRenderer::GetMinShadow(0.2f, 0.8f, 100.0f, c.distance), c.expected, 1e-5f) << c.distance;
    }
    Settings::SetBool(SettingIndex::IsShipBrighteningEnabled, false);
    EXPECT_EQ(EntityMeshRenderer::GetMinShadow(0.2f, 0.8f, 100.0f, 20100.0f), 0.0f);
}

// A controller on a camera of its own, with real time moving only when the test says.
class CameraControllerTest : public RenderSettingsTest
{
protected:
    void SetUp() override
    {
        RenderSettingsTest::SetUp();
        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        m_Camera.SetViewport(viewport);
        m_Camera.SetProjection(MathConst::QuarterPi(), 10.0f, 10000000.0f);
        m_Controller.SetDistanceToTarget(1000.0f);
        m_Controller.Update();
    }

    void Step(double seconds)
    {
        m_Clock.Advance(seconds);
        m_Controller.Update();
    }

    Testing::FakeClock m_Clock;
    GalaxyCamera m_Camera;
    CameraController m_Controller{0, &m_Camera};
};

TEST_F(CameraControllerTest, OrbitsTheTargetFromAboveAtTheDistance)
{
    // 45 degrees up from the orbit plane, behind the target: the camera looks down at it.
    const Vector3 position = GalaxyPosition::DifferenceBySector(GalaxyPosition(), m_Camera.GetPosition());
    EXPECT_NEAR(position.x, 0.0f, 1e-2f);
    EXPECT_NEAR(position.y, 707.107f, 1e-2f);
    EXPECT_NEAR(position.z, -707.107f, 1e-2f);
    const Vector3& forward = m_Camera.GetBasis().rotation.GetForward();
    EXPECT_NEAR(forward.y, -0.70711f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.70711f, 1e-4f);
}

TEST_F(CameraControllerTest, ZoomPowerFollowsSensitivityAndOneInputZoomsByItsIntegral)
{
    struct Case
    {
        float sensitivity;
        float expectedBase;
    };
    const Case cases[] = {{0.0f, 100.0f}, {1.0f, 5000.0f}, {0.5f, 406.25f}};
    for (const Case& c : cases)
    {
        Settings::SetFloat(SettingIndex::ZoomSensitivity, c.sensitivity);
        EXPECT_NEAR(m_Controller.GetZoomPowerConstant(), c.expectedBase, 1e-3f) << c.sensitivity;
    }
    // The speed falls from 1 to 0 in 1/e seconds: the log distance grows by 1/(2e), so the
    // distance by 100^(1/(2e)) = 2.333.
    Settings::SetFloat(SettingIndex::ZoomSensitivity, 0.0f);
    m_Controller.Zoom(false, 1.0f);
    for (int i = 0; i < 1000; ++i)
    {
        Step(0.001);
    }
    EXPECT_EQ(m_Controller.GetZoomSpeed(), 0.0f);
    EXPECT_NEAR(m_Controller.GetDistanceToTarget() / 1000.0f, 2.333f, 0.01f);
    // And back in by the same factor.
    m_Controller.Zoom(true, 1.0f);
    for (int i = 0; i < 1000; ++i)
    {
        Step(0.001);
    }
    EXPECT_NEAR(m_Controller.GetDistanceToTarget(), 1000.0f, 10.0f);
}

TEST_F(CameraControllerTest, ZoomInStopsAtTheMinimumDistance)
{
    m_Controller.SetDistanceToTarget(25.0f);
    m_Controller.Zoom(true, 5.0f);
    for (int i = 0; i < 200; ++i)
    {
        Step(0.01);
    }
    EXPECT_EQ(m_Controller.GetDistanceToTarget(), CameraController::DEFAULT_MINIMUM_DISTANCE);
}

// The developer switch lets the camera come as close as 1; an entity's radius then no longer holds
// it off either.
TEST_F(CameraControllerTest, MinDistanceDisabledLetsTheCameraComeAsCloseAsOne)
{
    BoolDebugMenuItem& isDisabled = g_Game.GetDebugMenu().m_MinDistanceDisabled;
    isDisabled.SetValue(true);
    EXPECT_EQ(m_Controller.GetMinimumDistanceToTarget(nullptr), 1.0f);
    m_Controller.SetDistanceToTarget(25.0f);
    m_Controller.Zoom(true, 5.0f);
    for (int i = 0; i < 400; ++i)
    {
        Step(0.01);
    }
    EXPECT_EQ(m_Controller.GetDistanceToTarget(), 1.0f);
    isDisabled.SetValue(false);
    EXPECT_EQ(m_Controller.GetMinimumDistanceToTarget(nullptr), 20.0f);
    // The next zoom in keeps to 20 again.
    m_Controller.Zoom(true, 1.0f);
    Step(0.01);
    EXPECT_EQ(m_Controller.GetDistanceToTarget(), 20.0f);
}

// "LockCamera" holds the camera where it is, but the input still builds up the rates, which move
// it once the switch is off.
TEST_F(CameraControllerTest, LockCameraHoldsThePictureWhileInputStillChangesTheRates)
{
    BoolDebugMenuItem& isLocked = g_Game.GetDebugMenu().m_LockCamera;
    const GalaxyPosition before = m_Camera.GetPosition();
    isLocked.SetValue(true);
    m_Controller.AddHorizontalRotation(1.0f);
    Step(0.01);
    Step(0.01);
    EXPECT_EQ(m_Controller.GetHorizontalAngle(), 0.0f);
    EXPECT_EQ(GalaxyPosition::DifferenceBySector(before, m_Camera.GetPosition()).GetLength(), 0.0f);
    isLocked.SetValue(false);
    // The held rate of 5 turns the camera on the first free step: 5 less drag over 0.02 s.
    Step(0.02);
    EXPECT_NEAR(m_Controller.GetHorizontalAngle(), -0.08f, 1e-5f);
}

TEST_F(CameraControllerTest, LongFramesMoveAsOneMaximumTimeStep)
{
    // One input: rate 5; after one step of 0.02 s (not the 1 s that passed) the rate is 4 and the
    // movement 0.08 radians.
    m_Controller.AddHorizontalRotation(1.0f);
    Step(1.0);
    EXPECT_NEAR(m_Controller.GetHorizontalAngle(), -0.08f, 1e-5f);
    Settings::SetBool(SettingIndex::InvertCameraHorizontalRotation, true);
    m_Controller.AddHorizontalRotation(1.0f);
    Step(0.005);
    // The inverted input cancels most of the remaining rate of 4: rate -1 less drag over 0.005 s.
    EXPECT_NEAR(m_Controller.GetHorizontalAngle(), -0.08f + 0.95f * 0.005f, 1e-5f);
}

TEST_F(CameraControllerTest, VerticalAngleStaysWithinItsBoundsUnlessRotationIsFree)
{
    for (int i = 0; i < 100; ++i)
    {
        m_Controller.AddVerticalRotation(10.0f);
        Step(0.02);
    }
    EXPECT_NEAR(m_Controller.GetVerticalAngle(), 89.0f * MathConst::Pi() / 180.0f, 1e-5f);
    for (int i = 0; i < 200; ++i)
    {
        m_Controller.AddVerticalRotation(-10.0f);
        Step(0.02);
    }
    EXPECT_NEAR(m_Controller.GetVerticalAngle(), -89.0f * MathConst::Pi() / 180.0f, 1e-5f);
    // Free rotation rolls about the forward axis; two large inputs are bounded by the maximum rate
    // of 50, of which one 0.02 s step moves 0.8 radians.
    for (int i = 0; i < 100; ++i)
    {
        Step(0.02);
    }
    Settings::SetBool(SettingIndex::IsCameraFreeRotateEnabled, true);
    m_Controller.AddRollRotation(1000.0f);
    m_Controller.AddRollRotation(1000.0f);
    const Matrix33 before = m_Camera.GetBasis().rotation;
    Step(0.02);
    const Matrix33& after = m_Camera.GetBasis().rotation;
    EXPECT_NEAR(Vector3::GetDot(before.GetForward(), after.GetForward()), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::GetDot(before.GetUp(), after.GetUp()), 0.69671f, 1e-4f);
}

TEST_F(CameraControllerTest, ConstantsFileIsWrittenWhenMissingAndReadWhenChanged)
{
    m_Controller.LoadConstants();
    const std::filesystem::path file =
        std::filesystem::path(Directories::GetDirectoryPath(Directories::SETTING).GetText()) /
        CameraController::CONSTANTS_FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(file));
    std::stringstream contents;
    contents << std::ifstream(file).rdbuf();
    std::string text = contents.str();
    EXPECT_NE(text.find("34"), std::string::npos);
    const size_t at = text.find("maxRotationSpeed");
    ASSERT_NE(at, std::string::npos);
    const size_t lineEnd = text.find('\n', at);
    text.replace(at, lineEnd - at, "maxRotationSpeed 7.5");
    std::ofstream(file) << text;
    m_Controller.LoadConstants();
    EXPECT_EQ(m_Controller.GetConstants().maxRotationSpeed, 7.5f);
    EXPECT_EQ(m_Controller.GetConstants().distanceToEntitySnap, 100.0f);
    EXPECT_EQ(m_Controller.GetConstants().shakeTranslation.y, 13.0f);
}

TEST(CameraSystemTest, OnlyTheMainViewIsACameraAndItIsInactiveBeforeStartUp)
{
    CameraSystem cameras;
    EXPECT_TRUE(cameras.IsCameraEnabled(CameraID::MainView));
    EXPECT_FALSE(cameras.IsCameraEnabled(CameraID::Invalid));
    EXPECT_FALSE(cameras.IsCameraEnabled(static_cast<CameraID>(1)));
    EXPECT_FALSE(cameras.IsCameraActive(CameraID::MainView));
}

} // namespace
} // namespace Yarv
