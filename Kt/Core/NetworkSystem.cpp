/*
 * Runs this machine's game client and game server, and moves a running game to a new host when the
 * old one is lost. While all is well the host names a successor and broadcasts it, and each
 * machine stores it through ApplyMigrationUpdate(). Losing the connection makes
 * OnClientDisconnected() settle this machine's role and arm a timer; StepMigrationTimer() then
 * connects and OnClientConnected() asks to rejoin. A client is finished with a successful join
 * response, the new host only when CheckMigrationComplete() finds nobody missing. All these steps
 * share m_Migration, and SimulationTick() has to keep running for the timer and the completion
 * check to advance.
 */
#include "Kt/Core/NetworkSystem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/NetworkGameServices.h"

namespace Yarv
{

namespace
{

// Added to the real time to set the next connection attempt: the first value after the host is
// lost, the second after each failed attempt.
constexpr double FIRST_RECONNECT_DELAY = 0.5;
constexpr double RETRY_RECONNECT_DELAY = 5.0;

const wchar_t* GetSlotStatusName(int status)
{
    // The order must follow NetworkGameServices::SlotStatus, so that 2 gives Human; a value
    // outside 0 to 4 gives an empty text.
    static const wchar_t* const NAMES[] = {L"Available", L"AvailableForFriend", L"Human", L"AI", L"Closed"};
    return status >= 0 && status < 5 ? NAMES[status] : L"";
}

} // namespace

// Both callback objects refer back to this system and reach its members through m_Owner.
NetworkSystem::NetworkSystem(NetworkGameServices* pServices)
    : m_pServices(pServices), m_ClientImpl(*this), m_ServerImpl(*this), m_GameClient(&m_ClientImpl),
      m_GameServer(&m_ServerImpl)
{
}

NetworkSystem::~NetworkSystem()
{
    m_BroadcastServer.Stop();
}

int NetworkSystem::GetHostPort() const
{
    // A port set on this object wins over the setting, and 6112 serves when the settings are not
    // set up.
    if (m_HostPort != 0)
    {
        return m_HostPort;
    }
    return Settings::IsSetup() ? Settings::GetInt(SettingIndex::GameHostPort) : 6112;
}

void NetworkSystem::Update()
{
    m_GameClient.Update();
    m_GameServer.Update();
}

void NetworkSystem::SimulationTick()
{
    CheckMigrationComplete();
    StepMigrationTimer();
}

void NetworkSystem::ShutDown()
{
    m_GameClient.Disconnect();
    m_GameServer.ShutDown();
    m_BroadcastServer.Stop();
    ASSERT(m_GameClient.GetConnectStatus() == ClientConnectStatus::Disconnected);
    ASSERT(!m_GameServer.IsSetup());
}

int NetworkSystem::FindSlot(int playerNetworkId) const
{
    // Slots without a connected player hold INVALID_PLAYER_ID too, so searching for it would
    // return one of those as if it were a match.
    if (playerNetworkId == GameProtocol::INVALID_PLAYER_ID)
    {
        return -1;
    }
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        if (m_pServices->GetSlotNetworkId(slot) == playerNetworkId)
        {
            return slot;
        }
    }
    return -1;
}

bool NetworkSystem::IsJoinedToServer(int playerNetworkId) const
{
    for (int i = 0; i < m_GameServer.GetPlayerCount(); ++i)
    {
        if (m_GameServer.GetPlayerNetworkId(i) == playerNetworkId)
        {
            return true;
        }
    }
    return false;
}

// Only a machine whose server is set up chooses a successor. It takes the first joined player
// other than itself: with players 1 (the host), 4 and 7 it names 4. With nobody to name, the id
// stays invalid and the address stays default, the one pairing ApplyMigrationUpdate() accepts for
// an update without a successor.
void NetworkSystem::RefreshMigration()
{
    if (!m_GameServer.IsSetup())
    {
        return;
    }
    // The host is also a client of its own server, so its client's id is the host's id. Despite
    // the name, the field holds the current host until that host is lost.
    m_Migration.oldServerPlayerNetworkId = m_GameClient.GetPlayerNetworkId();
    if (m_Migration.oldServerPlayerNetworkId == GameProtocol::INVALID_PLAYER_ID)
    {
        return;
    }
    m_Migration.newServerPlayerNetworkId = GameProtocol::INVALID_PLAYER_ID;
    m_Migration.newServerAddress = IpAddressAndPort();
    for (int i = 0; i < m_GameServer.GetPlayerCount(); ++i)
    {
        const int playerNetworkId = m_GameServer.GetPlayerNetworkId(i);
        // The switch lets the host be named as its own successor.
        if (playerNetworkId != m_Migration.oldServerPlayerNetworkId || m_IsUseOldServerOn)
        {
            m_Migration.newServerPlayerNetworkId = playerNetworkId;
            m_Migration.newServerAddress = m_GameServer.GetPlayerPeerAddress(i);
            // The peer's port belongs to its client connection. The successor will listen on its
            // host port, which OnClientDisconnected() passes to SetUp(), so the others must be
            // given that one.
            m_Migration.newServerAddress.port = m_GameServer.GetPlayerHostPort(i);
            break;
        }
    }
}

