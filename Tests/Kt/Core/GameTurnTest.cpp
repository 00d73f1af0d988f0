#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Command/Types/TogglePausedMessageCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameUserInput.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Yarv
{

namespace
{

PlayerSetup MakeTwoSeatSetup(PlayerSetupType::Enum type)
{
    PlayerSetup setup;
    setup.type = type;
    setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(0).isReadyToStart = true;
    setup.GetSlot(0).name = L"Local";
    setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
    return setup;
}

} // namespace

// A host on 127.0.0.1 with its own client and a computer player, its game started through the
// start-game command like any network game.
class GameTurnTest : public Testing::NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Game = std::make_unique<Game>();
        m_Game->GetNetworkSystem().SetHostPort(GetFreePort());
        m_Game->GetPlayerSetup() = MakeTwoSeatSetup(PlayerSetupType::MultiPlayerLANHostSkirmish);
        m_Game->GetPlayerSetup().GetSlot(0).status = PlayerSetupSlotStatus::Available;
        ASSERT_TRUE(m_Game->GetGameSetup().HostGame(L"Turns", L"", NetworkGameContext::HostNewGame, false));
        ASSERT_TRUE(Run([&]() { return m_Game->GetLocalSlot() == 0; }));
        m_Game->GetPlayerSetup().GetSlot(0).isReadyToStart = true;
        ASSERT_TRUE(m_Game->GetGameSetup().StartGame());
        ASSERT_TRUE(Run([&]() { return m_Game->IsSimulationStarted(); }));
    }

    void TearDown() override
    {
        if (m_Game->IsGameCreated())
        {
            m_Game->ReleaseGame(false);
        }
        m_Game->GetNetworkSystem().ShutDown();
        m_Game.reset();
        g_TimeSystem.SetGameTime(0, 0.0);
        NetTest::TearDown();
    }

    bool Run(const std::function<bool()>& condition)
    {
        return PumpUntil(
            [&]()
            {
                m_Game->Update(0.0f);
                return condition();
            });
    }

    // One update as the game runs it, with the turn state just before the host's turn.
    void Step(int& queuedBeforeTurn, bool& isTurnSent)
    {
        CommandSystem& commands = m_Game->GetCommandSystem();
        // One pass of the sockets, waiting a moment for the turn on its way back.
        PumpUntil([]() { return false; }, 1);
        m_Game->GetNetworkSystem().Update();
        queuedBeforeTurn = m_Game->GetServerUpdateState().ticksQueued;
        const int sent = commands.GetSentCount(CommandID::UPDATE_SIMULATION);
        m_Game->UpdateSimulation();
        isTurnSent = commands.GetSentCount(CommandID::UPDATE_SIMULATION) > sent;
    }

    // The string table is not loaded here: the pause notices' look-ups are reported, and only those.
    void ExpectOnlyStringLookUpReports()
    {
        for (const std::wstring& expression : m_Reports.GetExpressions())
        {
            EXPECT_EQ(expression, L"m_HasStartedUp");
        }
    }

    Testing::ExpectedReports m_Reports;
    std::unique_ptr<Game> m_Game;
};

// Nobody behind and nobody lagging: a turn goes out in every step that starts with five or fewer
// released ticks not yet run, and in no other; every machine reports before each hundredth tick.
TEST_F(GameTurnTest, TheHostSendsATurnWheneverFiveOrFewerTicksAreQueued)
{
    int turns = 0;
    while (g_TimeSystem.GetTick() < 301)
    {
        int queued = 0;
        bool isTurnSent = false;
        Step(queued, isTurnSent);
        ASSERT_EQ(isTurnSent, queued <= 5) << "with " << queued << " ticks queued at tick " << g_TimeSystem.GetTick();
        turns += isTurnSent ? 1 : 0;
        ASSERT_LT(turns, 1000);
    }
    EXPECT_GE(m_Game->GetServerUpdateState().totalReleasedTicks, 300);
    EXPECT_EQ(m_Game->GetCommandSystem().GetSentCount(CommandID::SIMULATION_UPDATED), 4) << "ticks 0, 100, 200, 300";
    // One seat holds a network player: one client information broadcast, the next one 5 s later.
    EXPECT_EQ(m_Game->GetCommandSystem().GetSentCount(CommandID::UPDATE_PLAYER_CLIENT_INFO), 1);
    EXPECT_EQ(m_Game->GetPlayerSimulation(0).clientInfo.lastKnownTick, -1) << "sent before the first report";
    EXPECT_TRUE(Run([&]() { return m_Game->GetPlayerSimulation(0).lastKnownTick == 300; }))
        << "the host's own report reaches it like any other";
}

