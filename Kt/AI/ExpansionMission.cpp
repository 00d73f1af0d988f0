/*
 * Carries one ship through a mission to a target well: it picks the ship, judges its route, asks
 * for a blocked route to be cleared, sends the ship on and lets it go at the end. Danger is judged
 * by what the owning player last detected at each well, so the picture can lag behind the real
 * state, and a well the player has no view of counts as harmless. The route functions build on one
 * another: a path is searched, its wells are judged one by one, and the ship may go if either of
 * two paths passes. Recruiting expects an empty roster, because it adds a ship without looking at
 * how many are there.
 */
#include "Kt/AI/ExpansionMission.h"

#include "Engine/Debug/Report.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IMissionBuildMines.h"
#include "Kt/Entity/Interfaces/IMissionBuildStarBase.h"
#include "Kt/Entity/Interfaces/IMissionCaptureResources.h"
#include "Kt/Entity/Interfaces/IMissionColonize.h"
#include "Kt/Entity/Interfaces/IMissionFosterRelationships.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"

namespace Yarv::ExpansionMission
{

namespace
{

// Looks through the eyes of the mission's owner. The result is null for a null well, for an entity
// that is no orbit body and for a mission whose owner index is negative, so callers must test it
// before use.
const PlayerOrbitBodyInfo* GetOwnerView(const IMission& mission, const Entity* pWell)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    return pBody != nullptr && mission.GetPlayerOwnerIndex() >= 0
               ? pBody->GetPlayerOrbitBodyInfo(mission.GetPlayerOwnerIndex())
               : nullptr;
}

// The ship must not be null, but the target may be: a mission that has lost its target refuses
// every ship here, before any distance to the target is measured.
bool MayMoveTo(const Entity* pShip, const Entity* pTarget)
{
    const IMove* const pMove = pShip->GetIMovePtr();
    return pTarget != nullptr && pMove != nullptr && pMove->IsValidMoveTarget(pTarget, false, true);
}

// A capital ship can serve only if it has the colonise ability and has learned it. Levels count
// from 0, so level 0 passes and -1 does not.
bool IsColonyCapitalShipAvailable(const Entity* pShip)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const IAbilityContainer* const pContainer = pShip->GetIAbilityContainerPtr();
    if (pEntitySystem == nullptr || pContainer == nullptr)
    {
        return false;
    }
    // The ability's name depends on the ship, so it is asked for per ship; a name without text
    // skips the search and the ship is refused.
    const EntityDefName name = pEntitySystem->GetColonizeAbilityDefName(pShip);
    const Entity* const pAbility = name.GetText()[0] != L'\0' ? pContainer->FindAbility(name) : nullptr;
    return pAbility != nullptr && pAbility->GetIAbilityPtr()->GetLevel(UISimulationContext::Simulation) >= 0;
}

// The player's own wells end a threat search in their direction.
class OwnWellTest : public IOrbitBody::WellTest
{
public:
    using WellTest::WellTest;
    // Ownership is the last detected one, not the present one. The well is used as an orbit body
    // without a test, so only orbit bodies may be handed to this.
    bool Test(const Entity& well) const override
    {
        const PlayerOrbitBodyInfo* const pInfo = well.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(GetPlayerIndex());
        return pInfo != nullptr && pInfo->GetLastDetectedPlayerOwnerIndex() == GetPlayerIndex();
    }
};

} // namespace

const PlayerOrbitBodyInfo* GetView(int playerIndex, const Entity* pWell)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    return pBody != nullptr && playerIndex >= 0 ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
}

bool HasThreatsNear(const IMission& mission)
{
    // The well test keeps only a reference to this predicate, so the predicate needs a name of its
    // own and must outlive the search; a temporary passed straight in would leave the reference
    // dangling.
    const IsPlanetAttackable attackable(mission.GetPlayerOwnerIndex());
    const PlanetWellTest isAttackable(attackable);
    const OwnWellTest isFriendly(mission.GetPlayerOwnerIndex());
    // The search fills this list, but only its yes or no answer is used here.
    EntityList threats;
    return IOrbitBody::FindThreats(mission.GetPlayerOwner(), mission.GetTarget(), threats, isAttackable, isFriendly);
}

