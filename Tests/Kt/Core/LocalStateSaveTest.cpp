#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Interfaces/IGameEvent.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// What this machine remembers beside the simulation goes with its saves: the selection, and the
// times each well last raised a notice of each kind (which keep a notice from repeating at once
// after a load). A snapshot that machines compare holds neither, and neither enters the checksum.
class LocalStateSaveTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pShip = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
        m_pOther = CreateShip(L"Frigate_Halden_Light", 0, m_pWell, Vector3(-3000.0f, 0.0f, 0.0f));
    }

    void TearDown() override
    {
        g_Selection.SelectOnly(nullptr);
        m_Game.GetSaveSystem().SetArchivingLocalState(true);
        UserInterface::SavedHotKeyGroups none;
        g_UserInterface.RestoreHotKeyGroups(none);
        MovementTest::TearDown();
    }

    // Saves and loads the save back into a new game; the ids of the well and the ships stay.
    void SaveAndLoad(const wchar_t* name)
    {
        ASSERT_TRUE(m_Game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, name, GetGalaxy(), false));
        m_Game.GetSaveSystem().SetArchivingLocalState(true);
        m_Game.ReleaseGame(false);
        ASSERT_EQ(g_Selection.GetSelectedEntities().Size(), 0);
        m_Game.CreateGame();
        ASSERT_TRUE(m_Game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, name));
    }

    // The ids of a hot-key group's members, in group order.
    static std::vector<int> GroupIDs(int group)
    {
        std::vector<int> ids;
        const EntityList& members = g_UserInterface.GetHotKeyGroup(group);
        for (EntityList::ConstIterator i = members.Begin(); i != members.End(); ++i)
        {
            ids.push_back((*i)->GetEntityID());
        }
        return ids;
    }

    const IGameEvent& WellStamps(int wellID) { return *GetGalaxy().GetEntityByID(wellID)->GetIGameEventPtr(); }

    Entity* m_pWell = nullptr;
    Entity* m_pShip = nullptr;
    Entity* m_pOther = nullptr;
};

TEST_F(LocalStateSaveTest, ASaveKeepsTheSelectionAndTheWellsNoticeTimes)
{
    g_Selection.SelectOnly(m_pShip);
    g_Selection.Add(m_pOther);
    g_Selection.SetSubSelectedEntity(m_pOther);
    m_pWell->GetIGameEventPtr()->SetLastEventTime(GameEventType::PlayerPlanetUnderAttack, 12.5f);
    const int32_t checkSum = GetGalaxy().GetCheckSum(true);
    const int wellID = m_pWell->GetEntityID();
    const int shipID = m_pShip->GetEntityID();
    const int otherID = m_pOther->GetEntityID();

    SaveAndLoad(L"LocalState");
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), checkSum);
    EXPECT_EQ(WellStamps(wellID).GetLastEventTime(GameEventType::PlayerPlanetUnderAttack), 12.5f);
    EXPECT_EQ(WellStamps(wellID).GetLastEventTime(GameEventType::PlayerPlanetLost), IGameEvent::NEVER);
    ASSERT_EQ(g_Selection.GetSelectedEntities().Size(), 2);
    EXPECT_TRUE(g_Selection.GetSelectedEntities().Contains(GetGalaxy().GetEntityByID(shipID)));
    ASSERT_NE(g_Selection.GetSubSelectedEntity(), nullptr);
    EXPECT_EQ(g_Selection.GetSubSelectedEntity()->GetEntityID(), otherID);
}

TEST_F(LocalStateSaveTest, HotKeyGroupsComeBackWithTheirMembersInOrderAndASnapshotHoldsNone)
{
    const std::vector<int> ships = {m_pOther->GetEntityID(), m_pShip->GetEntityID()};
    g_Selection.SelectOnly(m_pOther);
    g_Selection.Add(m_pShip);
    g_UserInterface.MapHotKeyGroup(3);
    g_Selection.SelectOnly(m_pWell);
    g_UserInterface.MapHotKeyGroup(9);
    const std::vector<int> group3 = GroupIDs(3);
    ASSERT_EQ(group3.size(), 2u);
    const std::vector<int> group9 = {m_pWell->GetEntityID()};
    ASSERT_EQ(GroupIDs(9), group9);

    SaveAndLoad(L"HotKeyGroups");
    EXPECT_EQ(GroupIDs(3), group3);
    EXPECT_EQ(GroupIDs(9), group9);
    for (int group : {0, 1, 2, 4, 5, 6, 7, 8})
    {
        EXPECT_TRUE(GroupIDs(group).empty()) << "group " << group;
    }
    // The loaded group selects the loaded ships.
    g_UserInterface.SelectHotKeyGroup(3);
    EXPECT_EQ(g_Selection.GetSelectedEntities().Size(), 2);

    m_Game.GetSaveSystem().SetArchivingLocalState(false);
    SaveAndLoad(L"HotKeyGroupsSnapshot");
    EXPECT_TRUE(GroupIDs(3).empty());
    EXPECT_TRUE(GroupIDs(9).empty());
}

TEST_F(LocalStateSaveTest, ASnapshotHoldsNoSelectionAndNoNoticeTimes)
{
    g_Selection.SelectOnly(m_pShip);
    m_pWell->GetIGameEventPtr()->SetLastEventTime(GameEventType::PlayerPlanetUnderAttack, 12.5f);
    const int wellID = m_pWell->GetEntityID();

    m_Game.GetSaveSystem().SetArchivingLocalState(false);
    SaveAndLoad(L"Snapshot");
    EXPECT_EQ(WellStamps(wellID).GetLastEventTime(GameEventType::PlayerPlanetUnderAttack), 0.0f);
    EXPECT_EQ(g_Selection.GetSelectedEntities().Size(), 0);
    EXPECT_EQ(g_Selection.GetSubSelectedEntity(), nullptr);
}

} // namespace
} // namespace Yarv
