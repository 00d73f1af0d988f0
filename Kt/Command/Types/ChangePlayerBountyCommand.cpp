#include "Kt/Command/Types/ChangePlayerBountyCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangePlayerBountyCommand::ChangePlayerBountyCommand() : Command(CommandID::CHANGE_PLAYER_BOUNTY) {}

void ChangePlayerBountyCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerChangingBounty", playerChangingBounty);
    archive.ReadInt(L"bountyPlayerIndex", bountyPlayerIndex);
    archive.ReadFloat(L"delta", delta);
}

void ChangePlayerBountyCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerChangingBounty", playerChangingBounty);
    archive.WriteInt(L"bountyPlayerIndex", bountyPlayerIndex);
    archive.WriteFloat(L"delta", delta);
}

} // namespace Yarv
