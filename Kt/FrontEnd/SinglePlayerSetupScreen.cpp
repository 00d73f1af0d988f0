/*
 * Offers the ways into a single-player game as tabs, next to tabs for the player's setup, the
 * galaxy randomizer and the achievements. A new game or a saved game is turned into a galaxy setup
 * and a player setup and goes to the lobby, while a record starts at once. On the file tabs, the
 * kind selector refills the name list, the selected name fills the galaxy information, and that
 * information decides whether the load button works. The screen keeps the last open tab in the
 * settings between visits.
 */
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Player/PlayerSetup.h"

#include <cwchar>

namespace Yarv
{

// Refills the list with the files of one kind. The name selected until now is remembered under the
// old kind, so that switching to another kind and back selects it again. When the remembered name
// is no longer listed, the first file is selected if selectFirst is set, otherwise none.
void FileNameListWindow::SetSaveType(const Game& game, int saveType, bool selectFirst)
{
    if (const wchar_t* selected = GetSelectedFileName();
        selected != nullptr && m_SaveType >= 0 && m_SaveType < GameSaveType::Count)
    {
        // This has to come before the names are cleared, because selected points into m_FileNames.
        m_LastSelectedFileNames[m_SaveType] = selected;
    }
    m_SaveType = saveType;
    m_FileNames.clear();
    RemoveAllItems();
    const GameSaveType::Enum type = static_cast<GameSaveType::Enum>(saveType);
    // An invalid kind leaves the list empty, yet m_SaveType already holds it; hence the range
    // check above when the next call remembers a name.
    if (!GameSaveType::IsValid(type))
    {
        return;
    }
    DynamicVector<FileSystem::FileInfo, 1> files;
    const_cast<Game&>(game).GetSaveSystem().ListSavedGames(type, files);
    const wchar_t* extension = GameSaveType::GetExtension(type);
    const size_t extensionLength = wcslen(extension);
    for (const FileSystem::FileInfo* pFile = files.ConstBegin(); pFile != files.ConstEnd(); ++pFile)
    {
        std::wstring name = pFile->m_Name.GetText();
        // The extension is cut only from the end and only if something remains before it. If it
        // were .xyz, Mars.xyz with 8 characters would be cut to the first 4, Mars, while a file
        // named just .xyz would keep its name and go on to the check below.
        if (name.size() > extensionLength &&
            name.compare(name.size() - extensionLength, extensionLength, extension) == 0)
        {
            name.resize(name.size() - extensionLength);
        }
        // Only names the save system accepts are offered: anything else in the folder is not ours.
        if (!GameSaveSystem::IsValidSaveName(name.c_str()))
        {
            continue;
        }
        // Name and list item are added together, after the check, so that an item's index is also
        // the index of its name. GetSelectedFileName relies on this.
        m_FileNames.push_back(name);
        AddItem(TextListItem(name.c_str(), false));
    }
    int remembered = -1;
    // An empty remembered name means that nothing was selected for this kind yet, and the search
    // is skipped.
    for (size_t i = 0; i < m_FileNames.size() && !m_LastSelectedFileNames[saveType].empty(); ++i)
    {
        if (m_FileNames[i] == m_LastSelectedFileNames[saveType])
        {
            remembered = static_cast<int>(i);
            break;
        }
    }
    if (remembered != -1)
    {
        SetSelectedItem(remembered);
    }
    else if (selectFirst && !m_FileNames.empty())
    {
        SetSelectedItem(0);
    }
    else
    {
        ClearSelection();
    }
}

// The pointer leads into m_FileNames and is good only until the next SetSaveType. Null means that
// no listed file is selected.
const wchar_t* FileNameListWindow::GetSelectedFileName() const
{
    const int selected = GetSelectedItem();
    return selected >= 0 && selected < static_cast<int>(m_FileNames.size())
               ? m_FileNames[static_cast<size_t>(selected)].c_str()
               : nullptr;
}

// Without a selection it returns false and leaves galaxySetup as it was. Otherwise the setup is
// reset first, so that no choices from an earlier use stay beside the file's name and kind.
bool FileNameListWindow::FillGalaxySetupFromSelectedFile(GalaxySetup& galaxySetup) const
{
    const wchar_t* fileName = GetSelectedFileName();
    if (fileName == nullptr)
    {
        return false;
    }
    galaxySetup = GalaxySetup();
    galaxySetup.savedGameFileName = fileName;
    galaxySetup.savedGameType = m_SaveType;
    return true;
}

SinglePlayerNewGameContentWindow::SinglePlayerNewGameContentWindow(Game& game)
    : FixedIconAndTextTabContentWindow(L"newGameContentWindow"), m_Game(game),
      m_GalaxySetupWindow(L"galaxySetupWindow", game.GetGalaxyScenarioDef()),
      m_PlayNewGameButton(L"playNewGameButton", this)
{
    AddChild(&m_GalaxySetupWindow);
    AddChild(&m_PlayNewGameButton);
}

SinglePlayerNewGameContentWindow::~SinglePlayerNewGameContentWindow()
{
    RemoveAllChildren();
}

void SinglePlayerNewGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"galaxySetupWindow", m_GalaxySetupWindow);
    archive.ReadBlock(L"playNewGameButton", m_PlayNewGameButton);
}

