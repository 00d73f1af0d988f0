#include "Engine/Core/Core.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/Net.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace ComputerSeatLockstepTestSupport
{

// Three machines: the host (seat 0) and two clients (seats 1 and 2); seat 3 is the computer's. The
// second client leaves without a word at DROP_TICK, and the two others play on to GAME_TICKS. The
// player AI updates every ten game seconds, so the computer seat has decided several times before
// the drop and the dropped seat several times after it.
constexpr int PEER_COUNT = 3;
constexpr int COMPUTER_SEAT = 3;
constexpr int DROPPING_PEER = 2;
constexpr int DROP_TICK = 1500;
constexpr int GAME_TICKS = 4500;
constexpr int SEED = 4711;

// Keeps the checksum every tick caches.
class RecordingSystems : public GameSystems
{
public:
    void RunTickStep(Game& game, SimulationTickStep step) override
    {
        GameSystems::RunTickStep(game, step);
        if (step == SimulationTickStep::CHECKSUM)
        {
            checkSums.push_back(game.GetCheckSumSystem().GetCachedCheckSum());
        }
    }

    std::vector<int32_t> checkSums;
};

// What a seat's player is at the end of a machine's game.
struct SeatResult
{
    int isPlayerAIControlActive = 0;
    int missions = 0;
    int planets = 0;
};

// What a machine saw, written by its process for the test to read.
struct PeerResult
{
    bool isWritten = false;
    int failures = 0;
    int stage = 0;
    int playerIndex = -1;
    int disconnects = 0;
    int isSyncErrorDetected = 0;
    std::vector<SeatResult> seats;
    std::vector<int32_t> checkSums;
};

struct Session
{
    std::string folder;
    std::vector<int> ports;
};

std::string ResultPath(const Session& session, int peer)
{
    return session.folder + "/peer" + std::to_string(peer) + ".txt";
}

std::string DonePath(const Session& session, int peer)
{
    return session.folder + "/done" + std::to_string(peer);
}

std::string HostSeatedPath(const Session& session)
{
    return session.folder + "/hostSeated";
}

// One machine: a whole game, as the program sets it up, joined to the others over 127.0.0.1.
class Peer
{
public:
    Peer(const Session& session, int index) : m_Session(session), m_Index(index)
    {
        m_Game.SetSystems(&m_Systems);
        m_Game.Setup();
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
            WriteResult();
            return 1;
        }
        m_Stage = 2;
        if (!RunUntil([&]() { return m_Game.IsSimulationStarted(); }, 60.0))
        {
            WriteResult();
            return 1;
        }
        m_Stage = 3;
        const int lastTick = m_Index == DROPPING_PEER ? DROP_TICK : GAME_TICKS;
        if (!RunUntil([&]() { return g_TimeSystem.GetTick() >= lastTick; }, 240.0))
        {
            WriteResult();
            return 1;
        }
        m_Stage = 4;
        WriteResult();
        if (m_Index == DROPPING_PEER)
        {
            return 0;
        }
        std::ofstream(DonePath(m_Session, m_Index)) << "done\n";
        // The host stays until the other machine has its ticks: it sends the turns.
        RunUntil(
            [&]()
            {
                for (int peer = 0; peer < PEER_COUNT; ++peer)
                {
                    if (peer != DROPPING_PEER && !std::filesystem::exists(DonePath(m_Session, peer)))
                    {
                        return false;
                    }
                }
                return true;
            },
            120.0);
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
            if (!gameSetup.HostGame(L"ComputerSeat", L"", NetworkGameContext::HostNewGame, false))
            {
                return false;
            }
            const GameClient& ownClient = network.GetGameClient();
            if (!RunUntil(
                    [&]()
                    {
                        return ownClient.GetPlayerNetworkId() != GameProtocol::INVALID_PLAYER_ID &&
                               lobby.FindSlotByNetworkPlayerID(ownClient.GetPlayerNetworkId()) == 0;
                    },
                    30.0))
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
                    return humans == PEER_COUNT;
                },
                30.0);
            if (!isEveryoneIn)
            {
                return false;
            }
            // The host seats the computer player, gives every seat a race and picks the map, as its
            // lobby screen does.
            lobby.GetSlot(COMPUTER_SEAT).SetAI();
            lobby.GetSlot(COMPUTER_SEAT).name = L"Computer";
            const EntitySystem& entitySystem = *EntitySystem::GetActive();
            const EntityDefNameDynamicVector& races = entitySystem.GetSelectablePlayerEntityDefNames().Size() > 0
                                                          ? entitySystem.GetSelectablePlayerEntityDefNames()
                                                          : entitySystem.GetPlayerEntityDefNames();
            for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
            {
                PlayerSetupSlot& seat = lobby.GetSlot(slot);
                if (seat.IsInUse() && races.Size() > 0)
                {
                    seat.actualRace = races[slot % races.Size()];
                    seat.raceIfNotRandom = seat.actualRace;
                    seat.isRaceRandom = false;
                }
                seat.isReadyToStart = true;
            }
            GalaxySetup& galaxySetup = gameSetup.GetGalaxySetup();
            galaxySetup.scenarioFileName = L"Random-Medium";
            galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInMedium;
            return gameSetup.StartGame(SEED);
        }
        if (!RunUntil([&]() { return std::filesystem::exists(HostSeatedPath(m_Session)); }, 30.0))
        {
            return false;
        }
        // Each client knocks once the one before it sits: seats go in the order joins arrive.
        if (m_Index > 1 && !RunUntil([&]() { return std::filesystem::exists(JoinedPath(m_Index - 1)); }, 30.0))
        {
            return false;
        }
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
        const bool isJoined = RunUntil(
            [&]() { return network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; }, 30.0);
        if (isJoined)
        {
            std::ofstream(JoinedPath(m_Index)) << "joined\n";
        }
        return isJoined;
    }

    std::string JoinedPath(int peer) const { return m_Session.folder + "/joined" + std::to_string(peer); }

    void WriteResult()
    {
        std::ofstream out(ResultPath(m_Session, m_Index));
        // Lookups of notices in the string table these processes do not load are reported, and
        // are no fault of the session.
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
        out << "player " << m_Game.GetActivePlayerIndex() << "\n";
        out << "disconnects " << m_Game.GetCommandSystem().GetExecutedCount(CommandID::IN_GAME_PLAYER_DISCONNECTED)
            << "\n";
        out << "sync " << (m_Game.GetCheckSumSystem().GetSyncErrorInfo().isDetected ? 1 : 0) << "\n";
        out << "seats";
        const PlayerSystem* const pPlayers =
            m_Game.IsSimulationStarted() ? &m_Game.GetGalaxy().GetPlayerSystem() : nullptr;
        for (int seat = 0; seat <= COMPUTER_SEAT; ++seat)
        {
            const Entity* const pPlayer = pPlayers != nullptr ? pPlayers->GetNormalPlayer(seat) : nullptr;
            const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
            out << " " << (pIPlayer != nullptr && pIPlayer->IsPlayerAIControlActive() ? 1 : 0) << " "
                << (pIPlayer != nullptr ? pIPlayer->GetMissionManagement().GetMissions().Size() : 0) << " "
                << (pIPlayer != nullptr ? pIPlayer->GetOwnedPlanets().Size() : 0);
        }
        out << "\nticks " << m_Systems.checkSums.size() << "\n";
        for (const int32_t checkSum : m_Systems.checkSums)
        {
            out << checkSum << "\n";
        }
    }

    Testing::ExpectedReports m_Reports;
    const Session& m_Session;
    int m_Index;
    int m_Stage = 0;
    RecordingSystems m_Systems;
    Game m_Game;
};

