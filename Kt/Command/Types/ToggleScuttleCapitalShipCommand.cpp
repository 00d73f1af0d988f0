#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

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

} // namespace Yarv
