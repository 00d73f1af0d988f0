/*
 * Runs a computer player's attack, defence or clearing of one gravity well from first gathering to
 * the end. UpdateMission drives it all: it checks that the mission still makes sense, refills the
 * roster every ten seconds, works out where ships should gather, then acts by state. Ships
 * assemble at staging wells, launch together, and attack once those present are strong enough;
 * both later states can fall back to assembling. Strength is judged from the last detected fleets
 * in the player's view of a well, so decisions rest on what the player knows. The static rules
 * take plain values and hold the thresholds apart from the game objects.
 */
#include "Kt/Entity/Types/Mission_AttackPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/AICommands.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/BuffEntityModifierType.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/MovementContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <vector>

namespace Yarv
{

namespace
{

// A roster pass every ten seconds; the rules of completeness and assembly.
constexpr float ATTACK_ROSTER_PASS_SECONDS = 10.0f;
// Completeness needs both this ratio and the time below. A roster at 1.6 times the enemy that
// needs 250 seconds to destroy it is complete; at 1.6 and 400 seconds, or at exactly 1.5, it is
// not.
constexpr float ATTACK_COMPLETE_RATIO = 1.5f;
// An upper limit in seconds that is itself still accepted: 300 passes and 301 does not.
constexpr float ATTACK_COMPLETE_TIME_TO_KILL = 300.0f;
// Serves two tests: the assembled ships must exceed it before they go, and the whole war fleet
// must exceed it before a clearing or an attack on the pirates is taken up at all.
constexpr float ATTACK_ASSEMBLY_FACTOR = 1.25f;
// Multiplies the assembly factor once nothing more is worth waiting for: 0.25 times 1.25 is
// 0.3125, the superiority a fully gathered roster must then exceed.
constexpr float ATTACK_FALLBACK_FACTOR = 0.25f;
// Above this strength ratio a real scout may be sent ahead. Above the next one any frigate with
// few enough slots will do as well.
constexpr float ATTACK_SCOUT_RATIO = 0.5f;
constexpr float ATTACK_SCOUT_ANY_SMALL_SHIP_RATIO = 0.75f;
// A target seen more recently than this needs no scout, because what is known of it is still
// fresh.
constexpr float ATTACK_SCOUT_UNSEEN_SECONDS = 180.0f;
constexpr int ATTACK_SCOUT_MAX_SLOTS = 5;
// How long an ally request goes on guarding a target without any known enemy strength before it
// ends, counted from the moment the attack state was last entered.
constexpr float ATTACK_ALLY_DEFEND_IDLE_SECONDS = 180.0f;
// Enemy strength against the player's own in a well, up to and including which the well counts as
// quiet. The contested ratio further down is the upper bound of the middle class.
constexpr float ATTACK_SAFE_RATIO = 0.1f;
// The first attack stops waiting for a ship that cannot be paid for within this time.
constexpr float ATTACK_REINFORCEMENT_WAIT_SECONDS = 300.0f;
constexpr float ATTACK_CONTESTED_RATIO = 4.0f;
// An incomplete defence or attack asks the local ally for help above these enemy strengths.
constexpr float ATTACK_HELP_DEFEND_STRENGTH = 5000.0f;
// Twice the strength needed for a defence: an enemy of 8000 leads to a call for help when a planet
// is defended, but not when one is attacked.
constexpr float ATTACK_HELP_ATTACK_STRENGTH = 10000.0f;

// Stands in for a missing view, so the lookups below can return a reference in every case and
// their callers need no null check.
const FleetInfo& GetEmptyFleetInfo()
{
    // Built on the first call and kept until the program ends, so a reference to it does not
    // dangle.
    static const FleetInfo empty;
    return empty;
}

// What the player knows of a well. The answer is null for a null well and for an entity that is no
// orbit body, which lets callers pass a mission target without testing it first.
const PlayerOrbitBodyInfo* GetMissionView(int playerIndex, const Entity* pWell)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
}

// Enemies as last detected, not as they are now. A well of which the player has no view reads as
// empty, so zero strength can mean either no enemy or no knowledge. The result refers to the live
// view: copy it before adding another fleet to it.
const FleetInfo& GetEnemyAt(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pView = GetMissionView(playerIndex, pWell);
    return pView != nullptr ? pView->GetLastDetectedFleetInfoOfEnemyEntities() : GetEmptyFleetInfo();
}

const FleetInfo& GetAlliedAt(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pView = GetMissionView(playerIndex, pWell);
    return pView != nullptr ? pView->GetLastDetectedFleetInfoOfAlliedEntities() : GetEmptyFleetInfo();
}

const FleetInfo& GetOwnedAt(int playerIndex, const Entity* pWell)
{
    const PlayerOrbitBodyInfo* const pView = GetMissionView(playerIndex, pWell);
    return pView != nullptr ? pView->GetLastDetectedFleetInfoOfOwnedEntities() : GetEmptyFleetInfo();
}

bool IsShipAt(const Entity* pShip, const Entity* pWell)
{
    // The null test matters because a ship between wells has a null orbit body. Without it, such a
    // ship would count as being at a target that no longer exists.
    return pWell != nullptr && IChild::GetEntityOrbitBody(pShip) == pWell;
}

bool IsInHyperspace(const Entity* pShip)
{
    return !IHyperspace::IsInNormalSpace(pShip);
}

// Leaves entities without an attacker part alone, so it can be called for any ship of a roster.
void SetAutoAttack(Entity* pShip, AutoAttackRange::Enum range)
{
    if (IAttacker* const pAttacker = pShip->GetIAttackerPtr())
    {
        pAttacker->SetAutoAttackRange(range);
    }
}

bool IsAttacking(const Entity* pShip)
{
    const int order = IOrder::GetCurrentOrderType(pShip);
    return order == OrderType::ATTACK || order == OrderType::ATTACKAUTO || order == OrderType::BOMB ||
           order == OrderType::BOMBAUTO;
}

// Used before an attack order is given, so that a ship already bombing the target is not ordered
// to start again at every update.
bool IsBombingTarget(const Entity* pShip, const Entity* pTarget)
{
    const IBombPlanet* const pBomb = pShip->GetIBombPlanetPtr();
    return pBomb != nullptr && pBomb->GetBombTarget() == pTarget;
}

void AddShip(FleetInfo& info, const Entity* pShip, const Entity* pPlayer)
{
    info.AddEntity(pShip, pShip->GetGalaxy(), false, pPlayer, true);
}

// The roster in its order, copied: orders may change the roster's members' missions.
std::vector<Entity*> CopyRoster(const EntityList& roster)
{
    std::vector<Entity*> ships;
    ships.reserve(static_cast<size_t>(roster.Size()));
    for (EntityList::ConstIterator it = roster.Begin(); it != roster.End(); ++it)
    {
        ships.push_back(*it);
    }
    return ships;
}

// The well the ship's current move leads into: where its jump goes, or the well of what it moves
// to; null when it is not moving. Facing and turning to charge a jump lead nowhere of their own.
const Entity* GetCurrentMoveWell(const Entity* pShip)
{
    const IMove* const pMove = pShip->GetIMovePtr();
    if (pMove == nullptr)
    {
        return nullptr;
    }
    for (IMove::MoveSegmentList::ConstIterator it = pMove->GetSegments().Begin(); it != pMove->GetSegments().End();
         ++it)
    {
        const IMove::MoveSegment& segment = *it;
        // The segments are looked at in their order, and the first that leads somewhere decides. A
        // detour to avoid a collision is passed over too, since it says nothing about the
        // destination.
        if (segment.m_faceDirection || segment.m_rotateToCharge || segment.m_avoidCollision)
        {
            continue;
        }
        // A jump destination takes precedence over the ordinary target, because it names the well
        // in which the ship will come out.
        const Entity* const pTarget =
            segment.m_hyperspaceTarget != nullptr ? segment.m_hyperspaceTarget : segment.m_target;
        // An orbit body is itself the well. A segment without any target entity ends the search
        // with null, so a move to a bare position reads the same as not leaving.
        if (pTarget == nullptr || pTarget->GetIOrbitBodyPtr() != nullptr)
        {
            return pTarget;
        }
        return IChild::GetEntityOrbitBody(pTarget);
    }
    return nullptr;
}

// Whether the entity is a ship (a capital ship or a frigate) that is alive.
bool IsLivingShip(const Entity* pEntity)
{
    return pEntity != nullptr && (pEntity->GetICapitalShipPtr() != nullptr || pEntity->GetIFrigatePtr() != nullptr) &&
           !IDamage::IsEntityDead(pEntity);
}

// Tells whether forming a fleet would change nothing. An empty list is one fleet, and so is a
// single ship without a fleet; two ships without a fleet are not, and neither is a list in which
// one member belongs elsewhere. Callers rely on a false answer meaning that the list has at least
// one ship.
bool AreAllInOneFleet(const std::vector<Entity*>& ships)
{
    if (ships.empty())
    {
        return true;
    }
    const IFleetMember* const pFirst = ships.front()->GetIFleetMemberPtr();
    const Entity* const pFleet = pFirst != nullptr ? pFirst->GetFleet() : nullptr;
    if (pFleet == nullptr)
    {
        // The first ship has no fleet, so there is nothing the others could share with it.
        return ships.size() == 1;
    }
    for (const Entity* const pShip : ships)
    {
        const IFleetMember* const pMember = pShip->GetIFleetMemberPtr();
        if (pMember == nullptr || pMember->GetFleet() != pFleet)
        {
            return false;
        }
    }
    return true;
}

// The owned planet with the fewest jumps to the target by the rules, and its route; null for none.
Entity* FindClosestOwnedPlanetTo(const IPlayer& player, const Entity* pTarget, bool allowEnemyPlanets,
                                 bool includeThreatened, std::vector<Entity*>& bestRoute)
{
    Galaxy* const pGalaxy = pTarget->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return nullptr;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    Entity* pBest = nullptr;
    std::vector<Entity*> route;
    const EntityList& owned = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = owned.Begin(); it != owned.End(); ++it)
    {
        if (*it == pTarget)
        {
            continue;
        }
        // Any known enemy strength at all rules a planet out here, which is stricter than
        // ClassifyWell, where a weak enemy is tolerated.
        if (!includeThreatened && GetEnemyAt(player.GetIndex(), *it).GetTotalStrength() != 0.0f)
        {
            continue;
        }
        PathFinder::Params params;
        params.Setup(pathFinder.GetWorld(), pTarget, player.GetOwner(), *it);
        // With enemy planets disallowed, a route that would pass through one fails instead of
        // being returned, and the planet is then left out of the comparison.
        params.failIfEnemyPlanetFound = !allowEnemyPlanets;
        if (pathFinder.FindPath(&route, params) != PathFinder::Found)
        {
            continue;
        }
        // The size of the route stands for the number of jumps. Only a shorter one replaces the
        // best, so with routes of 3, 2 and 2 steps the second planet is chosen and the third is
        // not. When no planet has a route, bestRoute is left as the caller passed it.
        if (pBest == nullptr || route.size() < bestRoute.size())
        {
            pBest = *it;
            bestRoute = route;
        }
    }
    return pBest;
}

} // namespace

