// Two copies of the game on one machine play one LAN game, each in a real window on the SDL backend,
// driven only by its scripted mouse and keyboard.
//
//   LanScenario host|join <own checksums> <other's checksums> <pictures folder> <host port> <search port> [--update]
//
// "host": Multiplayer, the host tab's first map and Host give the lobby; "join": Multiplayer, the
// join tab and a double click on the game the LAN search found give the same lobby. Then, in this
// order: the guest says hello; the host builds faster in the lobby's game options and answers; the
// guest's own options dialog shows the faster building, read-only, and matches its picture; the
// guest clicks ready; the host clicks ready, and its lobby matches its picture; the guest's lobby,
// with both ready, matches its picture and the guest says "go"; the host starts. Both play 2,000 ticks and write every
// tick's checksum to their own file, wait for the other's file and leave. "join-stalled" and "host-drop" play the same
// way until tick 300, where the guest tells the script (which stops it) and the host, whose game waits and opens the
// network status page, drops the guest by the page's button and plays on. The ports are the test's own, so that runs
// side by side do not meet. Time is a clock of our own that moves a step per frame in the menus and nine in the game.
// Exit 0 when every step happened.
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/FrontEnd/MainMenuScreen.h"
#include "Kt/FrontEnd/MultiPlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/MultiPlayerSetupScreen.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/ChatFormatter.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tests/Tools/TickCheckSumRecorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>

using namespace Yarv;

namespace
{

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr double FRAME_SECONDS = 0.0101;
// In the game, nine steps a frame (the core runs at most ten): the galaxy is drawn a ninth as often.
constexpr double GAME_FRAME_SECONDS = 0.0901;
constexpr int POINTER_FRAMES = 30;
// Frames a step may wait before it fails; the other program may be slow to get there.
constexpr int PATIENCE_FRAMES = 3000;
// Frames between two searches of the local network while no game answered.
constexpr int SEARCH_FRAMES = 200;
constexpr int TICKS_PLAYED = 2000;
constexpr const wchar_t* GUEST_HELLO = L"hello from the guest";
constexpr const wchar_t* HOST_HELLO = L"hello from the host";
constexpr const wchar_t* GUEST_GO = L"go";
// The stalling guest says it got this far; the script then stops it.
constexpr int STALL_TICK = 300;
// After the drop the host plays this many ticks more, alone with the computer in the guest's seat.
constexpr int TICKS_AFTER_DROP = 300;

struct Options
{
    bool isHost = false;
    // The guest that stops answering (the script stops it) and the host that drops it.
    bool isStalling = false;
    bool isDropping = false;
    std::string ownCheckSums;
    std::string otherCheckSums;
    std::string pictures;
    int hostPort = 0;
    int searchPort = 0;
    bool isUpdate = false;
};

class LanScenario : public Core::Functor
{
public:
    LanScenario(Testing::FakeClock& clock, Options options) : m_Clock(clock), m_Options(std::move(options)) {}

    bool Setup() override
    {
        // The same seats, colours and looks on every run; each program its own.
        g_Core.GetNonDeterministicRandomStream().Seed(m_Options.isHost ? 20261217 : 20261218);
        // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
        Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
        if (!g_Game.Setup())
        {
            return false;
        }
        g_Game.SetSystems(&m_Systems);
        Settings::SetInt(SettingIndex::GameHostPort, m_Options.hostPort);
        Settings::SetInt(SettingIndex::GameBroadcastPort, m_Options.searchPort);
        Settings::SetString(SettingIndex::PlayerName, m_Options.isHost ? L"Hostess" : L"Guest");
        Settings::SetBool(SettingIndex::EnableUPnPPortForwarding, false);
        return true;
    }

    void Shutdown() override
    {
        g_Game.Shutdown();
        g_Game.SetSystems(nullptr);
    }

    void Update(float dt) override { g_Game.Update(dt); }

