// The options screen in the running program, in a real window on the SDL backend, driven only by the
// scripted keyboard and mouse, over two runs of the program:
//
//   OptionsScenario change <state file> <pictures folder> [--update]
//     opens the options from the main menu, raises the music volume on the sound tab, binds a new
//     key to "open the network status" on the key-binding tab and leaves the options (which writes
//     the settings file); the sound and key-binding tabs are compared with their pictures in the
//     folder ("--update" writes them); the state file gets the volume set.
//   OptionsScenario restart <state file>
//     a new start of the program: the settings file holds that volume, in the automatic galaxy the
//     new key opens the escape menu on its network status tab, and its sound tab shows the volume.
//   OptionsScenario mods
//     enables the one mod of the per-user mods folder on the mods tab and applies it: the engine
//     restarts, the options come back on the mods tab, and the mod's string table is in use.
//
// Time is a clock of our own that moves a step per frame. Run under Xvfb with Mesa's software
// renderer; exit 0 when every step happened.
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Input.h"
#include "Engine/Platform/Os.h"
#include "Engine/Platform/Window.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/FrontEnd/MainMenuScreen.h"
#include "Kt/FrontEnd/Options/OptionsScreen.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Yarv;

namespace
{

// Runs the real game and, after each ordinary frame it draws, plays one step of a scripted user
// session. Each of the three scripts is a switch on m_Step, where a case checks what the previous
// click or key did, issues the next input and moves on. Input takes several frames, so a script
// does nothing until IsInputDone() reports that the last click or key has run its course. Slow
// changes such as screen fades, loading and an engine restart are polled through WaitFor(), which
// gives up after a fixed number of frames. Finish() records the outcome and posts a close message,
// and main() turns that outcome into the exit code.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr double FRAME_SECONDS = 0.0101;
constexpr int POINTER_FRAMES = 30;
// At 0.0101 seconds a frame this is about 30 seconds of the fake clock for a single wait, not for
// the whole run.
constexpr int PATIENCE_FRAMES = 3000;
// Keys a new binding may take (scan codes of letters and digits); the scenario binds the first that
// no default binding uses.
constexpr int CANDIDATE_KEYS[] = {0x24, 0x25, 0x26, 0x17, 0x18, 0x16, 0x15, 0x23, 0x31, 0x32, 0x0B, 0x0A, 0x09};
constexpr int BOUND_ACTION = UserInputID::ActionOpenNetworkStatusScreen;
// The tab buttons in their order on the options screen.
constexpr int SOUND_TAB = 2;
constexpr int KEY_BINDINGS_TAB = 4;
constexpr int MODS_TAB = 7;
// The escape menu's sound tab, after its six own tabs, the interface and the video tab.
constexpr int ESCAPE_MENU_SOUND_TAB = 8;
// The mod the script's folder holds, whose string table names the options screen anew.
constexpr const wchar_t* MOD_NAME = L"RenamedOptions";
constexpr const wchar_t* MODDED_TITLE = L"Modded Options";

// Stands between the core and g_Game: the callbacks are passed on so that the game behaves as
// usual, and the script is added only in Render(). One object lives through the whole run,
// including an engine restart, so its step counter and results carry on across it.
class OptionsScenario : public Core::Functor
{
public:
    enum class Mode
    {
        CHANGE,
        RESTART,
        MODS,
    };

    // The clock is kept by reference and has to outlive the scenario. The paths are copied, and a
    // mode that doesn't use one never reads it.
    OptionsScenario(Testing::FakeClock& clock, Mode mode, std::string stateFile, std::string pictures, bool isUpdate)
        : m_Clock(clock), m_Mode(mode), m_StateFile(std::move(stateFile)), m_Pictures(std::move(pictures)),
          m_IsUpdate(isUpdate)
    {
    }

    bool Setup() override
    {
        // Seeding comes before the game's setup, so whatever setup draws from this stream is the
        // same in each run.
        g_Core.GetNonDeterministicRandomStream().Seed(20261217);
        // No galaxy behind the front end in this run: the front-end scenario is the one that shows it.
        Settings::SetBool(SettingIndex::Kt_CREATE_GALAXY_FOR_FRONTEND, false);
        return g_Game.Setup();
    }

