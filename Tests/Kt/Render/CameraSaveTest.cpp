#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Render/CameraGameFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// The main view's camera is saved with the game and loads back where it was; what the camera looks
// at never enters the simulation's checksum.
class CameraSaveTest : public Testing::CameraGameTest
{
protected:
    void TearDown() override
    {
        GetSaveSystem().SetArchivingLocalState(true);
        CameraGameTest::TearDown();
    }

    GameSaveSystem& GetSaveSystem() { return m_Game.GetSaveSystem(); }
    GalaxyCamera& Camera() { return g_CameraSystem.GetGalaxyCamera(CameraID::MainView); }

    // Puts the camera somewhere no default puts it: in another sector, turned, following the ship.
    void MoveCamera()
    {
        GalaxyBasis target;
        target.rotation = Matrix33::CreateRotationAboutAxis(Vector3(0.0f, 1.0f, 0.0f), 0.5f);
        target.position = GalaxyPosition(1, 0, -2, Vector3(250.0f, 40.0f, 9000.0f));
        Controller().SetTargetBasis(target);
        Controller().SetDistanceToTarget(4321.0f);
        Controller().SetZoomTarget(m_pShip);
        GalaxyBasis eye = target;
        eye.position = GalaxyPosition(1, 0, -2, Vector3(250.0f, 3000.0f, 6000.0f));
        Camera().SetBasis(eye);
    }

    // Saves, forgets the camera as a new game would, and loads the save back into a new game.
    void SaveAndLoad(const wchar_t* name)
    {
        ASSERT_TRUE(GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, name, GetGalaxy(), false));
        m_Game.ReleaseGame(false);
        Controller().SetTargetBasis(GalaxyBasis());
        Controller().SetDistanceToTarget(1.0f);
        Camera().SetBasis(GalaxyBasis());
        m_Game.CreateGame();
        ASSERT_TRUE(m_Game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, name));
    }
};

TEST_F(CameraSaveTest, TheCameraLoadsBackWhereItWasSavedAndStaysOutOfTheCheckSum)
{
    const int32_t checkSum = GetGalaxy().GetCheckSum(true);
    MoveCamera();
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), checkSum);
    const int shipID = m_pShip->GetEntityID();
    const Vector3 forward = Controller().GetTargetBasis().rotation.GetForward();

    SaveAndLoad(L"Camera");
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), checkSum);
    EXPECT_EQ(Controller().GetDistanceToTarget(), 4321.0f);
    const GalaxyPosition& target = Controller().GetTargetBasis().position;
    EXPECT_EQ(target.SectorIndexX, 1);
    EXPECT_EQ(target.SectorIndexZ, -2);
    EXPECT_EQ(target.SectorPosition.z, 9000.0f);
    EXPECT_EQ(Controller().GetTargetBasis().rotation.GetForward().x, forward.x);
    EXPECT_NE(forward.x, 0.0f);
    const Entity* const pTarget = Controller().GetZoomTarget();
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->GetEntityID(), shipID);
    EXPECT_TRUE(Controller().GetZoomFocus().isValid);
    EXPECT_EQ(Camera().GetPosition().SectorIndexZ, -2);
    EXPECT_EQ(Camera().GetPosition().SectorPosition.y, 3000.0f);
}

// A snapshot that other machines compare holds a default camera, not where this machine looks.
TEST_F(CameraSaveTest, ASnapshotWithoutLocalStateHoldsADefaultCamera)
{
    MoveCamera();
    GetSaveSystem().SetArchivingLocalState(false);
    SaveAndLoad(L"Snapshot");
    GetSaveSystem().SetArchivingLocalState(true);
    EXPECT_EQ(Controller().GetDistanceToTarget(), 0.0f);
    EXPECT_EQ(Controller().GetZoomTarget(), nullptr);
    EXPECT_FALSE(Controller().GetZoomFocus().isValid);
    EXPECT_EQ(Controller().GetTargetBasis().position.SectorIndexX, 0);
    EXPECT_EQ(Controller().GetTargetBasis().position.SectorPosition.z, 0.0f);
    EXPECT_EQ(Camera().GetPosition().SectorIndexZ, 0);
    EXPECT_EQ(Camera().GetPosition().SectorPosition.y, 0.0f);
}

// A new game frames the home planet before any frame has drawn it: the camera looks at the planet,
// not at the origin where an unsampled render basis lies.
TEST_F(CameraSaveTest, FocusingOnABodyNotYetDrawnLooksAtWhereItIs)
{
    Entity* const pFar = CreateWell(L"Planet_Desert", Vector3(150000.0f, 0.0f, -60000.0f));
    Controller().FocusOnEntity(pFar);
    const GalaxyPosition& target = Controller().GetTargetBasis().position;
    const GalaxyPosition& planet = pFar->GetISpatialPtr()->GetSpatialPosition();
    EXPECT_EQ(target.SectorIndexX, planet.SectorIndexX);
    EXPECT_EQ(target.SectorIndexZ, planet.SectorIndexZ);
    EXPECT_EQ(target.SectorPosition.x, planet.SectorPosition.x);
    EXPECT_EQ(target.SectorPosition.z, planet.SectorPosition.z);
    EXPECT_FALSE(target.SectorIndexX == 0 && target.SectorPosition.x == 0.0f);
}

} // namespace
} // namespace Yarv