void NetworkSystem::RefreshAndBroadcastMigration()
{
    RefreshMigration();
    // Nothing is sent before the host's own client has an id, because RefreshMigration() returns
    // early then and leaves the earlier successor in place.
    if (m_GameServer.IsSetup() && m_Migration.oldServerPlayerNetworkId != GameProtocol::INVALID_PLAYER_ID)
    {
        m_pServices->SendUpdateGameServerMigrationCommand(m_Migration);
    }
}

// Returns false and leaves m_Migration untouched when the update is dropped. The sender must name
// itself as host and, once a host is known, be that host: with host 3 known, an update from 3
// naming 3 passes and one from 5 naming 5 does not. With no host known yet, the one from 5 passes.
bool NetworkSystem::ApplyMigrationUpdate(const GameServerMigration& update, int senderPlayerNetworkId)
{
    const int currentHost = m_Migration.oldServerPlayerNetworkId;
    const bool isFromHost = senderPlayerNetworkId != GameProtocol::INVALID_PLAYER_ID &&
                            senderPlayerNetworkId == update.oldServerPlayerNetworkId &&
                            (currentHost == GameProtocol::INVALID_PLAYER_ID || senderPlayerNetworkId == currentHost);
    // In a running game the next host must be one of its players; in the lobby the player setup
    // may not have reached this machine yet, and the address is used only once a game runs.
    const bool isNextHostAPlayer =
        update.newServerPlayerNetworkId == GameProtocol::INVALID_PLAYER_ID
            ? update.newServerAddress == IpAddressAndPort()
            : (!m_pServices->IsSimulationStarted() || FindSlot(update.newServerPlayerNetworkId) != -1) &&
                  update.newServerAddress.ipAddress != 0 && update.newServerAddress.port > 0 &&
                  update.newServerAddress.port < 65536;
    // The host's own machine refreshes before it sends and holds what it sent.
    const bool isOwnUpdate = m_GameServer.IsSetup() && senderPlayerNetworkId == m_GameClient.GetPlayerNetworkId();
    if (!isOwnUpdate && (!isFromHost || !isNextHostAPlayer))
    {
        LOG(L"GameServerMigration update from player %d dropped.\n", senderPlayerNetworkId);
        return false;
    }
    // Only the three broadcast fields are copied, so an update does not disturb the local flags
    // and timer of a migration under way.
    m_Migration.oldServerPlayerNetworkId = update.oldServerPlayerNetworkId;
    m_Migration.newServerPlayerNetworkId = update.newServerPlayerNetworkId;
    m_Migration.newServerAddress = update.newServerAddress;
    LOG(L"GameServerMigration Refreshed - OldPlayerId:%d NewPlayerId:%d NewAddress:%s\n",
        m_Migration.oldServerPlayerNetworkId, m_Migration.newServerPlayerNetworkId,
        m_Migration.newServerAddress.ToString().GetText());
    return true;
}

bool NetworkSystem::CheckRejoin(int playerNetworkId)
{
    if (m_IsBlockNewClientsOn)
    {
        LOG(L"debug blocking migration of player:%d.\n", playerNetworkId);
        return false;
    }
    // Only an id that still holds a human slot may return. OnClientDisconnected() has already
    // cleared the lost host's slot and DropMigratingPlayer() clears that of a player given up, so
    // neither id is found here.
    const int slot = FindSlot(playerNetworkId);
    return m_Migration.isMigrating && slot != -1 && m_pServices->GetSlotStatus(slot) == NetworkGameServices::SLOT_HUMAN;
}

