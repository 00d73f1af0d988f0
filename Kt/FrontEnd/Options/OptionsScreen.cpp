/*
 * Puts the option pages together under one tab window, registers their layouts and saves the
 * settings when the player leaves. The tabs are members of the screen, and six of them are built
 * on one shared look that the screen loads. Registering and unregistering cover the same windows,
 * showing refreshes the tabs, and hiding closes the video confirmation before the settings are
 * written.
 */
#include "Kt/FrontEnd/Options/OptionsScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/FrontEnd/FrontEnd.h"

namespace Yarv
{

// The tabs are handed m_SharedDef by reference, so it is declared before them and outlives them;
// Load fills it only later.
OptionsScreen::OptionsScreen(FrontEnd& frontEnd, Game& game)
    : FrontEndScreen(L"OptionsScreen", frontEnd), m_TabWindow(*this, MAX_TABS), m_SoundTab(m_SharedDef),
      m_VideoTab(m_SharedDef), m_EffectTab(m_SharedDef), m_KeyBindingsTab(m_SharedDef), m_UserInterfaceTab(m_SharedDef),
      m_SaveGamesTab(game), m_CinematicTab(m_SharedDef), m_ModsTab(game, g_Core.GetDataFileSystem())
{
    AddChild(&m_TabWindow);
    // These eight calls use up MAX_TABS, which is 8, so another tab needs that constant raised.
    m_TabWindow.AddTab(&m_UserInterfaceTab);
    m_TabWindow.AddTab(&m_VideoTab);
    m_TabWindow.AddTab(&m_SoundTab);
    m_TabWindow.AddTab(&m_EffectTab);
    m_TabWindow.AddTab(&m_KeyBindingsTab);
    m_TabWindow.AddTab(&m_SaveGamesTab);
    m_TabWindow.AddTab(&m_CinematicTab);
    m_TabWindow.AddTab(&m_ModsTab);
    // Over the whole screen, not only the video tab.
    AddChild(&m_VideoTab.GetConfirmDialog());
}

OptionsScreen::~OptionsScreen()
{
    // Detaches the tabs and children while they are still alive; being members, they are destroyed
    // only after this body ends.
    m_TabWindow.RemoveAllTabs();
    RemoveAllChildren();
}

void OptionsScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
    for (OptionTabContentWindow* pTab :
         {static_cast<OptionTabContentWindow*>(&m_SoundTab), static_cast<OptionTabContentWindow*>(&m_VideoTab),
          static_cast<OptionTabContentWindow*>(&m_EffectTab), static_cast<OptionTabContentWindow*>(&m_KeyBindingsTab),
          static_cast<OptionTabContentWindow*>(&m_UserInterfaceTab),
          static_cast<OptionTabContentWindow*>(&m_CinematicTab)})
    {
        pTab->RegisterDefs(windowDefs);
    }
    windowDefs.Register(m_VideoTab.GetConfirmDialog(), &m_VideoTab.GetConfirmDialog(),
                        ConfirmVideoChangesDialogWindow::LAYOUT_NAME);
    windowDefs.Register(m_SaveGamesTab, &m_SaveGamesTab, ManageSaveGamesWindow::LAYOUT_NAME);
    windowDefs.Register(m_ModsTab, &m_ModsTab, ManageModsWindow::LAYOUT_NAME);
}

// Mirrors RegisterDefs: a window added to one of the two must be added to the other.
void OptionsScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(m_ModsTab);
    windowDefs.Unregister(m_SaveGamesTab);
    windowDefs.Unregister(m_VideoTab.GetConfirmDialog());
    for (OptionTabContentWindow* pTab :
         {static_cast<OptionTabContentWindow*>(&m_SoundTab), static_cast<OptionTabContentWindow*>(&m_VideoTab),
          static_cast<OptionTabContentWindow*>(&m_EffectTab), static_cast<OptionTabContentWindow*>(&m_KeyBindingsTab),
          static_cast<OptionTabContentWindow*>(&m_UserInterfaceTab),
          static_cast<OptionTabContentWindow*>(&m_CinematicTab)})
    {
        pTab->UnregisterDefs(windowDefs);
    }
    windowDefs.Unregister(*this);
}

void OptionsScreen::Load(Archive& archive)
{
    archive.ReadBlock(L"tabWindow", m_TabWindow);
    archive.ReadBlock(L"sharedDef", m_SharedDef);
}

void OptionsScreen::OnShown()
{
    m_SaveGamesTab.Refresh();
    m_TabWindow.RefreshCurrentTab();
}

void OptionsScreen::OnHidden()
{
    // The dialog is a child of the screen rather than of the video tab, so it is closed here
    // explicitly and does not wait open for the next visit.
    m_VideoTab.GetConfirmDialog().Close();
    if (Settings::IsSetup())
    {
        Settings::Save();
    }
}

void OptionsScreen::OnCloseButtonPressed()
{
    GetFrontEnd().ChangeScreen(FrontEnd::MAIN_MENU);
}

void OptionsScreen::SelectModsTab()
{
    m_TabWindow.SelectTabByContent(&m_ModsTab);
}

} // namespace Yarv
