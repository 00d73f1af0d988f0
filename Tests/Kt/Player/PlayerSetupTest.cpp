/*
 * These tests cover the seats of a game setup before play begins: who sits in them, what the local
 * player may edit, and when the game may start. Most start from the LAN host built by MakeLanHost
 * and change seats or the setup type in place, so the order of the steps within a test matters.
 * The edit rules are asked for afresh after a change, because each result describes the setup as
 * it was at the call. Other tests send a setup through a text archive and back, and read the
 * tuning values of the computer players. Where a wrong value is expected to be reported, an
 * ExpectedReports object collects the reports made during its lifetime.
 */
#include "Kt/Player/PlayerSetup.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Seat 0 is the human host, not yet ready, seat 1 a computer, and seat 9 can never be opened. The
// remaining seats keep their default, which the tests rely on being Available: seat 2 is where the
// first joining player lands, and seat 5 is the example of an open seat. The setup is returned by
// value, so each test changes its own.
PlayerSetup MakeLanHost()
{
    PlayerSetup setup;
    setup.type = PlayerSetupType::MultiPlayerLANHostSkirmish;
    setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(0).name = L"Host";
    setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
    setup.GetSlot(9).SetCanBeAvailable(false);
    return setup;
}

// One slot is reused throughout, so each setter must also replace what the one before it left
// behind.
TEST(PlayerSetupTest, ASeatTakesItsPlayerAndTellsOfItselfInLogs)
{
    PlayerSetupSlot slot;
    slot.SetHuman(42);
    // SetHuman gives no name, so the text starts with the blank that otherwise separates the name
    // from the status.
    EXPECT_STREQ(slot.ToString().GetText(), L" Status:Human PlayerId:42");
    slot.SetHumanLocal(L"Ona", 3, 4);
    EXPECT_TRUE(slot.IsHuman());
    // A local human has no network id: the 42 from SetHuman must be gone, or the seat would still
    // be found as that remote player's.
    EXPECT_EQ(slot.networkPlayerID, 0);
    EXPECT_STREQ(slot.ToString().GetText(), L"Ona Status:Human PlayerId:0");
    slot.SetAI();
    EXPECT_TRUE(slot.IsHumanOrAI());
    EXPECT_FALSE(slot.IsHuman());
    // Created only now, so that the report from the negative team index is the only one it can
    // hold. The test also shows that execution goes on after the report.
    ExpectedReports reports;
    slot.SetTeamIndex(-2);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"_teamIndex >= 0"});
}

TEST(PlayerSetupTest, EditRulesOfALanHostsSeats)
{
    PlayerSetup setup = MakeLanHost();
    // Not connected: the human seat is the host's own.
    const PlayerSetupSlotEditRules own = setup.GetSlotEditRules(0, 0);
    EXPECT_TRUE(own.isUsed && own.isHuman && own.canChangeReady && own.canChangeRace && own.canChangeTheme);
    EXPECT_FALSE(own.canChangeStatus);
    EXPECT_EQ(own.freeColors.Size(), 9);

    const PlayerSetupSlotEditRules computer = setup.GetSlotEditRules(1, 0);
    EXPECT_TRUE(computer.canChangeStatus && computer.canChangeRace && computer.showAIDifficulty &&
                computer.canChangeAIDifficulty);
    // An assertion rather than an expectation, since the lines below index the list up to entry 2.
    ASSERT_EQ(computer.allowedStatuses.Size(), 3);
    EXPECT_EQ(computer.allowedStatuses[0], PlayerSetupSlotStatus::AI);
    EXPECT_EQ(computer.allowedStatuses[2], PlayerSetupSlotStatus::Available);

    const PlayerSetupSlotEditRules open = setup.GetSlotEditRules(5, 0);
    EXPECT_FALSE(open.isUsed || open.canChangeRace);
    EXPECT_TRUE(open.canChangeStatus);
    const PlayerSetupSlotEditRules closed = setup.GetSlotEditRules(9, 0);
    EXPECT_FALSE(closed.isAvailable || closed.canChangeStatus);

    // A ready host no longer changes its looks; a client changes nothing of the others.
    setup.GetSlot(0).isReadyToStart = true;
    EXPECT_FALSE(setup.GetSlotEditRules(0, 0).canChangeRace);
    // Only the type changes here; the seats stay the same. The computer's seat that the host could
    // edit above is now locked, and its list of statuses is empty rather than merely unused.
    setup.type = PlayerSetupType::MultiPlayerLANClientSkirmish;
    EXPECT_FALSE(setup.GetSlotEditRules(1, 0).canChangeStatus);
    EXPECT_EQ(setup.GetSlotEditRules(1, 0).allowedStatuses.Size(), 0);
}