// The names are found by position, so their order must follow the enum. Invalid falls outside the
// range and asserts, which is why GetStateName deals with it before calling here.
const wchar_t* AttackPlanetState::ToString(int value)
{
    static const wchar_t* const NAMES[Count] = {L"AssembleForLaunch", L"Launching", L"Attack", L"Retreat"};
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

// Unlike the state names, Invalid is an ordinary answer here: no assembly has been judged done
// yet. Any other value outside the range asserts and gives null.
const wchar_t* AssemblyDoneReason::ToString(int value)
{
    static const wchar_t* const NAMES[Count] = {L"HomePlanetBomb", L"LastPlanetBomb",     L"RosterReady",
                                                L"WillDefeat",     L"WaitForShipTooLong", L"SiegeCanTakeOutPlanet"};
    if (value == Invalid)
    {
        return L"Invalid";
    }
    if (value < 0 || value >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[value];
}

Mission_AttackPlanet::Mission_AttackPlanet(const Mission_AttackPlanetDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this, def.missionDefinition), IMissionAttackPlanet(this)
{
}

Mission_AttackPlanet::~Mission_AttackPlanet() = default;

// Decides by type and role whether an entity belongs in an attack fleet. The four flags admit the
// special roles, and callers set them either to what the mission wants now or to all true or all
// false for a strength count. One matching role is enough: a frigate with the roles Siege and
// Light still counts with bombers switched off, provided it can attack. Roles not named in the
// switch do not qualify a ship.
bool Mission_AttackPlanet::IsAttackFleetShip(const Entity* pEntity, bool isSiegeCounted, bool isScoutCounted,
                                             bool isAntiModuleCounted, bool isAntiMineCounted)
{
    const IAttacker* const pAttacker = pEntity != nullptr ? pEntity->GetIAttackerPtr() : nullptr;
    if (pAttacker == nullptr || !pAttacker->CanMoveToAttack())
    {
        return false;
    }
    // A capital ship has no frigate roles to look through, so being able to attack settles it.
    if (pEntity->GetICapitalShipPtr() != nullptr)
    {
        return IAttacker::CanEntityAttack(pEntity);
    }
    const IFrigate* const pFrigate = pEntity->GetIFrigatePtr();
    // Cargo ships are turned away before their roles are read, so no role can bring one into a
    // fleet.
    if (pFrigate == nullptr || CombatRules::IsCargoShip(pEntity))
    {
        return false;
    }
    const auto& roles = pFrigate->GetDefinition().roleTypes;
    for (int i = 0; i < roles.Size(); ++i)
    {
        switch (roles[i])
        {
            // A carrier qualifies without the attack test that the fighting roles below must pass,
            // so one that has no weapons of its own still goes along.
            case FrigateRoleType::Carrier:
                return true;
            case FrigateRoleType::Light:
            case FrigateRoleType::Lrm:
            case FrigateRoleType::AntiFighter:
            case FrigateRoleType::Heavy:
            case FrigateRoleType::Support:
            case FrigateRoleType::Raider:
                if (IAttacker::CanEntityAttack(pEntity))
                {
                    return true;
                }
                break;
            case FrigateRoleType::Siege:
                if (isSiegeCounted)
                {
                    return true;
                }
                break;
            case FrigateRoleType::Scout:
                if (isScoutCounted)
                {
                    return true;
                }
                break;
            case FrigateRoleType::AntiModule:
                if (isAntiModuleCounted)
                {
                    return true;
                }
                break;
            case FrigateRoleType::AntiMine:
                if (isAntiMineCounted)
                {
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

// Reads in the order in which Save writes: the mission part, the state, the attack part, then the
// two times. A new field has to take the same position in both methods.
void Mission_AttackPlanet::Load(Archive& archive)
{
    IMission::Load(archive);
    int32_t state = AttackPlanetState::Invalid;
    archive.ReadInt(L"State", state);
    // A number that is not a known state becomes Invalid instead of being cast blindly. With four
    // states, a stored 7 gives Invalid, and the switch in UpdateMission then does nothing for it.
    m_State = state >= AttackPlanetState::AssembleForLaunch && state < AttackPlanetState::Count
                  ? static_cast<AttackPlanetState::Enum>(state)
                  : AttackPlanetState::Invalid;
    LoadAttackPlanet(archive);
    archive.ReadFloat(L"attackStartTime", m_AttackStartTime);
    archive.ReadFloat(L"nextTimeToAssignAttackFleet", m_NextTimeToAssignAttackFleet);
}

void Mission_AttackPlanet::Save(Archive& archive) const
{
    IMission::Save(archive);
    archive.WriteInt(L"State", m_State);
    SaveAttackPlanet(archive);
    archive.WriteFloat(L"attackStartTime", m_AttackStartTime);
    archive.WriteFloat(L"nextTimeToAssignAttackFleet", m_NextTimeToAssignAttackFleet);
}

// Adds up the same values that Load and Save handle, each turned into a checksum of its own. A
// field that steers the mission and is saved belongs here too, so that a difference in it shows up
// in the sum.
uint32_t Mission_AttackPlanet::GetCheckSum() const
{
    return (CheckSum(IMission::GetCheckSum()) + CheckSum(static_cast<int32_t>(m_State)) +
            CheckSum::FromFloat(m_AttackStartTime) + CheckSum::FromFloat(m_NextTimeToAssignAttackFleet) +
            GetAttackPlanetCheckSum())
        .GetBits();
}

void Mission_AttackPlanet::PrintCheckSum(File& file) const
{
    file.Printf(L"Mission_AttackPlanet:%d\n", static_cast<int32_t>(GetCheckSum()));
}

// Ends the mission and, for an ally request, tells the player who asked. It can be called for
// every kind of mission: without a request it only finishes.
void Mission_AttackPlanet::FinishAllyRequest()
{
    Finish();
    Entity* const pPlayer = GetPlayerOwner();
    const PlayerSystem* const pPlayers = pPlayer != nullptr ? pPlayer->GetIPlayerPtr()->GetPlayerSystem() : nullptr;
    const int source = GetSourcePlayerIndex();
    // The message goes out only on the machine where the requesting player is the active one, so
    // on all others this does no more than end the mission.
    if (IsAllyRequest() && pPlayers != nullptr && source != -1 && source == pPlayers->GetActivePlayerIndex())
    {
        pPlayer->GetIPlayerPtr()->GetDiplomacyAI().SendTauntTo(TauntType::AllyRequestFinished, source);
    }
}

const wchar_t* Mission_AttackPlanet::GetStateName() const
{
    return m_State == AttackPlanetState::Invalid ? L"Invalid" : AttackPlanetState::ToString(m_State);
}

const wchar_t* Mission_AttackPlanet::GetAssemblyReasonName() const
{
    return AssemblyDoneReason::ToString(m_AssemblyDoneReason);
}

// One line of debug text: the enemy's hit points for an armour type with the roster's time to
// destroy them, then the same the other way round.
std::wstring Mission_AttackPlanet::FormatArmorLine(ArmorType::Enum armor, float enemyHitPoints, float rosterTime,
                                                   float rosterHitPoints, float enemyTime)
{
    constexpr float UNREACHABLE_TIME = 9999.0f;
    // FLT_MAX stands for a time that is never reached and would print as a very long number, so it
    // is shown as 9999.00 instead.
    const auto shown = [](float time) { return static_cast<double>(time == FLT_MAX ? UNREACHABLE_TIME : time); };
    wchar_t line[256];
    String::Format(line, L"Armor %s HpD %.02f TkD %.02f HpA %.02f TkA %.02f", ArmorType::ToString(armor),
                   static_cast<double>(enemyHitPoints), shown(rosterTime), static_cast<double>(rosterHitPoints),
                   shown(enemyTime));
    return line;
}

std::wstring Mission_AttackPlanet::GetArmorDebugText() const
{
    // The owner is looked up only for a valid index; -1 means that the mission has none.
    const Entity* const pPlayer = GetPlayerOwnerIndex() != -1 ? GetPlayerOwner() : nullptr;
    FleetInfo roster;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        AddShip(roster, *it, pPlayer);
    }
    const FleetInfo& enemy = GetEnemyAt(GetPlayerOwnerIndex(), GetTarget());
    std::wstring text;
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        const ArmorType::Enum armor = static_cast<ArmorType::Enum>(i);
        // Each armour type alone: the hit points of the others left out.
        FleetInfo::HitPoints enemyHitPoints;
        FleetInfo::HitPoints rosterHitPoints;
        for (int j = 0; j < ArmorType::Count; ++j)
        {
            // With three armour types holding 100, 50 and 20, the pass for the second one sees 0,
            // 50 and 0. The time then shows how long that type alone would take.
            enemyHitPoints[j] = j == i ? enemy.GetCombatHitPoints()[j] : 0.0f;
            rosterHitPoints[j] = j == i ? roster.GetCombatHitPoints()[j] : 0.0f;
        }
        if (!text.empty())
        {
            text += L"\n";
        }
        text += FormatArmorLine(armor, enemyHitPoints[i], FleetInfo::GetTimeToDestroy(roster, enemyHitPoints),
                                rosterHitPoints[i], FleetInfo::GetTimeToDestroy(enemy, rosterHitPoints));
    }
    return text;
}

bool Mission_AttackPlanet::IsAllyRequest() const
{
    return AttackMissionType::IsAllyRequest(GetAttackType());
}

// True only when target and owner both exist, so code behind a true answer may use the target
// without testing it. CanSiegeTakeOutPlanet depends on that.
bool Mission_AttackPlanet::IsTargetHostile() const
{
    const Entity* const pPlayer = GetTarget() != nullptr ? GetPlayerOwner() : nullptr;
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr && pIPlayer->IsEnemy(GetTarget());
}

bool Mission_AttackPlanet::WantsBombers() const
{
    return !IsAllyRequest() && IsTargetHostile();
}

// A scout is wanted only while the fleet is still gathering and the target is out of the player's
// sight. As soon as the target is detected or the fleet launches, ships held for scouting alone
// stop being needed.
bool Mission_AttackPlanet::WantsScout() const
{
    if (IsAllyRequest() || m_State != AttackPlanetState::AssembleForLaunch || GetTarget() == nullptr)
    {
        return false;
    }
    const Entity* const pPlayer = GetPlayerOwner();
    return pPlayer != nullptr && !pPlayer->GetIPlayerPtr()->IsEntityDetected(*GetTarget());
}

// Structures, turrets or a star base in the last known enemy fleet each suffice. An ally request
// does not ask for this kind of ship.
bool Mission_AttackPlanet::WantsAntiModule() const
{
    if (IsAllyRequest())
    {
        return false;
    }
    const FleetInfo& enemy = GetEnemyAt(GetPlayerOwnerIndex(), GetTarget());
    return enemy.GetRoleValue(FleetRoleType::Structure) > 0.0f || enemy.GetRoleValue(FleetRoleType::Turret) > 0.0f ||
           enemy.GetRoleValue(FleetRoleType::StarBase) > 0.0f;
}

bool Mission_AttackPlanet::WantsAntiMine() const
{
    return !IsAllyRequest() && GetEnemyAt(GetPlayerOwnerIndex(), GetTarget()).GetRoleValue(FleetRoleType::Mine) > 0.0f;
}

// Sorts a well for staging: -1 for one that cannot serve, which is the target itself, a star or
// null; 0 for quiet, 1 for contested and 2 for enemy held. The ratio is the enemy against the
// player's own ships there, without allies. Ratios of 0.1, 2.0, 4.0 and 4.5 give 0, 1, 1 and 2.
// FindStagingIndex stops at -1 and 2, while CanLaunch already refuses at 1.
int Mission_AttackPlanet::ClassifyWell(int playerIndex, const Entity* pWell, const Entity* pTarget)
{
    if (pWell == nullptr || pWell == pTarget || pWell->GetIStarPtr() != nullptr)
    {
        return -1;
    }
    const FleetInfo& enemy = GetEnemyAt(playerIndex, pWell);
    // Answered before the ratio is formed, so a well with neither enemies nor own ships is quiet
    // however a comparison of two empty fleets would turn out.
    if (!enemy.HasAnyStrength())
    {
        return 0;
    }
    const float ratio = GetSuperiority(enemy, GetOwnedAt(playerIndex, pWell));
    if (ratio <= ATTACK_SAFE_RATIO)
    {
        return 0;
    }
    return ratio <= ATTACK_CONTESTED_RATIO ? 1 : 2;
}

// The ship has to pass three tests: its kind must be one the mission wants now, the mission system
// must allow it to be taken, and it must be able to move to the target.
bool Mission_AttackPlanet::CanJoinMission(const Entity* pShip) const
{
    const bool wantsBombers = WantsBombers();
    const bool wantsScout = WantsScout();
    const bool wantsAntiModule = WantsAntiModule();
    const bool wantsAntiMine = WantsAntiMine();
    if (!IsAttackFleetShip(pShip, wantsBombers, wantsScout, wantsAntiModule, wantsAntiMine) ||
        !IMission::CanTakeShip(pShip, *this, wantsBombers, wantsScout, wantsAntiModule, wantsAntiMine))
    {
        return false;
    }
    const IMove* const pMove = pShip->GetIMovePtr();
    return pMove != nullptr && pMove->IsValidMoveTarget(GetTarget(), false, true);
}

// Tells the roster member whether this mission still has a use for it. The cases are tried in
// order: a special ship is needed when its speciality is wanted, and an ordinary one as long as
// the roster is incomplete. The result is stored inverted, as not needed.
void Mission_AttackPlanet::MarkShipNeeded(Entity* pShip)
{
    IMissionRosterMember* const pMember = pShip->GetIMissionRosterMemberPtr();
    if (pMember == nullptr)
    {
        return;
    }
    const bool isBomber = IFrigate::IsFrigateThatCanBomb(pShip);
    const bool isScout = IFrigate::IsScout(pShip);
    const bool isAntiModule = IFrigate::IsAntiModule(pShip);
    bool isNeeded = false;
    if (isBomber && WantsBombers())
    {
        isNeeded = true;
    }
    else if (isScout && WantsScout() && ChooseScout(CopyRoster(GetRoster())) == pShip)
    {
        isNeeded = true;
    }
    else if (isAntiModule && WantsAntiModule())
    {
        isNeeded = true;
    }
    else if (IFrigate::IsAntiMine(pShip))
    {
        isNeeded = WantsAntiMine();
    }
    else if (isBomber || isScout || isAntiModule)
    {
        // Reached by a special ship whose speciality is not wanted at present. It must not fall
        // through to the last case, where an incomplete roster would count it as an ordinary
        // fighter.
        isNeeded = false;
    }
    else
    {
        isNeeded = !m_IsRosterComplete;
    }
    pMember->SetIsNotNeededInCurrentRoster(!isNeeded);
}

// Adds the ship to the running strength and marks the roster complete once that suffices. Every
// ship passed in goes into the tally, but only one of a wanted kind can bring about completion.
// Without accountStrength nothing is counted, and AssignAttackFleet settles completeness itself.
void Mission_AttackPlanet::AccountShip(const Entity* pShip, FleetInfo& tally, const FleetInfo& enemy,
                                       bool accountStrength)
{
    if (!accountStrength)
    {
        return;
    }
    AddShip(tally, pShip, GetPlayerOwner());
    if (!m_IsRosterComplete &&
        IsAttackFleetShip(pShip, WantsBombers(), WantsScout(), WantsAntiModule(), WantsAntiMine()) &&
        IsStrongEnoughToComplete(GetSuperiority(tally, enemy),
                                 FleetInfo::GetTimeToDestroy(tally, enemy.GetCombatHitPoints())))
    {
        m_IsRosterComplete = true;
    }
}

// Rebuilds the picture of the roster and then takes in new ships. Ships already on the mission are
// counted first, well by well outwards from the target, then those between wells, and only then
// are others recruited. This way the ships at hand fill the need before new ones are judged. With
// accountStrength false, as UpdateMission passes for ally requests, any ship at all makes the
// roster complete.
void Mission_AttackPlanet::AssignAttackFleet(bool accountStrength)
{
    m_IsRosterComplete = false;
    Entity* const pPlayerEntity = GetPlayerOwner();
    if (pPlayerEntity == nullptr || GetTarget() == nullptr)
    {
        return;
    }
    const IPlayer& player = *pPlayerEntity->GetIPlayerPtr();
    const int playerIndex = player.GetIndex();
    FleetInfo tally;
    const FleetInfo& enemy = GetEnemyAt(playerIndex, GetTarget());

    // The detected wells nearest the target first; equal distances keep the list's order.
    std::vector<Entity*> bodies = CopyRoster(player.GetDetectedOrbitBodies());
    std::vector<float> distances;
    distances.reserve(bodies.size());
    for (const Entity* const pBody : bodies)
    {
        distances.push_back(ISpatial::GetDistance(pBody, GetTarget()));
    }
    // An insertion sort that moves both lists together, so each distance stays with its body. The
    // strict comparison leaves equal distances in place: 5, 2, 5 becomes 2, 5, 5 with the first 5
    // still ahead of the second.
    for (size_t i = 1; i < bodies.size(); ++i)
    {
        Entity* const pBody = bodies[i];
        const float distance = distances[i];
        size_t j = i;
        while (j > 0 && distance < distances[j - 1])
        {
            bodies[j] = bodies[j - 1];
            distances[j] = distances[j - 1];
            --j;
        }
        bodies[j] = pBody;
        distances[j] = distance;
    }

    // Gives a copy of the ships, because the loops below change missions while they run through
    // them.
    const auto shipsAt = [playerIndex](const Entity* pBody)
    {
        const PlayerOrbitBodyInfo* const pView = GetMissionView(playerIndex, pBody);
        return pView != nullptr ? CopyRoster(pView->GetOwnedCapitalShipsAndFrigates()) : std::vector<Entity*>();
    };
    for (const Entity* const pBody : bodies)
    {
        for (Entity* const pShip : shipsAt(pBody))
        {
            if (IMissionRosterMember::GetMissionOf(pShip) == this)
            {
                // Marking comes before counting on purpose. The ship whose strength completes the
                // roster is then still marked as needed, and only those after it are surplus.
                MarkShipNeeded(pShip);
                AccountShip(pShip, tally, enemy, accountStrength);
            }
        }
    }
    // Ships in hyperspace or otherwise outside a well are in no well's list and were missed by the
    // pass above.
    for (Entity* const pShip : CopyRoster(GetRoster()))
    {
        if (IChild::GetEntityOrbitBody(pShip) == nullptr)
        {
            MarkShipNeeded(pShip);
            AccountShip(pShip, tally, enemy, accountStrength);
        }
    }
    for (const Entity* const pBody : bodies)
    {
        for (Entity* const pShip : shipsAt(pBody))
        {
            // Ships on no mission and ships on another one are both considered here;
            // CanJoinMission decides whether they may be taken. The loop does not stop at a
            // complete roster: later ships still join, but ordinary ones are marked as not needed.
            if (IMissionRosterMember::GetMissionOf(pShip) != this && CanJoinMission(pShip))
            {
                TakeShip(pShip);
                MarkShipNeeded(pShip);
                AccountShip(pShip, tally, enemy, accountStrength);
            }
        }
    }
    if (!accountStrength && GetRoster().Size() > 0)
    {
        m_IsRosterComplete = true;
    }
    if (!m_IsRosterComplete)
    {
        // Asked last, when all ships that could join have joined and the roster still falls short.
        AskAllyForHelp(enemy.GetTotalStrength());
    }
}

// Picks the message for a call for help, or Invalid for none. A defence against 6000 asks and an
// attack on 6000 does not; the limits themselves, 5000 and 10000, are not enough. Other kinds of
// mission do not ask.
TauntType::Enum Mission_AttackPlanet::GetHelpRequestTaunt(int attackType, float enemyStrength)
{
    if (attackType == AttackMissionType::DefendPlanet && enemyStrength > ATTACK_HELP_DEFEND_STRENGTH)
    {
        return TauntType::AllyDefenseRequest;
    }
    if (attackType == AttackMissionType::AttackPlanet && enemyStrength > ATTACK_HELP_ATTACK_STRENGTH)
    {
        return TauntType::AllyAttackRequest;
    }
    return TauntType::Invalid;
}

// Returns true only when the message was actually sent. Every earlier exit leaves the game
// untouched, so the method can be called at each roster pass.
bool Mission_AttackPlanet::AskAllyForHelp(float enemyStrength)
{
    const TauntType::Enum taunt = GetHelpRequestTaunt(GetAttackType(), enemyStrength);
    Entity* const pPlayerEntity = GetPlayerOwner();
    Entity* const pTarget = GetTarget();
    if (taunt == TauntType::Invalid || pPlayerEntity == nullptr || pTarget == nullptr)
    {
        return false;
    }
    IPlayer& player = *pPlayerEntity->GetIPlayerPtr();
    const PlayerSystem* const pPlayers = player.GetPlayerSystem();
    const int activeIndex = pPlayers != nullptr ? pPlayers->GetActivePlayerIndex() : -1;
    // The one asked is the active player of this machine, who must be somebody else and be bound
    // to the owner by a mutual peace treaty. The owner must also see the target, or it would be
    // asking for help with something it does not know about.
    if (activeIndex == -1 || activeIndex == player.GetIndex() ||
        !player.HasMutualAllianceType(activeIndex, AllianceType::PeaceTreaty) || !player.IsEntityDetected(*pTarget))
    {
        return false;
    }
    // The taunt and the mark are the local machine's alone, as every taunt is: neither enters the
    // simulation.
    if (!player.GetDiplomacyAI().SendTaunt(taunt, GameEventText::EntityName(pTarget)))
    {
        return false;
    }
    if (IPing* const pPing = pTarget->GetIPingPtr())
    {
        pPing->Ping(pPlayerEntity, false);
    }
    return true;
}

// Finds where ships in the given well should gather: the furthest well along the route to the
// target that can be reached without passing an enemy held one. It first tries the route from the
// well itself, then the one from an owned planet near the target, and in the end answers with the
// well it was given, so ships always have somewhere to be.
Entity* Mission_AttackPlanet::FindStagingWell(Entity* pWell) const
{
    const Entity* const pPlayerEntity = GetPlayerOwner();
    Galaxy* const pGalaxy = Entity::GetGalaxy();
    if (pPlayerEntity == nullptr || pGalaxy == nullptr)
    {
        return pWell;
    }
    const int playerIndex = GetPlayerOwnerIndex();
    // Classifies each step and returns the last usable one before the first barrier, or null when
    // the very first step is unusable.
    const auto walk = [this, playerIndex](const std::vector<Entity*>& route) -> Entity*
    {
        std::vector<int> wellClasses;
        wellClasses.reserve(route.size());
        for (const Entity* const pStep : route)
        {
            wellClasses.push_back(ClassifyWell(playerIndex, pStep, GetTarget()));
        }
        const int index = FindStagingIndex(wellClasses);
        return index != -1 ? route[static_cast<size_t>(index)] : nullptr;
    };
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    std::vector<Entity*> route;
    PathFinder::Params params;
    params.Setup(pathFinder.GetWorld(), GetTarget(), pPlayerEntity, pWell);
    params.failIfEnemyPlanetFound = true;
    params.failIfAssemblyStateRetreatPlanetFound = true;
    if (pathFinder.FindPath(&route, params) != PathFinder::Found)
    {
        // Without a path the list is emptied, so only the starting well is examined below.
        route.clear();
    }
    // The route found does not contain its starting point, yet the ships may well stay where they
    // are, so the start is put in front.
    route.insert(route.begin(), pWell);
    if (Entity* const pStaging = walk(route))
    {
        return pStaging;
    }
    const IPlayer& player = *pPlayerEntity->GetIPlayerPtr();
    // Each pair says whether enemy planets may lie on the route and whether threatened planets may
    // be used. The strictest choice comes first, and each later one is tried only when no planet
    // was found before it.
    static const bool OPTIONS[4][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& option : OPTIONS)
    {
        std::vector<Entity*> ownedRoute;
        Entity* const pPlanet = FindClosestOwnedPlanetTo(player, GetTarget(), option[0], option[1], ownedRoute);
        if (pPlanet == nullptr)
        {
            continue;
        }
        // The search ran from the planet to the target: the route starts after the planet.
        ownedRoute.insert(ownedRoute.begin(), pPlanet);
        if (Entity* const pStaging = walk(ownedRoute))
        {
            return pStaging;
        }
        // The first planet found ends the search even when its route offers no staging well;
        // looser options are not tried after that.
        break;
    }
    return pWell;
}

// Collects the staging wells without duplicates, sums the strength that is in position and, when
// asked, sends stragglers to their well. The count returned covers ships standing in their own
// staging well. The strength also includes ships at the target, so it can be greater than the
// count suggests.
int Mission_AttackPlanet::ComputeStaging(std::vector<Entity*>& staging, FleetInfo& assembled, bool orderToStaging)
{
    const int playerIndex = GetPlayerOwnerIndex();
    const Entity* const pPlayer = GetPlayerOwner();
    std::vector<Entity*> wells;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        Entity* const pWell = IChild::GetEntityOrbitBody(*it);
        // Each occupied well is handled once, since its ships share one staging well and the path
        // search need not be repeated for every ship.
        if (pWell != nullptr && std::find(wells.begin(), wells.end(), pWell) == wells.end())
        {
            wells.push_back(pWell);
        }
    }
    // The scout is on its way to the target past the staging wells: it is not called back while it
    // goes there.
    const Entity* const pScout = orderToStaging ? FindShipHeadingForTarget() : nullptr;
    int count = 0;
    for (Entity* const pWell : wells)
    {
        Entity* const pStaging = FindStagingWell(pWell);
        if (std::find(staging.begin(), staging.end(), pStaging) == staging.end())
        {
            staging.push_back(pStaging);
        }
        for (Entity* const pShip : CopyRoster(GetRoster()))
        {
            if (!IsShipAt(pShip, pWell))
            {
                continue;
            }
            if (pWell == pStaging)
            {
                ++count;
            }
            else if (orderToStaging && pShip != pScout)
            {
                // Only the ships not yet at their staging well are sent there: those already there
                // keep what the gathering ordered them.
                OrderShipToWell(pShip, pStaging, false);
            }
            // Ships at the target help there already, so they add strength even when their staging
            // well is another one.
            if (pWell == pStaging || pWell == GetTarget())
            {
                AddShip(assembled, pShip, pPlayer);
            }
        }
    }
    static_cast<void>(playerIndex);
    return count;
}

// Holds a launch back in two cases: a staging well is contested, so the ships there have a fight
// to finish first, or some ships are already at the target with nobody left to follow them. With
// no ship at the target the second case does not arise.
bool Mission_AttackPlanet::CanLaunch(const std::vector<Entity*>& staging) const
{
    const int playerIndex = GetPlayerOwnerIndex();
    for (const Entity* const pWell : staging)
    {
        if (pWell != GetTarget() && ClassifyWell(playerIndex, pWell, GetTarget()) >= 1)
        {
            return false;
        }
    }
    bool isAnyAtTarget = false;
    bool isAnyOnTheWay = false;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        const Entity* const pShip = *it;
        if (IsShipAt(pShip, GetTarget()))
        {
            isAnyAtTarget = true;
            continue;
        }
        const Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
        // A ship follows when it stands in a staging well or is in the middle of a jump towards
        // the target. One travelling between other wells does not count.
        if ((pWell != nullptr && std::find(staging.begin(), staging.end(), pWell) != staging.end()) ||
            (IsInHyperspace(pShip) && PlayerAI::IsShipHeadingFor(pShip, GetTarget())))
        {
            isAnyOnTheWay = true;
        }
    }
    return !(isAnyAtTarget && !isAnyOnTheWay);
}

// Known enemy siege ships or capital ships at the target count as a siege. Other attackers do not.
bool Mission_AttackPlanet::IsTargetUnderSiegeOfOwner() const
{
    const PlayerOrbitBodyInfo* const pView = GetMissionView(GetPlayerOwnerIndex(), GetTarget());
    return pView != nullptr &&
           (pView->GetAttackableEnemySiegeShips().Size() > 0 || pView->GetEnemyCapitalShips().Size() > 0);
}

// Returns the last index before the first barrier. Classes 0, 1, 0, 2, 0 give 2: the contested
// well in second place is passed, and the quiet one behind the barrier is not considered. A
// barrier in first place or an empty list gives -1.
int Mission_AttackPlanet::FindStagingIndex(const std::vector<int>& wellClasses)
{
    int staging = -1;
    for (size_t i = 0; i < wellClasses.size(); ++i)
    {
        if (wellClasses[i] == -1 || wellClasses[i] == 2)
        {
            break;
        }
        staging = static_cast<int>(i);
    }
    return staging;
}

bool Mission_AttackPlanet::AreReinforcementsWorthWaitingFor(bool isFirstAttack, const ReinforcementOutlook& outlook)
{
    // Only the first attack of the list waits on the ship planner; it has no reason to wait when
    // no ship can come.
    if (!isFirstAttack)
    {
        return true;
    }
    // The free supply must cover even the dearest frigate, and also the dearest capital ship if
    // one could be added. With 3 free and a frigate cost of up to 4 the mission does not wait.
    if (outlook.availableSupply < outlook.highestFrigateSupply ||
        (outlook.availableSupply < outlook.highestCapitalShipSupply && outlook.canAddCapitalShip))
    {
        return false;
    }
    if (!outlook.hasFrigateFactory)
    {
        return false;
    }
    // Only a frigate that is next in line, cannot be paid for now and would take more than 300
    // seconds to afford ends the waiting. When nothing is planned or a capital ship is next, the
    // answer is still to wait.
    return !(outlook.isNextShipAFrigate && !outlook.canPayNextShipNow &&
             outlook.secondsUntilNextShipAffordable > ATTACK_REINFORCEMENT_WAIT_SECONDS);
}

bool Mission_AttackPlanet::AreReinforcementsWorthWaitingFor() const
{
    const Entity* const pPlayerEntity = GetPlayerOwner();
    if (pPlayerEntity == nullptr)
    {
        return false;
    }
    const IPlayer& player = *pPlayerEntity->GetIPlayerPtr();
    EntityList attackMissions;
    player.GetMissionManagement().GetMissionsOfType(MissionType::AttackPlanet, attackMissions);
    ASSERT_TEXT(attackMissions.Size() > 0, L"attackMissions.Size() > 0");
    // Compares addresses: the first entry of the player's list of attack missions must be this
    // very mission.
    const bool isFirstAttack = attackMissions.Size() > 0 && *attackMissions.Begin() == static_cast<const Entity*>(this);
    if (!isFirstAttack)
    {
        return AreReinforcementsWorthWaitingFor(false, ReinforcementOutlook());
    }
    const BuildAI& buildAI = player.GetBuildAI();
    ReinforcementOutlook outlook;
    outlook.availableSupply = player.GetAvailableSupplySlots(false, UISimulationContext::Simulation);
    outlook.highestFrigateSupply = player.GetHighestFrigateSlotCost();
    outlook.highestCapitalShipSupply = player.GetHighestCapitalShipSlotCost();
    outlook.canAddCapitalShip = buildAI.CanAddCapitalShip();
    const EntityList& modules = player.GetOwnedPlanetModules();
    // The loop ends at the first living, active frigate factory, since one is enough.
    for (EntityList::ConstIterator it = modules.Begin(); it != modules.End() && !outlook.hasFrigateFactory; ++it)
    {
        outlook.hasFrigateFactory = IPlanetModule::GetEntityRoleType(*it) == PlanetModuleRoleType::FRIGATEFACTORY &&
                                    !IDamage::IsEntityDead(*it) && IBuildOverTime::IsEntityActive(*it);
    }
    const Entity* const pNext = buildAI.GetShipsAI().GetNextShipToBuild();
    outlook.isNextShipAFrigate = pNext != nullptr && !BuildShipsAI::IsCapitalShipRef(*pNext);
    if (outlook.isNextShipAFrigate)
    {
        // The price is asked for only when a frigate comes next. In the other cases the outlook
        // keeps its initial values, which the rule does not look at then.
        const Price price = BuildShipsAI::GetShipPrice(player, *pNext);
        outlook.canPayNextShipNow = player.CanMakePurchase(price, false, UISimulationContext::Simulation);
        outlook.secondsUntilNextShipAffordable = player.GetTimeUntilAffordable(price);
    }
    return AreReinforcementsWorthWaitingFor(true, outlook);
}

// Decides whether the gathering may end and records why. It tries the reasons in turn: a siege of
// the owner's home or last planet, a complete roster or enough strength, and finally enough
// strength for a lower bar when no reinforcement is worth waiting for. With nobody in a staging
// well it is never done.
bool Mission_AttackPlanet::IsAssemblyDone(const FleetInfo& assembled, int assembledCount, float factor)
{
    if (assembledCount <= 0)
    {
        return false;
    }
    const Entity* const pPlayerEntity = GetPlayerOwner();
    const IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    const bool isAllHere = assembledCount == GetRoster().Size();
    // When the owner's home or only planet is under siege, the ships go as soon as all of them
    // have gathered, whatever their strength.
    if (isAllHere && pPlayer != nullptr && IsTargetUnderSiegeOfOwner())
    {
        if (pPlayer->GetHomePlanet() == GetTarget())
        {
            m_AssemblyDoneReason = AssemblyDoneReason::HomePlanetBomb;
            return true;
        }
        if (pPlayer->GetOwnedPlanets().Size() == 1 && *pPlayer->GetOwnedPlanets().Begin() == GetTarget())
        {
            m_AssemblyDoneReason = AssemblyDoneReason::LastPlanetBomb;
            return true;
        }
    }
    // A copy, because allies at the target are added to it and the caller's figure must stay that
    // of the roster alone.
    FleetInfo total = assembled;
    total.Add(GetAlliedAt(GetPlayerOwnerIndex(), GetTarget()));
    const FleetInfo& enemy = GetEnemyAt(GetPlayerOwnerIndex(), GetTarget());
    const float superiority = GetSuperiority(total, enemy);
    const AssemblyDoneReason::Enum reason =
        GetAssemblyStrengthReason(m_IsRosterComplete, isAllHere, superiority, factor);
    bool isDone = reason != AssemblyDoneReason::Invalid;
    if (isDone)
    {
        m_AssemblyDoneReason = reason;
    }
    // Against mines the fleet waits for its sweepers while the ship planner may still add one.
    if (isDone && pPlayer != nullptr && WantsAntiMine())
    {
        const float sweepers = assembled.GetFrigateRoleValue(FrigateRoleType::AntiMine);
        // With mines present and no sweeper assembled, a planner cap of 2 keeps the fleet waiting;
        // one sweeper, or a cap of 0, lets it go. A fleet held back here goes on to the checks
        // below and can still leave by way of the lower bar.
        if (sweepers < (enemy.HasMines() ? 1.0f : 0.0f) &&
            IsWaitingForSweepers(true, sweepers, enemy.HasMines(),
                                 BuildShipsAI::GetCounterRoleCap(*pPlayer, FrigateRoleType::AntiMine)))
        {
            isDone = false;
        }
    }
    if (isDone)
    {
        return true;
    }
    // Stragglers are waited for before the lower bar is considered, so a fleet does not settle for
    // less while part of it is still on its way.
    if (!isAllHere || AreReinforcementsWorthWaitingFor())
    {
        return false;
    }
    if (IsStrongEnoughAfterWaiting(superiority, factor))
    {
        m_AssemblyDoneReason = AssemblyDoneReason::WaitForShipTooLong;
        return true;
    }
    return false;
}

// Compares how long the bombers need for the planet with how long the defence needs for the given
// survivors. Roster bombers already at the target count by themselves; extraBombers adds those
// that would be sent there, so it must not name any that are already there, or they would be
// counted twice.
bool Mission_AttackPlanet::CanSiegeTakeOutPlanet(const std::vector<Entity*>& extraBombers,
                                                 const FleetInfo& survivors) const
{
    if (!IsTargetHostile())
    {
        return false;
    }
    const IPlanet* const pPlanet = GetTarget()->GetIPlanetPtr();
    std::vector<const Entity*> bombers;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        if (IFrigate::IsFrigateThatCanBomb(*it) && IsShipAt(*it, GetTarget()))
        {
            bombers.push_back(*it);
        }
    }
    bombers.insert(bombers.end(), extraBombers.begin(), extraBombers.end());
    float bombRate = 0.0f;
    for (const Entity* const pBomber : bombers)
    {
        const IBombPlanet* const pBomb = pBomber->GetIBombPlanetPtr();
        const IBombPlanetDefinition* const pDef = pBomb != nullptr ? pBomb->GetBombPlanetDefinition() : nullptr;
        // A bombing interval of zero would divide by zero, so such a bomber adds nothing.
        if (pDef != nullptr && pDef->bombingFreqTime > 0.0f)
        {
            // Damage per second, summed over the bombers: two ships that each do 100 damage every
            // 5 seconds make 40, and a planet with 2000 health then lasts 50 seconds.
            bombRate += pBomb->GetBombingDamage() / pDef->bombingFreqTime;
        }
    }
    const float health = pPlanet != nullptr ? pPlanet->GetHealth() : 0.0f;

    FleetInfo threat;
    const PlayerOrbitBodyInfo* const pView = GetMissionView(GetPlayerOwnerIndex(), GetTarget());
    if (pView != nullptr)
    {
        const float planetRadius = ISpatial::GetEntityRadius(GetTarget());
        const EntityList& enemies = pView->GetAttackableEnemyChildren();
        for (EntityList::ConstIterator it = enemies.Begin(); it != enemies.End(); ++it)
        {
            const Entity* const pEnemy = *it;
            const IAttacker* const pAttacker = pEnemy->GetIAttackerPtr();
            const bool isArmed = pAttacker != nullptr && IAttacker::CanEntityAttack(pEnemy);
            const IBuildOverTime* const pBuild = pEnemy->GetIBuildOverTimePtr();
            const bool isUnderConstruction = pBuild != nullptr && !pBuild->IsConstructionFinished();
            // Distance and range are worked out only for an armed enemy. The zeros passed
            // otherwise are not read, since the rule has decided before it gets to them.
            if (IsSiegeThreat(isArmed, isUnderConstruction, isArmed ? ISpatial::GetDistance(pEnemy, GetTarget()) : 0.0f,
                              isArmed ? pAttacker->GetAttackRange() : 0.0f, planetRadius))
            {
                AddShip(threat, pEnemy, GetPlayerOwner());
            }
        }
    }
    return CanBombersOutlastDefence(bombRate, health,
                                    FleetInfo::GetTimeToDestroy(threat, survivors.GetCombatHitPoints()));
}

// An armed enemy matters when it is finished and its range, measured from the planet's surface,
// reaches it. With a range of 600 and a planet radius of 400, one at a distance of 900 counts and
// one at 1100 does not. An unarmed one is passed without a look at the distance.
bool Mission_AttackPlanet::IsSiegeThreat(bool isArmed, bool isUnderConstruction, float distance, float attackRange,
                                         float planetRadius)
{
    return !isArmed || (!isUnderConstruction && distance <= attackRange + planetRadius);
}

// Adds up every living capital ship and frigate fit for the battle line, whatever mission it is
// on. With the four flags off, a ship that is only a bomber, scout or other specialist is left
// out.
FleetInfo Mission_AttackPlanet::GetWarFleet(const IPlayer& player)
{
    FleetInfo fleet;
    const Entity* const pPlayer = player.GetOwner();
    for (const EntityList* pShips : {&player.GetOwnedCapitalShips(), &player.GetOwnedFrigates()})
    {
        for (EntityList::ConstIterator it = pShips->Begin(); it != pShips->End(); ++it)
        {
            if (IsLivingShip(*it) && IsAttackFleetShip(*it, false, false, false, false))
            {
                AddShip(fleet, *it, pPlayer);
            }
        }
    }
    return fleet;
}

bool Mission_AttackPlanet::CanWarFleetSucceed(float warFleetSuperiority)
{
    return warFleetSuperiority > ATTACK_ASSEMBLY_FACTOR;
}

// Keeps the player from taking up fights that its entire fleet could not win. Only clearing a well
// the player does not own and attacking the pirates' planet are tested; every other mission
// passes, and so does a well without known enemy strength.
bool Mission_AttackPlanet::IsWithinWarFleetReach(const IPlayer& player, const Entity* pWell, int attackType)
{
    if (pWell == nullptr)
    {
        return true;
    }
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pWell);
    const bool isClearing = attackType == AttackMissionType::ClearOrbit ||
                            attackType == AttackMissionType::ClearOrbitForColonize ||
                            attackType == AttackMissionType::ClearOrbitForCaptureResources;
    const PlayerSystem* const pPlayers = player.GetPlayerSystem();
    const Entity* const pPirates = pPlayers != nullptr ? pPlayers->GetPirateRaiderPlayer() : nullptr;
    const bool isPirateBase = attackType == AttackMissionType::AttackPlanet && pPirates != nullptr && owner != -1 &&
                              owner == pPirates->GetIPlayerPtr()->GetIndex();
    if ((!isClearing || owner == player.GetIndex()) && !isPirateBase)
    {
        return true;
    }
    const FleetInfo& enemy = GetEnemyAt(player.GetIndex(), pWell);
    if (!enemy.HasAnyStrength())
    {
        return true;
    }
    // The most favourable case: all fighting ships at once, together with the allies known to be
    // at the well. If even that does not exceed 1.25 times the enemy, a roster drawn from it has
    // little prospect.
    FleetInfo fleet = GetWarFleet(player);
    fleet.Add(GetAlliedAt(player.GetIndex(), pWell));
    return CanWarFleetSucceed(GetSuperiority(fleet, enemy));
}

