#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/Net.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/InGameChatMessageCommand.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/StartGameCommand.h"
#include "Kt/Command/Types/ToggleAutoAttackCommand.h"
#include "Kt/Command/Types/TogglePausedCommand.h"
#include "Kt/Command/Types/UpdateSimulationCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace LockstepSessionTestSupport
{

// Stands in for the galaxy's work: every tick draws from the simulation stream once, plus once
// for every stop command executed so far. A command that executes at another tick on one machine,
// or not at all, parts that machine's random stream, and with it its checksums, from the others.
class DrawingSystems : public GameSystems
{
public:
    void RunTickStep(Game& game, SimulationTickStep step) override
    {
        GameSystems::RunTickStep(game, step);
        if (step == SimulationTickStep::GALAXY)
        {
            const CommandSystem& commands = game.GetCommandSystem();
            const int draws = 1 + commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP) +
                              commands.GetExecutedCount(CommandID::TOGGLE_AUTO_ATTACK);
            for (int i = 0; i < draws; ++i)
            {
                g_Core.GetDeterministicRandomStream().GetInt(0, 1000);
            }
        }
        else if (step == SimulationTickStep::CHECKSUM)
        {
            states.push_back(g_Core.GetDeterministicRandomStream().GetState());
            checkSums.push_back(game.GetCheckSumSystem().GetCachedCheckSum());
        }
    }

    std::vector<int32_t> states;
    std::vector<int32_t> checkSums;
};

// Something one machine does once its simulation has reached a tick.
struct Action
{
    int peer;
    int tick;
    std::function<void(Game&)> run;
};

struct Session
{
    int peerCount = 2;
    int ticks = 10000;
    std::vector<Action> actions;
    // A machine that leaves the game at a tick, without a word (-1: none).
    int droppingPeer = -1;
    int dropTick = -1;
    std::string folder;
    std::vector<int> ports;
};

// What a machine saw, written by its process for the test to read.
struct PeerResult
{
    bool isWritten = false;
    int failures = 0;
    int stage = 0;
    std::vector<int32_t> states;
    std::vector<int32_t> checkSums;
    bool isSyncErrorDetected = false;
    int syncTick = -1;
    int syncPlayerA = -1;
    int syncPlayerB = -1;
    int chatShown = 0;
    std::string lastSave;
    int executedStartGames = 0;
    int executedDisconnects = 0;
    int playerIndex = -1;
    int pausesUsed[10] = {};
    bool isPaused = false;
    int slotNetworkIds[10] = {};
    int executedStops = 0;
    int executedToggles = 0;
    int floodDropped = 0;
    int recordedCommands = 0;
    int clumps = 0;
};

std::string ResultPath(const Session& session, int peer)
{
    return session.folder + "/peer" + std::to_string(peer) + ".txt";
}

std::string DonePath(const Session& session, int peer)
{
    return session.folder + "/done" + std::to_string(peer);
}

// Written by the host once its own player has taken a seat.
std::string HostSeatedPath(const Session& session)
{
    return session.folder + "/hostSeated";
}

// The bytes a client could put on the wire itself, past its own command system.
void SendRaw(Game& game, const Command& command, ReceiveAction action)
{
    BitStreamArchive stream;
    CommandSystem::CommandHeader header;
    header.commandId = command.GetCommandId();
    header.senderPlayerIndex = game.GetActivePlayerIndex();
    header.receiveAction = static_cast<int32_t>(action);
    header.Save(stream);
    command.Save(stream);
    game.GetNetworkSystem().GetGameClient().SendGameData(stream.GetData(), stream.GetSize());
}

class Peer
{
public:
    Peer(const Session& session, int index) : m_Session(session), m_Index(index)
    {
        m_Game.SetSystems(&m_Systems);
        m_Game.GetNetworkSystem().SetHostPort(session.ports[index]);
    }

