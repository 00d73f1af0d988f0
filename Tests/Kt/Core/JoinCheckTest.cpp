#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Network/GameClient.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Network/NetTestFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{

namespace JoinCheckTestSupport
{

const wchar_t* const MAP_NAME = L"Twin Reach";

// A machine's game that keeps the messages its player is shown.
class ShownMessagesGame : public Game
{
public:
    void ShowMessage(const wchar_t* titleId, const wchar_t* textId) override
    {
        messages.emplace_back(textId);
        Game::ShowMessage(titleId, textId);
    }

    std::vector<std::wstring> messages;
};

// Two machines of one LAN game on 127.0.0.1, each with the shipped data as found through the data
// search path, where an installation folder searched before the shipped data can hold a changed copy
// of any file. What the host sends a joining machine decides whether that machine may stay.
class JoinCheckTest : public Testing::NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        wchar_t previous[1024];
        Platform::GetLocalAppDataFolder(previous, 1024);
        m_PreviousUserFolder = previous;
        Platform::SetLocalAppDataFolderOverride(Testing::ToWide(m_Folder.GetPath() + "/user").c_str());
        Settings::Setup();
        // Traffic stays on this machine: no gateway is asked for a port.
        Settings::SetBool(SettingIndex::EnableUPnPPortForwarding, false);
        // The shipped data, wherever the build found it.
        DataFileSystem& data = g_Core.GetDataFileSystem();
        data.Clear();
        data.Setup();
        m_ShippedData = Testing::ToNarrow(data.GetDevelopmentTree().GetText());
        Settings::SetString(SettingIndex::PrimaryPath, Testing::ToWide(m_Folder.GetPath() + "/").c_str());
        Settings::SetString(SettingIndex::SecondaryPath, Testing::ToWide(m_ShippedData + "/").c_str());
        data.Clear();
        data.Setup();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    void TearDown() override
    {
        StopMachines();
        g_Core.GetDataFileSystem().Clear();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
        NetTest::TearDown();
    }

    void StartMachines()
    {
        m_Host = std::make_unique<ShownMessagesGame>();
        m_Client = std::make_unique<ShownMessagesGame>();
        m_Host->GetNetworkSystem().SetHostPort(GetFreePort());
        m_Client->GetNetworkSystem().SetHostPort(GetFreePort());
    }

    void StopMachines()
    {
        for (ShownMessagesGame* pGame : {m_Client.get(), m_Host.get()})
        {
            if (pGame != nullptr)
            {
                pGame->GetNetworkSystem().ShutDown();
            }
        }
        m_Client.reset();
        m_Host.reset();
        // The installation folder's changed copies go with the machines that read them.
        std::filesystem::remove_all(m_Folder.GetPath() + "/GameInfo");
        std::filesystem::remove_all(m_Folder.GetPath() + "/Galaxy");
    }

    // This machine's identity as its set-up computes it from the data it finds now.
    static ExeStats ComputeStats()
    {
        EntitySystem entities;
        entities.Load();
        g_GameplayConstantsSystem.StartUp();
        ExeStats stats;
        stats.Compute(1, ExeStats::CalculateMeshCheckSum(g_Core.GetDataFileSystem()),
                      ExeStats::CalculateGameInfoCheckSum(entities, g_GameplayConstantsSystem,
                                                          NameSystem::CalculatePoolsCheckSum(g_StringSystem, entities)),
                      static_cast<int>(g_Core.GetDataFileSystem().GetModsContentSize()));
        g_GameplayConstantsSystem.ShutDown();
        entities.Unload();
        return stats;
    }