// The threshold itself is not outmatched, which agrees with IsReadyToAttack, where reaching the
// threshold is enough. A fleet exactly on it is therefore not sent both ways.
bool Mission_AttackPlanet::IsOutmatched(float rosterSuperiority, float retreatThreshold)
{
    return rosterSuperiority < retreatThreshold;
}

bool Mission_AttackPlanet::IsStrongEnoughToComplete(float superiority, float timeToDestroyEnemy)
{
    return superiority > ATTACK_COMPLETE_RATIO && timeToDestroyEnemy <= ATTACK_COMPLETE_TIME_TO_KILL;
}

// A complete roster that is all present outranks strength, so the reason reads RosterReady even
// when the factor is exceeded as well. Without that, strength above the factor suffices, even
// while some ships are still missing.
AssemblyDoneReason::Enum Mission_AttackPlanet::GetAssemblyStrengthReason(bool isRosterComplete, bool isAllHere,
                                                                         float superiority, float factor)
{
    if (isRosterComplete && isAllHere)
    {
        return AssemblyDoneReason::RosterReady;
    }
    return superiority > factor ? AssemblyDoneReason::WillDefeat : AssemblyDoneReason::Invalid;
}

bool Mission_AttackPlanet::IsWaitingForSweepers(bool wantsAntiMine, float assembledSweepers, bool enemyHasMines,
                                                float sweeperCap)
{
    return wantsAntiMine && assembledSweepers < (enemyHasMines ? 1.0f : 0.0f) && sweeperCap > assembledSweepers;
}

