/*
 * Runs two options tabs: one lists saved and recorded games of a chosen type and erases them, the
 * other enables, disables and orders mods. In both, a button press changes the save system or the
 * data file system first, and the list is then filled again from there, so the lists are views and
 * not the source of truth. Mod edits change the enabled list at once, but the engine takes them up
 * only through the apply button.
 */
#include "Kt/FrontEnd/Options/ManageFilesTabs.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/WindowDefRead.h"

#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// The save type selector's values: every kind of saved file, named as the kinds are.
constexpr const wchar_t* SAVE_TYPE_NAMES[GameSaveType::Count] = {
    L"SavedSinglePlayer",    L"SavedMultiPlayer",    L"AutoSavedSinglePlayer",    L"AutoSavedMultiPlayer",
    L"RecordedSinglePlayer", L"RecordedMultiPlayer", L"AutoRecordedSinglePlayer", L"AutoRecordedMultiPlayer",
};

// Refills a mod list from the names, keeping the selection on the same name.
void FillModList(ScreenTextList& list, const std::vector<std::wstring>& names)
{
    // The text is copied because the rows it comes from are removed next. With no selection it
    // stays empty and the search below is skipped.
    const std::wstring selected = list.GetSelectedItem() >= 0 ? list.GetSelectedItemText() : L"";
    list.RemoveAllItems();
    for (const std::wstring& name : names)
    {
        list.AddItem(TextListItem(name.c_str(), false));
    }
    if (!selected.empty())
    {
        for (int i = 0; i < list.GetNumItems(); ++i)
        {
            // The match is by name because the index may have changed. If B is selected in A, B, C
            // and moves up, the new order is B, A, C and row 0 gets selected. A name that has gone
            // matches nothing.
            if (list.GetItem(i).m_Text == selected)
            {
                list.SetSelectedItem(i);
                break;
            }
        }
    }
}

} // namespace

ManageSaveGamesWindow::ManageSaveGamesWindow(Game& game)
    : FixedIconAndTextTabContentWindow(L"ManageSaveGamesWindow"), m_Game(game),
      m_FileNameListLabel(L"fileNameListLabel", this), m_FileNameList(L"fileNameList"),
      m_EraseButton(L"eraseButton", this), m_EraseAllButton(L"eraseAllButton", this),
      m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_SAVED_FILE),
      m_SaveTypeButton(L"selectGameSaveTypeWindow", SAVE_TYPE_NAMES, GameSaveType::Count, this)
{
    AddChild(&m_FileNameListLabel);
    AddChild(&m_FileNameList);
    AddChild(&m_SaveTypeButton);
    AddChild(&m_EraseButton);
    AddChild(&m_EraseAllButton);
    AddChild(&m_GalaxyInfoWindow);
    // Selection changes arrive in OnTextListSelectionChanged, which keeps the galaxy information
    // in step with the list.
    m_FileNameList.SetCallback(this);
}

ManageSaveGamesWindow::~ManageSaveGamesWindow()
{
    // The children are members, destroyed before the base class, so they are detached while they
    // still exist.
    RemoveAllChildren();
}

void ManageSaveGamesWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"fileNameListLabel", m_FileNameListLabel);
    archive.ReadBlock(L"fileNameList", m_FileNameList);
    archive.ReadBlock(L"selectGameSaveTypeWindow", m_SaveTypeButton);
    archive.ReadBlock(L"eraseButton", m_EraseButton);
    archive.ReadBlock(L"eraseAllButton", m_EraseAllButton);
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
}

void ManageSaveGamesWindow::Refresh()
{
    m_FileNameList.SetSaveType(m_Game, GetGameSaveType(), true);
    // Called directly so that the information window follows the refilled list, even if the list
    // reports no change of selection itself. It also clears the window when no file is selected.
    OnTextListSelectionChanged(m_FileNameList);
}

void ManageSaveGamesWindow::OnStateChanged(StatefulEnumScreenButton&)
{
    // Another save type means another set of files, so both the list and the information window
    // start over.
    Refresh();
}

