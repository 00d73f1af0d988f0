#pragma once

#include "Engine/Network/GameBroadcast.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Kt/FrontEnd/EnterPasswordDialogWindow.h"
#include "Kt/FrontEnd/FrontEndScreen.h"
#include "Kt/FrontEnd/GalaxyRandomizerWindow.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/GameNameAndPasswordEntryWindow.h"
#include "Kt/FrontEnd/PlayerSetupContentWindow.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/ScreenTextList.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class Game;
class MultiPlayerSetupScreen;

// Hosting a new game on the local network: its name and password, the map, and Play, which starts
// the game server, announces the game on the network and leads to the lobby.
class MultiPlayerNewGameContentWindow : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
{
public:
    MultiPlayerNewGameContentWindow(MultiPlayerSetupScreen& screen, const ScreenTextEntryDef& textEntryDef);
    ~MultiPlayerNewGameContentWindow() override;

    void Load(Archive& archive) override;
    bool IsTabAvailable() const override;
    void OnTabActivated() override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    GameNameAndPasswordEntryWindow& GetGameNameAndPasswordEntryWindow() { return m_GameNameAndPasswordEntryWindow; }
    GalaxySetupWindow& GetGalaxySetupWindow() { return m_GalaxySetupWindow; }
    ScreenButton& GetPlayButton() { return m_PlayNewGameButton; }

private:
    MultiPlayerSetupScreen& m_Screen;
    GameNameAndPasswordEntryWindow m_GameNameAndPasswordEntryWindow;
    GalaxySetupWindow m_GalaxySetupWindow;
    FixedIconAndTextScreenButton m_PlayNewGameButton;
};

// Hosting a saved multiplayer game on the local network: its name and password and the saved game,
// of the host's own files. The lobby seats the saved players; every machine starts from the same
// save, which each must have.
class MultiPlayerLoadGameContentWindow : public SavedFileContentWindow
{
public:
    MultiPlayerLoadGameContentWindow(MultiPlayerSetupScreen& screen, const ScreenTextEntryDef& textEntryDef);
    ~MultiPlayerLoadGameContentWindow() override;

    void Load(Archive& archive) override;
    bool IsTabAvailable() const override;
    void OnTabActivated() override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    GameNameAndPasswordEntryWindow& GetGameNameAndPasswordEntryWindow() { return m_GameNameAndPasswordEntryWindow; }

private:
    MultiPlayerSetupScreen& m_Screen;
    GameNameAndPasswordEntryWindow m_GameNameAndPasswordEntryWindow;
};