bool Mission_AttackPlanet::IsStrongEnoughAfterWaiting(float superiority, float factor)
{
    return superiority > ATTACK_FALLBACK_FACTOR * factor;
}

bool Mission_AttackPlanet::CanBombersOutlastDefence(float bombingRate, float planetHealth, float defenceTimeToDestroy)
{
    // Without any bombing the planet lasts for ever, written as FLT_MAX. The bombers then pass
    // only if the defence cannot destroy the survivors either. With a rate of 40 and a health of
    // 2000, a defence that needs 60 seconds is outlasted and one that needs 40 is not.
    const float timeToDestroyPlanet = bombingRate > 0.0f ? planetHealth / bombingRate : FLT_MAX;
    return defenceTimeToDestroy >= timeToDestroyPlanet;
}

bool Mission_AttackPlanet::IsReadyBy(bool isStrong, bool canSiege, bool hasStarBase, bool isOwnLastOrHomeUnderSiege)
{
    return isStrong || canSiege || hasStarBase || isOwnLastOrHomeUnderSiege;
}

// Weighs the whole roster, wherever its ships are, together with the allies at the target. It is
// the last check before ships in the launching state are sent on.
bool Mission_AttackPlanet::IsRosterOutmatchedAtTarget() const
{
    // Ally requests set out without weighing strength; the owner's home or last planet under siege is
    // defended whatever the odds.
    const Entity* const pPlayer = GetPlayerOwner();
    if (IsAllyRequest() || GetTarget() == nullptr || pPlayer == nullptr)
    {
        return false;
    }
    const IPlayer& owner = *pPlayer->GetIPlayerPtr();
    const bool isLastPlanet = owner.GetOwnedPlanets().Size() == 1 && *owner.GetOwnedPlanets().Begin() == GetTarget();
    if ((owner.GetHomePlanet() == GetTarget() || isLastPlanet) && IsTargetUnderSiegeOfOwner())
    {
        return false;
    }
    FleetInfo roster;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        // All special roles count here, whether or not the mission still wants them, because the
        // ships travel with the fleet in any case.
        if (IsAttackFleetShip(*it, true, true, true, true))
        {
            AddShip(roster, *it, pPlayer);
        }
    }
    roster.Add(GetAlliedAt(GetPlayerOwnerIndex(), GetTarget()));
    return IsOutmatched(GetSuperiority(roster, GetEnemyAt(GetPlayerOwnerIndex(), GetTarget())),
                        g_GameplayConstantsSystem.GetAIData().aiRetreatThreshold);
}