void ManageSaveGamesWindow::OnTextListSelectionChanged(TextList&)
{
    const wchar_t* fileName = m_FileNameList.GetSelectedFileName();
    if (fileName == nullptr)
    {
        m_GalaxyInfoWindow.Clear();
        return;
    }
    // The type comes from the list, not from the selector, because it is the list's type that its
    // file names belong to.
    m_GalaxyInfoWindow.ShowSavedFile(m_Game.GetSaveSystem(), m_FileNameList.GetSaveType(), fileName);
}

const wchar_t* ManageSaveGamesWindow::GetText(const ScreenLabel&) const
{
    // The heading is worked out from the current type on each request, so it needs no update when
    // the type changes.
    const bool isRecorded = GameSaveType::IsRecorded(static_cast<GameSaveType::Enum>(GetGameSaveType()));
    return g_StringSystem.GetString(isRecorded ? L"IDS_FRONTEND_RECORDEDGAMES" : L"IDS_FRONTEND_SAVEDGAMES");
}

bool ManageSaveGamesWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_EraseButton)
    {
        // Erasing one file needs a selection, while erasing all needs only a list that is not
        // empty.
        return m_FileNameList.GetSelectedFileName() != nullptr;
    }
    if (pChild == &m_EraseAllButton)
    {
        return m_FileNameList.GetFileCount() > 0;
    }
    return true;
}

// Erases one file of the type the list is showing. Success is logged; a failure is not reported to
// the caller, which refreshes the list either way.
void ManageSaveGamesWindow::Erase(const wchar_t* fileName)
{
    const GameSaveType::Enum type = static_cast<GameSaveType::Enum>(m_FileNameList.GetSaveType());
    if (m_Game.GetSaveSystem().EraseSave(type, fileName))
    {
        LOG(L"Options: erased the %s '%s'.\n", GameSaveType::GetName(type), fileName);
    }
}

void ManageSaveGamesWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_EraseButton)
    {
        const wchar_t* fileName = m_FileNameList.GetSelectedFileName();
        ASSERT_TEXT(fileName != nullptr, L"fileNameList.IsFileNameSelected()");
        // The button is disabled without a selection; this test still keeps a null name away from
        // Erase where asserts are compiled out.
        if (fileName != nullptr)
        {
            // The name belongs to the list, so a copy is kept for the erase and its log line.
            const std::wstring name = fileName;
            Erase(name.c_str());
        }
        Refresh();
    }
    else if (&button == &m_EraseAllButton)
    {
        // All names are collected before the first file goes, so the loop does not depend on the
        // list staying the same while files are erased. The list is then refreshed once, not once
        // per file.
        std::vector<std::wstring> names;
        for (int i = 0; i < m_FileNameList.GetFileCount(); ++i)
        {
            names.emplace_back(m_FileNameList.GetFileName(i));
        }
        for (const std::wstring& name : names)
        {
            Erase(name.c_str());
        }
        Refresh();
    }
}