// Hands the other connected human players to computer players. With a local slot of -1 no slot is
// spared.
void NetworkSystem::TreatOtherPlayersAsGone()
{
    const int localSlot = m_pServices->GetLocalSlot();
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        if (slot == localSlot || m_pServices->GetSlotStatus(slot) != NetworkGameServices::SLOT_HUMAN ||
            m_pServices->GetSlotNetworkId(slot) == GameProtocol::INVALID_PLAYER_ID)
        {
            continue;
        }
        m_pServices->TakeOverPlayer(slot);
        // With the id cleared, a second call passes over this slot, so the takeover and the notice
        // are not repeated.
        m_pServices->SetSlotNetworkId(slot, GameProtocol::INVALID_PLAYER_ID);
        wchar_t notice[256];
        m_pServices->FormatString(notice, 256, L"IDS_PLAYERQUITGAME_MESSAGE", m_pServices->GetSlotName(slot));
        m_pServices->PostNotice(notice);
    }
}

void NetworkSystem::OnClientConnected()
{
    // From here on a lost connection counts as a lost host again, not as the player leaving.
    m_Migration.isDisconnectExpected = false;
    const int localSlot = m_pServices->GetLocalSlot();
    if (!m_Migration.isMigrating || localSlot == -1)
    {
        return;
    }
    LOG(L"player %d joining game already in progress.\n", localSlot);
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        LOG(L"player %d - Status:%s PlayerId:%d\n", slot, GetSlotStatusName(m_pServices->GetSlotStatus(slot)),
            m_pServices->GetSlotNetworkId(slot));
    }
    // Asks for the player's former id, which CheckRejoin() on the new host looks up in its slots.
    m_GameClient.RejoinGame(GetHostPort(), m_pServices->GetSlotNetworkId(localSlot));
}

// The order of the tests decides what a lost connection means. Outside a running game it is
// ignored here; with migration disabled or the disconnect expected, the other players are given
// up; during a migration it is a failed attempt to reach the new host. Only what remains is the
// loss of the host and starts a migration.
void NetworkSystem::OnClientDisconnected(SocketError::Type kind)
{
    if (!m_pServices->IsSimulationStarted())
    {
        return;
    }
    LOG(L"GameServerMigration::GameClient_OnDisconnected - %s\n", SocketError::ToString(kind));
    const bool isEnabled = !Settings::IsSetup() || Settings::GetBool(SettingIndex::IsGameServerMigrationEnabled);
    if (!isEnabled)
    {
        LOG(L"GameServerMigration is disabled.\n");
        TreatOtherPlayersAsGone();
        return;
    }
    if (m_Migration.isDisconnectExpected)
    {
        LOG(L"cancelled migration as client quit game themselves.\n");
        TreatOtherPlayersAsGone();
        return;
    }
    if (m_Migration.isMigrating)
    {
        LOG(L"another attempt to connect to new server.\n");
        m_Migration.isReconnectTimerActive = true;
        // A host lost at time 100 is first tried once the clock passes 100.5; if that attempt
        // fails at 103, the next follows after 108.
        m_Migration.reconnectTime = g_TimeSystem.GetRealTime() + RETRY_RECONNECT_DELAY;
        return;
    }

    // When the client no longer has an id, the one recorded in the local slot stands in for it.
    const int ownId =
        m_GameClient.GetPlayerNetworkId() != GameProtocol::INVALID_PLAYER_ID
            ? m_GameClient.GetPlayerNetworkId()
            : (m_pServices->GetLocalSlot() != -1 ? m_pServices->GetSlotNetworkId(m_pServices->GetLocalSlot())
                                                 : GameProtocol::INVALID_PLAYER_ID);
    m_Migration.isMigrating = true;
    m_Migration.hasStarted = true;
    // Without the check for an invalid id, a machine with no id would match a successor that was
    // never named and take itself for the new host.
    m_Migration.isNewServer = ownId != GameProtocol::INVALID_PLAYER_ID && ownId == m_Migration.newServerPlayerNetworkId;
    m_Migration.isOldServer = ownId != GameProtocol::INVALID_PLAYER_ID && ownId == m_Migration.oldServerPlayerNetworkId;
    LOG(L"starting migration. IsNewServer:%d  IsOldServer:%d\n", m_Migration.isNewServer ? 1 : 0,
        m_Migration.isOldServer ? 1 : 0);
    // The old host arms no timer and opens no new server.
    if (m_Migration.isOldServer)
    {
        return;
    }

    // The old host will not rejoin, so an id left in its slot would keep CheckMigrationComplete()
    // waiting. A human slot without an id is also what that method later reports as disconnected.
    const int oldSlot = FindSlot(m_Migration.oldServerPlayerNetworkId);
    if (oldSlot != -1)
    {
        LOG(L"setting old server player slot to InvalidPlayerID (%d)\n", oldSlot);
        m_pServices->SetSlotNetworkId(oldSlot, GameProtocol::INVALID_PLAYER_ID);
    }
    if (m_Migration.isNewServer)
    {
        LOG(L"setting up new migration server.\n");
        // Opened before the timer is armed, because this machine's own client connects to it
        // through newServerAddress like everyone else's.
        m_GameServer.SetUp(m_Migration.newServerAddress.port, L"MigratedGame", L"");
    }
    m_Migration.isReconnectTimerActive = true;
    m_Migration.reconnectTime = g_TimeSystem.GetRealTime() + FIRST_RECONNECT_DELAY;
    m_pServices->ShowNetworkStatusPage();
}

