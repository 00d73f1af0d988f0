#include "Engine/Core/Core.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/ButtonPressType.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/PlaybackWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/UserInputGrid.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace Yarv
{
namespace
{

// The program's own game on the shipped data with the HUD laid over a 1024 x 768 screen: what the
// HUD shows follows the active player and the selected ships as the game changes them.
class HUDRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_Game.Setup());
        g_Game.CreateGame();
        g_Game.StartSimulation(1);
        // Two seats in use, as the harness's lobby has them: the playback window steps between them.
        g_Game.GetPlayerSetup() = Determinism::Harness::MakeLobbySetup();
        Determinism::Harness::PlaceShippedData(g_Game);
        GetPlayers().SetActivePlayerIndex(0);
        // A headless game keeps no HUD: the test starts it on the shipped layouts and brushes.
        g_Core.GetBrushSystem().StartUp();
        g_HUD.StartUp(g_Game.GetWindowDefs());
        g_HUD.SetRect(Rectangle(0, 0, 1024, 768));
        ASSERT_NE(g_HUD.GetBottomWindow(), nullptr);
        g_HUD.GetBottomWindow()->OnParentRectChanged();
        const EntityList& planets = g_Game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
        ASSERT_GT(planets.Size(), 0);
        m_pPlanet = *planets.Begin();
        m_pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    }

    void TearDown() override
    {
        g_Selection.SelectOnly(nullptr);
        g_UserActionSystem.SetActionGridState(ActionGridState::Default);
        g_HUD.ShutDown(g_Game.GetWindowDefs());
        if (g_Game.IsGameCreated())
        {
            g_Game.ReleaseGame(false);
        }
        g_Game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
        g_Core.GetBrushSystem().ShutDown();
    }

    static PlayerSystem& GetPlayers() { return g_Game.GetGalaxy().GetPlayerSystem(); }

    // The actions of the HUD's action grid, row by row.
    static std::string DescribeGrid()
    {
        const UserInputGrid& grid = g_HUD.GetBottomWindow()->GetUserInputGridWindow().GetGrid();
        std::string text;
        for (int row = 0; row < grid.GetHeight(); ++row)
        {
            for (int column = 0; column < grid.GetWidth(); ++column)
            {
                const UserInputGrid::SlotInfo& slot = grid.GetSlot(column, row);
                text += std::to_string(slot.button0Action) + "/" + std::to_string(slot.button1Action) + " ";
            }
            text += "\n";
        }
        return text;
    }

    Determinism::Harness m_Harness{{}};
    Entity* m_pPlanet = nullptr;
};

// The viewer of a record steps to another player's view with the playback window's player button:
// the action grid is built again for that view at once, as a rebuild for it gives it, and stepping
// back gives the first view's grid again.
TEST_F(HUDRefreshTest, SteppingToAnotherPlayersViewRebuildsTheActionGridForIt)
{
    g_Selection.SelectOnly(m_pPlanet);
    const std::string ownView = DescribeGrid();
    PlaybackWindow::PlayerButton& button = g_HUD.GetPlaybackWindow()->GetPlayerButton();
    button.OnScreenButtonPressed(button, ButtonPressType::CURSOR_BUTTON_0);
    ASSERT_EQ(GetPlayers().GetActivePlayerIndex(), 1);
    const std::string otherView = DescribeGrid();
    EXPECT_NE(otherView, ownView) << "the planet's owner and another player are offered the same actions";
    g_HUD.RebuildActionGrid();
    EXPECT_EQ(DescribeGrid(), otherView);

    button.OnScreenButtonPressed(button, ButtonPressType::CURSOR_BUTTON_1);
    ASSERT_EQ(GetPlayers().GetActivePlayerIndex(), 0);
    EXPECT_EQ(DescribeGrid(), ownView);
}

// A capital ship that spends its last ability point by itself (its automatic spending, in the
// game's tick) closes its upgrade page, as a point spent from the page does.
TEST_F(HUDRefreshTest, AShipSpendingItsLastPointByItselfClosesItsUpgradePage)
{
    Entity* const pShip = Determinism::Harness::PlaceShip(g_Game, *m_pPlanet, L"CapitalShip_Halden_Battleship", 0,
                                                          Vector3(0.0f, 2000.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    g_Game.GetGalaxy().FlushCreatedEntities();
    ICapitalShip& ship = *pShip->GetICapitalShipPtr();
    // Built for player 0, as a ship builder finishes it: its first ability point comes with it.
    ship.InitializeBuiltShip(0);
    ASSERT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 1);
    g_Selection.SelectOnly(pShip);
    g_UserActionSystem.SetActionGridState(ActionGridState::ManageInternals);
    ASSERT_EQ(g_UserActionSystem.GetActionGridState(), ActionGridState::ManageInternals);
    const std::string upgradePage = DescribeGrid();

    ship.SpendAbilityPointAutomatically(false);
    ASSERT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::Simulation), 0);
    EXPECT_EQ(g_UserActionSystem.GetActionGridState(), ActionGridState::Default);
    EXPECT_NE(DescribeGrid(), upgradePage);
}

} // namespace
} // namespace Yarv
