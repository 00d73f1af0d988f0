/*
 * Offers, enables and carries out the levelling actions of the sub-selected capital ship: raising
 * an ability, buying the next level or cancelling that, and switching the automatic spending of
 * points. The two queries report through isHandled whether the id belongs to this group, so false
 * with isHandled false is no verdict on the action. Performing an action does not touch the ship
 * itself: it ends in a command that names the ship by entity ID.
 */
#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Command/Types/ChangeCapitalShipQueuedPurchasedLevelCommand.h"
#include "Kt/Command/Types/IncreaseCapitalAbilityLevelCommand.h"
#include "Kt/Command/Types/ToggleCapitalShipItemCommand.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/SelectionFilter.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"

namespace Yarv
{

namespace
{

bool IsShipLevelAbilityUpgrade(UserInputID::Enum id)
{
    // Relies on the five upgrade ids being consecutive; the slot arithmetic below needs the same.
    return id >= UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0 &&
           id <= UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_4;
}

} // namespace

// The interface is tested as well as the filter, so callers that get a ship may use
// GetICapitalShipPtr without a test of their own.
Entity* UserActionSystem::GetLevelledCapitalShip() const
{
    Entity* const pShip = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips);
    return pShip != nullptr && pShip->GetICapitalShipPtr() != nullptr ? pShip : nullptr;
}

bool UserActionSystem::IsShipLevelAvailable(UserInputID::Enum id, bool isPageChecked, bool& isHandled) const
{
    isHandled = true;
    if (IsShipLevelAbilityUpgrade(id) || id == UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL ||
        id == UserInputID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL)
    {
        // Upgrades and purchases belong to the ManageInternals page, while the automatic spending
        // toggle below needs just a ship.
        return IsOnPage(ActionGridState::ManageInternals, isPageChecked) && GetLevelledCapitalShip() != nullptr;
    }
    if (id == UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS)
    {
        return GetLevelledCapitalShip() != nullptr;
    }
    isHandled = false;
    return false;
}

// The automatic spending toggle has no branch here, so it comes back with isHandled false although
// IsShipLevelAvailable handles it.
bool UserActionSystem::IsShipLevelEnabled(UserInputID::Enum id, bool isMessageShown, bool& isHandled) const
{
    isHandled = true;
    const Entity* const pShip = GetLevelledCapitalShip();
    if (IsShipLevelAbilityUpgrade(id))
    {
        // The distance from the first id is the slot: ABILITY_UPGRADE_2 gives 2.
        const int slot = id - UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0;
        return pShip != nullptr &&
               pShip->GetICapitalShipPtr()->GetCanIncreaseAbilityLevelStatus(
                   slot, isMessageShown, UISimulationContext::UI) == CanIncreaseAbilityLevelStatus::CAN_INCREASE;
    }
    if (id == UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL)
    {
        return pShip != nullptr &&
               pShip->GetICapitalShipPtr()->CanPurchaseNextLevel(isMessageShown, UISimulationContext::UI);
    }
    if (id == UserInputID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL)
    {
        return pShip != nullptr && pShip->GetICapitalShipPtr()->GetIsPurchasingNextLevel(UISimulationContext::UI);
    }
    isHandled = false;
    return false;
}

bool UserActionSystem::PerformShipLevel(UserInputID::Enum id)
{
    if (IsShipLevelAbilityUpgrade(id))
    {
        IncreaseAbilityLevel(id - UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0);
        return true;
    }
    switch (id)
    {
        case UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS:
            ToggleAutoSpendAbilityPoints();
            return true;
        case UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL:
        case UserInputID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL:
            // Both ids share one command: purchasing sends doIncrease as true, cancelling sends it
            // as false.
            ChangePurchaseNextLevel(id == UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL);
            return true;
        default:
            return false;
    }
}

void UserActionSystem::IncreaseAbilityLevel(int slot)
{
    const Entity* const pShip = GetLevelledCapitalShip();
    // Checks only that the slot holds an ability; whether its level may rise is the question
    // IsShipLevelEnabled asks.
    if (GetAbilityInSlot(pShip, slot) == nullptr)
    {
        return;
    }
    IncreaseCapitalAbilityLevelCommand increase;
    increase.capitalShipID = pShip->GetEntityID();
    increase.abilityIndex = slot;
    m_pEnvironment->SendCommand(increase);
}

void UserActionSystem::ToggleAutoSpendAbilityPoints()
{
    const Entity* const pShip = GetLevelledCapitalShip();
    if (pShip == nullptr)
    {
        return;
    }
    ToggleCapitalShipItemCommand toggle;
    toggle.shipID = pShip->GetEntityID();
    // The automatic spending of ability points is the ship's one item.
    toggle.item = 0;
    m_pEnvironment->SendCommand(toggle);
}

void UserActionSystem::ChangePurchaseNextLevel(bool isIncrease)
{
    const Entity* const pShip = GetLevelledCapitalShip();
    if (pShip == nullptr)
    {
        return;
    }
    ChangeCapitalShipQueuedPurchasedLevelCommand change;
    change.capitalShipID = pShip->GetEntityID();
    change.doIncrease = isIncrease;
    m_pEnvironment->SendCommand(change);
}

} // namespace Yarv
