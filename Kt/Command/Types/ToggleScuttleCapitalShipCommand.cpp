#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

ToggleScuttleCapitalShipCommand::ToggleScuttleCapitalShipCommand() : Command(CommandID::TOGGLE_SCUTTLE_CAPITAL_SHIP) {}

void ToggleScuttleCapitalShipCommand::Load(Archive& archive)
{
    archive.ReadInt(L"EntityID", entityID);
}

void ToggleScuttleCapitalShipCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"EntityID", entityID);
}

// Only the sender's own entities are scuttled: a planet or ship of another player is skipped.
void ToggleScuttleCapitalShipCommand::Execute(Galaxy* galaxy)
{
    Entity* const pEntity =
        galaxy != nullptr ? CommandEntities::GetSenderOwnedEntity(*galaxy, *this, entityID) : nullptr;
    if (pEntity == nullptr)
    {
        return;
    }
    // The id comes from a peer: an entity that cannot be scuttled is its fault.
    IScuttle* const pScuttle = pEntity->GetIScuttlePtr();
    if (pScuttle == nullptr)
    {
        LOG(L"ToggleScuttleCapitalShipCommand: entity %d cannot be scuttled: ignored.\n", entityID);
        return;
    }
    pScuttle->ToggleScuttle();
}

} // namespace Yarv