    void Render(bool isWithinForceRender) override
    {
        g_Game.Render(isWithinForceRender);
        if (!isWithinForceRender && !m_IsDone)
        {
            Play();
        }
        m_Clock.Advance(m_Step >= 40 ? GAME_FRAME_SECONDS : FRAME_SECONDS);
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsPassed() const { return m_IsPassed; }

private:
    void Finish(bool isPassed, const char* text)
    {
        printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
        fflush(stdout);
        m_IsPassed = isPassed;
        m_IsDone = true;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    FrontEnd& GetFrontEnd() { return g_Game.GetFrontEnd(); }

    template <class T>
    T& GetScreen(int id)
    {
        return *static_cast<T*>(GetFrontEnd().GetScreen(id));
    }

    bool IsScreenSettled(int id)
    {
        return GetFrontEnd().GetCurrentScreen() == id && GetFrontEnd().GetScreenToOpen() == FrontEnd::NO_SCREEN &&
               GetFrontEnd().GetFadeValue() >= 1.0f;
    }

    void ClickAt(int x, int y)
    {
        int originX = 0;
        int originY = 0;
        Platform::ScreenToClient(g_Core.GetWindowHandle(), originX, originY);
        Platform::SetCursorScreenPosition(x - originX, y - originY);
        m_AimX = x;
        m_AimY = y;
        m_InputPhase = 1;
        m_InputFrames = 0;
    }

    void Click(const Window& window)
    {
        const Rectangle& area = window.GetRect();
        ClickAt((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2);
    }

    // The text goes to the focused entry as typed characters, then Enter.
    void TypeLine(const wchar_t* text)
    {
        for (const wchar_t* pCharacter = text; *pCharacter != L'\0'; ++pCharacter)
        {
            Inject(Platform::WindowMessage::CHAR, static_cast<Platform::WindowParameter>(*pCharacter));
        }
        // Enter reaches the windows as its character, as the window system translates the key.
        Inject(Platform::WindowMessage::CHAR, static_cast<Platform::WindowParameter>(L'\r'));
    }

    static void Inject(uint32_t kind, Platform::WindowParameter parameter)
    {
        Platform::Message message;
        message.window = g_Core.GetWindowHandle();
        message.message = kind;
        message.wParam = parameter;
        message.lParam = 1;
        Platform::InjectMessage(message);
    }

    bool IsInputDone()
    {
        switch (m_InputPhase)
        {
            case 1:
                if (g_Cursor.GetX() == m_AimX && g_Cursor.GetY() == m_AimY)
                {
                    Platform::Input::Script::PressMouseButton(0);
                    m_InputPhase = 2;
                }
                else if (++m_InputFrames > POINTER_FRAMES)
                {
                    Finish(false, "the pointer did not arrive");
                }
                return false;
            case 2:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_InputPhase = 3;
                return false;
            case 3:
                m_InputPhase = 0;
                return false;
            default:
                return true;
        }
    }

    bool ComparePicture(const char* name)
    {
        if (const char* pFault = ReferencePicture::CheckFrame(m_Options.pictures + "/" + name, m_Options.isUpdate))
        {
            printf("picture: %s\n", name);
            Finish(false, pFault);
            return false;
        }
        if (!m_Options.isUpdate)
        {
            printf("the screen matches %s\n", name);
        }
        return true;
    }

    bool WaitFor(bool condition, const char* what)
    {
        if (condition)
        {
            m_StepFrames = 0;
            return true;
        }
        if (++m_StepFrames > PATIENCE_FRAMES)
        {
            printf("waiting for: %s\n", what);
            Finish(false, "the game did not get there");
        }
        return false;
    }

    bool IsGameRunning() const { return g_Game.IsSimulationStarted() && !g_GameLoadingSystem.IsStarted(); }

    int GetLocalSlot() { return static_cast<NetworkGameServices&>(g_Game).GetLocalSlot(); }

    int GetBuildSpeed() { return g_Game.GetGameSetup().GetGalaxySetup().gameOptions.buildSpeed; }

    int CountHumans()
    {
        int humans = 0;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            humans += g_Game.GetPlayerSetup().GetSlot(i).status == PlayerSetupSlotStatus::Human ? 1 : 0;
        }
        return humans;
    }

    bool AreHumansReady(int count)
    {
        int ready = 0;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = g_Game.GetPlayerSetup().GetSlot(i);
            ready += slot.status == PlayerSetupSlotStatus::Human && slot.isReadyToStart ? 1 : 0;
        }
        return ready >= count;
    }

    // Whether the lobby's chat shows a line that ends with the text.
    bool HasChatLine(MultiPlayerGameLobbyScreen& lobby, const wchar_t* text)
    {
        const size_t length = wcslen(text);
        for (int i = 0; i < lobby.GetChatList().GetNumItems(); ++i)
        {
            const wchar_t* line = lobby.GetChatList().GetItem(i).m_Text.c_str();
            const size_t lineLength = wcslen(line);
            if (lineLength >= length && wcscmp(line + lineLength - length, text) == 0)
            {
                return true;
            }
        }
        return false;
    }

    void Next() { ++m_Step; }

    void Play()
    {
        if (!IsInputDone() || m_IsDone)
        {
            return;
        }
        MainMenuScreen& menu = GetScreen<MainMenuScreen>(FrontEnd::MAIN_MENU);
        MultiPlayerSetupScreen& setup = GetScreen<MultiPlayerSetupScreen>(FrontEnd::MULTIPLAYER_SETUP);
        MultiPlayerGameLobbyScreen& lobby = GetScreen<MultiPlayerGameLobbyScreen>(FrontEnd::MULTIPLAYER_LOBBY);
        switch (m_Step)
        {
            case 0:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu"))
                {
                    Click(menu.GetMultiPlayerButton());
                    m_Step = m_Options.isHost ? 10 : 20;
                }
                return;
            // The host: its first small map, hosted.
            case 10:
                if (WaitFor(IsScreenSettled(FrontEnd::MULTIPLAYER_SETUP) &&
                                setup.GetTabWindow().IsCurrentTab(MultiPlayerSetupScreen::TAB_NEW_GAME),
                            "the multiplayer setup"))
                {
                    if (!setup.GetNewGameTab().GetGalaxySetupWindow().HasSelectedScenario() ||
                        !setup.GetNewGameTab().GetGameNameAndPasswordEntryWindow().IsGameNameValid())
                    {
                        Finish(false, "no map or no game name on the host tab");
                        return;
                    }
                    printf("the host tab offers \"%ls\"\n",
                           setup.GetNewGameTab().GetGameNameAndPasswordEntryWindow().GetGameName());
                    Click(setup.GetNewGameTab().GetPlayButton());
                    m_Step = 11;
                }
                return;
            case 11:
                if (WaitFor(IsScreenSettled(FrontEnd::MULTIPLAYER_LOBBY) && GetLocalSlot() != -1, "the host's lobby"))
                {
                    printf("the host sits in its lobby\n");
                    m_Step = 12;
                }
                return;
            case 12:
                if (WaitFor(CountHumans() == 2 && HasChatLine(lobby, GUEST_HELLO), "the guest and its hello"))
                {
                    printf("the guest joined and said hello\n");
                    Click(lobby.GetOpenGameOptionsDialogButton());
                    m_Step = 17;
                }
                return;
            // The host builds faster: the option's button in the lobby's dialog, then OK.
            case 17:
                if (WaitFor(lobby.GetGameOptionsDialog().IsOpen(), "the host's game options"))
                {
                    Click(lobby.GetGameOptionsDialog().GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED));
                    m_Step = 18;
                }
                return;
            case 18:
                if (WaitFor(lobby.GetGameOptionsDialog().GetGameOptions().buildSpeed == GamePace::Fast,
                            "the faster building chosen"))
                {
                    Click(lobby.GetGameOptionsDialog().GetAcceptButton());
                    m_Step = 19;
                }
                return;
            case 19:
                if (WaitFor(!lobby.GetGameOptionsDialog().IsOpen() && GetBuildSpeed() == GamePace::Fast,
                            "the host's options accepted"))
                {
                    printf("the host changed the game options\n");
                    Click(lobby.GetChatEntry());
                    m_Step = 13;
                }
                return;
            case 13:
                TypeLine(HOST_HELLO);
                m_Step = 14;
                return;
            case 14:
                if (WaitFor(HasChatLine(lobby, HOST_HELLO) && AreHumansReady(1),
                            "the host's hello and the guest ready"))
                {
                    if (lobby.GetStartGameButton().IsEnabledInTree())
                    {
                        Finish(false, "Start is enabled before the host is ready");
                        return;
                    }
                    Click(lobby.GetPlayerSetupWindow().GetButton(GetLocalSlot(), PlayerSetupWindow::COLUMN_READY));
                    m_Step = 15;
                }
                return;
            case 15:
                if (WaitFor(AreHumansReady(2) && lobby.GetStartGameButton().IsEnabledInTree(), "both ready"))
                {
                    if (ComparePicture("LanHostLobby.png"))
                    {
                        m_Step = 16;
                    }
                }
                return;
            case 16:
                if (WaitFor(HasChatLine(lobby, GUEST_GO), "the guest's go"))
                {
                    Click(lobby.GetStartGameButton());
                    m_Step = 40;
                }
                return;
            // The guest: the game the search found, joined.
            case 20:
                if (WaitFor(IsScreenSettled(FrontEnd::MULTIPLAYER_SETUP), "the multiplayer setup"))
                {
                    Click(setup.GetTabWindow().GetTabButton(MultiPlayerSetupScreen::TAB_JOIN_GAME));
                    m_Step = 21;
                    m_SearchFrames = 0;
                }
                return;
            case 21:
                if (!setup.GetTabWindow().IsCurrentTab(MultiPlayerSetupScreen::TAB_JOIN_GAME))
                {
                    WaitFor(false, "the join tab");
                    return;
                }
                if (setup.GetJoinGameTab().GetGameList().GetNumItems() == 0)
                {
                    WaitFor(false, "a game found on the local network");
                    if (++m_SearchFrames >= SEARCH_FRAMES)
                    {
                        m_SearchFrames = 0;
                        Click(setup.GetJoinGameTab().GetResetButton());
                    }
                    return;
                }
                {
                    m_StepFrames = 0;
                    printf("the search found \"%ls\"\n",
                           setup.GetJoinGameTab().GetGameList().GetItem(0).m_Text.c_str());
                    const Rectangle item = setup.GetJoinGameTab().GetGameList().GetItemRect(0);
                    ClickAt((item.m_Left + item.m_Right) / 2, (item.m_Top + item.m_Bottom) / 2);
                    m_Step = 22;
                }
                return;
            case 22:
            {
                char port[16];
                snprintf(port, sizeof(port), "%d", m_Options.hostPort);
                wchar_t widePort[16];
                swprintf(widePort, 16, L"%d", m_Options.hostPort);
                if (wcscmp(setup.GetJoinGameTab().GetPortEntry().GetText(), widePort) != 0 ||
                    Settings::GetInt(SettingIndex::LastGameHostPortConnectedTo) != m_Options.hostPort)
                {
                    Finish(false, "choosing the found game did not fill in its port");
                    return;
                }
                printf("choosing the found game filled in the host's port %s\n", port);
                // A second click on the chosen game joins it.
                const Rectangle item = setup.GetJoinGameTab().GetGameList().GetItemRect(0);
                ClickAt((item.m_Left + item.m_Right) / 2, (item.m_Top + item.m_Bottom) / 2);
                m_Step = 23;
                return;
            }
            case 23:
                if (WaitFor(IsScreenSettled(FrontEnd::MULTIPLAYER_LOBBY) && GetLocalSlot() != -1 && CountHumans() == 2,
                            "the guest's lobby"))
                {
                    printf("the guest sits in the host's lobby\n");
                    Click(lobby.GetChatEntry());
                    m_Step = 24;
                }
                return;
            case 24:
                TypeLine(GUEST_HELLO);
                m_Step = 25;
                return;
            // The host's options came before its hello: the guest's own dialog shows them and lets
            // nothing be changed.
            case 25:
                if (WaitFor(HasChatLine(lobby, HOST_HELLO) && GetBuildSpeed() == GamePace::Fast &&
                                HasChatLine(lobby, g_Game.GetChatFormatter().FormatGameSetupChanged().text),
                            "the host's options and hello"))
                {
                    printf("the host changed the options and answered\n");
                    Click(lobby.GetOpenGameOptionsDialogButton());
                    m_Step = 28;
                }
                return;
            case 28:
            {
                GameOptionsDialogWindow& dialog = lobby.GetGameOptionsDialog();
                if (WaitFor(dialog.IsOpen(), "the guest's game options"))
                {
                    if (dialog.GetGameOptions().buildSpeed != GamePace::Fast ||
                        dialog.GetOptionButton(GameOptionsDialogWindow::OPTION_BUILD_SPEED).IsEnabledInTree())
                    {
                        Finish(false, "the guest's dialog does not show the host's options read-only");
                        return;
                    }
                    if (ComparePicture("LanGuestOptions.png"))
                    {
                        Click(dialog.GetCancelButton());
                        m_Step = 29;
                    }
                }
                return;
            }
            case 29:
                if (WaitFor(!lobby.GetGameOptionsDialog().IsOpen(), "the guest's dialog closed"))
                {
                    if (lobby.GetStartGameButton().IsEnabledInTree())
                    {
                        Finish(false, "a guest may start the game");
                        return;
                    }
                    Click(lobby.GetPlayerSetupWindow().GetButton(GetLocalSlot(), PlayerSetupWindow::COLUMN_READY));
                    m_Step = 26;
                }
                return;
            case 26:
                if (WaitFor(AreHumansReady(2), "both ready"))
                {
                    if (lobby.GetBackButton().IsEnabledInTree())
                    {
                        Finish(false, "Back is enabled while the guest is ready");
                        return;
                    }
                    if (ComparePicture("LanGuestLobby.png"))
                    {
                        Click(lobby.GetChatEntry());
                        m_Step = 27;
                    }
                }
                return;
            case 27:
                TypeLine(GUEST_GO);
                m_Step = 40;
                return;
            // Both: the game.
            case 40:
                if ((m_Options.isStalling || m_Options.isDropping) && IsGameRunning() &&
                    g_TimeSystem.GetTick() >= STALL_TICK)
                {
                    m_StepFrames = 0;
                    m_Step = m_Options.isStalling ? 50 : 60;
                    return;
                }
                if (WaitFor(IsGameRunning() && static_cast<int>(m_Systems.checkSums.size()) > 0 &&
                                m_Systems.checkSums.rbegin()->first >= TICKS_PLAYED,
                            "the game's ticks"))
                {
                    printf("the galaxy ran to tick %d\n", TICKS_PLAYED);
                    if (WriteCheckSums())
                    {
                        m_Step = 41;
                    }
                }
                return;
            case 41:
                if (WaitFor(DoesFileExist(m_Options.otherCheckSums), "the other program's checksums"))
                {
                    g_Game.GetGameSetup().QuitToFrontEnd();
                    m_Step = 42;
                }
                return;
            case 42:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu after the game"))
                {
                    Finish(true, m_Options.isDropping ? "dropped the stopped guest and played on"
                                 : m_Options.isHost   ? "hosted, chatted, started and played"
                                                      : "found, joined, chatted and played");
                }
                return;
            // The stalling guest: says where it is and plays on until the script stops it.
            case 50:
                if (!m_HasToldStall)
                {
                    m_HasToldStall = true;
                    FILE* pFile = fopen((m_Options.ownCheckSums + ".stall").c_str(), "w");
                    if (pFile != nullptr)
                    {
                        fclose(pFile);
                    }
                    printf("the guest reached tick %d and waits to be stopped\n", STALL_TICK);
                }
                return;
            // The dropping host: the game waits for the stopped guest and opens the network status
            // page by itself; its row offers the drop, which a click takes.
            case 60:
                if (WaitFor(DoesFileExist(m_Options.otherCheckSums + ".stall"), "the guest's stall"))
                {
                    m_Step = 61;
                }
                return;
            case 61:
            {
                EscapeMenuScreen* const pMenu = g_HUD.GetEscapeMenu();
                const int row = FindDropRow();
                if (WaitFor(pMenu != nullptr && pMenu->IsVisible() && row != -1,
                            "the network status page offering to drop the guest"))
                {
                    m_StallTick = g_TimeSystem.GetTick();
                    printf("the game waits for the guest; the network status page offers to drop it\n");
                    Click(pMenu->GetNetworkStatusTab().GetRow(row).GetActionButton());
                    m_Step = 62;
                }
                return;
            }
            case 62:
                if (WaitFor(g_TimeSystem.GetTick() >= m_StallTick + TICKS_AFTER_DROP,
                            "the game going on after the drop"))
                {
                    const int guestSlot = 1 - GetLocalSlot();
                    const Entity* const pGuest = g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(guestSlot);
                    if (pGuest == nullptr || !pGuest->GetIPlayerPtr()->IsPlayerAIControlActive())
                    {
                        Finish(false, "no computer player took over the dropped guest's seat");
                        return;
                    }
                    printf("the game went on to tick %d with a computer player in the guest's seat\n",
                           g_TimeSystem.GetTick());
                    g_Game.GetGameSetup().QuitToFrontEnd();
                    m_Step = 42;
                }
                return;
            default:
                return;
        }
    }