// Judges only the ships that have arrived. Enough strength, a siege that can be carried through or
// a star base on the friendly side each allow the attack, and so does defending the owner's
// besieged home or last planet. As it is asked at every update, it also ends an attack whose ships
// have become too few.
bool Mission_AttackPlanet::IsReadyToAttack() const
{
    if (GetRoster().Size() == 0 || GetTarget() == nullptr)
    {
        return false;
    }
    const Entity* const pPlayer = GetPlayerOwner();
    FleetInfo useful;
    FleetInfo bombers;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        if (!IsShipAt(*it, GetTarget()))
        {
            continue;
        }
        if (IsAttackFleetShip(*it, true, true, true, true))
        {
            AddShip(useful, *it, pPlayer);
        }
        if (IFrigate::IsFrigateThatCanBomb(*it))
        {
            AddShip(bombers, *it, pPlayer);
        }
    }
    // Nothing of any strength has arrived. Leaving here keeps allies at the target from making the
    // mission ready on their own.
    if (!useful.HasAnyStrength() && !bombers.HasAnyStrength())
    {
        return false;
    }
    useful.Add(GetAlliedAt(GetPlayerOwnerIndex(), GetTarget()));
    const FleetInfo& enemy = GetEnemyAt(GetPlayerOwnerIndex(), GetTarget());
    const bool isStrong = GetSuperiority(useful, enemy) >= g_GameplayConstantsSystem.GetAIData().aiRetreatThreshold;
    // No extra bombers are passed, because those at the target are picked up from the roster
    // anyway.
    const bool canSiege = CanSiegeTakeOutPlanet({}, bombers);
    const bool hasStarBase = useful.GetRoleValue(FleetRoleType::StarBase) > 0.0f;
    if (IsReadyBy(isStrong, canSiege, hasStarBase, false))
    {
        return true;
    }
    const IPlayer& owner = *pPlayer->GetIPlayerPtr();
    const bool isLastPlanet = owner.GetOwnedPlanets().Size() == 1 && *owner.GetOwnedPlanets().Begin() == GetTarget();
    return IsReadyBy(false, false, false,
                     (owner.GetHomePlanet() == GetTarget() || isLastPlanet) && IsTargetUnderSiegeOfOwner());
}

