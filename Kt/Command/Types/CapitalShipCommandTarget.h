#pragma once

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>

namespace Yarv
{

// The capital ship part of the entity a command names: null for a missing entity, and reported
// for one without it. With a sender (0 or more) only a ship that sender owns is given; another
// player's ship is refused with a log line naming the command.
inline ICapitalShip* FindCommandedCapitalShip(Galaxy* galaxy, int32_t shipID, int senderIndex,
                                              const wchar_t* commandName)
{
    Entity* const pShip = galaxy != nullptr ? galaxy->GetEntityByID(shipID) : nullptr;
    if (pShip == nullptr)
    {
        return nullptr;
    }
    ICapitalShip* const pCapitalShip = pShip->GetICapitalShipPtr();
    // The id comes from a peer: naming another kind of entity is its fault, not a broken invariant.
    if (pCapitalShip == nullptr)
    {
        LOG(L"%s: entity %d is no capital ship: ignored.\n", commandName, shipID);
        return nullptr;
    }
    if (senderIndex >= 0 && IPlayerOwned::GetEntityPlayerOwnerIndex(pShip) != senderIndex)
    {
        LOG(L"%s: player %d acts on capital ship %d that it does not own: ignored.\n", commandName, senderIndex,
            shipID);
        return nullptr;
    }
    return pCapitalShip;
}

} // namespace Yarv
