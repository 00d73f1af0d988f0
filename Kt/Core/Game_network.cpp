// What the network asks of the game (seats, lobby, notices) and the command system's way onto the
// network: commands go to the host through the game client and from the host to every machine
// through the game server.

#include "Kt/Core/Game.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/LogText.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"
#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/FrontEnd/MultiPlayerGameLobbyScreen.h"
#include "Kt/FrontEnd/MultiPlayerSetupScreen.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/Screens/EscapeMenuScreen.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

void Game::ReceiveGameData(const void* data, int size, int senderPlayerNetworkId, bool isFromClient)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(data);
    if (!isFromClient)
    {
        m_pCommandSystem->ReceiveCommandData(bytes, size, CommandLink::FromHost());
        return;
    }
    // A connection speaks for the player that joined on it; the host's own client speaks for the host.
    const bool isHostOwnClient = senderPlayerNetworkId == m_pNetworkSystem->GetGameClient().GetPlayerNetworkId();
    int playerIndex = -1;
    for (int slot = 0; slot < SLOT_COUNT && playerIndex == -1; ++slot)
    {
        if (GetSlotNetworkId(slot) == senderPlayerNetworkId)
        {
            playerIndex = slot;
        }
    }
    if (isHostOwnClient)
    {
        playerIndex = GetLocalSlot();
    }
    else if (playerIndex == -1)
    {
        LOG(L"Game: game data from player %d, who holds no player slot: dropped.\n", senderPlayerNetworkId);
        return;
    }
    m_pCommandSystem->ReceiveCommandData(bytes, size, CommandLink::FromClient(playerIndex, isHostOwnClient));
}

void Game::SendUpdateGameServerMigrationCommand(const GameServerMigration& migration)
{
    UpdateGameServerMigrationCommand command;
    command.migration = migration;
    m_pCommandSystem->SendCommand(command);
}

void Game::SendInGamePlayerDisconnectedCommand(int slot)
{
    InGamePlayerDisconnectedCommand command;
    command.playerIndex = slot;
    command.isForSurrender = false;
    m_pCommandSystem->SendCommand(command);
}

bool Game::IsFrontEndActive() const
{
    // Without a running game there is no galaxy to act on: a headless game between games counts as
    // being in the front end, shown or not.
    return m_pFrontEnd->IsActive() || !m_IsSimulationStarted;
}

namespace
{

bool IsSlotIndex(int slot)
{
    return slot >= 0 && slot < PlayerSetup::SLOT_COUNT;
}

} // namespace

// The network side asks by the status numbers of its own interface, which are the slots' own.
static_assert(NetworkGameServices::SLOT_COUNT == PlayerSetup::SLOT_COUNT);
static_assert(static_cast<int>(PlayerSetupSlotStatus::Available) == NetworkGameServices::SLOT_AVAILABLE &&
              static_cast<int>(PlayerSetupSlotStatus::AvailableForFriend) ==
                  NetworkGameServices::SLOT_AVAILABLE_FOR_FRIEND &&
              static_cast<int>(PlayerSetupSlotStatus::Human) == NetworkGameServices::SLOT_HUMAN &&
              static_cast<int>(PlayerSetupSlotStatus::AI) == NetworkGameServices::SLOT_AI &&
              static_cast<int>(PlayerSetupSlotStatus::Closed) == NetworkGameServices::SLOT_CLOSED);

int Game::GetLocalSlot() const
{
    // In a running game the seat is the local player's, whatever the connection does (a client
    // that lost its host still knows who it is while it migrates).
    if (m_IsSimulationStarted && m_pGalaxy->GetPlayerSystem().GetActivePlayerIndex() != -1)
    {
        return m_pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
    }
    // Connected, this machine is the seat of its network player, and has none before it joined;
    // alone, any human seat.
    const GameClient& client = m_pNetworkSystem->GetGameClient();
    if (!client.IsConnected())
    {
        return m_pPlayerSetup->FindSlotOfLocalPlayer(GameProtocol::INVALID_PLAYER_ID);
    }
    const int32_t playerNetworkId = client.GetPlayerNetworkId();
    return playerNetworkId != GameProtocol::INVALID_PLAYER_ID ? m_pPlayerSetup->FindSlotOfLocalPlayer(playerNetworkId)
                                                              : -1;
}

int Game::GetSlotStatus(int slot) const
{
    return IsSlotIndex(slot) ? static_cast<int>(m_pPlayerSetup->GetSlot(slot).status) : SLOT_CLOSED;
}

