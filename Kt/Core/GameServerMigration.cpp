/*
 * Holds the ids of the old and the new server, the new server's address and the flags and timer of
 * a migration. Only the ids and the address pass through an Archive; the flags and the timer are
 * local state, which Load() leaves untouched.
 */
#include "Kt/Core/GameServerMigration.h"

#include "Engine/Archive/Archive.h"
#include "Engine/String/String.h"

namespace Yarv
{

// The constructor relies on this for the starting values, so a plain field added to the class
// needs its line here too.
void GameServerMigration::Reset()
{
    isDisconnectExpected = true;
    isCancelled = false;
    isMigrating = false;
    isNewServer = false;
    isOldServer = false;
    oldServerPlayerNetworkId = GameProtocol::INVALID_PLAYER_ID;
    newServerPlayerNetworkId = GameProtocol::INVALID_PLAYER_ID;
    newServerAddress = IpAddressAndPort();
    isReconnectTimerActive = false;
    reconnectTime = 0.0;
    hasStarted = false;
}

// The names and their order mirror Save(): change both together, or a record written by one
// machine is misread by another.
void GameServerMigration::Load(Archive& archive)
{
    archive.ReadInt(L"oldServerPlayerNetworkId", oldServerPlayerNetworkId);
    archive.ReadInt(L"newServerPlayerNetworkId", newServerPlayerNetworkId);
    archive.ReadInt(L"port", newServerAddress.port);
    archive.ReadInt(L"ipAddress", newServerAddress.ipAddress);
}

void GameServerMigration::Save(Archive& archive) const
{
    archive.WriteInt(L"oldServerPlayerNetworkId", oldServerPlayerNetworkId);
    archive.WriteInt(L"newServerPlayerNetworkId", newServerPlayerNetworkId);
    archive.WriteInt(L"port", newServerAddress.port);
    archive.WriteInt(L"ipAddress", newServerAddress.ipAddress);
}

FixedString<256> GameServerMigration::GetDebugText() const
{
    FixedString<256> text;
    String::Format(text.GetStringBuffer(), L"OldServer - PlayerId:%d\nNewServer - PlayerId:%d  Address:%s",
                   oldServerPlayerNetworkId, newServerPlayerNetworkId, newServerAddress.ToString().GetText());
    if (isMigrating)
    {
        FixedString<64> line;
        String::Format(line.GetStringBuffer(), L"\nIsMigrating - IsNewServer:%s", isNewServer ? L"True" : L"False");
        text.Append(line);
    }
    return text;
}

} // namespace Yarv
