#include "Kt/Command/Types/PlayerChangeResourceCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"

#include <cmath>

namespace Yarv
{

PlayerChangeResourceCommand::PlayerChangeResourceCommand() : Command(CommandID::PLAYER_CHANGE_RESOURCE) {}

void PlayerChangeResourceCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBlock(L"deltaResource", deltaResource);
    if (archive.HasFailed())
    {
        return;
    }
    if (!std::isfinite(deltaResource.credits) || !std::isfinite(deltaResource.metal) ||
        !std::isfinite(deltaResource.crystal))
    {
        LOG(L"A resource change for player %d holds an amount that is not a finite number: it is dropped.\n",
            playerIndex);
        archive.SetFailed();
    }
}

void PlayerChangeResourceCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBlock(L"deltaResource", deltaResource);
}

} // namespace Yarv