bool HasSafeRoute(const Entity& missionEntity, const Entity* pShip)
{
    // The kinds are tried in turn and the first part found gives the answer. A new kind of
    // expansion mission needs a branch here, or its ships always look unsafe and Recruit never
    // takes a ship over for it.
    if (const IMissionColonize* const pColonize = missionEntity.GetIMissionColonizePtr())
    {
        return pColonize->HasSafeRoute(pShip);
    }
    if (const IMissionCaptureResources* const pCapture = missionEntity.GetIMissionCaptureResourcesPtr())
    {
        return pCapture->HasSafeRoute(pShip);
    }
    if (const IMissionBuildStarBase* const pStarBase = missionEntity.GetIMissionBuildStarBasePtr())
    {
        return pStarBase->HasSafeRoute(pShip);
    }
    if (const IMissionBuildMines* const pMines = missionEntity.GetIMissionBuildMinesPtr())
    {
        return pMines->HasSafeRoute(pShip);
    }
    if (const IMissionFosterRelationships* const pFoster = missionEntity.GetIMissionFosterRelationshipsPtr())
    {
        return pFoster->HasSafeRoute(pShip);
    }
    return false;
}

// Gathers all ships that qualify first and chooses by distance afterwards, so the order of the
// owner's lists matters only for ties. It should be called with an empty roster, as the closing
// assertion allows one ship at most.
void Recruit(IMission& mission, FrigateRoleType::Enum role, bool withColonyCapitalShips)
{
    const Entity* const pPlayer = mission.GetPlayerOwner();
    if (pPlayer == nullptr)
    {
        return;
    }
    const IPlayer& player = *pPlayer->GetIPlayerPtr();
    Entity* const pTarget = mission.GetTarget();
    const Entity& thisMission = *mission.GetOwner();
    std::vector<Entity*> candidates;
    const EntityList& frigates = player.GetOwnedFrigates();
    for (EntityList::ConstIterator it = frigates.Begin(); it != frigates.End(); ++it)
    {
        Entity* const pShip = *it;
        if (!IFrigate::IsFrigateWithRole(pShip, role))
        {
            continue;
        }
        bool qualifies = IMission::CanTakeShip(pShip, mission);
        if (!qualifies)
        {
            // A ship already serving a mission of the same type may be taken over, but only from
            // an unsafe route to a safe one. This one-way condition keeps two missions from
            // pulling the same ship back and forth while the routes stay as they are.
            const Entity* const pOther = IMissionRosterMember::GetMissionOf(pShip);
            qualifies = pOther != nullptr && pOther != &thisMission &&
                        pOther->GetIMissionPtr()->GetMissionType() == mission.GetMissionType() &&
                        HasSafeRoute(thisMission, pShip) && !HasSafeRoute(*pOther, pShip);
        }
        if (qualifies && MayMoveTo(pShip, pTarget))
        {
            candidates.push_back(pShip);
        }
    }
    if (withColonyCapitalShips)
    {
        // A capital ship stays only while its route is safe (the unsafe-route step lets it go), so
        // only one with a safe route now is asked to serve.
        const EntityQueries::IsCapitalShipWithRole isColonyShip(CapitalShipRoleType::COLONY);
        const EntityList& capitalShips = player.GetOwnedCapitalShips();
        for (EntityList::ConstIterator it = capitalShips.Begin(); it != capitalShips.End(); ++it)
        {
            Entity* const pShip = *it;
            if (isColonyShip(pShip) && IMission::CanTakeShip(pShip, mission) && IsColonyCapitalShipAvailable(pShip) &&
                HasSafeRoute(thisMission, pShip) && MayMoveTo(pShip, pTarget))
            {
                candidates.push_back(pShip);
            }
        }
    }
    // The strict comparison keeps the earlier candidate on a tie. With distances 900, 400 and 400
    // the second ship wins, and a frigate beats a capital ship equally far away because frigates
    // were gathered first.
    Entity* pNearest = nullptr;
    float nearest = 0.0f;
    for (Entity* const pShip : candidates)
    {
        const float distance = ISpatial::GetDistance(pShip, pTarget, true);
        if (pNearest == nullptr || distance < nearest)
        {
            pNearest = pShip;
            nearest = distance;
        }
    }
    if (pNearest != nullptr)
    {
        mission.TakeShip(pNearest);
    }
    ASSERT_TEXT(mission.GetRoster().Size() <= 1, L"GetRoster().Size() <= 1");
}

