// The front end in the running game, in a real window on the SDL backend, driven only by a scripted
// mouse: from the main menu through the single-player setup and the lobby to a running galaxy, a
// saved game loaded from the menu, and a record watched to its end.
//
//   FrontEndScenario play <checksums> <pictures folder> [--update]
//   FrontEndScenario load <checksums> <pictures folder> [--update]
//
// "play": the main menu comes up, and a message box over it holds every click until its OK; single player, the first
// small map, the lobby (the second seat's computer made harder by a click, then given the third seat's colour in the
// theme picker its theme button opens, the human's colour greyed there; the teams locked in the game options
// dialog) and Start give the loading screen, then a running galaxy that plays with those options; the game is
// saved (the save command, as the game's own save does it), plays on, and every tick's checksum from the save on is
// written to the checksums file; quitting the game returns to the main menu, and the window closes.
// "load" (a new run of the program): single player, the profile tab (an emblem and a colour picked in the theme
// picker), the random maps' tab (a new map made from the template), the achievements' tab (a click shows the first
// one), the saved games' tab, Load and Start give the saved game, whose first ticks' checksums must equal those the
// "play" run wrote; back in the menu, the records' tab plays the newest record to its end, and back in the menu the
// window closes. At each step the screen is compared with its picture in the folder ("--update" writes them). Time is a
// clock of our own that moves a step per frame. Run under Xvfb with Mesa's software renderer; exit 0 when every step
// happened.
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/FrontEnd/GalaxyRandomizerWindow.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/FrontEnd/MainMenuScreen.h"
#include "Kt/FrontEnd/PlayerSetupWindow.h"
#include "Kt/FrontEnd/PlayerThemePickerWindow.h"
#include "Kt/FrontEnd/SinglePlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Kt/Window/DialogWindow.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"
#include "Tests/Tools/TickCheckSumRecorder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Yarv;

namespace
{

// The reference pictures are frames of a window this size, so another width or height needs the
// whole set written anew with --update.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
// Added to the clock after each Render, forced ones included. No real time enters, so a slow
// machine sees the same times on the same frames as a fast one, which the pictures rely on.
constexpr double FRAME_SECONDS = 0.0101;
// Counted in IsClickDone: the pointer may be missing from its target for 30 frames, and the 31st
// fails the run.
constexpr int POINTER_FRAMES = 30;
// Frames a step may wait for the game before it fails.
constexpr int PATIENCE_FRAMES = 3000;
// The galaxy's picture is taken, and the save command sent, on the first frame that finds the game
// at this tick or later.
constexpr int TICKS_BEFORE_SAVE = 60;
// The load run compares once it has recorded this many ticks. The play run goes 5 ticks further
// past its save, since each tick the load run recorded must be found in the file, even one or two
// beyond the fortieth.
constexpr int TICKS_COMPARED = 40;
// Shared by both runs: the play run saves under it, and the load run expects to find it selected
// in its list of saves.
constexpr const wchar_t* SAVE_NAME = L"FrontEndScenario";
// The single-player setup's tabs: new game, saved games, records, profile, achievements.
constexpr int PROFILE_TAB = 3;
// The indices are those of the tab window, counted from 0. The saved games are tab 1 and the
// records tab 2, which Play writes as plain numbers.
constexpr int RANDOMIZER_TAB = 4;
constexpr int ACHIEVEMENTS_TAB = 5;
// What the load run picks in the theme picker.
constexpr int PICKED_THEME = 4;
// The theme and colour must differ from what the profile already holds, or the waits after the
// clicks would be met without the clicks having done anything.
constexpr int PICKED_COLOR = 2;
// Without a game the front end's particles run on its updates: a quantum of particle time on every
// this many. At most the first this many updates of the front end are watched.
constexpr int FRONT_END_UPDATES_PER_QUANTUM = 5;
// With a quantum on every fifth update, 200 updates come to 40 quanta. The main menu normally
// settles before or after that count is reached, and the check works for either.
constexpr int FRONT_END_PARTICLE_UPDATES = 200;

// A state machine wrapped around the game. Core calls Update and Render, which pass on to g_Game,
// and after an ordinary frame Render calls Play, which looks at the game's state and does at most
// one step. A step usually aims a click and names the next step; IsClickDone then carries the
// click out over several frames while Play holds back. Finish ends the run from wherever it is
// called.
class FrontEndScenario : public Core::Functor
{
public:
    // The clock is kept by reference and must outlive the scenario; main declares it first for
    // that reason.
    FrontEndScenario(Testing::FakeClock& clock, bool isLoad, std::string checkSumPath, std::string pictures,
                     bool isUpdate)
        : m_Clock(clock), m_IsLoad(isLoad), m_CheckSumPath(std::move(checkSumPath)), m_Pictures(std::move(pictures)),
          m_IsUpdate(isUpdate)
    {
    }

