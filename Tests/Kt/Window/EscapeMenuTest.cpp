/*
 * Checks the rules behind the escape menu, the game-over window and the playback panel without
 * opening a window: the table tests pass plain values to static or free functions and compare what
 * comes back. The network status cases start from one healthy remote player and change a few
 * facts, which shows the rule that wins when several could apply. The key tests run a real
 * UserActionSystem against an environment that records its requests as strings. That list is
 * cleared before each press made through the fixture's helper, while the pause state carries over
 * from one press to the next.
 */
#include "Engine/Network/Client.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/Render/Color.h"
#include "Engine/String/String.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/Types/TogglePausedCommand.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/GameOverWindow.h"
#include "Kt/Window/HUDWindows/PlaybackWindow.h"
#include "Kt/Window/Screens/EscapeMenuNetworkStatusContentWindow.h"
#include "Kt/Window/Screens/EscapeMenuSaveGameContentWindow.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Status = EscapeMenuNetworkStatusContentWindow::Status;
using PlayerAction = EscapeMenuNetworkStatusContentWindow::PlayerAction;

// The expected names fit a reading from left to right in which separators, colons and control
// characters become underscores, and so does a dot that comes first or follows a dot already
// written. For "../../outside" the first dot becomes "_", the second stays because it now follows
// "_", the slash becomes "_", the third dot stays, the fourth follows a dot and becomes "_", and
// the last slash adds another: "_._.__outside".
TEST(EscapeMenuSaveTabTest, ATypedNameBecomesABareFileNameOrNothing)
{
    // The table keeps a bare pointer into sixtyFour, so this string has to outlive the loop. The
    // pair pins the length limit: 64 characters are cut to 63.
    const std::wstring sixtyFour(64, L'a');
    const std::wstring sixtyThree(63, L'a');
    struct Case
    {
        const wchar_t* typed;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"Empire at dawn", L"Empire at dawn"},
        {L"  padded  ", L"padded"},
        {L"../../outside", L"_._.__outside"},
        {L"a..b", L"a._b"},
        {L"...", L"_._"},
        {L".hidden", L"_hidden"},
        {L"v1.2 final", L"v1.2 final"},
        {L"dir/name", L"dir_name"},
        {L"dir\\name", L"dir_name"},
        {L"C:name", L"C_name"},
        {L"tab\tand\x7F", L"tab_and_"},
        {L"", L""},
        {L"    ", L""},
        {sixtyFour.c_str(), sixtyThree},
        {L"Ümlaut ß", L"Ümlaut ß"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.typed));
        const std::wstring safe = EscapeMenuSaveGameContentWindow::MakeSafeFileName(c.typed);
        EXPECT_EQ(Testing::ToNarrow(safe.c_str()), Testing::ToNarrow(c.expected.c_str()));
        // Blank input yields an empty name, which means there is nothing to save under, so the
        // validity check covers just the names that remain. It ties the two classes together: what
        // the menu produces, the save system must accept.
        if (!safe.empty())
        {
            EXPECT_TRUE(GameSaveSystem::IsValidSaveName(safe.c_str()));
        }
    }
    EXPECT_EQ(EscapeMenuSaveGameContentWindow::MakeSafeFileName(nullptr), L"");
}

// The baseline for the status and action tables: a seated player with a valid id whose last report
// is 100 ticks old (1000 - 900). That age alone does not count as lagging, because the lag flags
// are separate facts. Changing a value here shifts the meaning of every case that does not
// override it.
NetworkStatusFacts RemotePlayer()
{
    NetworkStatusFacts facts;
    facts.hasPlayer = true;
    facts.networkId = 7;
    facts.hasSlotForNetworkId = true;
    facts.hasReceivedHostTicks = true;
    facts.clientInfo.lastKnownTick = 900;
    facts.localTick = 1000;
    return facts;
}