// Sends a ship to a well unless it is there, is already ordered there or had better not jump now.
// As it is called at each update, it must not repeat an order that still stands. A ship locked in
// a jump cannot be redirected and is left alone.
void Mission_AttackPlanet::OrderShipToWell(Entity* pShip, Entity* pWell, bool moveWithFormation)
{
    if (pShip == nullptr || pWell == nullptr || IHyperspace::IsInLockedHyperspaceState(pShip))
    {
        return;
    }
    IOrder* const pOrder = pShip->GetIOrderPtr();
    if (pOrder == nullptr)
    {
        return;
    }
    if (IFormationMember* const pMember = pShip->GetIFormationMemberPtr())
    {
        // Set before the checks below, so the formation behaviour changes even when no new order
        // follows.
        pMember->SetMoveWithFormation(moveWithFormation);
    }
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pShip);
    Entity* const pLastTarget = pOrder->GetLastOrderTarget();
    if (IsShipAt(pShip, pWell))
    {
        // The ship has arrived. Orders that point to another well would carry it off again and are
        // cleared; orders aimed at this well or at something in it are kept.
        if (pLastTarget != nullptr && pLastTarget != pWell && IChild::GetEntityOrbitBody(pLastTarget) != pWell)
        {
            pOrder->ClearOrders();
        }
        return;
    }
    const IPlayer* const pOwner = CombatRules::GetOwnerPlayer(pShip);
    // Pirate raiders go at once and skip the weighing of slowed jumps and star bases.
    bool isGoing = pOwner != nullptr && pOwner->IsPirateRaider();
    if (!isGoing)
    {
        // A modifier total that brings the charge rate below 1 means that the ship charges its
        // jump more slowly than usual and stays exposed for longer.
        const bool isSlowed = pShip->GetIBuffContainerPtr() != nullptr &&
                              ModifierToMultiplier(MovementContext::GetBuffFloatModifierTotal(
                                  *pShip, BuffEntityModifierType::HyperspaceChargeUpRate)) < 1.0f;
        const bool isBaseThreat =
            GetEnemyAt(playerIndex, IChild::GetEntityOrbitBody(pShip)).GetRoleValue(FleetRoleType::StarBase) > 0.0f;
        if (!isSlowed && !isBaseThreat)
        {
            isGoing = true;
        }
        else if (isSlowed && isBaseThreat)
        {
            isGoing = false;
        }
        else
        {
            const Entity* const pMission = IMissionRosterMember::GetMissionOf(pShip);
            const Entity* const pParity = pMission != nullptr ? pMission : IChild::GetEntityOrbitBody(pShip);
            // With just one of the two troubles the choice is split by the mission's ID, or the
            // well's for a ship without a mission: 12 goes and 13 stays. Ships of one mission
            // therefore decide alike, and the answer stays the same from update to update.
            isGoing = pParity != nullptr && pParity->GetEntityID() % 2 == 0;
        }
    }
    // The order to go there has been given already, so it is not pushed a second time. It is taken
    // back when going has become unwise in the meantime.
    if (pLastTarget == pWell)
    {
        if (!isGoing)
        {
            pOrder->ClearOrders();
        }
    }
    else if (isGoing)
    {
        // A ship that goes on its own account leaves its formation along with its old orders; one
        // that travels with the fleet keeps its place in it.
        pOrder->PushMoveToleranceOrder(pWell, IMove::GetReachDistance(pShip, pWell),
                                       moveWithFormation ? IOrder::Clear : IOrder::ClearAndLeaveFormation);
    }
}

void Mission_AttackPlanet::LaunchRoster(bool useFleets)
{
    LaunchShips(CopyRoster(GetRoster()), GetTarget(), GetPlayerOwnerIndex(), useFleets);
}

// Sends a roster off, either ship by ship or as fleets. For fleets it first groups the ships by
// well and forms them up where needed, then orders the leaders and after them the rest.
void Mission_AttackPlanet::LaunchShips(const std::vector<Entity*>& roster, Entity* pTarget, int playerIndex,
                                       bool useFleets)
{
    if (!useFleets)
    {
        for (Entity* const pShip : roster)
        {
            OrderShipToWell(pShip, pTarget, false);
        }
        return;
    }
    std::vector<Entity*> wells;
    for (Entity* const pShip : roster)
    {
        Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
        if (pWell != nullptr && std::find(wells.begin(), wells.end(), pWell) == wells.end())
        {
            wells.push_back(pWell);
        }
    }
    std::vector<std::vector<Entity*>> groups;
    bool isAnySplit = false;
    for (const Entity* const pWell : wells)
    {
        std::vector<Entity*> group;
        for (Entity* const pShip : roster)
        {
            if (IsShipAt(pShip, pWell) && pShip->GetIFleetMemberPtr() != nullptr)
            {
                group.push_back(pShip);
            }
        }
        // A well whose ships already form one fleet needs nothing, so fleets are not formed anew
        // at each update in which the launch is repeated.
        isAnySplit = isAnySplit || !AreAllInOneFleet(group);
        groups.push_back(group);
    }
    if (isAnySplit)
    {
        // One split group causes every group of two or more to be formed, including those that
        // were in order.
        for (const std::vector<Entity*>& group : groups)
        {
            if (group.size() > 1)
            {
                AICommands::FormFleet(playerIndex, group);
            }
        }
    }
    // A ship without a formation leader counts as its own, so single ships are ordered in the
    // first of the two rounds.
    const auto isLeader = [](const Entity* pShip)
    {
        const IFormationMember* const pMember = pShip->GetIFormationMemberPtr();
        const Entity* const pLeader = pMember != nullptr ? pMember->GetFormationLeader() : nullptr;
        return pLeader == nullptr || pLeader == pShip;
    };
    for (Entity* const pShip : roster)
    {
        if (isLeader(pShip))
        {
            OrderShipToWell(pShip, pTarget, true);
        }
    }
    // Followers come second, so their leader has its order to the target before they are told to
    // move with the formation.
    for (Entity* const pShip : roster)
    {
        if (!isLeader(pShip))
        {
            OrderShipToWell(pShip, pTarget, true);
        }
    }
}

