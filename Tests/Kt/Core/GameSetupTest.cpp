/*
 * Checks what the lobby does with answers, disconnections and data from other machines by calling
 * its handlers directly. A fake game records the messages, screens and chat senders it is asked to
 * show, and the tests compare these lists with the expected string ids. Since the lists grow with
 * each call, loops over several cases clear them first. The remaining tests need no lobby: they
 * cover the rule for bare file names, the random choice of unset player indices and the repeatable
 * shuffling of names.
 */
#include "Kt/Core/GameSetup.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Network/IgnoreSystem.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Kt/Core/FakeNetworkGame.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace GameSetupTestSupport
{

// One machine in the lobby, with nothing connected: the handlers are driven directly.
class GameSetupTest : public Testing::NetTest
{
protected:
    GameSetupTest() : m_Network(&m_Game), m_Setup(m_Network, m_Game) { m_Game.pNetwork = &m_Network; }
    void TearDown() override
    {
        // The network is shut down while the fixture underneath is still set up; the base class
        // cleans up last.
        m_Network.ShutDown();
        NetTest::TearDown();
    }

    // The order of these members matters: the network is built on the game, and the setup on both.
    // They are created from top to bottom and destroyed in reverse, so none outlives what it
    // refers to.
    Testing::FakeGame m_Game;
    NetworkSystem m_Network;
    GameSetup m_Setup;
};

// Gives equal stats on every call, so that a test which changes one field knows the only
// difference between host and local machine.
ExeStats MakeStats()
{
    ExeStats stats;
    stats.Compute(11, 22, 33, 44);
    return stats;
}

// Stands in for the lookup of saved games and finds every name, so a refused save must have been
// refused for its name.
bool IsEverySaveHere(const wchar_t*)
{
    return true;
}

} // namespace GameSetupTestSupport

using GameSetupTestSupport::GameSetupTest;

TEST_F(GameSetupTest, EveryRefusedJoinShowsItsMessage)
{
    struct Case
    {
        JoinGameResult::Type result;
        const wchar_t* message;
    };
    const Case cases[] = {
        {JoinGameResult::GameIsFull, L"IDS_CONNECTFAILED_SESSION_FULL"},
        {JoinGameResult::Rejected, L"IDS_CONNECTFAILED_REJECTED_BY_HOST"},
        {JoinGameResult::InvalidPassword, L"IDS_CONNECTFAILED_INVALID_PASSWORD"},
        {JoinGameResult::AlreadyJoined, L"IDS_CONNECTFAILED_UNKNOWN_FAILURE"},
        {JoinGameResult::GameNotFound, L"IDS_CONNECTFAILED_UNKNOWN_FAILURE"},
    };
    // Puts the setup into the state of a machine that is joining. The answers are then handed to
    // it directly, without a host.
    m_Setup.JoinGameAt(IpAddressAndPort(Testing::LOOPBACK_ADDRESS, 9));
    for (const Case& c : cases)
    {
        m_Game.messages.clear();
        m_Setup.OnJoinResponse(c.result, L"Game");
        EXPECT_EQ(m_Game.messages, std::vector<std::wstring>{c.message}) << JoinGameResult::ToString(c.result);
    }
}

TEST_F(GameSetupTest, ALostConnectionLeavesAndShowsABoxUnlessThePlayerEndedIt)
{
    m_Setup.JoinGameAt(IpAddressAndPort(Testing::LOOPBACK_ADDRESS, 9));
    m_Game.messages.clear();
    // None stands for a connection the player ended: no box appears, but the screen still changes
    // back.
    m_Setup.OnClientDisconnected(SocketError::None);
    EXPECT_TRUE(m_Game.messages.empty());
    EXPECT_EQ(m_Game.screens, std::vector<int>{GameSetup::SCREEN_MULTIPLAYER_SETUP});

    // The list of messages is still empty from the check above, so exactly this one box is
    // expected.
    m_Setup.OnClientDisconnected(SocketError::ConnectionRefused);
    EXPECT_EQ(m_Game.messages, std::vector<std::wstring>{L"IDS_DISCONNECTEDFROMGAMESERVER"});
}

