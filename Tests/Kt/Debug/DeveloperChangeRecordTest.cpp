#include "Kt/Core/DeveloperChangeRecord.h"
#include "Engine/File/Directories.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameUserInput.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/SimulationSwitches.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int CHANGED_GAME_TICKS = 300;

std::string GetRecordPath(const char* name)
{
    const GameSaveType::Enum type = GameSaveType::RecordedSinglePlayer;
    return Testing::ToNarrow(Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(type)).GetText()) + "/" +
           name + Testing::ToNarrow(GameSaveType::GetExtension(type));
}

// The text record as a program that kept no developer changes wrote it: everything before them.
bool WriteAsOldRecord(const char* name, const char* oldName)
{
    std::ifstream file(GetRecordPath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string whole = bytes.str();
    const size_t at = whole.find("recordVersion");
    if (at == std::string::npos)
    {
        return false;
    }
    const size_t lineStart = whole.rfind('\n', at);
    std::ofstream(GetRecordPath(oldName), std::ios::binary) << whole.substr(0, lineStart + 1);
    return true;
}

DeveloperChangeEntry Change(DeveloperChangeKind::Enum kind, int value = 0, int flag = 0)
{
    DeveloperChangeEntry change;
    change.kind = kind;
    change.value = value;
    change.flag = flag;
    return change;
}

// The developer's changes of the scripted game, made as the menu makes them, at their ticks: gifts to
// every seat (twice in one tick, as between two ticks of a paused game), the computer seat's regard
// of the human, the player AI switched off, damage switched off, a kill of the computer seat's ships,
// the build pace, a frigate spawned for the human at its home planet.
void MakeDeveloperChanges(Game& game, int tick)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    IPlayer& human = *players.GetNormalPlayer(0)->GetIPlayerPtr();
    IPlayer& computer = *players.GetNormalPlayer(1)->GetIPlayerPtr();
    std::vector<DeveloperChangeEntry> changes;
    switch (tick)
    {
        case 20:
            changes.push_back(Change(DeveloperChangeKind::GiftAllPlayers,
                                     static_cast<int>(AllPlayersDebugMenuItem::Kind::Resources)));
            break;
        case 40:
        {
            DeveloperChangeEntry regard = Change(DeveloperChangeKind::Relationship);
            regard.playerIndex = 0;
            regard.amount = 0.1f;
            changes.push_back(regard);
            break;
        }
        case 60:
        {
            DeveloperChangeEntry off = Change(DeveloperChangeKind::Switch, 1);
            off.name = L"AI Disabled";
            changes.push_back(off);
            break;
        }
        case 80:
            changes.push_back(Change(DeveloperChangeKind::SimulationSwitch,
                                     static_cast<int>(SimulationSwitches::Switch::DamageDisabled), 1));
            break;
        case 100:
        {
            DeveloperChangeEntry kill = Change(DeveloperChangeKind::SelectedEntities,
                                               static_cast<int>(SelectedEntitiesDebugMenuItem::Action::Kill));
            kill.playerIndex = 0;
            for (const EntityList* pList : {&computer.GetOwnedCapitalShips(), &computer.GetOwnedFrigates()})
            {
                for (EntityList::ConstIterator it = pList->Begin(); it != pList->End(); ++it)
                {
                    kill.entityIds.push_back((*it)->GetEntityID());
                }
            }
            EXPECT_FALSE(kill.entityIds.empty());
            changes.push_back(kill);
            break;
        }
        case 120:
            changes.push_back(Change(DeveloperChangeKind::Pace, static_cast<int>(GalaxyPaceOption::Build), 1));
            break;
        case 140:
        {
            DeveloperChangeEntry spawn =
                Change(DeveloperChangeKind::SpawnShip, static_cast<int>(SpawnShipKind::Frigate), 0);
            spawn.name = human.GetDef().entities.GetFrigateInfo()[0].GetText();
            spawn.playerIndex = 0;
            spawn.entityIds.push_back(human.GetHomePlanet()->GetEntityID());
            changes.push_back(spawn);
            break;
        }
        case 160:
            for (int i = 0; i < 2; ++i)
            {
                changes.push_back(Change(DeveloperChangeKind::GiftAllPlayers,
                                         static_cast<int>(AllPlayersDebugMenuItem::Kind::Credits)));
            }
            break;
        default:
            break;
    }
    for (const DeveloperChangeEntry& change : changes)
    {
        EXPECT_TRUE(DeveloperChange::Make(game, change)) << "tick " << tick;
    }
}

class DeveloperChangeRecordTest : public ::testing::Test
{
protected:
    void TearDown() override { DeveloperChange::SetSwitchesOn({}); }
};