int Game::GetSlotNetworkId(int slot) const
{
    return IsSlotIndex(slot) ? m_pPlayerSetup->GetSlot(slot).networkPlayerID : GameProtocol::INVALID_PLAYER_ID;
}

const wchar_t* Game::GetSlotName(int slot) const
{
    return IsSlotIndex(slot) ? m_pPlayerSetup->GetSlot(slot).name.GetText() : L"";
}

void Game::SetSlotNetworkId(int slot, int playerNetworkId)
{
    if (IsSlotIndex(slot))
    {
        m_pPlayerSetup->GetSlot(slot).networkPlayerID = playerNetworkId;
    }
}

bool Game::AssignSlotToJoiningPlayer(const wchar_t* name, bool flag)
{
    // The seat itself is taken once the join completes; here the host only checks there is one.
    return m_pPlayerSetup->FindSlotForJoiningPlayer(name, flag) != -1;
}

void Game::FillJoinedPlayerSlot(int playerNetworkId, const wchar_t* name, bool flag, int themeIndex, int pictureIndex,
                                int colorIndex)
{
    // The seat was found when the join was accepted, but the lobby may have closed it since: then
    // the player stays seatless and speaks for nobody.
    if (m_pPlayerSetup->FindSlotForJoiningPlayer(name, flag) == -1)
    {
        LOG(L"Game: player %d (%s) joined, but no seat is open any more.\n", playerNetworkId, name);
        return;
    }
    m_pPlayerSetup->OnPlayerJoined(name, flag, playerNetworkId, themeIndex, pictureIndex, colorIndex);
    if (!m_IsSimulationStarted && IsServerSetup())
    {
        SendLobbyToClients();
    }
}

void Game::FreeSlotOfPlayer(int playerNetworkId)
{
    const int slot = m_pPlayerSetup->OnPlayerLeft(playerNetworkId);
    if (!m_IsSimulationStarted && IsServerSetup() && slot >= 0 && slot < PlayerSetup::SLOT_COUNT)
    {
        SendLobbySlot(slot);
    }
}

void Game::SendLobbyToClients()
{
    // The host's galaxy setup and settings first: a client checks its map and its own identity
    // against them before it takes the seats.
    SetGalaxyCreationInfoCommand creationInfo;
    creationInfo.galaxySetup = m_pGameSetup->GetGalaxySetup();
    creationInfo.scenarioFileChecksum = m_pPlayerSetup->scenarioFileChecksum;
    m_pCommandSystem->SendCommand(creationInfo);
    ChangeClientPlayerSetupTypeCommand setupType;
    setupType.hostPlayerSetupType = m_pPlayerSetup->type;
    setupType.hostExeInfo =
        HostExeInfo(m_pGameSetup->GetLocalExeStats(), m_pGameSetup->GetGalaxySetup().savedGameFileName.GetText());
    setupType.gameOptions = m_pGameSetup->GetGalaxySetup().gameOptions;
    m_pCommandSystem->SendCommand(setupType);
    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
    {
        SendLobbySlot(slot);
    }
}

void Game::ResendLobbyToClients()
{
    if (!m_IsSimulationStarted && IsServerSetup())
    {
        SendLobbyToClients();
    }
}

void Game::ShowLobbyGameSetup()
{
    if (m_pFrontEnd->IsStartedUp() && m_pFrontEnd->GetCurrentScreen() == FrontEnd::MULTIPLAYER_LOBBY)
    {
        static_cast<MultiPlayerGameLobbyScreen*>(m_pFrontEnd->GetScreen(FrontEnd::MULTIPLAYER_LOBBY))->SetGameSetup();
    }
}

void Game::SendLobbySlot(int slot)
{
    ChangePlayerSetupSlotCommand command;
    command.playerIndex = slot;
    command.slot = m_pPlayerSetup->GetSlot(slot);
    m_pCommandSystem->SendCommand(command);
}

void Game::ResetPlayerSetup()
{
    m_pPlayerSetup->Reset(g_Core.GetNonDeterministicRandomStream());
}

void Game::TakeOverPlayer(int slot)
{
    Entity* const pPlayer = m_pGalaxy != nullptr ? m_pGalaxy->GetPlayerSystem().GetNormalPlayer(slot) : nullptr;
    if (pPlayer == nullptr)
    {
        LOG(L"Game: slot %d has no player for a computer player to take over.\n", slot);
        return;
    }
    pPlayer->GetIPlayerPtr()->TakeOverDisconnectedPlayer();
}

