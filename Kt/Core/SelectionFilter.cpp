/*
 * Decides which entity a user action applies to and whether the local player may command it.
 * GetEntityForSelectionFilter tries the selected entity and then the related one that acts for it,
 * such as the planet behind a factory; both go through IsEntityInSelectionFilter, which runs the
 * filter's own test and then, when asked, the control rule. The related entity is tested with the
 * selected one as context, because a star base limits what its orbit body may build. Nothing is
 * stored here, but the answers depend on the active player and, for attackers, on what g_Selection
 * holds at the moment.
 */
#include "Kt/Core/SelectionFilter.h"

#include "Engine/Debug/Report.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/IShipBuilderFactory.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Falls back to the running game's galaxy when the entity is null or in no galaxy. The result is
// null while that galaxy is not started up, which the control rule takes as a refusal.
const Galaxy* GetSelectionFilterGalaxy(const Entity* pEntity)
{
    if (pEntity != nullptr && pEntity->GetGalaxy() != nullptr)
    {
        return pEntity->GetGalaxy();
    }
    const Galaxy& galaxy = g_Game.GetGalaxy();
    return galaxy.IsStartedUp() ? &galaxy : nullptr;
}

bool IsSelectionCargoShip(const Entity* pEntity)
{
    return IFrigate::IsCargoFrigate(pEntity);
}

bool IsSelectionFrigateWithRole(const Entity* pEntity, FrigateRoleType::Enum role)
{
    return EntityQueries::IsFrigateWithRole(role)(pEntity);
}

// Judges the selected entity behind a builder, not the builder itself. A null context, or one that
// is no star base, passes; a star base passes once its FrigateBuildRate value is above 0, so at 0
// its orbit body is refused as a frigate builder.
bool IsSelectionStarBaseFrigateBuilder(const Entity* pContext)
{
    return pContext == nullptr || pContext->GetIStarBasePtr() == nullptr ||
           pContext->GetIStarBasePtr()->GetUpgradePropertyValue(StarBaseUpgradePropertyType::FrigateBuildRate, false) >
               0.0f;
}

bool IsSelectionShipBuilderOfKind(const Entity* pEntity, ShipKind::Enum kind)
{
    const IShipBuilder* const pBuilder = pEntity->GetIShipBuilderPtr();
    return pBuilder != nullptr && pBuilder->CanBuildShipsOfKind(kind);
}