    // The random stream is seeded before the game's setup, so that whatever the setup draws from
    // it already comes from the fixed sequence.
    bool Setup() override
    {
        // The same seats, colours and galaxy seed on every run.
        g_Core.GetNonDeterministicRandomStream().Seed(20261217);
        if (!g_Game.Setup())
        {
            return false;
        }
        // The game gets a pointer to a member of this object, which records the checksum of each
        // tick. Shutdown takes it back before the scenario is destroyed.
        g_Game.SetSystems(&m_Systems);
        return true;
    }

    // The game is shut down while the recorder is still in place, and only then is the pointer
    // cleared; the other order would leave the game without its systems during its own shutdown.
    void Shutdown() override
    {
        g_Game.Shutdown();
        g_Game.SetSystems(nullptr);
    }

    // Measures the particle time from outside, as the difference that one g_Game.Update makes.
    // IsFrontEndParticleTimeRight judges the sums when the main menu is up.
    void Update(float dt) override
    {
        // Must be read before the game's update, or the difference below would be zero.
        const float before = g_ParticleSimulationSystem.GetAccumulatedTime();
        g_Game.Update(dt);
        // Tested after the update, so an update in which the simulation starts is not counted:
        // from there on the particles run with the game.
        if (GetFrontEnd().IsActive() && !g_Game.IsSimulationStarted() && m_FrontEndUpdates < FRONT_END_PARTICLE_UPDATES)
        {
            // What one update gave the particles: nothing or one quantum.
            const float given = g_ParticleSimulationSystem.GetAccumulatedTime() - before;
            ++m_FrontEndUpdates;
            // The sum alone would not notice two half quanta on different updates, so a wrong step
            // is also remembered in a flag that stays set. The tolerance is for the rounding of a
            // float difference.
            m_FrontEndParticleTime += given;
            m_IsFrontEndParticleStepWrong |=
                given != 0.0f && std::fabs(given - ParticleSimulationSystem::TIME_QUANTUM) > 1.0e-6f;
        }
    }

