#pragma once

#include "Engine/Window/Brush.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/FrontEnd/PlayerSetupWindow.h"
#include "Kt/Window/ScreenButton.h"

namespace Yarv
{

// The last stop before a single-player game: the seats (who plays, the computers' difficulty,
// teams, colours, races), what the galaxy holds and the game's options. "Start" starts the game;
// "Back" returns to the setup, and the game setup keeps what was chosen until the next new game or
// load replaces it. A saved game keeps the options it was saved with: the dialog only shows them.
class SinglePlayerGameLobbyScreen : public FrontEndScreen,
                                    public ScreenButtonCallback,
                                    public GameOptionsDialogWindowCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"SinglePlayerGameLobbyScreen";

    explicit SinglePlayerGameLobbyScreen(FrontEnd& frontEnd);
    ~SinglePlayerGameLobbyScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void Render(const CursorCoord& position) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    bool UsesLastSelectedOptions() const override { return false; }
    bool IsReadOnly() const override;
    void OnOptionsAccepted() override;

    // Called when the game setup enters the lobby.
    void SetGameSetup();

    ScreenButton& GetStartGameButton() { return m_StartGameButton; }
    ScreenButton& GetBackButton() { return m_BackButton; }
    ScreenButton& GetOpenGameOptionsDialogButton() { return m_OpenGameOptionsDialogButton; }
    GameOptionsDialogWindow& GetGameOptionsDialog() { return m_GameOptionsDialog; }
    PlayerSetupWindow& GetPlayerSetupWindow() { return m_PlayerSetupWindow; }
    const GalaxyInfoWindow& GetGalaxyInfoWindow() const { return m_GalaxyInfoWindow; }

private:
    BrushRef m_Backdrop;
    FixedIconAndTextScreenButton m_BackButton;
    FixedIconAndTextScreenButton m_StartGameButton;
    FixedIconAndTextScreenButton m_OpenGameOptionsDialogButton;
    PlayerSetupWindow m_PlayerSetupWindow;
    GalaxyInfoWindow m_GalaxyInfoWindow;
    GameOptionsDialogWindow m_GameOptionsDialog;
};

} // namespace Yarv
