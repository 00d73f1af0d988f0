/*
 * Plans and orders the ships of a computer player. Update rebuilds the priority list from the
 * player's missions, planets and fleets, and OnTurnStart refills the extra list when the priority
 * list is empty. ProcessTurn then orders from the front of the priority list and reaches the extra
 * list once that is empty and no planner asks for priority. The lists hold reference entities,
 * which stand for ship types and not for built ships. Planning draws from the one simulation
 * stream, so the number and order of the draws are part of the result.
 */
#include "Kt/AI/BuildShipsAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/Types/AddCapitalShipRequestCommand.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/ChangeCapitalShipQueuedPurchasedLevelCommand.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <vector>

namespace Yarv
{

namespace
{

// Reinforcements are planned while three quarters of the fleet supply exceed what ships use, until
// the planned fleet outmatches the enemy at the target by the ratio and destroys it in the time.
constexpr float FLEET_SUPPLY_SHARE_FOR_REINFORCEMENTS = 0.75f;
constexpr float REINFORCEMENT_STRENGTH_RATIO = 1.5f;
constexpr float REINFORCEMENT_TIME_TO_KILL = 300.0f;
// However the fight looks, one plan holds no more ships than this: an enemy no fleet of the race
// can outmatch ends the search instead of running it forever.
constexpr int MAX_PLANNED_REINFORCEMENTS = 100;
// Mine sweepers and anti-module frigates are planned up to this many times one's fleet supply.
constexpr float ANTI_MINE_CAP_SUPPLY_FACTOR = 5.0f;
constexpr float ANTI_MODULE_CAP_SUPPLY_FACTOR = 10.0f;

// Two build pages and the frigates on neither.
constexpr int MAX_FRIGATE_TYPES = 3 * GroupedEntityDefNames::MAX_NAMES;

// Appends the types of one name list that have the role, so a caller can gather several lists into
// one result. Without an active entity system the loop ends before its first step and the result
// stays as it was.
void AddBuildShipsFrigatesOfRole(const GroupedEntityDefNames& names, FrigateRoleType::Enum role,
                                 FixedVector<const Entity*, MAX_FRIGATE_TYPES>& result)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    for (int i = 0; i < names.Size() && pEntitySystem != nullptr; ++i)
    {
        const Entity* const pRef = pEntitySystem->GetEntityRef(names[i]);
        if (CombatRules::IsFrigateOfRole(pRef, role))
        {
            result.TryPushBack(pRef);
        }
    }
}

} // namespace

// Looks through both build pages and the frigates on neither and tests each type's role itself,
// while ChooseFrigateOfRole relies on the race's own group for the role. It draws from the stream
// the caller passes, not from the simulation stream. Null means that there is no player part or
// that no type has the role.
const Entity* BuildShipsAI::GetRandomFrigateRefOfRole(const Entity* pPlayer, FrigateRoleType::Enum role,
                                                      RandomStream& stream)
{
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pIPlayer == nullptr)
    {
        return nullptr;
    }
    const PlayerDefEntities& buildable = pIPlayer->GetDef().entities;
    FixedVector<const Entity*, MAX_FRIGATE_TYPES> candidates;
    AddBuildShipsFrigatesOfRole(buildable.GetFrigatePage(0), role, candidates);
    AddBuildShipsFrigatesOfRole(buildable.GetFrigatePage(1), role, candidates);
    AddBuildShipsFrigatesOfRole(buildable.GetFrigatesNotOnPage(), role, candidates);
    if (candidates.Size() == 0)
    {
        return nullptr;
    }
    // A single type needs no draw, which keeps the stream untouched for the races that have one.
    return candidates.Size() == 1 ? candidates[0] : candidates[stream.GetIndex(candidates.Size())];
}

} // namespace Yarv

