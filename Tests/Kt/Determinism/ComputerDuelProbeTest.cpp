/*
 * Plays one long game between computer players and prints diagnostics to standard output, without
 * asserting anything about the result. The test's script runs through the ticks and calls Look
 * every 100 of them. Look records the live attack missions in the shared Probe, takes those that
 * have vanished since the look before as ended, and asks WhyEnded for a reason. Every five game
 * minutes it also prints a report, helped by PrintSpending and PrintStops. Look may pick an idle
 * ship to watch, which the script then follows over the next ticks. After the run the counted
 * endings are printed from the same Probe.
 */
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAttackAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Kt/Entity/Interfaces/IMissionRosterMember.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/AttackMissionType.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Mission_AttackPlanet.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Yarv
{
namespace
{
// Its own namespace: the test files are compiled in batches, and their helpers' names may meet.
namespace DuelProbe
{

using Determinism::Harness;

// A look at a duel of two computer players from an even start, for finding out why it does not end:
// every five game minutes the planets and warships of each seat and every attack mission (target,
// state, roster, its strength against the enemy it knows of and against the one really there), and
// why each attack mission ended. Run by hand (DUEL_DETAIL=1 adds what the ships at each target do
// and how an idle one there sees the enemies; DUEL_WATCH=1 then follows that ship tick by tick):
//   DUEL_SEED=4711 DUEL_MINUTES=180 YarvTests --gtest_also_run_disabled_tests
//   --gtest_filter=ComputerDuelProbe.*
constexpr int PROBE_TICKS_PER_MINUTE = 6000;
// At 6000 ticks a minute this is one game second. A mission that starts and ends between two looks
// is not recorded, and lifetimes are exact only to about this step.
constexpr int PROBE_LOOK_TICKS = 100;

// The fallback serves only a variable that is not set. A set but non-numeric value goes through
// atoi and gives 0, so DUEL_MINUTES=abc asks for a game of no ticks.
int EnvInt(const char* name, int fallback)
{
    const char* const value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

// Casts each character on its own, which keeps plain ASCII names such as the entity definitions'
// intact but is no real conversion for other text. A null pointer gives an empty string, so
// callers can pass a name straight on.
std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text)
    {
        narrow += static_cast<char>(*text);
    }
    return narrow;
}

// The number is used as an index, so the names must stand in the order of the attack types'
// values, and the bound 8 must grow with the array. A number outside 0 to 7 gives "?" instead of
// reading past the end.
const char* AttackTypeName(int type)
{
    static const char* const NAMES[] = {"Attack",        "Defend",     "Clear",      "ClearCapture",
                                        "ClearColonize", "AllyAttack", "AllyDefend", "Quest"};
    return type >= 0 && type < 8 ? NAMES[type] : "?";
}

// The enemies of the player really at the well now, as the view would see them if refreshed.
FleetInfo RealEnemyAt(int playerIndex, const Entity* pWell)
{
    // Summed up in a local FleetInfo, so what the player remembers of the well stays as it was and
    // the report can set the two side by side. The well must have an orbit body interface, as
    // neither it nor the player's view is checked for null.
    FleetInfo info;
    const PlayerOrbitBodyInfo* const pView = pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex);
    const Entity* const pPlayer = pWell->GetGalaxy()->GetPlayerSystem().GetNormalPlayer(playerIndex);
    for (auto it = pView->GetAttackableEnemyChildren().Begin(); it != pView->GetAttackableEnemyChildren().End(); ++it)
    {
        info.AddEntity(*it, pWell->GetGalaxy(), false, pPlayer, true);
    }
    return info;
}

// Adds the combat hit points over the armour types into one figure, so the report can compare
// fleets of different make-up by a single number.
float Hp(const FleetInfo& info)
{
    float sum = 0.0f;
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        sum += info.GetCombatHitPoints()[i];
    }
    return sum;
}

// What was last seen of one attack mission. It is a copy because the mission itself is no longer
// in its owner's list when its end is explained. An owner of -1 marks an entry the map has just
// created and Look has not filled yet.
struct MissionSeen
{
    int owner = -1;
    int type = -1;
    // 0 stands for a mission that had no target at the last look.
    int targetId = 0;
    const Entity* pTarget = nullptr;
    std::string state;
    int roster = 0;
    float priority = 0.0f;
    int firstTick = 0;
};

// The state that lasts from one tick to the next. The script holds it by reference, so it has to
// live until the run is over.
struct Probe
{
    // An idle ship at an attacked target followed tick by tick (DUEL_WATCH=1).
    int watchedId = 0;
    // Counted down once a tick by the script. 0 means no ship is being followed, and Look chooses
    // a new one only then, so a running watch is not cut short.
    int watchTicksLeft = 0;
    // Keyed by the mission's entity ID; after a look it holds just the attack missions that were
    // alive in it.
    std::map<int, MissionSeen> missions;
    // Keyed by attack type and reason, as in "Clear: retreat", over the endings found so far.
    std::map<std::string, int> endCounts;
    std::FILE* pOut = stdout;
    int seatCount = 2;
};