// One machine's process: its own socket system, settings, data and game. The harness sets the
// settings and data up as for its own games, with the whole galaxy summed on every tick.
int RunPeerProcess(const Session& session, int index)
{
    Testing::SetUpPeerProcessSockets();
    // The process ends without tearing its game down: its sockets close with it, as a machine's
    // do when its game is killed.
    new Determinism::Harness(Determinism::Harness::Options{});
    g_TimeSystem.SetGameTime(0, 0.0);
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
    in >> key >> result.failures >> key >> result.stage >> key >> result.playerIndex;
    in >> key >> result.disconnects >> key >> result.isSyncErrorDetected >> key;
    for (int seat = 0; seat <= COMPUTER_SEAT; ++seat)
    {
        SeatResult seatResult;
        in >> seatResult.isPlayerAIControlActive >> seatResult.missions >> seatResult.planets;
        result.seats.push_back(seatResult);
    }
    in >> key >> ticks;
    for (size_t i = 0; i < ticks && in; ++i)
    {
        int32_t checkSum = 0;
        in >> checkSum;
        result.checkSums.push_back(checkSum);
    }
    result.isWritten = static_cast<bool>(in);
    return result;
}

// Every machine in a process of its own; the results once all have ended.
std::vector<PeerResult> RunSession(const Testing::TemporaryFolder& folder)
{
    Session session;
    session.folder = folder.GetPath() + "/session";
    std::filesystem::create_directories(session.folder);
    for (int peer = 0; peer < PEER_COUNT; ++peer)
    {
        session.ports.push_back(Testing::GetFreeLoopbackPort());
    }
    wchar_t previousUserFolder[1024];
    Platform::GetLocalAppDataFolder(previousUserFolder, 1024);
    wchar_t userFolder[1024];
    Platform::Utf8ToWide(userFolder, 1024, session.folder.c_str());
    Platform::SetLocalAppDataFolderOverride(userFolder);
    Testing::RunPeerProcesses(PEER_COUNT, [&session](int peer) { return RunPeerProcess(session, peer); });
    Platform::SetLocalAppDataFolderOverride(previousUserFolder);
    std::vector<PeerResult> results;
    for (int peer = 0; peer < PEER_COUNT; ++peer)
    {
        results.push_back(ReadResult(session, peer));
        EXPECT_TRUE(results.back().isWritten) << "machine " << peer;
        EXPECT_EQ(results.back().failures, 0) << "machine " << peer;
    }
    return results;
}

} // namespace ComputerSeatLockstepTestSupport