// A client with more than a hundred ticks queued runs two per update until it is back to a
// hundred, then one.
TEST_F(GameTurnTest, AClientFarBehindRunsTwoTicksPerUpdate)
{
    ServerUpdateState& state = m_Game->GetServerUpdateState();
    state.ticksQueued = 103;
    const int start = g_TimeSystem.GetTick();
    const int expectedTicks[] = {2, 2, 1, 1};
    int tick = start;
    for (int ticks : expectedTicks)
    {
        m_Game->UpdateClientSimulation();
        EXPECT_EQ(g_TimeSystem.GetTick() - tick, ticks);
        tick = g_TimeSystem.GetTick();
    }
    EXPECT_EQ(state.ticksQueued, 97);
    EXPECT_EQ(state.history.GetRecent(0), ServerUpdateState::HISTORY_ONE_TICK);
    EXPECT_EQ(state.history.GetRecent(3), ServerUpdateState::HISTORY_TWO_TICKS);

    state.ticksQueued = 0;
    m_Game->UpdateClientSimulation();
    EXPECT_EQ(g_TimeSystem.GetTick(), tick);
    EXPECT_EQ(state.history.GetRecent(0), ServerUpdateState::HISTORY_WAITED);
}

// The user-action statistic is counted on the local player's machine, from the inputs it acts on
// while a galaxy runs, and the player's own tick reports, looped back through the host, leave it
// as it is.
TEST(GameUserActionsTest, TheLocalPlayersUserActionsAreCountedAndItsOwnReportsKeepThem)
{
    float counted = -1.0f;
    float otherCounted = -1.0f;
    float atEnd = -1.0f;
    int reports = 0;
    Determinism::Harness::Options options{4711, 0, Determinism::Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    options.script = [&](Game& game, int tick)
    {
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        const int local = game.GetActivePlayerIndex();
        if (tick == 5)
        {
            GameUserInputHandler handler(game);
            for (int i = 0; i < 3; ++i)
            {
                handler.OnUserActionCounted();
            }
            counted = PlayerStats::GetPlayerMiscStat(players, local, PlayerStats::USER_ACTIONS_STAT);
            otherCounted = PlayerStats::GetPlayerMiscStat(players, local == 0 ? 1 : 0, PlayerStats::USER_ACTIONS_STAT);
        }
        if (tick == 250)
        {
            atEnd = PlayerStats::GetPlayerMiscStat(players, local, PlayerStats::USER_ACTIONS_STAT);
            reports = game.GetCommandSystem().GetExecutedCount(CommandID::SIMULATION_UPDATED);
        }
    };
    Determinism::Harness harness(options);
    harness.RunNewGame(251);
    EXPECT_EQ(counted, 3.0f);
    EXPECT_EQ(otherCounted, 0.0f);
    EXPECT_EQ(atEnd, 3.0f) << "after " << reports << " reports";
}

// A pause holds the host's turns back until it ends; each player has ten, and the eleventh is
// refused.
TEST_F(GameTurnTest, PausesHoldTurnsAndRunOutAtTheLimit)
{
    m_Game->ToggleIsMultiPlayerPaused(0);
    ASSERT_TRUE(Run([&]() { return m_Game->IsPaused(); }));
    const int sent = m_Game->GetCommandSystem().GetSentCount(CommandID::UPDATE_SIMULATION);
    for (int i = 0; i < 50; ++i)
    {
        m_Game->Update(0.0f);
    }
    EXPECT_EQ(m_Game->GetCommandSystem().GetSentCount(CommandID::UPDATE_SIMULATION), sent);
    m_Game->ToggleIsMultiPlayerPaused(0);
    ASSERT_TRUE(Run([&]() { return !m_Game->IsPaused(); }));
    for (int i = 0; i < 50; ++i)
    {
        m_Game->Update(0.0f);
    }
    EXPECT_GT(m_Game->GetCommandSystem().GetSentCount(CommandID::UPDATE_SIMULATION), sent);

    for (int i = 0; i < 18; ++i)
    {
        m_Game->ToggleIsMultiPlayerPaused(0);
    }
    EXPECT_EQ(m_Game->GetPausesUsed(0), 10);
    EXPECT_FALSE(m_Game->IsMultiPlayerPaused());
    m_Game->ToggleIsMultiPlayerPaused(0);
    EXPECT_FALSE(m_Game->IsMultiPlayerPaused()) << "the eleventh pause";
    EXPECT_EQ(m_Game->GetPausesUsed(0), 10);
    m_Game->ToggleIsMultiPlayerPaused(1);
    EXPECT_TRUE(m_Game->IsMultiPlayerPaused()) << "another player still has pauses";
    ExpectOnlyStringLookUpReports();
}

// Under load the host handles a player's next pause request before its own copy of the message
// about the last one comes back through its client. Each late copy here arrives after the next
// request: the host's pause state and count stay those its requests give, one pause and resume
// after another, then the refused eleventh, and so do they once the real copies have come in.
TEST_F(GameTurnTest, LateCopiesOfTheHostsPauseMessagesLeaveItsPauseStateAsTheRequestsSet)
{
    CommandSystem& commands = m_Game->GetCommandSystem();
    const auto deliverLateCopy = [&commands](bool isPaused)
    {
        TogglePausedMessageCommand message;
        message.isPaused = isPaused;
        message.playerIndex = 1;
        BitStreamArchive stream;
        CommandSystem::CommandHeader header;
        header.commandId = message.GetCommandId();
        header.senderPlayerIndex = 0;
        header.receiveAction = static_cast<int32_t>(ReceiveAction::ExecuteNow);
        header.Save(stream);
        message.Save(stream);
        commands.ReceiveCommandData(stream.GetData(), stream.GetSize(), CommandLink::FromHost());
    };
    const int executedBefore = commands.GetExecutedCount(CommandID::TOGGLE_PAUSED_MESSAGE);
    bool wasPaused = false;
    for (int request = 1; request <= 21; ++request)
    {
        m_Game->ToggleIsMultiPlayerPaused(1);
        deliverLateCopy(wasPaused);
        wasPaused = m_Game->IsMultiPlayerPaused();
        const bool isPauseExpected = request % 2 == 1 && request < 21;
        ASSERT_EQ(m_Game->IsMultiPlayerPaused(), isPauseExpected) << "after request " << request;
        ASSERT_EQ(m_Game->GetPausesUsed(1), std::min((request + 1) / 2, 10)) << "after request " << request;
    }
    // The twenty messages the host sent come back through its own client, in order.
    ASSERT_TRUE(
        Run([&]() { return commands.GetExecutedCount(CommandID::TOGGLE_PAUSED_MESSAGE) >= executedBefore + 41; }));
    EXPECT_FALSE(m_Game->IsMultiPlayerPaused());
    EXPECT_EQ(m_Game->GetPausesUsed(1), 10);
    const int sent = commands.GetSentCount(CommandID::UPDATE_SIMULATION);
    EXPECT_TRUE(Run([&]() { return commands.GetSentCount(CommandID::UPDATE_SIMULATION) > sent; }))
        << "the host releases turns again";
    ExpectOnlyStringLookUpReports();
}

// A single-player game starts through the same start-game command, looped back on this machine,
// and its save command passes a bare file name only.
TEST(GameSinglePlayerTest, ASinglePlayerGameStartsAndSavesThroughTheCommandPath)
{
    g_TimeSystem.SetGameTime(0, 0.0);
    Game game;
    GalaxySetup galaxySetup;
    galaxySetup.scenarioFileName = L"Twin Reach";
    game.GetGameSetup().StartGameWithSetups(galaxySetup, MakeTwoSeatSetup(PlayerSetupType::SinglePlayerSkirmish));
    ASSERT_TRUE(game.IsSimulationStarted());
    EXPECT_EQ(game.GetActivePlayerIndex(), 0);
    EXPECT_EQ(game.GetCommandSystem().GetExecutedCount(CommandID::START_GAME), 1);
    EXPECT_EQ(game.GetGameSetup().GetGalaxySetup().scenarioFileName, L"Twin Reach");

    const wchar_t* const names[] = {L"../Escaped", L"Sub/Dir", L"C:Save", L"Tab\tName", L"", L"Quick"};
    for (const wchar_t* name : names)
    {
        SaveGameCommand save;
        save.fileName = name;
        game.GetCommandSystem().SendCommand(save);
    }
    for (int i = 0; i < 3; ++i)
    {
        game.Update(0.0f);
    }
    EXPECT_EQ(game.GetCommandSystem().GetExecutedCount(CommandID::SAVE_GAME), 1);
    EXPECT_STREQ(game.GetLastSavedGameName(), L"Quick");
    // The one accepted name reached a file once its tick was over.
    EXPECT_TRUE(game.GetSaveSystem().DoesSaveExist(GameSaveType::SavedSinglePlayer, L"Quick"));

    game.GetGameSetup().QuitToFrontEnd();
    EXPECT_FALSE(game.IsGameCreated());
    EXPECT_FALSE(game.IsSimulationStarted());
    g_TimeSystem.SetGameTime(0, 0.0);
}

} // namespace Yarv