// Infers the reason from the game as it stands now, up to one look after the mission went, and the
// first check that fits wins. The order matters: the later checks use the target, so a missing one
// must be ruled out first, and a retreat is reported as such even if another mission has since
// taken the same target.
std::string WhyEnded(Game& game, const MissionSeen& seen, const Entity* pTargetNow)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    const IPlayer& owner = *players.GetNormalPlayer(seen.owner)->GetIPlayerPtr();
    if (pTargetNow == nullptr)
    {
        return "target gone";
    }
    // The state is the one copied at the last look, compared by its text; if the game names that
    // state differently, retreats fall through to the reasons below.
    if (seen.state == "Retreat")
    {
        return "retreat";
    }
    const EntityList& missions = owner.GetMissionManagement().GetMissions();
    for (auto it = missions.Begin(); it != missions.End(); ++it)
    {
        const IMission& other = *(*it)->GetIMissionPtr();
        // The caller asks only about missions that are missing from the live lists, so a match
        // here is a different attack mission of the same seat on the same target.
        if (other.GetMissionType() == MissionType::AttackPlanet && other.GetTarget() == pTargetNow &&
            (*it)->GetEntityID() != 0)
        {
            // Look cuts the text off at " prio" before counting, so "replaced by Clear prio 12"
            // and "replaced by Clear prio 30" count as one reason. Changing that word here means
            // changing it there too.
            return std::string("replaced by ") + AttackTypeName((*it)->GetIMissionAttackPlanetPtr()->GetAttackType()) +
                   " prio " + std::to_string(static_cast<int>(other.GetPriority()));
        }
    }
    // Asked with the attack type that was recorded, since the mission can no longer be asked for
    // it.
    if (!PlayerAttackAI::IsAttackTargetValid(owner, pTargetNow, seen.type))
    {
        return "target invalid (owner now " + std::to_string(IPlayerOwned::GetEntityPlayerOwnerIndex(pTargetNow)) + ")";
    }
    // What is left when the target still exists, is still valid for this type of attack and is not
    // under another attack mission of the seat.
    return "not a candidate any more";
}

// What the seat's planners have spent, what stands between it and another capital ship, and the
// heads of the ship and civilian module planners' lists.
void PrintSpending(const Probe& probe, const IPlayer& player)
{
    const BuildAI& build = player.GetBuildAI();
    std::string spent;
    for (int i = 0; i < BuildSpendingType::Count; ++i)
    {
        spent += " " + Narrow(BuildSpendingType::ToString(i)) + "=" +
                 std::to_string(static_cast<int>(build.GetSpending(static_cast<BuildSpendingType::Enum>(i))));
    }
    // front() must not be called on an empty list, so an empty one shows as "-".
    const auto head = [](const BuildRefList& list)
    { return list.empty() ? std::string("-") : Narrow(list.front()->GetEntityDef()->GetName().GetText()); };
    std::string levels;
    for (auto it = player.GetOwnedCapitalShips().Begin(); it != player.GetOwnedCapitalShips().End(); ++it)
    {
        levels += " " + std::to_string((*it)->GetICapitalShipPtr()->GetExperienceLevel());
    }
    const BuildShipsAI& ships = build.GetShipsAI();
    const BuildPlanetModulesAI& civilian = build.GetModulesAI(PlanetModuleBuildType::Civilian);
    std::fprintf(
        probe.pOut,
        "   spent:%s\n   capital levels:%s; capital factories %d (finished %d), capital requests %d, capital slots "
        "free %d, "
        "can add %d, wants %d, planner %d | ships %s / %s (%d/%d) | civilian %s / %s\n",
        spent.c_str(), levels.c_str(), player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::CAPITALSHIPFACTORY, false),
        player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::CAPITALSHIPFACTORY, true),
        player.GetNumCapitalShipRequests(), player.GetAvailableCapitalShipSlots(false, UISimulationContext::Simulation),
        build.CanAddCapitalShip() ? 1 : 0, ships.WantsCapitalShip() ? 1 : 0, build.GetCurrentPlannerIndex(),
        head(ships.GetPriorityBuildList()).c_str(), head(ships.GetExtraBuildList()).c_str(),
        static_cast<int>(ships.GetPriorityBuildList().size()), static_cast<int>(ships.GetExtraBuildList().size()),
        head(civilian.GetPriorityBuildList()).c_str(), head(civilian.GetExtraBuildList()).c_str());
}

