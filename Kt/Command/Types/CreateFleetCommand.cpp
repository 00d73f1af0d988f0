/*
 * Collects the sender's ships from a list of ids and forms one fleet of them. The named leader is
 * used only if it is among the collected ships; otherwise the fleet is created from the ships
 * alone.
 */
#include "Kt/Command/Types/CreateFleetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Galaxy/Galaxy.h"

#include "Kt/Entity/Interfaces/IUnitSound.h"
#include "Kt/Window/Support/HUD.h"
#include <algorithm>
#include <vector>

namespace Yarv
{

CreateFleetCommand::CreateFleetCommand() : Command(CommandID::CREATE_FLEET) {}

void CreateFleetCommand::Load(Archive& archive)
{
    archive.ReadInt(L"leaderID", leaderID);
    CommandPayload::ReadEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

void CreateFleetCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"leaderID", leaderID);
    CommandPayload::WriteEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

void CreateFleetCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    std::vector<Entity*> ships;
    for (EntityIDList::ConstIterator i = shipIDs.Begin(); i != shipIDs.End(); ++i)
    {
        Entity* const pShip = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        // Skips ids that give no ship of the sender, entities that cannot join a fleet, and
        // repeats. The ids 7, 7 and 9 give two ships at most, so no ship is passed on twice.
        if (pShip != nullptr && pShip->GetIFleetMemberPtr() != nullptr &&
            std::find(ships.begin(), ships.end(), pShip) == ships.end())
        {
            ships.push_back(pShip);
        }
    }
    // Leaves before the action grid is rebuilt and the order sound is requested, so a command
    // without usable ships has no effect.
    if (ships.empty())
    {
        return;
    }
    g_HUD.RebuildActionGrid();
    Entity* const pLeader = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, leaderID);
    IUnitSound::PlayForLocalPlayer(pLeader, UnitSoundType::ONGENERALORDERISSUED);
    // An unusable leader does not cancel the order; the overload without a leader takes over.
    if (pLeader != nullptr && pLeader->GetIFleetMemberPtr() != nullptr &&
        std::find(ships.begin(), ships.end(), pLeader) != ships.end())
    {
        IFleet::CreateFleet(pLeader, ships);
    }
    else
    {
        IFleet::CreateFleet(ships);
    }
}

} // namespace Yarv