    // The network status row whose action drops a lagging player; -1 while none offers it.
    int FindDropRow()
    {
        EscapeMenuScreen* const pMenu = g_HUD.GetEscapeMenu();
        if (pMenu == nullptr)
        {
            return -1;
        }
        EscapeMenuNetworkStatusContentWindow& tab = pMenu->GetNetworkStatusTab();
        if (!tab.IsVisible())
        {
            return -1;
        }
        for (int i = 0; i < EscapeMenuNetworkStatusContentWindow::MAX_ROWS; ++i)
        {
            EscapeMenuNetworkStatusContentWindow::PlayerActionButton& button = tab.GetRow(i).GetActionButton();
            if (tab.GetRow(i).IsVisible() && button.IsVisible() && button.IsEnabledInTree() &&
                button.GetAction() == EscapeMenuNetworkStatusContentWindow::PlayerAction::DropLaggingPlayer)
            {
                return i;
            }
        }
        return -1;
    }

    static bool DoesFileExist(const std::string& path)
    {
        FILE* pFile = fopen(path.c_str(), "r");
        if (pFile == nullptr)
        {
            return false;
        }
        fclose(pFile);
        return true;
    }

    // Ticks 1 to 2,000, written whole before the file takes its name: the other program waits for it.
    bool WriteCheckSums()
    {
        const std::string part = m_Options.ownCheckSums + ".part";
        FILE* pFile = fopen(part.c_str(), "w");
        if (pFile == nullptr)
        {
            Finish(false, "the checksums could not be written");
            return false;
        }
        int written = 0;
        for (const auto& [tick, checkSum] : m_Systems.checkSums)
        {
            if (tick >= 1 && tick <= TICKS_PLAYED)
            {
                fprintf(pFile, "%d %d\n", tick, checkSum);
                ++written;
            }
        }
        fclose(pFile);
        if (rename(part.c_str(), m_Options.ownCheckSums.c_str()) != 0)
        {
            Finish(false, "the checksums could not be named");
            return false;
        }
        printf("%d ticks' checksums written\n", written);
        return true;
    }

