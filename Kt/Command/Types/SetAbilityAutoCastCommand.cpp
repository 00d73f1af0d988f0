#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetAbilityAutoCastCommand::SetAbilityAutoCastCommand() : Command(CommandID::SET_ABILITY_AUTO_CAST) {}

void SetAbilityAutoCastCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"abilityEntityIDCount", L"abilityEntityID", abilityEntityIDs);
    archive.ReadBool(L"isAutoCastEnabled", isAutoCastEnabled);
}

void SetAbilityAutoCastCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"abilityEntityIDCount", L"abilityEntityID", abilityEntityIDs);
    archive.WriteBool(L"isAutoCastEnabled", isAutoCastEnabled);
}

} // namespace Yarv
