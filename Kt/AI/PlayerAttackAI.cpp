/*
 * Plans a computer player's attacks and defences and keeps its idle frigates out of danger. For
 * each purpose Update handles, PlanAttacks gathers candidate planets, sorts them and creates an
 * attack mission where none of equal or higher priority exists. Candidates come from the map
 * search, the owned planets or the targets of expansion missions, then pass a validity test and a
 * war fleet reach test. What the player knows of a well comes from its own view of it, so
 * decisions rest on what was last detected. Frigates without a mission are dealt with last, after
 * new missions have been made.
 */
#include "Kt/AI/PlayerAttackAI.h"

#include "Engine/Debug/Report.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/MissionManagement.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cstddef>
#include <vector>

namespace Yarv
{

namespace
{

const PlayerOrbitBodyInfo* GetAttackView(int playerIndex, const Entity* pWell)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
}

// A well the player has no view of counts as strength 0, the same as one seen without enemies.
float GetEnemyStrengthSeen(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pView = GetAttackView(playerIndex, pWell);
    return pView != nullptr ? pView->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength() : 0.0f;
}

bool HasAttackableEnemySeen(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pView = GetAttackView(playerIndex, pWell);
    return pView != nullptr && pView->GetAttackableEnemyChildren().Size() > 0;
}

// An attack-planet mission stands for its target.
const Entity* GetCandidatePlanet(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return nullptr;
    }
    const IMission* const pMission = pEntity->GetIMissionPtr();
    if (pMission != nullptr && pMission->GetMissionType() == MissionType::AttackPlanet)
    {
        return pMission->GetTarget();
    }
    return pEntity;
}

// An owner index of -1 means nobody owns the planet; the result is then null, as it is for a null
// planet.
const IPlayer* GetPlanetOwnerPlayer(const Entity* pPlanet)
{
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet);
    const Galaxy* const pGalaxy = pPlanet != nullptr ? pPlanet->GetGalaxy() : nullptr;
    const Entity* const pPlayer =
        owner != -1 && pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetAnyPlayer(owner) : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

bool IsHomeworld(const Entity* pPlanet)
{
    const IPlayer* const pOwner = GetPlanetOwnerPlayer(pPlanet);
    return pOwner != nullptr && pOwner->GetHomePlanet() == pPlanet;
}

// A module counts as standing at the planet when the well it belongs to is that planet.
bool OwnsModuleAt(const IPlayer& player, const Entity* pPlanet)
{
    const EntityList& modules = player.GetOwnedPlanetModules();
    for (EntityList::ConstIterator it = modules.Begin(); it != modules.End(); ++it)
    {
        if (IChild::GetEntityOrbitBody(*it) == pPlanet)
        {
            return true;
        }
    }
    return false;
}

// The cast works because PlayerAI is a base class of IPlayer: the player and its AI are one
// object.
bool HasMissionOn(const IPlayer& player, const Entity* pPlanet, MissionType::Enum missionType)
{
    return static_cast<const PlayerAI&>(player).GetMissionManagement().FindMission(pPlanet, missionType) != nullptr;
}

// A stable merge sort by the target order. The rule is no strict order (a pirate planet never comes
// first, either way round), so the merge is written out: every machine sorts alike, whatever its
// standard library.
void MergeCandidates(std::vector<Entity*>& items, std::vector<Entity*>& scratch, size_t first, size_t last,
                     int playerIndex, int attackType)
{
    if (last - first < 2)
    {
        return;
    }
    // The range is half open, first included and last not. For 0 to 5 the middle is 2, giving the
    // halves 0-1 and 2-4.
    const size_t middle = first + (last - first) / 2;
    MergeCandidates(items, scratch, first, middle, playerIndex, attackType);
    MergeCandidates(items, scratch, middle, last, playerIndex, attackType);
    size_t left = first;
    size_t right = middle;
    size_t out = first;
    while (left < middle && right < last)
    {
        // The right item goes first only if it is strictly preferred, so ties keep their input
        // order. The indexes alone bound the loop, so even an inconsistent rule cannot run it out
        // of range.
        scratch[out++] = PlayerAttackAI::IsTargetPreferredTo(items[right], playerIndex, attackType, items[left])
                             ? items[right++]
                             : items[left++];
    }
    while (left < middle)
    {
        scratch[out++] = items[left++];
    }
    while (right < last)
    {
        scratch[out++] = items[right++];
    }
    // The merged run is copied back because the level above reads its halves from items, not from
    // scratch.
    for (size_t i = first; i < last; ++i)
    {
        items[i] = scratch[i];
    }
}