void Game::PostNotice(const wchar_t* text)
{
    g_HUD.PostNotice(text);
}

void Game::ShowNetworkStatusPage()
{
    LOG(L"Game: the escape menu opens on the network status page.\n");
    g_HUD.OpenEscapeMenu(EscapeMenuTabKind::NetworkStatus);
}

void Game::ShowMessage(const wchar_t* titleId, const wchar_t* textId)
{
    // A game without the message window (headless) tells the log alone, by the texts' ids.
    if (!m_pMessageWindow->HasParent())
    {
        LOG(L"Game: the message window shows %s: %s\n", titleId, textId);
        return;
    }
    ShowMessageText(titleId, g_StringSystem.GetString(textId));
}

void Game::ShowMessageText(const wchar_t* titleId, const wchar_t* text)
{
    // In the log too: a player may want it after the box is gone.
    LOG(L"Game: the message window shows %s: %s\n", titleId, text);
    if (m_pMessageWindow->HasParent())
    {
        m_pMessageWindow->ShowMessage(g_StringSystem.GetString(titleId), text);
    }
}

void Game::ShowFrontEndScreen(int screen)
{
    LOG(L"Game: the front end shows its screen %d.\n", screen);
    if (!m_pFrontEnd->IsStartedUp())
    {
        return;
    }
    if (!m_pFrontEnd->IsVisible())
    {
        m_pFrontEnd->Show(true);
    }
    m_pFrontEnd->ChangeScreen(screen);
}

void Game::ShowChatMessage(const wchar_t* sender, const wchar_t* text)
{
    ++m_ShownChatMessageCount;
    // A peer's name and line reach the log only escaped and bounded.
    LOG(L"Game: chat from \"%s\": \"%s\"\n", LogText::Escape(sender).c_str(), LogText::Escape(text).c_str());
    if (m_pFrontEnd->IsStartedUp() && m_pFrontEnd->GetCurrentScreen() == FrontEnd::MULTIPLAYER_LOBBY)
    {
        static_cast<MultiPlayerGameLobbyScreen*>(m_pFrontEnd->GetScreen(FrontEnd::MULTIPLAYER_LOBBY))
            ->AddChatMessage(sender, text);
    }
}

void Game::ShowPlayerChatMessage(int messageType, int senderIndex, const wchar_t* text, const bool* pRecipients)
{
    ShowChatMessage(GetSlotName(senderIndex), text);
    g_HUD.ShowPlayerChatMessage(messageType, senderIndex, text, pRecipients);
}

void Game::ShowGameInfo()
{
    // The host answered: the join request goes out from the setup screen, which asks for the
    // password first when the game has one.
    const GameClient& client = m_pNetworkSystem->GetGameClient();
    FrontEndScreen* const pScreen =
        m_pFrontEnd->IsStartedUp() ? m_pFrontEnd->GetScreen(FrontEnd::MULTIPLAYER_SETUP) : nullptr;
    const bool hasPassword = client.HasGameInfo() && client.GetGameInfo().hasPassword;
    if (pScreen == nullptr)
    {
        // Without the front end the join is asked for by whoever connected.
        LOG(L"Game: the host's game information arrived.\n");
        return;
    }
    static_cast<MultiPlayerSetupScreen*>(pScreen)->OnConnectedToHost(hasPassword);
}

void Game::FormatString(wchar_t* buffer, int bufferSize, const wchar_t* stringId, const wchar_t* argument)
{
    String::Format(StringBuffer(buffer, bufferSize), g_StringSystem.GetString(stringId), argument);
}

bool Game::IsClientConnected() const
{
    return m_pNetworkSystem->GetGameClient().IsConnected();
}

bool Game::IsServerSetup() const
{
    return m_pNetworkSystem->GetGameServer().IsSetup();
}

bool Game::MayRunStepsTogether() const
{
    return !IsServerSetup() && !IsClientConnected() && !m_pNetworkSystem->IsMigrating();
}

void Game::SendToHost(const unsigned char* bytes, int size)
{
    m_pNetworkSystem->GetGameClient().SendGameData(bytes, size);
}

void Game::SendToAll(const unsigned char* bytes, int size)
{
    m_pNetworkSystem->GetGameServer().BroadcastGameData(bytes, size);
}

} // namespace Yarv
