/*
 * Changes the sender's stocks by one amount per resource. The amounts pass three filters on their
 * way: Load fails the stream on values that aren't finite, IsAcceptedFromClient refuses positive
 * ones, and Execute checks the sender and the bounds before it adds anything.
 */
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"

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
    // NaN has to be caught here: every ordered comparison with it is false, so the test for
    // amounts above zero in IsAcceptedFromClient would let it pass.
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

bool PlayerChangeResourceCommand::IsAcceptedFromClient() const
{
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        const float amount = deltaResource.GetAmount(static_cast<ResourceType::Enum>(type));
        // Zero is accepted, but one positive amount refuses the whole command: -500 credits
        // together with +1 metal is turned down.
        if (amount > 0.0f)
        {
            LOG(L"PlayerChangeResourceCommand: player %d adds %g of resource %d, but a change from a peer may only "
                L"take from its own stock: refused.\n",
                playerIndex, amount, type);
            return false;
        }
    }
    return true;
}

void PlayerChangeResourceCommand::Execute(Galaxy* galaxy)
{
    IPlayer* const pPlayer =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, *this, playerIndex) : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    // Every amount is checked before the first is applied. In a single loop, a bad amount for the
    // last type would come to light after the earlier stocks had changed.
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        if (!CommandEntities::IsBoundedAmount(*this, deltaResource.GetAmount(static_cast<ResourceType::Enum>(type))))
        {
            return;
        }
    }
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        const ResourceType::Enum resourceType = static_cast<ResourceType::Enum>(type);
        // The same context goes with every amount, whatever its sign.
        pPlayer->AddResource(resourceType, deltaResource.GetAmount(resourceType),
                             ResourceChangeContext::LostToPayForQuestReward);
    }
}

} // namespace Yarv