void SinglePlayerNewGameContentWindow::OnTabActivated()
{
    m_GalaxySetupWindow.Refresh();
}

bool SinglePlayerNewGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    return pChild != &m_PlayNewGameButton || m_GalaxySetupWindow.HasSelectedScenario();
}

void SinglePlayerNewGameContentWindow::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum)
{
    // A press without a chosen scenario is dropped here as well, because the setup built below
    // needs one.
    if (!m_GalaxySetupWindow.HasSelectedScenario())
    {
        return;
    }
    const GalaxySetup galaxySetup = m_GalaxySetupWindow.GetGalaxySetup();
    PlayerSetup playerSetup;
    // The player's seat is filled from the stored settings: name, theme, picture and colour. The
    // galaxy setup supplies the rest of what the lobby is opened with.
    playerSetup.SetUpSinglePlayerSkirmish(
        galaxySetup, Settings::GetString(SettingIndex::PlayerName), Settings::GetInt(SettingIndex::PlayerThemeIndex),
        Settings::GetInt(SettingIndex::PlayerPictureIndex), Settings::GetInt(SettingIndex::PlayerColorIndex),
        g_Core.GetNonDeterministicRandomStream());
    LOG(L"FrontEnd: a new game on '%s' goes to the lobby.\n", galaxySetup.scenarioFileName.GetText());
    m_Game.GetGameSetup().OpenSinglePlayerLobby(galaxySetup, playerSetup);
}

SavedFileContentWindow::SavedFileContentWindow(Game& game, const wchar_t* name, int selectorMode)
    : FixedIconAndTextTabContentWindow(name), m_Game(game), m_FileNameListLabel(L"fileNameListLabel", this),
      m_FileNameList(L"fileNameList"), m_SaveTypeWindow(*this, selectorMode), m_LoadButton(L"loadButton", this),
      m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_SAVED_FILE)
{
    AddChild(&m_FileNameListLabel);
    AddChild(&m_FileNameList);
    AddChild(&m_SaveTypeWindow);
    AddChild(&m_LoadButton);
    AddChild(&m_GalaxyInfoWindow);
    m_FileNameList.SetCallback(this);
}

SavedFileContentWindow::~SavedFileContentWindow()
{
    RemoveAllChildren();
}

// Kept apart from Load so that a derived tab can first read the common tab data and then these
// controls from the same archive.
void SavedFileContentWindow::LoadFileControls(Archive& archive)
{
    archive.ReadBlock(L"fileNameListLabel", m_FileNameListLabel);
    archive.ReadBlock(L"fileNameList", m_FileNameList);
    archive.ReadBlock(L"selectGameSaveTypeWindow", m_SaveTypeWindow);
    archive.ReadBlock(L"loadButton", m_LoadButton);
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
}

void SavedFileContentWindow::RegisterDefs(WindowDefs& windowDefs)
{
    m_SaveTypeWindow.RegisterDefs(windowDefs);
}

void SavedFileContentWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    m_SaveTypeWindow.UnregisterDefs(windowDefs);
}

int SavedFileContentWindow::GetGameSaveType() const
{
    return m_SaveTypeWindow.GetGameSaveType();
}

