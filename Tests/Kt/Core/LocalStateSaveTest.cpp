#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Interfaces/IGameEvent.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Window/Support/EntityGroup.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Support/OlderSaveText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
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

    PlayerOrbitBodyInfo& View(int wellID, int playerIndex)
    {
        return *GetGalaxy().GetEntityByID(wellID)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex);
    }

    static std::string SavePath(const char* name)
    {
        const GameSaveType::Enum type = GameSaveType::SavedSinglePlayer;
        return Testing::ToNarrow(Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(type)).GetText()) + "/" +
               name + Testing::ToNarrow(GameSaveType::GetExtension(type));
    }

    // The text save as the versions before 32 wrote it: every well's last seen contents a list of
    // entity ids (here the one id given) instead of an entity group.
    static std::string AsOlderSave(std::string text, int entityID)
    {
        const std::string version = "versionNumber " + std::to_string(GameSaveInfo::VERSION_NUMBER);
        const size_t versionAt = text.find(version);
        EXPECT_NE(versionAt, std::string::npos);
        if (versionAt != std::string::npos)
        {
            text.replace(versionAt, version.size(), "versionNumber 31");
        }
        int replaced = 0;
        text = Testing::WithOlderWellContents(text, entityID, replaced);
        EXPECT_GT(replaced, 0);
        return text;
    }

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

// The local player's view of a well keeps what the well held at its last refresh as an entity
// group, one item per kind and owner; it comes back from a save whole (but naming no entity) and
// outside the checksum, a snapshot holds none, and a save of an older version, which kept the
// entities themselves, loads with none until the well is seen again.
TEST_F(LocalStateSaveTest, AWellsLastSeenContentsComeBackAsSumsAndAnOlderSaveLoadsWithoutThem)
{
    const int previousFormat = Settings::GetInt(SettingIndex::SavedGameFileFormat);
    Settings::SetInt(SettingIndex::SavedGameFileFormat, 0);
    const int wellID = m_pWell->GetEntityID();
    View(wellID, 0).Refresh();
    const EntityGroup& seen = View(wellID, 0).GetLastDetectedEntityGroup();
    ASSERT_EQ(seen.GetItemCount(), 1);
    const EntityGroupItem item = seen.GetItem(0);
    EXPECT_EQ(std::wstring(item.defType.GetText()), L"Frigate_Halden_Light");
    EXPECT_EQ(item.playerIndex, 0);
    EXPECT_EQ(item.count, 2);
    EXPECT_GT(item.maxHull, 0.0f);
    EXPECT_EQ(item.pEntity, nullptr) << "a kept group names no entity";
    const int32_t checkSum = GetGalaxy().GetCheckSum(true);

    SaveAndLoad(L"WellContents");
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), checkSum);
    const EntityGroup& loaded = View(wellID, 0).GetLastDetectedEntityGroup();
    ASSERT_EQ(loaded.GetItemCount(), 1);
    const EntityGroupItem& back = loaded.GetItem(0);
    EXPECT_EQ(std::wstring(back.defType.GetText()), std::wstring(item.defType.GetText()));
    EXPECT_EQ(back.playerIndex, item.playerIndex);
    EXPECT_EQ(back.count, item.count);
    EXPECT_EQ(back.hull, item.hull);
    EXPECT_EQ(back.maxHull, item.maxHull);
    EXPECT_EQ(back.shield, item.shield);
    EXPECT_EQ(back.maxShield, item.maxShield);
    EXPECT_EQ(back.shipSlots, item.shipSlots);

    // Saved as the version before wrote it: the game loads, the same, and shows nothing seen there
    // until its next look.
    ASSERT_TRUE(m_Game.GetSaveSystem().Save(GameSaveType::SavedSinglePlayer, L"WellContentsNow", GetGalaxy(), false));
    std::ifstream now(SavePath("WellContentsNow"), std::ios::binary);
    std::ostringstream bytes;
    bytes << now.rdbuf();
    std::ofstream(SavePath("WellContentsOlder"), std::ios::binary) << AsOlderSave(bytes.str(), wellID);
    m_Game.ReleaseGame(false);
    m_Game.CreateGame();
    ASSERT_TRUE(m_Game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"WellContentsOlder"));
    EXPECT_EQ(GetGalaxy().GetCheckSum(true), checkSum);
    EXPECT_EQ(View(wellID, 0).GetLastDetectedEntityGroup().GetItemCount(), 0);
    EXPECT_EQ(GameSaveSystem::GetReadVersionNumber(), GameSaveInfo::VERSION_NUMBER)
        << "once read, saves are of this version again";
    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(0);
    View(wellID, 0).Refresh();
    EXPECT_EQ(View(wellID, 0).GetLastDetectedEntityGroup().GetItemCount(), 1);

    m_Game.GetSaveSystem().SetArchivingLocalState(false);
    SaveAndLoad(L"WellContentsSnapshot");
    EXPECT_EQ(View(wellID, 0).GetLastDetectedEntityGroup().GetItemCount(), 0);
    Settings::SetInt(SettingIndex::SavedGameFileFormat, previousFormat);
}

} // namespace
} // namespace Yarv