using namespace ComputerSeatLockstepTestSupport;

// Three machines play the medium random map over 127.0.0.1 with a computer seat. Every machine runs
// the computer player itself, in step with the others: all three agree on every tick's checksum of
// the whole galaxy up to the drop, while the computer seat runs its missions. Then a client leaves
// without a word: the host hands its seat to the computer, on both machines that play on, and those
// two agree on every tick to the end, with the taken-over seat running missions of its own.
TEST(ComputerSeatLockstepTest, EveryMachineRunsTheComputerSeatsAndTheTakeOverInStep)
{
    const Testing::TemporaryFolder folder;
    const std::vector<PeerResult> results = RunSession(folder);
    ASSERT_EQ(results.size(), static_cast<size_t>(PEER_COUNT));
    for (int peer = 0; peer < PEER_COUNT; ++peer)
    {
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        const PeerResult& result = results[static_cast<size_t>(peer)];
        ASSERT_TRUE(result.isWritten);
        EXPECT_EQ(result.stage, 4);
        EXPECT_EQ(result.playerIndex, peer) << "each machine plays its own seat";
        EXPECT_EQ(result.isSyncErrorDetected, 0);
        ASSERT_EQ(result.seats.size(), static_cast<size_t>(COMPUTER_SEAT + 1));
        EXPECT_EQ(result.seats[COMPUTER_SEAT].isPlayerAIControlActive, 1);
        EXPECT_GE(result.seats[COMPUTER_SEAT].missions, 2) << "the computer seat runs its explorers";
        EXPECT_EQ(result.seats[0].isPlayerAIControlActive, 0) << "the host's seat stays human";
        EXPECT_EQ(result.seats[1].isPlayerAIControlActive, 0) << "the first client's seat stays human";
    }
    const PeerResult& dropped = results[DROPPING_PEER];
    ASSERT_GE(dropped.checkSums.size(), static_cast<size_t>(DROP_TICK));
    EXPECT_EQ(dropped.seats[DROPPING_PEER].isPlayerAIControlActive, 0) << "a human played it to the drop";
    for (int peer = 0; peer < PEER_COUNT; ++peer)
    {
        if (peer == DROPPING_PEER)
        {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "machine " << peer);
        const PeerResult& result = results[static_cast<size_t>(peer)];
        ASSERT_GE(result.checkSums.size(), static_cast<size_t>(GAME_TICKS));
        const std::vector<int32_t> toDrop(result.checkSums.begin(), result.checkSums.begin() + DROP_TICK);
        EXPECT_EQ(Determinism::FirstDifference(
                      toDrop, std::vector<int32_t>(dropped.checkSums.begin(), dropped.checkSums.begin() + DROP_TICK)),
                  -1)
            << "agrees with the machine that left, up to the drop";
        EXPECT_EQ(result.disconnects, 1);
        EXPECT_EQ(result.seats[DROPPING_PEER].isPlayerAIControlActive, 1) << "the computer took the seat over";
        EXPECT_GE(result.seats[DROPPING_PEER].missions, 2) << "and runs its missions";
    }
    const std::vector<int32_t> host(results[0].checkSums.begin(), results[0].checkSums.begin() + GAME_TICKS);
    const std::vector<int32_t> client(results[1].checkSums.begin(), results[1].checkSums.begin() + GAME_TICKS);
    EXPECT_EQ(Determinism::FirstDifference(host, client), -1) << "the two that play on agree on every tick";
}

} // namespace Yarv