void SortCandidates(std::vector<Entity*>& items, int playerIndex, int attackType)
{
    // One buffer as long as the list serves every level of the recursion, since each call writes
    // only its own range.
    std::vector<Entity*> scratch(items.size());
    MergeCandidates(items, scratch, 0, items.size(), playerIndex, attackType);
}

std::vector<Entity*> AttackCandidatesToVector(const EntityList& list)
{
    std::vector<Entity*> items;
    for (EntityList::ConstIterator it = list.Begin(); it != list.End(); ++it)
    {
        items.push_back(*it);
    }
    return items;
}

void AppendAll(EntityList& to, const EntityList& from)
{
    for (EntityList::ConstIterator it = from.Begin(); it != from.End(); ++it)
    {
        to.PushBack(*it);
    }
}

} // namespace

void PlayerAttackAI::Update()
{
    // The order matters where purposes meet on one planet: a later pass can replace an earlier
    // mission of lower priority. An owned planet rates 14 for ClearOrbit and 15 for DefendPlanet,
    // so the last pass replaces a mission that stands at 14.
    PlanAttacks(AttackMissionType::AttackPlanet);
    PlanAttacks(AttackMissionType::ClearOrbit);
    PlanAttacks(AttackMissionType::ClearOrbitForColonize);
    PlanAttacks(AttackMissionType::ClearOrbitForCaptureResources);
    PlanAttacks(AttackMissionType::DefendPlanet);
    ManageIdleFrigates();
}

void PlayerAttackAI::PlanAttacks(AttackMissionType::Enum attackType)
{
    EntityList candidates;
    GatherCandidates(attackType, candidates);
    // Returning here loses no cleanup: GatherCandidates has already dealt with missions whose
    // planet the search no longer finds.
    if (candidates.Size() == 0)
    {
        return;
    }
    const IPlayer& player = static_cast<const IPlayer&>(m_PlayerAI);
    std::vector<Entity*> ordered = AttackCandidatesToVector(candidates);
    SortCandidates(ordered, player.GetIndex(), attackType);
    MissionManagement& missions = m_PlayerAI.GetMissionManagement();
    for (Entity* const pCandidate : ordered)
    {
        const float priority = GetAttackPriority(pCandidate, player, attackType);
        // Missions of every attack purpose are looked up under the one type AttackPlanet, so
        // purposes compete for a planet instead of each adding a mission.
        Entity* const pExisting = missions.FindMission(pCandidate, MissionType::AttackPlanet);
        // Equal priority keeps the running mission; otherwise each update would replace it with a
        // new one of the same worth.
        if (pExisting != nullptr && pExisting->GetIMissionPtr()->GetPriority() >= priority)
        {
            continue;
        }
        missions.CreateAttackPlanetMission(attackType, pCandidate);
        // The old mission was looked up before the new one was created, so this cannot remove the
        // new one by mistake.
        if (pExisting != nullptr)
        {
            missions.RemoveMission(pExisting);
        }
    }
}