    void Shutdown() override { g_Game.Shutdown(); }
    void OnEngineRestarted() override
    {
        // PlayMods() compares this count with exactly 1 to tell the options screen after the
        // restart from the one before it.
        ++m_RestartCount;
        g_Game.OnEngineRestarted();
    }
    void Update(float dt) override { g_Game.Update(dt); }

    void Render(bool isWithinForceRender) override
    {
        // The game draws first, so a picture comparison in the script concerns the frame just
        // drawn. Forced renders are left out, because they would otherwise advance input phases
        // and steps outside the normal frame sequence. Once m_IsDone is set the game keeps drawing
        // until the close message is handled, but no further step runs.
        g_Game.Render(isWithinForceRender);
        if (!isWithinForceRender && !m_IsDone)
        {
            switch (m_Mode)
            {
                case Mode::CHANGE:
                    PlayChange();
                    break;
                case Mode::RESTART:
                    PlayRestart();
                    break;
                case Mode::MODS:
                    PlayMods();
                    break;
            }
        }
        // Forced renders move the clock too, although they play no step, so more clock time may
        // pass than the frames counted by WaitFor() suggest.
        m_Clock.Advance(FRAME_SECONDS);
    }

    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override { g_Game.OnKeyboardEvent(eventInfo); }
    void OnCursorMoved(int x, int y) override { g_Game.OnCursorMoved(x, y); }
    const wchar_t* GetRequiredDataFile() const override { return g_Game.GetRequiredDataFile(); }

    bool IsPassed() const { return m_IsPassed; }

private:
    // Only posts the close message, so control comes back to the caller, which has to return
    // without doing more. m_IsDone keeps the scripts from running in the frames before the window
    // closes, so a later step can't replace the result.
    void Finish(bool isPassed, const char* text)
    {
        printf("%s: %s\n", isPassed ? "PASS" : "FAIL", text);
        fflush(stdout);
        m_IsPassed = isPassed;
        m_IsDone = true;
        Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
    }

    static FrontEnd& GetFrontEnd() { return g_Game.GetFrontEnd(); }
    static OptionsScreen& GetOptions()
    {
        return *static_cast<OptionsScreen*>(GetFrontEnd().GetScreen(FrontEnd::OPTIONS));
    }

    // A screen counts as settled when it is current, no other screen is queued to open and the
    // fade has reached full value. Testing the id alone would let a click go out in the middle of
    // a transition.
    static bool IsScreenSettled(int id)
    {
        return GetFrontEnd().GetCurrentScreen() == id && GetFrontEnd().GetScreenToOpen() == FrontEnd::NO_SCREEN &&
               GetFrontEnd().GetFadeValue() >= 1.0f;
    }

    // Takes client coordinates, moves the pointer and arms phase 1. The press and the release
    // follow from IsInputDone() on later frames, so a step may start only one click or key and
    // must then leave.
    void ClickAt(int x, int y)
    {
        int originX = 0;
        int originY = 0;
        Platform::ScreenToClient(g_Core.GetWindowHandle(), originX, originY);
        // Converting screen point (0, 0) to client coordinates gives the negated position of the
        // client area, so subtracting it adds that position. With the client area at (100, 50) the
        // origin becomes (-100, -50), and client point (300, 200) becomes screen point (400, 250).
        Platform::SetCursorScreenPosition(x - originX, y - originY);
        m_AimX = x;
        m_AimY = y;
        m_InputPhase = 1;
        m_InputFrames = 0;
    }

    void ClickIn(const Rectangle& area) { ClickAt((area.m_Left + area.m_Right) / 2, (area.m_Top + area.m_Bottom) / 2); }
    void Click(const Window& window) { ClickIn(window.GetRect()); }

    // The key goes down at once and is released by the next IsInputDone() call through phase 10,
    // so the game gets a frame in which it is held.
    void TapKey(int key)
    {
        Platform::Input::Script::PressKey(key);
        m_Key = key;
        m_InputPhase = 10;
    }

    // Advances the pending input by at most one phase per call and returns true only when nothing
    // is pending. A click issued in frame N, with the pointer arriving at once, is pressed in N+1,
    // released in N+2, left to settle in N+3, and the script resumes in N+4. A key issued in frame
    // N is released in N+1 and the script resumes in N+3.
    bool IsInputDone()
    {
        switch (m_InputPhase)
        {
            case 1:
                // The press waits until the game's own cursor stands exactly on the target.
                // Pressing earlier would click whatever lay under the old position.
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
                // This frame issues nothing, which gives the game time to handle the release
                // before the next step checks its effect.
                m_InputPhase = 0;
                return false;
            default:
                return true;
        }
    }

