// The escape menu in the running game, in a real window on the SDL backend, driven only by the
// scripted keyboard and mouse once the automatic galaxy runs: the pause key pauses and resumes, the
// speed key speeds the game up, the menu key opens the escape menu, a typed name (with a separator
// in it) saves the game from the save tab, and the load tab loads that save back, whose first
// ticks' checksums must equal those the game had after the save.
//
//   EscapeMenuScenario <pictures folder> [--update]
//
// The menu's save and load tabs are compared with their pictures in the folder ("--update" writes
// them). Time is a clock of our own that moves a step per frame. Run under Xvfb with Mesa's
// software renderer; exit 0 when every step happened.
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/GameOverWindow.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tests/Tools/TickCheckSumRecorder.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace Yarv;

namespace
{

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
// The fake clock moves by this once per Render call, so time in the run depends on the number of
// frames and not on how fast the machine draws them.
constexpr double FRAME_SECONDS = 0.0101;
// Counts the frames ClickAt's pointer may take to arrive; the check fails on the 31st frame
// without it.
constexpr int POINTER_FRAMES = 30;
// The limit for a single WaitFor step, not for the whole run: 3000 frames of 0.0101 seconds are
// about 30 seconds on the fake clock.
constexpr int PATIENCE_FRAMES = 3000;
constexpr int TICKS_BEFORE_PAUSE = 30;
// Step 11 lets the saving game run this many ticks and 5 more, and step 15 compares once the
// loaded game has recorded this many. Raising it lengthens both runs together.
constexpr int TICKS_COMPARED = 40;
// The keys of the default bindings: Pause, "=", F10.
constexpr int KEY_PAUSE = 0xC5;
constexpr int KEY_FASTER = 0x0D;
constexpr int KEY_MENU = 0x44;
constexpr int KEY_ESCAPE = 0x01;
// Typed with a separator: the save takes the name made safe.
constexpr const wchar_t* TYPED_NAME = L"Escape/Menu";
constexpr const wchar_t* SAVE_NAME = L"Escape_Menu";

// Two state machines run here, one inside the other. m_Step says which part of the script is next,
// and m_InputPhase carries a click or key press over several frames. Render calls Play once per
// ordinary frame, and Play runs a step only when no input is under way. Typically a step checks
// what the last input did, starts the next input and moves on, so the first failed check ends the
// run through Finish.
class EscapeMenuScenario : public Core::Functor
{
public:
    EscapeMenuScenario(Testing::FakeClock& clock, std::string pictures, bool isUpdate)
        : m_Clock(clock), m_Pictures(std::move(pictures)), m_IsUpdate(isUpdate)
    {
    }

    bool Setup() override
    {
        // A fixed seed makes this stream repeat its draws from run to run, which the comparison
        // with stored pictures relies on.
        g_Core.GetNonDeterministicRandomStream().Seed(20261217);
        // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
        Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
        if (!g_Game.Setup())
        {
            return false;
        }
        // The game keeps a pointer to this object's member, so Shutdown takes it back before the
        // scenario is destroyed.
        g_Game.SetSystems(&m_Systems);
        return true;
    }

    void Shutdown() override
    {
        g_Game.Shutdown();
        g_Game.SetSystems(nullptr);
    }

    void Update(float dt) override { g_Game.Update(dt); }