void NetworkSystem::StepMigrationTimer()
{
    // Checked before the timer, so a cancelled migration makes no further attempt.
    if (m_Migration.isCancelled)
    {
        LOG(L"cancelled migration as requested by user.\n");
        TreatOtherPlayersAsGone();
        m_Migration.Reset();
        return;
    }
    if (m_Migration.isReconnectTimerActive && m_Migration.reconnectTime < g_TimeSystem.GetRealTime())
    {
        LOG(L"connecting to new migration server.\n");
        // Cleared before Connect(): if a failure is reported during that call,
        // OnClientDisconnected() arms the timer again, and clearing it afterwards would lose the
        // retry.
        m_Migration.isReconnectTimerActive = false;
        m_GameClient.Connect(m_Migration.newServerAddress);
    }
}

void NetworkSystem::OnJoinResponseInGame(JoinGameResult::Type result)
{
    // A refusal is final, unlike a lost connection, which is tried again: the other players pass
    // to computer players and the client disconnects.
    if (result != JoinGameResult::Success)
    {
        TreatOtherPlayersAsGone();
        m_Migration.Reset();
        m_GameClient.Disconnect();
        return;
    }
    // The new host keeps its migration state although its own client is in, because CheckRejoin()
    // needs isMigrating to let the others back.
    if (!(m_Migration.isMigrating && m_Migration.isNewServer))
    {
        // Back in the game: a later loss of the host is again a dead host, not the player leaving.
        m_Migration.Reset();
        m_Migration.isDisconnectExpected = false;
    }
}

// Polled each simulation tick on the new host. With ids 4, 7 and 9 in the slots and only 4 and 7
// joined, one is missing; the migration ends when 9 rejoins or DropMigratingPlayer() clears its
// slot. There is no time limit here.
void NetworkSystem::CheckMigrationComplete()
{
    if (!m_Migration.isMigrating || !m_Migration.isNewServer)
    {
        return;
    }
    int missing = 0;
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        const int playerNetworkId = m_pServices->GetSlotNetworkId(slot);
        if (playerNetworkId != GameProtocol::INVALID_PLAYER_ID && !IsJoinedToServer(playerNetworkId))
        {
            ++missing;
        }
    }
    // The host's own client must be in as well, even when no slot is missing.
    if (missing > 0 || m_GameClient.GetJoinGameStatus() != GameClientJoinGameStatus::Joined)
    {
        return;
    }
    // Cleared first, so the disconnect commands below go out once and not on every tick.
    m_Migration.isMigrating = false;
    m_Migration.isDisconnectExpected = false;
    for (int slot = 0; slot < NetworkGameServices::SLOT_COUNT; ++slot)
    {
        // These are the old host and the players given up during the wait. The command system
        // carries the news to every machine.
        if (m_pServices->GetSlotStatus(slot) == NetworkGameServices::SLOT_HUMAN &&
            m_pServices->GetSlotNetworkId(slot) == GameProtocol::INVALID_PLAYER_ID)
        {
            m_pServices->SendInGamePlayerDisconnectedCommand(slot);
        }
    }
}

void NetworkSystem::OnHostPlayerDisconnected(int playerNetworkId)
{
    // A host that closes its game names no successor while its players go: the one already named
    // is taking over.
    if (playerNetworkId == m_Migration.newServerPlayerNetworkId && !m_GameServer.IsShuttingDown())
    {
        RefreshAndBroadcastMigration();
    }
}

// Stops the new host from waiting for a player who has not come back. One who has already rejoined
// is left alone, and the cleared id makes a later rejoin fail in CheckRejoin().
void NetworkSystem::DropMigratingPlayer(int playerNetworkId)
{
    const int slot = FindSlot(playerNetworkId);
    if (IsNewServer() && slot != -1 && !IsJoinedToServer(playerNetworkId))
    {
        m_pServices->SetSlotNetworkId(slot, GameProtocol::INVALID_PLAYER_ID);
        LOG(L"set migrating player %d to InvalidPlayerID\n", playerNetworkId);
    }
}