// The rules by setup type for three seats: the local human's (0), a computer's (1) and a closed
// one (2). Each flag is written as three letters, one per seat.
TEST(PlayerSetupTest, EditRulesOfEverySetupType)
{
    using Status = PlayerSetupSlotStatus::Enum;
    // One row per setup type. The letter at index 0, 1 or 2 of a string belongs to that seat, with
    // 'x' for true. For example "-xx" under canChangeStatus means that the human's own status is
    // fixed while the computer's and the closed seat's can be changed.
    struct Case
    {
        PlayerSetupType::Enum type;
        const char* isUsed;
        // Checked against both isHuman and canChangeReady. It is not the seat's status: in a
        // single player skirmish seat 0 is human and in use, yet both flags are false.
        const char* isHumanAndReady;
        // Stands for race, team and theme together, which must agree. Seat 0 is left not ready in
        // each row, because a ready player could no longer change them.
        const char* canChangeLooks;
        const char* canChangeStatus;
        // Compared in order and for each of the three seats, so the list depends on the setup type
        // here, even for a seat whose own status cannot be changed.
        std::vector<Status> allowedStatuses;
    };
    const Status AI = PlayerSetupSlotStatus::AI;
    const Status CLOSED = PlayerSetupSlotStatus::Closed;
    const Status HUMAN = PlayerSetupSlotStatus::Human;
    const Status OPEN = PlayerSetupSlotStatus::Available;
    const Status FRIEND = PlayerSetupSlotStatus::AvailableForFriend;
    const Case cases[] = {
        {PlayerSetupType::SinglePlayerTutorial, "---", "---", "---", "---", {}},
        {PlayerSetupType::SinglePlayerSkirmish, "xx-", "---", "xxx", "-xx", {CLOSED, AI}},
        {PlayerSetupType::SinglePlayerGalaxyTest, "---", "---", "---", "---", {}},
        {PlayerSetupType::SinglePlayerLoadSavedGame, "xx-", "---", "---", "-x-", {HUMAN, AI}},
        {PlayerSetupType::SinglePlayerLoadRecordedGame, "---", "---", "---", "---", {}},
        {PlayerSetupType::MultiPlayerLANHostSkirmish, "xx-", "x--", "xx-", "-xx", {AI, CLOSED, OPEN}},
        {PlayerSetupType::MultiPlayerLANClientSkirmish, "xx-", "x--", "x--", "---", {}},
        {PlayerSetupType::MultiPlayerLANHostLoadSavedGame, "xx-", "x--", "---", "-x-", {AI, OPEN}},
        {PlayerSetupType::MultiPlayerLANClientLoadSavedGame, "xx-", "x--", "---", "---", {}},
        {PlayerSetupType::MultiPlayerQelHostSkirmish, "xx-", "x--", "xx-", "-xx", {AI, CLOSED, OPEN, FRIEND}},
        {PlayerSetupType::MultiPlayerQelClientSkirmish, "xx-", "x--", "x--", "---", {}},
        {PlayerSetupType::MultiPlayerQelHostLoadSavedGame, "xx-", "x--", "---", "-x-", {AI, OPEN, FRIEND}},
        {PlayerSetupType::MultiPlayerQelClientLoadSavedGame, "xx-", "x--", "---", "---", {}},
        {PlayerSetupType::MultiPlayerQelHostMatchedGame, "---", "---", "---", "---", {}},
        {PlayerSetupType::MultiPlayerQelClientMatchedGame, "---", "---", "---", "---", {}},
    };
    for (const Case& c : cases)
    {
        // A fresh setup for each row, so that nothing carries over from the type before.
        PlayerSetup setup;
        setup.type = c.type;
        setup.GetSlot(0).status = HUMAN;
        setup.GetSlot(1).status = AI;
        setup.GetSlot(2).status = CLOSED;
        for (int seat = 0; seat < 3; ++seat)
        {
            // Names the row and seat in a failure message; without it the shared expectations
            // below would not tell which of the 45 combinations failed.
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", seat " << seat);
            const PlayerSetupSlotEditRules rules = setup.GetSlotEditRules(seat, 0);
            EXPECT_TRUE(rules.isAvailable);
            EXPECT_EQ(rules.isUsed, c.isUsed[seat] == 'x');
            EXPECT_EQ(rules.isHuman, c.isHumanAndReady[seat] == 'x');
            EXPECT_EQ(rules.canChangeReady, c.isHumanAndReady[seat] == 'x');
            EXPECT_EQ(rules.canChangeRace, c.canChangeLooks[seat] == 'x');
            EXPECT_EQ(rules.canChangeTeam, c.canChangeLooks[seat] == 'x');
            EXPECT_EQ(rules.canChangeTheme, c.canChangeLooks[seat] == 'x');
            EXPECT_EQ(rules.canChangeStatus, c.canChangeStatus[seat] == 'x');
            const std::vector<Status> allowed(rules.allowedStatuses.ConstBegin(), rules.allowedStatuses.ConstEnd());
            EXPECT_EQ(allowed, c.allowedStatuses);
            // Only a computer's seat shows its difficulty and style, changeable with its status.
            EXPECT_EQ(rules.showAIDifficulty, seat == 1);
            EXPECT_EQ(rules.showAIStyle, seat == 1);
            EXPECT_EQ(rules.canChangeAIDifficulty, seat == 1 && rules.canChangeStatus);
            EXPECT_EQ(rules.canChangeAIStyle, seat == 1 && rules.canChangeStatus);
        }
    }
    // A seat that cannot be open tells only that.
    PlayerSetup setup;
    setup.type = PlayerSetupType::SinglePlayerSkirmish;
    setup.GetSlot(3).SetCanBeAvailable(false);
    const PlayerSetupSlotEditRules unavailable = setup.GetSlotEditRules(3, 0);
    EXPECT_FALSE(unavailable.isAvailable || unavailable.isUsed || unavailable.canChangeStatus ||
                 unavailable.canChangeRace);
}