TEST(EscapeMenuNetworkStatusTest, EachRowsStatusIsTheFirstRuleThatApplies)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one edits a
        // fresh copy of the baseline, so no case affects the next.
        void (*change)(NetworkStatusFacts&);
        Status expected;
    };
    const Case cases[] = {
        {"a remote player who reports", [](NetworkStatusFacts&) {}, Status::Ok},
        {"no ticks from the host yet", [](NetworkStatusFacts& f) { f.hasReceivedHostTicks = false; }, Status::Loading},
        {"the local row needs no host ticks",
         [](NetworkStatusFacts& f)
         {
             // Same missing host ticks as in the case above, yet Ok instead of Loading: the local
             // row is exempt from that rule.
             f.hasReceivedHostTicks = false;
             f.isLocalPlayerRow = true;
         },
         Status::Ok},
        {"lagging", [](NetworkStatusFacts& f) { f.clientInfo.isLagging = true; }, Status::Lagging},
        {"migrating before lagging",
         [](NetworkStatusFacts& f)
         {
             // Both flags are set on purpose, so the result shows that migrating is tested before
             // lagging.
             f.clientInfo.isLagging = true;
             f.clientInfo.isMigrating = true;
         },
         Status::Migrating},
        {"no tick yet", [](NetworkStatusFacts& f) { f.clientInfo.lastKnownTick = 0; }, Status::Loading},
        {"a dropped seat",
         [](NetworkStatusFacts& f)
         {
             // The zero tick alone would give Loading, as in the case above. Expecting
             // Disconnected shows that the invalid id is tested first.
             f.networkId = GameProtocol::INVALID_PLAYER_ID;
             f.clientInfo.lastKnownTick = 0;
         },
         Status::Disconnected},
        {"the new host sees a rejoined player",
         [](NetworkStatusFacts& f)
         {
             // An invalid id would mean Disconnected in normal play. During a migration the new
             // host judges a row by whether the player has connected to it, so this one is Ok.
             f.isMigrationInProgress = true;
             f.isNewHost = true;
             f.isConnectedToNewHost = true;
             f.networkId = GameProtocol::INVALID_PLAYER_ID;
         },
         Status::Ok},
        {"the new host waits for a player",
         [](NetworkStatusFacts& f)
         {
             f.isMigrationInProgress = true;
             f.isNewHost = true;
         },
         Status::Migrating},
        {"a waiting client's own row",
         [](NetworkStatusFacts& f)
         {
             // Without isNewHost this machine is itself waiting, so its own row shows Migrating,
             // while the next case shows the other rows as Disconnected.
             f.isMigrationInProgress = true;
             f.isLocalPlayerRow = true;
         },
         Status::Migrating},
        {"a waiting client sees the others gone", [](NetworkStatusFacts& f) { f.isMigrationInProgress = true; },
         Status::Disconnected},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NetworkStatusFacts facts = RemotePlayer();
        c.change(facts);
        EXPECT_EQ(EscapeMenuNetworkStatusContentWindow::GetStatus(facts), c.expected);
    }
}

