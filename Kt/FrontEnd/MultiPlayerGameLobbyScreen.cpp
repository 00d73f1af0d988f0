/*
 * Shows the state of a hosted or joined game before it starts and turns the player's input into
 * commands or setup calls. The game's own setup objects hold the truth: SetGameSetup copies them
 * into the windows, and Render calls it again once the options or the scenario differ from those
 * last shown. Seat changes and chat leave as commands and are not applied here directly. Only the
 * host's accepted options are written straight into the setup, then sent to the clients.
 */
#include "Kt/FrontEnd/MultiPlayerGameLobbyScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/ChatParser.h"
#include "Engine/Network/IgnoreSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/LobbyChatMessageCommand.h"
#include "Kt/Command/Types/RequestChangePlayerSetupSlotCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Window/ChatFormatter.h"
#include "Kt/Window/Support/HUDColor.h"

namespace Yarv
{

MultiPlayerGameLobbyScreen::MultiPlayerGameLobbyScreen(FrontEnd& frontEnd)
    : FrontEndScreen(L"MultiPlayerGameLobbyScreen", frontEnd), m_BackButton(L"backButton", this),
      m_StartGameButton(L"startGameButton", this), m_OpenGameOptionsDialogButton(L"openGameOptionsDialogButton", this),
      m_ChatReceivedTextList(L"chatReceivedTextList"), m_ChatEntry(L"chatEntry", m_TextEntryDef, MAX_CHAT_LENGTH),
      m_PlayerSetupWindow(L"playerSetupWindow", frontEnd.GetGame().GetPlayerSetup(),
                          frontEnd.GetGame().GetEntitySystem()),
      m_GalaxyInfoWindow(L"galaxyInfoWindow", GalaxyInfoWindow::MODE_GALAXY_SETUP), m_GameOptionsDialog(*this)
{
    // The seat window reports to this screen, which turns its requests into commands in
    // RequestSlotChange.
    m_PlayerSetupWindow.SetCallback(this);
    AddChild(&m_BackButton);
    AddChild(&m_StartGameButton);
    AddChild(&m_OpenGameOptionsDialogButton);
    AddChild(&m_ChatReceivedTextList);
    AddChild(&m_ChatEntry);
    AddChild(&m_PlayerSetupWindow);
    AddChild(&m_GalaxyInfoWindow);
    // Last: the dialog covers the lobby.
    AddChild(&m_GameOptionsDialog);
    m_PlayerSetupWindow.AddDialogsTo(*this);
}

// The children are members of this class, so they are detached here while they still exist; the
// base destructor runs only after they are gone.
MultiPlayerGameLobbyScreen::~MultiPlayerGameLobbyScreen()
{
    RemoveAllChildren();
}

Game& MultiPlayerGameLobbyScreen::GetGame() const
{
    return GetFrontEnd().GetGame();
}

void MultiPlayerGameLobbyScreen::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(*this, this, LAYOUT_NAME);
    m_GameOptionsDialog.RegisterDefs(windowDefs);
    m_PlayerSetupWindow.RegisterDefs(windowDefs);
}

// Goes through the definitions in the reverse of the order used by RegisterDefs.
void MultiPlayerGameLobbyScreen::UnregisterDefs(WindowDefs& windowDefs)
{
    m_PlayerSetupWindow.UnregisterDefs(windowDefs);
    m_GameOptionsDialog.UnregisterDefs(windowDefs);
    windowDefs.Unregister(*this);
}

void MultiPlayerGameLobbyScreen::Load(Archive& archive)
{
    archive.ReadSingleLine(L"backdrop", m_Backdrop);
    // Read ahead of the chat entry, which was constructed with this definition.
    archive.ReadBlock(L"textEntryDef", m_TextEntryDef);
    archive.ReadBlock(L"backButton", m_BackButton);
    archive.ReadBlock(L"startGameButton", m_StartGameButton);
    archive.ReadBlock(L"openGameOptionsDialogButton", m_OpenGameOptionsDialogButton);
    archive.ReadBlock(L"chatReceivedTextList", m_ChatReceivedTextList);
    archive.ReadBlock(L"chatEntry", m_ChatEntry);
    archive.ReadBlock(L"playerSetupWindow", m_PlayerSetupWindow);
    archive.ReadBlock(L"galaxyInfoWindow", m_GalaxyInfoWindow);
}