    // Until the deadline, each pass reads the sockets and runs one update; false when time ran out.
    bool RunUntil(const std::function<bool()>& condition, double seconds)
    {
        const double deadline = g_TimeSystem.GetRealTime() + seconds;
        while (!condition())
        {
            if (g_TimeSystem.GetRealTime() > deadline)
            {
                return false;
            }
            const int tick = g_TimeSystem.GetTick();
            Testing::PumpSocketsOnce();
            m_Game.Update(Core::UPDATE_STEP);
            RunDueActions();
            if (g_TimeSystem.GetTick() == tick)
            {
                Platform::Net::WaitForEvents(1);
            }
        }
        return true;
    }

    int Run()
    {
        if (!Join())
        {
            return 1;
        }
        m_Stage = 2;
        if (!RunUntil([&]() { return m_Game.IsSimulationStarted(); }, 20.0))
        {
            return 1;
        }
        m_Stage = 3;
        const int lastTick = m_Index == m_Session.droppingPeer ? m_Session.dropTick : m_Session.ticks;
        if (!RunUntil([&]() { return g_TimeSystem.GetTick() >= lastTick; }, 120.0))
        {
            WriteResult();
            return 1;
        }
        m_Stage = 4;
        WriteResult();
        if (m_Index == m_Session.droppingPeer)
        {
            return 0;
        }
        std::ofstream(DonePath(m_Session, m_Index)) << "done\n";
        // Stay in the game until every machine that plays on has its ticks: a host that leaves
        // early would take the turns the others still need.
        RunUntil(
            [&]()
            {
                for (int peer = 0; peer < m_Session.peerCount; ++peer)
                {
                    if (peer != m_Session.droppingPeer && !std::filesystem::exists(DonePath(m_Session, peer)))
                    {
                        return false;
                    }
                }
                return true;
            },
            60.0);
        return 0;
    }

private:
    bool Join()
    {
        GameSetup& gameSetup = m_Game.GetGameSetup();
        NetworkSystem& network = m_Game.GetNetworkSystem();
        if (m_Index == 0)
        {
            PlayerSetup& lobby = m_Game.GetPlayerSetup();
            lobby.type = PlayerSetupType::MultiPlayerLANHostSkirmish;
            if (!gameSetup.HostGame(L"Lockstep", L"", NetworkGameContext::HostNewGame, false))
            {
                return false;
            }
            // Seats go to players in the order their joins arrive, and the tests take the host for
            // player 0: the other machines knock only once the host sits there.
            const GameClient& ownClient = network.GetGameClient();
            if (!RunUntil(
                    [&]()
                    {
                        return ownClient.GetPlayerNetworkId() != GameProtocol::INVALID_PLAYER_ID &&
                               lobby.FindSlotByNetworkPlayerID(ownClient.GetPlayerNetworkId()) == 0;
                    },
                    20.0))
            {
                return false;
            }
            std::ofstream(HostSeatedPath(m_Session)) << "seated\n";
            m_Stage = 1;
            const bool isEveryoneIn = RunUntil(
                [&]()
                {
                    int humans = 0;
                    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
                    {
                        humans += lobby.GetSlot(slot).status == PlayerSetupSlotStatus::Human &&
                                          lobby.GetSlot(slot).networkPlayerID != 0
                                      ? 1
                                      : 0;
                    }
                    return humans == m_Session.peerCount;
                },
                20.0);
            if (!isEveryoneIn)
            {
                return false;
            }
            for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
            {
                lobby.GetSlot(slot).isReadyToStart = true;
            }
            return gameSetup.StartGame();
        }
        if (!RunUntil([&]() { return std::filesystem::exists(HostSeatedPath(m_Session)); }, 20.0))
        {
            return false;
        }
        // The host's server answers by now, but a knock can still go unanswered: knock again.
        const IpAddressAndPort host = Testing::Loopback(m_Session.ports[0]);
        bool isConnected = false;
        for (int attempt = 0; attempt < 100 && !isConnected; ++attempt)
        {
            gameSetup.JoinGameAt(host);
            isConnected = RunUntil([&]() { return network.GetGameClient().IsConnected(); }, 0.2);
        }
        if (!isConnected)
        {
            return false;
        }
        m_Stage = 1;
        gameSetup.JoinGame(L"", L"", false);
        return RunUntil(
            [&]() { return network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; }, 20.0);
    }