// Colours start out equal to the seat numbers, and changing one seat's colour must give its old
// one to the seat that held the new one.
TEST(PlayerSetupTest, PlayersJoinLeaveAndKeepTheColoursAPermutation)
{
    PlayerSetup setup = MakeLanHost();
    // Exchanges the colours of seats 0 and 4 by hand, in a pair so that no colour is held twice.
    // Seats 0 to 4 then hold 4, 1, 2, 3, 0.
    setup.GetSlot(0).colorIndex = 4;
    setup.GetSlot(4).colorIndex = 0;
    // Seats 0 and 1 are taken, so the player lands in seat 2. "HOST" clashes with "Host" because
    // case is ignored, and gets a 0 appended. The wanted colour 1 belongs to the computer in seat
    // 1, which gives way and receives seat 2's former colour 2.
    const int joined = setup.OnPlayerJoined(L"HOST", false, 7, 2, 3, 1);
    EXPECT_EQ(joined, 2);
    EXPECT_STREQ(setup.GetSlot(2).name.GetText(), L"HOST0");
    EXPECT_EQ(setup.GetSlot(2).colorIndex, 1);
    EXPECT_EQ(setup.GetSlot(1).colorIndex, 2);
    // Asking for a human's colour changes nothing.
    setup.SwapColor(2, 4);
    EXPECT_EQ(setup.GetSlot(2).colorIndex, 1);
    // Ten seats without a repeated colour use each of the ten colours once.
    bool isTaken[10] = {};
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        EXPECT_FALSE(isTaken[setup.GetSlot(i).colorIndex]) << i;
        isTaken[setup.GetSlot(i).colorIndex] = true;
    }

    EXPECT_EQ(setup.FindSlotByNetworkPlayerID(7), 2);
    EXPECT_EQ(setup.OnPlayerLeft(7), 2);
    EXPECT_EQ(setup.GetSlot(2).status, PlayerSetupSlotStatus::Available);
    // Id 0 is what a local human's seat holds, so it must not match a player who left; otherwise
    // the host's own seat could be freed.
    EXPECT_EQ(setup.OnPlayerLeft(0), -1);
}