Entity* Mission_AttackPlanet::FindShipHeadingForTarget() const
{
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        if (PlayerAI::IsShipHeadingFor(*it, GetTarget()))
        {
            return *it;
        }
    }
    return nullptr;
}

// Picks the one ship that goes ahead to look at the target, or null. A ship already heading there
// remains the scout, which keeps a second one from being sent, and it need not belong to the group
// passed in. Otherwise the first suitable ship in the group's order is taken.
Entity* Mission_AttackPlanet::ChooseScout(const std::vector<Entity*>& group) const
{
    if (Entity* const pHeading = FindShipHeadingForTarget())
    {
        return pHeading;
    }
    const PlayerOrbitBodyInfo* const pView = GetMissionView(GetPlayerOwnerIndex(), GetTarget());
    if (pView == nullptr)
    {
        return nullptr;
    }
    FleetInfo roster;
    for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
    {
        AddShip(roster, *it, GetPlayerOwner());
    }
    const float ratio = GetSuperiority(roster, pView->GetLastDetectedFleetInfoOfEnemyEntities());
    // Nobody is sent when the roster is too weak to make use of the news, when the target was seen
    // in the last 180 seconds, or when the player knows of it anyway.
    if (ratio <= ATTACK_SCOUT_RATIO || pView->GetTimeSinceLastDetected() <= ATTACK_SCOUT_UNSEEN_SECONDS ||
        PlayerAI::IsTargetKnownToPlayer(GetPlayerOwnerIndex(), GetTarget(), nullptr))
    {
        return nullptr;
    }
    for (Entity* const pShip : group)
    {
        const IFrigate* const pFrigate = pShip->GetIFrigatePtr();
        if (pFrigate == nullptr)
        {
            continue;
        }
        // At a ratio of 0.6 only a true scout will do. At 0.8 any frigate of up to five slots will
        // too, so a larger fleet without scouts can still send someone.
        if (IFrigate::IsScout(pShip) || (ratio > ATTACK_SCOUT_ANY_SMALL_SHIP_RATIO &&
                                         pFrigate->GetDefinition().slotCount <= ATTACK_SCOUT_MAX_SLOTS))
        {
            return pShip;
        }
    }
    return nullptr;
}

// Finds the defence behind which a waiting fleet takes its place: of the candidates, the one
// nearest the target. A well that is no planet has no guard, and then null is returned, even if
// star bases are passed in.
Entity* Mission_AttackPlanet::FindStagingGuard(Entity* pWell, const EntityList* pOwnStarBases, const Entity* pTarget)
{
    IPlanet* const pPlanet = pWell != nullptr ? pWell->GetIPlanetPtr() : nullptr;
    if (pPlanet == nullptr || pTarget == nullptr)
    {
        return nullptr;
    }
    // The player's star bases guard the well first; without one, the planet's finished weapon
    // defences do.
    EntityList guards;
    if (pOwnStarBases != nullptr)
    {
        for (EntityList::ConstIterator it = pOwnStarBases->Begin(); it != pOwnStarBases->End(); ++it)
        {
            guards.PushBack(*it);
        }
    }
    if (guards.Size() == 0)
    {
        pPlanet->modules.GetAllModulesOfRole(guards, PlanetModuleRoleType::WEAPONDEFENSE, true);
    }
    Entity* pGuard = nullptr;
    float best = FLT_MAX;
    for (EntityList::ConstIterator it = guards.Begin(); it != guards.End(); ++it)
    {
        const float distance = ISpatial::GetDistance(*it, pTarget);
        // Strictly nearer, so of two at the same distance the earlier in the list is kept.
        if (distance < best)
        {
            best = distance;
            pGuard = *it;
        }
    }
    return pGuard;
}

// Warns only when the local player owns the threatened target and the roster is larger than the
// limit. UpdateMission calls it on entering the attack state, not at every update.
void Mission_AttackPlanet::WarnOfLargeFleet() const
{
    const Galaxy* const pGalaxy = Entity::GetGalaxy();
    if (pGalaxy == nullptr || GetTarget() == nullptr || GetRoster().Size() <= LARGE_FLEET_WARNING_SIZE)
    {
        return;
    }
    const PlayerSystem& players = pGalaxy->GetPlayerSystem();
    const int targetOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(GetTarget());
    if (targetOwner != -1 && targetOwner == players.GetActivePlayerIndex())
    {
        PlayerDiplomacyAI::SendTaunt(GetPlayerOwnerIndex(), TauntType::HostileFleetEnrouteForAttack,
                                     GameEventText::EntityName(GetTarget()), players);
    }
}

// Puts the waiting ships to use, one staging well at a time. The scout is sent off first, and the
// rest are formed into a fleet. If there are enemies about, the ships stay and fight; otherwise a
// newly formed fleet is moved to a good waiting place.
void Mission_AttackPlanet::GatherAtStagingWells(const std::vector<Entity*>& staging)
{
    const int playerIndex = GetPlayerOwnerIndex();
    for (Entity* const pWell : staging)
    {
        std::vector<Entity*> group;
        for (EntityList::ConstIterator it = GetRoster().Begin(); it != GetRoster().End(); ++it)
        {
            if (IsShipAt(*it, pWell))
            {
                group.push_back(*it);
            }
        }
        if (group.empty())
        {
            continue;
        }
        if (Entity* const pScout = ChooseScout(group))
        {
            const auto found = std::find(group.begin(), group.end(), pScout);
            // The chosen scout may be under way elsewhere, in which case there is nothing to
            // remove from this group.
            if (found != group.end())
            {
                group.erase(found);
                if (!PlayerAI::IsShipHeadingFor(pScout, GetTarget()))
                {
                    AICommands::MoveTo(playerIndex, pScout, GetTarget());
                }
            }
        }
        // Remembered before the fleet is formed, because the moves further down are meant only for
        // a group that has just come together; a fleet already in place is not shifted again. An
        // empty group counts as one fleet, so a true value also guarantees a first ship.
        const bool isNewFleet = !AreAllInOneFleet(group);
        if (isNewFleet && group.size() > 1)
        {
            AICommands::FormFleet(playerIndex, group);
        }
        const PlayerOrbitBodyInfo* const pView = GetMissionView(playerIndex, pWell);
        if (GetEnemyAt(playerIndex, pWell).HasAnyStrength())
        {
            const int wellClass = ClassifyWell(playerIndex, pWell, GetTarget());
            const bool isThreatened = wellClass >= 1;
            if (isThreatened)
            {
                std::vector<Entity*> bombers;
                for (Entity* const pShip : CopyRoster(GetRoster()))
                {
                    if (IFrigate::IsFrigateThatCanBomb(pShip) && IsShipAt(pShip, pWell))
                    {
                        bombers.push_back(pShip);
                    }
                }
                // A copy of the player's own ships in the staging well, to which the allies are
                // added. These are the ships that stand in for survivors in the siege estimate.
                FleetInfo survivors = GetOwnedAt(playerIndex, pWell);
                survivors.Add(GetAlliedAt(playerIndex, pWell));
                const bool canSiege = CanSiegeTakeOutPlanet(bombers, survivors);
                for (Entity* const pBomber : bombers)
                {
                    if (canSiege)
                    {
                        // Bombers are of little use in a fight around the staging well. If they
                        // can finish the target they go there without the fleet, otherwise they
                        // withdraw.
                        OrderShipToWell(pBomber, GetTarget(), false);
                    }
                    else
                    {
                        AICommands::Retreat(playerIndex, pBomber);
                    }
                }
            }
            for (Entity* const pShip : group)
            {
                // Their orders were given just above, and stopping them here would undo those. In
                // a star's well, which ClassifyWell does not rate as contested, bombers are
                // treated like the others.
                if (isThreatened && IFrigate::IsFrigateThatCanBomb(pShip))
                {
                    continue;
                }
                // A ship on its way out of the well stays to fight; one moving within it (after an
                // enemy, or to its place) goes on, whatever it was told to do afterwards.
                const Entity* const pMoveWell = GetCurrentMoveWell(pShip);
                if (pMoveWell != nullptr && pMoveWell != pWell)
                {
                    AICommands::Stop(playerIndex, pShip);
                    if (pWell->GetIStarPtr() != nullptr)
                    {
                        // Around a star the whole group is also switched to engaging in its local
                        // area when one of its ships is held back.
                        for (Entity* const pOther : group)
                        {
                            SetAutoAttack(pOther, AutoAttackRange::LocalArea);
                        }
                    }
                }
            }
        }
        else if (isNewFleet && (pView == nullptr || pView->GetAttackableEnemyChildren().Size() == 0))
        {
            // The assembled fleet waits on the side of the well that faces the target, ahead of the
            // well's own defences when it has any.
            Entity* const pFirst = group.front();
            const IFormationMember* const pMember = pFirst->GetIFormationMemberPtr();
            Entity* pLeader = pMember != nullptr ? pMember->GetFormationLeader() : nullptr;
            if (pLeader == nullptr)
            {
                pLeader = pFirst;
            }
            IOrder* const pLeaderOrder = pLeader->GetIOrderPtr();
            const IMove* const pLeaderMove = pLeader->GetIMovePtr();
            if (pLeaderOrder == nullptr || !pLeaderOrder->HasOrder() || pLeaderMove == nullptr)
            {
                continue;
            }
            Entity* const pGuard =
                FindStagingGuard(pWell, pView != nullptr ? &pView->GetOwnedStarBases() : nullptr, GetTarget());
            if (pGuard != nullptr)
            {
                const Vector3 outward = ISpatial::GetVectorToPosition(pWell, ISpatial::GetEntityPosition(pGuard));
                const float length = outward.GetLength();
                const float radius = ISpatial::GetEntityRadius(pGuard);
                // Twice the guard's radius beyond the guard, seen from the centre of the well. A
                // guard at (300, 0, 400) is 500 away, and with a radius of 50 the offset becomes
                // (60, 0, 80), which is 100 long. A guard exactly at the centre has no direction,
                // so the offset is zero rather than a division by zero.
                const Vector3 offset = length > 0.0f ? outward * (2.0f * radius / length) : Vector3(0.0f, 0.0f, 0.0f);
                pLeaderOrder->PushMoveArbitraryOrder(offset, pGuard, IOrder::Clear);
            }
            else
            {
                // Out of the staging well, to the point from which the jump towards the target
                // would start.
                pLeaderOrder->PushExitGravityWellOrder(pWell, GetTarget());
            }
            for (Entity* const pShip : group)
            {
                // The others gather on the leader and follow it to wherever it was sent.
                if (pShip != pLeader)
                {
                    if (IOrder* const pOrder = pShip->GetIOrderPtr())
                    {
                        pOrder->PushMoveArbitraryOrder(Vector3(0.0f, 0.0f, 0.0f), pLeader, IOrder::Clear);
                    }
                }
            }
        }
    }
}