// The allowed action depends on who is looking as well as on the row: a host may drop, a new host
// may drop those not yet back, and a waiting client may only give up its own wait.
TEST(EscapeMenuNetworkStatusTest, OnlyTheHostDropsAndOnlyAPlayerTheHostFoundLagging)
{
    struct Case
    {
        const char* name;
        void (*change)(NetworkStatusFacts&);
        PlayerAction expected;
    };
    const Case cases[] = {
        {"the host, a lagging player",
         [](NetworkStatusFacts& f)
         {
             // The action reads isLaggingBehind, a different fact from clientInfo.isLagging, which
             // decides the displayed status.
             f.isHost = true;
             f.isLaggingBehind = true;
         },
         PlayerAction::DropLaggingPlayer},
        {"the host, a player in step", [](NetworkStatusFacts& f) { f.isHost = true; }, PlayerAction::None},
        {"a client sees a lagging player", [](NetworkStatusFacts& f) { f.isLaggingBehind = true; }, PlayerAction::None},
        {"the host, a seat already dropped",
         [](NetworkStatusFacts& f)
         {
             // Host and lag would allow a drop, but an invalid id leaves nobody to disconnect, so
             // no action is offered.
             f.isHost = true;
             f.isLaggingBehind = true;
             f.networkId = GameProtocol::INVALID_PLAYER_ID;
         },
         PlayerAction::None},
        {"a row without a player",
         [](NetworkStatusFacts& f)
         {
             f.hasPlayer = false;
             f.isHost = true;
             f.isLaggingBehind = true;
         },
         PlayerAction::None},
        {"the new host, a player not back",
         [](NetworkStatusFacts& f)
         {
             f.isMigrationInProgress = true;
             f.isNewHost = true;
         },
         PlayerAction::DropMigratingPlayer},
        {"the new host, a player back",
         [](NetworkStatusFacts& f)
         {
             f.isMigrationInProgress = true;
             f.isNewHost = true;
             // Being connected to the new host is the single difference from the case above, and
             // it is what withdraws the drop.
             f.isConnectedToNewHost = true;
         },
         PlayerAction::None},
        {"a waiting client's own row",
         [](NetworkStatusFacts& f)
         {
             f.isMigrationInProgress = true;
             f.isLocalPlayerRow = true;
         },
         PlayerAction::CancelMigration},
        {"a waiting client that stopped waiting",
         [](NetworkStatusFacts& f)
         {
             f.isMigrationInProgress = true;
             f.isLocalPlayerRow = true;
             // Once cancelled, the wait cannot be cancelled a second time, so the row offers
             // nothing.
             f.isMigrationCancelled = true;
         },
         PlayerAction::None},
        {"no lag drop during a migration",
         [](NetworkStatusFacts& f)
         {
             // The same two flags give DropLaggingPlayer in the first case; a migration in
             // progress overrides them.
             f.isMigrationInProgress = true;
             f.isHost = true;
             f.isLaggingBehind = true;
         },
         PlayerAction::None},
        {"the developer switch forces the first action", [](NetworkStatusFacts& f) { f.forcedActionCounter = 1; },
         PlayerAction::DropLaggingPlayer},
        {"a forced count wraps at four",
         [](NetworkStatusFacts& f)
         {
             // With a count of 1 the baseline gets a drop although it is neither host nor lagging,
             // so the counter alone causes it. At 4 the host and lag flags are set as well, and
             // the expected drop is what the ordinary rules give for them.
             f.forcedActionCounter = 4;
             f.isHost = true;
             f.isLaggingBehind = true;
         },
         PlayerAction::DropLaggingPlayer},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NetworkStatusFacts facts = RemotePlayer();
        c.change(facts);
        EXPECT_EQ(EscapeMenuNetworkStatusContentWindow::GetAction(facts), c.expected);
    }
}

TEST(EscapeMenuNetworkStatusTest, ComputerSpeedReadsTheShareOfATickAndItsColourStop)
{
    struct Case
    {
        // In seconds, with a tick lasting 0.01. The value runs linearly from 0 at a tenth of a
        // tick to 100 at two ticks: 0.01 is one tick, so (1 - 0.1) / 1.9 is 0.4737 and prints as
        // 47, and 0.0105 gives 0.95 / 1.9, exactly half.
        float averageTickUpdateTime;
        const wchar_t* text;
        float colourFraction;
    };
    // A tenth of a tick or less reads 0 in the positive colour, two ticks or more 100 in the
    // negative one; one tick lies at (2 - 1) / 1.9 of the way to the positive end.
    const Case cases[] = {
        {0.0005f, L"0", 1.0f},  {0.001f, L"0", 1.0f},  {0.01f, L"47", 0.5263158f},
        {0.0105f, L"50", 0.5f}, {0.02f, L"100", 0.0f}, {0.03f, L"100", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.averageTickUpdateTime);
        wchar_t text[32];
        String::Format(StringBuffer(text, 32), L"%.0f",
                       EscapeMenuNetworkStatusContentWindow::GetComputerSpeedValue(c.averageTickUpdateTime));
        EXPECT_EQ(Testing::ToNarrow(text), Testing::ToNarrow(c.text));
        // The colour fraction runs against the value: 1 - 0.4737 is 0.5263 for one tick. Both ends
        // are clamped, so 0.0005 and 0.001 give the same result.
        EXPECT_NEAR(EscapeMenuNetworkStatusContentWindow::GetComputerSpeedColorFraction(c.averageTickUpdateTime),
                    c.colourFraction, 1e-5f);
    }
}