    // The script plays after the game has drawn, so a picture check in a step sees the frame that
    // was just made. A forced render does not move the script, but it does advance the clock.
    void Render(bool isWithinForceRender) override
    {
        g_Game.Render(isWithinForceRender);
        if (!isWithinForceRender && !m_IsDone)
        {
            Play();
        }
        m_Clock.Advance(FRAME_SECONDS);
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsPassed() const { return m_IsPassed; }

private:
    // Ending is not immediate: the close message is handled later by the message pump, and
    // m_IsDone keeps Render from playing further steps until then. Callers must return after this
    // call, or the step would carry on.
    void Finish(bool isPassed, const char* text)
    {
        printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
        fflush(stdout);
        m_IsPassed = isPassed;
        m_IsDone = true;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    EscapeMenuScreen& GetMenu() { return *g_HUD.GetEscapeMenu(); }

    // Takes client coordinates and only starts the click; IsInputDone finishes it over the
    // following frames.
    void ClickAt(int x, int y)
    {
        int originX = 0;
        int originY = 0;
        // Converting the screen's (0, 0) gives the client area's position negated. With the client
        // area at (100, 50) the result is (-100, -50), so a target of (10, 20) becomes the screen
        // position (110, 70).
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

    // A key goes down on one frame and up on the next; bindings act on the release.
    void TapKey(int key)
    {
        Platform::Input::Script::PressKey(key);
        m_Key = key;
        // Phase 10 is the key's own start; after the release it joins the click's path at phase 3.
        m_InputPhase = 10;
    }

    // Sends the characters straight to the window as messages and leaves m_InputPhase alone, so
    // the next step runs on the very next frame. The text goes to whatever holds the keyboard
    // focus, which is why step 7 clicks the entry first.
    static void TypeText(const wchar_t* text)
    {
        for (const wchar_t* pCharacter = text; *pCharacter != L'\0'; ++pCharacter)
        {
            Platform::Message message;
            message.window = g_Core.GetWindowHandle();
            message.message = Platform::WindowMessage::CHAR;
            message.wParam = static_cast<Platform::WindowParameter>(*pCharacter);
            message.lParam = 1;
            Platform::InjectMessage(message);
        }
    }

    // The click's or key's progress: false while it is under way.
    bool IsInputDone()
    {
        // A click goes through phases 1, 2, 3 and 0, a key through 10, 3 and 0, one phase per
        // frame. A key tapped on frame N is released on N+1, settles on N+2, and the next step
        // runs on N+3. Thanks to this gap many steps can test the effect at once instead of
        // waiting for it.
        switch (m_InputPhase)
        {
            case 1:
                // The button goes down only when the game's own cursor has reached the target;
                // pressed earlier, the click would land where the cursor still was.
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
            case 10:
                Platform::Input::Script::ReleaseKey(m_Key);
                m_InputPhase = 3;
                return false;
            case 3:
                // One idle frame after the release gives the game time to act on it before the
                // next step looks at the result.
                m_InputPhase = 0;
                return false;
            default:
                return true;
        }
    }

    // CheckFrame gives null when the frame is accepted and otherwise a text saying what is wrong.
    // A false result means the run has already been finished as failed, so the calling step must
    // not go on.
    bool ComparePicture(const char* name)
    {
        if (const char* pFault = ReferencePicture::CheckFrame(m_Pictures + "/" + name, m_IsUpdate))
        {
            printf("picture: %s\n", name);
            Finish(false, pFault);
            return false;
        }
        if (!m_IsUpdate)
        {
            printf("the screen matches %s\n", name);
        }
        return true;
    }

    // Called again each frame with a freshly evaluated condition, while m_StepFrames counts the
    // misses between calls. Success resets the count, so every waiting step starts with its full
    // patience.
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

    static bool IsLocalPlayerLost()
    {
        const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
        // Without an active player the answer is false, so step 24 keeps waiting instead of
        // reading a null pointer.
        return pPlayer != nullptr && pPlayer->GetIPlayerPtr()->HasLost();
    }

    // A started simulation does not count while the loading system is still at work, so steps 1
    // and 15 do not begin on a half-loaded game.
    bool IsGameRunning() const { return g_Game.IsSimulationStarted() && !g_GameLoadingSystem.IsStarted(); }

    void Next() { ++m_Step; }

    // Runs at most one step per frame. The case labels are not in running order: 0 to 22 come
    // first, then 30 to 34, then 23 to 25. A new step has to fit this chain, because Next just
    // adds one and the jumps are set by hand.
    void Play()
    {
        if (!IsInputDone() || m_IsDone)
        {
            return;
        }
        switch (m_Step)
        {
            case 0:
                if (WaitFor(g_Game.GetFrontEnd().GetCurrentScreen() == FrontEnd::MAIN_MENU, "the main menu"))
                {
                    // The automatic galaxy: the same map, seats and seed on every run.
                    g_Game.AutoStartGame();
                    Next();
                }
                return;
            case 1:
                if (WaitFor(IsGameRunning() && g_TimeSystem.GetTick() >= TICKS_BEFORE_PAUSE, "the galaxy"))
                {
                    TapKey(KEY_PAUSE);
                    Next();
                }
                return;
            case 2:
                if (!g_Game.IsPaused())
                {
                    Finish(false, "the pause key did not pause the game");
                    return;
                }
                // The tick is read after the pause has taken hold, so the ticks played while the
                // key was going down and up do not count against it.
                m_PausedTick = g_TimeSystem.GetTick();
                m_WaitFrames = 0;
                Next();
                return;
            case 3:
                // Paused, the ticks stand still for a while.
                if (++m_WaitFrames < 20)
                {
                    return;
                }
                if (g_TimeSystem.GetTick() != m_PausedTick)
                {
                    Finish(false, "the paused game ran on");
                    return;
                }
                printf("the pause key paused the game at tick %d\n", m_PausedTick);
                TapKey(KEY_PAUSE);
                Next();
                return;
            case 4:
                // More than five ticks must pass, not just the pause flag clear: paused at tick
                // 31, the step waits for tick 37.
                if (WaitFor(!g_Game.IsPaused() && g_TimeSystem.GetTick() > m_PausedTick + 5, "the resumed game"))
                {
                    printf("the pause key resumed the game\n");
                    TapKey(KEY_FASTER);
                    Next();
                }
                return;
            case 5:
                if (g_Game.GetGameSpeed() != 2)
                {
                    Finish(false, "the speed key did not speed the game up");
                    return;
                }
                printf("the speed key set the game speed to %d\n", g_Game.GetGameSpeed());
                TapKey(KEY_MENU);
                Next();
                return;
            case 6:
                // Both are required, since an open menu over a running game would let ticks pass
                // while the script clicks through the tabs.
                if (!GetMenu().IsVisible() || !g_Game.IsPaused())
                {
                    Finish(false, "the menu key did not open the escape menu over a paused game");
                    return;
                }
                printf("the menu key opened the escape menu and the game waits\n");
                Click(GetMenu().GetTabWindow().GetTabButton(1));
                Next();
                return;
            case 7:
                if (GetMenu().GetTabWindow().GetCurrentContent() != &GetMenu().GetSaveTab())
                {
                    Finish(false, "the save tab did not open");
                    return;
                }
                Click(GetMenu().GetSaveTab().GetFileNameEntry().GetTextEntry());
                Next();
                return;
            case 8:
                TypeText(TYPED_NAME);
                Next();
                return;
            case 9:
                // The entry must still hold the raw text with its slash; the name is made safe
                // later, and step 10 looks for the changed one.
                if (wcscmp(GetMenu().GetSaveTab().GetFileNameEntry().GetText(), TYPED_NAME) != 0)
                {
                    Finish(false, "the typed name did not reach the save tab");
                    return;
                }
                // Taken before the click, because saving closes the menu and the tab would be gone
                // from the frame.
                if (ComparePicture("EscapeMenuSave.png"))
                {
                    Click(GetMenu().GetSaveTab().GetSaveButton());
                    Next();
                }
                return;
            case 10:
                if (!g_Game.GetSaveSystem().DoesSaveExist(GameSaveType::SavedSinglePlayer, SAVE_NAME))
                {
                    Finish(false, "the save button wrote no save under the safe name");
                    return;
                }
                if (GetMenu().IsVisible())
                {
                    Finish(false, "the escape menu stayed open after the save");
                    return;
                }
                // The click's remaining frames have passed by now and the closed menu may have let
                // the game run on, so this tick can lie a little after the one that was saved.
                // Step 11 allows for that by reaching back.
                m_SaveTick = g_TimeSystem.GetTick();
                printf("the save tab saved the game at tick %d\n", m_SaveTick);
                Next();
                return;
            case 11:
                // With the save noted at tick 200, this waits for tick 245, enough for the 40
                // compared ticks and a margin.
                if (WaitFor(g_TimeSystem.GetTick() >= m_SaveTick + TICKS_COMPARED + 5, "the ticks after the save"))
                {
                    for (const auto& [tick, checkSum] : m_Systems.checkSums)
                    {
                        // For a save noted at tick 200 the ticks from 191 on are kept, which
                        // covers a save made slightly earlier. Older ticks are left out, so a load
                        // that started too far back is reported instead of matching.
                        if (tick > m_SaveTick - 10)
                        {
                            m_Expected[tick] = checkSum;
                        }
                    }
                    TapKey(KEY_MENU);
                    Next();
                }
                return;
            case 12:
                if (!GetMenu().IsVisible())
                {
                    Finish(false, "the menu key did not open the escape menu again");
                    return;
                }
                Click(GetMenu().GetTabWindow().GetTabButton(2));
                Next();
                return;
            case 13:
            {
                FileNameListWindow& list = GetMenu().GetLoadTab().GetFileNameList();
                if (GetMenu().GetTabWindow().GetCurrentContent() != &GetMenu().GetLoadTab() || list.GetNumItems() < 1)
                {
                    Finish(false, "the load tab lists no save");
                    return;
                }
                // List items are plain rectangles and not windows, so Click cannot be used and the
                // centre is worked out here.
                const Rectangle item = list.GetItemRect(0);
                ClickAt((item.m_Left + item.m_Right) / 2, (item.m_Top + item.m_Bottom) / 2);
                Next();
                return;
            }
            case 14:
            {
                const wchar_t* const selected = GetMenu().GetLoadTab().GetFileNameList().GetSelectedFileName();
                // The null test has to come first, as wcscmp needs two real strings.
                if (selected == nullptr || wcscmp(selected, SAVE_NAME) != 0 ||
                    !GetMenu().GetLoadTab().GetGalaxyInfoWindow().IsValid())
                {
                    Finish(false, "the save is not picked in the load tab");
                    return;
                }
                if (ComparePicture("EscapeMenuLoad.png"))
                {
                    // The saving game's checksums are dropped before the load; left in, they would
                    // satisfy step 15's count at once and be compared with their own copies in
                    // m_Expected.
                    m_Systems.checkSums.clear();
                    Click(GetMenu().GetLoadTab().GetLoadButton());
                    Next();
                }
                return;
            }
            case 15:
                if (WaitFor(IsGameRunning() && static_cast<int>(m_Systems.checkSums.size()) >= TICKS_COMPARED,
                            "the loaded game's ticks"))
                {
                    // Moves to the next step itself when the checksums agree, and finishes the run
                    // when they do not.
                    CompareCheckSums();
                }
                return;
            // The menu's own pause leaves the player's: paused by key, opened, closed, still paused.
            case 16:
                TapKey(KEY_PAUSE);
                Next();
                return;
            case 17:
                if (!g_Game.IsPaused())
                {
                    Finish(false, "the pause key did not pause the loaded game");
                    return;
                }
                TapKey(KEY_MENU);
                Next();
                return;
            case 18:
                if (!GetMenu().IsVisible())
                {
                    Finish(false, "the menu key did not open the escape menu over the paused game");
                    return;
                }
                Click(GetMenu().GetTabWindow().GetCloseButton());
                Next();
                return;
            case 19:
                // The menu must be gone while the pause stays: a menu that simply cleared the
                // pause on closing would fail here.
                if (GetMenu().IsVisible() || !g_Game.IsPaused())
                {
                    Finish(false, "closing the escape menu did not leave the player's pause alone");
                    return;
                }
                printf("closing the escape menu left the player's own pause\n");
                TapKey(KEY_PAUSE);
                Next();
                return;
            case 20:
                if (g_Game.IsPaused())
                {
                    Finish(false, "the pause key did not resume the game");
                    return;
                }
                TapKey(KEY_MENU);
                Next();
                return;
            case 21:
                if (!GetMenu().IsVisible())
                {
                    Finish(false, "the menu key did not open the escape menu");
                    return;
                }
                TapKey(KEY_ESCAPE);
                Next();
                return;
            case 22:
                // The opposite case to step 19: here the player had not paused, so closing the
                // menu must let the game run again.
                if (GetMenu().IsVisible() || g_Game.IsPaused())
                {
                    Finish(false, "Escape did not close the escape menu and let the game run");
                    return;
                }
                printf("Escape closed the escape menu and the game runs\n");
                TapKey(KEY_MENU);
                // Leaves for the overwrite steps, which return to step 23 when done.
                m_Step = 30;
                return;
            // Saving over an existing file asks first.
            case 30:
                Click(GetMenu().GetTabWindow().GetTabButton(1));
                Next();
                return;
            case 31:
            {
                FileNameListWindow& list = GetMenu().GetSaveTab().GetFileNameList();
                if (list.GetNumItems() < 1)
                {
                    Finish(false, "the save tab lists no save");
                    return;
                }
                const Rectangle item = list.GetItemRect(0);
                ClickAt((item.m_Left + item.m_Right) / 2, (item.m_Top + item.m_Bottom) / 2);
                Next();
                return;
            }
            case 32:
                // The list gives the safe name, not the typed one, so saving now hits the file
                // that already exists.
                if (wcscmp(GetMenu().GetSaveTab().GetFileNameEntry().GetText(), SAVE_NAME) != 0)
                {
                    Finish(false, "picking a save did not fill the name");
                    return;
                }
                Click(GetMenu().GetSaveTab().GetSaveButton());
                Next();
                return;
            case 33:
                // The menu must still be open behind the question; had the save gone through
                // unasked, it would have closed as in step 10.
                if (!GetMenu().GetSaveTab().GetOverwriteDialog().IsOpen() || !GetMenu().IsVisible())
                {
                    Finish(false, "saving over a file did not ask first");
                    return;
                }
                Click(GetMenu().GetSaveTab().GetOverwriteDialog().GetAcceptButton());
                Next();
                return;
            case 34:
                // Three signs together show the accepted save: the dialog is closed, the menu is
                // closed and the name entry is empty again.
                if (GetMenu().GetSaveTab().GetOverwriteDialog().IsOpen() || GetMenu().IsVisible() ||
                    GetMenu().GetSaveTab().GetFileNameEntry().GetText()[0] != L'\0')
                {
                    Finish(false, "accepting the overwrite did not save and close the menu");
                    return;
                }
                printf("saving over a file asked first and saved when accepted\n");
                TapKey(KEY_MENU);
                // Surrendering comes last because it ends the game that the earlier steps play in.
                m_Step = 23;
                return;
            // Surrender: the game over dialog, whose button leaves for the main menu.
            case 23:
                if (!GetMenu().IsVisible() || GetMenu().GetTabWindow().GetCurrentContent() != &GetMenu().GetQuitTab())
                {
                    Finish(false, "the menu key did not open the escape menu on its quit tab");
                    return;
                }
                Click(GetMenu().GetQuitTab().GetSurrenderButton());
                Next();
                return;
            case 24:
                // The dialog and the lost player are both waited for, so the picture is not taken
                // before the surrender has taken effect.
                if (WaitFor(g_HUD.GetGameOverWindow()->IsOpen() && IsLocalPlayerLost(), "the surrender"))
                {
                    if (GetMenu().IsVisible())
                    {
                        Finish(false, "the escape menu stayed over the game over dialog");
                        return;
                    }
                    if (ComparePicture("EscapeMenuGameOver.png"))
                    {
                        printf("the surrender lost the game and the game over dialog opened\n");
                        Click(g_HUD.GetGameOverWindow()->GetAcceptButton());
                        Next();
                    }
                }
                return;
            case 25:
                // The one place where the run passes. The simulation must have stopped as well,
                // since the screen alone would not show that the game was left.
                if (WaitFor(g_Game.GetFrontEnd().GetCurrentScreen() == FrontEnd::MAIN_MENU &&
                                !g_Game.IsSimulationStarted(),
                            "the main menu after the game over"))
                {
                    Finish(true, "paused, resumed, sped up, saved from the escape menu and loaded from it, surrendered "
                                 "and left for the main menu");
                }
                return;
            default:
                return;
        }
    }

    // Looks up each tick of the loaded game in m_Expected. An unknown tick ends the run at once,
    // while differing checksums are printed one by one and counted first, so the output shows
    // where the two games part. With ticks 191 to 245 expected, a loaded game at 197 to 236
    // compares 40 ticks, and one that plays tick 190 fails.
    void CompareCheckSums()
    {
        int compared = 0;
        int differences = 0;
        for (const auto& [tick, checkSum] : m_Systems.checkSums)
        {
            const auto expected = m_Expected.find(tick);
            if (expected == m_Expected.end())
            {
                printf("tick %d was not played after the save\n", tick);
                Finish(false, "the loaded game plays ticks the saved game did not");
                return;
            }
            if (expected->second != checkSum)
            {
                printf("tick %d: checksum %d, the saved game's run had %d\n", tick, checkSum, expected->second);
                ++differences;
            }
            ++compared;
        }
        if (differences > 0)
        {
            Finish(false, "the loaded game differs from the game that saved it");
            return;
        }
        printf("the loaded game's first %d ticks have the checksums of the game that saved it\n", compared);
        Next();
    }

    // Owned by main, which creates it before the scenario so that it outlives it.
    Testing::FakeClock& m_Clock;
    std::string m_Pictures;
    bool m_IsUpdate;
    // Filled by the running game through the pointer given in Setup; step 14 empties it so that it
    // can serve the loaded game too.
    Testing::TickCheckSumRecorder m_Systems;
    // The saving game's checksums by tick, copied out because the recorder is reused for the
    // loaded game.
    std::map<int, int32_t> m_Expected;
    int m_Step = 0;
    int m_StepFrames = 0;
    int m_WaitFrames = 0;
    int m_InputPhase = 0;
    int m_InputFrames = 0;
    int m_Key = 0;
    // The click's target in client coordinates, compared with the game cursor's position in phase
    // 1.
    int m_AimX = 0;
    int m_AimY = 0;
    int m_PausedTick = 0;
    int m_SaveTick = 0;
    bool m_IsDone = false;
    // Stays false unless step 25 is reached, so a failed setup or a window closed early counts as
    // a failure.
    bool m_IsPassed = false;
};

} // namespace

// Exits with 2 for missing arguments, 1 for any failure and 0 for a pass.
int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    if (argc < 2)
    {
        fprintf(stderr, "usage: EscapeMenuScenario <pictures folder> [--update]\n");
        return 2;
    }
    const bool isUpdate = argc >= 3 && strcmp(argv[2], "--update") == 0;
    // Registered before the backend is chosen, so that reports raised while it starts are counted
    // too. A single box fails the run even when every step passed.
    ReferencePicture::FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    // Success alone is not enough: another backend than SDL would give no real window to drive, so
    // it is treated as having no display.
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    bool isPassed = false;
    {
        // The inner block destroys the scenario and then the clock before the backend is shut
        // down.
        Testing::FakeClock clock;
        g_TimeSystem.RestartRealTime();
        EscapeMenuScenario scenario(clock, argv[1], isUpdate);
        CoreWindowRun::Run(scenario, L"Calvorin escape menu", WIDTH, HEIGHT);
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