// The civilian module planner of one seat at one moment: its lists, whether it passed its last
// turn, the planet it wants upgraded, and each owned planet's room for the head of its priority list.
void TraceCivilianPlanner(const Probe& probe, const IPlayer& player, int tick)
{
    const BuildAI& build = player.GetBuildAI();
    const BuildPlanetModulesAI& civilian = build.GetModulesAI(PlanetModuleBuildType::Civilian);
    std::string list;
    for (const Entity* pRef : civilian.GetPriorityBuildList())
    {
        list += " " + Narrow(pRef->GetEntityDef()->GetName().GetText());
    }
    const Entity* const pToUpgrade = civilian.GetPlanetToUpgrade();
    // Printed before the head is looked at, so a seat with an empty list still leaves a line. An
    // upgrade of -1 means the planner has no planet it wants upgraded.
    std::fprintf(probe.pOut, " trace t=%.2f seat %d planner %d civilian skipped %d upgrade %d credits %.0f:%s\n",
                 tick / 6000.0, player.GetIndex(), build.GetCurrentPlannerIndex(), civilian.IsStateSkipped() ? 1 : 0,
                 pToUpgrade != nullptr ? pToUpgrade->GetEntityID() : -1,
                 player.GetResourceAmount(ResourceType::Credits), list.c_str());
    const Entity* const pHead = civilian.GetHead(true);
    // Without a head there is no module type to ask the planets about, so the trace ends with the
    // summary line.
    if (pHead == nullptr)
    {
        return;
    }
    const EntityDefName& type = pHead->GetEntityDef()->GetName();
    for (auto it = player.GetOwnedPlanets().Begin(); it != player.GetOwnedPlanets().End(); ++it)
    {
        const IPlanet& planet = *(*it)->GetIPlanetPtr();
        const PlanetUpgradePath* const pPath =
            planet.GetPlanetUpgrade().GetPath(PlanetUpgradePathType::CivilianModules);
        // Build and path are the bare numbers of the game's status values. A path of -1 means that
        // the planet has no upgrade path for civilian modules at all.
        std::fprintf(probe.pOut, "   planet %d slot %d constructors %d build %d path %d stronger %d\n",
                     (*it)->GetEntityID(),
                     planet.modules.HasModuleSlotAvailable(type, true, false, true, false, nullptr) ? 1 : 0,
                     planet.modules.GetModuleConstructorCount(),
                     static_cast<int>(planet.modules.CheckCanBuildModule(type, false, true, true, false, nullptr)),
                     pPath != nullptr
                         ? static_cast<int>(pPath->GetCanQueueNextStageStatus(false, UISimulationContext::Simulation))
                         : -1,
                     BuildPlanetModulesAI::AreForcesStronger(**it, player.GetIndex(), 1.25f) ? 1 : 0);
    }
}

