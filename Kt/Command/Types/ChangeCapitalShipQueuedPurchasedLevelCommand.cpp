/*
 * Queues one level purchase for a capital ship or takes one back, and shows the effect early on
 * the sending machine. Execute works on simulation values after an ownership check; Predict and
 * RevertPrediction pass -1 as the sender, which skips that check. A prediction consists of a
 * pending entry on the ship and one on the active player's credits, and the revert removes the
 * oldest of each.
 */
#include "Kt/Command/Types/ChangeCapitalShipQueuedPurchasedLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/CapitalShipCommandTarget.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

ChangeCapitalShipQueuedPurchasedLevelCommand::ChangeCapitalShipQueuedPurchasedLevelCommand()
    : Command(CommandID::CHANGE_CAPITAL_SHIP_QUEUED_PURCHASED_LEVEL)
{
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Load(Archive& archive)
{
    archive.ReadInt(L"capitalShipID", capitalShipID);
    archive.ReadBool(L"doIncrease", doIncrease);
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"capitalShipID", capitalShipID);
    archive.WriteBool(L"doIncrease", doIncrease);
}

namespace
{

// Null without a galaxy, an active player or its player part; the callers then leave the credits
// alone but have still updated the ship.
UISimulationValue<float>* GetActivePlayerPendingCredits(Galaxy* galaxy)
{
    Entity* const pPlayer = galaxy != nullptr ? galaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr ? pIPlayer->GetPendingResourceEntries(ResourceType::Credits) : nullptr;
}

} // namespace

void ChangeCapitalShipQueuedPurchasedLevelCommand::Execute(Galaxy* galaxy)
{
    ICapitalShip* const pShip = FindCommandedCapitalShip(galaxy, capitalShipID, GetSenderPlayerIndex(),
                                                         L"ChangeCapitalShipQueuedPurchasedLevelCommand");
    if (pShip == nullptr)
    {
        return;
    }
    if (doIncrease)
    {
        // Tested again although Predict asked the same in the UI context: the simulation decides,
        // and if it refuses, the command changes nothing.
        if (pShip->CanPurchaseNextLevel(false, UISimulationContext::Simulation))
        {
            pShip->ChangeQueuedPurchasedLevel(true);
        }
    }
    else if (pShip->GetIsPurchasingNextLevel(UISimulationContext::Simulation))
    {
        pShip->ChangeQueuedPurchasedLevel(false);
    }
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Predict(Galaxy* galaxy)
{
    ICapitalShip* const pShip = FindCommandedCapitalShip(galaxy, capitalShipID, -1, L"");
    if (pShip == nullptr)
    {
        return;
    }
    // Both values stay zero when the change is not possible, and the zeros are still queued below.
    // RevertPrediction removes one entry without knowing what was predicted, so leaving out a zero
    // would make it remove another command's entry.
    int change = 0;
    float credits = 0.0f;
    if (doIncrease && pShip->CanPurchaseNextLevel(false, UISimulationContext::UI))
    {
        change = 1;
        // Buying at a price of 500 queues -500 credits; cancelling a level with that price queues
        // 500.
        credits = -pShip->GetNextPurchasePrice(UISimulationContext::UI);
    }
    else if (!doIncrease && pShip->GetIsPurchasingNextLevel(UISimulationContext::UI))
    {
        change = -1;
        credits = pShip->GetLastQueuedPurchasePrice(UISimulationContext::UI);
    }
    pShip->GetPendingQueuedPurchasedLevels().AddPending(change);
    if (UISimulationValue<float>* pCredits = GetActivePlayerPendingCredits(galaxy))
    {
        pCredits->AddPending(credits);
    }
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::RevertPrediction(Galaxy* galaxy)
{
    ICapitalShip* const pShip = FindCommandedCapitalShip(galaxy, capitalShipID, -1, L"");
    if (pShip == nullptr)
    {
        return;
    }
    pShip->GetPendingQueuedPurchasedLevels().RemoveOldest();
    if (UISimulationValue<float>* pCredits = GetActivePlayerPendingCredits(galaxy))
    {
        pCredits->RemoveOldest();
    }
}

} // namespace Yarv