namespace Yarv
{

namespace
{

// Several wanted counts below are tied to missions: one scout is wanted per Explore mission, for
// example, while a mine layer or star base constructor needs at least one mission of its kind.
int CountShipPlannerMissions(const IPlayer& player, MissionType::Enum type)
{
    EntityList missions;
    player.GetMissionManagement().GetMissionsOfType(type, missions);
    return missions.Size();
}

int CountOwnedFrigatesOfRole(const IPlayer& player, FrigateRoleType::Enum role)
{
    EntityList frigates;
    player.GetOwnedFrigatesWithRole(role, frigates);
    return frigates.Size();
}

// Fetches the type as it stands for this player, by passing the player's index along with the
// name. Callers must expect null, which is what comes back without an active entity system.
const Entity* GetShipRefOfPlayer(const EntityDefName& name, int playerIndex)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    return pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(name, playerIndex) : nullptr;
}

// The result points into the ship's own definition, so the caller must not keep it longer than the
// reference entity. Null means the entity is neither a capital ship nor a frigate, and callers
// treat that as having no research to wait for.
const ResearchPrerequisites* GetShipPrerequisites(const Entity& shipRef)
{
    if (const ICapitalShip* const pShip = shipRef.GetICapitalShipPtr())
    {
        return &pShip->GetDefinition().prerequisites;
    }
    if (const IFrigate* const pFrigate = shipRef.GetIFrigatePtr())
    {
        return &pFrigate->GetDefinition().prerequisites;
    }
    return nullptr;
}

using ShipFilter = std::function<bool(const Entity&)>;

// A frigate type of the role from the race's group for it that passes the filter (when given), drawn
// uniformly; null when the race has none.
const Entity* ChooseFrigateOfRole(const IPlayer& player, FrigateRoleType::Enum role,
                                  const ShipFilter& filter = ShipFilter())
{
    FixedVector<const Entity*, GroupedEntityDefNames::MAX_NAMES> candidates;
    const GroupedEntityDefNames& names = player.GetDef().entities.GetFrigatesOfRole(role);
    for (int i = 0; i < names.Size(); ++i)
    {
        const Entity* const pRef = GetShipRefOfPlayer(names[i], player.GetIndex());
        if (pRef != nullptr && (!filter || filter(*pRef)))
        {
            candidates.TryPushBack(pRef);
        }
    }
    // Returning here leaves the stream untouched. With one candidate a number is still drawn,
    // unlike in GetRandomFrigateRefOfRole, so a shortcut for a single type would shift every later
    // draw of the simulation.
    if (candidates.Size() == 0)
    {
        return nullptr;
    }
    return candidates[BuildLists::PickIndex(BuildLists::SimulationStream().GetUnitFloat(), candidates.Size())];
}

// Every capital ship type of the race has the same chance, whether or not its research is done. A
// type still lacking research can therefore head the priority list, where BuildFromList holds it
// until the prerequisites are met.
const Entity* ChooseCapitalShip(const IPlayer& player)
{
    FixedVector<const Entity*, GroupedEntityDefNames::MAX_NAMES> candidates;
    const GroupedEntityDefNames& names = player.GetDef().entities.GetCapitalShipInfo();
    for (int i = 0; i < names.Size(); ++i)
    {
        if (const Entity* const pRef = GetShipRefOfPlayer(names[i], player.GetIndex()))
        {
            candidates.TryPushBack(pRef);
        }
    }
    if (candidates.Size() == 0)
    {
        return nullptr;
    }
    return candidates[BuildLists::PickIndex(BuildLists::SimulationStream().GetUnitFloat(), candidates.Size())];
}

// The player's missions of type AttackPlanet whose attack-planet part passes the test.
int CountAttackMissions(const IPlayer& player, const std::function<bool(const IMissionAttackPlanet&)>& test)
{
    EntityList missions;
    player.GetMissionManagement().GetMissionsOfType(MissionType::AttackPlanet, missions);
    int count = 0;
    for (EntityList::ConstIterator it = missions.Begin(); it != missions.End(); ++it)
    {
        const IMissionAttackPlanet* const pAttack = (*it)->GetIMissionAttackPlanetPtr();
        ASSERT_TEXT(pAttack != nullptr, L"attackMission->GetIMissionAttackPlanetPtr() != 0");
        // A mission without the attack part counts as 0, and the test is not called for it.
        count += pAttack != nullptr && test(*pAttack) ? 1 : 0;
    }
    return count;
}

// An attack (not a defence) on a planet the player's enemy owns, with its roster complete or its
// fleet still assembling or launching: it will need siege frigates to bring the planet down.
bool IsSiegeWanted(const IPlayer& player, const IMissionAttackPlanet& attack)
{
    const int type = attack.GetAttackType();
    if (type != AttackMissionType::AttackPlanet && type != AttackMissionType::AllyRequestAttackPlanet)
    {
        return false;
    }
    // The target must be a planet with an owner: an owner index below 0 rules out unowned planets
    // before the enemy test is reached.
    const Entity* const pTarget = attack.GetOwner()->GetIMissionPtr()->GetTarget();
    if (pTarget == nullptr || pTarget->GetIPlanetPtr() == nullptr ||
        IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget) < 0 || !player.IsEnemy(pTarget))
    {
        return false;
    }
    return attack.IsAttackRosterComplete() || attack.IsAssemblingForLaunch() || attack.IsLaunching();
}

// Separates a shortage of credits, metal or crystal from the other refusals. BuildFromList keeps
// the turn for the first kind, since saving up can cure it, and passes the turn on for the rest.
bool IsShipOrderWaitingForMoney(CanRequestShipStatus::Enum status)
{
    return status == CanRequestShipStatus::NotEnoughCredits || status == CanRequestShipStatus::NotEnoughMetal ||
           status == CanRequestShipStatus::NotEnoughCrystal;
}

} // namespace

bool BuildShipsAI::IsCapitalShipRef(const Entity& shipRef)
{
    return shipRef.GetICapitalShipPtr() != nullptr;
}

float BuildShipsAI::GetSupplyCost(const Entity& shipRef, int playerIndex)
{
    return IShipBuilder::GetShipSupplyCost(shipRef.GetEntityDef()->GetName(), playerIndex, IsCapitalShipRef(shipRef));
}