TEST(EscapeMenuNetworkStatusTest, DelayIsHalfTheRoundTripInMillisecondsColouredFromFiftyToAThousand)
{
    const Color negative(1.0f, 0.0f, 0.0f, 1.0f);
    const Color warning(1.0f, 1.0f, 0.0f, 1.0f);
    const Color positive(0.0f, 1.0f, 0.0f, 1.0f);
    struct Case
    {
        float latency;
        const char* text;
        Color color;
    };
    // Latency is the round trip in seconds: 1.05 halves to 0.525, shown as 525. That is the
    // midpoint of 50 and 1000, so it hits the warning colour exactly, while 25 and 2500 lie
    // outside the range and keep the end colours.
    const Case cases[] = {
        {0.05f, "25", positive},  {0.1f, "50", positive},   {1.05f, "525", warning},
        {2.0f, "1000", negative}, {5.0f, "2500", negative},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.latency);
        const LatencyDisplay display = FormatLatency(c.latency, 0.5f, negative, warning, positive);
        EXPECT_EQ(Testing::ToNarrow(display.text.GetText()), c.text);
        EXPECT_NEAR(display.color.r, c.color.r, 1e-4f);
        EXPECT_NEAR(display.color.g, c.color.g, 1e-4f);
        EXPECT_NEAR(display.color.b, c.color.b, 1e-4f);
        // The requested alpha of 0.5 is expected here, not the 1.0 that the three input colours
        // carry.
        EXPECT_NEAR(display.color.a, 0.5f, 1e-4f);
    }
}

TEST(EscapeMenuNetworkStatusTest, TheWaitIsHowFarThePlayersLastReportLiesBehindThisMachine)
{
    // The clock is the tick count: a player whose last report is 1250 ticks old has kept this
    // machine waiting 12.5 seconds.
    struct Case
    {
        int32_t localTick;
        int32_t lastKnownTick;
        float seconds;
    };
    // A report ahead of the local clock (900 against 1000) gives no wait instead of a negative
    // one. A last tick of -1 also gives 0, whereas tick 0 counts as a real report: 100 ticks later
    // the wait is 1 second.
    const Case cases[] = {
        {2250, 1000, 12.5f}, {1000, 1000, 0.0f}, {900, 1000, 0.0f}, {500, -1, 0.0f}, {100, 0, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.localTick);
        EXPECT_FLOAT_EQ(EscapeMenuNetworkStatusContentWindow::GetWaitedSeconds(c.localTick, c.lastKnownTick),
                        c.seconds);
    }
}

TEST(GameOverWindowTest, TheVerdictFollowsTheResultAndItsKindWithTheDiplomaticDefeatForAnythingElse)
{
    PlayerDataDef::GameOverWindowData data;
    // Eight distinct ids, so that a wrong choice shows at once: W or L for the result, M or D for
    // the kind, S or P for status or phrase.
    data.hasWonMilitaryStatusFormatStringId = L"WMS";
    data.hasWonMilitaryPhraseStringId = L"WMP";
    data.hasLostMilitaryStatusFormatStringId = L"LMS";
    data.hasLostMilitaryPhraseStringId = L"LMP";
    data.hasWonDiplomaticStatusFormatStringId = L"WDS";
    data.hasWonDiplomaticPhraseStringId = L"WDP";
    data.hasLostDiplomaticStatusFormatStringId = L"LDS";
    data.hasLostDiplomaticPhraseStringId = L"LDP";
    struct Case
    {
        int result;
        int kind;
        const wchar_t* status;
        const wchar_t* phrase;
    };
    // Kind 1 selects the military texts and kind 2 the diplomatic ones. An unknown kind (0 or 3)
    // or an undecided result falls back to LDS and LDP, even when the result is a win.
    const Case cases[] = {
        {IPlayer::GAME_RESULT_WON, 1, L"WMS", L"WMP"},       {IPlayer::GAME_RESULT_LOST, 1, L"LMS", L"LMP"},
        {IPlayer::GAME_RESULT_WON, 2, L"WDS", L"WDP"},       {IPlayer::GAME_RESULT_LOST, 2, L"LDS", L"LDP"},
        {IPlayer::GAME_RESULT_WON, 0, L"LDS", L"LDP"},       {IPlayer::GAME_RESULT_LOST, 3, L"LDS", L"LDP"},
        {IPlayer::GAME_RESULT_UNDECIDED, 1, L"LDS", L"LDP"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.result) + "/" + std::to_string(c.kind));
        // Starting from null lets the assertions below prove that the function set both pointers
        // before they are dereferenced.
        const std::wstring* pStatus = nullptr;
        const std::wstring* pPhrase = nullptr;
        GameOverWindow::ChooseTextIds(data, c.result, c.kind, pStatus, pPhrase);
        ASSERT_NE(pStatus, nullptr);
        ASSERT_NE(pPhrase, nullptr);
        EXPECT_EQ(*pStatus, c.status);
        EXPECT_EQ(*pPhrase, c.phrase);
    }
}