    void RunDueActions()
    {
        if (!m_Game.IsSimulationStarted())
        {
            return;
        }
        for (int i = 0; i < static_cast<int>(m_Session.actions.size()); ++i)
        {
            const Action& action = m_Session.actions[i];
            if (action.peer == m_Index && g_TimeSystem.GetTick() >= action.tick &&
                std::find(m_Done.begin(), m_Done.end(), i) == m_Done.end())
            {
                m_Done.push_back(i);
                action.run(m_Game);
            }
        }
    }

    void WriteResult()
    {
        std::ofstream out(ResultPath(m_Session, m_Index));
        const CommandSystem& commands = m_Game.GetCommandSystem();
        const SyncErrorInfo& sync = m_Game.GetCheckSumSystem().GetSyncErrorInfo();
        char save[300];
        Platform::WideToUtf8(save, sizeof(save), m_Game.GetLastSavedGameName());
        // The string table is not loaded in these processes: looking a notice up is reported, and
        // is no fault of the session.
        int unexpectedReports = 0;
        for (const std::wstring& expression : m_Reports.GetExpressions())
        {
            if (expression != L"m_HasStartedUp")
            {
                ++unexpectedReports;
                char text[512];
                Platform::WideToUtf8(text, sizeof(text), expression.c_str());
                fprintf(stderr, "machine %d: unexpected report: %s\n", m_Index, text);
            }
        }
        out << "failures " << (::testing::Test::HasFailure() ? 1 : 0) + unexpectedReports << "\n";
        out << "stage " << m_Stage << "\n";
        out << "sync " << sync.isDetected << " " << sync.tick << " " << sync.playerIndexA << " " << sync.playerIndexB
            << "\n";
        out << "chat " << m_Game.GetShownChatMessageCount() << "\n";
        out << "save [" << save << "]\n";
        out << "starts " << commands.GetExecutedCount(CommandID::START_GAME) << "\n";
        out << "disconnects " << commands.GetExecutedCount(CommandID::IN_GAME_PLAYER_DISCONNECTED) << "\n";
        out << "player " << m_Game.GetActivePlayerIndex() << "\npauses " << m_Game.IsMultiPlayerPaused();
        for (int i = 0; i < 10; ++i)
        {
            out << " " << m_Game.GetPausesUsed(i);
        }
        out << "\nslots";
        for (int i = 0; i < 10; ++i)
        {
            out << " " << m_Game.GetSlotNetworkId(i);
        }
        out << "\n";
        out << "flood " << commands.GetExecutedCount(CommandID::SET_CAPITAL_SHIPS_STOP) << " "
            << commands.GetExecutedCount(CommandID::TOGGLE_AUTO_ATTACK) << " " << commands.GetFloodDroppedCount() << " "
            << commands.GetRecordedCommandCount() << " " << commands.GetClumpCount() << "\n";
        out << "ticks " << m_Systems.states.size() << "\n";
        for (size_t i = 0; i < m_Systems.states.size(); ++i)
        {
            out << m_Systems.states[i] << " " << m_Systems.checkSums[i] << "\n";
        }
    }

    Testing::ExpectedReports m_Reports;
    const Session& m_Session;
    int m_Index;
    int m_Stage = 0;
    Game m_Game;
    DrawingSystems m_Systems;
    std::vector<int> m_Done;
};

// One machine's process: its own socket system, settings and game.
int RunPeerProcess(const Session& session, int index)
{
    Testing::SetUpPeerProcessSockets();
    Settings::Setup();
    Settings::SetBool(SettingIndex::IsCheckSumLoggingOn, true);
    g_TimeSystem.SetGameTime(0, 0.0);
    // The process ends without tearing its game down: its sockets close with it, as a machine's
    // do when its game is killed.
    Peer* const peer = new Peer(session, index);
    return peer->Run();
}