// Runs on entry, from Render when the setup has changed, after the host accepts new options and
// before the options dialog opens. It can be repeated freely: with unchanged options it adds no
// chat line.
void MultiPlayerGameLobbyScreen::SetGameSetup()
{
    Game& game = GetGame();
    const GalaxySetup& galaxySetup = game.GetGameSetup().GetGalaxySetup();
    // A saved game is described from its file, found by type and name; a new one from the galaxy
    // setup and the scenario definition.
    if (galaxySetup.savedGameType != GalaxySetup::SAVED_GAME_TYPE_INVALID)
    {
        m_GalaxyInfoWindow.ShowSavedFile(game.GetSaveSystem(), galaxySetup.savedGameType,
                                         galaxySetup.savedGameFileName);
    }
    else
    {
        m_GalaxyInfoWindow.Show(galaxySetup, &game.GetGalaxyScenarioDef());
    }
    m_ShownScenario = galaxySetup.scenarioFileName.GetText();
    // An open dialog follows too: a client watches the host's choices arrive.
    m_GameOptionsDialog.SetGameOptions(m_GalaxyInfoWindow.GetGameOptions());
    // The first pass after OnShown is silent, because the remembered options then date from
    // construction or an earlier visit. A change of scenario alone adds no line either.
    if (!m_IsFirstUpdate && galaxySetup.gameOptions != m_ShownGameOptions)
    {
        const ChatLine line = game.GetChatFormatter().FormatGameSetupChanged();
        AddChatLine(line.text, line.color);
    }
    // Stored only after the comparison above. Render compares against this and m_ShownScenario, so
    // a stale value in either would make it call SetGameSetup again on every frame.
    m_ShownGameOptions = galaxySetup.gameOptions;
    m_IsFirstUpdate = false;
    m_PlayerSetupWindow.Refresh();
}

void MultiPlayerGameLobbyScreen::AddChatLine(const wchar_t* text, const Color& color)
{
    // With 200 lines present, item 0, the oldest, goes first; the new line then becomes item 199
    // and is scrolled into view.
    if (m_ChatReceivedTextList.GetNumItems() >= MAX_CHAT_LINES)
    {
        m_ChatReceivedTextList.RemoveItem(0);
    }
    m_ChatReceivedTextList.AddItem(TextListItem(text, color, true));
    m_ChatReceivedTextList.EnsureItemVisible(m_ChatReceivedTextList.GetNumItems() - 1);
}

void MultiPlayerGameLobbyScreen::AddChatMessage(const wchar_t* senderName, const wchar_t* text)
{
    // A null name is treated as an empty one, both for the ignore list and for the line shown.
    const wchar_t* const name = senderName != nullptr ? senderName : L"";
    if (g_Core.GetIgnoreSystem().IsIgnored(name))
    {
        return;
    }
    AddChatLine(String::FormatStatic(L"%s: %s", name, text != nullptr ? text : L""),
                g_HUDColor.GetChatTextColor(ChatTextContext::GameMessageToAllReceived));
}

void MultiPlayerGameLobbyScreen::SendChatEntry()
{
    Game& game = GetGame();
    const ChatParser::ParsedLine parsed = ChatParser::Parse(m_ChatEntry.GetText());
    // The ignore command is handled on this machine and is not sent as chat. Naming a player a
    // second time takes the name off the list again; without a name the entry is just cleared.
    if (String::IsEqualNoCase(parsed.command, L"ignore"))
    {
        if (!parsed.name.IsEmpty())
        {
            const bool isAdded = g_Core.GetIgnoreSystem().Toggle(parsed.name);
            const ChatLine line = game.GetChatFormatter().FormatIgnoreChange(parsed.name, isAdded);
            AddChatLine(line.text, line.color);
        }
        m_ChatEntry.SetText(L"");
        return;
    }
    const int slot = static_cast<NetworkGameServices&>(game).GetLocalSlot();
    ASSERT_TEXT(slot != -1, L"activeSlotIndex != -1");
    // Without a seat there is no sender to name, so nothing is sent, though the entry is still
    // cleared. The line is not added to the list here: that is left to AddChatMessage when the
    // command executes.
    if (slot != -1)
    {
        LobbyChatMessageCommand command;
        command.sender = slot;
        command.message.AssignTruncated(m_ChatEntry.GetText());
        game.GetCommandSystem().SendCommand(command);
    }
    m_ChatEntry.SetText(L"");
}