// Where the seat's planners stop spending: research left to buy, planet upgrade stages left on its
// planets by path, its star bases' upgrades by what a stage's purchase would answer, free slots,
// and the module planners' lists.
void PrintStops(const Probe& probe, const IPlayer& player)
{
    int researchLeft = 0;
    for (auto it = player.GetResearchSubjects().Begin(); it != player.GetResearchSubjects().End(); ++it)
    {
        const IResearchSubject& subject = *(*it)->GetIResearchSubjectPtr();
        // Counts levels, not subjects: a subject with 4 levels at most and a working level of 1
        // adds 3.
        researchLeft += subject.GetDefinition().maxNumResearchLevels - subject.GetWorkingLevel();
    }
    // Indexed by upgrade path and summed over the seat's planets; the braces set every entry to 0
    // before the adding starts.
    int stagesLeft[PlanetUpgradePathType::Count] = {};
    int civilianFree = 0;
    int tacticalFree = 0;
    for (auto it = player.GetOwnedPlanets().Begin(); it != player.GetOwnedPlanets().End(); ++it)
    {
        const IPlanet& planet = *(*it)->GetIPlanetPtr();
        for (int path = 0; path < PlanetUpgradePathType::Count; ++path)
        {
            const PlanetUpgradePath* const pPath =
                planet.GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(path));
            // A planet without this path adds nothing. One at stage 2 of 5 adds 3.
            stagesLeft[path] += pPath != nullptr ? pPath->GetMaxLevel() - pPath->GetCurrentStage() : 0;
        }
        for (const auto type : {PlanetUpgradeModuleSlotType::Civilian, PlanetUpgradeModuleSlotType::Tactical})
        {
            // The room is worked out planet by planet and cut to a whole number before it is
            // added, so two planets with 1.5 free slots each count as 2, not 3. The conditional
            // below picks which of the two sums receives it.
            const float free = planet.GetPlanetUpgrade().GetMaxModuleSlotCount(type, false) -
                               planet.modules.GetUsedSlotCount(type, true);
            (type == PlanetUpgradeModuleSlotType::Civilian ? civilianFree : tacticalFree) += static_cast<int>(free);
        }
    }
    // From the number of the purchase status to how many star base upgrades answered with it, over
    // all of the seat's star bases.
    std::map<int, int> starBaseStatus;
    for (auto it = player.GetOwnedStarBases().Begin(); it != player.GetOwnedStarBases().End(); ++it)
    {
        const IStarBase& starBase = *(*it)->GetIStarBasePtr();
        for (int i = 0; i < starBase.GetUpgradeCount(); ++i)
        {
            const IStarBaseUpgrade& upgrade = *starBase.GetUpgrade(i)->GetIStarBaseUpgradePtr();
            starBaseStatus[static_cast<int>(
                upgrade.GetCanQueueNextStageStatus(false, false, UISimulationContext::Simulation))] += 1;
        }
    }
    std::string statusText;
    for (const auto& entry : starBaseStatus)
    {
        // Written as status, "x", count: " 0x3 2x1" says three upgrades answered status 0 and one
        // answered status 2.
        statusText += " " + std::to_string(entry.first) + "x" + std::to_string(entry.second);
    }
    const BuildAI& build = player.GetBuildAI();
    std::string lists;
    for (int i = 0; i < PlanetModuleBuildType::Count; ++i)
    {
        const BuildPlanetModulesAI& modules = build.GetModulesAI(i);
        // One entry for each module planner, as priority list size, slash, extra list size, with
        // an "s" when its turn was skipped: "2/0s" is two priority entries, no extra ones,
        // skipped.
        lists += " " + std::to_string(modules.GetPriorityBuildList().size()) + "/" +
                 std::to_string(modules.GetExtraBuildList().size()) + (modules.IsStateSkipped() ? "s" : "");
    }
    // The labels from pop to inf are tied by position to the path values 0 to 5. A path added to
    // or moved in the enumeration needs the format and the arguments changed with it.
    std::fprintf(probe.pOut,
                 "   stops: research levels left %d; upgrade stages left pop %d civ %d tac %d home %d art %d inf %d; "
                 "free slots civ %d tac %d; star bases %d upgrades by status%s; module lists%s\n",
                 researchLeft, stagesLeft[0], stagesLeft[1], stagesLeft[2], stagesLeft[3], stagesLeft[4], stagesLeft[5],
                 civilianFree, tacticalFree, player.GetOwnedStarBases().Size(), statusText.c_str(), lists.c_str());
}