PeerResult ReadResult(const Session& session, int peer)
{
    PeerResult result;
    std::ifstream in(ResultPath(session, peer));
    if (!in)
    {
        return result;
    }
    std::string key;
    size_t ticks = 0;
    in >> key >> result.failures >> key >> result.stage;
    in >> key >> result.isSyncErrorDetected >> result.syncTick >> result.syncPlayerA >> result.syncPlayerB;
    in >> key >> result.chatShown >> key;
    std::getline(in, result.lastSave);
    in >> key >> result.executedStartGames >> key >> result.executedDisconnects;
    in >> key >> result.playerIndex >> key >> result.isPaused;
    for (int i = 0; i < 10; ++i)
    {
        in >> result.pausesUsed[i];
    }
    in >> key;
    for (int i = 0; i < 10; ++i)
    {
        in >> result.slotNetworkIds[i];
    }
    in >> key >> result.executedStops >> result.executedToggles >> result.floodDropped >> result.recordedCommands >>
        result.clumps;
    in >> key >> ticks;
    for (size_t i = 0; i < ticks && in; ++i)
    {
        int32_t state = 0;
        int32_t checkSum = 0;
        in >> state >> checkSum;
        result.states.push_back(state);
        result.checkSums.push_back(checkSum);
    }
    result.isWritten = static_cast<bool>(in);
    return result;
}

// Every machine in a process of its own, all on 127.0.0.1; the results once all have ended.
std::vector<PeerResult> RunSession(Session& session, const Testing::TemporaryFolder& folder)
{
    static int s_SessionCount = 0;
    session.folder = folder.GetPath() + "/session" + std::to_string(s_SessionCount++);
    std::filesystem::create_directories(session.folder);
    for (int peer = 0; peer < session.peerCount; ++peer)
    {
        session.ports.push_back(Testing::GetFreeLoopbackPort());
    }
    // Every process writes its per-user files (snapshots, sync logs) under the session's folder.
    wchar_t previousUserFolder[1024];
    Platform::GetLocalAppDataFolder(previousUserFolder, 1024);
    wchar_t userFolder[1024];
    Platform::Utf8ToWide(userFolder, 1024, session.folder.c_str());
    Platform::SetLocalAppDataFolderOverride(userFolder);

    Testing::RunPeerProcesses(session.peerCount, [&session](int peer) { return RunPeerProcess(session, peer); });
    Platform::SetLocalAppDataFolderOverride(previousUserFolder);

    std::vector<PeerResult> results;
    for (int peer = 0; peer < session.peerCount; ++peer)
    {
        results.push_back(ReadResult(session, peer));
        EXPECT_TRUE(results.back().isWritten) << "machine " << peer;
        EXPECT_EQ(results.back().failures, 0) << "machine " << peer;
    }
    return results;
}

// The files a process left in its per-user "Checksum" folder whose names begin with the prefix.
std::vector<std::string> FindChecksumFiles(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().parent_path().filename() == "Checksum" && name.rfind(prefix, 0) == 0)
        {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every two machines agree on every tick both of them ran, up to the given count.
void ExpectInStep(const std::vector<PeerResult>& results, int ticks)
{
    for (size_t a = 0; a < results.size(); ++a)
    {
        for (size_t b = a + 1; b < results.size(); ++b)
        {
            const size_t count = std::min({results[a].states.size(), results[b].states.size(), size_t(ticks)});
            int firstDifference = -1;
            for (size_t tick = 0; tick < count && firstDifference == -1; ++tick)
            {
                if (results[a].states[tick] != results[b].states[tick] ||
                    results[a].checkSums[tick] != results[b].checkSums[tick])
                {
                    firstDifference = static_cast<int>(tick);
                }
            }
            EXPECT_EQ(firstDifference, -1) << "machines " << a << " and " << b << " part at this tick";
        }
    }
}

} // namespace LockstepSessionTestSupport

