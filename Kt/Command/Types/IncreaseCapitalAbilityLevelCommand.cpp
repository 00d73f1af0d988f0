#include "Kt/Command/Types/IncreaseCapitalAbilityLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

IncreaseCapitalAbilityLevelCommand::IncreaseCapitalAbilityLevelCommand()
    : Command(CommandID::INCREASE_CAPITAL_ABILITY_LEVEL)
{
}

void IncreaseCapitalAbilityLevelCommand::Load(Archive& archive)
{
    archive.ReadInt(L"CapitalShipID", capitalShipID);
    archive.ReadInt(L"AbilityIndex", abilityIndex);
}

void IncreaseCapitalAbilityLevelCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"CapitalShipID", capitalShipID);
    archive.WriteInt(L"AbilityIndex", abilityIndex);
}

} // namespace Yarv