TEST_F(GameSetupTest, AHostWhoseGameDiffersSendsThePlayerBackWithTheFirstDifference)
{
    using GameSetupTestSupport::MakeStats;
    struct Case
    {
        // Lambdas without captures convert to plain function pointers, so each case can carry its
        // own change to the host's stats.
        void (*change)(ExeStats& host);
        const wchar_t* message;
    };
    const Case cases[] = {
        {[](ExeStats& host) { host.gameVersion = L"Ostrel v0.99"; }, L"IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST"},
        {[](ExeStats& host)
         {
             // Two fields differ at once. The message for the executable is expected, which fixes
             // that it is compared before the meshes.
             host.exeCheckSum = 1;
             host.meshCheckSum = 1;
         },
         L"IDS_NETWORKERROR_EXEDIFFERFROMHOST"},
        {[](ExeStats& host) { host.modName = L"Mod"; }, L"IDS_NETWORKERROR_HOSTISRUNNINGMOD"},
        {[](ExeStats& host) { host.modCheckSum = 1; }, L"IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST"},
        {[](ExeStats& host) { host.meshCheckSum = 1; }, L"IDS_NETWORKERROR_MESHESDIFFERFROMHOST"},
        {[](ExeStats& host) { host.gameInfoCheckSum = 1; }, L"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST"},
    };
    m_Setup.JoinGameAt(IpAddressAndPort(Testing::LOOPBACK_ADDRESS, 9));
    for (const Case& c : cases)
    {
        // Made afresh for each case, so that the changes do not add up and hide which one caused
        // the message.
        ExeStats hostStats = MakeStats();
        c.change(hostStats);
        m_Game.messages.clear();
        m_Game.screens.clear();
        EXPECT_FALSE(m_Setup.CheckHostIdentity(HostExeInfo(hostStats, L""), MakeStats(),
                                               &GameSetupTestSupport::IsEverySaveHere));
        EXPECT_EQ(m_Game.messages, std::vector<std::wstring>{c.message});
        EXPECT_EQ(m_Game.screens, std::vector<int>{GameSetup::SCREEN_MULTIPLAYER_SETUP});
    }

    ExeStats local = MakeStats();
    ExeStats hostWithoutMod = MakeStats();
    local.modName = L"Mod";
    // The host comes first and the local machine second. Swapping them turns "host is not running
    // a mod" into "host is running a mod".
    EXPECT_STREQ(ExeStats::GetFirstDifference(hostWithoutMod, local), L"IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD");
    ExeStats otherMod = local;
    otherMod.modName = L"Other";
    EXPECT_STREQ(ExeStats::GetFirstDifference(otherMod, local), L"IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST");

    // A saved game the host names must be a bare name that exists here.
    EXPECT_EQ(GameSetup::GetHostIdentityError(HostExeInfo(MakeStats(), L"Campaign 3"), MakeStats(),
                                              &GameSetupTestSupport::IsEverySaveHere),
              nullptr);
    // The stub would find this save too, so the refusal comes from the path in the name. It is
    // reported as a save that was not found.
    EXPECT_STREQ(GameSetup::GetHostIdentityError(HostExeInfo(MakeStats(), L"../../settings"), MakeStats(),
                                                 &GameSetupTestSupport::IsEverySaveHere),
                 L"IDS_NETWORKERROR_SAVEDGAMENOTFOUND");
    EXPECT_TRUE(m_Setup.CheckHostIdentity(HostExeInfo(MakeStats(), L""), MakeStats(), nullptr));
}