// The callback through which the search asks about a seat. The context must point to a vector of
// int, since the cast from void* cannot check it.
bool IsSeatInUse(int index, void* pContext)
{
    const std::vector<int>& seats = *static_cast<const std::vector<int>*>(pContext);
    for (const int seat : seats)
    {
        if (seat == index)
        {
            return true;
        }
    }
    return false;
}

TEST(PlaybackWindowTest, ThePlayerButtonStepsToTheNextSeatInUseWrappingThroughNine)
{
    struct Case
    {
        std::vector<int> seats;
        int active;
        bool isForward;
        int expected;
    };
    // Going forward from 7 the search passes 8 and 9 and wraps to 0; going back from 0 it wraps to
    // 9 and stops at 7. A full circle includes the starting seat, so a lone player 4 finds itself.
    // With no seat in use the answer is -1, and -1 is also accepted as a start.
    const Case cases[] = {
        {{0, 3, 7}, 0, true, 3}, {{0, 3, 7}, 7, true, 0}, {{0, 3, 7}, 0, false, 7}, {{0, 3, 7}, 3, false, 0},
        {{4}, 4, true, 4},       {{}, 2, true, -1},       {{9}, -1, true, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.active) + (c.isForward ? " forward" : " back"));
        // The case is const while the context parameter is a plain void*, so the callback gets the
        // address of a mutable copy that lives through the call.
        std::vector<int> seats = c.seats;
        EXPECT_EQ(PlaybackWindow::FindNextPlayerIndex(c.active, c.isForward, &IsSeatInUse, &seats), c.expected);
    }
}

TEST(PlaybackWindowTest, TheTimeStatusReadsElapsedAndTotalAsHoursMinutesSeconds)
{
    // Times are ticks, 100 to the second, and the remainder is cut off: 12345 is 123.45 seconds,
    // shown as 0:02:03. Below, 366000 is 3660 seconds, or 1:01:00. Hours are not padded.
    EXPECT_EQ(Testing::ToNarrow(PlaybackWindow::FormatTimeStatus(0, 12345).c_str()), "0:00:00 (0:02:03)");
    EXPECT_EQ(Testing::ToNarrow(PlaybackWindow::FormatTimeStatus(366000, 372000).c_str()), "1:01:00 (1:02:00)");
}

// What the pause, speed and menu keys ask of the game, recorded.
class GameControlEnvironment : public UserActionSystem::Environment
{
public:
    // The type of the command is found by a dynamic cast, and the player index it carries goes
    // into the text, so a test can see on whose behalf the command was sent.
    void SendCommand(Command& command) override
    {
        if (const auto* pToggle = dynamic_cast<const TogglePausedCommand*>(&command))
        {
            calls.push_back("toggle-paused-command player=" + std::to_string(pToggle->playerIndex));
        }
        else
        {
            calls.push_back("other command");
        }
    }
    void PostGameEvent(GameEventType::Enum, const wchar_t*) override {}
    bool IsShiftDown() const override { return false; }
    // The index that must reappear in the recorded pause command as "player=2".
    int GetLocalPlayerIndex() const override { return 2; }
    bool IsPlayingBackRecord() const override { return isPlayingBack; }
    int GetInputUpdateCount() const override { return 0; }
    bool GetBoolSetting(int) const override { return false; }
    const Galaxy* GetGalaxy() const override { return nullptr; }
    bool IsDebugMenuOpen() const override { return false; }
    int GetClientConnectStatus() const override { return connectStatus; }
    bool IsGamePaused() const override { return isPaused; }
    // The state is really changed here, because the next press reads it through IsGamePaused to
    // decide between pausing and unpausing.
    void ChangePaused(bool pause) override
    {
        isPaused = pause;
        calls.push_back(pause ? "pause" : "unpause");
    }
    void ChangeGameSpeed(bool faster) override { calls.push_back(faster ? "faster" : "slower"); }
    void ToggleEscapeMenu(int tab) override { calls.push_back("escape menu " + std::to_string(tab)); }
    bool IsKeyboardCaptured() const override { return isKeyboardCaptured; }

