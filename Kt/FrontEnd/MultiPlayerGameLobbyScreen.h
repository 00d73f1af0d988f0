#pragma once

#include "Engine/Window/Brush.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/GameOptionsDialogWindow.h"
#include "Kt/FrontEnd/PlayerSetupWindow.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/ScreenTextList.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Game;

// The lobby of a network game: the seats, what the galaxy holds, the game's options and the
// players' chat. Every seat change goes to the host, which decides and tells every machine; the
// host alone changes the options, which every client's dialog then shows. The host starts the game
// once every human is ready. Back leaves the game.
class MultiPlayerGameLobbyScreen : public FrontEndScreen,
                                   public ScreenButtonCallback,
                                   public PlayerSetupWindowCallback,
                                   public GameOptionsDialogWindowCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"MultiPlayerGameLobbyScreen";
    static constexpr int MAX_CHAT_LENGTH = 200;
    // The chat list keeps the newest lines.
    static constexpr int MAX_CHAT_LINES = 200;

    explicit MultiPlayerGameLobbyScreen(FrontEnd& frontEnd);
    ~MultiPlayerGameLobbyScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void OnHidden() override;
    void Render(const CursorCoord& position) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    bool OnKeyboardEventAfterFocusedChild(const KeyboardEventInfo& event) override;
    int32_t GetConnectedNetworkPlayerId() const override;
    void RequestSlotChange(int slot, const PlayerSetupSlot& changed) override;
    bool UsesLastSelectedOptions() const override { return false; }
    // Only the host of a new game changes the options: a client, and the host of a saved game,
    // see them.
    bool IsReadOnly() const override;
    // The host's accepted options go into its setup and to every client.
    void OnOptionsAccepted() override;

    // The galaxy setup and the options the lobby shows; a later change of the options is told in
    // the chat.
    void SetGameSetup();
    // A player's chat line, as its lobby command executes here.
    void AddChatMessage(const wchar_t* senderName, const wchar_t* text);
    // Sends what the chat entry holds, as Enter does; "/ignore name" changes the ignore list
    // instead.
    void SendChatEntry();

    ScreenButton& GetBackButton() { return m_BackButton; }
    ScreenButton& GetStartGameButton() { return m_StartGameButton; }
    ScreenButton& GetOpenGameOptionsDialogButton() { return m_OpenGameOptionsDialogButton; }
    GameOptionsDialogWindow& GetGameOptionsDialog() { return m_GameOptionsDialog; }
    ScreenTextEntry& GetChatEntry() { return m_ChatEntry; }
    ScreenTextList& GetChatList() { return m_ChatReceivedTextList; }
    PlayerSetupWindow& GetPlayerSetupWindow() { return m_PlayerSetupWindow; }
    const GalaxyInfoWindow& GetGalaxyInfoWindow() const { return m_GalaxyInfoWindow; }

private:
    Game& GetGame() const;
    bool IsLocalSlotReady() const;
    void AddChatLine(const wchar_t* text, const Color& color);

    bool m_IsFirstUpdate = true;
    GameOptions m_ShownGameOptions;
    std::wstring m_ShownScenario;
    BrushRef m_Backdrop;
    ScreenTextEntryDef m_TextEntryDef;
    FixedIconAndTextScreenButton m_BackButton;
    FixedIconAndTextScreenButton m_StartGameButton;
    FixedIconAndTextScreenButton m_OpenGameOptionsDialogButton;
    ScreenTextList m_ChatReceivedTextList;
    ScreenTextEntry m_ChatEntry;
    PlayerSetupWindow m_PlayerSetupWindow;
    GalaxyInfoWindow m_GalaxyInfoWindow;
    GameOptionsDialogWindow m_GameOptionsDialog;
};

} // namespace Yarv