// Asks the first owned planet that can build ships, since the price lookup belongs to the builder.
// The capital ship name goes in the first argument and the frigate name in the second, with the
// other left as none. If no planet has a ship builder, the definition's base price is used, and an
// entity that is neither kind of ship gets a default Price.
Price BuildShipsAI::GetShipPrice(const IPlayer& player, const Entity& shipRef)
{
    const bool isCapitalShip = IsCapitalShipRef(shipRef);
    const EntityDefName& type = shipRef.GetEntityDef()->GetName();
    const EntityDefName none;
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        if (const IShipBuilder* const pBuilder = (*it)->GetIShipBuilderPtr())
        {
            return isCapitalShip ? pBuilder->GetShipPrice(type, none, player.GetIndex(), false)
                                 : pBuilder->GetShipPrice(none, type, player.GetIndex(), false);
        }
    }
    if (const ICapitalShip* const pShip = shipRef.GetICapitalShipPtr())
    {
        return pShip->GetDefinition().basePrice;
    }
    const IFrigate* const pFrigate = shipRef.GetIFrigatePtr();
    return pFrigate != nullptr ? pFrigate->GetDefinition().basePrice : Price();
}

// Decides whether a type is worth planning although its research may not be finished. Only the
// first unmet prerequisite is judged: its tier must be within the future tier of its field, or the
// subject must already have a level. With a future tier of 2, a tier 3 subject at level 0 is
// refused, while the same subject at level 1 is accepted. True therefore doesn't mean the ship can
// be ordered now.
bool BuildShipsAI::IsResearchAcceptable(const IPlayer& player, const Entity& shipRef)
{
    const ResearchPrerequisites* const pPrerequisites = GetShipPrerequisites(shipRef);
    if (pPrerequisites == nullptr || player.ArePrerequisitesMet(*pPrerequisites, false, false))
    {
        return true;
    }
    const Entity* const pUnmet = player.FindFirstUnmetPrerequisite(*pPrerequisites);
    const IResearchSubject* const pSubject = pUnmet != nullptr ? pUnmet->GetIResearchSubjectPtr() : nullptr;
    if (pSubject == nullptr)
    {
        return false;
    }
    return pSubject->GetDefinition().tier <= player.GetFutureTier(pSubject->GetResearchField()) ||
           pSubject->GetCurrentLevel(true) > 0;
}

// A player with no capital ship, owned or queued, wants one at once, before slots or the build
// AI's consent are looked at. After that ships come one at a time: nothing may be queued, a slot
// must be free, CanAddCapitalShip must agree, and each owned ship must have reached experience
// level 2. A fleet at levels 4 and 1 thus waits for the second ship.
bool BuildShipsAI::WantsCapitalShip() const
{
    const IPlayer& player = GetPlayer();
    const EntityList& owned = player.GetOwnedCapitalShips();
    const int queued = player.GetNumCapitalShipRequests();
    if (owned.Size() == 0 && queued == 0)
    {
        return true;
    }
    if (queued > 0 || player.GetAvailableCapitalShipSlots(false, UISimulationContext::Simulation) <= 0 ||
        !m_BuildAI.CanAddCapitalShip())
    {
        return false;
    }
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End(); ++it)
    {
        const ICapitalShip* const pShip = (*it)->GetICapitalShipPtr();
        if (pShip != nullptr && pShip->GetExperienceLevel() < 2)
        {
            return false;
        }
    }
    return true;
}

