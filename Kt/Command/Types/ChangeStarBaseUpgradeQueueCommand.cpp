#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeStarBaseUpgradeQueueCommand::ChangeStarBaseUpgradeQueueCommand()
    : Command(CommandID::CHANGE_STAR_BASE_UPGRADE_QUEUE)
{
}

void ChangeStarBaseUpgradeQueueCommand::Load(Archive& archive)
{
    archive.ReadInt(L"upgradeEntityID", upgradeEntityID);
    archive.ReadBool(L"isIncrease", isIncrease);
}

void ChangeStarBaseUpgradeQueueCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"upgradeEntityID", upgradeEntityID);
    archive.WriteBool(L"isIncrease", isIncrease);
}

} // namespace Yarv
