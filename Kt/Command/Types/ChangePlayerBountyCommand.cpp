#include "Kt/Command/Types/ChangePlayerBountyCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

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

void ChangePlayerBountyCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr || !CommandEntities::IsPayableAmount(*this, delta))
    {
        return;
    }
    IPlayer* const pPlacer = CommandEntities::GetSenderPlayer(*galaxy, *this, playerChangingBounty);
    if (pPlacer == nullptr)
    {
        return;
    }
    if (!PlayerSystem::IsNormalPlayerIndex(bountyPlayerIndex) || bountyPlayerIndex == playerChangingBounty)
    {
        LOG(L"ChangePlayerBountyCommand: player %d cannot place a bounty on player %d: dropped.\n",
            playerChangingBounty, bountyPlayerIndex);
        return;
    }
    pPlacer->IncreaseBounty(bountyPlayerIndex, delta, true);
}

} // namespace Yarv