// Returns how many more frigates of the role to plan, never below 0. Most cases set a target from
// which the owned and queued frigates are taken at the end; the cases that return early do their
// own counting. The function is const but can still draw from the simulation stream through
// ChooseFrigateOfRole, so an extra call changes later random choices.
int BuildShipsAI::GetWantedFrigateCount(FrigateRoleType::Enum role, bool isPriority) const
{
    const IPlayer& player = GetPlayer();
    const int planets = player.GetOwnedPlanets().Size();
    const int owned = CountOwnedFrigatesOfRole(player, role);
    const int queued = player.GetNumFrigateRequestsOfRole(role);
    int wanted = 0;
    switch (role)
    {
        case FrigateRoleType::Scout:
            if (isPriority)
            {
                wanted = CountShipPlannerMissions(player, MissionType::Explore);
                // A race may use its scouts to capture resources. The capturer type is drawn and
                // tested for the Scout role; if it has it, each CaptureResources mission adds one
                // scout. With 2 Explore and 1 CaptureResources missions the target is then 3,
                // otherwise 2.
                const Entity* const pCapturer = ChooseFrigateOfRole(player, FrigateRoleType::ResourceCapturer);
                if (CombatRules::IsFrigateOfRole(pCapturer, FrigateRoleType::Scout))
                {
                    wanted += CountShipPlannerMissions(player, MissionType::CaptureResources);
                }
            }
            else
            {
                wanted =
                    CountAttackMissions(player, [](const IMissionAttackPlanet& attack) { return attack.WantsScout(); });
            }
            break;
        case FrigateRoleType::Colony:
            if (isPriority)
            {
                // One colony frigate is the target below four planets and two from four on. One
                // more is added, however many CaptureResources missions run, when the drawn
                // capturer type is itself a colony frigate.
                wanted = 1 + (planets >= 4 ? 1 : 0);
                const Entity* const pCapturer = ChooseFrigateOfRole(player, FrigateRoleType::ResourceCapturer);
                if (CombatRules::IsFrigateOfRole(pCapturer, FrigateRoleType::Colony) &&
                    CountShipPlannerMissions(player, MissionType::CaptureResources) > 0)
                {
                    ++wanted;
                }
            }
            else
            {
                // The root is cut to a whole number and capped: 1 to 3 planets give 1, 4 or more
                // give 2, and none give 0.
                wanted = std::min(2, static_cast<int>(Math::Sqrt(static_cast<float>(planets))));
            }
            break;
        case FrigateRoleType::Siege:
            if (CountAttackMissions(player, [&player](const IMissionAttackPlanet& attack)
                                    { return IsSiegeWanted(player, attack); }) > 0)
            {
                // The target grows with the root of the planet count and not with the number of
                // attacks: 10 planets give 3 siege frigates whether one attack wants them or four.
                // A player without planets still gets a target of 1.
                wanted = planets > 0 ? static_cast<int>(Math::Sqrt(static_cast<float>(planets))) : 1;
            }
            break;
        case FrigateRoleType::Support:
            // Support frigates are added only to a fleet that already has one, at one per five
            // capital ships and combat frigates. With 3 capital ships, 22 combat frigates and 2
            // support frigates this gives 25 / 5 - 2 = 3.
            if (!isPriority && owned > 0)
            {
                EntityList combat;
                player.GetOwnedCombatFrigates(combat);
                return std::max(0, (player.GetOwnedCapitalShips().Size() + combat.Size()) / 5 - owned);
            }
            return 0;
        case FrigateRoleType::StarBaseConstructor:
            if (CountShipPlannerMissions(player, MissionType::BuildStarBase) == 0)
            {
                return 0;
            }
            if (isPriority)
            {
                // The priority list asks for one constructor at a time, and only while star bases
                // number fewer than a third of the planets, with at least one allowed. Seven
                // planets give a limit of 2, so a player with one star base still gets a
                // constructor and a player with two does not. The extra list goes further, up to
                // one star base or constructor per planet.
                return owned == 0 && queued == 0 && player.GetOwnedStarBases().Size() < std::max(1, planets / 3) ? 1
                                                                                                                 : 0;
            }
            return owned + queued + player.GetOwnedStarBases().Size() < planets ? 1 : 0;
        case FrigateRoleType::MineLayer:
            return CountShipPlannerMissions(player, MissionType::BuildMines) > 0 && owned == 0 && queued == 0 ? 1 : 0;
        case FrigateRoleType::Envoy:
        {
            // Envoys for the foster target, more as the player grows, never more than its planets.
            const PlayerDiplomacyAI& diplomacy = player.GetDiplomacyAI();
            const int fosterIndex = diplomacy.GetFosterTargetIndex();
            const PlayerSystem* const pPlayers = player.GetPlayerSystem();
            // The index is checked against the player count before the lookup, so a negative
            // foster index, or one past the end, means no foster target and no envoys.
            const Entity* const pFoster =
                pPlayers != nullptr && fosterIndex >= 0 && fosterIndex < pPlayers->GetPlayerCount()
                    ? pPlayers->GetAnyPlayer(fosterIndex)
                    : nullptr;
            if (pFoster == nullptr || !player.GetBuildAI().GetResearchAI().AreEnvoyResearchesComplete() ||
                diplomacy.GetPeacePartnerCount() < 1 || diplomacy.GetPlayersRemaining() <= 2)
            {
                return 0;
            }
            // The first test that passes decides, so the order from 80 down to 20 matters: with 20
            // tested first, a player who also passes 80 would stop at 2 envoys.
            int needed = player.IsReadyToExpand(4, 80.0f)   ? 8
                         : player.IsReadyToExpand(4, 50.0f) ? 5
                         : player.IsReadyToExpand(4, 20.0f) ? 2
                                                            : 0;
            if (needed == 0)
            {
                return 0;
            }
            // A player who passes the 50 test but not the 80 test needs 5 envoys. If the foster
            // target owns 3 planets this drops to 3, and with 1 envoy owned and 1 queued the
            // function returns 1.
            needed = std::min(needed, pFoster->GetIPlayerPtr()->GetOwnedPlanets().Size());
            ASSERT_TEXT(owned <= 8, L"ownedEnvoys.Size() <= 8");
            ASSERT_TEXT(needed <= 8, L"numNeeded <= 8");
            wanted = needed;
            break;
        }
        default:
            return 0;
    }
    return std::max(0, wanted - owned - queued);
}

// The count is taken once, before the loop, because types in the planner's lists are not part of
// the owned or queued numbers. Each place draws its own type, so a role with several types can
// give a mixture. A type whose research is not acceptable leaves its place empty and is not drawn
// again, so fewer than the wanted number may be added.
void BuildShipsAI::AddFrigatesOfRole(FrigateRoleType::Enum role, bool isPriority, BuildRefList& list)
{
    const IPlayer& player = GetPlayer();
    const int count = GetWantedFrigateCount(role, isPriority);
    for (int i = 0; i < count; ++i)
    {
        const Entity* const pRef = ChooseFrigateOfRole(player, role);
        if (pRef != nullptr && IsResearchAcceptable(player, *pRef))
        {
            list.push_back(pRef);
        }
    }
}