    int connectStatus = ClientConnectStatus::Disconnected;
    bool isPaused = false;
    bool isPlayingBack = false;
    bool isKeyboardCaptured = false;
    std::vector<std::string> calls;
};

class GameControlActionTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Actions.SetEnvironment(&m_Environment); }
    // Takes the environment away again, so the action system holds no pointer to it when the
    // fixture's members are destroyed.
    void TearDown() override { m_Actions.SetEnvironment(nullptr); }

    // Passes true to mark the input as a typed key; the last test calls the action system directly
    // with false for a button. The list is returned as a copy, so a later press cannot alter it.
    std::vector<std::string> Perform(UserInputID::Enum id)
    {
        m_Environment.calls.clear();
        m_Actions.Perform(id, true);
        return m_Environment.calls;
    }

    GameControlEnvironment m_Environment;
    UserActionSystem m_Actions;
};

using Calls = std::vector<std::string>;

TEST_F(GameControlActionTest, PauseTogglesHereAloneButAsksEveryMachineInANetworkGame)
{
    EXPECT_EQ(Perform(UserInputID::ActionTogglePaused), Calls{"pause"});
    EXPECT_EQ(Perform(UserInputID::ActionTogglePaused), Calls{"unpause"});
    m_Environment.connectStatus = ClientConnectStatus::Connected;
    EXPECT_EQ(Perform(UserInputID::ActionTogglePaused), Calls{"toggle-paused-command player=2"});
    // While connected, the press only sends a command, and the local state must stay unpaused. In
    // the Connecting state that follows, neither path is taken and nothing is recorded.
    EXPECT_FALSE(m_Environment.isPaused);
    m_Environment.connectStatus = ClientConnectStatus::Connecting;
    EXPECT_EQ(Perform(UserInputID::ActionTogglePaused), Calls{});
}

TEST_F(GameControlActionTest, SpeedKeysActOnlyWithoutAHostAndTheMenuKeysOpenTheirTabs)
{
    EXPECT_EQ(Perform(UserInputID::ActionIncreaseGameSpeed), Calls{"faster"});
    EXPECT_EQ(Perform(UserInputID::ActionDecreaseGameSpeed), Calls{"slower"});
    EXPECT_EQ(Perform(UserInputID::ActionOpenGameMenuScreen), Calls{"escape menu 0"});
    EXPECT_EQ(Perform(UserInputID::ActionOpenNetworkStatusScreen), Calls{"escape menu 3"});
    // Both speed keys fall silent on a connected machine, although the same presses were recorded
    // above while it was disconnected.
    m_Environment.connectStatus = ClientConnectStatus::Connected;
    EXPECT_EQ(Perform(UserInputID::ActionIncreaseGameSpeed), Calls{});
    EXPECT_EQ(Perform(UserInputID::ActionDecreaseGameSpeed), Calls{});
    // A record played back keeps its pace through the playback panel, not the keys.
    m_Environment.connectStatus = ClientConnectStatus::Disconnected;
    m_Environment.isPlayingBack = true;
    EXPECT_EQ(Perform(UserInputID::ActionIncreaseGameSpeed), Calls{});
    // Playback blocks the speed keys but not the pause, which acts locally because the machine is
    // disconnected again.
    EXPECT_EQ(Perform(UserInputID::ActionTogglePaused), Calls{"pause"});
}

TEST_F(GameControlActionTest, WhileANameIsTypedOnlyTheMenuKeyActs)
{
    m_Environment.isKeyboardCaptured = true;
    EXPECT_EQ(Perform(UserInputID::ActionTogglePaused), Calls{});
    EXPECT_EQ(Perform(UserInputID::ActionIncreaseGameSpeed), Calls{});
    EXPECT_EQ(Perform(UserInputID::ActionOpenNetworkStatusScreen), Calls{});
    EXPECT_EQ(Perform(UserInputID::ActionOpenGameMenuScreen), Calls{"escape menu 0"});
    // A button press is no typed key.
    m_Environment.calls.clear();
    // Keyboard capture is still on, so the recorded pause shows that capture holds back typed keys
    // and not buttons. This call bypasses the helper, hence the explicit clear before it.
    m_Actions.Perform(UserInputID::ActionTogglePaused, false);
    EXPECT_EQ(m_Environment.calls, Calls{"pause"});
}

} // namespace
} // namespace Yarv