using namespace LockstepSessionTestSupport;

// Two machines, then three, play ten thousand ticks with commands from every one of them, sent at
// different times, and run every tick alike.
TEST(LockstepSessionTest, MachinesPlayTenThousandTicksInStep)
{
    for (int peerCount : {2, 3})
    {
        Session session;
        session.peerCount = peerCount;
        for (int peer = 0; peer < peerCount; ++peer)
        {
            for (int tick = 37 + peer * 211; tick < 9500; tick += 1301 + peer * 17)
            {
                session.actions.push_back({peer, tick,
                                           [](Game& game)
                                           {
                                               SetCapitalShipsStopCommand stop;
                                               game.GetCommandSystem().SendCommand(stop);
                                           }});
            }
        }
        const Testing::TemporaryFolder folder;
        const std::vector<PeerResult> results = RunSession(session, folder);
        ASSERT_EQ(static_cast<int>(results.size()), peerCount);
        for (int peer = 0; peer < peerCount; ++peer)
        {
            SCOPED_TRACE(testing::Message() << peerCount << " machines, machine " << peer);
            EXPECT_EQ(results[peer].stage, 4);
            ASSERT_GE(results[peer].states.size(), 10000u);
            EXPECT_FALSE(results[peer].isSyncErrorDetected);
            EXPECT_EQ(results[peer].executedStartGames, 1);
        }
        ExpectInStep(results, 10000);
        // The commands did change the state: without them the stream would be at another place.
        EXPECT_NE(results[0].states[9999], 0);
    }
}

// Chat to one player and to all, a save every machine makes, the pause limit, and what a client
// may not do: surrender or disconnect another player, start the game, send a turn, save under a
// path. The forged commands change nothing and the machines stay in step.
TEST(LockstepSessionTest, SessionCommandsRunEverywhereAndForgedOnesAreDropped)
{
    Session session;
    session.peerCount = 3;
    session.ticks = 3000;
    const auto at = [&](int peer, int tick, std::function<void(Game&)> run) {
        session.actions.push_back({peer, tick, std::move(run)});
    };
    // A client writes to the host's player alone, then to everybody.
    at(1, 200,
       [](Game& game)
       {
           InGameChatMessageCommand chat;
           chat.message = L"Only you";
           chat.fromPlayer = game.GetActivePlayerIndex();
           chat.sendToPlayer[0] = true;
           game.GetCommandSystem().SendCommand(chat);
           InGameChatMessageCommand all;
           all.message = L"Everybody";
           all.fromPlayer = game.GetActivePlayerIndex();
           for (int i = 0; i < 10; ++i)
           {
               all.sendToPlayer[i] = true;
           }
           game.GetCommandSystem().SendCommand(all);
       });
    at(2, 400,
       [](Game& game)
       {
           SaveGameCommand save;
           save.fileName = L"Checkpoint";
           game.GetCommandSystem().SendCommand(save);
       });
    // A client asks for eleven pauses, each undone at once: the eleventh is refused.
    at(1, 600,
       [](Game& game)
       {
           for (int i = 0; i < 21; ++i)
           {
               TogglePausedCommand pause;
               pause.playerIndex = game.GetActivePlayerIndex();
               game.GetCommandSystem().SendCommand(pause);
           }
       });
    // The host's own pause request names another player; it counts against the host's pauses.
    at(0, 800,
       [](Game& game)
       {
           for (int i = 0; i < 2; ++i)
           {
               TogglePausedCommand pause;
               pause.playerIndex = 3;
               game.GetCommandSystem().SendCommand(pause);
           }
       });
    at(2, 1000,
       [](Game& game)
       {
           InGamePlayerDisconnectedCommand surrender;
           surrender.playerIndex = 0;
           surrender.isForSurrender = true;
           game.GetCommandSystem().SendCommand(surrender);
           InGamePlayerDisconnectedCommand disconnect;
           disconnect.playerIndex = 1;
           disconnect.isForSurrender = false;
           game.GetCommandSystem().SendCommand(disconnect);
           SaveGameCommand save;
           save.fileName = L"../Escaped";
           game.GetCommandSystem().SendCommand(save);
           StartGameCommand start;
           start.randomStreamSeed = 99;
           SendRaw(game, start, ReceiveAction::ExecuteNow);
           UpdateSimulationCommand turn;
           SetCapitalShipsStopCommand stop;
           turn.simulationCommands.PushBack(&stop);
           turn.ownsCommands = false;
           SendRaw(game, turn, ReceiveAction::ExecuteNow);
           TogglePausedCommand pauseForHost;
           pauseForHost.playerIndex = 0;
           SendRaw(game, pauseForHost, ReceiveAction::ExecuteNow);
       });
    const Testing::TemporaryFolder folder;
    const std::vector<PeerResult> results = RunSession(session, folder);
    ASSERT_EQ(results.size(), 3u);
    ExpectInStep(results, 3000);
    const int expectedChats[] = {2, 1, 1};
    for (int peer = 0; peer < 3; ++peer)
    {
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        const PeerResult& result = results[peer];
        EXPECT_EQ(result.stage, 4);
        EXPECT_EQ(result.chatShown, expectedChats[peer]);
        EXPECT_EQ(result.lastSave, " [Checkpoint]");
        EXPECT_EQ(result.executedStartGames, 1);
        EXPECT_EQ(result.executedDisconnects, 0);
        EXPECT_FALSE(result.isPaused);
    }
    // Only the host counts pauses.
    const int pausingPlayer = results[1].playerIndex;
    ASSERT_TRUE(pausingPlayer == 1 || pausingPlayer == 2);
    for (int player = 0; player < 10; ++player)
    {
        EXPECT_EQ(results[0].pausesUsed[player], player == 0 ? 1 : player == pausingPlayer ? 10 : 0) << player;
    }
}