    // The steps hang on rendering because a picture can only be compared once the frame is drawn.
    // Play is kept out of forced renders: those come from inside a blocking call, and a step taken
    // there could click or quit in the middle of a load.
    void Render(bool isWithinForceRender) override
    {
        g_Game.Render(isWithinForceRender);
        if (isWithinForceRender && !m_IsLoad && !m_IsLoadingCompared && !m_IsDone && g_GameLoadingSystem.IsStarted())
        {
            // The loading screen's first frame, drawn while the start blocks the main loop.
            m_IsLoadingCompared = true;
            if (ComparePicture("FrontEndLoading.png"))
            {
                printf("the loading screen came up\n");
            }
        }
        if (!isWithinForceRender && !m_IsDone)
        {
            ++m_Frames;
            Play();
        }
        // Forced renders move the clock too, so time also passes while a start blocks the main
        // loop.
        m_Clock.Advance(FRAME_SECONDS);
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsPassed() const { return m_IsPassed; }

private:
    // Records the result and asks the window to close. The message is only posted, so the caller
    // goes on running and has to return at once: a second call would overwrite the result. Until
    // the loop ends, m_IsDone keeps Render from taking further steps.
    void Finish(bool isPassed, const char* text)
    {
        printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
        // Flushed at once, so that the verdict is in the output even if the program ends badly
        // while closing.
        fflush(stdout);
        m_IsPassed = isPassed;
        m_IsDone = true;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    FrontEnd& GetFrontEnd() { return g_Game.GetFrontEnd(); }

    // The particles of the front end's first updates were given a quantum on every fifth of them.
    bool IsFrontEndParticleTimeRight()
    {
        // Rounding to the nearest whole number absorbs the small error of adding up many floats.
        const int quanta =
            static_cast<int>(std::lround(m_FrontEndParticleTime / ParticleSimulationSystem::TIME_QUANTUM));
        // The first quantum may fall on any of the first five updates, so the count is checked
        // between a floor and a ceiling. After 23 updates 23 / 5 = 4 and 27 / 5 = 5 quanta are
        // both right; after 200 updates only 40 is.
        const int fewest = m_FrontEndUpdates / FRONT_END_UPDATES_PER_QUANTUM;
        const int most = (m_FrontEndUpdates + FRONT_END_UPDATES_PER_QUANTUM - 1) / FRONT_END_UPDATES_PER_QUANTUM;
        // Fewer than 20 updates would be too short a stretch to show the rhythm, so that fails as
        // well.
        if (m_FrontEndUpdates < 4 * FRONT_END_UPDATES_PER_QUANTUM || m_IsFrontEndParticleStepWrong || quanta < fewest ||
            quanta > most)
        {
            printf("the front end's particles had %.2f s over %d updates\n", m_FrontEndParticleTime, m_FrontEndUpdates);
            Finish(false, "the front end's particles do not take 0.05 s on every fifth update");
            return false;
        }
        printf("the front end's particles took %.2f s over its first %d updates\n", m_FrontEndParticleTime,
               m_FrontEndUpdates);
        return true;
    }

    // The cast is unchecked and the pointer is followed without a test: T must be the class of the
    // screen with that id, and the screen must already exist.
    template <class T>
    T& GetScreen(int id)
    {
        return *static_cast<T*>(GetFrontEnd().GetScreen(id));
    }

    // True once the screen is shown and its fade-in is over.
    bool IsScreenSettled(int id)
    {
        // All three are needed. A screen can be current while another is already chosen to follow
        // it, and a picture taken during the fade would be darker than its reference.
        return GetFrontEnd().GetCurrentScreen() == id && GetFrontEnd().GetScreenToOpen() == FrontEnd::NO_SCREEN &&
               GetFrontEnd().GetFadeValue() >= 1.0f;
    }

    // Moves the pointer to the middle of the window and, once it is there, clicks.
    void ClickAt(int x, int y)
    {
        int originX = 0;
        int originY = 0;
        // The screen's origin, expressed in window coordinates, is minus the window's position.
        // With the window at (100, 50) it becomes (-100, -50), so a click at x = 512 sets the
        // pointer to 512 + 100 = 612 on the screen.
        Platform::ScreenToClient(g_Core.GetWindowHandle(), originX, originY);
        Platform::SetCursorScreenPosition(x - originX, y - originY);
        m_AimX = x;
        m_AimY = y;
        m_ClickPhase = 1;
        m_ClickFrames = 0;
    }

    // Aims at the middle of the window's rectangle: edges of 100 and 300 give x = 200. The
    // rectangle is read now, so the window must already stand where it will be when the pointer
    // arrives.
    void Click(const Window& window)
    {
        const Rectangle& area = window.GetRect();
        ClickAt((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2);
    }

    // The click's progress: false while it is under way; a failure when the pointer never arrives.
    bool IsClickDone()
    {
        switch (m_ClickPhase)
        {
            case 1:
                // Compares with the game's own cursor and not the platform's, because a press
                // before the game has seen the move would land on whatever was under the old
                // position.
                if (g_Cursor.GetX() == m_AimX && g_Cursor.GetY() == m_AimY)
                {
                    Platform::Input::Script::PressMouseButton(0);
                    m_ClickPhase = 2;
                }
                else if (++m_ClickFrames > POINTER_FRAMES)
                {
                    Finish(false, "the pointer did not arrive");
                }
                return false;
            case 2:
                Platform::Input::Script::ReleaseMouseButton(0);
                m_ClickPhase = 3;
                return false;
            case 3:
                m_ClickPhase = 0;
                return false;
            default:
                return true;
        }
    }

    // CheckFrame returns null when all is well and otherwise a text that says what is wrong. On a
    // fault the run is already finished when this returns false, so callers must simply leave
    // without clicking or changing the step.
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

    // Waits for a condition; a failure after too many frames.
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

    // The simulation can already count as started while the loading system is still at work, so
    // both are asked.
    bool IsGameRunning() const { return g_Game.IsSimulationStarted() && !g_GameLoadingSystem.IsStarted(); }

    // For steps whose successor has the next number; jumps to another group set m_Step directly.
    void Next() { ++m_Step; }

    // The numbers are labels and not the order of play. The play run goes 0, 30, 31, 1, 10, 2, 3,
    // 70 to 72, 40 to 42, 4 to 7. The load run goes 0, 1, 60 to 66, 50, 51, 20 to 29. Steps that
    // follow something slow, such as a fade or a load, use WaitFor; those that check a click's
    // direct result look once and fail at once, as the click is complete by then.
    void Play()
    {
        if (!IsClickDone() || m_IsDone)
        {
            return;
        }
        // Fetched anew on each call, for both runs and whatever the step, so all three screens
        // must exist from the first ordinary frame on.
        MainMenuScreen& menu = GetScreen<MainMenuScreen>(FrontEnd::MAIN_MENU);
        SinglePlayerSetupScreen& setup = GetScreen<SinglePlayerSetupScreen>(FrontEnd::SINGLE_PLAYER_SETUP);
        SinglePlayerGameLobbyScreen& lobby = GetScreen<SinglePlayerGameLobbyScreen>(FrontEnd::SINGLE_PLAYER_LOBBY);
        switch (m_Step)
        {
            // Both runs start here. The load run has its own picture of the menu, then goes
            // straight to step 1; the play run takes the detour over the message box.
            case 0:
                // The logos lead to the main menu by themselves.
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu") &&
                    ComparePicture(m_IsLoad ? "FrontEndMenuAgain.png" : "FrontEndMenu.png"))
                {
                    printf("the main menu came up\n");
                    // Behind it the galaxy of the front end runs, and the camera turns about its planet.
                    if (!g_Game.GetFrontEnd().HasGalaxy() ||
                        !g_CameraSystem.GetMainCameraController().IsFrontEndRotating())
                    {
                        Finish(false, "no galaxy turns behind the main menu");
                        return;
                    }
                    printf("the front end's galaxy turns behind the menu\n");
                    if (!IsFrontEndParticleTimeRight())
                    {
                        return;
                    }
                    if (m_IsLoad)
                    {
                        Click(menu.GetSinglePlayerButton());
                        Next();
                        return;
                    }
                    // A message box takes every click until its OK.
                    g_Game.ShowMessage(L"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", L"IDS_FRONTEND_LOADFAILED");
                    // The box is already open when this click is aimed at the button behind it,
                    // and step 30 expects nothing to have come of it.
                    Click(menu.GetSinglePlayerButton());
                    m_Step = 30;
                }
                return;
            case 30:
                // A click that got through would show as a closed box, as a screen waiting to
                // open, or as a screen already changed; the second catches a change whose fade has
                // only begun.
                if (!g_Game.GetMessageWindow().IsOpen() || GetFrontEnd().GetScreenToOpen() != FrontEnd::NO_SCREEN ||
                    GetFrontEnd().GetCurrentScreen() != FrontEnd::MAIN_MENU)
                {
                    Finish(false, "a click went through the message box");
                    return;
                }
                if (ComparePicture("FrontEndMessage.png"))
                {
                    Click(g_Game.GetMessageWindow().GetAcceptButton());
                    m_Step = 31;
                }
                return;
            case 31:
                if (g_Game.GetMessageWindow().IsOpen())
                {
                    Finish(false, "OK did not close the message box");
                    return;
                }
                printf("the message box held the clicks until its OK\n");
                // The same click as before the box, now expected to work: step 1 waits for the
                // screen it opens.
                Click(menu.GetSinglePlayerButton());
                m_Step = 1;
                return;
            // Here the runs part: the load run turns to the tabs, the play run chooses a map.
            case 1:
                if (WaitFor(IsScreenSettled(FrontEnd::SINGLE_PLAYER_SETUP), "the single-player setup"))
                {
                    if (m_IsLoad)
                    {
                        Click(setup.GetTabWindow().GetTabButton(PROFILE_TAB));
                        m_Step = 60;
                        return;
                    }
                    if (!setup.GetNewGameTab().GetGalaxySetupWindow().HasSelectedScenario())
                    {
                        Finish(false, "no map is chosen on the new game's page");
                        return;
                    }
                    // The second small map seats three players.
                    const Rectangle item =
                        setup.GetNewGameTab().GetGalaxySetupWindow().GetScenarioList().GetItemRect(1);
                    // List items have no window of their own to pass to Click, so the middle of
                    // the item's rectangle is worked out here. Item 1 is the second, as items
                    // count from 0.
                    ClickAt((item.m_Left + item.m_Right) / 2, (item.m_Top + item.m_Bottom) / 2);
                    m_Step = 10;
                }
                return;
            case 10:
                if (setup.GetNewGameTab().GetGalaxySetupWindow().GetScenarioList().GetSelectedItem() != 1)
                {
                    Finish(false, "a click on the second map did not choose it");
                    return;
                }
                if (ComparePicture("FrontEndSetup.png"))
                {
                    Click(setup.GetNewGameTab().GetPlayButton());
                    m_Step = 2;
                }
                return;
            // Two computers are required because the later steps use seats 1 and 2 by number: seat
            // 1 gets the new difficulty, and the two exchange colours.
            case 2:
                if (WaitFor(IsScreenSettled(FrontEnd::SINGLE_PLAYER_LOBBY), "the lobby"))
                {
                    int computers = 0;
                    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
                    {
                        computers += g_Game.GetPlayerSetup().GetSlot(i).status == PlayerSetupSlotStatus::AI ? 1 : 0;
                    }
                    printf("the lobby seats %d computer players\n", computers);
                    if (computers < 2)
                    {
                        Finish(false, "the lobby does not seat two computer players");
                        return;
                    }
                    // Kept from before the click, so that step 3 can ask for exactly one level
                    // more: a computer at 1 must be at 2 afterwards.
                    m_Difficulty = g_Game.GetPlayerSetup().GetSlot(1).aiDifficulty;
                    Click(lobby.GetPlayerSetupWindow().GetButton(1, PlayerSetupWindow::COLUMN_DIFFICULTY));
                    Next();
                }
                return;
            case 3:
                if (g_Game.GetPlayerSetup().GetSlot(1).aiDifficulty != m_Difficulty + 1)
                {
                    Finish(false, "a click on the difficulty did not make the computer harder");
                    return;
                }
                printf("a click made the second seat's computer harder\n");
                if (ComparePicture("FrontEndLobby.png"))
                {
                    Click(lobby.GetPlayerSetupWindow().GetButton(1, PlayerSetupWindow::COLUMN_THEME));
                    m_Step = 70;
                }
                return;
            case 70:
            {
                PlayerThemePickerWindow& picker = lobby.GetPlayerSetupWindow().GetThemePicker();
                if (!picker.IsOpen() || picker.GetColorButtonCount() != PlayerThemePickerWindow::COLOR_COUNT)
                {
                    Finish(false, "the seat's theme button did not open the theme picker");
                    return;
                }
                // The human's colour is not the computer's to take; the other computer's is, in exchange.
                if (picker.GetColorButton(g_Game.GetPlayerSetup().GetSlot(0).colorIndex).IsEnabledInTree())
                {
                    Finish(false, "the lobby's theme picker offers the human's colour to a computer");
                    return;
                }
                // The seat's old colour, which the third seat must hold after the swap. If seat 1
                // has colour 3 and seat 2 has colour 5, the click goes to colour 5, and step 72
                // expects seat 2 to have 3.
                m_Color = g_Game.GetPlayerSetup().GetSlot(1).colorIndex;
                Click(picker.GetColorButton(g_Game.GetPlayerSetup().GetSlot(2).colorIndex));
                Next();
                return;
            }
            case 71:
            {
                PlayerThemePickerWindow& picker = lobby.GetPlayerSetupWindow().GetThemePicker();
                // Seat 2 must still have its own colour here, since the picker's choice reaches
                // the seats only with OK. A swap made too early would fail this test, as seat 2
                // would then hold the other colour.
                if (picker.GetSelectedColorIndex() != g_Game.GetPlayerSetup().GetSlot(2).colorIndex)
                {
                    Finish(false, "a click on a colour did not choose it in the theme picker");
                    return;
                }
                if (ComparePicture("FrontEndLobbyThemePicker.png"))
                {
                    Click(picker.GetAcceptButton());
                    Next();
                }
                return;
            }
            case 72:
                if (lobby.GetPlayerSetupWindow().GetThemePicker().IsOpen() ||
                    g_Game.GetPlayerSetup().GetSlot(2).colorIndex != m_Color)
                {
                    Finish(false, "OK in the theme picker did not swap the computers' colours");
                    return;
                }
                printf("the lobby's theme picker swapped the two computers' colours\n");
                Click(lobby.GetOpenGameOptionsDialogButton());
                m_Step = 40;
                return;
            case 40:
                if (!lobby.GetGameOptionsDialog().IsOpen())
                {
                    Finish(false, "the game options button did not open the dialog");
                    return;
                }
                Click(lobby.GetGameOptionsDialog().GetOptionButton(GameOptionsDialogWindow::OPTION_ARE_TEAMS_LOCKED));
                Next();
                return;
            case 41:
            {
                // These are the options as the dialog shows them. The game's setup is looked at in
                // step 42, after OK. Locking the teams must also have set the number of victors to
                // Locked.
                const GameOptions shown = lobby.GetGameOptionsDialog().GetGameOptions();
                if (!shown.areTeamsLocked || shown.numberOfVictors != NumberOfVictors::Locked)
                {
                    Finish(false, "a click on the teams did not lock them, with the victors");
                    return;
                }
                if (ComparePicture("FrontEndGameOptions.png"))
                {
                    Click(lobby.GetGameOptionsDialog().GetAcceptButton());
                    Next();
                }
                return;
            }
            case 42:
                if (lobby.GetGameOptionsDialog().IsOpen() ||
                    !g_Game.GetGameSetup().GetGalaxySetup().gameOptions.areTeamsLocked)
                {
                    Finish(false, "OK did not give the game the locked teams");
                    return;
                }
                printf("the game options dialog locked the teams\n");
                Click(lobby.GetStartGameButton());
                m_Step = 4;
                return;
            case 4:
                // Start blocks while the galaxy loads, and Render compares the loading screen in
                // the meantime; this step resumes with the ordinary frames. The tick can already
                // be past 60 when it is first seen.
                if (WaitFor(IsGameRunning() && g_TimeSystem.GetTick() >= TICKS_BEFORE_SAVE, "the galaxy"))
                {
                    if (GetFrontEnd().IsVisible())
                    {
                        Finish(false, "the front end is still shown in the game");
                        return;
                    }
                    // The options are held in two places, the galaxy's setup and the player
                    // system, and both must have received what was chosen in the lobby.
                    if (!m_IsLoad && (!g_Game.GetGalaxy().GetGalaxySetup().gameOptions.areTeamsLocked ||
                                      !g_Game.GetGalaxy().GetPlayerSystem().GetGameOptions().areTeamsLocked))
                    {
                        Finish(false, "the galaxy does not play with the lobby's options");
                        return;
                    }
                    if (!ComparePicture("FrontEndGalaxy.png"))
                    {
                        return;
                    }
                    printf("the galaxy runs at tick %d\n", g_TimeSystem.GetTick());
                    SaveGameCommand command;
                    command.fileName = SAVE_NAME;
                    // Sending the command does not mean that the file is there when the call
                    // returns, so step 5 waits for the save to exist before it notes a tick.
                    g_Game.GetCommandSystem().SendCommand(command);
                    Next();
                }
                return;
            case 5:
                if (WaitFor(g_Game.GetSaveSystem().DoesSaveExist(GameSaveType::SavedSinglePlayer, SAVE_NAME),
                            "the save"))
                {
                    // The tick at which the save was noticed, which may be a little later than the
                    // one stored in it. WriteCheckSums allows for that by starting earlier.
                    m_SaveTick = g_TimeSystem.GetTick();
                    Next();
                }
                return;
            case 6:
                // With the save noticed at tick 62 this waits for tick 107. The checksums must be
                // written before the game is quit in the same step.
                if (WaitFor(g_TimeSystem.GetTick() >= m_SaveTick + TICKS_COMPARED + 5, "the ticks after the save"))
                {
                    if (!WriteCheckSums())
                    {
                        return;
                    }
                    g_Game.GetGameSetup().QuitToFrontEnd();
                    Next();
                }
                return;
            case 7:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu after the game"))
                {
                    Finish(true, "from the menu to the galaxy and back, and the game saved");
                }
                return;
            // The load run: the profile's emblem and colour are chosen in the theme picker.
            case 60:
                if (WaitFor(setup.GetTabWindow().GetCurrentTabIndex() == PROFILE_TAB, "the profile tab"))
                {
                    Click(setup.GetPlayerSetupTab().GetChangeThemeButton());
                    Next();
                }
                return;
            case 61:
                if (WaitFor(setup.GetPlayerSetupTab().GetThemePicker().IsOpen(), "the theme picker"))
                {
                    Click(setup.GetPlayerSetupTab().GetThemePicker().GetThemeButton(PICKED_THEME));
                    Next();
                }
                return;
            case 62:
                if (WaitFor(setup.GetPlayerSetupTab().GetThemePicker().GetSelectedThemeIndex() == PICKED_THEME,
                            "the picked emblem"))
                {
                    Click(setup.GetPlayerSetupTab().GetThemePicker().GetColorButton(PICKED_COLOR));
                    Next();
                }
                return;
            case 63:
                if (WaitFor(setup.GetPlayerSetupTab().GetThemePicker().GetSelectedColorIndex() == PICKED_COLOR,
                            "the picked colour") &&
                    ComparePicture("FrontEndThemePicker.png"))
                {
                    printf("the theme picker shows the picked emblem and colour\n");
                    Click(setup.GetPlayerSetupTab().GetThemePicker().GetAcceptButton());
                    Next();
                }
                return;
            case 64:
                // The picker closing is not enough: the settings must hold both choices, which
                // shows that OK stored them in the profile.
                if (WaitFor(!setup.GetPlayerSetupTab().GetThemePicker().IsOpen() &&
                                Settings::GetInt(SettingIndex::PlayerThemeIndex) == PICKED_THEME &&
                                Settings::GetInt(SettingIndex::PlayerColorIndex) == PICKED_COLOR,
                            "the profile's new emblem") &&
                    ComparePicture("FrontEndProfile.png"))
                {
                    printf("the profile keeps the picked emblem and colour\n");
                    Click(setup.GetTabWindow().GetTabButton(RANDOMIZER_TAB));
                    m_Step = 65;
                }
                return;
            case 65:
                if (WaitFor(setup.GetTabWindow().GetCurrentTabIndex() == RANDOMIZER_TAB, "the random maps' tab"))
                {
                    Click(setup.GetGalaxyRandomizerTab().GetEditor().GetCreateButton());
                    Next();
                }
                return;
            case 66:
            {
                GalaxyRandomizerWindow& editor = setup.GetGalaxyRandomizerTab().GetEditor();
                // The name alone could appear before the map is filled in, so the list of stars
                // must have entries too before the picture is compared.
                if (WaitFor(editor.GetCurrentFileName() == L"New-0" && editor.GetStarList().GetNumItems() > 0,
                            "a new random map") &&
                    ComparePicture("FrontEndRandomizer.png"))
                {
                    printf("the random maps' tab made a new random map\n");
                    Click(setup.GetTabWindow().GetTabButton(ACHIEVEMENTS_TAB));
                    m_Step = 50;
                }
                return;
            }
            case 50:
                if (WaitFor(setup.GetTabWindow().GetCurrentTabIndex() == ACHIEVEMENTS_TAB, "the achievements' tab"))
                {
                    const Rectangle item = setup.GetAchievementsTab().GetAchievementsWindow().GetList().GetItemRect(0);
                    ClickAt((item.m_Left + item.m_Right) / 2, (item.m_Top + item.m_Bottom) / 2);
                    Next();
                }
                return;
            case 51:
                // The index of the shown achievement must be 0, that of the item just clicked.
                if (setup.GetAchievementsTab().GetAchievementsWindow().GetSelectedAchievement() != 0)
                {
                    Finish(false, "a click on the first achievement did not show it");
                    return;
                }
                if (ComparePicture("FrontEndAchievements.png"))
                {
                    printf("the achievements' tab shows the first achievement\n");
                    Click(setup.GetTabWindow().GetTabButton(1));
                    m_Step = 20;
                }
                return;
            case 20:
                if (WaitFor(IsScreenSettled(FrontEnd::SINGLE_PLAYER_SETUP) &&
                                setup.GetTabWindow().GetCurrentTabIndex() == 1,
                            "the saved games' tab"))
                {
                    const wchar_t* selected = setup.GetLoadSavedGameTab().GetFileNameList().GetSelectedFileName();
                    // Nothing is clicked in the list: the tab must offer the play run's save as
                    // its own choice. Null means that nothing is selected and has to be ruled out
                    // before the names are compared.
                    if (selected == nullptr || wcscmp(selected, SAVE_NAME) != 0 ||
                        !setup.GetLoadSavedGameTab().GetGalaxyInfoWindow().IsValid())
                    {
                        Finish(false, "the saved game is not listed and chosen");
                        return;
                    }
                    if (ComparePicture("FrontEndLoadTab.png"))
                    {
                        Click(setup.GetLoadSavedGameTab().GetLoadButton());
                        Next();
                    }
                }
                return;
            case 21:
                if (WaitFor(IsScreenSettled(FrontEnd::SINGLE_PLAYER_LOBBY), "the lobby of the saved game"))
                {
                    // The file is read here, in the lobby, because ReadCheckSums also empties the
                    // recorder, which must happen before the loaded game plays its first tick.
                    if (!ReadCheckSums())
                    {
                        return;
                    }
                    Click(lobby.GetStartGameButton());
                    Next();
                }
                return;
            case 22:
                // Counts recorded ticks and not the tick number, because the loaded game continues
                // from the saved tick and does not start at 0.
                if (WaitFor(IsGameRunning() && static_cast<int>(m_Systems.checkSums.size()) >= TICKS_COMPARED,
                            "the loaded game's ticks"))
                {
                    // Moves to the next step itself when all ticks agree, and otherwise finishes
                    // the run, so nothing may follow it here.
                    CompareCheckSums();
                }
                return;
            case 23:
                g_Game.GetGameSetup().QuitToFrontEnd();
                Next();
                return;
            case 24:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu after the loaded game"))
                {
                    Click(menu.GetSinglePlayerButton());
                    Next();
                }
                return;
            case 25:
                // The second visit to this screen, now for the records. It has a step of its own
                // because step 1 would lead the load run back to the profile tab.
                if (WaitFor(IsScreenSettled(FrontEnd::SINGLE_PLAYER_SETUP), "the setup again"))
                {
                    Click(setup.GetTabWindow().GetTabButton(2));
                    Next();
                }
                return;
            case 26:
                if (WaitFor(setup.GetTabWindow().GetCurrentTabIndex() == 2, "the records' tab"))
                {
                    // The games were recorded automatically: the kind button shows those records.
                    Click(setup.GetLoadRecordedGameTab().GetSaveTypeButton());
                    Next();
                }
                return;
            case 27:
                // No record is clicked: the list must have selected one by itself once its kind
                // was switched.
                if (setup.GetLoadRecordedGameTab().GetFileNameList().GetSelectedFileName() == nullptr)
                {
                    Finish(false, "no record is listed");
                    return;
                }
                Click(setup.GetLoadRecordedGameTab().GetLoadButton());
                Next();
                return;
            case 28:
                // The playback must be under way and have nothing left to play; the first two
                // conditions keep the loading phase from being taken for the end. The whole record
                // has to run out within the patience of one wait.
                if (WaitFor(IsGameRunning() && g_Game.IsPlayingBackRecord() &&
                                !g_Game.GetRecordSystem().CanPlaybackAdvance(),
                            "the record's end"))
                {
                    printf("the record played to its end at tick %d\n", g_TimeSystem.GetTick());
                    g_Game.GetGameSetup().QuitToFrontEnd();
                    Next();
                }
                return;
            case 29:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu after the record"))
                {
                    Finish(true, "the saved game loaded from the menu, and the record watched");
                }
                return;
            default:
                return;
        }
    }

    // Writes one "tick checksum" pair per line, the form that ReadCheckSums expects.
    bool WriteCheckSums()
    {
        FILE* pFile = fopen(m_CheckSumPath.c_str(), "w");
        if (pFile == nullptr)
        {
            Finish(false, "the checksums could not be written");
            return false;
        }
        for (const auto& [tick, checkSum] : m_Systems.checkSums)
        {
            // Starts up to 9 ticks before the tick at which the save was noticed: from 53 on for a
            // save seen at 62. Without this margin the loaded game's first ticks could be absent
            // from the file.
            if (tick > m_SaveTick - 10)
            {
                fprintf(pFile, "%d %d\n", tick, checkSum);
            }
        }
        fclose(pFile);
        return true;
    }

    bool ReadCheckSums()
    {
        FILE* pFile = fopen(m_CheckSumPath.c_str(), "r");
        if (pFile == nullptr)
        {
            Finish(false, "the play run's checksums are missing");
            return false;
        }
        int tick = 0;
        int checkSum = 0;
        // Reading stops at the first line that is not a pair of numbers. An empty file is no error
        // here, but then the first tick compared is not found and CompareCheckSums fails.
        while (fscanf(pFile, "%d %d", &tick, &checkSum) == 2)
        {
            m_Expected[tick] = checkSum;
        }
        fclose(pFile);
        // Only the loaded game's ticks may count, both for the wait of step 22 and for the
        // comparison.
        m_Systems.checkSums.clear();
        return true;
    }

    // Looks up each recorded tick by its number, so the file may hold more ticks at either end
    // than the loaded game has played.
    void CompareCheckSums()
    {
        int compared = 0;
        for (const auto& [tick, checkSum] : m_Systems.checkSums)
        {
            const auto expected = m_Expected.find(tick);
            // Ends at once: a tick unknown to the play run means that the two do not cover the
            // same stretch, and further comparison would say little.
            if (expected == m_Expected.end())
            {
                printf("tick %d was not in the saved game's run\n", tick);
                Finish(false, "the loaded game plays ticks the saved game did not");
                return;
            }
            if (expected->second != checkSum)
            {
                printf("tick %d: checksum %d, the saved game's run had %d\n", tick, checkSum, expected->second);
                // Differences are only counted inside the loop, so the output lists each one, and
                // the first shows where the two games part.
                ++m_Differences;
            }
            ++compared;
        }
        if (m_Differences > 0)
        {
            Finish(false, "the loaded game differs from the game that saved it");
            return;
        }
        printf("the loaded game's first %d ticks have the checksums of the game that saved it\n", compared);
        Next();
    }

    Testing::FakeClock& m_Clock;
    bool m_IsLoad;
    std::string m_CheckSumPath;
    std::string m_Pictures;
    bool m_IsUpdate;
    // Filled by the running game, and read when checksums are written or compared.
    Testing::TickCheckSumRecorder m_Systems;
    // The play run's checksums by tick, filled in the load run only.
    std::map<int, int32_t> m_Expected;
    int m_Step = 0;
    bool m_IsLoadingCompared = false;
    int m_Frames = 0;
    int m_FrontEndUpdates = 0;
    float m_FrontEndParticleTime = 0.0f;
    bool m_IsFrontEndParticleStepWrong = false;
    // Frames the current wait has already lasted; back to 0 when its condition is met.
    int m_StepFrames = 0;
    int m_Color = 0;
    // 0 when no click is under way, which is also the state in which Play may take a step.
    int m_ClickPhase = 0;
    int m_ClickFrames = 0;
    // The target in window coordinates, compared with the game's cursor before the press.
    int m_AimX = 0;
    int m_AimY = 0;
    int m_Difficulty = 0;
    int m_SaveTick = 0;
    int m_Differences = 0;
    // Separate from m_IsPassed, which also reads false while the run is still going on.
    bool m_IsDone = false;
    bool m_IsPassed = false;
};

} // namespace

// Exit codes: 0 for a run that passed, 1 for a failed run or a missing display, 2 for wrong
// arguments.
int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    if (argc < 4 || (strcmp(argv[1], "play") != 0 && strcmp(argv[1], "load") != 0))
    {
        fprintf(stderr, "usage: FrontEndScenario play|load <checksums> <pictures folder> [--update]\n");
        return 2;
    }
    // Recognised only as the fourth argument; anything else there is ignored, and the pictures are
    // compared.
    const bool isUpdate = argc >= 5 && strcmp(argv[4], "--update") == 0;
    ReferencePicture::FailingBoxes boxes;
    // Report boxes are counted and not left waiting for someone to press a button. The object is
    // declared outside the inner block, so it also receives reports made while the scenario is
    // torn down.
    Report::SetShowErrorBoxCallback(&boxes);
    // Another backend than SDL counts as having no display, as the scripted mouse and the pictures
    // are meant for a real SDL window.
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    bool isPassed = false;
    {
        Testing::FakeClock clock;
        // Restarted once the fake clock exists, so that the time system's start and its later
        // readings belong to the same clock.
        g_TimeSystem.RestartRealTime();
        FrontEndScenario scenario(clock, strcmp(argv[1], "load") == 0, argv[2], argv[3], isUpdate);
        CoreWindowRun::Run(scenario, L"Calvorin front end", WIDTH, HEIGHT);
        isPassed = scenario.IsPassed();
    }
    Platform::ShutdownBackend();
    // A single report box fails the run, even if each step of the scenario passed.
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        return 1;
    }
    return isPassed ? 0 : 1;
}