bool NetworkSystem::IsWaitingForNewServer() const
{
    return m_Migration.isMigrating && !m_Migration.isNewServer && !m_Migration.isCancelled;
}

bool NetworkSystem::CanPlayerRejoin(int playerNetworkId) const
{
    // The joined list is that of this machine's own server, so the answer concerns players the new
    // host still lacks.
    return m_Migration.isMigrating && playerNetworkId != GameProtocol::INVALID_PLAYER_ID &&
           !IsJoinedToServer(playerNetworkId);
}

void NetworkSystem::CustomGameClientImpl::OnConnected()
{
    // Without a game setup the event is dropped; the other callbacks that go to m_pGameSetup do
    // the same.
    if (m_Owner.m_pGameSetup != nullptr)
    {
        m_Owner.m_pGameSetup->OnClientConnected();
    }
}

void NetworkSystem::CustomGameClientImpl::OnDisconnected(SocketError::Type kind)
{
    if (m_Owner.m_pGameSetup != nullptr)
    {
        m_Owner.m_pGameSetup->OnClientDisconnected(kind);
    }
}

void NetworkSystem::CustomGameClientImpl::OnReceiveGameInfo()
{
    if (m_Owner.m_pGameSetup != nullptr)
    {
        m_Owner.m_pGameSetup->OnGameInfo();
    }
}

void NetworkSystem::CustomGameClientImpl::OnJoinGameResponse(JoinGameResult::Type result)
{
    if (m_Owner.m_pGameSetup != nullptr)
    {
        const GameClient& client = m_Owner.m_GameClient;
        // The answer can come before any game information, in which case the name is passed as an
        // empty text.
        m_Owner.m_pGameSetup->OnJoinResponse(result, client.HasGameInfo() ? client.GetGameInfo().name.GetText() : L"");
    }
}

void NetworkSystem::CustomGameClientImpl::OnReceiveGameData(const void* data, int size)
{
    // Everything a client receives comes from the host.
    m_Owner.m_pServices->ReceiveGameData(data, size, m_Owner.m_Migration.oldServerPlayerNetworkId, false);
}

void NetworkSystem::CustomGameServerImpl::OnShutDown()
{
    m_Owner.m_BroadcastServer.Stop();
}

void NetworkSystem::CustomGameServerImpl::OnJoinRequest(Socket*, const wchar_t* name, bool flag, bool& accept)
{
    // Without a game setup, accept keeps the value the caller gave it.
    if (m_Owner.m_pGameSetup != nullptr)
    {
        m_Owner.m_pGameSetup->OnJoinRequest(name, flag, accept);
    }
}

void NetworkSystem::CustomGameServerImpl::OnRejoinRequest(Socket*, int playerNetworkId, bool& accept)
{
    accept = m_Owner.CheckRejoin(playerNetworkId);
}

void NetworkSystem::CustomGameServerImpl::OnReceiveGameData(int playerNetworkId, const void* data, int size)
{
    // A connection that has not joined speaks for nobody.
    if (playerNetworkId == GameProtocol::INVALID_PLAYER_ID)
    {
        LOG(L"GameServer dropped game data from a connection that has not joined.\n");
        return;
    }
    m_Owner.m_pServices->ReceiveGameData(data, size, playerNetworkId, true);
}

void NetworkSystem::CustomGameServerImpl::OnPlayerJoined(int playerNetworkId, const wchar_t* name, bool flag,
                                                         int themeIndex, int pictureIndex, int colorIndex)
{
    // Sent on every join, since the newcomer may be the first player who can be named successor.
    // It goes out before the slot is filled, which is why ApplyMigrationUpdate() does not ask for
    // a slot in the lobby.
    m_Owner.RefreshAndBroadcastMigration();
    // In a running game the player is rejoining and still has a slot, so it is not filled again.
    if (!m_Owner.m_pServices->IsSimulationStarted())
    {
        m_Owner.m_pServices->FillJoinedPlayerSlot(playerNetworkId, name, flag, themeIndex, pictureIndex, colorIndex);
    }
}

void NetworkSystem::CustomGameServerImpl::OnPlayerDisconnected(int playerNetworkId)
{
    m_Owner.OnHostPlayerDisconnected(playerNetworkId);
    if (m_Owner.m_pGameSetup != nullptr)
    {
        m_Owner.m_pGameSetup->OnPlayerDisconnected(playerNetworkId);
    }
}

} // namespace Yarv
