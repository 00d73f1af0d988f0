#include "Engine/File/Directories.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/OlderSaveText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

// The human's seat drops out at this tick; the game runs on past two of the seat's AI updates.
constexpr int TAKE_OVER_DROP_TICK = 300;
constexpr int TAKE_OVER_GAME_TICKS = 2600;
constexpr int TAKE_OVER_SAVE_TICK = 1500;

// What the human's seat (player 0) is at one moment.
struct DroppedSeatState
{
    bool isPlayerAIControlActive = false;
    bool isUnitAIControlActive = false;
    PlayerAIDifficulty::Enum difficulty = PlayerAIDifficulty::Easy;
    // The seat's difficulty as the game began, which its income follows.
    PlayerAIDifficulty::Enum startDifficulty = PlayerAIDifficulty::Easy;
    int missions = 0;
};

// The text save as the version before the start setup's block wrote it (which kept the wells' last
// seen contents as entity lists too).
std::string AsOlderSave(std::string text)
{
    int wellBlocks = 0;
    text = Testing::WithOlderWellContents(text, -1, wellBlocks);
    EXPECT_GT(wellBlocks, 0);
    const std::string version = "versionNumber " + std::to_string(GameSaveInfo::VERSION_NUMBER);
    const size_t versionAt = text.find(version);
    EXPECT_NE(versionAt, std::string::npos);
    if (versionAt != std::string::npos)
    {
        text.replace(versionAt, version.size(), "versionNumber 30");
    }
    const size_t blockAt = text.find("\nstartPlayerSetup");
    EXPECT_NE(blockAt, std::string::npos);
    if (blockAt == std::string::npos)
    {
        return text;
    }
    size_t end = text.find('\n', blockAt + 1);
    while (end != std::string::npos && end + 1 < text.size() && text[end + 1] == '\t')
    {
        end = text.find('\n', end + 1);
    }
    text.erase(blockAt, end - blockAt);
    return text;
}

DroppedSeatState InspectDroppedSeat(Game& game)
{
    DroppedSeatState state;
    const Entity* const pPlayer = game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(0);
    if (pPlayer == nullptr)
    {
        return state;
    }
    const IPlayer& player = *pPlayer->GetIPlayerPtr();
    state.isPlayerAIControlActive = player.IsPlayerAIControlActive();
    state.isUnitAIControlActive = player.IsUnitAIControlActive();
    state.difficulty = game.GetGalaxy().GetPlayerSystem().GetPlayerSetupSlot(0).aiDifficulty;
    state.startDifficulty = game.GetGalaxy().GetPlayerSystem().GetStartPlayerSetup().GetSlot(0).aiDifficulty;
    state.missions = player.GetMissionManagement().GetMissions().Size();
    return state;
}

