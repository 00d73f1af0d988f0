/*
 * Keeps the two text entries of a hosted game as children of one window and fills in the first
 * name by itself. Load must run before SetDefaultGameName can do anything, because the name's
 * format comes from the layout.
 */
#include "Kt/FrontEnd/GameNameAndPasswordEntryWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

GameNameAndPasswordEntryWindow::GameNameAndPasswordEntryWindow(const wchar_t* name,
                                                               const ScreenTextEntryDef& textEntryDef)
    : ScreenWindow(name), m_GameNameEntry(L"gameNameTextEntry", textEntryDef, MAX_NAME_LENGTH),
      m_PasswordEntry(L"gamePasswordTextEntry", textEntryDef, MAX_PASSWORD_LENGTH)
{
    SetConsumesCursorInput(false);
    // A password on the screen is one anybody behind the player reads.
    m_PasswordEntry.SetIsPassword();
    AddChild(&m_GameNameEntry);
    AddChild(&m_PasswordEntry);
}

GameNameAndPasswordEntryWindow::~GameNameAndPasswordEntryWindow()
{
    // The entries are members and are destroyed before the base window's destructor runs, so they
    // are detached while they still exist.
    RemoveAllChildren();
}

void GameNameAndPasswordEntryWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadBlock(L"gameNameTextEntry", m_GameNameEntry);
    archive.ReadBlock(L"gamePasswordTextEntry", m_PasswordEntry);
    WindowDefRead::ReadStringId(archive, L"gameNameFormat", m_GameNameFormat.GetText(), 256);
}

// Null and empty names fail, and so does "   "; " a" passes at its second character. Only the
// space counts as blank, so a tab makes a name valid.
bool GameNameAndPasswordEntryWindow::IsGameNameValid(const wchar_t* name)
{
    if (name == nullptr)
    {
        return false;
    }
    for (const wchar_t* pCharacter = name; *pCharacter != L'\0'; ++pCharacter)
    {
        if (*pCharacter != L' ')
        {
            return true;
        }
    }
    return false;
}

bool GameNameAndPasswordEntryWindow::IsGameNameValid() const
{
    return IsGameNameValid(m_GameNameEntry.GetText());
}

void GameNameAndPasswordEntryWindow::SetDefaultGameName()
{
    // An empty format returns with the flag still set, so a call made before Load does not use up
    // the one chance.
    if (!m_IsDefaultNamePending || m_GameNameFormat.IsEmpty())
    {
        return;
    }
    m_IsDefaultNamePending = false;
    const wchar_t* const playerName = Settings::IsSetup() ? Settings::GetString(SettingIndex::PlayerName) : L"";
    const wchar_t* const format =
        g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(m_GameNameFormat) : m_GameNameFormat.GetText();
    // The entry keeps as much of the name as it holds.
    m_GameNameEntry.SetText(String::FormatStatic(format, playerName));
}

} // namespace Yarv