// pEntity must not be null; IsEntityInSelectionFilter checks that first. applyControlRule matters
// here to just two filters, AbilityUsers and Attackers, which then leave out cargo ships.
bool PassesSelectionFilterTest(const Entity* pEntity, const Entity* pContext, SelectionFilter::Enum filter,
                               bool applyControlRule)
{
    switch (filter)
    {
        case SelectionFilter::Any:
            return true;
        case SelectionFilter::CapitalShips:
            return pEntity->GetICapitalShipPtr() != nullptr;
        case SelectionFilter::Frigates:
            return pEntity->GetIFrigatePtr() != nullptr;
        // The same test serves both. They part in GetRelatedEntityForSelectionFilter, where
        // ModuleBuilders also leads from a constructor to its planet.
        case SelectionFilter::Planets:
        case SelectionFilter::ModuleBuilders:
            return pEntity->GetIPlanetPtr() != nullptr;
        case SelectionFilter::ResourceAsteroids:
            return pEntity->GetIResourceAsteroidPtr() != nullptr;
        case SelectionFilter::StarBases:
            return pEntity->GetIStarBasePtr() != nullptr;
        // A cargo ship with abilities passes while the control rule is off, as in
        // Selection::GetSubSelectedEntityOfFilter, and fails when it is on.
        case SelectionFilter::AbilityUsers:
            return pEntity->GetIAbilityContainerPtr() != nullptr &&
                   !(applyControlRule && IsSelectionCargoShip(pEntity));
        case SelectionFilter::Attackers:
            return IAttacker::CanEntityAttack(pEntity) && !(applyControlRule && IsSelectionCargoShip(pEntity));
        // With a star base as context this fails, whatever the builder itself can build.
        case SelectionFilter::CapitalShipBuilders:
            return IsSelectionShipBuilderOfKind(pEntity, ShipKind::CapitalShips) &&
                   (pContext == nullptr || pContext->GetIStarBasePtr() == nullptr);
        case SelectionFilter::FrigateBuilders:
            return IsSelectionShipBuilderOfKind(pEntity, ShipKind::Frigates) &&
                   IsSelectionStarBaseFrigateBuilder(pContext);
        case SelectionFilter::FormationMembers:
            return pEntity->GetIFormationMemberPtr() != nullptr;
        case SelectionFilter::FleetMembers:
            return pEntity->GetIFleetMemberPtr() != nullptr && !IsSelectionCargoShip(pEntity) &&
                   !IModuleConstructor::IsEntityModuleConstructor(pEntity);
        case SelectionFilter::Movers:
            return IsEntityMovable(pEntity);
        case SelectionFilter::Scuttlers:
        {
            // An entity without a buff container carries no modifier that could forbid scuttling,
            // so null passes that part.
            const IBuffContainer* const pBuffs = pEntity->GetIBuffContainerPtr();
            return pEntity->GetIScuttlePtr() != nullptr &&
                   (pBuffs == nullptr || !pBuffs->GetBoolModifier(BuffEntityBoolModifierType::CannotBeScuttled));
        }
        case SelectionFilter::Nameables:
            return pEntity->GetINamePtr() != nullptr;
        case SelectionFilter::SquadOwners:
            return ISquadOwner::CanEntityHaveSquads(pEntity);
        case SelectionFilter::Unnamed:
            ASSERT(false);
            return false;
        case SelectionFilter::Squads:
            return pEntity->GetISquadPtr() != nullptr;
        case SelectionFilter::ShipBuilders:
            return pEntity->GetIShipBuilderPtr() != nullptr && IsSelectionStarBaseFrigateBuilder(pContext);
        case SelectionFilter::Stoppables:
            return IsEntityMovable(pEntity) || IPlanetModule::IsEntityOfRoleType(pEntity, PlanetModuleRoleType::CANNON);
        case SelectionFilter::MovingAttackers:
            // The attack test stands first because GetIAttackerPtr is used right after it without
            // a null check of its own.
            return IAttacker::CanEntityAttack(pEntity) && pEntity->GetIAttackerPtr()->CanMoveToAttack() &&
                   !IsSelectionCargoShip(pEntity) && !IModuleConstructor::IsEntityModuleConstructor(pEntity);
        case SelectionFilter::TacticsShips:
            return IsEntityMovable(pEntity) && !IModuleConstructor::IsEntityModuleConstructor(pEntity) &&
                   !IsSelectionFrigateWithRole(pEntity, FrigateRoleType::Envoy);
        case SelectionFilter::FleetLeaders:
        {
            // An entity in no fleet fails, and so does a member whose fleet names another leader.
            const IFleetMember* const pMember = pEntity->GetIFleetMemberPtr();
            const Entity* const pFleet = pMember != nullptr ? pMember->GetFleet() : nullptr;
            return pFleet != nullptr && pFleet->GetIFleetPtr() != nullptr &&
                   pFleet->GetIFleetPtr()->GetLeader() == pEntity;
        }
        // COUNT and values outside the enum end here.
        default:
            ASSERT(false);
            return false;
    }
}

} // namespace

bool IsEntityMovable(const Entity* pEntity)
{
    // A cargo ship is turned away first, even if it could move.
    if (pEntity == nullptr || IsSelectionCargoShip(pEntity))
    {
        return false;
    }
    const bool isShip = pEntity->GetICapitalShipPtr() != nullptr || pEntity->GetIFrigatePtr() != nullptr ||
                        pEntity->GetISquadPtr() != nullptr || pEntity->GetIStarBasePtr() != nullptr;
    return isShip && IShipPhysics::CanEntityMove(pEntity);
}

