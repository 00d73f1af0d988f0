/*
 * Runs a modal question for a password and reports the answer through a callback, which also
 * decides whether the accept button is enabled. The entry is emptied both on opening and on
 * closing, so no attempt starts with an earlier password.
 */
#include "Kt/FrontEnd/EnterPasswordDialogWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

EnterPasswordDialogWindow::EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback& callback,
                                                     const ScreenTextEntryDef& textEntryDef)
    : DialogWindow(L"EnterPasswordDialogWindow", BUTTONS_BOTH), m_Callback(callback),
      m_PasswordEntry(L"passwordTextEntry", textEntryDef, MAX_PASSWORD_LENGTH)
{
    m_PasswordEntry.SetIsPassword();
    AddChild(&m_PasswordEntry);
}

EnterPasswordDialogWindow::~EnterPasswordDialogWindow()
{
    RemoveChild(&m_PasswordEntry);
}

const wchar_t* EnterPasswordDialogWindow::GetTitle() const
{
    // Until the string system has started there is nothing to look the id up in, so the id itself
    // is the title.
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(m_TitleStringId) : m_TitleStringId.GetText();
}

bool EnterPasswordDialogWindow::GetIsAcceptButtonEnabled() const
{
    return m_Callback.IsPasswordAcceptEnabled();
}

bool EnterPasswordDialogWindow::OnAccept()
{
    // The callback receives a pointer and OnClosed empties the entry, so a receiver that needs the
    // password later has to copy it.
    m_Callback.OnPasswordEntered(m_PasswordEntry.GetText());
    return true;
}

bool EnterPasswordDialogWindow::OnCancel()
{
    m_Callback.OnPasswordCancelled();
    return true;
}

void EnterPasswordDialogWindow::OnOpened()
{
    m_PasswordEntry.SetText(L"");
    m_PasswordEntry.SetFocus();
}

void EnterPasswordDialogWindow::OnClosed()
{
    m_PasswordEntry.SetText(L"");
}

void EnterPasswordDialogWindow::Load(Archive& archive)
{
    DialogWindow::Load(archive);
    WindowDefRead::ReadStringId(archive, L"titleStringId", m_TitleStringId.GetText(), 256);
    archive.ReadBlock(L"passwordTextEntry", m_PasswordEntry);
    // Loading may change the box and the entry, so the entry is placed at the box's corner again.
    OnParentRectChanged();
}

void EnterPasswordDialogWindow::OnParentRectChanged()
{
    DialogWindow::OnParentRectChanged();
    m_PasswordEntry.SetPosition(GetBoxTopLeft());
}

} // namespace Yarv