void SavedFileContentWindow::OnTabActivated()
{
    m_FileNameList.SetSaveType(m_Game, GetGameSaveType(), true);
    // Called directly, so that the galaxy information matches the new list whether or not
    // refilling it reported a change, for example when the list is now empty.
    OnTextListSelectionChanged(m_FileNameList);
}

void SavedFileContentWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow&)
{
    // Naming the class bypasses the virtual call: a change of kind refills the list and the
    // information, without running what a derived tab may add to its activation.
    SavedFileContentWindow::OnTabActivated();
}

void SavedFileContentWindow::OnTextListSelectionChanged(TextList&)
{
    const wchar_t* fileName = m_FileNameList.GetSelectedFileName();
    if (fileName == nullptr)
    {
        m_GalaxyInfoWindow.Clear();
        return;
    }
    m_GalaxyInfoWindow.ShowSavedFile(m_Game.GetSaveSystem(), m_FileNameList.GetSaveType(), fileName);
}

const wchar_t* SavedFileContentWindow::GetText(const ScreenLabel&) const
{
    return m_SaveTypeWindow.GetLabelText();
}

bool SavedFileContentWindow::IsWindowEnabled(const Window* pChild) const
{
    // Only the load button depends on the file: it works while the information window holds valid
    // data.
    return pChild != &m_LoadButton || m_GalaxyInfoWindow.IsValid();
}

SinglePlayerLoadSavedGameContentWindow::SinglePlayerLoadSavedGameContentWindow(Game& game, const wchar_t* name,
                                                                               bool isRecorded)
    : SavedFileContentWindow(
          game, name, isRecorded ? SelectGameSaveTypeWindow::MODE_RECORDED : SelectGameSaveTypeWindow::MODE_SAVED)
{
}

void SinglePlayerLoadSavedGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    LoadFileControls(archive);
}

// Turns the selected file into the two setups a game needs. The player setup stored in the file is
// read first; if that fails, a message is shown and the player stays on this screen. A record then
// starts directly, while a saved game goes to the lobby with the player's current name from the
// settings.
void SinglePlayerLoadSavedGameContentWindow::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum)
{
    GalaxySetup galaxySetup;
    // The information is checked first, so galaxySetup is filled only for a file that can be
    // shown.
    if (!m_GalaxyInfoWindow.IsValid() || !m_FileNameList.FillGalaxySetupFromSelectedFile(galaxySetup))
    {
        return;
    }
    const GameSaveType::Enum type = static_cast<GameSaveType::Enum>(galaxySetup.savedGameType);
    PlayerSetup savedSetup;
    if (!m_Game.GetSaveSystem().ReadPlayerSetup(type, galaxySetup.savedGameFileName, savedSetup))
    {
        m_Game.ShowMessage(L"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", L"IDS_FRONTEND_LOADFAILED");
        return;
    }
    PlayerSetup playerSetup;
    if (GameSaveType::IsRecorded(type))
    {
        playerSetup.SetUpLoadRecordedGame(savedSetup);
        LOG(L"FrontEnd: the record '%s' plays.\n", galaxySetup.savedGameFileName.GetText());
        m_Game.GetGameSetup().StartGameWithSetups(galaxySetup, playerSetup);
        return;
    }
    playerSetup.SetUpLoadSavedGame(savedSetup, Settings::GetString(SettingIndex::PlayerName));
    LOG(L"FrontEnd: the saved game '%s' goes to the lobby.\n", galaxySetup.savedGameFileName.GetText());
    m_Game.GetGameSetup().OpenSinglePlayerLobby(galaxySetup, playerSetup);
}