void FindRouteToTarget(const IMission& mission, const Entity* pShip, bool avoidEnemyPlanets,
                       std::vector<Entity*>& route)
{
    // Cleared before the early return, so a caller that reuses its vector never reads the wells of
    // an earlier search.
    route.clear();
    Galaxy* const pGalaxy = pShip != nullptr ? pShip->GetGalaxy() : nullptr;
    const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
    if (pGalaxy == nullptr || pWell == nullptr || mission.GetTarget() == nullptr)
    {
        return;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    PathFinder::Params params;
    // The search runs from the well the ship is in, not from the ship's own position; a ship
    // outside any well has already been turned away with an empty route.
    params.Setup(pathFinder.GetWorld(), mission.GetTarget(), mission.GetPlayerOwner(), pWell);
    // Both flags go together: the first makes the search fail at an enemy planet, and the second
    // allows another try without that rule. The route found can therefore still cross enemy
    // planets.
    params.failIfEnemyPlanetFound = avoidEnemyPlanets;
    params.retryWithoutEnemyPlanetRule = avoidEnemyPlanets;
    if (pathFinder.FindPath(&route, params) != PathFinder::Found)
    {
        route.clear();
    }
}

// A star, a well without a view and, in the excluding form, the target itself all count as
// harmless.
bool IsWellDangerous(const IMission& mission, const Entity* pWell, DangerForm form)
{
    if (pWell == nullptr || pWell->GetIStarPtr() != nullptr ||
        (form == DangerForm::TargetExcluded && pWell == mission.GetTarget()))
    {
        return false;
    }
    const PlayerOrbitBodyInfo* const pInfo = GetOwnerView(mission, pWell);
    if (pInfo == nullptr)
    {
        return false;
    }
    const FleetInfo& enemies = pInfo->GetLastDetectedFleetInfoOfEnemyEntities();
    // Bombers are asked for separately, so a well where only bomber squads were seen is dangerous
    // even if the general strength test finds nothing.
    return enemies.HasAnyStrength() || enemies.GetRoleValue(FleetRoleType::BomberSquad) > 0.0f;
}

// Stops at the first dangerous well. An empty route has no such well, so an unreachable target
// gives false here, just as a null ship does.
bool IsRouteDangerous(const IMission& mission, const Entity* pShip, bool avoidEnemyPlanets, DangerForm form)
{
    if (pShip == nullptr || mission.GetTarget() == nullptr)
    {
        return false;
    }
    std::vector<Entity*> route;
    FindRouteToTarget(mission, pShip, avoidEnemyPlanets, route);
    for (const Entity* const pWell : route)
    {
        if (IsWellDangerous(mission, pWell, form))
        {
            return true;
        }
    }
    return false;
}

bool HasSafeRoute(const IMission& mission, const Entity* pShip, DangerForm form)
{
    // Only two dangerous routes make the ship unsafe. If the plain route crosses a guarded well
    // but the avoiding one is clear, the answer is true; if the plain route is already clear, the
    // second search is not run.
    return !(IsRouteDangerous(mission, pShip, false, form) && IsRouteDangerous(mission, pShip, true, form));
}

namespace
{

// True when the mission must give up: the well was last seen owned by an enemy.
bool RequestClearOrbit(IMission& mission, Entity* pWell, int attackType)
{
    if (pWell == nullptr || pWell->GetIStarPtr() != nullptr)
    {
        return false;
    }
    Entity* const pPlayerEntity = mission.GetPlayerOwner();
    IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    // A well that is no valid target for this attack type is passed over, even when an enemy owns
    // it, so it cannot end the mission.
    if (pPlayer == nullptr || !PlayerAttackAI::IsAttackTargetValid(*pPlayer, pWell, attackType))
    {
        return false;
    }
    const PlayerOrbitBodyInfo* const pView = GetOwnerView(mission, pWell);
    // A missing view and a well last seen without an owner both give -1 and take the clearing
    // branch; any other index goes to the enemy test at the end.
    const int lastOwner = pView != nullptr ? pView->GetLastDetectedPlayerOwnerIndex() : -1;
    if (lastOwner == -1)
    {
        // A well the whole war fleet could not clear gets no clearing: the expansion waits on it.
        if (!Mission_AttackPlanet::IsWithinWarFleetReach(*pPlayer, pWell, attackType))
        {
            return false;
        }
        MissionManagement& missions = pPlayer->GetMissionManagement();
        Entity* const pExisting = missions.FindMission(pWell, MissionType::AttackPlanet);
        if (pExisting == nullptr)
        {
            missions.CreateAttackPlanetMission(attackType, pWell);
        }
        else
        {
            // One attack mission per well is enough: an existing one takes over the new attack
            // type, and its priority is worked out again to match.
            pExisting->GetIMissionAttackPlanetPtr()->SetAttackType(attackType);
            pExisting->GetIMissionPtr()->SetPriority(PlayerAttackAI::GetAttackPriority(pWell, *pPlayer, attackType));
        }
        return false;
    }
    return pPlayer->IsEnemyPlayerIndex(lastOwner);
}

} // namespace

// Walks the plain route in order and asks for each well in turn. Attack missions requested for
// earlier wells stay in place even if a later well turns out to be enemy owned and ends this
// mission.
bool RequestRouteClearing(IMission& mission, int attackType)
{
    if (mission.GetRoster().Size() == 0 || mission.GetTarget() == nullptr)
    {
        return false;
    }
    const Entity* const pShip = *mission.GetRoster().Begin();
    std::vector<Entity*> route;
    FindRouteToTarget(mission, pShip, false, route);
    for (Entity* const pWell : route)
    {
        if (RequestClearOrbit(mission, pWell, attackType))
        {
            mission.Finish();
            // The mission is over at this point, so nothing after it may touch the roster or the
            // target.
            return true;
        }
    }
    const IChild* const pChild = pShip->GetIChildPtr();
    Entity* const pBestWell = pChild != nullptr ? pChild->GetBestOrbitBody() : nullptr;
    if (pBestWell != nullptr && pBestWell != mission.GetTarget())
    {
        // The answer is dropped on purpose of the rule above: only a well on the route can finish
        // the mission, not the one the ship currently belongs to.
        RequestClearOrbit(mission, pBestWell, attackType);
    }
    return false;
}

// Decides by the well the ship is in now. A dangerous well is left by retreat, while in a calm one
// the ship is stopped before it flies on into danger.
void HandleUnsafeRoute(IMission& mission, DangerForm form, bool releaseCapitalShip)
{
    if (mission.GetRoster().Size() == 0)
    {
        return;
    }
    Entity* const pShip = *mission.GetRoster().Begin();
    const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
    const IOrder* const pOrder = pShip->GetIOrderPtr();
    if (pWell != nullptr)
    {
        const PlayerOrbitBodyInfo* const pInfo = GetOwnerView(mission, pWell);
        // The two forms differ here in more than the target: the including form asks only for
        // general strength, so bombers alone do not make the ship retreat, and a star's well is
        // judged like any other.
        const bool isWellDangerous =
            form == DangerForm::TargetExcluded
                ? IsWellDangerous(mission, pWell, form)
                : pInfo != nullptr && pInfo->GetLastDetectedFleetInfoOfEnemyEntities().HasAnyStrength();
        if (isWellDangerous)
        {
            const Entity* const pLastTarget = pOrder != nullptr ? pOrder->GetLastOrderTarget() : nullptr;
            // Retreats only if the last order ends in this same well. A ship whose orders already
            // lead elsewhere is leaving anyway and keeps them.
            if (pLastTarget != nullptr && IChild::GetEntityOrbitBody(pLastTarget) == pWell)
            {
                AICommands::Retreat(mission.GetPlayerOwnerIndex(), pShip);
            }
        }
        else if (pOrder != nullptr)
        {
            const IOrder::OrderSegment* const pSegment = pOrder->GetCurrentOrderSegment();
            const Entity* const pOrderWell =
                pSegment != nullptr ? IChild::GetEntityOrbitBody(pSegment->m_target) : nullptr;
            // A ship moving about within its calm well is left alone; only an order into another
            // well is cancelled.
            if (pOrderWell != nullptr && pOrderWell != pWell)
            {
                AICommands::Stop(mission.GetPlayerOwnerIndex(), pShip);
            }
        }
    }
    // Frigates stay on the roster and wait for the route to become safe; only a capital ship is
    // given back.
    if (releaseCapitalShip && pShip->GetICapitalShipPtr() != nullptr)
    {
        mission.RemoveAllFromRoster();
    }
}

bool MoveToTarget(IMission& mission, Entity* pShip)
{
    Entity* const pTarget = mission.GetTarget();
    if (IChild::GetEntityOrbitBody(pShip) == pTarget)
    {
        return true;
    }
    const IOrder* const pOrder = pShip->GetIOrderPtr();
    // Comparing with the last order keeps the move from being issued again at each call, which
    // would restart a journey already under way.
    if (pOrder != nullptr && pOrder->GetLastOrderTarget() != pTarget)
    {
        AICommands::MoveTo(mission.GetPlayerOwnerIndex(), pShip, pTarget);
    }
    return false;
}

Entity* BringBuilderToTarget(IMission& mission, FrigateRoleType::Enum role)
{
    if (mission.GetRoster().Size() == 0)
    {
        Recruit(mission, role, false);
        if (mission.GetRoster().Size() == 0)
        {
            return nullptr;
        }
    }
    Entity* const pShip = *mission.GetRoster().Begin();
    // A ship recruited a moment ago goes through the same check, so it is not sent off in the same
    // call without a look at its route.
    if (!HasSafeRoute(mission, pShip, DangerForm::TargetExcluded))
    {
        HandleUnsafeRoute(mission, DangerForm::TargetExcluded, false);
        return nullptr;
    }
    return MoveToTarget(mission, pShip) ? pShip : nullptr;
}

void OnMissionFinish(IMission& mission)
{
    if (mission.GetRoster().Size() > 0)
    {
        // The stop must come before the roster is emptied, since the ship is reached through the
        // roster.
        AICommands::Stop(mission.GetPlayerOwnerIndex(), *mission.GetRoster().Begin());
    }
    mission.RemoveAllFromRoster();
}

} // namespace Yarv::ExpansionMission
