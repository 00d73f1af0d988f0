#pragma once

#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/Options/KeyBindingsTabContentWindow.h"
#include "Kt/FrontEnd/Options/OptionTabs.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/Screens/EscapeMenuLoadGameContentWindow.h"
#include "Kt/Window/Screens/EscapeMenuNetworkStatusContentWindow.h"
#include "Kt/Window/Screens/EscapeMenuSaveGameContentWindow.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class Game;
class WindowDefs;

// The tabs the escape menu can be asked to open on; Keep leaves it on the one shown last.
namespace EscapeMenuTabKind
{
enum Enum : int
{
    Keep = -1,
    Quit = 0,
    Save = 1,
    Load = 2,
    NetworkStatus = 3,
};
} // namespace EscapeMenuTabKind

// The escape menu's first tab: leave the game for the front end, or give it up.
class EscapeMenuQuitGameContentWindow : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
{
public:
    explicit EscapeMenuQuitGameContentWindow(Game& game);
    ~EscapeMenuQuitGameContentWindow() override;

    void Load(Archive& archive) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    // Surrender only while the local player still plays a game that is not a tutorial or a record.
    bool IsWindowEnabled(const Window* pChild) const override;

    ScreenButton& GetQuitGameButton() { return m_QuitGameButton; }
    ScreenButton& GetSurrenderButton() { return m_SurrenderButton; }

private:
    Game& m_Game;
    FixedIconAndTextScreenButton m_QuitGameButton;
    FixedIconAndTextScreenButton m_SurrenderButton;
};

// The in-game menu over the galaxy view: quit or surrender, save, load, record, watch, the
// network status, and the options screen's interface, video, sound, effect and key-binding tabs. The HUD owns it for
// its whole life and shows it on demand. While it is shown the game holds one pause request of its own, so closing it
// never undoes a pause the player asked for.
class EscapeMenuScreen : public FrontEndScreen, public TabWindowCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"EscapeMenuScreen";
    static constexpr int MAX_TABS = 13;

    EscapeMenuScreen(FrontEnd& frontEnd, Game& game);
    ~EscapeMenuScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void OnHidden() override;
    void OnCloseButtonPressed() override;

    // Makes one tab current; Keep leaves the current one. Any other kind asserts and changes nothing.
    void SelectTab(int kind);
    // The escape menu is open on a tab that takes typing or a file pick.
    bool IsFileTabShown() const;
    // The host stalled and the game core opened the menu: it closes again when ticks return,
    // unless the player closed it meanwhile.
    void MarkOpenedForStall() { m_IsOpenedForStall = true; }
    void CloseIfOpenedForStall();
    bool IsOpenedForStall() const { return m_IsOpenedForStall; }
    bool IsPauseRequested() const { return m_IsPauseRequested; }

    TabWindow& GetTabWindow() { return m_TabWindow; }
    EscapeMenuQuitGameContentWindow& GetQuitTab() { return m_QuitTab; }
    EscapeMenuSaveGameContentWindow& GetSaveTab() { return m_SaveTab; }
    EscapeMenuSaveGameContentWindow& GetRecordTab() { return m_RecordTab; }
    EscapeMenuLoadGameContentWindow& GetLoadTab() { return m_LoadTab; }
    EscapeMenuLoadGameContentWindow& GetWatchTab() { return m_WatchTab; }
    EscapeMenuNetworkStatusContentWindow& GetNetworkStatusTab() { return m_NetworkStatusTab; }
    UserInterfaceOptionsTabContentWindow& GetUserInterfaceTab() { return m_UserInterfaceTab; }
    VideoOptionsTabContentWindow& GetVideoTab() { return m_VideoTab; }
    SoundOptionsTabContentWindow& GetSoundTab() { return m_SoundTab; }
    EffectOptionsTabContentWindow& GetEffectTab() { return m_EffectTab; }
    KeyBindingsTabContentWindow& GetKeyBindingsTab() { return m_KeyBindingsTab; }

private:
    Game& m_Game;
    TabWindow m_TabWindow;
    ScreenTextEntryDef m_SharedTextEntryDef;
    EscapeMenuQuitGameContentWindow m_QuitTab;
    EscapeMenuSaveGameContentWindow m_SaveTab;
    EscapeMenuLoadGameContentWindow m_LoadTab;
    EscapeMenuSaveGameContentWindow m_RecordTab;
    EscapeMenuLoadGameContentWindow m_WatchTab;
    EscapeMenuNetworkStatusContentWindow m_NetworkStatusTab;
    OptionsScreenSharedDef m_OptionsSharedDef;
    SoundOptionsTabContentWindow m_SoundTab;
    VideoOptionsTabContentWindow m_VideoTab;
    EffectOptionsTabContentWindow m_EffectTab;
    KeyBindingsTabContentWindow m_KeyBindingsTab;
    UserInterfaceOptionsTabContentWindow m_UserInterfaceTab;
    bool m_IsOpenedForStall = false;
    bool m_IsPauseRequested = false;
};

} // namespace Yarv
