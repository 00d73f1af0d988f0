/*
 * Turns a player's credits into a bounty on another player, and shows the payment early on the
 * sending machine. Execute checks the amount, then the placer, then the target before it raises
 * the bounty. Predict and RevertPrediction touch only the pending entries of the local player's
 * credits and bounty. Predict adds one entry to each of the two, and RevertPrediction takes the
 * oldest from each, so both give up under the same conditions.
 */
#include "Kt/Command/Types/ChangePlayerBountyCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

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
    // The target must be a normal player other than the placer; this is tested before the index
    // reaches IncreaseBounty.
    if (!PlayerSystem::IsNormalPlayerIndex(bountyPlayerIndex) || bountyPlayerIndex == playerChangingBounty)
    {
        LOG(L"ChangePlayerBountyCommand: player %d cannot place a bounty on player %d: dropped.\n",
            playerChangingBounty, bountyPlayerIndex);
        return;
    }
    pPlacer->IncreaseBounty(bountyPlayerIndex, delta, true);
}

void ChangePlayerBountyCommand::Predict(Galaxy* galaxy)
{
    IPlayer* const pActive = galaxy != nullptr ? CommandEntities::GetLocalPlayer(*galaxy) : nullptr;
    UISimulationValue<float>* const pBounty = pActive != nullptr && PlayerSystem::IsNormalPlayerIndex(bountyPlayerIndex)
                                                  ? pActive->GetBounty().GetPendingEntries(bountyPlayerIndex)
                                                  : nullptr;
    if (pBounty == nullptr)
    {
        return;
    }
    // What the execution pays: at most the credits there are, and nothing for an amount it refuses.
    const float credits = pActive->GetResourceAmount(ResourceType::Credits, UISimulationContext::UI);
    // An infinite delta would pass the sign test alone and show all the credits as spent, hence
    // the finite test.
    const bool isPayable = std::isfinite(delta) && delta >= 0.0f;
    // With a delta of 500 and 300 credits the payment shown is 300. The outer Max keeps a negative
    // credit balance from turning the payment into a gain.
    const float payment = isPayable ? Math::Max(0.0f, Math::Min(delta, credits)) : 0.0f;
    // Added even when the payment is 0, because RevertPrediction removes one entry without knowing
    // what was predicted.
    pActive->GetPendingResourceEntries(ResourceType::Credits)->AddPending(-payment);
    // Research scales the bounty but not the price: 300 credits paid at a multiplier of 1.5 show
    // as 450 more bounty.
    pBounty->AddPending(payment *
                        pActive->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::BountyBoughtAdjustment));
}

void ChangePlayerBountyCommand::RevertPrediction(Galaxy* galaxy)
{
    IPlayer* const pActive = galaxy != nullptr ? CommandEntities::GetLocalPlayer(*galaxy) : nullptr;
    UISimulationValue<float>* const pBounty = pActive != nullptr && PlayerSystem::IsNormalPlayerIndex(bountyPlayerIndex)
                                                  ? pActive->GetBounty().GetPendingEntries(bountyPlayerIndex)
                                                  : nullptr;
    if (pBounty == nullptr)
    {
        return;
    }
    pActive->GetPendingResourceEntries(ResourceType::Credits)->RemoveOldest();
    pBounty->RemoveOldest();
}

} // namespace Yarv
