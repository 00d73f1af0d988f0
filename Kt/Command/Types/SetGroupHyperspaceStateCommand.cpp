#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

SetGroupHyperspaceStateCommand::SetGroupHyperspaceStateCommand() : Command(CommandID::SET_GROUP_HYPERSPACE_STATE) {}

void SetGroupHyperspaceStateCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"entityCount", L"entity", entityIDs);
    archive.ReadBool(L"isEnabled", isEnabled);
}

void SetGroupHyperspaceStateCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"entityCount", L"entity", entityIDs);
    archive.WriteBool(L"isEnabled", isEnabled);
}

} // namespace Yarv