// A single-player game changed from the developer menu, with "Max Planet Population" on from before
// its start, is recorded; the switches are then all turned off. Its record plays back with every
// tick's checksum equal to the game's: the record turned the switch on for its playback, made each
// change before the tick it was made before, and gave the machine its own switches back at the end.
// The same record without its developer changes, as an older program wrote records, plays back
// differently; a record of a game the menu did not change plays back whole in the older form too.
TEST_F(DeveloperChangeRecordTest, ARecordPlaysBackTheDeveloperChangesOfItsGameTickForTick)
{
    bool isChanging = true;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.script = [&isChanging](Game& game, int tick)
    {
        if (isChanging)
        {
            MakeDeveloperChanges(game, tick);
        }
    };
    Harness harness(options);
    DeveloperChange::SetSwitch(L"Max Planet Population", true);
    const CheckSums changed = harness.RunNewGame(CHANGED_GAME_TICKS, -1, nullptr, L"Changed");
    ASSERT_EQ(changed.size(), static_cast<size_t>(CHANGED_GAME_TICKS));
    EXPECT_FALSE(PlayerAI::IsPlayerAISwitchOn());
    DeveloperChange::SetSwitchesOn({});

    int mismatches = -1;
    EXPECT_EQ(harness.PlayBackRecord(L"Changed", mismatches), changed);
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(DeveloperChange::GetSwitchesOn().empty());
    EXPECT_TRUE(PlayerAI::IsPlayerAISwitchOn());

    ASSERT_TRUE(WriteAsOldRecord("Changed", "ChangedOld"));
    {
        Testing::ExpectedReports reports;
        const CheckSums withoutChanges = harness.PlayBackRecord(L"ChangedOld", mismatches);
        EXPECT_EQ(withoutChanges.size(), changed.size());
        EXPECT_GT(mismatches, 0);
        EXPECT_EQ(reports.GetCount(), 1);
    }

    isChanging = false;
    const CheckSums unchanged = harness.RunNewGame(CHANGED_GAME_TICKS, -1, nullptr, L"Unchanged");
    ASSERT_TRUE(WriteAsOldRecord("Unchanged", "UnchangedOld"));
    EXPECT_EQ(harness.PlayBackRecord(L"UnchangedOld", mismatches), unchanged);
    EXPECT_EQ(mismatches, 0);
}

// The developer menu's own keys reach the record of the game they change: "Give Resources" on the
// "Change Player" page is kept with the tick it came before, and the record plays back whole; while
// it plays back the menu changes nothing, and its notice says how long the record is.
TEST_F(DeveloperChangeRecordTest, TheMenusChangesGoIntoTheGamesRecordAndNotIntoAPlayback)
{
    // The binary form of records, which the other test leaves out.
    Harness harness({4711, 1, Harness::GalaxyKind::Generated});
    ASSERT_TRUE(g_Game.Setup());
    g_Game.CreateGame();
    Harness::GenerateGalaxy(g_Game, Harness::GENERATED_MAP, GalaxyScenarioFileLocation::BuiltInSmall, 2, 4711);
    for (int i = 0; i < 5; ++i)
    {
        g_Game.UpdateSimulation();
    }
    GameUserInputHandler handler(g_Game);
    ASSERT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    for (const wchar_t key : {L'a', L'd', L'g', L',', L',', L','})
    {
        g_Game.OnKeyboardEvent(KeyboardEventInfo(Key::CHARCODE, key, 1));
    }
    const std::vector<DeveloperChangeEntry>& kept = g_Game.GetRecordSystem().GetDeveloperChanges().changes;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].kind, DeveloperChangeKind::GiftAllPlayers);
    EXPECT_EQ(kept[0].value, static_cast<int>(AllPlayersDebugMenuItem::Kind::Resources));
    EXPECT_EQ(kept[0].tick, g_TimeSystem.GetTick());
    for (int i = 0; i < 5; ++i)
    {
        g_Game.UpdateSimulation();
    }
    ASSERT_TRUE(
        g_Game.GetSaveSystem().Save(GameSaveType::RecordedSinglePlayer, L"MenuChanged", g_Game.GetGalaxy(), false));
    g_Game.ReleaseGame(false);

    g_Game.CreateGame();
    g_Game.GetPlayerSetup() = Harness::MakeLobbySetup();
    testing::internal::CaptureStderr();
    const bool isStarted = g_Game.StartSimulationFromSave(GameSaveType::RecordedSinglePlayer, L"MenuChanged");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(isStarted);
    // The player reads that a record of ten ticks plays back, in words.
    EXPECT_NE(log.find("Playing back a recorded game of 0.10 seconds."), std::string::npos) << log;
    EXPECT_EQ(log.find("IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED"), std::string::npos);
    const float metal = g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->GetResourceAmount(
        ResourceType::Metal);
    DeveloperChangeEntry gift;
    gift.kind = DeveloperChangeKind::GiftAllPlayers;
    EXPECT_FALSE(DeveloperChange::Make(gift));
    EXPECT_FLOAT_EQ(g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->GetResourceAmount(
                        ResourceType::Metal),
                    metal);
    while (g_Game.GetRecordSystem().CanPlaybackAdvance())
    {
        g_Game.UpdateSimulation();
    }
    EXPECT_EQ(g_Game.GetRecordSystem().GetPlaybackMismatchCount(), 0);
    g_Game.ReleaseGame(false);
    g_Game.Shutdown();
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace
} // namespace Yarv