ManageModsWindow::ManageModsWindow(Game& game, DataFileSystem& dataFileSystem)
    : FixedIconAndTextTabContentWindow(L"ManageModsWindow"), m_Game(game), m_DataFileSystem(dataFileSystem),
      m_AvailableModNameList(L"availableModNameList"), m_EnabledModNameList(L"enabledModNameList"),
      m_EnableModButton(L"enableModButton", this), m_DisableModButton(L"disableModButton", this),
      m_IncreaseModPriorityButton(L"increaseModPriorityButton", this),
      m_DecreaseModPriorityButton(L"decreaseModPriorityButton", this), m_ShowModPathButton(L"showModPathButton", this),
      m_ApplyModChangesButton(L"applyModChangesButton", this),
      m_AvailableModNameListLabel(L"availableModNameListLabel"), m_EnabledModNameListLabel(L"enabledModNameListLabel"),
      m_EnabledModChecksumHeaderLabel(L"enabledModChecksumHeaderLabel"),
      m_EnabledModChecksumValueLabel(L"enabledModChecksumValueLabel", this)
{
    // The casts give the braced list one common element type; without them the different control
    // classes would not form a list the loop can go through.
    for (Window* pChild :
         {static_cast<Window*>(&m_AvailableModNameList), static_cast<Window*>(&m_EnabledModNameList),
          static_cast<Window*>(&m_EnableModButton), static_cast<Window*>(&m_DisableModButton),
          static_cast<Window*>(&m_IncreaseModPriorityButton), static_cast<Window*>(&m_DecreaseModPriorityButton),
          static_cast<Window*>(&m_ShowModPathButton), static_cast<Window*>(&m_ApplyModChangesButton),
          static_cast<Window*>(&m_AvailableModNameListLabel), static_cast<Window*>(&m_EnabledModNameListLabel),
          static_cast<Window*>(&m_EnabledModChecksumHeaderLabel),
          static_cast<Window*>(&m_EnabledModChecksumValueLabel)})
    {
        AddChild(pChild);
    }
}

ManageModsWindow::~ManageModsWindow()
{
    // Detaches the member controls before they are destroyed, as in ManageSaveGamesWindow.
    RemoveAllChildren();
}

void ManageModsWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"availableModNameList", m_AvailableModNameList);
    archive.ReadBlock(L"enabledModNameList", m_EnabledModNameList);
    archive.ReadBlock(L"enableModButton", m_EnableModButton);
    archive.ReadBlock(L"disableModButton", m_DisableModButton);
    archive.ReadBlock(L"increaseModPriorityButton", m_IncreaseModPriorityButton);
    archive.ReadBlock(L"decreaseModPriorityButton", m_DecreaseModPriorityButton);
    archive.ReadBlock(L"showModPathButton", m_ShowModPathButton);
    archive.ReadBlock(L"applyModChangesButton", m_ApplyModChangesButton);
    archive.ReadBlock(L"availableModNameListLabel", m_AvailableModNameListLabel);
    archive.ReadBlock(L"enabledModNameListLabel", m_EnabledModNameListLabel);
    archive.ReadBlock(L"enabledModChecksumHeaderLabel", m_EnabledModChecksumHeaderLabel);
    archive.ReadBlock(L"enabledModChecksumValueLabel", m_EnabledModChecksumValueLabel);
    // The string id is written straight into the member's buffer, with 256 as the size limit
    // handed to the reader.
    WindowDefRead::ReadStringId(archive, L"showModPathDialogTitleStringId", m_ShowModPathDialogTitleStringId.GetText(),
                                256);
    WindowDefRead::ReadFontId(archive, L"showModPathDialogContentFontId", m_ShowModPathDialogContentFontId);
}

void ManageModsWindow::OnTabActivated()
{
    RefreshAvailableList();
    RefreshEnabledList();
}

// Runs only when the tab is activated. Enabling a mod does not take it out of this list; the
// enable button is disabled for it instead.
void ManageModsWindow::RefreshAvailableList()
{
    std::vector<std::wstring> names;
    for (int i = 0; i < m_DataFileSystem.GetAvailableModCount(); ++i)
    {
        names.emplace_back(m_DataFileSystem.GetAvailableModName(i).GetText());
    }
    FillModList(m_AvailableModNameList, names);
}

// Rows are added in the data file system's own order, so a row number here is also the mod's index
// there. The priority buttons rely on this.
void ManageModsWindow::RefreshEnabledList()
{
    std::vector<std::wstring> names;
    for (int i = 0; i < m_DataFileSystem.GetEnabledModCount(); ++i)
    {
        names.emplace_back(m_DataFileSystem.GetEnabledModName(i).GetText());
    }
    FillModList(m_EnabledModNameList, names);
    // The value shown as the checksum is the size returned here. It is taken together with the
    // list, so the two belong to the same set of mods, and GetText need not ask for it each time.
    m_EnabledModsChecksum = m_DataFileSystem.GetModsContentSize();
}