    // CheckFrame() returns null on success and a fault text otherwise. On a fault the run is
    // already finished when this returns false, so callers go to the next step only on true.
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

    // The condition is evaluated by the caller each frame, before the call. False means either
    // "not yet" or "gave up", and in both cases the caller just returns. The counter is cleared
    // only on success, so each wait starts with its full patience.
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
            Finish(false, "the program did not get there");
        }
        return false;
    }

    // Looks through every action, because a key that already belongs to another action would make
    // it unclear what the later key press proves.
    static bool IsKeyBoundAnywhere(int key)
    {
        for (int id = 0; id < UserInputID::COUNT; ++id)
        {
            if (g_UserInputSystem.FindMapping(id, UserInputDevice::KEYBOARD, key) != nullptr)
            {
                return true;
            }
        }
        return false;
    }

    void Next() { ++m_Step; }

    // Steps that follow a plain click check its effect at once and fail immediately, since
    // IsInputDone() has already let the game handle it. Only the screen changes in steps 0, 1 and
    // 8 are waited for.
    void PlayChange()
    {
        if (!IsInputDone() || m_IsDone)
        {
            return;
        }
        OptionsScreen* pOptions = static_cast<OptionsScreen*>(GetFrontEnd().GetScreen(FrontEnd::OPTIONS));
        switch (m_Step)
        {
            case 0:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu"))
                {
                    // Takes the first free key in table order. m_NewKey stays 0 when all are
                    // taken, which is unambiguous because 0 is not in the table.
                    for (const int key : CANDIDATE_KEYS)
                    {
                        if (!IsKeyBoundAnywhere(key))
                        {
                            m_NewKey = key;
                            break;
                        }
                    }
                    // The later steps use pOptions without testing it again, so a missing screen
                    // has to end the run here.
                    if (pOptions == nullptr || m_NewKey == 0)
                    {
                        Finish(false, "no options screen, or no free key to bind");
                        return;
                    }
                    Click(
                        static_cast<MainMenuScreen*>(GetFrontEnd().GetScreen(FrontEnd::MAIN_MENU))->GetOptionsButton());
                    Next();
                }
                return;
            case 1:
                if (WaitFor(IsScreenSettled(FrontEnd::OPTIONS), "the options screen"))
                {
                    printf("the main menu opened the options\n");
                    Click(pOptions->GetTabWindow().GetTabButton(SOUND_TAB));
                    Next();
                }
                return;
            case 2:
            {
                if (pOptions->GetTabWindow().GetCurrentContent() != &pOptions->GetSoundTab())
                {
                    Finish(false, "the sound tab did not open");
                    return;
                }
                PercentageSettingScrollBar* pMusic =
                    pOptions->GetSoundTab().FindScrollBar(SettingIndex::SoundMusicVolume);
                // Read before the click, as the click changes the setting itself and step 3 needs
                // the old value to compare with.
                m_VolumeBefore = Settings::GetFloat(SettingIndex::SoundMusicVolume);
                // The track right of the thumb: a page up.
                const Rectangle track = pMusic->GetScrollBar().GetTrackArea();
                // Four pixels in from the right end lies beyond the thumb only while the volume is
                // below its maximum. With the thumb already at the end there would be nothing to
                // raise and step 3 would fail.
                ClickAt(track.m_Right - 4, (track.m_Top + track.m_Bottom) / 2);
                Next();
                return;
            }
            case 3:
            {
                const float volume = Settings::GetFloat(SettingIndex::SoundMusicVolume);
                // The rise must exceed one hundredth, so from 0.50 the new value has to be above
                // 0.51. Written as a negated comparison, the test also fails for a value that is
                // not a number.
                if (!(volume > m_VolumeBefore + 0.01f))
                {
                    printf("music volume %.3f, was %.3f\n", volume, m_VolumeBefore);
                    Finish(false, "a click on the volume's track did not raise the music volume");
                    return;
                }
                m_Volume = volume;
                printf("the sound tab raised the music volume from %.2f to %.2f\n", m_VolumeBefore, m_Volume);
                if (ComparePicture("OptionsSound.png"))
                {
                    Click(pOptions->GetTabWindow().GetTabButton(KEY_BINDINGS_TAB));
                    Next();
                }
                return;
            }
            case 4:
            {
                KeyBindingsTabContentWindow& tab = pOptions->GetKeyBindingsTab();
                if (pOptions->GetTabWindow().GetCurrentContent() != &tab)
                {
                    Finish(false, "the key-binding tab did not open");
                    return;
                }
                const int row = tab.GetMappingList().FindActionRow(BOUND_ACTION);
                if (row < 0)
                {
                    Finish(false, "the action is not listed");
                    return;
                }
                ClickIn(tab.GetMappingList().GetItemRect(row));
                Next();
                return;
            }
            case 5:
            {
                KeyBindingsTabContentWindow& tab = pOptions->GetKeyBindingsTab();
                // The add button works with the selected row, so the selection is confirmed before
                // it is clicked. Whether any row is selected is asked before its input id is read.
                if (!tab.GetMappingList().HasSelectedAction() ||
                    tab.GetMappingList().GetSelectedInputId() != BOUND_ACTION)
                {
                    Finish(false, "a click did not select the action's row");
                    return;
                }
                Click(tab.GetAddMappingButton());
                Next();
                return;
            }
            case 6:
                // The key is tapped only while the input system waits for this very action.
                // Otherwise the press would not become its binding.
                if (g_UserInputSystem.GetIDAwaitingMapping() != BOUND_ACTION)
                {
                    Finish(false, "the bind button did not wait for a key");
                    return;
                }
                TapKey(m_NewKey);
                Next();
                return;
            case 7:
                if (g_UserInputSystem.FindMapping(BOUND_ACTION, UserInputDevice::KEYBOARD, m_NewKey) == nullptr)
                {
                    Finish(false, "the key was not bound to the action");
                    return;
                }
                printf("the key-binding tab bound the key to the action\n");
                // The picture is taken while the tab still shows the new binding, before the close
                // button leaves the screen.
                if (ComparePicture("OptionsKeyBindings.png"))
                {
                    Click(pOptions->GetTabWindow().GetCloseButton());
                    Next();
                }
                return;
            case 8:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu after the options"))
                {
                    if (FILE* pFile = fopen(m_StateFile.c_str(), "w"))
                    {
                        // Writes the volume and the decimal key code, for example "0.600000 36"
                        // for volume 0.6 and key 0x24. PlayRestart() reads the two values in the
                        // same order, and six decimals are finer than its tolerance.
                        fprintf(pFile, "%.6f %d\n", m_Volume, m_NewKey);
                        fclose(pFile);
                    }
                    Finish(true, "changed the music volume and a key binding on the options screen");
                }
                return;
            default:
                return;
        }
    }

    // Depends on an earlier "change" run having left both the state file and the saved settings,
    // as it only reads them.
    void PlayRestart()
    {
        if (!IsInputDone() || m_IsDone)
        {
            return;
        }
        switch (m_Step)
        {
            case 0:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu"))
                {
                    // A missing or incomplete state file leaves -1 here, which no volume from 0 up
                    // can match, so the comparison below fails. The reset after fscanf() matters
                    // when the first number was read but the key was not.
                    float expected = -1.0f;
                    if (FILE* pFile = fopen(m_StateFile.c_str(), "r"))
                    {
                        if (fscanf(pFile, "%f %d", &expected, &m_NewKey) != 2)
                        {
                            expected = -1.0f;
                        }
                        fclose(pFile);
                    }
                    const float volume = Settings::GetFloat(SettingIndex::SoundMusicVolume);
                    // The tolerance absorbs the rounding of the volume on its way through text.
                    if (std::fabs(volume - expected) > 0.0001f)
                    {
                        printf("music volume %.3f, the options set %.3f\n", volume, expected);
                        Finish(false, "the settings file did not keep the volume");
                        return;
                    }
                    printf("the new start kept the music volume %.2f\n", volume);
                    // The scroll bar's position is a whole percentage with the fraction cut off,
                    // so 0.758 becomes 75. Step 3 compares it for equality, so this conversion has
                    // to agree with the scroll bar's own.
                    m_VolumeThumb = static_cast<int>(volume * 100.0f);
                    g_Game.AutoStartGame();
                    Next();
                }
                return;
            case 1:
                // A started simulation is not enough: loading must be over and 20 ticks must have
                // passed before the key is pressed, so that it reaches a running galaxy.
                if (WaitFor(g_Game.IsSimulationStarted() && !g_GameLoadingSystem.IsStarted() &&
                                g_TimeSystem.GetTick() >= 20,
                            "the galaxy"))
                {
                    // If the menu were already open, finding it visible in step 2 would say
                    // nothing about the key.
                    if (g_HUD.GetEscapeMenu()->IsVisible())
                    {
                        Finish(false, "the escape menu is open before the key");
                        return;
                    }
                    TapKey(m_NewKey);
                    Next();
                }
                return;
            case 2:
            {
                EscapeMenuScreen& menu = *g_HUD.GetEscapeMenu();
                if (WaitFor(menu.IsVisible(), "the escape menu after the new key"))
                {
                    if (menu.GetTabWindow().GetCurrentContent() != &menu.GetNetworkStatusTab())
                    {
                        Finish(false, "the new key opened the escape menu on another tab");
                        return;
                    }
                    printf("the key bound on the options screen opens the network status after a new start\n");
                    Click(menu.GetTabWindow().GetTabButton(ESCAPE_MENU_SOUND_TAB));
                    Next();
                }
                return;
            }
            case 3:
            {
                EscapeMenuScreen& menu = *g_HUD.GetEscapeMenu();
                // Two things are proved together: the click reached the sound tab, and its scroll
                // bar was filled from the stored setting rather than from a default.
                if (menu.GetTabWindow().GetCurrentContent() != &menu.GetSoundTab() ||
                    menu.GetSoundTab().FindScrollBar(SettingIndex::SoundMusicVolume)->GetValue() != m_VolumeThumb)
                {
                    Finish(false, "the escape menu's sound tab did not open on the stored volume");
                    return;
                }
                Finish(true, "the new start kept the volume and the key, and the escape menu shows the sound tab");
                return;
            }
            default:
                return;
        }
    }

    // The script spans an engine restart: steps 0 to 4 run before it and step 5 after it. The
    // options screen is looked up again each frame, so no pointer from before the restart is used
    // afterwards.
    void PlayMods()
    {
        if (!IsInputDone() || m_IsDone)
        {
            return;
        }
        OptionsScreen* pOptions = static_cast<OptionsScreen*>(GetFrontEnd().GetScreen(FrontEnd::OPTIONS));
        switch (m_Step)
        {
            case 0:
                if (WaitFor(IsScreenSettled(FrontEnd::MAIN_MENU), "the main menu"))
                {
                    // Establishes the starting point. Without it, finding the modded title at the
                    // end would not show that enabling the mod brought it in.
                    if (wcscmp(g_StringSystem.GetString(L"IDS_OPTIONS_TITLE"), MODDED_TITLE) == 0)
                    {
                        Finish(false, "the mod's texts are in use before it is enabled");
                        return;
                    }
                    Click(
                        static_cast<MainMenuScreen*>(GetFrontEnd().GetScreen(FrontEnd::MAIN_MENU))->GetOptionsButton());
                    Next();
                }
                return;
            case 1:
                if (WaitFor(IsScreenSettled(FrontEnd::OPTIONS), "the options screen"))
                {
                    Click(pOptions->GetTabWindow().GetTabButton(MODS_TAB));
                    Next();
                }
                return;
            case 2:
            {
                ScreenTextList& available = pOptions->GetModsTab().GetAvailableModNameList();
                // The count is tested before the first item is read, so an empty list ends in a
                // failure message instead of an access outside the list.
                if (pOptions->GetTabWindow().GetCurrentContent() != &pOptions->GetModsTab() ||
                    available.GetNumItems() != 1 || available.GetItem(0).m_Text != MOD_NAME)
                {
                    Finish(false, "the mods tab does not list the mod");
                    return;
                }
                ClickIn(available.GetItemRect(0));
                Next();
                return;
            }
            case 3:
                // Whether the row was really selected is not checked here. A missed selection
                // shows up in step 4, where the count of enabled mods would not be 1.
                Click(pOptions->GetModsTab().GetEnableModButton());
                Next();
                return;
            case 4:
                // Besides the enabled mod, the apply button has to accept clicks, or the next step
                // would wait for a restart that never comes.
                if (g_Core.GetDataFileSystem().GetEnabledModCount() != 1 ||
                    !pOptions->GetModsTab().GetApplyModChangesButton().IsEnabledInTree())
                {
                    Finish(false, "the enable button did not enable the mod");
                    return;
                }
                printf("the mods tab enabled the mod\n");
                Click(pOptions->GetModsTab().GetApplyModChangesButton());
                Next();
                return;
            case 5:
                // The options screen can still look settled right after the click on the apply
                // button, so the restart count is what keeps this from succeeding on the old
                // screen. The null test comes before any use of the screen looked up in this
                // frame.
                if (WaitFor(m_RestartCount == 1 && pOptions != nullptr && IsScreenSettled(FrontEnd::OPTIONS),
                            "the options screen after the restart"))
                {
                    if (pOptions->GetTabWindow().GetCurrentContent() != &pOptions->GetModsTab())
                    {
                        Finish(false, "the restart did not come back to the mods tab");
                        return;
                    }
                    if (wcscmp(g_StringSystem.GetString(L"IDS_OPTIONS_TITLE"), MODDED_TITLE) != 0)
                    {
                        Finish(false, "the restarted game does not read the mod's data");
                        return;
                    }
                    Finish(true, "the mod enabled on the mods tab changed the game's texts after the restart");
                }
                return;
            default:
                return;
        }
    }

    Testing::FakeClock& m_Clock;
    Mode m_Mode;
    std::string m_StateFile;
    std::string m_Pictures;
    bool m_IsUpdate;
    // Index of the current case in the script of the chosen mode. It only ever goes up by one,
    // through Next().
    int m_Step = 0;
    int m_StepFrames = 0;
    // 0 is idle, 1 waits for the pointer to arrive, 2 has the mouse button down, 3 lets the
    // release settle and 10 has a key down.
    int m_InputPhase = 0;
    int m_InputFrames = 0;
    int m_Key = 0;
    // Chosen from the candidates in the "change" run and read back from the state file in the
    // "restart" run.
    int m_NewKey = 0;
    int m_AimX = 0;
    int m_AimY = 0;
    float m_VolumeBefore = 0.0f;
    float m_Volume = 0.0f;
    int m_VolumeThumb = -1;
    int m_RestartCount = 0;
    bool m_IsDone = false;
    bool m_IsPassed = false;
};

} // namespace