SinglePlayerSetupScreen::SinglePlayerSetupScreen(FrontEnd& frontEnd)
    : FrontEndScreen(L"SinglePlayerSetupScreen", frontEnd), m_TabWindow(*this, MAX_TABS), m_NewGame(frontEnd.GetGame()),
      m_LoadSavedGame(frontEnd.GetGame(), L"loadSavedGameContentWindow", false),
      m_LoadRecordedGame(frontEnd.GetGame(), L"loadRecordedGameContentWindow", true),
      m_GalaxyRandomizer(frontEnd.GetGame()), m_Achievements(frontEnd.GetGame().GetAchievements())
{
    AddChild(&m_TabWindow);
    // The order of these calls sets the tab numbers, from 0 for the new game to 5 for the
    // achievements. The settings store such a number, so a changed order would make a stored one
    // open another tab.
    m_TabWindow.AddTab(&m_NewGame);
    m_TabWindow.AddTab(&m_LoadSavedGame);
    m_TabWindow.AddTab(&m_LoadRecordedGame);
    m_TabWindow.AddTab(&m_PlayerSetup);
    m_TabWindow.AddTab(&m_GalaxyRandomizer);
    m_TabWindow.AddTab(&m_Achievements);
    m_NewGame.GetGalaxySetupWindow().AddDialogsTo(*this);
    m_PlayerSetup.AddDialogsTo(*this);
    m_GalaxyRandomizer.GetEditor().AddDialogsTo(*this);
}

SinglePlayerSetupScreen::~SinglePlayerSetupScreen()
{
    // The dialogs and tabs are members of this screen or of its tabs, so they are taken out of the
    // windows that list them before the members are destroyed.
    m_GalaxyRandomizer.GetEditor().RemoveDialogsFrom(*this);
    m_PlayerSetup.RemoveDialogsFrom(*this);
    m_NewGame.GetGalaxySetupWindow().RemoveDialogsFrom(*this);
    m_TabWindow.RemoveAllTabs();
    RemoveAllChildren();
}

void SinglePlayerSetupScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
    m_NewGame.GetGalaxySetupWindow().RegisterDefs(windowDefs);
    m_LoadSavedGame.RegisterDefs(windowDefs);
    m_LoadRecordedGame.RegisterDefs(windowDefs);
    m_PlayerSetup.RegisterDefs(windowDefs);
    m_GalaxyRandomizer.GetEditor().RegisterDefs(windowDefs);
    m_Achievements.GetAchievementsWindow().RegisterDefs(windowDefs);
}

void SinglePlayerSetupScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    // Undoes RegisterDefs in reverse order, the screen itself last.
    m_Achievements.GetAchievementsWindow().UnregisterDefs(windowDefs);
    m_GalaxyRandomizer.GetEditor().UnregisterDefs(windowDefs);
    m_PlayerSetup.UnregisterDefs(windowDefs);
    m_LoadRecordedGame.UnregisterDefs(windowDefs);
    m_LoadSavedGame.UnregisterDefs(windowDefs);
    m_NewGame.GetGalaxySetupWindow().UnregisterDefs(windowDefs);
    windowDefs.Unregister(*this);
}

void SinglePlayerSetupScreen::Load(Archive& archive)
{
    archive.ReadBlock(L"tabWindow", m_TabWindow);
    archive.ReadBlock(L"newGame", m_NewGame);
    archive.ReadBlock(L"loadSavedGame", m_LoadSavedGame);
    archive.ReadBlock(L"loadRecordedGame", m_LoadRecordedGame);
    archive.ReadBlock(L"playerSetup", m_PlayerSetup);
    archive.ReadBlock(L"galaxyRandomizer", m_GalaxyRandomizer);
    archive.ReadBlock(L"achievements", m_Achievements);
}

void SinglePlayerSetupScreen::OnShown()
{
    const int tab = Settings::GetInt(SettingIndex::LastSinglePlayerSetupTab);
    // The stored number may not fit the tabs there are: with six tabs, 6 or -1 opens tab 0.
    m_TabWindow.SetCurrentTab(tab >= 0 && tab < m_TabWindow.GetTabCount() ? tab : 0);
    m_TabWindow.RefreshCurrentTab();
}

void SinglePlayerSetupScreen::OnHidden()
{
    // Saved at once, so that the tab is also remembered the next time the program runs.
    Settings::SetInt(SettingIndex::LastSinglePlayerSetupTab, m_TabWindow.GetCurrentTabIndex());
    Settings::Save();
    m_TabWindow.RefreshCurrentTab();
}

void SinglePlayerSetupScreen::OnCloseButtonPressed()
{
    GetFrontEnd().ChangeScreen(FrontEnd::MAIN_MENU);
}

} // namespace Yarv