// One role outside the support list is enough to count as a combat ship. A frigate with the Siege
// role alone gives false; with Siege and an unlisted role it gives true when the loop reaches the
// unlisted one; with no role at all it gives true at the end.
bool IsCombatShip(const Entity* pEntity)
{
    if (pEntity == nullptr || pEntity->GetIFrigatePtr() == nullptr)
    {
        // Covers two cases: null gives false, and an entity that is no frigate gives true.
        return pEntity != nullptr;
    }
    static constexpr FrigateRoleType::Enum SUPPORT_ROLES[] = {
        FrigateRoleType::AntiFighter,
        FrigateRoleType::Carrier,
        FrigateRoleType::Support,
        FrigateRoleType::Colony,
        FrigateRoleType::Siege,
        FrigateRoleType::Cargo,
        FrigateRoleType::StarBaseConstructor,
        FrigateRoleType::Envoy,
    };
    bool hasRole = false;
    for (int role = 0; role < FrigateRoleType::Count; ++role)
    {
        if (!IsSelectionFrigateWithRole(pEntity, static_cast<FrigateRoleType::Enum>(role)))
        {
            continue;
        }
        hasRole = true;
        bool isSupport = false;
        for (FrigateRoleType::Enum supportRole : SUPPORT_ROLES)
        {
            isSupport = isSupport || supportRole == role;
        }
        if (!isSupport)
        {
            return true;
        }
    }
    return !hasRole;
}

// Runs through the reasons to refuse and returns true when none applies. pEntity must not be null:
// the galaxy lookup would accept that, but the checks after it would not.
bool CanLocalPlayerControlEntity(const Entity* pEntity, SelectionFilter::Enum filter)
{
    const Galaxy* const pGalaxy = GetSelectionFilterGalaxy(pEntity);
    const Entity* const pLocalPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    if (pLocalPlayer == nullptr || pLocalPlayer->GetIPlayerPtr() == nullptr || pLocalPlayer->GetIPlayerPtr()->HasLost())
    {
        return false;
    }
    // Two cases skip the owner test: an orbit body used for its abilities, and a ship builder
    // asked for under one of the three ship builder filters. ModuleBuilders is not among them, so
    // building modules needs a planet the active player owns.
    const bool isOwnerException =
        (pEntity->GetIOrbitBodyPtr() != nullptr && filter == SelectionFilter::AbilityUsers) ||
        (pEntity->GetIShipBuilderPtr() != nullptr &&
         (filter == SelectionFilter::CapitalShipBuilders || filter == SelectionFilter::FrigateBuilders ||
          filter == SelectionFilter::ShipBuilders));
    if (!isOwnerException && !IPlayerOwned::IsEntityOwnedByActivePlayer(pEntity))
    {
        return false;
    }
    // Nothing still being built takes orders, though a structure under construction can be scuttled
    // and its squadrons handled, and a star base being built is still offered as one.
    const bool isUnfinishedAllowed = filter == SelectionFilter::Scuttlers || filter == SelectionFilter::SquadOwners ||
                                     filter == SelectionFilter::StarBases;
    const IBuildOverTime* const pBuild = pEntity->GetIBuildOverTimePtr();
    // An entity without the build interface counts as finished.
    if (!isUnfinishedAllowed && pBuild != nullptr && !pBuild->IsConstructionFinished())
    {
        return false;
    }
    // Holds under every filter. Selection::Add brings a fighter's squad into the selection, and
    // the squad can take the order instead.
    if (pEntity->GetIFighterPtr() != nullptr)
    {
        return false;
    }
    if (IOrder::GetCurrentOrderType(pEntity) == OrderType::AUTODOCK)
    {
        return false;
    }
    // An attack given to a fleet through its selected combat leader leaves the fleet's support ships
    // out; without the leader in the selection they attack like any ship.
    if (filter == SelectionFilter::Attackers)
    {
        // Take a fleet led by combat ship L, with a frigate C whose one role is Carrier. With L
        // and C selected, C is refused here and L is not; with C selected alone, C passes.
        // IsSelected is false while nothing is sub-selected, so the rule does not apply then.
        const Entity* const pLeader = IFleetMember::GetEntityFleetLeader(pEntity);
        if (pLeader != nullptr && pLeader != pEntity && g_Selection.IsSelected(pLeader) && IsCombatShip(pLeader) &&
            !IsCombatShip(pEntity))
        {
            return false;
        }
    }
    return true;
}