// The cap is the factor times the supply cost of one type drawn from the role: at a cost of 4,
// mine sweepers stop at 20 and anti-module frigates at 40. If the race has no such type the cap is
// 0, which no planned value can be below, so the role is not picked as a counter. Other roles have
// no cap and need no draw.
float BuildShipsAI::GetCounterRoleCap(const IPlayer& player, FrigateRoleType::Enum role)
{
    float factor = 0.0f;
    if (role == FrigateRoleType::AntiMine)
    {
        factor = ANTI_MINE_CAP_SUPPLY_FACTOR;
    }
    else if (role == FrigateRoleType::AntiModule)
    {
        factor = ANTI_MODULE_CAP_SUPPLY_FACTOR;
    }
    else
    {
        return FLT_MAX;
    }
    const Entity* const pRef = ChooseFrigateOfRole(player, role);
    return pRef != nullptr ? factor * GetSupplyCost(*pRef, player.GetIndex()) : 0.0f;
}

// Holds the planner to the ships the mission itself would take into its fleet, given what it wants
// at the moment, so that reinforcements are not bought for a mission that would leave them out.
bool BuildShipsAI::IsAcceptedByMission(const IPlayer& player, const IMissionAttackPlanet& attack, const Entity& shipRef)
{
    return Mission_AttackPlanet::IsAttackFleetShip(&shipRef, attack.WantsBombers(), attack.WantsScout(),
                                                   attack.WantsAntiModule(), attack.WantsAntiMine()) &&
           IsResearchAcceptable(player, shipRef);
}

// Picks one ship to add to the plan. Each counter role the constants list against a fleet role
// yields a candidate while its planned value is below both the enemy's value in that fleet role
// and the role's own cap. A role that counters several fleet roles can enter several times, which
// raises its chance in the final draw. Null means that no frigate of the race is accepted by the
// mission.
const Entity* BuildShipsAI::ChooseCounterShip(const IPlayer& player, const IMissionAttackPlanet& attack,
                                              const FleetInfo& planned, const FleetInfo& enemy)
{
    const ShipFilter accepts = [&player, &attack](const Entity& shipRef)
    { return IsAcceptedByMission(player, attack, shipRef); };
    // Both caps are worked out once, before the loops. Each call to GetCounterRoleCap may draw a
    // type, so calling it inside the loops would use up more random numbers and could let the cap
    // change from one row to the next.
    const float antiMineCap = GetCounterRoleCap(player, FrigateRoleType::AntiMine);
    const float antiModuleCap = GetCounterRoleCap(player, FrigateRoleType::AntiModule);
    std::vector<const Entity*> candidates;
    for (int fleetRole = 0; fleetRole < FleetRoleType::Count; ++fleetRole)
    {
        const GameplayConstantsSystem::TargetTypeCounterData::Row& counters =
            g_GameplayConstantsSystem.GetTargetTypeCounters(fleetRole);
        const float enemyValue = enemy.GetRoleValue(static_cast<FleetRoleType::Enum>(fleetRole));
        for (int i = 0; i < counters.Size(); ++i)
        {
            const FrigateRoleType::Enum counterRole = static_cast<FrigateRoleType::Enum>(counters[i]);
            const float cap = counterRole == FrigateRoleType::AntiMine     ? antiMineCap
                              : counterRole == FrigateRoleType::AntiModule ? antiModuleCap
                                                                           : FLT_MAX;
            const float plannedValue = planned.GetFrigateRoleValue(counterRole);
            // Against an enemy value of 12, a counter role planned at 8 still qualifies, and one
            // at 12 is enough. The comparison is strict, so a fleet role the enemy lacks calls for
            // no counter.
            if (plannedValue < cap && plannedValue < enemyValue)
            {
                if (const Entity* const pRef = ChooseFrigateOfRole(player, counterRole, accepts))
                {
                    candidates.push_back(pRef);
                }
            }
        }
    }
    // No counter is called for, or none is available, so any frigate type the mission accepts will
    // do. This keeps the plan growing when the counters are matched but the fleet is still too
    // weak or too slow to win.
    if (candidates.empty())
    {
        const PlayerDefEntities& buildable = player.GetDef().entities;
        for (const GroupedEntityDefNames* pNames :
             {&buildable.GetFrigatePage(0), &buildable.GetFrigatePage(1), &buildable.GetFrigatesNotOnPage()})
        {
            for (int i = 0; i < pNames->Size(); ++i)
            {
                const Entity* const pRef = GetShipRefOfPlayer((*pNames)[i], player.GetIndex());
                if (pRef != nullptr && accepts(*pRef))
                {
                    candidates.push_back(pRef);
                }
            }
        }
    }
    if (candidates.empty())
    {
        return nullptr;
    }
    return candidates[static_cast<size_t>(
        BuildLists::PickIndex(BuildLists::SimulationStream().GetUnitFloat(), static_cast<int>(candidates.size())))];
}

