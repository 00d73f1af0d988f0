#pragma once

#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/Options/KeyBindingsTabContentWindow.h"
#include "Kt/FrontEnd/Options/ManageFilesTabs.h"
#include "Kt/FrontEnd/Options/OptionTabs.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class Game;

// The options: eight tabs that edit the player's settings (interface, video, sound, effects, key
// bindings, cinematic) and files (saved games, mods). Settings take effect at once; those not
// written by their control already reach the settings file when the screen closes.
class OptionsScreen : public FrontEndScreen, public TabWindowCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"OptionsScreen";
    static constexpr int MAX_TABS = 8;

    OptionsScreen(FrontEnd& frontEnd, Game& game);
    ~OptionsScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void OnHidden() override;
    void OnCloseButtonPressed() override;
    // After the engine restarted for new mods, the player comes back to the mods tab.
    void SelectModsTab();

    TabWindow& GetTabWindow() { return m_TabWindow; }
    UserInterfaceOptionsTabContentWindow& GetUserInterfaceTab() { return m_UserInterfaceTab; }
    VideoOptionsTabContentWindow& GetVideoTab() { return m_VideoTab; }
    SoundOptionsTabContentWindow& GetSoundTab() { return m_SoundTab; }
    EffectOptionsTabContentWindow& GetEffectTab() { return m_EffectTab; }
    KeyBindingsTabContentWindow& GetKeyBindingsTab() { return m_KeyBindingsTab; }
    ManageSaveGamesWindow& GetSaveGamesTab() { return m_SaveGamesTab; }
    CinematicOptionsTabContentWindow& GetCinematicTab() { return m_CinematicTab; }
    ManageModsWindow& GetModsTab() { return m_ModsTab; }

private:
    TabWindow m_TabWindow;
    OptionsScreenSharedDef m_SharedDef;
    SoundOptionsTabContentWindow m_SoundTab;
    VideoOptionsTabContentWindow m_VideoTab;
    EffectOptionsTabContentWindow m_EffectTab;
    KeyBindingsTabContentWindow m_KeyBindingsTab;
    UserInterfaceOptionsTabContentWindow m_UserInterfaceTab;
    ManageSaveGamesWindow m_SaveGamesTab;
    CinematicOptionsTabContentWindow m_CinematicTab;
    ManageModsWindow m_ModsTab;
};

} // namespace Yarv
