#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

// The name a hosted game is announced under and the password that guards it, as two text entries.
// The name starts as the layout's format filled with the player's name, once per program run; the
// password is typed masked and goes only to the game server.
class GameNameAndPasswordEntryWindow : public ScreenWindow
{
public:
    static constexpr int MAX_NAME_LENGTH = 20;
    static constexpr int MAX_PASSWORD_LENGTH = 20;

    GameNameAndPasswordEntryWindow(const wchar_t* name, const ScreenTextEntryDef& textEntryDef);
    ~GameNameAndPasswordEntryWindow() override;

    void Load(Archive& archive) override;

    const wchar_t* GetGameName() const { return m_GameNameEntry.GetText(); }
    const wchar_t* GetPassword() const { return m_PasswordEntry.GetText(); }
    // At least one character that is not a space.
    bool IsGameNameValid() const;
    static bool IsGameNameValid(const wchar_t* name);
    // The first time only: the name becomes the format filled with the player's name.
    void SetDefaultGameName();

    ScreenTextEntry& GetGameNameEntry() { return m_GameNameEntry; }
    ScreenTextEntry& GetPasswordEntry() { return m_PasswordEntry; }

private:
    ScreenTextEntry m_GameNameEntry;
    ScreenTextEntry m_PasswordEntry;
    FixedString<256> m_GameNameFormat;
    bool m_IsDefaultNamePending = true;
};

} // namespace Yarv