// Has the ships at the target bomb it. Siege frigates do so at any time, while capital ships bomb
// only when no enemy strength is known there and otherwise remain free to fight.
void Mission_AttackPlanet::GiveBombingOrders()
{
    const int playerIndex = GetPlayerOwnerIndex();
    const bool isClear = GetEnemyAt(playerIndex, GetTarget()).GetTotalStrength() == 0.0f;
    for (Entity* const pShip : CopyRoster(GetRoster()))
    {
        if (!IsShipAt(pShip, GetTarget()))
        {
            continue;
        }
        if (IFrigate::IsFrigateThatCanBomb(pShip))
        {
            if (!IsBombingTarget(pShip, GetTarget()))
            {
                AICommands::Attack(playerIndex, pShip, GetTarget());
            }
        }
        else if (pShip->GetICapitalShipPtr() != nullptr)
        {
            if (isClear)
            {
                if (!IsBombingTarget(pShip, GetTarget()) && IBombPlanet::CanEntityBomb(pShip))
                {
                    AICommands::Attack(playerIndex, pShip, GetTarget());
                }
            }
            else if (IOrder::GetCurrentOrderType(pShip) == OrderType::BOMB)
            {
                AICommands::Stop(playerIndex, pShip);
            }
        }
    }
}

void Mission_AttackPlanet::OnMissionStart()
{
    m_State = AttackPlanetState::AssembleForLaunch;
    // Set to the present, so the first update already finds the roster pass due and does not begin
    // with a wait of ten seconds.
    m_NextTimeToAssignAttackFleet = g_TimeSystem.GetGameTime();
}

// Leaves no ship with orders from this mission. Living ships are stopped, and sent into retreat if
// the mission was lost; only then is the roster emptied, as the loop needs it. The state is reset
// last because the loop reads it.
void Mission_AttackPlanet::OnMissionFinish()
{
    const int playerIndex = GetPlayerOwnerIndex();
    for (Entity* const pShip : CopyRoster(GetRoster()))
    {
        if (IDamage::IsEntityDead(pShip))
        {
            continue;
        }
        AICommands::Stop(playerIndex, pShip);
        if (m_State == AttackPlanetState::Retreat)
        {
            AICommands::Retreat(playerIndex, pShip);
        }
    }
    RemoveAllFromRoster();
    m_State = AttackPlanetState::Invalid;
}

// One step of the mission. The reasons to end come first, then the roster pass, the staging wells
// and the change into or out of the attack, and last the action that fits the state. Each early
// return leaves the rest of the step undone, so checks that end the mission must stay ahead of
// code that gives orders.
void Mission_AttackPlanet::UpdateMission(float dt)
{
    static_cast<void>(dt);
    const int playerIndex = GetPlayerOwnerIndex();
    for (Entity* const pShip : CopyRoster(GetRoster()))
    {
        // A missing target matches no ship, so this loop may run before the target is tested
        // below.
        if (IsShipAt(pShip, GetTarget()))
        {
            SetAutoAttack(pShip, AutoAttackRange::GravityWell);
        }
    }
    if (GetTarget() == nullptr)
    {
        FinishAllyRequest();
        return;
    }
    const Entity* const pPlayerEntity = GetPlayerOwner();
    if (pPlayerEntity == nullptr)
    {
        Finish();
        return;
    }
    const IPlayer& player = *pPlayerEntity->GetIPlayerPtr();
    // Some missions skip this test; for the others a target that no longer fits the kind of attack
    // ends the mission.
    if (!GetSkipTargetValidity() && !PlayerAttackAI::IsAttackTargetValid(player, GetTarget(), GetAttackType()))
    {
        FinishAllyRequest();
        return;
    }
    // A clearing (or an attack on the pirates) the whole war fleet could not win lets its ships go
    // while it waits; once under way it fights on (its losses must not call it off half-way).
    if (!IsUnderWay() && !IsWithinWarFleetReach(player, GetTarget(), GetAttackType()))
    {
        Finish();
        return;
    }
    const Galaxy* const pGalaxy = Entity::GetGalaxy();
    const Entity* const pPirates = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetPirateRaiderPlayer() : nullptr;
    const PlayerOrbitBodyInfo* const pTargetView = GetMissionView(playerIndex, GetTarget());
    // Applies only to a target that the player itself owns, which makes the mission a defence.
    if (pPirates != nullptr && pTargetView != nullptr &&
        IPlayerOwned::GetEntityPlayerOwnerIndex(GetTarget()) == playerIndex)
    {
        // The defence is lost when pirate ships are there and none of the owner's own: its
        // structures and its allies' ships do not hold the planet.
        const int pirateIndex = pPirates->GetIPlayerPtr()->GetIndex();
        bool arePiratesThere = false;
        for (EntityList::ConstIterator it = pTargetView->GetAttackableEnemyChildren().Begin();
             it != pTargetView->GetAttackableEnemyChildren().End() && !arePiratesThere; ++it)
        {
            arePiratesThere = IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == pirateIndex && IsLivingShip(*it);
        }
        bool hasOwnShips = false;
        for (EntityList::ConstIterator it = pTargetView->GetOwnedCapitalShipsAndFrigates().Begin();
             it != pTargetView->GetOwnedCapitalShipsAndFrigates().End() && !hasOwnShips; ++it)
        {
            hasOwnShips = IsLivingShip(*it);
        }
        if (arePiratesThere && !hasOwnShips)
        {
            // Set before finishing, because OnMissionFinish sends the ships into retreat only in
            // this state.
            m_State = AttackPlanetState::Retreat;
            Finish();
            return;
        }
    }
    if (IsDone())
    {
        return;
    }
    const float now = g_TimeSystem.GetGameTime();
    if (m_NextTimeToAssignAttackFleet <= now)
    {
        // Cleared before each pass, so completeness is judged afresh from the ships and enemies
        // known now. Between passes the last result stands for up to ten seconds.
        m_IsRosterComplete = false;
        m_NextTimeToAssignAttackFleet = now + ATTACK_ROSTER_PASS_SECONDS;
        AssignAttackFleet(!IsAllyRequest());
    }
    std::vector<Entity*> staging;
    FleetInfo assembled;
    // Worked out in every state, but ships are ordered to their wells only while assembling;
    // during a launch or an attack such orders would call them back.
    const int assembledCount = ComputeStaging(staging, assembled, m_State == AttackPlanetState::AssembleForLaunch);
    // Ships that are strong enough at the target start the attack from any state, even without a
    // launch.
    if (IsReadyToAttack())
    {
        if (m_State != AttackPlanetState::Attack)
        {
            m_State = AttackPlanetState::Attack;
            // Taken anew on each entry into the attack, so the idle time of an ally request starts
            // over after a relapse into assembling.
            m_AttackStartTime = now;
            WarnOfLargeFleet();
        }
    }
    else if (m_State == AttackPlanetState::Attack)
    {
        // Too little is left at the target to go on. The fleet gathers again instead of giving the
        // mission up.
        m_State = AttackPlanetState::AssembleForLaunch;
    }
    switch (m_State)
    {
        case AttackPlanetState::AssembleForLaunch:
            if (!IsAssemblyDone(assembled, assembledCount, ATTACK_ASSEMBLY_FACTOR))
            {
                GatherAtStagingWells(staging);
            }
            else if (CanLaunch(staging))
            {
                // Only the state changes here; the orders to move follow in the next update, after
                // the strength at the target has been weighed once more.
                m_State = AttackPlanetState::Launching;
            }
            break;
        case AttackPlanetState::Launching:
            // Checked at each update, so a fleet under way is called back to assembling when a
            // staging well becomes contested or the target turns out too strong.
            if (CanLaunch(staging) && !IsRosterOutmatchedAtTarget())
            {
                LaunchRoster(true);
                for (Entity* const pShip : CopyRoster(GetRoster()))
                {
                    if (IsShipAt(pShip, GetTarget()) && !IsAttacking(pShip))
                    {
                        // Those who arrive early hold their fire until the attack begins, unless
                        // they are already fighting. This has to come after the loop at the top of
                        // the method, which has just switched the same ships to engaging
                        // throughout the well.
                        SetAutoAttack(pShip, AutoAttackRange::None);
                    }
                }
            }
            else
            {
                m_State = AttackPlanetState::AssembleForLaunch;
            }
            break;
        case AttackPlanetState::Attack:
            // Repeated during the attack so that later arrivals to the roster are sent after the
            // others. Ships already at the target keep the orders that concern it.
            LaunchRoster(true);
            if (IsTargetHostile())
            {
                GiveBombingOrders();
            }
            // A guard for an ally ends when no enemy strength has been known at the target and
            // more than 180 seconds have passed since the attack state began. A hostile target
            // keeps the mission going.
            if (IsAllyRequest() && !IsTargetHostile() &&
                GetEnemyAt(playerIndex, GetTarget()).GetTotalStrength() == 0.0f &&
                now - m_AttackStartTime > ATTACK_ALLY_DEFEND_IDLE_SECONDS)
            {
                FinishAllyRequest();
                return;
            }
            break;
        case AttackPlanetState::Retreat:
            Finish();
            return;
        default:
            break;
    }
    for (Entity* const pShip : CopyRoster(GetRoster()))
    {
        IFleetMember* const pMember = pShip->GetIFleetMemberPtr();
        // Sweepers leave their fleet wherever mines are known, so they can work on their own. This
        // comes after the orders above because a launch may just have formed them into a fleet.
        if (IFrigate::IsAntiMine(pShip) && pMember != nullptr && pMember->GetFleet() != nullptr &&
            GetEnemyAt(playerIndex, IChild::GetEntityOrbitBody(pShip)).HasMines())
        {
            pMember->LeaveFleet();
        }
    }
}

} // namespace Yarv
