#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/Window/ScreenButton.h"

namespace Yarv
{

// The main menu: single player, multiplayer, the online service, options and quit, over a backdrop
// with the game's logo and title. Its layout is the screen itself, read from "MainMenuScreen".
// A button whose screen does not exist in this build is shown disabled.
class MainMenuScreen : public FrontEndScreen, public ScreenButtonCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"MainMenuScreen";

    explicit MainMenuScreen(FrontEnd& frontEnd);
    ~MainMenuScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void Render(const CursorCoord& position) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    ScreenButton& GetSinglePlayerButton() { return m_SinglePlayerButton; }
    ScreenButton& GetMultiPlayerButton() { return m_MultiPlayerButton; }
    ScreenButton& GetQuitButton() { return m_QuitButton; }
    ScreenButton& GetOptionsButton() { return m_OptionsButton; }

private:
    int GetScreenOfButton(const Window* pButton) const;

    BrushRef m_Backdrop;
    Rectangle m_LogoIconRefArea;
    BrushRef m_LogoIcon;
    BrushRef m_LogoIconAlternate;
    Rectangle m_TitleRefArea;
    FixedString<256> m_TitleStringId;
    int m_TitleFont = -1;
    Rectangle m_TitleOverlayRefArea;
    BrushRef m_TitleOverlay;
    FixedIconAndTextScreenButton m_SinglePlayerButton;
    FixedIconAndTextScreenButton m_MultiPlayerButton;
    FixedIconAndTextScreenButton m_QelButton;
    FixedIconAndTextScreenButton m_OptionsButton;
    FixedIconAndTextScreenButton m_UpdateButton;
    FixedIconAndTextScreenButton m_QuitButton;
    FixedIconAndTextScreenButton m_HelvathButton;
    FixedString<256> m_UpdateProcessCommandLine;
    FixedString<256> m_HelvathProcessCommandLine;
};

} // namespace Yarv