TEST(GameSetupFileNameTest, NamesFromTheNetworkAreBareFileNames)
{
    struct Case
    {
        const wchar_t* name;
        bool isBare;
    };
    // The limit itself is allowed and one character more is not. Both strings must live as long as
    // the cases, which keep only pointers to their text.
    const std::wstring longest(GameSetup::MAX_FILE_NAME_LENGTH, L'a');
    const std::wstring tooLong(GameSetup::MAX_FILE_NAME_LENGTH + 1, L'a');
    const Case cases[] = {
        {L"Campaign 3", true},    {longest.c_str(), true}, {L"", false},
        {tooLong.c_str(), false}, {L"../escape", false},   {L"..", false},
        {L"a..b", false},         {L"folder/name", false}, {L"folder\\name", false},
        {L"C:name", false},       {L"line\nbreak", false}, {L"tab\there", false},
    };
    // Two dots are refused even in the middle of a name, as are both slashes, the colon and
    // control characters such as a line break or tab.
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameSetup::IsBareFileName(c.name), c.isBare) << c.name;
    }
}

TEST_F(GameSetupTest, JoinsAreDecidedInTheLobbyOnlyAndIgnoredSendersAreNotShown)
{
    bool accept = false;
    // The answer is returned through the last argument. It starts as false, so the true checked
    // below must come from the handler.
    m_Setup.OnJoinRequest(L"Joiner", false, accept);
    EXPECT_TRUE(accept);
    m_Game.isSimulationStarted = true;
    accept = false;
    m_Setup.OnJoinRequest(L"Latecomer", false, accept);
    EXPECT_FALSE(accept);

    IgnoreSystem ignores;
    ignores.Load();
    // Remembers whether the name was already ignored, so that the test removes only an entry it
    // added itself.
    const bool isNew = !ignores.IsIgnored(L"Pest");
    if (isNew)
    {
        ignores.Add(L"Pest");
    }
    // Sent in other letter case than the ignored name, so the comparison must not depend on case.
    m_Setup.OnChatMessage(ignores, L"PEST", L"spam");
    m_Setup.OnChatMessage(ignores, L"Friend", L"hello");
    EXPECT_EQ(m_Game.shownChatSenders, std::vector<std::wstring>{L"Friend"});
    if (isNew)
    {
        ignores.Remove(L"Pest");
    }
}