// Plans for one attack only, the first whose roster is incomplete. It starts from the ships
// already in the roster and adds one at a time, choosing each against the fleet planned so far,
// until the fight looks won, no ship fits or the limit is reached. Only a random part of that plan
// goes into the list, and the plan is made afresh at each call.
void BuildShipsAI::AddReinforcements(BuildRefList& list)
{
    const IPlayer& player = GetPlayer();
    EntityList missions;
    player.GetMissionManagement().GetMissionsOfType(MissionType::AttackPlanet, missions);
    const Entity* pMission = nullptr;
    for (EntityList::ConstIterator it = missions.Begin(); it != missions.End() && pMission == nullptr; ++it)
    {
        if (!(*it)->GetIMissionPtr()->IsRosterComplete())
        {
            pMission = *it;
        }
    }
    if (pMission == nullptr)
    {
        return;
    }
    const IMissionAttackPlanet* const pAttack = pMission->GetIMissionAttackPlanetPtr();
    ASSERT_TEXT(pAttack != nullptr, L"attackMission->GetIMissionAttackPlanetPtr() != 0");
    if (pAttack == nullptr)
    {
        return;
    }
    const IMission& mission = *pMission->GetIMissionPtr();
    const Entity* const pPlayerEntity = player.GetOwner();
    FleetInfo planned;
    const EntityList& roster = mission.GetRoster();
    for (EntityList::ConstIterator it = roster.Begin(); it != roster.End(); ++it)
    {
        planned.AddEntity(*it, (*it)->GetGalaxy(), false, pPlayerEntity, true);
    }
    const IOrbitBody* const pTargetBody =
        mission.GetTarget() != nullptr ? mission.GetTarget()->GetIOrbitBodyPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pView =
        pTargetBody != nullptr ? pTargetBody->GetPlayerOrbitBodyInfo(player.GetIndex()) : nullptr;
    // The plan uses the enemy fleet as this player last detected it, not as it is now. Without a
    // target body or a view of it, the enemy is an empty FleetInfo.
    const FleetInfo enemy = pView != nullptr ? pView->GetLastDetectedFleetInfoOfEnemyEntities() : FleetInfo();
    const Galaxy* const pGalaxy = pPlayerEntity->GetGalaxy();
    BuildRefList planShips;
    while (static_cast<int>(planShips.size()) < MAX_PLANNED_REINFORCEMENTS)
    {
        // Both conditions must hold: a fleet at twice the enemy's strength that would need 400 to
        // destroy it keeps growing. The test comes before the choice, so a roster that is already
        // strong enough adds nothing.
        if (Mission_AttackPlanet::GetSuperiority(planned, enemy) > REINFORCEMENT_STRENGTH_RATIO &&
            FleetInfo::GetTimeToDestroy(planned, enemy.GetCombatHitPoints()) <= REINFORCEMENT_TIME_TO_KILL)
        {
            break;
        }
        const Entity* const pShip = ChooseCounterShip(player, *pAttack, planned, enemy);
        if (pShip == nullptr)
        {
            break;
        }
        // The ship has to be counted at once, since the next ChooseCounterShip call compares these
        // planned values with the enemy's and with the caps.
        planned.AddEntity(pShip, pGalaxy, true, pPlayerEntity, false);
        planShips.push_back(pShip);
    }
    // Shuffling before the cut makes the kept ships a random sample of the whole plan instead of
    // its first picks. With 12 planned ships and a build weight of 4, any 4 of the 12 are added.
    BuildLists::Shuffle(planShips, BuildLists::SimulationStream());
    // A negative weight must become 0 before the cast, as it would otherwise turn into a huge
    // unsigned number and the whole plan would be kept.
    const size_t count =
        std::min(planShips.size(), static_cast<size_t>(std::max(0, player.GetBuildWeight(BuildWeightKind::BuildShip))));
    list.insert(list.end(), planShips.begin(), planShips.begin() + static_cast<std::ptrdiff_t>(count));
}

// The order of the steps is the order of buying, because BuildFromList works from the front: the
// capital ship first, then the roles as listed, then reinforcements. A head that can't be ordered
// yet holds back everything behind it.
void BuildShipsAI::BuildPriorityList()
{
    m_PriorityBuildList.clear();
    if (WantsCapitalShip())
    {
        if (const Entity* const pRef = ChooseCapitalShip(GetPlayer()))
        {
            m_PriorityBuildList.push_back(pRef);
        }
    }
    for (const FrigateRoleType::Enum role :
         {FrigateRoleType::Scout, FrigateRoleType::Colony, FrigateRoleType::Siege, FrigateRoleType::StarBaseConstructor,
          FrigateRoleType::MineLayer, FrigateRoleType::Envoy})
    {
        AddFrigatesOfRole(role, true, m_PriorityBuildList);
    }
    const IPlayer& player = GetPlayer();
    // With a maximum supply of 400 the limit is 300: at 299 used, reinforcements are planned, and
    // at 300 they are not.
    if (FLEET_SUPPLY_SHARE_FOR_REINFORCEMENTS * player.GetMaxSupplySlots(false) >
        player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation))
    {
        AddReinforcements(m_PriorityBuildList);
    }
}

// These ships have no order of importance, so the list is shuffled after it is filled and no role
// is favoured by its place. Reinforcements are planned here without the supply share test that
// BuildPriorityList makes.
void BuildShipsAI::BuildExtraList()
{
    m_ExtraBuildList.clear();
    for (const FrigateRoleType::Enum role :
         {FrigateRoleType::Scout, FrigateRoleType::Colony, FrigateRoleType::Siege, FrigateRoleType::Support,
          FrigateRoleType::StarBaseConstructor, FrigateRoleType::MineLayer})
    {
        AddFrigatesOfRole(role, false, m_ExtraBuildList);
    }
    AddFrigatesOfRole(FrigateRoleType::Envoy, false, m_PriorityBuildList);
    AddReinforcements(m_ExtraBuildList);
    BuildLists::Shuffle(m_ExtraBuildList, BuildLists::SimulationStream());
}