// Returns 0 when the scenario passed and no report box came up, 1 for a failure or a missing
// display, and 2 for wrong arguments.
int main(int argc, char** argv)
{
    Platform::MarkMainThread();
    const bool isChange = argc >= 4 && strcmp(argv[1], "change") == 0;
    const bool isRestart = argc >= 3 && strcmp(argv[1], "restart") == 0;
    const bool isMods = argc >= 2 && strcmp(argv[1], "mods") == 0;
    if (!isChange && !isRestart && !isMods)
    {
        fprintf(stderr, "usage: OptionsScenario change <state file> <pictures folder> [--update]\n"
                        "       OptionsScenario restart <state file>\n"
                        "       OptionsScenario mods\n");
        return 2;
    }
    const OptionsScenario::Mode mode = isChange    ? OptionsScenario::Mode::CHANGE
                                       : isRestart ? OptionsScenario::Mode::RESTART
                                                   : OptionsScenario::Mode::MODS;
    // Pictures are compared only in the "change" run, so the flag has no effect in the other
    // modes.
    const bool isUpdate = isChange && argc >= 5 && strcmp(argv[4], "--update") == 0;
    ReferencePicture::FailingBoxes boxes;
    // Installed before the backend is chosen, so reports from startup on are counted. The object
    // is declared at function level and outlives the whole run.
    Report::SetShowErrorBoxCallback(&boxes);
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    // The inner block destroys the scenario and then the clock it refers to before the backend is
    // shut down. The result is copied out first.
    bool isPassed = false;
    {
        Testing::FakeClock clock;
        g_TimeSystem.RestartRealTime();
        // argv entries are read only in modes whose argument count was checked above. With
        // "restart <state file>" alone argv[3] is a null pointer, and a std::string must not be
        // built from one.
        OptionsScenario scenario(clock, mode, isMods ? "" : argv[2], isChange ? argv[3] : "", isUpdate);
        CoreWindowRun::Run(scenario, L"Calvorin options", WIDTH, HEIGHT);
        isPassed = scenario.IsPassed();
    }
    Platform::ShutdownBackend();
    // A report box fails the run even when every step of the script passed.
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        return 1;
    }
    return isPassed ? 0 : 1;
}