bool IsEntityInSelectionFilter(const Entity* pEntity, const Entity* pContext, SelectionFilter::Enum filter,
                               bool applyControlRule)
{
    if (pEntity == nullptr)
    {
        return false;
    }
    if (!PassesSelectionFilterTest(pEntity, pContext, filter, applyControlRule))
    {
        return false;
    }
    // The context reached the filter's test alone. The control rule judges pEntity itself, so for
    // a related planet it is the planet's owner and state that count.
    return !applyControlRule || CanLocalPlayerControlEntity(pEntity, filter);
}

Entity* GetRelatedEntityForSelectionFilter(const Entity* pEntity, SelectionFilter::Enum filter)
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    // A planet module is settled inside this block: it leads to its planet or to nothing.
    if (const IPlanetModule* const pModule = pEntity->GetIPlanetModulePtr())
    {
        const int role = IPlanetModule::GetEntityRoleType(pEntity);
        // ShipBuilders accepts both kinds of factory, while CapitalShipBuilders and
        // FrigateBuilders take just their own.
        const bool isFactory =
            (role == PlanetModuleRoleType::CAPITALSHIPFACTORY &&
             (filter == SelectionFilter::CapitalShipBuilders || filter == SelectionFilter::ShipBuilders)) ||
            (role == PlanetModuleRoleType::FRIGATEFACTORY &&
             (filter == SelectionFilter::FrigateBuilders || filter == SelectionFilter::ShipBuilders));
        Entity* const pPlanet = pModule->GetPlanet();
        const IShipBuilderFactory* const pFactory = pEntity->GetIShipBuilderFactoryPtr();
        // The two owners are compared with each other, so a factory of player 2 on a planet of
        // player 3 gives null.
        if (isFactory && pPlanet != nullptr && pFactory != nullptr && pFactory->RequiresBuilderOwnership() &&
            IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity) == IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet))
        {
            return pPlanet;
        }
        return nullptr;
    }
    if (IModuleConstructor::IsEntityModuleConstructor(pEntity))
    {
        return filter == SelectionFilter::ModuleBuilders ? pEntity->GetIModuleConstructorPtr()->GetPlanet() : nullptr;
    }
    if (pEntity->GetIStarBasePtr() != nullptr)
    {
        // CapitalShipBuilders is left out, in line with the filter test that refuses a star base
        // as context. The star base's owner is checked here because the control rule skips its
        // owner test for ship builders under these filters and could accept the body on behalf of
        // another player's star base.
        if ((filter == SelectionFilter::FrigateBuilders || filter == SelectionFilter::ShipBuilders) &&
            IPlayerOwned::IsEntityOwnedByActivePlayer(pEntity) && pEntity->GetIChildPtr() != nullptr)
        {
            return pEntity->GetIChildPtr()->GetOrbitBody();
        }
        return nullptr;
    }
    return nullptr;
}

Entity* GetEntityForSelectionFilter(Entity* pEntity, SelectionFilter::Enum filter)
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    // The entity is tested for itself with no context, so the star base's build rate limit plays
    // no part yet.
    if (IsEntityInSelectionFilter(pEntity, nullptr, filter, true))
    {
        return pEntity;
    }
    Entity* const pRelated = GetRelatedEntityForSelectionFilter(pEntity, filter);
    // Passing pEntity as context brings that limit in. For a star base that does not pass
    // FrigateBuilders itself and has a build rate of 0, the orbit body is found as the related
    // entity, fails this test, and the result is null.
    if (pRelated != nullptr && IsEntityInSelectionFilter(pRelated, pEntity, filter, true))
    {
        return pRelated;
    }
    return nullptr;
}

} // namespace Yarv