    // A shipped file, copied into the installation folder with one text replaced.
    void ChangeShippedFile(const std::string& relative, const std::string& from, const std::string& to) const
    {
        std::ifstream in(m_ShippedData + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        const size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.replace(at, from.size(), to);
        const std::filesystem::path path(m_Folder.GetPath() + "/" + relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // The host's lobby on the map, as the front end sets it up before it hosts.
    void HostLobby()
    {
        GalaxySetup galaxySetup;
        galaxySetup.scenarioFileName = MAP_NAME;
        galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
        m_Host->GetGameSetup().GetGalaxySetup() = galaxySetup;
        RandomStream lobbyStream;
        lobbyStream.Seed(7);
        m_Host->GetPlayerSetup().SetUpHostSkirmish(PlayerSetupType::MultiPlayerLANHostSkirmish, galaxySetup,
                                                   PlayerSetupSlotStatus::Available, lobbyStream);
        ASSERT_NE(m_Host->GetPlayerSetup().scenarioFileChecksum, 0) << "the map was read";
        ASSERT_TRUE(m_Host->GetGameSetup().HostGame(L"Checks", L"", NetworkGameContext::HostNewGame, false));
        ASSERT_TRUE(Run([&]() { return IsJoined(*m_Host); }));
    }

    // The client joins and hears the host's lobby; true when it is still in the game after it.
    // clientId receives the network id the host gave it.
    bool JoinAndStay(int& clientId)
    {
        GameSetup& setup = m_Client->GetGameSetup();
        setup.JoinGameAt(Testing::Loopback(m_Host->GetNetworkSystem().GetHostPort()));
        EXPECT_TRUE(Run([&]() { return m_Client->GetNetworkSystem().GetGameClient().IsConnected(); }));
        setup.JoinGame(L"", L"", false);
        EXPECT_TRUE(Run([&]() { return IsJoined(*m_Client); }));
        clientId = m_Client->GetNetworkSystem().GetGameClient().GetPlayerNetworkId();
        // The host's settings follow its galaxy setup: once they are taken, both checks are done.
        Run([&]()
            { return !m_Client->messages.empty() || m_Client->GetPlayerSetup().type != PlayerSetupType::Invalid; });
        return m_Client->GetNetworkSystem().GetGameClient().IsConnected();
    }

    static bool IsJoined(Game& game)
    {
        return game.GetNetworkSystem().GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined;
    }

    bool Run(const std::function<bool()>& condition, int maxPasses = 3000)
    {
        return PumpUntil(
            [&]()
            {
                m_Host->Update(0.0f);
                m_Client->Update(0.0f);
                return condition();
            },
            maxPasses);
    }

    Testing::TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
    std::string m_ShippedData;
    std::unique_ptr<ShownMessagesGame> m_Host;
    std::unique_ptr<ShownMessagesGame> m_Client;
};

} // namespace JoinCheckTestSupport

using JoinCheckTestSupport::JoinCheckTest;

// A machine whose data or map differs from the host's in one number is refused with the message
// that names what differs, and leaves; the same data joins without a word.
TEST_F(JoinCheckTest, AMachineWithOtherDataOrAnotherMapIsRefusedWithItsMessage)
{
    struct Case
    {
        const char* what;
        std::function<void()> changeClientData;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {"the same data", []() {}, {}},
        {"one changed definition",
         [this]()
         { ChangeShippedFile("GameInfo/Frigate_Halden_Light.entity", "MaxHullPoints 900", "MaxHullPoints 901"); },
         {L"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST"}},
        {"a changed map",
         [this]() { ChangeShippedFile("Galaxy/Twin Reach.galaxy", "galaxyWidth 2080", "galaxyWidth 2090"); },
         {L"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST"}},
        {"a planet of the map moved by one unit",
         [this]() { ChangeShippedFile("Galaxy/Twin Reach.galaxy", "pos [ 620 , 500 ]", "pos [ 621 , 500 ]"); },
         {L"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartMachines();
        m_Host->GetGameSetup().GetLocalExeStats() = ComputeStats();
        HostLobby();
        c.changeClientData();
        m_Client->GetGameSetup().GetLocalExeStats() = ComputeStats();
        int clientId = GameProtocol::INVALID_PLAYER_ID;
        EXPECT_EQ(JoinAndStay(clientId), c.messages.empty());
        EXPECT_EQ(m_Client->messages, c.messages);
        EXPECT_TRUE(m_Host->messages.empty());
        ASSERT_NE(clientId, GameProtocol::INVALID_PLAYER_ID);
        const auto isSeated = [&]()
        {
            for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
            {
                if (m_Host->GetSlotNetworkId(slot) == clientId)
                {
                    return true;
                }
            }
            return false;
        };
        if (c.messages.empty())
        {
            EXPECT_TRUE(isSeated());
            EXPECT_EQ(m_Client->GetGameSetup().GetGalaxySetup().scenarioFileName, JoinCheckTestSupport::MAP_NAME);
        }
        else
        {
            // The host gives the refused machine's seat back once it has left.
            EXPECT_TRUE(Run([&]() { return !isSeated(); }));
        }
        StopMachines();
    }
}

} // namespace Yarv
