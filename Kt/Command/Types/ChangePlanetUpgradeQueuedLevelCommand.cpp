#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangePlanetUpgradeQueuedLevelCommand::ChangePlanetUpgradeQueuedLevelCommand()
    : Command(CommandID::CHANGE_PLANET_UPGRADE_QUEUED_LEVEL)
{
}

void ChangePlanetUpgradeQueuedLevelCommand::Load(Archive& archive)
{
    archive.ReadInt(L"planetID", planetID);
    CommandPayload::ReadEnum(archive, L"pathType", pathType);
    archive.ReadBool(L"doIncrease", doIncrease);
}

void ChangePlanetUpgradeQueuedLevelCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"planetID", planetID);
    archive.WriteInt(L"pathType", pathType);
    archive.WriteBool(L"doIncrease", doIncrease);
}

} // namespace Yarv
