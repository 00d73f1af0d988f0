#include "Kt/Debug/GameDebugMenu.h"
#include "Engine/Window/Button.h"
#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/Window.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameUserInput.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

class PressCount : public ButtonCallback
{
public:
    void OnButtonPressed(Button&, ButtonPressType::Enum) override { ++presses; }
    int presses = 0;
};

class PlainButton : public Button
{
public:
    explicit PlainButton(ButtonCallback* pCallback) : Button(L"plain", pCallback) {}
    void Render(const CursorCoord&) override {}
};

KeyboardEventInfo Typed(wchar_t character)
{
    return KeyboardEventInfo(Key::CHARCODE, character, 1);
}

// While the developer menu is open it has every key before the windows: "f" opens its "Windows"
// page, whose "a" turns the window outlines on; closed, the keys reach the focused control again.
TEST(GameDebugMenuTest, TheOpenMenuTakesTheKeysBeforeTheWindows)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    PressCount log;
    Window screen(L"screen");
    FocusWindow focus;
    focus.SetFocusParent(&screen);
    PlainButton button(&log);
    screen.AddChild(&button);
    g_MainWindow.AddTopLevelWindow(&screen);
    const KeyboardEventInfo enter(Key::ENTER, KeyboardEventInfo::INVALID_CHARCODE(), 1);

    // The binding "ToggleDebugMenu" (Ctrl+Shift+.) opens it.
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    ASSERT_TRUE(menu.IsOpen());
    for (wchar_t key : {L'f', L'a'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    g_Game.OnKeyboardEvent(enter);
    EXPECT_EQ(log.presses, 0);
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetWindowsPage());
    EXPECT_TRUE(menu.m_ShowWindowAreas.GetValue());
    menu.ApplyWindowSwitches();
    EXPECT_TRUE(Window::IsShowWindowAreasOn());
    // The brush lists are offered to the painter only while their switches are on.
    EXPECT_EQ(menu.GetBrushesRenderedList(), nullptr);
    g_Game.OnKeyboardEvent(Typed(L'f'));
    EXPECT_NE(menu.GetBrushesRenderedList(), nullptr);

    for (wchar_t key : {L'a', L'f', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.IsOpen());
    menu.ApplyWindowSwitches();
    EXPECT_FALSE(Window::IsShowWindowAreasOn());
    g_Game.OnKeyboardEvent(enter);
    EXPECT_EQ(log.presses, 1);

    screen.RemoveAllChildren();
    g_MainWindow.RemoveTopLevelWindow(&screen);
}

// The "Sound" page ("i" from the root) holds "Show Sounds", "Show Music" and "Show valid music
// tracks" on "a" to "c"; each key flips only its own switch, and a second press turns it off.
TEST(GameDebugMenuTest, TheSoundPageSwitchesTheMusicReadOut)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    ASSERT_TRUE(menu.IsOpen());
    g_Game.OnKeyboardEvent(Typed(L'i'));
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetSoundPage());

    g_Game.OnKeyboardEvent(Typed(L'b'));
    EXPECT_FALSE(menu.m_ShowSounds.GetValue());
    EXPECT_TRUE(menu.m_ShowMusic.GetValue());
    EXPECT_FALSE(menu.m_ShowValidMusicTracks.GetValue());
    g_Game.OnKeyboardEvent(Typed(L'c'));
    EXPECT_TRUE(menu.m_ShowValidMusicTracks.GetValue());
    // Drawn with both on in a headless game: the read-out is built and draws nothing.
    menu.RenderSoundOverlays();
    g_Game.OnKeyboardEvent(Typed(L'a'));
    EXPECT_TRUE(menu.m_ShowSounds.GetValue());

    for (wchar_t key : {L'a', L'b', L'c', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.m_ShowSounds.GetValue());
    EXPECT_FALSE(menu.m_ShowMusic.GetValue());
    EXPECT_FALSE(menu.m_ShowValidMusicTracks.GetValue());
    EXPECT_FALSE(menu.IsOpen());
}

// "Change Galaxy" ("a" from the root) opens "Change AI" on its "a", whose "a" is "AI Always
// Accept Alliances": the switch the computer players' treaty answer reads, on while it is on.
TEST(GameDebugMenuTest, TheChangeAIPageSwitchesAlwaysAcceptAlliances)
{
    GameDebugMenu& menu = g_Game.GetDebugMenu();
    GameUserInputHandler handler(g_Game);
    EXPECT_TRUE(handler.PerformGlobalAction(UserInputID::ToggleDebugMenu));
    ASSERT_TRUE(menu.IsOpen());
    for (wchar_t key : {L'a', L'a'})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_EQ(menu.GetCurrentPage(), &menu.GetChangeAIPage());
    g_Game.OnKeyboardEvent(Typed(L'a'));
    EXPECT_TRUE(menu.m_AIAlwaysAcceptAlliances.GetValue());
    EXPECT_TRUE(PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn());

    for (wchar_t key : {L'a', L',', L',', L','})
    {
        g_Game.OnKeyboardEvent(Typed(key));
    }
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(menu.m_AIAlwaysAcceptAlliances.GetValue());
    EXPECT_FALSE(PlayerDiplomacyAI::IsAlwaysAcceptAlliancesOn());
}

} // namespace
} // namespace Yarv