// The human of seat 0 leaves a running game: the disconnect reaches the simulation as a command,
// and from then on the computer plays the seat at Hard, its missions included. Two runs agree on
// every tick, and so does the game continued from a save after the take-over.
TEST(TakeOverGameTest, AHumanWhoDropsOutIsPlayedOnByTheComputerAlikeInEveryRunAndAcrossASave)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    DroppedSeatState atStart;
    options.setUp = [&atStart](Game& game) { atStart = InspectDroppedSeat(game); };
    options.script = [](Game& game, int tick)
    {
        if (tick == TAKE_OVER_DROP_TICK)
        {
            InGamePlayerDisconnectedCommand disconnect;
            disconnect.playerIndex = 0;
            disconnect.isForSurrender = false;
            game.GetCommandSystem().SendCommand(disconnect);
        }
    };
    DroppedSeatState atEnd;
    options.inspectAtEnd = [&atEnd](Game& game) { atEnd = InspectDroppedSeat(game); };
    // The saved game goes on from the game's lobby turned into a host's lobby of the save: the
    // dropped human's seat is open, nobody takes it, and at the start the computer gets it. Or its
    // human comes back to it.
    bool isHumanBack = false;
    bool isLobbyFromSave = false;
    options.continueInLobby = [&isHumanBack, &isLobbyFromSave](const PlayerSetup& saved, PlayerSetup& lobby)
    {
        EXPECT_EQ(saved.GetSlot(0).status, PlayerSetupSlotStatus::Human) << "the save keeps the human's seat";
        if (isLobbyFromSave)
        {
            // A host's lobby made from the save's own seats, as the multiplayer setup makes it:
            // the seats carry the difficulty they are played at now.
            RandomStream lobbyStream;
            lobby.SetUpHostLoadSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, saved,
                                         PlayerSetupSlotStatus::Available, lobbyStream);
            lobby.CloseAvailableSlots();
            EXPECT_EQ(lobby.GetSlot(0).status, PlayerSetupSlotStatus::AI);
            EXPECT_EQ(lobby.GetSlot(0).aiDifficulty, PlayerAIDifficulty::Hard);
            return;
        }
        lobby.type = PlayerSetupType::MultiPlayerLANHostLoadSavedGame;
        lobby.GetSlot(0).status = isHumanBack ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::Available;
        lobby.CloseAvailableSlots();
        EXPECT_EQ(lobby.GetSlot(0).status, isHumanBack ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI);
    };
    Harness harness(options);

    const CheckSums first = harness.RunNewGame(TAKE_OVER_GAME_TICKS, TAKE_OVER_SAVE_TICK, L"TakeOverGame");
    EXPECT_FALSE(atStart.isPlayerAIControlActive) << "a human plays the seat at first";
    EXPECT_FALSE(atStart.isUnitAIControlActive);
    EXPECT_TRUE(atEnd.isPlayerAIControlActive);
    EXPECT_TRUE(atEnd.isUnitAIControlActive);
    EXPECT_EQ(atEnd.difficulty, PlayerAIDifficulty::Hard);
    EXPECT_EQ(atEnd.startDifficulty, atStart.startDifficulty) << "the seat's income stays as it began";
    ASSERT_NE(atStart.startDifficulty, PlayerAIDifficulty::Hard) << "else the continuations below prove nothing";
    // One owned planet: the explore creator keeps two explore missions, and the colonise creator
    // adds its own.
    EXPECT_GE(atEnd.missions, 2) << "the computer runs the seat's missions";

    const CheckSums second = harness.RunNewGame(TAKE_OVER_GAME_TICKS);
    EXPECT_EQ(Determinism::FirstDifference(first, second), -1);

    atEnd = DroppedSeatState();
    const CheckSums continued = harness.ContinueSavedGame(L"TakeOverGame", TAKE_OVER_GAME_TICKS);
    ASSERT_EQ(continued.size(), first.size() - static_cast<size_t>(TAKE_OVER_SAVE_TICK));
    const CheckSums tail(first.begin() + TAKE_OVER_SAVE_TICK, first.end());
    EXPECT_EQ(Determinism::FirstDifference(tail, continued), -1);
    EXPECT_TRUE(atEnd.isPlayerAIControlActive) << "the take-over outlives a save";
    EXPECT_TRUE(atEnd.isUnitAIControlActive);
    EXPECT_EQ(atEnd.difficulty, PlayerAIDifficulty::Hard) << "and so does the difficulty it is played at";
    EXPECT_EQ(atEnd.startDifficulty, atStart.startDifficulty);

    // The same from a lobby made of the save's own seats, whose dropped seat says Hard: the game
    // goes on as it did, the seat's income as it began.
    isLobbyFromSave = true;
    atEnd = DroppedSeatState();
    const CheckSums fromSavedSeats = harness.ContinueSavedGame(L"TakeOverGame", TAKE_OVER_GAME_TICKS);
    ASSERT_EQ(fromSavedSeats.size(), tail.size());
    EXPECT_EQ(Determinism::FirstDifference(tail, fromSavedSeats), -1);
    EXPECT_TRUE(atEnd.isPlayerAIControlActive);
    EXPECT_EQ(atEnd.difficulty, PlayerAIDifficulty::Hard);
    EXPECT_EQ(atEnd.startDifficulty, atStart.startDifficulty);

    // A save older than the start setup's block loads as it always did: the lobby's seats are the
    // game's start from here on.
    const std::string folder = Testing::ToNarrow(
        Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(GameSaveType::SavedSinglePlayer)).GetText());
    const std::string extension = Testing::ToNarrow(GameSaveType::GetExtension(GameSaveType::SavedSinglePlayer));
    std::string whole;
    {
        std::ifstream file(folder + "/TakeOverGame" + extension, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        whole = bytes.str();
    }
    std::ofstream(folder + "/TakeOverGameOlder" + extension, std::ios::binary) << AsOlderSave(whole);
    atEnd = DroppedSeatState();
    const CheckSums fromOlderSave = harness.ContinueSavedGame(L"TakeOverGameOlder", TAKE_OVER_SAVE_TICK + 10);
    ASSERT_EQ(fromOlderSave.size(), 10u) << "an older save still loads";
    EXPECT_EQ(atEnd.startDifficulty, PlayerAIDifficulty::Hard) << "its lobby's seats, as before";
    isLobbyFromSave = false;

    // A human who takes the seat again in the lobby gets it back from the computer.
    isHumanBack = true;
    atEnd = DroppedSeatState();
    const CheckSums rejoined = harness.ContinueSavedGame(L"TakeOverGame", TAKE_OVER_SAVE_TICK + 100);
    ASSERT_EQ(rejoined.size(), 100u);
    EXPECT_FALSE(atEnd.isPlayerAIControlActive) << "the human plays the seat again";
    EXPECT_FALSE(atEnd.isUnitAIControlActive);
}

} // namespace
} // namespace Yarv