TEST_F(GameSetupTest, OnlineRepliesShowTheirBoxes)
{
    using Reply = GameSetup::OnlineReply;
    struct Case
    {
        Reply reply;
        int value;
        const wchar_t* text;
        const wchar_t* title;
    };
    // A null text means that no box is shown, as for a successful login. Codes without a text of
    // their own, such as 9 for Login or -1 for AddPlayer, fall back to the general failure text.
    const Case cases[] = {
        {Reply::AddAccount, 0, L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_SUCCESS",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTSUCCESS"},
        {Reply::AddAccount, 1, L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_UNKNOWN",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTERROR"},
        {Reply::AddAccount, 5, L"IDS_QELLOGINSCREEN_ADDACCOUNTRESPONSE_NAMEALREADYEXISTS",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTERROR"},
        {Reply::Login, 0, nullptr, nullptr},
        {Reply::Login, 4, L"IDS_QELLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELLOGINERROR"},
        {Reply::Login, 9, L"IDS_QELLOGINSCREEN_FAILEDLOGIN_UNKNOWN", L"IDS_MESSAGEWINDOW_TITLETEXT_QELLOGINERROR"},
        {Reply::AddPlayer, 4, L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTRESPONSE"},
        {Reply::AddPlayer, -1, L"IDS_QELLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELADDACCOUNTRESPONSE"},
        {Reply::AddFriend, 0, L"IDSQELAddFriendResultSuccess", L"IDSQELAddFriendResultDialogTitle"},
        {Reply::AddFriend, 6, L"IDSQELAddFriendResultUnknown", L"IDSQELAddFriendResultDialogTitle"},
        {Reply::CreateCustomGame, 0, nullptr, nullptr},
        {Reply::CreateCustomGame, 2, L"IDS_QELCREATECUSTOMGAMEFAILED",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELCREATECUSTOMGAMEERROR"},
        {Reply::JoinCustomGame, 5, L"IDS_QELJOINCUSTOMGAMEFAILED_ISNOTSETUP",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELJOINCUSTOMGAMEERROR"},
        {Reply::JoinCustomGame, 6, L"IDS_QELJOINCUSTOMGAMEFAILED",
         L"IDS_MESSAGEWINDOW_TITLETEXT_QELJOINCUSTOMGAMEERROR"},
    };
    for (const Case& c : cases)
    {
        m_Game.messages.clear();
        m_Setup.OnOnlineReply(c.reply, c.value);
        const std::vector<std::wstring> expected =
            c.text != nullptr ? std::vector<std::wstring>{c.text} : std::vector<std::wstring>{};
        EXPECT_EQ(m_Game.messages, expected) << static_cast<int>(c.reply) << " " << c.value;
        // The recorded messages hold only the text, so the title is fetched separately. Null
        // titles are compared as empty strings, because a string cannot be built from null.
        const wchar_t* text = nullptr;
        const wchar_t* title = nullptr;
        GameSetup::GetOnlineReplyMessage(c.reply, c.value, text, title);
        EXPECT_EQ(title != nullptr ? std::wstring(title) : std::wstring(), c.title != nullptr ? c.title : L"");
    }
}

TEST(GameSetupIdentityTest, UnsetIndicesGetRandomValuesInTheirRanges)
{
    Settings::SetDefaults(Settings::GROUP_ALL);
    ASSERT_TRUE(Settings::Setup());
    RandomStream stream;
    stream.Seed(7);
    // One seeded stream runs through all rounds, so each round draws new values while the test as
    // a whole stays repeatable. The picture is already set to 42 and must be left alone.
    for (int round = 0; round < 50; ++round)
    {
        Settings::SetInt(SettingIndex::PlayerThemeIndex, -1);
        Settings::SetInt(SettingIndex::PlayerPictureIndex, 42);
        Settings::SetInt(SettingIndex::PlayerColorIndex, -1);
        GameSetup::ChooseUnsetPlayerIndices(stream);
        const int theme = Settings::GetInt(SettingIndex::PlayerThemeIndex);
        const int color = Settings::GetInt(SettingIndex::PlayerColorIndex);
        EXPECT_TRUE(theme >= 0 && theme <= 100) << theme;
        EXPECT_EQ(Settings::GetInt(SettingIndex::PlayerPictureIndex), 42);
        EXPECT_TRUE(color >= 0 && color <= 9) << color;
    }
    // Puts the defaults back, so that later tests do not see the values set here.
    Settings::Shutdown();
    Settings::SetDefaults(Settings::GROUP_ALL);
}

TEST(NameSystemTest, ShufflingWithStreamsInTheSameStateGivesTheSameOrder)
{
    NameSystem::NameStringIndices first;
    for (int i = 0; i < 50; ++i)
    {
        first.PushBack(i);
    }
    NameSystem::NameStringIndices second = first;
    // Two separate streams are needed, since the first shuffle moves its stream on and the second
    // must start from the same state.
    RandomStream a;
    RandomStream b;
    a.Seed(1234);
    b.Seed(1234);
    NameSystem::Shuffle(first, a);
    NameSystem::Shuffle(second, b);
    bool isSame = true;
    // Guards against a shuffle that does nothing, which would also give two equal lists. One entry
    // away from its place is enough.
    bool isMoved = false;
    for (int i = 0; i < 50; ++i)
    {
        isSame = isSame && first[i] == second[i];
        isMoved = isMoved || first[i] != i;
    }
    EXPECT_TRUE(isSame);
    EXPECT_TRUE(isMoved);

    NameSystem::NameStringIndices empty;
    NameSystem::Shuffle(empty, a);
    EXPECT_EQ(empty.Size(), 0);
}

} // namespace Yarv