// The old head must be read before the rebuild clears the list. The pointer stays usable because
// the list doesn't own its entities. When the type at the head changes, the skipped state is
// dropped, as it belonged to the earlier ship; a rebuild that leaves the same type in front keeps
// it.
void BuildShipsAI::Update()
{
    const Entity* const pHead = GetHead(true);
    BuildPriorityList();
    if (!BuildLists::IsSameType(GetHead(true), pHead))
    {
        m_IsStateSkipped = false;
    }
}

// While priority ships are waiting the extra list is left as it is, which also spares the random
// draws a rebuild would make.
void BuildShipsAI::OnTurnStart()
{
    if (m_PriorityBuildList.empty())
    {
        BuildExtraList();
    }
}

const Entity* BuildShipsAI::GetHead(bool isPriority) const
{
    const BuildRefList& list = isPriority ? m_PriorityBuildList : m_ExtraBuildList;
    return list.empty() ? nullptr : list.front();
}

// Follows the order in which ProcessTurn takes the lists. Null means both are empty.
const Entity* BuildShipsAI::GetNextShipToBuild() const
{
    const Entity* const pHead = GetHead(true);
    return pHead != nullptr ? pHead : GetHead(false);
}

// True passes the turn on. If priority ships remain after buying, their result is final and the
// extra list must wait. If the list was emptied, or was empty already, extra ships are still held
// back while any planner has a priority request, so that they don't spend what it needs.
bool BuildShipsAI::ProcessTurn()
{
    if (!m_PriorityBuildList.empty())
    {
        const bool isSkipped = BuildFromList(m_PriorityBuildList);
        if (!m_PriorityBuildList.empty())
        {
            return isSkipped;
        }
    }
    if (m_BuildAI.HasAnyPriorityRequest())
    {
        return true;
    }
    return BuildFromList(m_ExtraBuildList);
}

// Orders one ship at a planet drawn from those with a fitting factory and returns the status that
// stopped it, or Ok. The reference entity gives only the type; the order itself goes through a
// command sent in the player's name. BuildFromList depends on the two status values for missing
// factories to tell a ship to drop from one to wait for.
CanRequestShipStatus::Enum BuildShipsAI::OrderShip(const Entity& shipRef)
{
    IPlayer& player = GetPlayer();
    const int playerIndex = player.GetIndex();
    const bool isCapitalShip = IsCapitalShipRef(shipRef);
    std::vector<Entity*> builders;
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        const IShipBuilder* const pBuilder = (*it)->GetIShipBuilderPtr();
        if (pBuilder == nullptr)
        {
            continue;
        }
        EntityList factories;
        pBuilder->GetFactories(factories, playerIndex, !isCapitalShip, isCapitalShip);
        bool hasFactory = false;
        for (EntityList::ConstIterator f = factories.Begin(); f != factories.End() && !hasFactory; ++f)
        {
            const IBuildOverTime* const pBuild = (*f)->GetIBuildOverTimePtr();
            // For a capital ship any factory found is enough. A frigate factory with a
            // build-over-time part must also be active; one without that part counts as it is.
            hasFactory = isCapitalShip || pBuild == nullptr || pBuild->IsActive();
        }
        if (hasFactory)
        {
            builders.push_back(*it);
        }
    }
    if (builders.empty())
    {
        return isCapitalShip ? CanRequestShipStatus::NoCapitalShipFactories : CanRequestShipStatus::NoFrigateFactories;
    }
    // The draw needs at least one builder, which the check above ensures: the range runs from 0 to
    // the size minus 1.
    Entity* const pPlanet =
        builders[static_cast<size_t>(BuildLists::SimulationStream().GetInt(0, static_cast<int>(builders.size()) - 1))];
    const IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
    const EntityDefName& type = shipRef.GetEntityDef()->GetName();
    const EntityDefName none;
    const auto getPrice = [&]()
    {
        return isCapitalShip ? builder.GetShipPrice(type, none, playerIndex, false)
                             : builder.GetShipPrice(none, type, playerIndex, false);
    };
    // Funds must be prepared before the status is asked for, because that status reports missing
    // credits, metal or crystal and would otherwise judge the player's resources as they were.
    m_BuildAI.PrepareFunds(getPrice());
    const CanRequestShipStatus::Enum status =
        isCapitalShip ? builder.GetCanRequestShipStatusForCapitalShip(type, playerIndex, false, false, false,
                                                                      UISimulationContext::Simulation)
                      : builder.GetCanRequestShipStatusForFrigate(type, playerIndex, false, false, false,
                                                                  UISimulationContext::Simulation);
    if (status != CanRequestShipStatus::Ok)
    {
        return status;
    }
    // Read before the command runs, so that the spending recorded below is the price at the moment
    // of ordering and not the price of a further ship.
    const Price price = getPrice();
    if (isCapitalShip)
    {
        AddCapitalShipRequestCommand command;
        command.shipBuilderID = pPlanet->GetEntityID();
        command.requestingPlayerIndex = playerIndex;
        command.capitalShipType = type;
        command.SetSenderPlayerIndex(playerIndex);
        command.Execute(pPlanet->GetGalaxy());
    }
    else
    {
        AddFrigateRequestCommand command;
        command.shipBuilderID = pPlanet->GetEntityID();
        command.requestingPlayerIndex = playerIndex;
        command.frigateType = type;
        command.SetSenderPlayerIndex(playerIndex);
        command.Execute(pPlanet->GetGalaxy());
    }
    m_BuildAI.AddSpending(isCapitalShip ? BuildSpendingType::CapitalShip : BuildSpendingType::Frigate, price.credits);
    return status;
}