void PlayerAttackAI::GatherCandidates(AttackMissionType::Enum attackType, EntityList& candidates)
{
    const IPlayer& player = static_cast<const IPlayer&>(m_PlayerAI);
    const int playerIndex = player.GetIndex();
    MissionManagement& missions = m_PlayerAI.GetMissionManagement();
    EntityList searched;
    switch (attackType)
    {
        case AttackMissionType::AttackPlanet:
        case AttackMissionType::AttackQuest:
        {
            // SearchOutward expects an empty list and stops at the first ring with a match, so
            // pirates get a search and a list of their own. Added after the others, planets of
            // pirate raiders stay behind them, because the sort never moves one forward.
            m_PlayerAI.SearchOutward(searched, IsPlanetAttackableExcludePirates(playerIndex), true);
            EntityList pirates;
            m_PlayerAI.SearchOutward(pirates, IsPlanetAttackableOnlyPirates(playerIndex), true);
            AppendAll(searched, pirates);
            break;
        }
        case AttackMissionType::DefendPlanet:
            AppendAll(searched, player.GetOwnedPlanets());
            break;
        case AttackMissionType::ClearOrbit:
            m_PlayerAI.SearchOutward(searched, IsPlanetClearable(playerIndex), true);
            // The owned planets are added after the search, which asserts that its list is empty.
            AppendAll(searched, player.GetOwnedPlanets());
            break;
        case AttackMissionType::ClearOrbitForCaptureResources:
        case AttackMissionType::ClearOrbitForColonize:
        {
            EntityList expansion;
            // Clearing for expansion looks only at planets that already have a colonize or capture
            // mission, and takes that mission's target.
            missions.GetMissionsOfType(attackType == AttackMissionType::ClearOrbitForColonize
                                           ? MissionType::Colonize
                                           : MissionType::CaptureResources,
                                       expansion);
            for (EntityList::ConstIterator it = expansion.Begin(); it != expansion.End(); ++it)
            {
                if (Entity* const pTarget = (*it)->GetIMissionPtr()->GetTarget())
                {
                    searched.PushBack(pTarget);
                }
            }
            break;
        }
        default:
            ASSERT_TEXT(false, L"false");
            return;
    }
    for (EntityList::ConstIterator it = searched.Begin(); it != searched.End(); ++it)
    {
        // Validity and fleet reach thin out the candidates only; searched keeps every planet
        // found, for the call below.
        if (IsAttackTargetValid(player, *it, attackType) &&
            Mission_AttackPlanet::IsWithinWarFleetReach(player, *it, attackType))
        {
            candidates.PushBack(*it);
        }
    }
    if (attackType == AttackMissionType::AttackPlanet || attackType == AttackMissionType::AttackQuest ||
        attackType == AttackMissionType::ClearOrbit)
    {
        // This gets the unfiltered search result, so a planet that was found but failed the
        // validity or reach test does not count as missing. Defence and expansion clearing do not
        // take this step.
        missions.FinishAttackMissionsNotIn(attackType, searched);
    }
}

// The values only need to be right relative to each other, since PlanAttacks compares them.
// Planets around the star with the most ships gain one point, which never lifts a purpose above
// the next group: attacks reach 11, expansion clearing starts at 12.
float PlayerAttackAI::GetAttackPriority(const Entity* pPlanet, const IPlayer& player, int attackType)
{
    const Entity* const pCentralStar = static_cast<const PlayerAI&>(player).GetSensorInfo().GetStarWithMostShips();
    const IChild* const pChild = pPlanet != nullptr ? pPlanet->GetIChildPtr() : nullptr;
    const bool isCentral = pCentralStar != nullptr && pChild != nullptr && pChild->GetStar() == pCentralStar;
    switch (attackType)
    {
        case AttackMissionType::AttackPlanet:
            return isCentral ? 11.0f : 10.0f;
        case AttackMissionType::DefendPlanet:
            return 15.0f;
        case AttackMissionType::ClearOrbit:
            // Enemies over an owned planet are more urgent than those elsewhere, so clearing rates
            // 14 here, just under the 15 for defence.
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet) == player.GetIndex())
            {
                return 14.0f;
            }
            return isCentral ? 11.0f : 10.0f;
        case AttackMissionType::ClearOrbitForCaptureResources:
        case AttackMissionType::ClearOrbitForColonize:
            return isCentral ? 13.0f : 12.0f;
        case AttackMissionType::AllyRequestAttackPlanet:
        case AttackMissionType::AllyRequestDefendPlanet:
        case AttackMissionType::AttackQuest:
            return 16.0f;
        default:
            ASSERT(false);
            return -1.0f;
    }
}