// A clashing name gets the first free number, and is shortened only to make room for it.
TEST(PlayerSetupTest, OnlyTheNumberedFormOfAClashingNameIsCut)
{
    PlayerSetup setup = MakeLanHost();
    setup.GetSlot(2).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(2).name = L"AVeryLongPlayerNameOfMany";
    setup.GetSlot(3).status = PlayerSetupSlotStatus::Human;
    // Occupies the first numbered form of "Host", again in different case, so that "Host" has to
    // move on to "Host1".
    setup.GetSlot(3).name = L"host0";
    // An AI seat's name is no clash.
    setup.GetSlot(1).name = L"Robot";
    struct Case
    {
        const wchar_t* name;
        const wchar_t* expected;
    };
    // The first name has 28 letters and stays whole because nobody else uses it. The second has 25
    // and clashes with seat 2, so it keeps 19 letters and the digit makes 20.
    const Case cases[] = {
        {L"ANameLongerThanTwentyLetters", L"ANameLongerThanTwentyLetters"},
        {L"avERYlONGpLAYERnAMEoFmANY", L"avERYlONGpLAYERnAME0"},
        {L"Host", L"Host1"},
        {L"Robot", L"Robot"},
        {L"Ona", L"Ona"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(setup.MakeUniqueName(c.name).GetText(), c.expected) << c.name;
    }
}

// Each step removes one obstacle and keeps the earlier ones removed, so every refusal has a single
// cause. A computer counts as the second player and needs no ready mark.
TEST(PlayerSetupTest, WhenAGameCanStart)
{
    PlayerSetup setup = MakeLanHost();
    setup.GetSlot(1).status = PlayerSetupSlotStatus::Available;
    EXPECT_FALSE(setup.CanStartGame()); // only the host
    setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
    EXPECT_FALSE(setup.CanStartGame()); // the host is not ready
    setup.GetSlot(0).isReadyToStart = true;
    EXPECT_TRUE(setup.CanStartGame());
    // The same seats that could start a moment ago are refused, since a client does not start the
    // game.
    setup.type = PlayerSetupType::MultiPlayerLANClientSkirmish;
    EXPECT_FALSE(setup.CanStartGame());
    // Outside a loaded game an open seat is closed, not given to the computer.
    setup.CloseAvailableSlots();
    EXPECT_EQ(setup.GetSlot(5).status, PlayerSetupSlotStatus::Closed);
}

// At the start of a loaded game an open seat is one whose human nobody took again: its player is in
// the save, so the computer plays it rather than the seat being closed; a closed seat stays closed.
TEST(PlayerSetupTest, ALoadedGamesOpenSeatsGoToTheComputerAtTheStart)
{
    PlayerSetup saved = MakeLanHost();
    saved.GetSlot(1).status = PlayerSetupSlotStatus::Human;
    saved.GetSlot(1).aiDifficulty = PlayerAIDifficulty::Hard;
    saved.GetSlot(2).status = PlayerSetupSlotStatus::Closed;
    RandomStream lobbyStream;
    lobbyStream.Seed(7);
    PlayerSetup lobby;
    // The saved human of seat 1 becomes an open seat that waits for a player, as the status passed
    // here says, while the closed seat 2 is carried over.
    lobby.SetUpHostLoadSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, saved,
                                 PlayerSetupSlotStatus::Available, lobbyStream);
    ASSERT_EQ(lobby.GetSlot(1).status, PlayerSetupSlotStatus::Available);
    lobby.CloseAvailableSlots();
    EXPECT_EQ(lobby.GetSlot(1).status, PlayerSetupSlotStatus::AI);
    EXPECT_EQ(lobby.GetSlot(1).aiDifficulty, PlayerAIDifficulty::Hard) << "the seat keeps what the save held";
    EXPECT_EQ(lobby.GetSlot(2).status, PlayerSetupSlotStatus::Closed);
}

