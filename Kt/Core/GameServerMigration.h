#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Network/GameProtocol.h"
#include "Engine/Network/IpAddressAndPort.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// Who hosts next, and where, should the host drop out; and the state of a migration under way.
// Every machine knows the next host in advance: the host chooses it after every join and sends it
// to all machines in an UpdateGameServerMigrationCommand, whose payload is this record's archived
// form (the two ids and the address).
class GameServerMigration : public Archivable
{
public:
    GameServerMigration() { Reset(); }

    void Reset();
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> GetDebugText() const;

    // The local player left by their own choice (or no game is joined): a lost connection is no
    // dead host.
    bool isDisconnectExpected;
    bool isCancelled;
    bool isMigrating;
    bool isNewServer;
    bool isOldServer;
    int oldServerPlayerNetworkId;
    int newServerPlayerNetworkId;
    IpAddressAndPort newServerAddress;
    bool isReconnectTimerActive;
    double reconnectTime;
    // Set when a migration starts; read by the game's save-type logic.
    bool hasStarted;
};

} // namespace Yarv
