/*
 * Shows a player's ping on an entity. Execute resolves the entity, its ping component and the
 * pinging player, gives up if one is lacking, and then goes through the normal players to find the
 * active one that should see the mark.
 */
#include "Kt/Command/Types/PingCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

PingCommand::PingCommand() : Command(CommandID::PING) {}

void PingCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerID", playerID);
    archive.ReadInt(L"entityID", entityID);
}

void PingCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerID", playerID);
    archive.WriteInt(L"entityID", entityID);
}

// Only this machine's picture changes: the local player sees the mark when it is at peace with the
// pinging player (itself included).
void PingCommand::Execute(Galaxy* galaxy)
{
    Entity* const pEntity = galaxy != nullptr ? galaxy->GetEntityByID(entityID) : nullptr;
    IPing* const pPing = pEntity != nullptr ? pEntity->GetIPingPtr() : nullptr;
    const PlayerSystem* const pPlayers = galaxy != nullptr ? &galaxy->GetPlayerSystem() : nullptr;
    // The index is checked before the lookup, so GetNormalPlayer isn't called with one outside the
    // normal players.
    const Entity* const pPinger = pPlayers != nullptr && PlayerSystem::IsNormalPlayerIndex(playerID)
                                      ? pPlayers->GetNormalPlayer(playerID)
                                      : nullptr;
    // A pinger can only have been found through pPlayers, so this check also covers a null galaxy
    // and the loop can use pPlayers freely.
    if (pPing == nullptr || pPinger == nullptr)
    {
        return;
    }
    for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
    {
        const Entity* const pPlayer = pPlayers->GetNormalPlayer(index);
        // Peace is asked from the pinger's side. Others at peace with it are passed over because
        // they aren't active here.
        if (pPlayer != nullptr && pPinger->GetIPlayerPtr()->IsAtPeaceWith(index) &&
            pPlayer->GetIPlayerPtr()->IsActivePlayer())
        {
            pPing->Ping(pPinger, true);
        }
    }
}

} // namespace Yarv