// Tells whether A must come before B. False also covers ties, so the sort leaves such pairs in the
// order they were gathered.
bool PlayerAttackAI::IsTargetPreferredTo(const Entity* pA, int playerIndex, int attackType, const Entity* pB)
{
    const Entity* const pPlanetA = GetCandidatePlanet(pA);
    const Entity* const pPlanetB = GetCandidatePlanet(pB);
    // The same planet may come once as itself and once through its mission; neither then goes
    // before the other.
    if (pPlanetA == pPlanetB)
    {
        return false;
    }
    const IPlayer* const pOwnerA = GetPlanetOwnerPlayer(pPlanetA);
    // Only A's owner is tested. A raider's planet is never preferred, but when it is B the usual
    // comparison decides.
    if (pOwnerA != nullptr && pOwnerA->IsPirateRaider())
    {
        return false;
    }
    ASSERT_TEXT(pPlanetA != nullptr && pPlanetB != nullptr, L"pPlanet1 != 0 && pPlanet2 != 0");
    if (pPlanetA == nullptr || pPlanetB == nullptr)
    {
        return false;
    }
    switch (attackType)
    {
        case AttackMissionType::AttackPlanet:
        case AttackMissionType::ClearOrbit:
        case AttackMissionType::ClearOrbitForCaptureResources:
        case AttackMissionType::ClearOrbitForColonize:
            // The weaker defended target goes first: with strengths 20 and 50 seen, the planet
            // with 20 is preferred. One without a view counts as 0.
            return GetEnemyStrengthSeen(playerIndex, pPlanetB) > GetEnemyStrengthSeen(playerIndex, pPlanetA);
        case AttackMissionType::DefendPlanet:
        {
            const bool isHomeA = IsHomeworld(pPlanetA);
            const bool isHomeB = IsHomeworld(pPlanetB);
            ASSERT_TEXT(!(isHomeA && isHomeB), L"!(isPlanet1Homeworld && isPlanet2Homeworld)");
            // The homeworld goes ahead whatever the populations are; those decide only between two
            // other planets, the larger first.
            if (isHomeA || isHomeB)
            {
                return isHomeA && !isHomeB;
            }
            const PlayerOrbitBodyInfo* const pViewA = GetAttackView(playerIndex, pPlanetA);
            const PlayerOrbitBodyInfo* const pViewB = GetAttackView(playerIndex, pPlanetB);
            const float populationA = pViewA != nullptr ? pViewA->GetLastDetectedMaxPopulation() : 0.0f;
            const float populationB = pViewB != nullptr ? pViewB->GetLastDetectedMaxPopulation() : 0.0f;
            return populationA > populationB;
        }
        default:
            ASSERT_TEXT(false, L"false");
            return false;
    }
}

// Judges a planet by the player's relation to it, the attackable enemies seen there and the
// purpose. Relations have three cases: enemy, at peace, and neither of the two, which is why the
// second branch still tests isAtPeace.
bool PlayerAttackAI::IsAttackTargetValid(const IPlayer& player, const Entity* pPlanet, int attackType)
{
    if (pPlanet == nullptr)
    {
        return false;
    }
    const bool isEnemy = player.IsEnemy(pPlanet);
    const bool isAtPeace = player.IsAtPeaceWithEntity(pPlanet);
    const bool isAttackable = HasAttackableEnemySeen(player.GetIndex(), pPlanet);
    const Entity* const pAllyMission = player.GetAllyRequestManager().GetMission();
    // For an ally's request, the planet must be the target of the mission the request manager
    // currently holds.
    const bool isAllyTarget = pAllyMission != nullptr && pAllyMission->GetIMissionPtr()->GetTarget() == pPlanet;
    bool isValid = false;
    if (isEnemy)
    {
        // An enemy's planet can be attacked without any ships seen there, while clearing its orbit
        // needs an attackable enemy in view. It is never valid to defend or to clear for
        // colonizing.
        switch (attackType)
        {
            case AttackMissionType::AttackPlanet:
                isValid = true;
                break;
            case AttackMissionType::ClearOrbit:
            case AttackMissionType::ClearOrbitForCaptureResources:
                isValid = isAttackable;
                break;
            case AttackMissionType::AllyRequestAttackPlanet:
                isValid = isAllyTarget;
                break;
            default:
                isValid = false;
                break;
        }
    }
    else
    {
        switch (attackType)
        {
            case AttackMissionType::AttackPlanet:
                isValid = isAttackable || !isAtPeace;
                break;
            case AttackMissionType::DefendPlanet:
                // A star cannot be defended, and a planet not at peace with the player only if one
                // of its modules stands there.
                if (pPlanet->GetIPlanetPtr() == nullptr || (!isAtPeace && !OwnsModuleAt(player, pPlanet)))
                {
                    isValid = false;
                }
                else
                {
                    // With peace, enemies must be in view. Without it, the module found above is
                    // enough, as !isAtPeace is already true.
                    isValid = isAttackable || !isAtPeace;
                }
                break;
            case AttackMissionType::ClearOrbit:
                isValid = isAttackable;
                break;
            case AttackMissionType::ClearOrbitForCaptureResources:
                isValid = isAttackable && HasMissionOn(player, pPlanet, MissionType::CaptureResources);
                break;
            case AttackMissionType::ClearOrbitForColonize:
                // With a colonize mission on the planet, lack of peace is enough even when no
                // enemy is seen; without the mission, both peace and a visible enemy are required.
                if (HasMissionOn(player, pPlanet, MissionType::Colonize))
                {
                    isValid = isAttackable || !isAtPeace;
                }
                else
                {
                    isValid = isAtPeace && isAttackable;
                }
                break;
            case AttackMissionType::AllyRequestAttackPlanet:
                isValid = !isAtPeace && isAttackable;
                break;
            case AttackMissionType::AllyRequestDefendPlanet:
                isValid = isAllyTarget;
                break;
            default:
                isValid = false;
                break;
        }
    }
    // The route test comes last because it may run a path search for each owned planet; an invalid
    // target skips it.
    return isValid && static_cast<const PlayerAI&>(player).IsReachable(pPlanet);
}