// Works in three steps: refresh the record of the live attack missions of each seat, settle those
// that have gone, and, for a report, print the state of each seat. The first two run on each call,
// because the endings are found by comparing one look with the next.
void Look(Game& game, int tick, Probe& probe, bool isReport)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    // The mission IDs met in this look, over all seats. It must be complete before the next loop,
    // which takes a recorded mission that is missing here as ended.
    std::map<int, bool> alive;
    for (int seat = 0; seat < probe.seatCount; ++seat)
    {
        const IPlayer& player = *players.GetNormalPlayer(seat)->GetIPlayerPtr();
        const EntityList& missions = player.GetMissionManagement().GetMissions();
        for (auto it = missions.Begin(); it != missions.End(); ++it)
        {
            const IMission& mission = *(*it)->GetIMissionPtr();
            if (mission.GetMissionType() != MissionType::AttackPlanet)
            {
                continue;
            }
            // The index operator creates the entry at first sight, with its owner still -1.
            MissionSeen& seen = probe.missions[(*it)->GetEntityID()];
            // Has to be tested before the owner is set below, or the first tick would not be
            // recorded and the lifetime would be counted from tick 0.
            if (seen.owner == -1)
            {
                seen.firstTick = tick;
            }
            seen.owner = seat;
            seen.type = (*it)->GetIMissionAttackPlanetPtr()->GetAttackType();
            seen.pTarget = mission.GetTarget();
            seen.targetId = mission.GetTarget() != nullptr ? mission.GetTarget()->GetEntityID() : 0;
            // Overwritten at every look, so once the mission has gone this is the last state it
            // was seen in, which WhyEnded relies on.
            seen.state = Narrow((*it)->GetIMissionAttackPlanetPtr()->GetStateName());
            seen.roster = mission.GetRoster().Size();
            seen.priority = mission.GetPriority();
            alive[(*it)->GetEntityID()] = true;
        }
    }
    // The header has no increment because the body moves on in two ways: a living mission steps to
    // the next entry, an ended one takes the iterator that erase returns.
    for (auto it = probe.missions.begin(); it != probe.missions.end();)
    {
        if (alive.count(it->first) != 0)
        {
            ++it;
            continue;
        }
        // A reference into the map's entry, so the erase has to stay the last step, after the
        // printing and counting.
        const MissionSeen& seen = it->second;
        // The target is looked up by id: it may have been released.
        const Entity* const pTarget = game.GetGalaxy().GetEntityByID(seen.targetId);
        const std::string why = WhyEnded(game, seen, pTarget);
        // -2 keeps a target that is gone apart from the owner indices of one that still exists.
        const int victim = pTarget != nullptr ? IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget) : -2;
        // Only the weightier endings get a line of their own: a planet attack on one of the seats,
        // or a mission with at least five ships at its last look. The others still enter the
        // counts below.
        if ((seen.type == AttackMissionType::AttackPlanet && victim >= 0 && victim < probe.seatCount) ||
            seen.roster >= 5)
        {
            // Ticks are divided by 6000.0 to print minutes with a fraction: tick 9000 shows as
            // 1.5.
            std::fprintf(probe.pOut,
                         "  t=%.1f end seat %d mission %d %s on %d (owner %d) lived %.1f min, last %s roster %d: %s\n",
                         tick / 6000.0, seen.owner, it->first, AttackTypeName(seen.type), seen.targetId, victim,
                         (tick - seen.firstTick) / 6000.0, seen.state.c_str(), seen.roster, why.c_str());
        }
        // Without " prio" in the text, find gives npos and substr keeps the whole reason. A reason
        // met for the first time starts from 0.
        probe.endCounts[std::string(AttackTypeName(seen.type)) + ": " + why.substr(0, why.find(" prio"))] += 1;
        it = probe.missions.erase(it);
    }
    if (!isReport)
    {
        return;
    }
    std::fprintf(probe.pOut, "== minute %d\n", tick / PROBE_TICKS_PER_MINUTE);
    for (int seat = 0; seat < probe.seatCount; ++seat)
    {
        const IPlayer& player = *players.GetNormalPlayer(seat)->GetIPlayerPtr();
        int warships = 0;
        std::map<std::string, int> serving;
        // Captures the counters by reference, so the two calls below add frigates and capital
        // ships into the same totals.
        const auto countShips = [&](const EntityList& ships)
        {
            for (auto it = ships.Begin(); it != ships.End(); ++it)
            {
                // Uses the attack mission's own test for fleet ships, so the warship count can be
                // lower than the frigates and capital ships printed beside it.
                if (!Mission_AttackPlanet::IsAttackFleetShip(*it, true, false, true, true))
                {
                    continue;
                }
                ++warships;
                const Entity* const pMission = IMissionRosterMember::GetMissionOf(*it);
                std::string key = "idle";
                if (pMission != nullptr)
                {
                    const IMission& mission = *pMission->GetIMissionPtr();
                    // Attack missions are told apart by their attack type; a mission of another
                    // kind shows as "mission" and its type number, and a ship without one stays
                    // "idle".
                    key = mission.GetMissionType() == MissionType::AttackPlanet
                              ? AttackTypeName(pMission->GetIMissionAttackPlanetPtr()->GetAttackType())
                              : "mission" + std::to_string(mission.GetMissionType());
                }
                serving[key] += 1;
            }
        };
        countShips(player.GetOwnedFrigates());
        countShips(player.GetOwnedCapitalShips());
        std::string serves;
        for (const auto& entry : serving)
        {
            serves += " " + entry.first + "=" + std::to_string(entry.second);
        }
        std::map<std::string, int> kinds;
        for (auto it = player.GetOwnedFrigates().Begin(); it != player.GetOwnedFrigates().End(); ++it)
        {
            kinds[Narrow((*it)->GetEntityDef()->GetName().GetText())] += 1;
        }
        std::string kindText;
        for (const auto& entry : kinds)
        {
            // Keeps what follows the last underscore, so "Frigate_Halden_Colony" prints as
            // "Colony". A name without an underscore stays whole, since npos + 1 wraps round to 0.
            kindText += " " + entry.first.substr(entry.first.rfind('_') + 1) + "=" + std::to_string(entry.second);
        }
        std::fprintf(
            probe.pOut,
            " seat %d: planets %d, warships %d (%s), frigates %d, capitals %d, credits %.0f metal %.0f crystal "
            "%.0f supply %.0f/%.0f%s\n   frigates:%s\n",
            seat, player.GetOwnedPlanets().Size(), warships, serves.c_str(), player.GetOwnedFrigates().Size(),
            player.GetOwnedCapitalShips().Size(), player.GetResourceAmount(ResourceType::Credits),
            player.GetResourceAmount(ResourceType::Metal), player.GetResourceAmount(ResourceType::Crystal),
            player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation), player.GetMaxSupplySlots(false),
            player.HasLost() ? " LOST" : "", kindText.c_str());
        PrintSpending(probe, player);
        PrintStops(probe, player);
        const EntityList& missions = player.GetMissionManagement().GetMissions();
        for (auto it = missions.Begin(); it != missions.End(); ++it)
        {
            const IMission& mission = *(*it)->GetIMissionPtr();
            const Entity* const pTarget = mission.GetTarget();
            if (mission.GetMissionType() != MissionType::AttackPlanet || pTarget == nullptr)
            {
                continue;
            }
            const IMissionAttackPlanet& attack = *(*it)->GetIMissionAttackPlanetPtr();
            // Rebuilt from the mission's ships at this moment, so the strengths below are measured
            // for the roster as it is now, including ships still on their way to the target.
            FleetInfo roster;
            int atTarget = 0;
            for (auto s = mission.GetRoster().Begin(); s != mission.GetRoster().End(); ++s)
            {
                roster.AddEntity(*s, &game.GetGalaxy(), false, players.GetNormalPlayer(seat), true);
                atTarget += IChild::GetEntityOrbitBody(*s) == pTarget ? 1 : 0;
            }
            const PlayerOrbitBodyInfo* const pView = pTarget->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(seat);
            // What the seat remembers from its last detection, while the next value is counted
            // from the enemies there now. A gap between the two superiorities shows a seat judging
            // by outdated knowledge.
            const FleetInfo& known = pView->GetLastDetectedFleetInfoOfEnemyEntities();
            const FleetInfo real = RealEnemyAt(seat, pTarget);
            const IPlanet* const pPlanet = pTarget->GetIPlanetPtr();
            // The values follow the format string by position, so a new figure must be put into
            // both at the same place. A target that is not a planet prints 0 for health and
            // regeneration, and the time since detection is capped at 99999 to keep the line
            // short.
            std::fprintf(
                probe.pOut,
                "  %s on %d (owner %d) prio %.0f %s roster %d (at target %d) complete %d | roster dps %.0f hp %.0f | "
                "known dps %.0f hp %.0f sup %.2f ttk %.0f | real dps %.0f hp %.0f sup %.2f | health %.0f/%.0f regen "
                "%.1f seen %.0fs ago\n",
                AttackTypeName(attack.GetAttackType()), pTarget->GetEntityID(),
                IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget), mission.GetPriority(),
                Narrow(attack.GetStateName()).c_str(), mission.GetRoster().Size(), atTarget,
                attack.IsAttackRosterComplete() ? 1 : 0, roster.GetTotalStrength(), Hp(roster),
                known.GetTotalStrength(), Hp(known), Mission_AttackPlanet::GetSuperiority(roster, known),
                FleetInfo::GetTimeToDestroy(roster, known.GetCombatHitPoints()), real.GetTotalStrength(), Hp(real),
                Mission_AttackPlanet::GetSuperiority(roster, real), pPlanet != nullptr ? pPlanet->GetHealth() : 0.0f,
                pPlanet != nullptr ? pPlanet->GetMaxHealth() : 0.0f,
                pPlanet != nullptr ? pPlanet->GetHealthRegenRate() : 0.0f,
                std::min(pView->GetTimeSinceLastDetected(), 99999.0f));
            // The variable only has to exist: DUEL_DETAIL=0 turns the details on as well. They
            // also need at least one ship of the roster at the target.
            if (atTarget == 0 || std::getenv("DUEL_DETAIL") == nullptr)
            {
                continue;
            }
            // What the ships at the target do, and what stands against them there.
            std::map<std::string, int> doing;
            for (auto s = mission.GetRoster().Begin(); s != mission.GetRoster().End(); ++s)
            {
                if (IChild::GetEntityOrbitBody(*s) != pTarget)
                {
                    continue;
                }
                const IAttacker* const pAttacker = (*s)->GetIAttackerPtr();
                const Entity* const pAim = pAttacker != nullptr ? pAttacker->GetCurrentTarget() : nullptr;
                // Ships with the same order, range and aim share a key, so the printed line gives
                // groups and their sizes instead of one entry for each ship. The range is -1 for a
                // ship that cannot be asked as an attacker.
                doing["order" + std::to_string(IOrder::GetCurrentOrderType(*s)) + "/range" +
                      std::to_string(
                          pAttacker != nullptr ? pAttacker->GetAutoAttackRange(UISimulationContext::Simulation) : -1) +
                      "/aim " + (pAim != nullptr ? Narrow(pAim->GetEntityDef()->GetName().GetText()) : "none")] += 1;
            }
            std::string doingText;
            for (const auto& entry : doing)
            {
                doingText += " [" + entry.first + "]x" + std::to_string(entry.second);
            }
            std::string enemyText;
            for (auto e = pView->GetAttackableEnemyChildren().Begin(); e != pView->GetAttackableEnemyChildren().End();
                 ++e)
            {
                // An enemy without the damage interface is listed with -1 hit points.
                const IDamage* const pDamage = (*e)->GetIDamagePtr();
                // snprintf cuts a longer text to fit and still ends it with a zero.
                char line[200];
                std::snprintf(line, sizeof(line), " %s(%.0f)",
                              Narrow((*e)->GetEntityDef()->GetName().GetText()).c_str(),
                              pDamage != nullptr ? pDamage->GetEffectiveHitPoints() : -1.0f);
                enemyText += line;
            }
            std::fprintf(probe.pOut, "    doing:%s\n    against:%s\n", doingText.c_str(), enemyText.c_str());
            // How the first idle ship there sees each enemy.
            for (auto s = mission.GetRoster().Begin(); s != mission.GetRoster().End(); ++s)
            {
                const IAttacker* const pAttacker = (*s)->GetIAttackerPtr();
                if (IChild::GetEntityOrbitBody(*s) != pTarget || pAttacker == nullptr ||
                    IOrder::GetCurrentOrderType(*s) != OrderType::NONE)
                {
                    continue;
                }
                std::string seen;
                for (auto e = pView->GetAttackableEnemyChildren().Begin();
                     e != pView->GetAttackableEnemyChildren().End(); ++e)
                {
                    char line[200];
                    // For each enemy: st is the number of the attack status, d the distance and r
                    // whether it is in attack range, 1 or 0.
                    std::snprintf(line, sizeof(line), " %s:st%d/d%.0f/r%d",
                                  Narrow((*e)->GetEntityDef()->GetName().GetText()).c_str(),
                                  static_cast<int>(pAttacker->GetAttackTargetStatus(*e)), ISpatial::GetDistance(*s, *e),
                                  pAttacker->IsInAttackRange(*e) ? 1 : 0);
                    seen += line;
                }
                // Runs the ship's own target search; the cast lifts the const of pAttacker for
                // this call. If it finds nothing, "none" is printed below and no watch starts.
                const Entity* const pBest = const_cast<IAttacker*>(pAttacker)->GetBestTargetAtGravityWell(nullptr);
                // A watch starts for an idle ship that does have a best target, and only when none
                // is running. As this lies behind the DUEL_DETAIL check, DUEL_WATCH has no effect
                // without it.
                if (pBest != nullptr && probe.watchTicksLeft == 0 && std::getenv("DUEL_WATCH") != nullptr)
                {
                    probe.watchedId = (*s)->GetEntityID();
                    // 1200 ticks are 12 game seconds.
                    probe.watchTicksLeft = 1200;
                }
                std::fprintf(probe.pOut, "    best %s canAttack %d\n",
                             pBest != nullptr ? Narrow(pBest->GetEntityDef()->GetName().GetText()).c_str() : "none",
                             IAttacker::CanEntityAttack(*s) ? 1 : 0);
                std::fprintf(probe.pOut, "    idle %s autoOn %d autoDist %.0f range %.0f sees:%s\n",
                             Narrow((*s)->GetEntityDef()->GetName().GetText()).c_str(),
                             pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation) ? 1 : 0,
                             pAttacker->GetAutoAttackDistance(), pAttacker->GetAttackRange(), seen.c_str());
                // Only one idle ship for each mission is described, which keeps the report
                // readable with large rosters.
                break;
            }
        }
    }
    // Pushes the output through after each report, so that a run of hours can be followed while it
    // plays.
    std::fflush(probe.pOut);
}