// Joining a game: the games that answered the search of the local network, or a host's address and
// port typed in. The last address and port are kept in the settings.
class MultiPlayerJoinGameContentWindow : public FixedIconAndTextTabContentWindow,
                                         public ScreenButtonCallback,
                                         public TextEntryCallback,
                                         public TextListCallback,
                                         public GameBroadcastClientCallback,
                                         public EnterPasswordDialogWindowCallback
{
public:
    static constexpr int MAX_ADDRESS_LENGTH = 128;
    static constexpr int MAX_PORT_LENGTH = 10;

    MultiPlayerJoinGameContentWindow(MultiPlayerSetupScreen& screen, const ScreenTextEntryDef& textEntryDef);
    ~MultiPlayerJoinGameContentWindow() override;

    void Load(Archive& archive) override;
    bool IsTabAvailable() const override;
    void OnTabActivated() override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    bool IsCharacterAllowed(const TextEntry& entry, wchar_t character) override;
    void OnTextChanged(TextEntry& entry) override;
    void OnTextListSelectionChanged(TextList& list) override;
    // A second click on the selected game joins it.
    void OnChildListItemActivated(Window* pChild) override;
    void OnGameFound(const GameBroadcastResponse& response, int index) override;
    bool IsPasswordAcceptEnabled() const override;
    void OnPasswordEntered(const wchar_t* password) override;
    void OnPasswordCancelled() override;

    // A new search of the local network; the list fills as hosts answer.
    void RestartGameSearch();
    void StopGameSearch();
    // Joins the host of the stored address and port.
    void JoinGame();
    // The host answered with its game's information: the join request goes out, asking for the
    // password first when the game has one.
    void OnConnectedToHost(bool hasPassword);

    ScreenTextEntry& GetAddressEntry() { return m_HostAddressTextEntry; }
    ScreenTextEntry& GetPortEntry() { return m_HostPortTextEntry; }
    ScreenTextList& GetGameList() { return m_GameBroadcastResponseList; }
    ScreenButton& GetJoinButton() { return m_JoinGameButton; }
    ScreenButton& GetResetButton() { return m_ResetGameBroadcastButton; }
    EnterPasswordDialogWindow& GetPasswordDialog() { return m_PasswordDialog; }

private:
    bool IsClientBusy() const;

    MultiPlayerSetupScreen& m_Screen;
    ScreenTextEntry m_HostAddressTextEntry;
    ScreenTextEntry m_HostPortTextEntry;
    FixedTextScreenLabel m_GameBroadcastResponseLabel;
    ScreenTextList m_GameBroadcastResponseList;
    FixedIconAndTextScreenButton m_ResetGameBroadcastButton;
    FixedIconAndTextScreenButton m_JoinGameButton;
    EnterPasswordDialogWindow m_PasswordDialog;
    GameBroadcastClient m_BroadcastClient;
    bool m_IsFillingEntries = false;
};

// Multiplayer on the local network: host a new game or a saved one, or join one; beside them the
// player's profile and the random map editor, whose maps a new game can be hosted on. While a game
// is being hosted or joined the player cannot switch tabs; Back ends it and returns to the main menu.
class MultiPlayerSetupScreen : public FrontEndScreen, public TabWindowCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"MultiPlayerSetupScreen";
    static constexpr int MAX_TABS = 5;
    enum Tab
    {
        TAB_NEW_GAME = 0,
        TAB_LOAD_GAME = 1,
        TAB_JOIN_GAME = 2,
        TAB_PLAYER_SETUP = 3,
        TAB_GALAXY_RANDOMIZER = 4,
    };

    explicit MultiPlayerSetupScreen(FrontEnd& frontEnd);
    ~MultiPlayerSetupScreen() override;

    bool HasLayout() const override { return true; }
    void RegisterDefs(WindowDefs& windowDefs) override;
    void UnregisterDefs(WindowDefs& windowDefs) override;
    void Load(Archive& archive) override;
    void OnShown() override;
    void OnHidden() override;
    void OnCloseButtonPressed() override;

    // The game client reached the host of a game being joined and has its information.
    void OnConnectedToHost(bool hasPassword);
    // No game is being hosted or joined: the setup tabs may change.
    bool IsIdle() const;

    Game& GetGame() const;
    TabWindow& GetTabWindow() { return m_TabWindow; }
    MultiPlayerNewGameContentWindow& GetNewGameTab() { return m_NewGame; }
    MultiPlayerLoadGameContentWindow& GetLoadGameTab() { return m_LoadGame; }
    MultiPlayerJoinGameContentWindow& GetJoinGameTab() { return m_JoinGame; }
    PlayerSetupContentWindow& GetPlayerSetupTab() { return m_PlayerSetup; }
    GalaxyRandomizerTabContentWindow& GetGalaxyRandomizerTab() { return m_GalaxyRandomizer; }

private:
    TabWindow m_TabWindow;
    ScreenTextEntryDef m_TextEntryDef;
    MultiPlayerNewGameContentWindow m_NewGame;
    MultiPlayerLoadGameContentWindow m_LoadGame;
    MultiPlayerJoinGameContentWindow m_JoinGame;
    PlayerSetupContentWindow m_PlayerSetup;
    GalaxyRandomizerTabContentWindow m_GalaxyRandomizer;
};

} // namespace Yarv