// Orders from the front until the list is empty or a ship has to wait. The result is false only
// when the head lacks money, which keeps the turn so that the player can save; an emptied list or
// another obstacle gives true. On every path capital ship levels are bought last, from what the
// orders left over.
bool BuildShipsAI::BuildFromList(BuildRefList& list)
{
    const IPlayer& player = GetPlayer();
    bool isSkipped = true;
    if (!list.empty())
    {
        const Entity& head = *list.front();
        const ResearchPrerequisites* const pPrerequisites = GetShipPrerequisites(head);
        // A head still lacking research, or too big for the free supply, stays in the list and the
        // turn is passed on. These checks cover only the first head; the ships that move up behind
        // it go straight to OrderShip, which asks the builder for their status.
        if (pPrerequisites != nullptr && !player.ArePrerequisitesMet(*pPrerequisites, false, false))
        {
            BuyCapitalShipLevels();
            return true;
        }
        if (GetSupplyCost(head, player.GetIndex()) >
            player.GetAvailableSupplySlots(false, UISimulationContext::Simulation))
        {
            BuyCapitalShipLevels();
            return true;
        }
    }
    while (!list.empty())
    {
        const CanRequestShipStatus::Enum status = OrderShip(*list.front());
        // An ordered ship leaves the list, and so does one that no planet has a factory for, since
        // it would block the ships behind it. Each pass through here removes one entry, so the
        // loop must end.
        if (status == CanRequestShipStatus::Ok || status == CanRequestShipStatus::NoFrigateFactories ||
            status == CanRequestShipStatus::NoCapitalShipFactories)
        {
            list.erase(list.begin());
            continue;
        }
        isSkipped = !IsShipOrderWaitingForMoney(status);
        break;
    }
    BuyCapitalShipLevels();
    return list.empty() ? true : isSkipped;
}

// Asks for the next level of each capital ship that may buy one and isn't already doing so, which
// also makes a second call in the same turn harmless to ships already served.
void BuildShipsAI::BuyCapitalShipLevels()
{
    IPlayer& player = GetPlayer();
    const EntityList& ships = player.GetOwnedCapitalShips();
    for (EntityList::ConstIterator it = ships.Begin(); it != ships.End(); ++it)
    {
        const ICapitalShip* const pShip = (*it)->GetICapitalShipPtr();
        if (pShip == nullptr || pShip->GetIsPurchasingNextLevel(UISimulationContext::Simulation) ||
            !pShip->CanPurchaseNextLevel(false, UISimulationContext::Simulation))
        {
            continue;
        }
        const float price = pShip->GetNextPurchasePrice(UISimulationContext::Simulation);
        // The reserve asked for grows with the ship's level, so that levels don't starve the ship
        // orders. At level 1 and a price of 300 the player must hold more than 600 credits, and at
        // level 3 more than 1200; exactly 600 is not enough for the first. Credits are read again
        // for each ship.
        if (player.GetResourceAmount(ResourceType::Credits) >
            static_cast<float>(pShip->GetExperienceLevel() + 1) * price)
        {
            ChangeCapitalShipQueuedPurchasedLevelCommand command;
            command.capitalShipID = (*it)->GetEntityID();
            command.doIncrease = true;
            command.SetSenderPlayerIndex(player.GetIndex());
            command.Execute((*it)->GetGalaxy());
        }
    }
}

// Reads the base part and then the two lists, in the order and under the names that Save uses. The
// two functions must be changed together.
void BuildShipsAI::Load(Archive& archive)
{
    BuildAIUpdater::Load(archive);
    BuildLists::Load(archive, L"priorityBuildList", m_PriorityBuildList);
    BuildLists::Load(archive, L"extraBuildList", m_ExtraBuildList);
}

void BuildShipsAI::Save(Archive& archive) const
{
    BuildAIUpdater::Save(archive);
    BuildLists::Save(archive, L"priorityBuildList", m_PriorityBuildList);
    BuildLists::Save(archive, L"extraBuildList", m_ExtraBuildList);
}

// Covers the same three parts that Save writes: the base state, the priority list and the extra
// list.
uint32_t BuildShipsAI::GetCheckSum() const
{
    return (CheckSum(BuildAIUpdater::GetCheckSum()) + CheckSum(BuildLists::GetCheckSum(m_PriorityBuildList)) +
            CheckSum(BuildLists::GetCheckSum(m_ExtraBuildList)))
        .GetBits();
}

std::wstring BuildShipsAI::GetDebugText() const
{
    return L"Ships\n" + BuildLists::GetDebugText(m_PriorityBuildList) + L"(extra)\n" +
           BuildLists::GetDebugText(m_ExtraBuildList);
}

} // namespace Yarv