    Testing::FakeClock& m_Clock;
    Options m_Options;
    Testing::TickCheckSumRecorder m_Systems;
    int m_Step = 0;
    int m_StepFrames = 0;
    int m_SearchFrames = 0;
    int m_InputPhase = 0;
    int m_InputFrames = 0;
    int m_AimX = 0;
    int m_AimY = 0;
    int m_StallTick = 0;
    bool m_HasToldStall = false;
    bool m_IsDone = false;
    bool m_IsPassed = false;
};

} // namespace

int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    const std::string role = argc >= 2 ? argv[1] : "";
    if (argc < 7 || (role != "host" && role != "join" && role != "host-drop" && role != "join-stalled"))
    {
        fprintf(stderr,
                "usage: LanScenario host|join <own checksums> <other's checksums> <pictures folder> <host port> "
                "<search port> [--update]\n");
        return 2;
    }
    Options options;
    options.isHost = role == "host" || role == "host-drop";
    options.isDropping = role == "host-drop";
    options.isStalling = role == "join-stalled";
    options.ownCheckSums = argv[2];
    options.otherCheckSums = argv[3];
    options.pictures = argv[4];
    options.hostPort = atoi(argv[5]);
    options.searchPort = atoi(argv[6]);
    options.isUpdate = argc >= 8 && strcmp(argv[7], "--update") == 0;
    ReferencePicture::FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    bool isPassed = false;
    {
        Testing::FakeClock clock;
        g_TimeSystem.RestartRealTime();
        LanScenario scenario(clock, options);
        CoreWindowRun::Run(scenario, options.isHost ? L"Calvorin host" : L"Calvorin guest", WIDTH, HEIGHT);
        isPassed = scenario.IsPassed();
    }
    Platform::ShutdownBackend();
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        return 1;
    }
    return isPassed ? 0 : 1;
}
