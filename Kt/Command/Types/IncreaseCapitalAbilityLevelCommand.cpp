/*
 * Spends an ability point of a capital ship to raise one of its abilities by a level. Execute
 * finds the ship for the sender, makes sure the ability exists and then asks the ship whether the
 * increase is allowed. Predict shows the same trade as pending entries on the ship's unspent
 * points and on the ability's level, and RevertPrediction removes the oldest of each.
 */
#include "Kt/Command/Types/IncreaseCapitalAbilityLevelCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/Types/CapitalShipCommandTarget.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

IncreaseCapitalAbilityLevelCommand::IncreaseCapitalAbilityLevelCommand()
    : Command(CommandID::INCREASE_CAPITAL_ABILITY_LEVEL)
{
}

void IncreaseCapitalAbilityLevelCommand::Load(Archive& archive)
{
    archive.ReadInt(L"CapitalShipID", capitalShipID);
    archive.ReadInt(L"AbilityIndex", abilityIndex);
}

void IncreaseCapitalAbilityLevelCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"CapitalShipID", capitalShipID);
    archive.WriteInt(L"AbilityIndex", abilityIndex);
}

namespace
{

// Goes from the ship's owner entity through its ability container to the ability. The result is
// null when the ship has no container, the index gives no entity, or that entity is no ability.
IAbility* GetCommandedAbility(ICapitalShip& ship, int abilityIndex)
{
    const IAbilityContainer* const pContainer = ship.GetOwner()->GetIAbilityContainerPtr();
    Entity* const pAbility = pContainer != nullptr ? pContainer->GetAbility(abilityIndex) : nullptr;
    return pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr;
}

} // namespace

void IncreaseCapitalAbilityLevelCommand::Execute(Galaxy* galaxy)
{
    ICapitalShip* const pShip =
        FindCommandedCapitalShip(galaxy, capitalShipID, GetSenderPlayerIndex(), L"IncreaseCapitalAbilityLevelCommand");
    if (pShip == nullptr)
    {
        return;
    }
    // The index comes from a peer: one that names no ability of the ship is its fault.
    if (GetCommandedAbility(*pShip, abilityIndex) == nullptr)
    {
        LOG(L"IncreaseCapitalAbilityLevelCommand: capital ship %d has no ability slot %d: ignored.\n", capitalShipID,
            abilityIndex);
        return;
    }
    // Decided in the Simulation context when the command executes, whatever the prediction showed;
    // a refusal leaves the ship as it was.
    if (pShip->GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UISimulationContext::Simulation) ==
        CanIncreaseAbilityLevelStatus::CAN_INCREASE)
    {
        pShip->IncreaseAbilityLevel(abilityIndex);
    }
}

void IncreaseCapitalAbilityLevelCommand::Predict(Galaxy* galaxy)
{
    ICapitalShip* const pShip = FindCommandedCapitalShip(galaxy, capitalShipID, -1, L"");
    if (pShip == nullptr)
    {
        return;
    }
    const bool canIncrease = pShip->GetCanIncreaseAbilityLevelStatus(abilityIndex, false, UISimulationContext::UI) ==
                             CanIncreaseAbilityLevelStatus::CAN_INCREASE;
    // With 2 unspent points and an ability at level 1, an allowed increase shows 1 point and level
    // 2. A refused one adds entries of 0, so that RevertPrediction still finds one to remove.
    pShip->GetPendingUnspentAbilityPoints().AddPending(canIncrease ? -1 : 0);
    // Without such an ability only the points get an entry; RevertPrediction makes the same test
    // and so removes only that one.
    if (IAbility* pAbility = GetCommandedAbility(*pShip, abilityIndex))
    {
        pAbility->GetPendingLevel().AddPending(canIncrease ? 1 : 0);
    }
    // Called after both entries are added, so the HUD can pick up the predicted values.
    g_HUD.OnAbilityPointsChanged(*pShip->GetOwner());
}

void IncreaseCapitalAbilityLevelCommand::RevertPrediction(Galaxy* galaxy)
{
    ICapitalShip* const pShip = FindCommandedCapitalShip(galaxy, capitalShipID, -1, L"");
    if (pShip == nullptr)
    {
        return;
    }
    // Removing the oldest entry leaves those of later increases, still waiting for their own
    // execution, in place.
    pShip->GetPendingUnspentAbilityPoints().RemoveOldest();
    if (IAbility* pAbility = GetCommandedAbility(*pShip, abilityIndex))
    {
        pAbility->GetPendingLevel().RemoveOldest();
    }
}

} // namespace Yarv