// The DISABLED_ prefix makes GoogleTest skip it unless disabled tests are asked for. It checks
// nothing, so its value lies in the printed lines alone.
TEST(ComputerDuelProbe, DISABLED_AnEvenDuelPlaysOn)
{
    // The defaults play seed 4711 for 180 minutes, which is 1,080,000 ticks.
    const int seed = EnvInt("DUEL_SEED", 4711);
    const int minutes = EnvInt("DUEL_MINUTES", 180);
    Harness::Options options{seed, 0, Harness::GalaxyKind::Generated};
    options.humanName = nullptr;
    options.isCommanding = false;
    options.seatCount = 2;
    options.isSummedEveryTick = false;
    Probe probe;
    // DUEL_SEATS=10 plays the ten-seat hour game's map and settings instead (seed 4711 is its game).
    if (EnvInt("DUEL_SEATS", 2) == 10)
    {
        // Only the value 10 brings this set-up; another number leaves the duel at two seats. The
        // seat count and the loop over the lobby slots below have to agree.
        options.mapName = L"Random-Large";
        options.mapLocation = GalaxyScenarioFileLocation::BuiltInLarge;
        options.seatCount = 10;
        options.chooseInLobby = [](GalaxySetup& galaxySetup, PlayerSetup& playerSetup)
        {
            galaxySetup.gameOptions.diplomaticVictoryEnabled = true;
            for (int i = 0; i < 10; ++i)
            {
                playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
            }
        };
    }
    // Copied after the ten-seat choice; taken earlier, it would leave Look and the search for a
    // loser at two seats.
    probe.seatCount = options.seatCount;
    bool isOver = false;
    int endTick = -1;
    // Captures the locals by reference; they are declared before the harness and so outlive the
    // run. The watch comes before Look, so a ship picked in this tick is first followed in the
    // next one, with 1199 ticks left.
    options.script = [&](Game& game, int tick)
    {
        if (probe.watchTicksLeft > 0)
        {
            // Counts down even when the ship has gone, so the watch ends by itself and another
            // ship can be chosen.
            --probe.watchTicksLeft;
            Entity* const pShip = game.GetGalaxy().GetEntityByID(probe.watchedId);
            const IAttacker* const pAttacker = pShip != nullptr ? pShip->GetIAttackerPtr() : nullptr;
            // Dense at first, then sparse: the 19 ticks from 1199 to 1181 left each get a line,
            // after that every 20th down to 0. That makes 79 lines if the ship lasts the whole
            // watch.
            if (pAttacker != nullptr && (probe.watchTicksLeft % 20 == 0 || probe.watchTicksLeft > 1180))
            {
                const IFleetMember* const pMember = pShip->GetIFleetMemberPtr();
                const Entity* const pAi = pAttacker->GetAITarget();
                const Entity* const pLeader = pMember != nullptr ? pMember->GetFleetLeader() : nullptr;
                // The fleet leader is shown less often, each time the remaining ticks are a
                // multiple of 100, and just ahead of the ship's own line.
                if (pLeader != nullptr && probe.watchTicksLeft % 100 == 0)
                {
                    std::fprintf(probe.pOut, "   leader %s order %d\n",
                                 Narrow(pLeader->GetEntityDef()->GetName().GetText()).c_str(),
                                 IOrder::GetCurrentOrderType(pLeader));
                }
                // A fleet or mission of 0 means that the ship has none.
                std::fprintf(
                    probe.pOut, "   watch %d tick %d order %d ai %s user %d auto %d fleet %d follower %d mission %d\n",
                    probe.watchedId, tick, IOrder::GetCurrentOrderType(pShip),
                    pAi != nullptr ? Narrow(pAi->GetEntityDef()->GetName().GetText()).c_str() : "none",
                    pAttacker->GetUserTarget() != nullptr ? 1 : 0,
                    pAttacker->IsAutoAttackEnabled(UISimulationContext::Simulation) ? 1 : 0,
                    pMember != nullptr && pMember->GetFleet() != nullptr ? pMember->GetFleet()->GetEntityID() : 0,
                    pMember != nullptr && pMember->IsFleetFollower() ? 1 : 0,
                    IMissionRosterMember::GetMissionOf(pShip) != nullptr
                        ? IMissionRosterMember::GetMissionOf(pShip)->GetEntityID()
                        : 0);
            }
        }
        // Off by default through -1; a seat given here must exist in the game, as the player is
        // used unchecked. The trace comes every 1000 ticks, ten game seconds, and
        // DUEL_TRACE_FROM=30 holds it back until tick 180000.
        const int traceSeat = EnvInt("DUEL_TRACE_SEAT", -1);
        if (traceSeat >= 0 && tick % 1000 == 0 && tick >= EnvInt("DUEL_TRACE_FROM", 0) * PROBE_TICKS_PER_MINUTE)
        {
            TraceCivilianPlanner(probe, *game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(traceSeat)->GetIPlayerPtr(),
                                 tick);
        }
        if (tick % PROBE_LOOK_TICKS == 0)
        {
            // A report is due every 30000 ticks. It can only fall on a look, so the look step has
            // to divide that number, as 100 does; otherwise reports would come at their common
            // multiples only.
            Look(game, tick, probe, tick % (5 * PROBE_TICKS_PER_MINUTE) == 0);
        }
        PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
        // Stops at the first loser, the lowest seat if several lose in the same tick. This ends
        // the search, not the game, so in a ten-seat game later losses show only in the reports.
        for (int seat = 0; seat < probe.seatCount && !isOver; ++seat)
        {
            if (players.GetNormalPlayer(seat)->GetIPlayerPtr()->HasLost())
            {
                isOver = true;
                endTick = tick;
                std::fprintf(probe.pOut, "!! seat %d lost at minute %.1f\n", seat, tick / 6000.0);
            }
        }
    };
    Harness harness(options);
    // Elapsed and processor time are taken side by side, since a long wait or a busy machine
    // stretches the first without the game having done more work.
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    harness.RunNewGame(minutes * PROBE_TICKS_PER_MINUTE);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // The tick is -1 when no seat lost within the time played.
    std::fprintf(probe.pOut, "ended: %s at tick %d; wall %.0f s, processor %.0f s\n", isOver ? "yes" : "no", endTick,
                 wall, cpu);
    // Missions still running at the last look are not in these counts. The map is sorted by its
    // text, which keeps the list in a stable order for comparing runs.
    for (const auto& entry : probe.endCounts)
    {
        std::fprintf(probe.pOut, "  ends %s: %d\n", entry.first.c_str(), entry.second);
    }
}

} // namespace DuelProbe
} // namespace
} // namespace Yarv