bool ManageModsWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_EnableModButton)
    {
        // The selection is tested first, so the item text is read only when a row is selected. A
        // mod that is already enabled cannot be enabled again.
        return m_AvailableModNameList.GetSelectedItem() >= 0 &&
               !m_DataFileSystem.IsModEnabled(m_AvailableModNameList.GetSelectedItemText());
    }
    const int enabledSelection = m_EnabledModNameList.GetSelectedItem();
    if (pChild == &m_DisableModButton)
    {
        return enabledSelection >= 0;
    }
    if (pChild == &m_IncreaseModPriorityButton)
    {
        // The first row cannot rise and the last cannot sink. With three enabled mods, row 0 can
        // only go down, row 2 only up and row 1 both ways.
        return enabledSelection > 0;
    }
    if (pChild == &m_DecreaseModPriorityButton)
    {
        return enabledSelection >= 0 && enabledSelection < m_EnabledModNameList.GetNumItems() - 1;
    }
    if (pChild == &m_ApplyModChangesButton)
    {
        // Stays disabled until the mod list differs from what the data file system counts as
        // unchanged.
        return m_DataFileSystem.IsModListChanged();
    }
    return true;
}

const wchar_t* ManageModsWindow::GetText(const ScreenLabel& label) const
{
    // The checksum value is the only label constructed with this window as its callback, so no
    // other label is expected here.
    ASSERT(&label == &m_EnabledModChecksumValueLabel);
    if (&label != &m_EnabledModChecksumValueLabel)
    {
        return nullptr;
    }
    // The text is built in a member because the returned pointer must stay valid after the call.
    // The next call overwrites it.
    String::Format(m_ChecksumText.GetStringBuffer(), L"%d", static_cast<int>(m_EnabledModsChecksum));
    return m_ChecksumText;
}

void ManageModsWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    // Applies the button rules again, so the branches below can count on a selected row and on a
    // move that stays inside the list.
    if (!IsWindowEnabled(&button))
    {
        return;
    }
    if (&button == &m_EnableModButton)
    {
        m_DataFileSystem.EnableMod(m_AvailableModNameList.GetSelectedItemText());
        // Only the enabled list is filled again, since the available names are the same before and
        // after.
        RefreshEnabledList();
    }
    else if (&button == &m_DisableModButton)
    {
        // The name is copied out of the list, so it does not depend on the row while the mod is
        // being disabled.
        const std::wstring name = m_EnabledModNameList.GetSelectedItemText();
        m_DataFileSystem.DisableMod(name.c_str());
        RefreshEnabledList();
    }
    else if (&button == &m_IncreaseModPriorityButton)
    {
        // The row number serves directly as the mod index. The refresh then selects the same mod
        // by name in its new row, so repeated presses keep moving that mod.
        m_DataFileSystem.MoveModUp(m_EnabledModNameList.GetSelectedItem());
        RefreshEnabledList();
    }
    else if (&button == &m_DecreaseModPriorityButton)
    {
        // Moving down from row 0 of three puts the mod in row 1, where the refresh finds it by
        // name.
        m_DataFileSystem.MoveModDown(m_EnabledModNameList.GetSelectedItem());
        RefreshEnabledList();
    }
    else if (&button == &m_ShowModPathButton)
    {
        DataFileSystem::Path folder;
        m_DataFileSystem.GetModsFolder(folder);
        m_Game.GetMessageWindow().Show(g_StringSystem.GetString(m_ShowModPathDialogTitleStringId), folder.GetText(),
                                       m_ShowModPathDialogContentFontId);
    }
    else if (&button == &m_ApplyModChangesButton)
    {
        // Logged before the call, so the log shows the reason ahead of whatever the restart
        // writes.
        LOG(L"Options: the enabled mods change: the engine restarts its systems.\n");
        m_DataFileSystem.ApplyModChanges();
    }
}

} // namespace Yarv