void PlayerAttackAI::ManageIdleFrigates()
{
    IPlayer& player = static_cast<IPlayer&>(m_PlayerAI);
    const int playerIndex = player.GetIndex();
    // A copy is walked, so the loop stays valid even if a command changes the player's list of
    // frigates.
    std::vector<Entity*> frigates = AttackCandidatesToVector(player.GetOwnedFrigates());
    for (Entity* const pFrigate : frigates)
    {
        // Frigates on a mission are left alone, as orders from here would cut across the mission's
        // own.
        if (IDamage::IsEntityDead(pFrigate) || IMissionRosterMember::GetMissionOf(pFrigate) != nullptr)
        {
            continue;
        }
        if (IAttacker* const pAttacker = pFrigate->GetIAttackerPtr())
        {
            // This comes before the tests below, so idle warships also stop attacking on their
            // own, although they get no retreat order here.
            pAttacker->SetAutoAttackRange(AutoAttackRange::None);
        }
        const Entity* const pWell = IChild::GetEntityOrbitBody(pFrigate);
        // Warships, ships unable to jump and ships in no well are passed over; a retreat already
        // under way is then neither repeated nor stopped.
        if (Mission_AttackPlanet::IsAttackFleetShip(pFrigate, false, false, false, false) ||
            !IHyperspace::CanEntityHyperspace(pFrigate) || pWell == nullptr)
        {
            continue;
        }
        bool isThreatened = false;
        // At a planet the last detected enemy strength decides. Elsewhere, as at a star, the
        // frigate must have been damaged recently, so merely seeing enemies there does not send it
        // away.
        if (pWell->GetIPlanetPtr() != nullptr)
        {
            isThreatened = GetEnemyStrengthSeen(playerIndex, pWell) != 0.0f;
        }
        else
        {
            const IDamage* const pDamage = pFrigate->GetIDamagePtr();
            isThreatened = pDamage != nullptr && pDamage->WasDamagedRecently();
        }
        const IOrder* const pOrder = pFrigate->GetIOrderPtr();
        if (isThreatened)
        {
            // A frigate already retreating gets no second order, which keeps the command from
            // being sent again at each update while the threat lasts.
            if (pOrder == nullptr || pOrder->GetCurrentOrderType() != OrderType::Retreat)
            {
                AICommands::Retreat(playerIndex, pFrigate);
            }
        }
        else if (pOrder != nullptr && pOrder->GetCurrentOrderType() == OrderType::Retreat)
        {
            // The threat is gone or the frigate has reached a quiet well, so the retreat ends
            // here. Other orders are not touched.
            AICommands::Stop(playerIndex, pFrigate);
        }
    }
}

} // namespace Yarv