// A client floods the host with a thousand valid commands a frame for 600 ticks. The host takes at
// most its bound of them for each turn and drops the rest; the host player's own commands, sent in
// the middle of the flood and after it, execute on both machines; the machines stay in step; and
// what both keep for the record stays within the bound the turns give, far below what was sent.
TEST(LockstepSessionTest, AFloodingClientLeavesTheOtherPlayersCommandsExecutedAndMemoryBounded)
{
    Session session;
    session.peerCount = 2;
    session.ticks = 1500;
    constexpr int FLOOD_START = 100;
    constexpr int FLOOD_END = 700;
    for (int tick = FLOOD_START; tick < FLOOD_END; tick += 2)
    {
        session.actions.push_back({1, tick,
                                   [](Game& game)
                                   {
                                       for (int i = 0; i < 1000; ++i)
                                       {
                                           SetCapitalShipsStopCommand stop;
                                           game.GetCommandSystem().SendCommand(stop);
                                       }
                                   }});
    }
    for (const int tick : {300, 500, 900})
    {
        session.actions.push_back({0, tick,
                                   [](Game& game)
                                   {
                                       ToggleAutoAttackCommand toggle;
                                       game.GetCommandSystem().SendCommand(toggle);
                                   }});
    }
    const Testing::TemporaryFolder folder;
    const std::vector<PeerResult> results = RunSession(session, folder);
    ASSERT_EQ(results.size(), 2u);
    ExpectInStep(results, 1500);
    // Turns of five ticks, each with at most the bound of the flooding player: far below the
    // 300,000 sent.
    const int mostStops = (session.ticks / 5 + 20) * CommandSystem::MAX_CLIENT_COMMANDS_PER_TURN;
    for (int peer = 0; peer < 2; ++peer)
    {
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        const PeerResult& result = results[peer];
        EXPECT_EQ(result.stage, 4);
        EXPECT_FALSE(result.isSyncErrorDetected);
        EXPECT_EQ(result.executedToggles, 3);
        EXPECT_GT(result.executedStops, 0);
        EXPECT_LE(result.executedStops, mostStops);
        EXPECT_EQ(result.executedStops, results[0].executedStops);
        EXPECT_LE(result.recordedCommands, mostStops + 3);
    }
    EXPECT_GT(results[0].floodDropped, (FLOOD_END - FLOOD_START) / 2 * 1000 - mostStops);
}

