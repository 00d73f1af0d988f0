/*
 * Passes a host-migration record to the network system together with the network id of the machine
 * it is held to come from. Execute works that id out first, from the local client, the record
 * already known or the incoming record.
 */
#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Network/GameClient.h"
#include "Engine/Network/GameProtocol.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/NetworkSystem.h"

namespace Yarv
{

UpdateGameServerMigrationCommand::UpdateGameServerMigrationCommand() : Command(CommandID::UPDATE_GAME_SERVER_MIGRATION)
{
}

void UpdateGameServerMigrationCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"migration", migration);
}

void UpdateGameServerMigrationCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"migration", migration);
}

void UpdateGameServerMigrationCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    if (game == nullptr)
    {
        return;
    }
    NetworkSystem& networkSystem = game->GetNetworkSystem();
    // It came over this machine's link to its host: the host it knows, or the first one it hears of.
    int sender = networkSystem.GetMigration().oldServerPlayerNetworkId;
    // On the host the sender is its own client, whatever the stored record says.
    if (game->IsServerSetup())
    {
        sender = networkSystem.GetGameClient().GetPlayerNetworkId();
    }
    else if (sender == GameProtocol::INVALID_PLAYER_ID)
    {
        // No host is known yet, so the incoming record's own old-host id is used.
        sender = migration.oldServerPlayerNetworkId;
    }
    networkSystem.ApplyMigrationUpdate(migration, sender);
}

} // namespace Yarv
