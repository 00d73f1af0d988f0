/*
 * Lists saved or recorded single-player games in the escape menu and replaces the running game
 * with the picked one. The tab's kind and the state of the save type button together choose which
 * files are listed. A change of that button refills the list, the list's selection fills the
 * galaxy info window, and the validity of that window enables the load button. Loading turns the
 * selected file into a galaxy setup and a player setup, and the running game is released only once
 * both are ready.
 */
#include "Kt/Window/Screens/EscapeMenuLoadGameContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"

namespace Yarv
{

namespace
{

// The index is the state of the save type button: 0 is manual and 1 automatic, which the tests for
// state 1 below rely on.
const wchar_t* const SAVE_KIND_NAMES[] = {L"Manual", L"Automatic"};

} // namespace

EscapeMenuLoadGameContentWindow::EscapeMenuLoadGameContentWindow(Game& game, EscapeMenuScreen& owner, int kind)
    : FixedIconAndTextTabContentWindow(L"EscapeMenuLoadGameContentWindow"), m_Game(game), m_Owner(owner), m_Kind(kind),
      m_FileNameListLabel(L"fileNameListLabel", this), m_FileNameList(L"fileNameList"),
      m_LoadButton(L"loadButton", this), m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_SAVED_FILE),
      m_SaveTypeButton(L"selectGameSaveTypeWindow", SAVE_KIND_NAMES, 2, this)
{
    AddChild(&m_FileNameListLabel);
    AddChild(&m_FileNameList);
    AddChild(&m_SaveTypeButton);
    AddChild(&m_LoadButton);
    AddChild(&m_GalaxyInfoWindow);
    m_FileNameList.SetCallback(this);
}

EscapeMenuLoadGameContentWindow::~EscapeMenuLoadGameContentWindow()
{
    // The children are members and are destroyed before the base window, so they are detached
    // while they still exist.
    RemoveAllChildren();
}

void EscapeMenuLoadGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"fileNameListLabel", m_FileNameListLabel);
    archive.ReadBlock(L"fileNameList", m_FileNameList);
    archive.ReadBlock(L"selectGameSaveTypeWindow", m_SaveTypeButton);
    archive.ReadBlock(L"loadButton", m_LoadButton);
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
}

bool EscapeMenuLoadGameContentWindow::IsTabAvailable() const
{
    return !m_Game.IsClientConnected() && m_Game.GetGameSetup().GetGalaxySetup().tutorialType == -1;
}

int EscapeMenuLoadGameContentWindow::GetGameSaveType() const
{
    const bool isAuto = m_SaveTypeButton.GetState() == 1;
    if (m_Kind == KIND_WATCH)
    {
        return isAuto ? GameSaveType::AutoRecordedSinglePlayer : GameSaveType::RecordedSinglePlayer;
    }
    return isAuto ? GameSaveType::AutoSavedSinglePlayer : GameSaveType::SavedSinglePlayer;
}

void EscapeMenuLoadGameContentWindow::OnTabActivated()
{
    m_FileNameList.SetSaveType(m_Game, GetGameSaveType(), false);
    // Called directly so that the info window matches the refilled list even if the refill reports
    // no change of selection.
    OnTextListSelectionChanged(m_FileNameList);
}

void EscapeMenuLoadGameContentWindow::OnStateChanged(StatefulEnumScreenButton&)
{
    OnTabActivated();
}

const wchar_t* EscapeMenuLoadGameContentWindow::GetText(const ScreenLabel& label) const
{
    ASSERT_TEXT(&label == &m_FileNameListLabel, L"label == &fileNameListLabel");
    const bool isAuto = m_SaveTypeButton.GetState() == 1;
    if (m_Kind == KIND_WATCH)
    {
        return g_StringSystem.GetString(isAuto ? L"IDS_ESCAPEMENU_AUTORECORDEDGAMES" : L"IDS_FRONTEND_RECORDEDGAMES");
    }
    return g_StringSystem.GetString(isAuto ? L"IDS_ESCAPEMENU_AUTOSAVEDGAMES" : L"IDS_FRONTEND_SAVEDGAMES");
}

void EscapeMenuLoadGameContentWindow::OnTextListSelectionChanged(TextList&)
{
    const wchar_t* const fileName = m_FileNameList.GetSelectedFileName();
    if (fileName == nullptr)
    {
        m_GalaxyInfoWindow.Clear();
        return;
    }
    m_GalaxyInfoWindow.ShowSavedFile(m_Game.GetSaveSystem(), m_FileNameList.GetSaveType(), fileName);
}

bool EscapeMenuLoadGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    // Children other than the load button are enabled at all times.
    return pChild != &m_LoadButton || m_GalaxyInfoWindow.IsValid();
}

void EscapeMenuLoadGameContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_LoadButton)
    {
        LoadGame();
    }
}

void EscapeMenuLoadGameContentWindow::LoadGame()
{
    GalaxySetup galaxySetup;
    // Checked again because this method is public and can run without the button, whose enabled
    // state is the other guard.
    if (!m_GalaxyInfoWindow.IsValid() || !m_FileNameList.FillGalaxySetupFromSelectedFile(galaxySetup))
    {
        return;
    }
    const GameSaveType::Enum type = static_cast<GameSaveType::Enum>(galaxySetup.savedGameType);
    PlayerSetup savedSetup;
    // Read before anything is torn down: on failure the player gets a message and the current game
    // goes on.
    if (!m_Game.GetSaveSystem().ReadPlayerSetup(type, galaxySetup.savedGameFileName, savedSetup))
    {
        m_Game.ShowMessage(L"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", L"IDS_FRONTEND_LOADFAILED");
        return;
    }
    PlayerSetup playerSetup;
    if (GameSaveType::IsRecorded(type))
    {
        playerSetup.SetUpLoadRecordedGame(savedSetup);
    }
    else
    {
        // A saved game also takes the current player name from the settings, while a record is set
        // up from its file alone.
        playerSetup.SetUpLoadSavedGame(savedSetup, Settings::GetString(SettingIndex::PlayerName));
    }
    LOG(L"EscapeMenu: this game ends for '%s'.\n", galaxySetup.savedGameFileName.GetText());
    m_Owner.Hide();
    // Both setups are locals, so they survive the release of the game they replace.
    if (m_Game.IsGameCreated())
    {
        m_Game.ReleaseGame(false);
    }
    m_Game.GetGameSetup().StartGameWithSetups(galaxySetup, playerSetup);
}

} // namespace Yarv