TEST(PlayerSetupTest, TheSetupComesBackFromItsArchiveAndTenSeatsOnly)
{
    Testing::TemporaryFolder folder;
    PlayerSetup setup = MakeLanHost();
    setup.GetSlot(1).aiDifficulty = PlayerAIDifficulty::Nightmare;
    setup.GetSlot(1).actualRace = L"Player_Sorr";
    setup.gameType = 3;
    const std::wstring path = folder.GetWidePath() + L"/setup.txt";
    // A text archive, so that the seat count can be found and edited in the file further down.
    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForWrite(path.c_str(), FileArchiveSystem::KIND_TEXT, false);
    pArchive->WriteBlock(L"playerSetup", setup);
    // The archive is closed before the same path is opened for reading.
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);

    PlayerSetup loaded;
    pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
    pArchive->ReadBlock(L"playerSetup", loaded);
    EXPECT_FALSE(pArchive->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    EXPECT_EQ(loaded.type, PlayerSetupType::MultiPlayerLANHostSkirmish);
    EXPECT_EQ(loaded.gameType, 3);
    EXPECT_EQ(loaded.GetSlot(1).aiDifficulty, PlayerAIDifficulty::Nightmare);
    EXPECT_STREQ(loaded.GetSlot(1).actualRace, L"Player_Sorr");
    EXPECT_STREQ(loaded.GetSlot(0).name.GetText(), L"Host");
    EXPECT_FALSE(loaded.GetSlot(9).canBeAvailable);
    // MakeLanHost never set this status itself; it only ruled out that the seat be open.
    EXPECT_EQ(loaded.GetSlot(9).status, PlayerSetupSlotStatus::Closed);

    std::string text;
    {
        // Binary mode keeps the bytes as they were written, so the edit below is the only
        // difference. The block closes the file before it is written again.
        std::ifstream file(folder.GetPath() + "/setup.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const size_t at = text.find("slotCount 10");
    ASSERT_NE(at, std::string::npos);
    // Both texts are 12 characters long, so nothing after the count moves.
    text.replace(at, 12, "slotCount 12");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(folder.GetPath() + "/setup.txt", std::ios::binary) << text;
    PlayerSetup broken;
    pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), false);
    {
        // A count that differs from the fixed number of seats is reported once and marks the
        // archive as failed.
        ExpectedReports count;
        pArchive->ReadBlock(L"playerSetup", broken);
        EXPECT_EQ(count.GetExpressions(), (std::vector<std::wstring>{L"elementCount == data->Size()"}));
    }
    EXPECT_TRUE(pArchive->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
}

TEST(PlayerSetupTest, DifficultyTuningWithItsNeutralValueOutsideTheRange)
{
    EXPECT_EQ(GetAIPlanetIncomeScalar(PlayerAIDifficulty::Hard), 1.5f);
    EXPECT_EQ(GetAIResourceIncomeScalar(PlayerAIDifficulty::Impossible), 6.0f);
    EXPECT_EQ(GetAIMarketWaitSeconds(PlayerAIDifficulty::Unfair), 20.0f);
    EXPECT_TRUE(GetAIPlanetModuleFlag(PlayerAIDifficulty::Nightmare));
    // Starts after the valid lookups, so the count of three covers one report for each value
    // outside the range. Each lookup still returns something: 40 seconds, a share of 1, or a null
    // name.
    ExpectedReports outside;
    EXPECT_EQ(GetAIMarketWaitSeconds(static_cast<PlayerAIDifficulty::Enum>(6)), 40.0f);
    EXPECT_EQ(GetAIBonusShare(static_cast<PlayerAIDifficulty::Enum>(-1)), 1.0f);
    EXPECT_EQ(PlayerAIDifficulty::ToString(static_cast<PlayerAIDifficulty::Enum>(9)), nullptr);
    EXPECT_EQ(outside.GetCount(), 3);
}

} // namespace
} // namespace Yarv
