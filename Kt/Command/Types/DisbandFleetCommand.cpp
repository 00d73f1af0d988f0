/*
 * Takes each listed ship of the sender out of its fleet, one after the other, with no check that
 * the ships share a fleet.
 */
#include "Kt/Command/Types/DisbandFleetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Galaxy/Galaxy.h"

#include <vector>

namespace Yarv
{

DisbandFleetCommand::DisbandFleetCommand() : Command(CommandID::DISBAND_FLEET) {}

void DisbandFleetCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

void DisbandFleetCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"ShipIDCount", L"ShipID", shipIDs);
}

void DisbandFleetCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // The payload names ships and no fleet, so a fleet is emptied by this loop only if all its
    // members are listed.
    for (EntityIDList::ConstIterator i = shipIDs.Begin(); i != shipIDs.End(); ++i)
    {
        IFleetMember::LeaveEntityFleet(CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i));
    }
}

} // namespace Yarv
