/*
 * Queues the next stage of a star base upgrade or cancels a queued one, and previews the result on
 * the sending machine. All three steps find the upgrade through one lookup, which tests the owner
 * only when it is given a sender. Execute changes the upgrade itself; Predict adds pending entries
 * to the queued stage count and to the active player's three resources. RevertPrediction removes
 * the oldest entry from each of these, so Predict has to add one to each even when nothing
 * changes.
 */
#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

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

namespace
{

// The upgrade part of the named entity; null for a missing entity or one without it. With a sender
// (0 or more) only an upgrade of a star base that sender owns is given: the sender pays and gets
// the refunds, so another player's star base is refused.
IStarBaseUpgrade* FindCommandedStarBaseUpgrade(Galaxy* galaxy, int32_t upgradeID, int senderIndex)
{
    Entity* const pEntity = galaxy != nullptr ? galaxy->GetEntityByID(upgradeID) : nullptr;
    IStarBaseUpgrade* const pUpgrade = pEntity != nullptr ? pEntity->GetIStarBaseUpgradePtr() : nullptr;
    // A missing entity gives the null at the end without a log line; only an entity of the wrong
    // kind is reported.
    if (pEntity != nullptr && pUpgrade == nullptr)
    {
        LOG(L"ChangeStarBaseUpgradeQueueCommand: entity %d is no star base upgrade: ignored.\n", upgradeID);
        return nullptr;
    }
    // A negative senderIndex skips the owner test, which is how the prediction calls this.
    if (pUpgrade != nullptr && senderIndex >= 0 &&
        IPlayerOwned::GetEntityPlayerOwnerIndex(pUpgrade->GetStarBase()) != senderIndex)
    {
        LOG(L"ChangeStarBaseUpgradeQueueCommand: player %d acts on upgrade %d of a star base it does not own: "
            L"ignored.\n",
            senderIndex, upgradeID);
        return nullptr;
    }
    return pUpgrade;
}

// The player whose stocks the prediction changes: the active one of this machine, or null when
// there is none.
IPlayer* GetStarBaseUpgradeActivePlayer(Galaxy* galaxy)
{
    Entity* const pPlayer = galaxy != nullptr ? galaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

} // namespace

void ChangeStarBaseUpgradeQueueCommand::Execute(Galaxy* galaxy)
{
    const int sender = GetSenderPlayerIndex();
    // A negative sender would switch the owner test off, so 0 stands in for it during the lookup.
    // The test below then drops the command whichever upgrade was found.
    IStarBaseUpgrade* const pUpgrade = FindCommandedStarBaseUpgrade(galaxy, upgradeEntityID, sender < 0 ? 0 : sender);
    // A command without a sender acts for nobody.
    if (pUpgrade == nullptr || sender < 0)
    {
        return;
    }
    if (isIncrease)
    {
        // Asked again in the Simulation context, because the prediction's answer came from the UI
        // context and binds nothing here.
        if (pUpgrade->CanQueueNextStage(false, false, UISimulationContext::Simulation))
        {
            pUpgrade->QueueNextStage();
        }
    }
    else if (pUpgrade->CanCancelQueue(UISimulationContext::Simulation))
    {
        // The owner of the star base is the sender at this point, as the lookup refused every
        // other case.
        pUpgrade->CancelQueue(IPlayerOwned::GetEntityPlayerOwnerIndex(pUpgrade->GetStarBase()));
    }
}

void ChangeStarBaseUpgradeQueueCommand::Predict(Galaxy* galaxy)
{
    IStarBaseUpgrade* const pUpgrade = FindCommandedStarBaseUpgrade(galaxy, upgradeEntityID, -1);
    if (pUpgrade == nullptr)
    {
        return;
    }
    // These defaults describe a refused change: no stage, and a sign of 0 that makes each resource
    // entry 0.
    int change = 0;
    Price price;
    float sign = 0.0f;
    if (isIncrease && pUpgrade->CanQueueNextStage(false, false, UISimulationContext::UI))
    {
        change = 1;
        // Read before the pending stage count changes below, so the price belongs to the stage
        // that was just checked.
        price = pUpgrade->GetNextStagePrice(UISimulationContext::UI);
        sign = -1.0f;
    }
    else if (!isIncrease && pUpgrade->CanCancelQueue(UISimulationContext::UI))
    {
        change = -1;
        price = pUpgrade->GetLastQueuedStagePrice(UISimulationContext::UI);
        sign = 1.0f;
    }
    // Queuing a stage that costs 400 metal and 100 crystal adds 1 here and then -400 metal and
    // -100 crystal below. Cancelling it adds -1, 400 and 100.
    pUpgrade->GetPendingQueuedStageCount().AddPending(change);
    if (IPlayer* pPlayer = GetStarBaseUpgradeActivePlayer(galaxy))
    {
        for (const ResourceType::Enum type : {ResourceType::Metal, ResourceType::Credits, ResourceType::Crystal})
        {
            if (UISimulationValue<float>* pPending = pPlayer->GetPendingResourceEntries(type))
            {
                pPending->AddPending(sign * price.GetAmount(type));
            }
        }
    }
}

// Does not ask again whether the change is allowed, since the answer may differ by now. It relies
// on Predict having added an entry in either case.
void ChangeStarBaseUpgradeQueueCommand::RevertPrediction(Galaxy* galaxy)
{
    IStarBaseUpgrade* const pUpgrade = FindCommandedStarBaseUpgrade(galaxy, upgradeEntityID, -1);
    if (pUpgrade == nullptr)
    {
        return;
    }
    pUpgrade->GetPendingQueuedStageCount().RemoveOldest();
    if (IPlayer* pPlayer = GetStarBaseUpgradeActivePlayer(galaxy))
    {
        // Must cover the same resources as the loop in Predict, or an entry would stay behind or
        // one of another command would be removed.
        for (const ResourceType::Enum type : {ResourceType::Metal, ResourceType::Credits, ResourceType::Crystal})
        {
            if (UISimulationValue<float>* pPending = pPlayer->GetPendingResourceEntries(type))
            {
                pPending->RemoveOldest();
            }
        }
    }
}

} // namespace Yarv