// One machine's state is changed behind the game's back: at the next report the host finds the
// checksums apart, and every machine records the same sync error and writes its snapshot and
// sync log.
TEST(LockstepSessionTest, AChangedStateRaisesASyncErrorOnEveryMachine)
{
    Session session;
    session.peerCount = 3;
    session.ticks = 1000;
    session.actions.push_back({2, 310, [](Game&) { g_Core.GetDeterministicRandomStream().GetInt(0, 5); }});
    const Testing::TemporaryFolder folder;
    const std::vector<PeerResult> results = RunSession(session, folder);
    ASSERT_EQ(results.size(), 3u);
    for (int peer = 0; peer < 3; ++peer)
    {
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        EXPECT_TRUE(results[peer].isSyncErrorDetected);
        // The changed checksum is cached at tick 350 and reported at 400.
        EXPECT_EQ(results[peer].syncTick, 400);
        const int changedPlayer = results[2].playerIndex;
        EXPECT_TRUE(results[peer].syncPlayerA == changedPlayer || results[peer].syncPlayerB == changedPlayer);
    }
    const std::vector<std::string> snapshots = FindChecksumFiles(session.folder, "SyncError-");
    ASSERT_EQ(snapshots.size(), 3u);
    for (int player = 0; player < 3; ++player)
    {
        EXPECT_NE(snapshots[player].find("-Player" + std::to_string(player) + ".txt"), std::string::npos)
            << snapshots[player];
    }
    EXPECT_EQ(FindChecksumFiles(session.folder, "SyncLog-Player").size(), 3u);
}

// A client leaves without a word halfway: the host hands its player to the computer on every
// machine that plays on, and those two go on in step.
TEST(LockstepSessionTest, APeerDroppingOutLeavesTheOthersGoingOn)
{
    Session session;
    session.peerCount = 3;
    session.ticks = 4000;
    session.droppingPeer = 2;
    session.dropTick = 1500;
    const Testing::TemporaryFolder folder;
    const std::vector<PeerResult> results = RunSession(session, folder);
    ASSERT_EQ(results.size(), 3u);
    ExpectInStep(results, 4000);
    for (int peer = 0; peer < 2; ++peer)
    {
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        EXPECT_EQ(results[peer].stage, 4);
        EXPECT_GE(results[peer].states.size(), 4000u);
        EXPECT_EQ(results[peer].executedDisconnects, 1);
        EXPECT_EQ(results[peer].slotNetworkIds[results[2].playerIndex], 0);
        EXPECT_NE(results[peer].slotNetworkIds[results[1].playerIndex], 0);
    }
}

// The host leaves without a word: the next host the migration record names takes over, the other
// client reconnects to it, and the two play on in step.
TEST(LockstepSessionTest, WhenTheHostDropsOutTheNextHostTakesOver)
{
    Session session;
    session.peerCount = 3;
    session.ticks = 4000;
    session.droppingPeer = 0;
    session.dropTick = 1500;
    const Testing::TemporaryFolder folder;
    const std::vector<PeerResult> results = RunSession(session, folder);
    ASSERT_EQ(results.size(), 3u);
    ExpectInStep(results, 4000);
    for (int peer = 1; peer < 3; ++peer)
    {
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        EXPECT_EQ(results[peer].stage, 4);
        EXPECT_GE(results[peer].states.size(), 4000u);
    }
}

} // namespace Yarv
