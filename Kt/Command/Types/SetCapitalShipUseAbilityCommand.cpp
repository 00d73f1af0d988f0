/*
 * Turns a request to use an ability into an order on the ship's order queue. Execute resolves the
 * ship, then the ability by its definition name, and then takes one of two paths. Abilities that
 * need a target or a position require a target entity and may replace current orders; the rest are
 * queued without a target. The ability itself is not fired here, since only an order is pushed.
 */
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IEnvoy.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Galaxy/Galaxy.h"

#include <limits>

namespace Yarv
{

SetCapitalShipUseAbilityCommand::SetCapitalShipUseAbilityCommand() : Command(CommandID::SET_CAPITAL_SHIP_USE_ABILITY) {}

void SetCapitalShipUseAbilityCommand::Load(Archive& archive)
{
    // Five values are read in the order Save writes them, under the same keys.
    archive.ReadInt(L"TargetterID", targetterID);
    archive.ReadInt(L"TargetID", targetID);
    CommandPayload::ReadDefName(archive, L"abilityType", abilityType);
    archive.ReadBool(L"m_stopAllOrders", m_stopAllOrders);
    archive.ReadVector3(L"m_offset", m_offset);
}

void SetCapitalShipUseAbilityCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"TargetterID", targetterID);
    archive.WriteInt(L"TargetID", targetID);
    archive.WriteSingleLine(L"abilityType", abilityType);
    archive.WriteBool(L"m_stopAllOrders", m_stopAllOrders);
    archive.WriteVector3(L"m_offset", m_offset);
}

void SetCapitalShipUseAbilityCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // Yields null unless the sender owns the entity, so the code below deals only with the
    // sender's own ships.
    Entity* const pTargetter = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, targetterID);
    if (pTargetter == nullptr)
    {
        return;
    }
    // The ids come from a peer: a targetter that holds no abilities or takes no orders is its fault.
    IAbilityContainer* const pContainer = pTargetter->GetIAbilityContainerPtr();
    IOrder* const pOrder = pTargetter->GetIOrderPtr();
    if (pContainer == nullptr || pOrder == nullptr)
    {
        LOG(L"SetCapitalShipUseAbilityCommand: entity %d cannot use abilities: ignored.\n", targetterID);
        return;
    }
    // Looked up by name on this ship, so a name it does not have ends the command without an
    // order.
    Entity* const pAbilityEntity = pContainer->FindAbility(abilityType);
    const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    if (pAbility == nullptr)
    {
        return;
    }
    // A position ability also needs a valid target ID: the order takes both the target entity and
    // m_offset.
    if (pAbility->NeedsSingleTarget() || pAbility->NeedsPositionTarget())
    {
        Entity* const pTarget = galaxy->GetEntityByID(targetID);
        if (pTarget == nullptr)
        {
            return;
        }
        // Targets without a spatial part cannot be aimed at, so they are refused before an order
        // is built on them.
        if (pTarget->GetISpatialPtr() == nullptr)
        {
            LOG(L"SetCapitalShipUseAbilityCommand: target %d has no place: ignored.\n", targetID);
            return;
        }
        // With m_stopAllOrders set, the new order replaces the current ones and the ship leaves
        // its formation; otherwise it is kept alongside them.
        const int mode = m_stopAllOrders ? IOrder::ClearAndLeaveFormation : IOrder::Keep;
        // An envoy's espionage ability on a planet it may target is the espionage order.
        if (pTargetter->GetIEnvoyPtr() != nullptr && pTarget->GetIPlanetPtr() != nullptr &&
            pContainer->GetAbility(IEnvoy::ESPIONAGE_ABILITY_SLOT) == pAbilityEntity &&
            pAbility->CanTargetEntity(pTarget, true, false, false, true))
        {
            // Returns at once so that the general ability order is not pushed as well.
            pOrder->PushEnvoyEspionageOrder(pTarget, mode);
            return;
        }
        pOrder->PushUseTargetAbilityOrder(m_offset, abilityType, pTarget, true, mode);
        return;
    }
    // An ability used on the ship itself waits behind its current orders.
    if (IHyperspace::IsInLockedHyperspaceState(pTargetter))
    {
        // A ship locked in hyperspace gets no order of this kind; the request is dropped, not
        // delayed.
        return;
    }
    // The largest float in each coordinate marks that there is no position. The target is null
    // too, and Keep is used whatever m_stopAllOrders says.
    const float none = std::numeric_limits<float>::max();
    pOrder->PushUseTargetAbilityOrder(Vector3(none, none, none), abilityType, nullptr, false, IOrder::Keep);
}

} // namespace Yarv