bool MultiPlayerGameLobbyScreen::OnKeyboardEventAfterFocusedChild(const KeyboardEventInfo& event)
{
    // Enter sends only while the chat entry has the focus; other keys, and Enter elsewhere, go on
    // to the base screen.
    if (event.GetKey() == Key::ENTER && GetFocusedChild() == &m_ChatEntry.GetTextEntry())
    {
        SendChatEntry();
        return true;
    }
    return FrontEndScreen::OnKeyboardEventAfterFocusedChild(event);
}

int32_t MultiPlayerGameLobbyScreen::GetConnectedNetworkPlayerId() const
{
    return GetGame().GetNetworkSystem().GetGameClient().GetPlayerNetworkId();
}

// Sends the whole changed seat and leaves the local player setup as it is, so the window shows the
// new state only once the setup itself has changed.
void MultiPlayerGameLobbyScreen::RequestSlotChange(int slot, const PlayerSetupSlot& changed)
{
    RequestChangePlayerSetupSlotCommand command;
    command.playerIndex = slot;
    command.slot = changed;
    GetGame().GetCommandSystem().SendCommand(command);
}

bool MultiPlayerGameLobbyScreen::IsLocalSlotReady() const
{
    Game& game = GetGame();
    const int slot = static_cast<NetworkGameServices&>(game).GetLocalSlot();
    // The range test also covers -1, the value for having no seat, which counts as not ready.
    return slot >= 0 && slot < PlayerSetup::SLOT_COUNT && game.GetPlayerSetup().GetSlot(slot).isReadyToStart;
}

bool MultiPlayerGameLobbyScreen::IsReadOnly() const
{
    const PlayerSetup& playerSetup = GetGame().GetPlayerSetup();
    // Three things are needed to edit: a server set up on this machine, the host's role in the
    // player setup, and a game that does not come from a save.
    return !GetGame().IsServerSetup() || !playerSetup.IsHost() || playerSetup.IsLoadSavedGameType();
}

void MultiPlayerGameLobbyScreen::OnOptionsAccepted()
{
    // Asked again on accepting, so that a dialog opened by a client or for a saved game cannot
    // write to the setup.
    if (IsReadOnly())
    {
        return;
    }
    Game& game = GetGame();
    game.GetGameSetup().GetGalaxySetup().gameOptions = m_GameOptionsDialog.GetGameOptions();
    LOG(L"FrontEnd: the host changed the lobby's game options.\n");
    // The setup must hold the new options before it is sent. SetGameSetup then announces the
    // change in the host's own chat and updates the remembered options, so the next Render finds
    // no difference.
    game.ResendLobbyToClients();
    SetGameSetup();
}

void MultiPlayerGameLobbyScreen::OnShown()
{
    m_GameOptionsDialog.Close();
    m_PlayerSetupWindow.GetThemePicker().Close();
    // Set before SetGameSetup, or differences from an earlier lobby would be announced as a
    // change.
    m_IsFirstUpdate = true;
    SetGameSetup();
}

void MultiPlayerGameLobbyScreen::OnHidden()
{
    m_ChatEntry.SetText(L"");
    m_ChatReceivedTextList.RemoveAllItems();
}

void MultiPlayerGameLobbyScreen::Render(const CursorCoord&)
{
    // The host's setup reaches a client by its commands: the lobby follows it.
    const GalaxySetup& galaxySetup = GetGame().GetGameSetup().GetGalaxySetup();
    if (galaxySetup.gameOptions != m_ShownGameOptions || m_ShownScenario != galaxySetup.scenarioFileName.GetText())
    {
        SetGameSetup();
    }
    PaintBrushStretched(*this, m_Backdrop.GetBrush(), GetRect());
}

bool MultiPlayerGameLobbyScreen::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_BackButton)
    {
        // A player who is ready must take that back before leaving. OnScreenButtonPressed tests
        // the same condition.
        return !IsLocalSlotReady();
    }
    if (pChild == &m_StartGameButton)
    {
        return GetGame().GetGameSetup().CanStartGame();
    }
    return true;
}

void MultiPlayerGameLobbyScreen::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    GameSetup& gameSetup = GetGame().GetGameSetup();
    if (&button == &m_BackButton)
    {
        if (!IsLocalSlotReady())
        {
            gameSetup.LeaveNetworkGame();
        }
    }
    else if (&button == &m_StartGameButton)
    {
        if (gameSetup.CanStartGame())
        {
            gameSetup.StartGame();
        }
    }
    else if (&button == &m_OpenGameOptionsDialogButton)
    {
        // The dialog shows the setup's options, not what an earlier visit left on its buttons.
        SetGameSetup();
        m_GameOptionsDialog.Open();
    }
}

} // namespace Yarv
