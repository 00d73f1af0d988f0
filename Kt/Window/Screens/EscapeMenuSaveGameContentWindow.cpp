/*
 * Writes the running game, or its record so far, under a name from a text entry. One class serves
 * both tabs: m_Kind and the client connection together give the save type, which RefreshFileList
 * hands to the file list and SaveGame reads back from it. List and entry steer each other: picking
 * a file fills the entry, and typing drops the pick, with m_IsFillingEntry keeping the first from
 * setting off the second. SaveGame(false) stops at the overwrite dialog when the file exists, and
 * accepting there calls SaveGame(true).
 */
#include "Kt/Window/Screens/EscapeMenuSaveGameContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

// The dialog is a member of the tab it gets here, and that tab is still being constructed, so only
// the reference is kept and nothing is called on it.
AskToOverwriteFileDialogWindow::AskToOverwriteFileDialogWindow(EscapeMenuSaveGameContentWindow& saveTab)
    : DialogWindow(L"AskToOverwriteTextWindow", BUTTONS_BOTH), m_SaveTab(saveTab), m_Label(L"label")
{
    AddChild(&m_Label);
}

AskToOverwriteFileDialogWindow::~AskToOverwriteFileDialogWindow()
{
    RemoveChild(&m_Label);
}

const wchar_t* AskToOverwriteFileDialogWindow::GetTitle() const
{
    return g_StringSystem.GetString(m_TitleText.GetText());
}

bool AskToOverwriteFileDialogWindow::OnAccept()
{
    Close();
    // True skips the check for an existing file, which would open this dialog again. The name is
    // read from the entry anew, so the entry must not change while the dialog is open.
    m_SaveTab.SaveGame(true);
    return true;
}

void AskToOverwriteFileDialogWindow::Load(Archive& archive)
{
    DialogWindow::Load(archive);
    WindowDefRead::ReadStringId(archive, L"titleText", m_TitleText.GetText(), 256);
    archive.ReadBlock(L"label", m_Label);
    OnRectChanged();
}

void AskToOverwriteFileDialogWindow::OnRectChanged()
{
    m_Label.SetRect(GetContentArea());
}

// The entry is limited to the same MAX_FILENAME_SIZE - 1 characters that MakeSafeFileName cuts to.
// The overwrite dialog is not made a child here; EscapeMenuScreen adds it to itself.
EscapeMenuSaveGameContentWindow::EscapeMenuSaveGameContentWindow(Game& game, EscapeMenuScreen& owner, int kind,
                                                                 const ScreenTextEntryDef& entryDef)
    : FixedIconAndTextTabContentWindow(L"EscapeMenuSaveGameContentWindow"), m_Game(game), m_Owner(owner), m_Kind(kind),
      m_FileNameEntry(L"fileNameTextEntry", entryDef, GameSaveSystem::MAX_FILENAME_SIZE - 1),
      m_FileNameListLabel(L"fileNameListLabel"), m_FileNameList(L"fileNameList"), m_SaveButton(L"saveButton", this),
      m_AutoCheckBox(kind == KIND_SAVE ? L"autoSaveCheckBox" : L"autoRecordCheckBox", m_CheckBoxDef,
                     kind == KIND_SAVE ? SettingIndex::IsAutoSaveOn : SettingIndex::IsAutoRecordOn),
      m_OverwriteDialog(*this), m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_SAVED_FILE)
{
    AddChild(&m_FileNameEntry);
    AddChild(&m_FileNameListLabel);
    AddChild(&m_FileNameList);
    AddChild(&m_SaveButton);
    AddChild(&m_GalaxyInfoWindow);
    AddChild(&m_AutoCheckBox);
    m_FileNameEntry.SetCallback(this);
    m_FileNameList.SetCallback(this);
}

EscapeMenuSaveGameContentWindow::~EscapeMenuSaveGameContentWindow()
{
    RemoveAllChildren();
}

// Replaces in place, so each dot is tested against the character before it as already replaced. "
// ../a:b " is trimmed to "../a:b" and becomes "_._a_b": the first dot leads, the second now
// follows a "_" and stays. "a..b" becomes "a._b". Two dots in a row are never left.
std::wstring EscapeMenuSaveGameContentWindow::MakeSafeFileName(const wchar_t* typedName)
{
    std::wstring name = typedName != nullptr ? typedName : L"";
    const size_t first = name.find_first_not_of(L' ');
    const size_t last = name.find_last_not_of(L' ');
    // A name of spaces alone has no first character, and substr would throw on npos. Only spaces
    // are trimmed; a tab at either end becomes "_" below.
    name = first == std::wstring::npos ? std::wstring() : name.substr(first, last - first + 1);
    for (size_t i = 0; i < name.size(); ++i)
    {
        wchar_t& c = name[i];
        const bool isControl = c < 32 || c == 127;
        const bool isSeparator = c == L'/' || c == L'\\' || c == L':';
        // A leading dot hides the file; a dot after a dot makes "..".
        const bool isBadDot = c == L'.' && (i == 0 || name[i - 1] == L'.');
        if (isControl || isSeparator || isBadDot)
        {
            c = L'_';
        }
    }
    const size_t maxLength = GameSaveSystem::MAX_FILENAME_SIZE - 1;
    if (name.size() > maxLength)
    {
        name.resize(maxLength);
    }
    return name;
}

void EscapeMenuSaveGameContentWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(m_OverwriteDialog, &m_OverwriteDialog, AskToOverwriteFileDialogWindow::LAYOUT_NAME);
}

void EscapeMenuSaveGameContentWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(m_OverwriteDialog);
}

void EscapeMenuSaveGameContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"fileNameTextEntry", m_FileNameEntry);
    archive.ReadBlock(L"fileNameListLabel", m_FileNameListLabel);
    archive.ReadBlock(L"fileNameList", m_FileNameList);
    archive.ReadBlock(L"saveButton", m_SaveButton);
    if (m_Kind == KIND_SAVE)
    {
        archive.ReadBlock(L"autoSaveCheckBoxDef", m_CheckBoxDef);
        archive.ReadBlock(L"autoSaveCheckBox", m_AutoCheckBox);
    }
    else
    {
        archive.ReadBlock(L"autoRecordCheckBoxDef", m_CheckBoxDef);
        archive.ReadBlock(L"autoRecordCheckBox", m_AutoCheckBox);
    }
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
}

bool EscapeMenuSaveGameContentWindow::IsTabAvailable() const
{
    // A tutorialType of -1 means no tutorial; a tutorial offers neither tab. A game played back
    // from a record can be saved but not recorded.
    if (m_Game.GetGameSetup().GetGalaxySetup().tutorialType != -1)
    {
        return false;
    }
    return m_Kind == KIND_SAVE || !m_Game.IsPlayingBackRecord();
}

void EscapeMenuSaveGameContentWindow::OnTabActivated()
{
    RefreshFileList();
}

void EscapeMenuSaveGameContentWindow::RefreshFileList()
{
    const bool isConnected = m_Game.IsClientConnected();
    int saveType = 0;
    if (m_Kind == KIND_SAVE)
    {
        saveType = isConnected ? GameSaveType::SavedMultiPlayer : GameSaveType::SavedSinglePlayer;
    }
    else
    {
        saveType = isConnected ? GameSaveType::RecordedMultiPlayer : GameSaveType::RecordedSinglePlayer;
    }
    m_FileNameList.SetSaveType(m_Game, saveType, false);
    // Called by hand so that the info window, and the entry if a file is selected, match the list
    // as it now stands.
    OnTextListSelectionChanged(m_FileNameList);
}

bool EscapeMenuSaveGameContentWindow::IsWindowEnabled(const Window* pChild) const
{
    // Cleans the name just as SaveGame does, so the button is off exactly when SaveGame would find
    // the name empty.
    return pChild != &m_SaveButton || !MakeSafeFileName(m_FileNameEntry.GetText()).empty();
}

void EscapeMenuSaveGameContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_SaveButton)
    {
        SaveGame(false);
    }
}

void EscapeMenuSaveGameContentWindow::OnTextListSelectionChanged(TextList&)
{
    const wchar_t* const fileName = m_FileNameList.GetSelectedFileName();
    if (fileName == nullptr)
    {
        m_GalaxyInfoWindow.Clear();
        return;
    }
    m_GalaxyInfoWindow.ShowSavedFile(m_Game.GetSaveSystem(), m_FileNameList.GetSaveType(), fileName);
    // Setting the text can come back through OnTextChanged, which would clear the selection just
    // made.
    m_IsFillingEntry = true;
    m_FileNameEntry.SetText(fileName);
    m_IsFillingEntry = false;
}

void EscapeMenuSaveGameContentWindow::OnTextChanged(TextEntry&)
{
    if (!m_IsFillingEntry && m_FileNameList.GetSelectedItem() != -1)
    {
        m_FileNameList.ClearSelection();
        m_GalaxyInfoWindow.Clear();
    }
}

void EscapeMenuSaveGameContentWindow::SaveGame(bool force)
{
    const std::wstring name = MakeSafeFileName(m_FileNameEntry.GetText());
    if (name.empty())
    {
        return;
    }
    // The type comes from the list, so the name is checked and saved among the files the player
    // sees, even if the connection changed since the last refresh.
    const GameSaveType::Enum saveType = static_cast<GameSaveType::Enum>(m_FileNameList.GetSaveType());
    if (!GameSaveType::IsValid(saveType))
    {
        return;
    }
    if (!force && m_Game.GetSaveSystem().DoesSaveExist(saveType, name.c_str()))
    {
        m_OverwriteDialog.Open();
        return;
    }
    // Only a saved multiplayer game goes through a command. A multiplayer record is written
    // directly by this machine, like a single-player file.
    if (saveType == GameSaveType::SavedMultiPlayer &&
        m_Game.GetNetworkSystem().GetGameClient().IsConnectingOrConnected())
    {
        // Every machine of the game saves at the command's tick.
        SaveGameCommand command;
        command.fileName = name.c_str();
        m_Game.GetCommandSystem().SendCommand(command);
        LOG(L"EscapeMenu: every machine saves the game as '%s'.\n", name.c_str());
    }
    else
    {
        if (!m_Game.HasGalaxy() || !m_Game.GetSaveSystem().Save(saveType, name.c_str(), m_Game.GetGalaxy(), true))
        {
            LOG(L"EscapeMenu: the game could not be saved as '%s'.\n", name.c_str());
        }
        // Reads the files again. This can also fill the entry from a selection, so the clearing
        // below has to come after it.
        RefreshFileList();
    }
    m_FileNameList.ClearSelection();
    m_IsFillingEntry = true;
    m_FileNameEntry.SetText(L"");
    m_IsFillingEntry = false;
    m_GalaxyInfoWindow.Clear();
    m_Owner.Hide();
}

} // namespace Yarv
