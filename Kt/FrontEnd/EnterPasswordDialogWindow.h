#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/ScreenTextEntry.h"

namespace Yarv
{

class EnterPasswordDialogWindowCallback
{
public:
    virtual bool IsPasswordAcceptEnabled() const = 0;
    virtual void OnPasswordEntered(const wchar_t* password) = 0;
    virtual void OnPasswordCancelled() = 0;

protected:
    ~EnterPasswordDialogWindowCallback() = default;
};

// Asks for the password of a game being joined. What is typed is shown masked and is gone from the
// entry once the dialog closes, either way.
class EnterPasswordDialogWindow : public DialogWindow
{
public:
    static constexpr const wchar_t* DEF_NAME = L"EnterPasswordDialog";
    static constexpr int MAX_PASSWORD_LENGTH = 20;

    EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback& callback, const ScreenTextEntryDef& textEntryDef);
    ~EnterPasswordDialogWindow() override;

    const wchar_t* GetTitle() const override;
    bool GetIsAcceptButtonEnabled() const override;
    bool OnAccept() override;
    bool OnCancel() override;
    void OnOpened() override;
    void OnClosed() override;
    void Load(Archive& archive) override;
    void OnParentRectChanged() override;

    ScreenTextEntry& GetPasswordEntry() { return m_PasswordEntry; }

private:
    EnterPasswordDialogWindowCallback& m_Callback;
    FixedString<256> m_TitleStringId;
    ScreenTextEntry m_PasswordEntry;
};

} // namespace Yarv
