/*
 * Tests the multiplayer lobby at two levels. The first tests build a single window in the test's
 * own process and check what it returns, shows and asks of its callback. The LAN tests start two
 * processes, each with a full game, which go through the setup screen, the lobby and the
 * simulation, and wait for one another through marker files in a shared session folder. Each
 * process leaves a text file of results, and the test compares the two: seats, options and a
 * checksum per tick. A phase that loads a save needs an earlier saving phase to have run in the
 * same session folder.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/Net.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/ButtonPressType.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/FrontEnd/GameNameAndPasswordEntryWindow.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/FrontEnd/MultiPlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/MultiPlayerSetupScreen.h"
#include "Kt/FrontEnd/PlayerSetupWindow.h"
#include "Kt/FrontEnd/PlayerThemePickerWindow.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/ChatFormatter.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Tests/Engine/Network/NetTestFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The guest's side of a lobby: the host in seat 0, this machine's player (network id 9) in seat 1,
// a computer in seat 2.
PlayerSetup MakeGuestSetup()
{
    PlayerSetup setup;
    setup.type = PlayerSetupType::MultiPlayerLANClientSkirmish;
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        // Seats 0 to 3 can be used and the rest cannot. Seat 3 stays available and unoccupied,
        // which gives the test its case of a guest trying to change an open seat.
        setup.GetSlot(i).SetCanBeAvailable(i < 4);
        setup.GetSlot(i).status = PlayerSetupSlotStatus::Available;
        // Each seat starts with the colour of its own index, so no two seats share one. The picker
        // checks rest on this: colour 0 belongs to the host, 1 to the guest and 2 to the computer.
        setup.GetSlot(i).colorIndex = i;
    }
    setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
    setup.GetSlot(0).networkPlayerID = 7;
    setup.GetSlot(0).name = L"Hostess";
    setup.GetSlot(1).status = PlayerSetupSlotStatus::Human;
    // This id has to equal the one RecordingLobby reports as the connected player, because that
    // match is what makes seat 1 the own seat.
    setup.GetSlot(1).networkPlayerID = 9;
    setup.GetSlot(1).name = L"Guest";
    setup.GetSlot(2).status = PlayerSetupSlotStatus::AI;
    return setup;
}

// Takes the place of the lobby screen behind the seat window. It records requests and applies none
// of them, so a test can tell a request to the host from a change made directly to the setup.
class RecordingLobby : public PlayerSetupWindowCallback
{
public:
    int32_t GetConnectedNetworkPlayerId() const override { return 9; }
    void RequestSlotChange(int slot, const PlayerSetupSlot& changed) override
    {
        slots.push_back(slot);
        requests.push_back(changed);
    }

    // The two vectors grow together: entry n of both comes from the same request.
    std::vector<int> slots;
    std::vector<PlayerSetupSlot> requests;
};

// Steps through a table of seat and column pairs, then picks a theme through the picker's
// callback. In both parts the lobby must receive the request while the setup stays as it was.
TEST(PlayerSetupWindowTest, InANetworkLobbyOnlyTheOwnSeatChangesAndOnlyAsARequestToTheHost)
{
    PlayerSetup setup = MakeGuestSetup();
    EntitySystem entitySystem;
    PlayerSetupWindow window(L"playerSetupWindow", setup, entitySystem);
    RecordingLobby lobby;
    window.SetCallback(&lobby);
    using Column = PlayerSetupWindow::Column;
    struct Case
    {
        int slot;
        Column column;
        // The expected return value of StepField. True does not always mean that a request went
        // out: for the theme column it means that the picker opened.
        bool isAsked;
        const wchar_t* what;
    };
    const Case cases[] = {
        {1, Column::COLUMN_READY, true, L"the guest gets ready"},
        {1, Column::COLUMN_THEME, true, L"the guest opens the theme picker for the own seat"},
        {0, Column::COLUMN_READY, false, L"the host's readiness is the host's"},
        {0, Column::COLUMN_THEME, false, L"the host's theme is the host's"},
        {2, Column::COLUMN_THEME, false, L"a guest does not dress the computers"},
        {2, Column::COLUMN_READY, false, L"a computer is never asked to be ready"},
        {2, Column::COLUMN_DIFFICULTY, false, L"a guest does not set the computers"},
        {3, Column::COLUMN_STATUS, false, L"a guest opens and closes no seat"},
    };
    // The seats and the picker carry over from row to row. The one ready request comes from the
    // first row, the second opens the picker, and the refused rows after it must neither add a
    // request nor close the picker.
    for (const Case& c : cases)
    {
        EXPECT_EQ(window.StepField(c.slot, c.column, 1), c.isAsked) << c.what;
    }
    // Two rows returned true, but only the ready step has sent a request so far; the theme waits
    // for a pick. The assertion is fatal because the first request is read next.
    ASSERT_EQ(lobby.slots, (std::vector<int>{1}));
    // The request carries a changed copy of the whole seat. The seat in the setup still has the
    // flag unset, as the checks at the end confirm.
    EXPECT_TRUE(lobby.requests[0].isReadyToStart);
    // The picker was opened for the guest's seat: the host's colour is greyed, the computer's is not.
    PlayerThemePickerWindow& picker = window.GetThemePicker();
    ASSERT_TRUE(picker.IsOpen());
    ASSERT_EQ(picker.GetColorButtonCount(), PlayerThemePickerWindow::COLOR_COUNT);
    EXPECT_FALSE(picker.GetColorButton(0).IsEnabled());
    EXPECT_TRUE(picker.GetColorButton(2).IsEnabled());
    // The first argument is the theme and the second the colour, as the checks on the request
    // show. Colour 2 is the one the computer holds, so this also covers a guest asking for a
    // computer's colour.
    picker.GetCallback()->OnPicked(4, 2);
    ASSERT_EQ(lobby.slots, (std::vector<int>{1, 1}));
    EXPECT_EQ(lobby.requests[1].colorIndex, 2);
    EXPECT_EQ(lobby.requests[1].themeIndex, 4);
    // Nothing changed here: the seats change when the host's answer comes.
    EXPECT_FALSE(setup.GetSlot(1).isReadyToStart);
    EXPECT_EQ(setup.GetSlot(1).colorIndex, 1);
    EXPECT_EQ(setup.GetSlot(1).themeIndex, 0);
    // The guest has asked for colour 2, yet the computer keeps it as well: the window does not
    // settle the clash by itself.
    EXPECT_EQ(setup.GetSlot(2).colorIndex, 2);
    EXPECT_TRUE(window.GetButton(0, Column::COLUMN_READY).IsVisible()) << "a human shows whether it is ready";
    EXPECT_FALSE(window.GetButton(2, Column::COLUMN_READY).IsVisible()) << "a computer shows no readiness";
}

TEST(PlayerSetupWindowTest, AloneNobodyIsAskedToBeReady)
{
    PlayerSetup setup = MakeGuestSetup();
    // The seats are the same as in the network case, with humans in seats 0 and 1, so the
    // different outcome comes from the setup type alone.
    setup.type = PlayerSetupType::SinglePlayerSkirmish;
    EntitySystem entitySystem;
    PlayerSetupWindow window(L"playerSetupWindow", setup, entitySystem);
    window.Refresh();
    // No callback is set in this test. The step has to be refused outright, with nobody to send a
    // request to.
    EXPECT_FALSE(window.StepField(0, PlayerSetupWindow::COLUMN_READY, 1));
    EXPECT_FALSE(window.GetButton(0, PlayerSetupWindow::COLUMN_READY).IsVisible());
}

TEST(GameNameAndPasswordEntryWindowTest, ANameNeedsOneCharacterThatIsNotASpaceAndThePasswordIsMasked)
{
    struct Case
    {
        const wchar_t* name;
        bool isValid;
    };
    // Only the space counts as blank. Five spaces fail, a lone tab passes, spaces around a letter
    // do no harm, and a null pointer is answered with false.
    const Case cases[] = {
        {L"", false}, {L" ", false}, {L"     ", false}, {L"a", true}, {L"  a  ", true}, {L"\t", true}, {nullptr, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameNameAndPasswordEntryWindow::IsGameNameValid(c.name), c.isValid)
            << (c.name != nullptr ? c.name : L"(null)");
    }
    ScreenTextEntryDef def;
    GameNameAndPasswordEntryWindow window(L"gameNameAndPasswordEntryWindow", def);
    EXPECT_TRUE(window.GetPasswordEntry().GetTextEntry().IsPassword());
    EXPECT_FALSE(window.GetGameNameEntry().GetTextEntry().IsPassword());
    // At most 20 characters each.
    window.GetGameNameEntry().SetText(L"a game name of more than twenty characters");
    // The cut falls after exactly 20 characters, and here the twentieth is a space. It stays in
    // the result, so the entry shortens the text but does not trim it.
    EXPECT_STREQ(window.GetGameName(), L"a game name of more ");
    window.GetPasswordEntry().SetText(L"a password of more than twenty characters");
    EXPECT_STREQ(window.GetPassword(), L"a password of more t");
}

} // namespace

namespace LanLobbyTestSupport
{

// Two machines, each in a process of its own with its own user folder, settings and saves, play a
// LAN game set up through the front end's screens over 127.0.0.1: the host's new game tab (or its
// load tab) hosts, the guest joins by address, both get ready in the lobby and the host starts.
constexpr int HOST = 0;
// The index picks the role, the user folder, the result file and the place in RunPhase's result
// vector, so HOST and GUEST have to stay the two values below PEER_COUNT.
constexpr int GUEST = 1;
constexpr int PEER_COUNT = 2;
// Has to lie well below GAME_TICKS. The first game must play on after the save, both to let the
// save finish and to leave checksums that the loaded game can be compared with.
constexpr int SAVE_TICK = 150;
constexpr int GAME_TICKS = 300;
// Counted from the tick the loaded game starts at, not from zero. A save taken near tick 150 plays
// on to about 300, which overlaps the later part of the first game.
constexpr int TICKS_AFTER_LOAD = 150;
// One name serves three places: the save command, the check that the file exists on each machine,
// and the search through the load tab's list.
constexpr const wchar_t* SAVE_NAME = L"LanLobbySave";

enum class Phase
{
    // A new game; the host changes an option in the lobby, the guest tries to.
    NewGame,
    // The same, and the host has the game saved on both machines on the way.
    NewGameSaved,
    // The saved game, hosted again from the load tab.
    FromSave,
};

// Filled in by the test before the processes start and only read by them. The folder stays the
// same over the phases of one test, while RunPhase sets the ports and the phase anew each time.
struct Session
{
    std::string folder;
    int hostPort = 0;
    int searchPort = 0;
    Phase phase = Phase::NewGame;
};

std::string PhaseName(Phase phase)
{
    // Keeps the marker and result files of a load apart from those of the game before it;
    // otherwise the guest would find the old "hostSeated" file and join too early. Both new-game
    // phases share one prefix, so a session folder can hold only one of them.
    return phase == Phase::FromSave ? "load" : "new";
}

std::string PeerFolder(const Session& session, int peer)
{
    // The phase is left out of this path on purpose: the loading phase has to find the settings
    // and saves that the first phase left in the same user folder.
    return session.folder + "/peer" + std::to_string(peer);
}

std::string SignalPath(const Session& session, const char* what)
{
    // The other process only checks whether this file exists; its content is not read.
    return session.folder + "/" + PhaseName(session.phase) + "-" + what;
}

std::string ResultPath(const Session& session, int peer)
{
    return session.folder + "/" + PhaseName(session.phase) + "-result" + std::to_string(peer) + ".txt";
}

// What a machine saw, written by its process for the test to read.
struct PeerResult
{
    // Set by the reader, not stored in the file. It stays false when the process ended before
    // writing or when the file could not be read to its end.
    bool isWritten = false;
    // Any number of failed expectations in the process counts as one; every unexpected report adds
    // one more. Zero is the only good value.
    int failures = 0;
    // How far the process came: 1 when the lobby failed or the game did not start, 2 when the
    // simulation started but ran out of time, 3 when all ticks were played.
    int stage = 0;
    int localSlot = -1;
    // The values that start at -1 have not been read yet, which keeps them apart from a real 0 for
    // "no".
    int isReadOnly = -1;
    int dialogBuildSpeed = -1;
    int isOptionButtonEnabled = -1;
    int setupChangedLines = 0;
    int setupBuildSpeed = -1;
    // Taken from the running galaxy, whereas setupBuildSpeed is taken from the setup while still
    // in the lobby. Having both shows whether the choice survives the start of the game.
    int galaxyBuildSpeed = -1;
    int isSyncErrorDetected = 0;
    int saved = 0;
    std::map<int, int32_t> checkSums;
};

// Every tick's checksum, by tick: a game loaded from a save goes on from the save's tick.
class RecordingSystems : public GameSystems
{
public:
    void RunTickStep(Game& game, SimulationTickStep step) override
    {
        if (step == SimulationTickStep::RECORD)
        {
            // The tick is noted at this step and used again at the checksum step, so the checksum
            // is filed under the tick it belongs to even if the clock moves on between the two.
            m_Tick = g_TimeSystem.GetTick();
        }
        // Every step is passed on to the real systems. The base has to run before the checksum is
        // read below, or the value of the tick before would be stored.
        GameSystems::RunTickStep(game, step);
        if (step == SimulationTickStep::CHECKSUM)
        {
            checkSums[m_Tick] = game.GetCheckSumSystem().GetCachedCheckSum();
        }
    }

    std::map<int, int32_t> checkSums;

private:
    int m_Tick = 0;
};

void Press(ScreenButton& button)
{
    // Calls the button's handler directly, without a cursor or a hit test. The guest's part relies
    // on this to press an option button that it has just found disabled.
    button.OnButtonPressed(button, ButtonPressType::CURSOR_BUTTON_0);
}

// The bytes a guest could put on the wire itself, past its own command system.
void SendRaw(Game& game, const Command& command)
{
    BitStreamArchive stream;
    CommandSystem::CommandHeader header;
    header.commandId = command.GetCommandId();
    header.senderPlayerIndex = -1;
    header.receiveAction = static_cast<int32_t>(ReceiveAction::ExecuteNow);
    // The header goes into the stream ahead of the command's own data. Both are written by the
    // types' own Save methods, so the message has the ordinary layout.
    header.Save(stream);
    command.Save(stream);
    // Handed straight to the network client. CommandSystem::SendCommand is not involved, so
    // nothing on the guest's side gets to hold the command back.
    game.GetNetworkSystem().GetGameClient().SendGameData(stream.GetData(), stream.GetSize());
}

// One machine of the session. The constructor prepares a game and its front end, and Run then
// takes it through the lobby and the ticks. Nothing advances by itself: sockets, game and front
// end move only inside RunUntil, so every wait has to go through it.
class Peer
{
public:
    Peer(const Session& session, int index) : m_Session(session), m_Index(index)
    {
        // Set before Setup, so that the recording systems are the game's systems from its first
        // step on.
        m_Game.SetSystems(&m_Systems);
        m_Game.Setup();
        // The brushes the screens' layouts name, as the engine's start chain reads them.
        g_Core.GetBrushSystem().StartUp();
        m_Game.GetFrontEnd().StartUp(m_Game.GetWindowDefs());
        m_Game.GetNetworkSystem().SetHostPort(session.hostPort);
        Settings::SetInt(SettingIndex::GameHostPort, session.hostPort);
        Settings::SetInt(SettingIndex::GameBroadcastPort, session.searchPort);
        // The names have to be the same in every phase, because a loaded game gives the players
        // their old seats by name.
        Settings::SetString(SettingIndex::PlayerName, index == HOST ? L"Hostess" : L"Guest");
        // Both machines talk over the loopback address, so no router has to be asked to open a
        // port.
        Settings::SetBool(SettingIndex::EnableUPnPPortForwarding, false);
    }

    int Run()
    {
        const bool isInLobby = m_Index == HOST ? HostLobby() : GuestLobby();
        // Set even when the lobby failed. A result with stage 1 therefore means that the machine
        // never saw the simulation start, whichever of the two waits gave up.
        m_Stage = 1;
        if (!isInLobby || !RunUntil([&]() { return m_Game.IsSimulationStarted(); }, 60.0))
        {
            WriteResult();
            return 1;
        }
        m_Stage = 2;
        m_Result.galaxyBuildSpeed = m_Game.GetGalaxy().GetGalaxySetup().gameOptions.buildSpeed;
        const int firstTick = g_TimeSystem.GetTick();
        // A new game plays up to a fixed tick, a loaded one for a fixed number of ticks. Loaded at
        // tick 151, for example, it runs to 301.
        const int lastTick = m_Session.phase == Phase::FromSave ? firstTick + TICKS_AFTER_LOAD : GAME_TICKS;
        bool isSaveSent = false;
        const bool isPlayed = RunUntil(
            [&]()
            {
                // The save is sent from within the condition because RunUntil evaluates it once
                // per pass. One pass may advance several ticks, so the tick is compared with >=
                // rather than ==, and the flag keeps it to a single save.
                if (m_Session.phase == Phase::NewGameSaved && m_Index == HOST && !isSaveSent &&
                    g_TimeSystem.GetTick() >= SAVE_TICK)
                {
                    SaveGameCommand save;
                    save.fileName = SAVE_NAME;
                    m_Game.GetCommandSystem().SendCommand(save);
                    isSaveSent = true;
                }
                return g_TimeSystem.GetTick() >= lastTick;
            },
            120.0);
        if (!isPlayed)
        {
            WriteResult();
            return 1;
        }
        m_Stage = 3;
        // Asked only after the last tick, so the save has had the ticks since SAVE_TICK to reach
        // this machine's disk. The guest checks its own folder in the same way.
        m_Result.saved = m_Game.GetSaveSystem().DoesSaveExist(GameSaveType::SavedMultiPlayer, SAVE_NAME) ? 1 : 0;
        // Written before the marker below, so the result is complete before the other process can
        // learn that this one is done.
        WriteResult();
        std::ofstream(SignalPath(m_Session, m_Index == HOST ? "hostDone" : "guestDone")) << "done\n";
        // The host stays until the guest has its ticks: it sends the turns.
        RunUntil([&]() { return std::filesystem::exists(SignalPath(m_Session, "guestDone")); }, 60.0);
        // The result is already on disk, so it does not matter whether the wait above ended or ran
        // out. For the guest it ends at once, since the guest has just written that marker itself.
        return 0;
    }

private:
    template <class T>
    T& GetScreen(int id)
    {
        // The cast is not checked, so the id and the type must belong together. A screen can be
        // fetched before it is shown, as both lobby methods do with the lobby screen.
        return *static_cast<T*>(m_Game.GetFrontEnd().GetScreen(id));
    }

    bool IsScreenShown(int id)
    {
        // Being the current screen is not enough: while another screen is waiting to open, this
        // one is about to go, and pressing its buttons would come too late.
        return m_Game.GetFrontEnd().GetCurrentScreen() == id &&
               m_Game.GetFrontEnd().GetScreenToOpen() == FrontEnd::NO_SCREEN;
    }

    // Until the deadline, each pass reads the sockets and runs one update of the game and its front
    // end; false when time ran out.
    bool RunUntil(const std::function<bool()>& condition, double seconds)
    {
        // Measured in real time. The game's own clock may stand still while a machine waits for
        // the other, and the deadline would then never come.
        const double deadline = g_TimeSystem.GetRealTime() + seconds;
        // The condition is tested before the deadline and before any update, so one that already
        // holds returns true without moving the game.
        while (!condition())
        {
            if (g_TimeSystem.GetRealTime() > deadline)
            {
                return false;
            }
            const int tick = g_TimeSystem.GetTick();
            Testing::PumpSocketsOnce();
            m_Game.Update(Core::UPDATE_STEP);
            if (m_Game.GetFrontEnd().IsActive())
            {
                m_Game.GetFrontEnd().Update();
            }
            // A pass that advanced no tick waits briefly for socket events instead of spinning. A
            // pass that did advance goes on at once, so a machine with ticks to catch up on is not
            // slowed.
            if (g_TimeSystem.GetTick() == tick)
            {
                Platform::Net::WaitForEvents(1);
            }
        }
        return true;
    }

    int CountSeatedHumans()
    {
        int humans = 0;
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSetupSlot& seat = m_Game.GetPlayerSetup().GetSlot(slot);
            // A human seat with network id 0 does not count. The waits for PEER_COUNT therefore
            // last until both seats carry a player's id.
            humans += seat.status == PlayerSetupSlotStatus::Human && seat.networkPlayerID != 0 ? 1 : 0;
        }
        return humans;
    }

    bool IsSeatReady(int slot)
    {
        // The range check is needed because the host passes -1 when it found no guest seat. That
        // reads as "not ready" and lets the wait run out instead of indexing outside the seats.
        return slot >= 0 && slot < PlayerSetup::SLOT_COUNT && m_Game.GetPlayerSetup().GetSlot(slot).isReadyToStart;
    }

    // The local slot is part of the condition because the code after this wait uses it as a seat
    // index.
    bool IsLobbySeated() { return IsScreenShown(FrontEnd::MULTIPLAYER_LOBBY) && m_Game.GetLocalSlot() != -1; }

    // What the lobby's dialog shows and allows, with the dialog opened by its button.
    void ReadLobbyOptions(MultiPlayerGameLobbyScreen& lobby)
    {
        GameOptionsDialogWindow& dialog = lobby.GetGameOptionsDialog();
        // The dialog is left open when this method returns, and the guest then presses buttons in
        // it.
        Press(lobby.GetOpenGameOptionsDialogButton());
        EXPECT_TRUE(dialog.IsOpen());
        m_Result.isReadOnly = lobby.IsReadOnly() ? 1 : 0;
        m_Result.dialogBuildSpeed = dialog.GetGameOptions().buildSpeed;
        m_Result.isOptionButtonEnabled =
            dialog.IsWindowEnabled(&dialog.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED)) ? 1 : 0;
        // The expected line comes from the same formatter that the chat uses, so the comparison
        // does not depend on the wording.
        const std::wstring changed = m_Game.GetChatFormatter().FormatGameSetupChanged().text;
        for (int i = 0; i < lobby.GetChatList().GetNumItems(); ++i)
        {
            m_Result.setupChangedLines += lobby.GetChatList().GetItem(i).m_Text == changed ? 1 : 0;
        }
    }

    bool HostLobby()
    {
        FrontEnd& frontEnd = m_Game.GetFrontEnd();
        frontEnd.ChangeScreen(FrontEnd::MULTIPLAYER_SETUP);
        if (!RunUntil([&]() { return IsScreenShown(FrontEnd::MULTIPLAYER_SETUP); }, 10.0))
        {
            return false;
        }
        MultiPlayerSetupScreen& setup = GetScreen<MultiPlayerSetupScreen>(FrontEnd::MULTIPLAYER_SETUP);
        if (m_Session.phase == Phase::FromSave)
        {
            // The load tab lists this machine's multiplayer saves: the one saved before is hosted.
            setup.GetTabWindow().SetCurrentTab(MultiPlayerSetupScreen::TAB_LOAD_GAME);
            MultiPlayerLoadGameContentWindow& load = setup.GetLoadGameTab();
            FileNameListWindow& files = load.GetFileNameList();
            int found = -1;
            for (int i = 0; i < files.GetFileCount(); ++i)
            {
                // The comparison goes through a std::wstring because comparing the two character
                // pointers would compare addresses, not text.
                found = std::wstring(files.GetFileName(i)) == SAVE_NAME ? i : found;
            }
            // An expectation does not stop the process. The failure is picked up by WriteResult
            // and reaches the test through the result file.
            EXPECT_NE(found, -1) << "the load tab lists the saved game";
            files.SetSelectedItem(found);
            EXPECT_TRUE(load.GetGalaxyInfoWindow().IsValid());
            EXPECT_TRUE(load.IsWindowEnabled(&load.GetLoadButton()));
            Press(load.GetLoadButton());
        }
        else
        {
            GalaxySetupWindow& galaxySetup = setup.GetNewGameTab().GetGalaxySetupWindow();
            galaxySetup.Refresh();
            // The second small map seats three players.
            galaxySetup.GetScenarioList().SetSelectedItem(1);
            Press(setup.GetNewGameTab().GetPlayButton());
        }
        MultiPlayerGameLobbyScreen& lobby = GetScreen<MultiPlayerGameLobbyScreen>(FrontEnd::MULTIPLAYER_LOBBY);
        if (!RunUntil([&]() { return IsLobbySeated(); }, 20.0))
        {
            return false;
        }
        m_Result.localSlot = m_Game.GetLocalSlot();
        // Written only once the host sits in its lobby. The guest waits for this file before it
        // joins, so it never tries to reach a host that is still setting up.
        std::ofstream(SignalPath(m_Session, "hostSeated")) << "seated\n";
        // Both conditions are needed. The host may see the guest's seat taken before the guest's
        // own lobby is on screen, and an option changed that early might not show up as a line in
        // the guest's chat.
        if (!RunUntil(
                [&]() {
                    return CountSeatedHumans() == PEER_COUNT &&
                           std::filesystem::exists(SignalPath(m_Session, "guestIn"));
                },
                30.0))
        {
            return false;
        }
        // A loaded game has its options fixed, so there is nothing to change in the dialog.
        if (m_Session.phase != Phase::FromSave)
        {
            // Faster building, chosen in the lobby's dialog and accepted.
            GameOptionsDialogWindow& dialog = lobby.GetGameOptionsDialog();
            Press(lobby.GetOpenGameOptionsDialogButton());
            EXPECT_TRUE(dialog.IsOpen());
            EXPECT_FALSE(lobby.IsReadOnly());
            // A single press takes the build speed to Fast, which is the value the guest is
            // waiting for.
            Press(dialog.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED));
            Press(dialog.GetAcceptButton());
            EXPECT_FALSE(dialog.IsOpen());
        }
        ReadLobbyOptions(lobby);
        // The guest gets ready once it has seen the options; what it sent before reached this
        // machine first.
        int guestSlot = -1;
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSetupSlot& seat = m_Game.GetPlayerSetup().GetSlot(slot);
            if (slot != m_Game.GetLocalSlot() && seat.status == PlayerSetupSlotStatus::Human &&
                seat.networkPlayerID != 0)
            {
                guestSlot = slot;
            }
        }
        if (!RunUntil([&]() { return IsSeatReady(guestSlot); }, 30.0))
        {
            return false;
        }
        // Read after the guest has become ready, which it does only after sending its raw
        // commands. If the value is still Fast here, those commands changed nothing.
        m_Result.setupBuildSpeed = m_Game.GetGameSetup().GetGalaxySetup().gameOptions.buildSpeed;
        lobby.GetPlayerSetupWindow().StepField(m_Game.GetLocalSlot(), PlayerSetupWindow::COLUMN_READY, 1);
        // The start button becomes enabled only with everybody ready. The guest was waited for
        // above and the host has just set its own flag, so only the updates in between are needed.
        if (!RunUntil([&]() { return lobby.IsWindowEnabled(&lobby.GetStartGameButton()); }, 30.0))
        {
            return false;
        }
        Press(lobby.GetStartGameButton());
        return true;
    }

    bool GuestLobby()
    {
        FrontEnd& frontEnd = m_Game.GetFrontEnd();
        frontEnd.ChangeScreen(FrontEnd::MULTIPLAYER_SETUP);
        if (!RunUntil([&]() { return IsScreenShown(FrontEnd::MULTIPLAYER_SETUP); }, 10.0) ||
            !RunUntil([&]() { return std::filesystem::exists(SignalPath(m_Session, "hostSeated")); }, 30.0))
        {
            return false;
        }
        MultiPlayerSetupScreen& setup = GetScreen<MultiPlayerSetupScreen>(FrontEnd::MULTIPLAYER_SETUP);
        GameSetup::SetLastGameConnectedTo(L"127.0.0.1", m_Session.hostPort);
        setup.GetJoinGameTab().JoinGame();
        MultiPlayerGameLobbyScreen& lobby = GetScreen<MultiPlayerGameLobbyScreen>(FrontEnd::MULTIPLAYER_LOBBY);
        // Waiting for both seats makes sure that the host's setup has arrived here, not just that
        // this machine has a seat of its own.
        if (!RunUntil([&]() { return IsLobbySeated() && CountSeatedHumans() == PEER_COUNT; }, 30.0))
        {
            return false;
        }
        m_Result.localSlot = m_Game.GetLocalSlot();
        std::ofstream(SignalPath(m_Session, "guestIn")) << "in\n";
        // A reference, not a copy: the waits below look at the live setup, which changes when the
        // host's messages come in.
        GameOptions& options = m_Game.GetGameSetup().GetGalaxySetup().gameOptions;
        if (m_Session.phase != Phase::FromSave)
        {
            if (!RunUntil([&]() { return options.buildSpeed == GamePace::Fast; }, 30.0))
            {
                return false;
            }
        }
        ReadLobbyOptions(lobby);
        if (m_Session.phase != Phase::FromSave)
        {
            // The guest's own dialog changes nothing, and what it sends past its dialog does not
            // reach the host's setup.
            GameOptionsDialogWindow& dialog = lobby.GetGameOptionsDialog();
            Press(dialog.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED));
            Press(dialog.GetAcceptButton());
            EXPECT_EQ(options.buildSpeed, GamePace::Fast) << "a guest's dialog changes no option";
            // Two kinds of command can carry game options: one that changes the setup type and one
            // that brings a whole galaxy setup. Both are sent with Slow, which differs from the
            // host's Fast and would show at once if applied.
            ChangeClientPlayerSetupTypeCommand forgedType;
            forgedType.hostPlayerSetupType = PlayerSetupType::MultiPlayerLANHostSkirmish;
            forgedType.gameOptions = options;
            forgedType.gameOptions.buildSpeed = GamePace::Slow;
            SendRaw(m_Game, forgedType);
            SetGalaxyCreationInfoCommand forgedSetup;
            // Starts from the setup in use, so the build speed is the only thing that differs.
            forgedSetup.galaxySetup = m_Game.GetGameSetup().GetGalaxySetup();
            forgedSetup.galaxySetup.gameOptions.buildSpeed = GamePace::Slow;
            SendRaw(m_Game, forgedSetup);
        }
        m_Result.setupBuildSpeed = options.buildSpeed;
        // Has to stay after the raw commands. The host takes this flag as the sign that everything
        // the guest sent earlier has arrived.
        lobby.GetPlayerSetupWindow().StepField(m_Game.GetLocalSlot(), PlayerSetupWindow::COLUMN_READY, 1);
        return true;
    }

    void WriteResult()
    {
        // Each value follows a key word, and the reader skips the key words without looking at
        // them. The order here is therefore the format: a new value has to be added at the same
        // place in ReadResult.
        std::ofstream out(ResultPath(m_Session, m_Index));
        // Lookups of notices in the string table these processes do not load are reported, and so
        // is the measuring of a chat line's text without a font in a front end that draws nothing:
        // neither is a fault of the session.
        int unexpectedReports = 0;
        for (const std::wstring& expression : m_Reports.GetExpressions())
        {
            if (expression != L"m_HasStartedUp" && expression != L"m_pD3DXFont != NULL")
            {
                ++unexpectedReports;
                char text[512];
                Platform::WideToUtf8(text, sizeof(text), expression.c_str());
                // The result file holds only the number of reports, so their text goes to the
                // error output, where the machine's index tells the two processes apart.
                fprintf(stderr, "machine %d: unexpected report: %s\n", m_Index, text);
            }
        }
        out << "failures " << (::testing::Test::HasFailure() ? 1 : 0) + unexpectedReports << "\n";
        out << "stage " << m_Stage << "\n";
        out << "slot " << m_Result.localSlot << "\n";
        out << "readOnly " << m_Result.isReadOnly << "\n";
        out << "dialogBuildSpeed " << m_Result.dialogBuildSpeed << "\n";
        out << "optionButtonEnabled " << m_Result.isOptionButtonEnabled << "\n";
        out << "setupChangedLines " << m_Result.setupChangedLines << "\n";
        out << "setupBuildSpeed " << m_Result.setupBuildSpeed << "\n";
        out << "galaxyBuildSpeed " << m_Result.galaxyBuildSpeed << "\n";
        out << "sync " << (m_Game.GetCheckSumSystem().GetSyncErrorInfo().isDetected ? 1 : 0) << "\n";
        out << "saved " << m_Result.saved << "\n";
        // The count comes before the pairs, so the reader knows how many to expect and notices a
        // file that ends early.
        out << "ticks " << m_Systems.checkSums.size() << "\n";
        for (const auto& [tick, checkSum] : m_Systems.checkSums)
        {
            out << tick << " " << checkSum << "\n";
        }
    }

    // Declared first and so constructed first: reports made while the systems and the game are
    // being built are caught as well.
    Testing::ExpectedReports m_Reports;
    const Session& m_Session;
    int m_Index;
    int m_Stage = 0;
    PeerResult m_Result;
    // Has to be declared before the game, which is given a pointer to it; members are destroyed in
    // reverse order, so it also outlives the game.
    RecordingSystems m_Systems;
    Game m_Game;
};

// One machine's process: its own user folder, socket system, settings, data and game.
int RunPeerProcess(const Session& session, int index)
{
    wchar_t userFolder[1024];
    Platform::Utf8ToWide(userFolder, 1024, PeerFolder(session, index).c_str());
    // Has to come before the harness and the peer, so that what they read and write lands in this
    // machine's folder and not in the user's own.
    Platform::SetLocalAppDataFolderOverride(userFolder);
    Testing::SetUpPeerProcessSockets();
    // The process ends without tearing its game down: its sockets close with it.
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
        // Without a file the defaults are returned, with isWritten false, and the caller's checks
        // report the machine.
        return result;
    }
    std::string key;
    size_t ticks = 0;
    in >> key >> result.failures >> key >> result.stage >> key >> result.localSlot >> key >> result.isReadOnly;
    in >> key >> result.dialogBuildSpeed >> key >> result.isOptionButtonEnabled >> key >> result.setupChangedLines;
    in >> key >> result.setupBuildSpeed >> key >> result.galaxyBuildSpeed >> key >> result.isSyncErrorDetected;
    in >> key >> result.saved >> key >> ticks;
    // The stream is tested along with the count, so a file that breaks off ends the loop.
    for (size_t i = 0; i < ticks && in; ++i)
    {
        int tick = 0;
        int32_t checkSum = 0;
        in >> tick >> checkSum;
        result.checkSums[tick] = checkSum;
    }
    // A failed read leaves the stream in a failed state, so testing it once at the end covers all
    // the fields and pairs above.
    result.isWritten = static_cast<bool>(in);
    return result;
}

// Both machines of a phase, each in a process of its own; the results once both have ended.
std::vector<PeerResult> RunPhase(Session& session, Phase phase)
{
    session.phase = phase;
    // Fresh ports for each phase, so a second phase does not depend on the first one's ports being
    // free again.
    session.hostPort = Testing::GetFreeLoopbackPort();
    session.searchPort = Testing::GetFreeLoopbackPort();
    for (int peer = 0; peer < PEER_COUNT; ++peer)
    {
        // Does nothing when the folder is already there, so the saves of an earlier phase survive.
        std::filesystem::create_directories(PeerFolder(session, peer));
    }
    Testing::RunPeerProcesses(PEER_COUNT, [&session](int peer) { return RunPeerProcess(session, peer); });
    std::vector<PeerResult> results;
    for (int peer = 0; peer < PEER_COUNT; ++peer)
    {
        results.push_back(ReadResult(session, peer));
        // These checks do not stop the function. It returns a result for each machine in any case,
        // and the caller can rely on the vector's size.
        EXPECT_TRUE(results.back().isWritten) << "machine " << peer;
        EXPECT_EQ(results.back().failures, 0) << "machine " << peer;
        EXPECT_EQ(results.back().stage, 3) << "machine " << peer;
        EXPECT_EQ(results.back().isSyncErrorDetected, 0) << "machine " << peer;
    }
    return results;
}

// The ticks both runs hold, and whether their checksums agree on every one.
int CountCommonTicks(const PeerResult& a, const PeerResult& b, int& firstDifferentTick)
{
    int common = 0;
    // Reset on every call, so a caller can pass the same variable for several comparisons.
    firstDifferentTick = -1;
    for (const auto& [tick, checkSum] : a.checkSums)
    {
        const auto other = b.checkSums.find(tick);
        if (other == b.checkSums.end())
        {
            // A tick only one side has is no difference. Callers therefore check the returned
            // count too, since two runs without a common tick would otherwise seem to agree.
            continue;
        }
        ++common;
        // The map is walked in ascending order, so the first mismatch kept here is the earliest
        // one, where the runs began to part.
        if (other->second != checkSum && firstDifferentTick == -1)
        {
            firstDifferentTick = tick;
        }
    }
    return common;
}

} // namespace LanLobbyTestSupport

using namespace LanLobbyTestSupport;

// The host raises the build speed in its lobby's dialog: the guest's lobby shows it in its dialog,
// read-only, with the chat's "game setup changed" line; neither the guest's dialog nor what the
// guest sends past it changes the host's options; both games start with the faster building and
// agree on every tick.
TEST(LanLobbyTest, TheHostsOptionsReachTheGuestsLobbyAndTheGameAndTheGuestChangesNone)
{
    const Testing::TemporaryFolder folder;
    Session session;
    session.folder = folder.GetPath() + "/session";
    const std::vector<PeerResult> results = RunPhase(session, Phase::NewGame);
    ASSERT_EQ(results.size(), static_cast<size_t>(PEER_COUNT));
    const PeerResult& host = results[HOST];
    const PeerResult& guest = results[GUEST];
    EXPECT_EQ(host.isReadOnly, 0);
    EXPECT_EQ(host.isOptionButtonEnabled, 1);
    EXPECT_EQ(guest.isReadOnly, 1);
    EXPECT_EQ(guest.isOptionButtonEnabled, 0) << "a guest's option buttons are disabled";
    EXPECT_EQ(guest.dialogBuildSpeed, GamePace::Fast) << "the guest's dialog shows the host's choice";
    // Exactly one line: the host's own change is announced once, and the guest's dialog and raw
    // commands must not add another.
    EXPECT_EQ(guest.setupChangedLines, 1);
    EXPECT_EQ(host.setupChangedLines, 1);
    EXPECT_EQ(host.setupBuildSpeed, GamePace::Fast) << "the guest's forged setups were dropped";
    EXPECT_EQ(guest.setupBuildSpeed, GamePace::Fast);
    EXPECT_EQ(host.galaxyBuildSpeed, GamePace::Fast);
    EXPECT_EQ(guest.galaxyBuildSpeed, GamePace::Fast);
    int firstDifferentTick = -1;
    // One tick of slack, because the two machines may stop one tick apart. With 300 ticks, 299
    // have to be held by both.
    EXPECT_GE(CountCommonTicks(host, guest, firstDifferentTick), GAME_TICKS - 1);
    EXPECT_EQ(firstDifferentTick, -1);
}

// A LAN game saved on both machines is hosted again from the host's load tab: the saved players
// take their own seats again by name, the options are the saved ones and read-only, and both
// machines go on from the save in step, tick for tick as the first game went on from there.
TEST(LanLobbyTest, ASavedGameHostedFromTheLoadTabGoesOnInStepOnBothMachines)
{
    const Testing::TemporaryFolder folder;
    Session session;
    session.folder = folder.GetPath() + "/session";
    const std::vector<PeerResult> first = RunPhase(session, Phase::NewGameSaved);
    ASSERT_EQ(first.size(), static_cast<size_t>(PEER_COUNT));
    // Fatal, because the second phase has nothing to load without the saves.
    ASSERT_EQ(first[HOST].saved, 1);
    ASSERT_EQ(first[GUEST].saved, 1);
    const std::vector<PeerResult> loaded = RunPhase(session, Phase::FromSave);
    ASSERT_EQ(loaded.size(), static_cast<size_t>(PEER_COUNT));
    const PeerResult& host = loaded[HOST];
    const PeerResult& guest = loaded[GUEST];
    // The seats are compared with those of the first game, not with fixed numbers.
    EXPECT_EQ(host.localSlot, first[HOST].localSlot);
    EXPECT_EQ(guest.localSlot, first[GUEST].localSlot);
    EXPECT_EQ(host.isReadOnly, 1) << "a saved game keeps its options";
    EXPECT_EQ(host.dialogBuildSpeed, GamePace::Fast);
    EXPECT_EQ(guest.dialogBuildSpeed, GamePace::Fast);
    EXPECT_EQ(host.galaxyBuildSpeed, GamePace::Fast);
    EXPECT_EQ(guest.galaxyBuildSpeed, GamePace::Fast);
    ASSERT_FALSE(host.checkSums.empty());
    // The first key is the lowest tick. The save was sent at SAVE_TICK at the earliest and carried
    // out after that, so a lower number would mean that the game had begun anew.
    EXPECT_GT(host.checkSums.begin()->first, SAVE_TICK) << "the game goes on from the save";
    int firstDifferentTick = -1;
    EXPECT_GE(CountCommonTicks(host, guest, firstDifferentTick), TICKS_AFTER_LOAD - 1);
    EXPECT_EQ(firstDifferentTick, -1) << "host and guest part at this tick";
    // Only some overlap is required here, because how many ticks both games share depends on the
    // tick the save was taken at.
    EXPECT_GT(CountCommonTicks(host, first[HOST], firstDifferentTick), 0);
    EXPECT_EQ(firstDifferentTick, -1) << "the loaded game parts from the first one at this tick";
}

} // namespace Yarv
