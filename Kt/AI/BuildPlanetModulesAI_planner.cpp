/*
 * Decides which planet modules a computer player orders, picks a planet for each and issues the
 * build command. Update rebuilds the priority list, and OnTurnStart fills the extra list when
 * nothing is pressing. ProcessTurn then works through them in that order, taking each head through
 * a planet choice and a position or asteroid to a command. The lists hold module types only, so a
 * planet found while a list is built is looked for again when the order is placed. The id of the
 * planet to upgrade carries a refused order over to later turns. Random choices draw from one
 * shared simulation stream, so adding, dropping or reordering a draw shifts the later ones.
 */
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IMission.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <vector>

namespace Yarv
{

namespace
{

namespace ModuleRole = PlanetModuleRoleType;

// A planet's owned count above which a frigate factory is wanted per seven thirds of a planet.
constexpr float PLANETS_PER_FRIGATE_FACTORY = 2.3333333f;
// Index into the research data's tierLabCount. The entry found there caps how many labs of one
// field the extra list may ask for.
constexpr int LAB_TIER_INDEX = 7;

// Null both for a null reference and for an entity that is no planet module, so callers test the
// result once instead of testing each step.
const IPlanetModuleDefinition* GetModuleRefDefinition(const Entity* pRef)
{
    const IPlanetModule* const pModule = pRef != nullptr ? pRef->GetIPlanetModulePtr() : nullptr;
    return pModule != nullptr ? &pModule->GetDefinition() : nullptr;
}

// False also for an entity without a module definition, which callers therefore treat like a
// civilian module.
bool IsTacticalModuleRef(const Entity& moduleRef)
{
    const IPlanetModuleDefinition* const pDef = GetModuleRefDefinition(&moduleRef);
    return pDef != nullptr && pDef->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical;
}

// The entity must be a planet, as its planet interface is used without a test.
int CountPlanetModulesOfRoleAt(const Entity& planet, int role)
{
    EntityList modules;
    planet.GetIPlanetPtr()->modules.GetAllModulesOfRole(modules, role, false);
    return modules.Size();
}

bool PlanetHasModuleOfRole(const Entity& planet, int role)
{
    return CountPlanetModulesOfRoleAt(planet, role) > 0;
}

bool PlanetHasResourceAsteroids(const Entity& planet)
{
    return planet.GetIPlanetPtr()->GetPlanetResources().GetResourceAsteroids().Size() > 0;
}

// The module type's research: met, or its first unmet subject lies within the tier that its
// field's built and queued labs reach, or has a level already.
bool IsModuleResearchAcceptable(const IPlayer& player, const Entity& moduleRef)
{
    // Only the first unmet subject is examined, so a module with several unmet prerequisites can
    // pass while later ones are still far off.
    const IPlanetModuleDefinition* const pDef = GetModuleRefDefinition(&moduleRef);
    if (pDef == nullptr || player.ArePrerequisitesMet(pDef->prerequisites, false, false))
    {
        // A type without a module definition has no research to wait for, so it passes like one
        // whose prerequisites are met.
        return true;
    }
    const Entity* const pUnmet = player.FindFirstUnmetPrerequisite(pDef->prerequisites);
    const IResearchSubject* const pSubject = pUnmet != nullptr ? pUnmet->GetIResearchSubjectPtr() : nullptr;
    // With a future tier of 3 in the subject's field, a tier 3 subject passes. A tier 4 subject
    // fails at level 0 but passes once it has a level. An unmet prerequisite that is no research
    // subject fails.
    return pSubject != nullptr &&
           (pSubject->GetDefinition().tier <= player.GetFutureTier(pSubject->GetResearchField()) ||
            pSubject->GetCurrentLevel(true) > 0);
}

// The planet's slot path of the module's kind can still take a stage.
bool CanGrowSlots(const Entity& planet, const Entity& moduleRef)
{
    // Tactical and civilian modules fill separate slots, each raised by its own upgrade path, so
    // the module's slot type decides which path is asked.
    const PlanetUpgradePathType::Enum slotPath = IsTacticalModuleRef(moduleRef)
                                                     ? PlanetUpgradePathType::TacticalModules
                                                     : PlanetUpgradePathType::CivilianModules;
    const PlanetUpgradePath* const pPath = planet.GetIPlanetPtr()->GetPlanetUpgrade().GetPath(slotPath);
    // Only a finished path counts as unable to grow. Any other status, including a refusal that
    // may pass later, still leaves the planet as a place worth waiting for.
    return pPath != nullptr && pPath->GetCanQueueNextStageStatus(false, UISimulationContext::Simulation) !=
                                   PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED;
}

// An empty list gives null and takes no draw from the stream. The caller keeps ownership of
// nothing here; the pointers are only passed through.
template <typename T>
T* PickUniformPlanet(const std::vector<T*>& candidates)
{
    if (candidates.empty())
    {
        return nullptr;
    }
    return candidates[static_cast<size_t>(
        BuildLists::SimulationStream().GetInt(0, static_cast<int>(candidates.size()) - 1))];
}

// These refusals can end by themselves as income arrives, so OrderFromList keeps the entry at the
// head and holds the turn instead of marking the planet for an upgrade.
bool IsModuleOrderWaitingForMoney(CanBuildPlanetModuleStatus::Enum status)
{
    return status == CanBuildPlanetModuleStatus::NOTENOUGHCREDITS ||
           status == CanBuildPlanetModuleStatus::NOTENOUGHMETAL ||
           status == CanBuildPlanetModuleStatus::NOTENOUGHCRYSTAL;
}

} // namespace

const wchar_t* PlanetModuleBuildType::ToString(int type)
{
    // Indexed by the enum value, so the names must stay in the enum's order from zero. They are
    // also written to the archive as the build type.
    static const wchar_t* const NAMES[Count] = {L"Research", L"Civilian", L"Defense"};
    // Invalid is -1 and would index before the table, so it is answered apart and without the
    // assertion.
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (type < 0 || type >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[type];
}

// Compares against ToString for each value, so the two directions cannot drift apart. The match is
// case sensitive, and a null name gives Invalid.
PlanetModuleBuildType::Enum PlanetModuleBuildType::FromString(const wchar_t* name)
{
    for (int i = 0; i < Count; ++i)
    {
        if (name != nullptr && std::wcscmp(name, ToString(i)) == 0)
        {
            return static_cast<Enum>(i);
        }
    }
    return Invalid;
}

bool BuildPlanetModulesAI::AreForcesStronger(const Entity& well, int playerIndex, float factor)
{
    const IOrbitBody* const pBody = well.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    if (pInfo == nullptr)
    {
        // With no record for this player, or at an entity that is no orbit body, the answer is
        // true for any factor. Such a planet therefore passes both the 0.5 test for defences and
        // the 1.25 test for other modules.
        return true;
    }
    // The enemy's forces come first and the player's own second; swapping them would turn the test
    // round.
    return FleetInfo::IsStrengthRatioAbove(pInfo->GetLastDetectedFleetInfoOfEnemyEntities(),
                                           pInfo->GetLastDetectedFleetInfoOfOwnedEntities(), factor);
}

// Gathers the types that the player's race lists for the role, then draws one by a unit float.
// Null also results for a role out of range or when no entity system is active.
const Entity* BuildPlanetModulesAI::ChooseModuleOfRole(int role, bool isPriority) const
{
    const IPlayer& player = GetPlayer();
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pEntitySystem == nullptr || role < 0 || role >= ModuleRole::Count)
    {
        return nullptr;
    }
    std::vector<const Entity*> candidates;
    const GroupedEntityDefNames& names =
        player.GetDef().entities.GetPlanetModulesOfRole(static_cast<PlanetModuleRoleType::Enum>(role));
    for (int i = 0; i < names.Size(); ++i)
    {
        const Entity* const pRef = pEntitySystem->GetEntityRef(names[i], player.GetIndex());
        // The priority form skips the research test, so a type that still needs research can reach
        // the head of the list. OrderFromList then passes the turn until its prerequisites are
        // met.
        if (pRef != nullptr && (isPriority || IsModuleResearchAcceptable(player, *pRef)))
        {
            candidates.push_back(pRef);
        }
    }
    if (candidates.empty())
    {
        return nullptr;
    }
    return candidates[static_cast<size_t>(
        BuildLists::PickIndex(BuildLists::SimulationStream().GetUnitFloat(), static_cast<int>(candidates.size())))];
}

Entity* BuildPlanetModulesAI::ChoosePlanetForModule(const Entity& moduleRef) const
{
    Entity* const pPlanet = ChoosePlanet(moduleRef, false);
    // The second pass also admits planets whose slots are full but can still grow. When an order
    // is refused there for a reason other than money, that planet becomes the one to upgrade.
    return pPlanet != nullptr ? pPlanet : ChoosePlanet(moduleRef, true);
}

// Collects the owned planets that could take the module, shuffles them and then filters by the
// module's role. It only reads the player's state, yet each call draws from the stream, so calling
// it twice may give two different planets.
Entity* BuildPlanetModulesAI::ChoosePlanet(const Entity& moduleRef, bool withSlotUpgrades) const
{
    const IPlayer& player = GetPlayer();
    const int playerIndex = player.GetIndex();
    const IPlanetModuleDefinition* const pDef = GetModuleRefDefinition(&moduleRef);
    if (pDef == nullptr)
    {
        return nullptr;
    }
    const EntityDefName& type = moduleRef.GetEntityDef()->GetName();
    const int role = pDef->planetModuleRoleType;
    const PlanetUpgradePathType::Enum slotPath = pDef->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical
                                                     ? PlanetUpgradePathType::TacticalModules
                                                     : PlanetUpgradePathType::CivilianModules;
    std::vector<Entity*> candidates;
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        const IPlanet* const pPlanet = (*it)->GetIPlanetPtr();
        if (pPlanet == nullptr)
        {
            continue;
        }
        const PlanetModules& modules = pPlanet->modules;
        bool hasSlot = modules.HasModuleSlotAvailable(type, true, false, true, false, nullptr);
        // The upgrade path is consulted only when no slot is available, and only in the second
        // pass of ChoosePlanetForModule.
        if (!hasSlot && withSlotUpgrades)
        {
            const PlanetUpgradePath* const pPath = pPlanet->GetPlanetUpgrade().GetPath(slotPath);
            hasSlot = pPath != nullptr && pPath->GetCanQueueNextStageStatus(false, UISimulationContext::Simulation) !=
                                              PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED;
        }
        // A slot alone is not enough: the planet also needs a module constructor, and its modules
        // must report that this type can be built.
        if (hasSlot && modules.GetModuleConstructorCount() > 0 &&
            modules.CheckCanBuildModule(type, false, true, true, false, nullptr) ==
                CanBuildPlanetModuleStatus::CAN_BUILD)
        {
            candidates.push_back(*it);
        }
    }
    // Several roles below take the first planet that fits, and ties in distance or culture go to
    // the earlier one. Without the shuffle those choices would follow the order of the owned
    // planets.
    BuildLists::Shuffle(candidates, BuildLists::SimulationStream());
    if (pDef->planetUpgradeSlotType == PlanetUpgradeModuleSlotType::Tactical && role != ModuleRole::CANNON)
    {
        std::vector<Entity*> kept;
        for (Entity* pPlanet : candidates)
        {
            // Defences go only where enemies stand and the fight is not lost already. Against an
            // enemy strength of 100, own forces of 60 pass the factor of 0.5, while 40 do not and
            // the planet is left out.
            if (!IsWellThreatened(*pPlanet, playerIndex) || !AreForcesStronger(*pPlanet, playerIndex, 0.5f))
            {
                continue;
            }
            const IPlanet& planet = *pPlanet->GetIPlanetPtr();
            bool isAllowed = false;
            if (role == ModuleRole::WEAPONDEFENSE)
            {
                EntityList defenses;
                planet.modules.GetAllModulesOfRole(defenses, ModuleRole::WEAPONDEFENSE, false);
                float used = 0.0f;
                for (EntityList::ConstIterator d = defenses.Begin(); d != defenses.End(); ++d)
                {
                    used += (*d)->GetIPlanetModulePtr()->GetDefinition().planetUpgradeSlotCount;
                }
                // Weapon defences may be added while those present use less than half of the
                // tactical slots. With 20 slots, 9 used still allows another and 10 does not,
                // which leaves room for the other tactical roles.
                isAllowed = used < 0.5f * planet.GetPlanetUpgrade().GetMaxModuleSlotCount(
                                              PlanetUpgradeModuleSlotType::Tactical, false);
            }
            else if (role == ModuleRole::SPACEMINE || role == ModuleRole::HANGARDEFENSE)
            {
                isAllowed = true;
            }
            else
            {
                // The remaining tactical roles support other defences, so they need at least four
                // weapon and hangar defences beside them and fewer than two of their own role. Two
                // weapon and two hangar defences are enough; three in all are not.
                isAllowed = CountPlanetModulesOfRoleAt(*pPlanet, ModuleRole::WEAPONDEFENSE) +
                                    CountPlanetModulesOfRoleAt(*pPlanet, ModuleRole::HANGARDEFENSE) >
                                3 &&
                            CountPlanetModulesOfRoleAt(*pPlanet, role) < 2;
            }
            if (isAllowed)
            {
                kept.push_back(pPlanet);
            }
        }
        return PickUniformPlanet(kept);
    }
    std::vector<Entity*> safe;
    for (Entity* pPlanet : candidates)
    {
        // Other modules need a clear advantage: against an enemy strength of 100, the player's
        // forces must exceed 125.
        if (AreForcesStronger(*pPlanet, playerIndex, 1.25f))
        {
            safe.push_back(pPlanet);
        }
    }
    switch (role)
    {
        // These roles have no further preference among the planets that passed.
        case ModuleRole::METALEXTRACTOR:
        case ModuleRole::CRYSTALEXTRACTOR:
        case ModuleRole::CAPITALSHIPFACTORY:
        case ModuleRole::RESEARCHCOMBAT:
        case ModuleRole::RESEARCHNONCOMBAT:
            return PickUniformPlanet(safe);
        case ModuleRole::FRIGATEFACTORY:
        {
            EntityList missions;
            player.GetMissionManagement().GetMissionsOfType(MissionType::AttackPlanet, missions);
            // Only the first mission with a target owned by a player not at peace with this one
            // counts, as the loop returns at it. The test for an empty list keeps that return from
            // giving null too early; the uniform pick after the loop handles the empty case.
            for (EntityList::ConstIterator it = missions.Begin(); it != missions.End() && !safe.empty(); ++it)
            {
                const IMission* const pMission = (*it)->GetIMissionPtr();
                const Entity* const pTarget = pMission != nullptr ? pMission->GetTarget() : nullptr;
                const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pTarget);
                if (pTarget == nullptr || owner < 0 || player.IsAtPeaceWith(owner))
                {
                    continue;
                }
                Entity* pNearest = nullptr;
                float nearest = std::numeric_limits<float>::max();
                const GalaxyPosition& target = ISpatial::GetEntityPosition(pTarget);
                for (Entity* pPlanet : safe)
                {
                    // Squared lengths order the planets just as true distances would, so no square
                    // root is needed.
                    const float distance =
                        GalaxyPosition::Difference(ISpatial::GetEntityPosition(pPlanet), target).GetLengthSquared();
                    if (distance < nearest)
                    {
                        nearest = distance;
                        pNearest = pPlanet;
                    }
                }
                return pNearest;
            }
            return PickUniformPlanet(safe);
        }
        case ModuleRole::TRADEPORT:
            // At most one trade port goes to a planet. Null when each planet in the list has one,
            // which keeps the type out of the build list.
            for (Entity* pPlanet : safe)
            {
                if (!PlanetHasModuleOfRole(*pPlanet, ModuleRole::TRADEPORT))
                {
                    return pPlanet;
                }
            }
            return nullptr;
        case ModuleRole::REFINERY:
            // A refinery needs resource asteroids at its planet, and a planet that has a refinery
            // gets no second one.
            for (Entity* pPlanet : safe)
            {
                if (!PlanetHasModuleOfRole(*pPlanet, ModuleRole::REFINERY) && PlanetHasResourceAsteroids(*pPlanet))
                {
                    return pPlanet;
                }
            }
            return nullptr;
        case ModuleRole::CULTURE:
        {
            Entity* pLowest = nullptr;
            float lowest = std::numeric_limits<float>::max();
            // The lowest culture balance wins, so a planet where the player's culture is weakest
            // is served first, even if no balance is negative.
            for (Entity* pPlanet : safe)
            {
                const float balance =
                    pPlanet->GetIOrbitBodyPtr()->GetCultureInfo().GetPlayerCultureBalance(playerIndex);
                if (balance < lowest)
                {
                    lowest = balance;
                    pLowest = pPlanet;
                }
            }
            return pLowest;
        }
        case ModuleRole::PHASEGATE:
            // A planet with a frigate factory and no phase gate is preferred. If there is none,
            // any planet in the list will do, even one that has a gate.
            for (Entity* pPlanet : safe)
            {
                if (!PlanetHasModuleOfRole(*pPlanet, ModuleRole::PHASEGATE) &&
                    PlanetHasModuleOfRole(*pPlanet, ModuleRole::FRIGATEFACTORY))
                {
                    return pPlanet;
                }
            }
            return PickUniformPlanet(safe);
        default:
            return nullptr;
    }
}

void BuildPlanetModulesAI::AddModuleOfRole(int role, bool isPriority, BuildRefList& list) const
{
    const Entity* const pRef = ChooseModuleOfRole(role, isPriority);
    // The planet found here only proves that the type has somewhere to go; it is not stored.
    // OrderFromList chooses again, because slots, enemies and missions may have changed by then.
    if (pRef != nullptr && ChoosePlanetForModule(*pRef) != nullptr)
    {
        list.push_back(pRef);
    }
}

bool BuildPlanetModulesAI::IsTradePortWanted(bool isPriority) const
{
    // Wants a port while owned planets and trade partners together outnumber the ports. Three
    // planets and one partner make 4, so a player with 3 ports wants another and one with 4 does
    // not.
    const IPlayer& player = GetPlayer();
    if (isPriority && player.GetDef().entities.GetPlanetModulesOfRole(ModuleRole::TRADEPORT).Size() == 0)
    {
        return false;
    }
    const int ports = player.GetNumOwnedModulesOfRole(ModuleRole::TRADEPORT, false);
    int partners = 0;
    for (int i = 0; i < AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT; ++i)
    {
        if (i != player.GetIndex() && player.HasMutualAllianceType(i, AllianceType::Trade))
        {
            ++partners;
        }
    }
    // A single port asks for a second one whatever the number of planets and partners.
    return ports == 1 || player.GetOwnedPlanets().Size() + partners > ports;
}

bool BuildPlanetModulesAI::IsRefineryWanted(bool isPriority) const
{
    const IPlayer& player = GetPlayer();
    if (isPriority && player.GetDef().entities.GetPlanetModulesOfRole(ModuleRole::REFINERY).Size() == 0)
    {
        return false;
    }
    int withAsteroids = 0;
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        withAsteroids += PlanetHasResourceAsteroids(**it) ? 1 : 0;
    }
    // The division drops the remainder, giving one refinery for each full pair of planets with
    // asteroids. Five such planets give 2, so a player with one refinery wants another; a single
    // such planet never asks for one.
    return withAsteroids / 2 > player.GetNumOwnedModulesOfRole(ModuleRole::REFINERY, false);
}

bool BuildPlanetModulesAI::IsCultureCenterWanted(bool isPriority) const
{
    // Culture centres answer a present loss of culture and so belong to the priority list alone.
    if (!isPriority)
    {
        return false;
    }
    const IPlayer& player = GetPlayer();
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        // One planet with a negative balance and no culture centre of its own is enough.
        if ((*it)->GetIOrbitBodyPtr()->GetCultureInfo().GetPlayerCultureBalance(player.GetIndex()) < 0.0f &&
            !PlanetHasModuleOfRole(**it, ModuleRole::CULTURE))
        {
            return true;
        }
    }
    return false;
}

bool BuildPlanetModulesAI::IsLabWanted(int field, bool isPriority) const
{
    if (isPriority)
    {
        // The research planner names one field whose labs its head lacks, so at most one field
        // matches and the priority list gets at most one laboratory.
        return m_BuildAI.GetResearchAI().GetHeadLabShortage(true) == field;
    }
    // The extra form balances three fields only; for the fleet field, which BuildList also offers,
    // the answer is no.
    if (field != ResearchField::Combat && field != ResearchField::Defense && field != ResearchField::NonCombat)
    {
        return false;
    }
    const IPlayer& player = GetPlayer();
    const int labs = player.GetBuiltAndQueuedModuleCount(static_cast<ResearchField::Enum>(field));
    // Diplomacy laboratories count in this comparison although the extra form never asks for them.
    int most = 0;
    for (const ResearchField::Enum other :
         {ResearchField::Combat, ResearchField::Defense, ResearchField::NonCombat, ResearchField::Diplomacy})
    {
        if (other != field)
        {
            most = std::max(most, player.GetBuiltAndQueuedModuleCount(other));
        }
    }
    const PlayerAIStyle::Enum style = player.GetStyle();
    const bool isStyleField =
        (field == ResearchField::Combat && style == PlayerAIStyle::Aggressive) ||
        (field == ResearchField::Defense && style == PlayerAIStyle::Defensive) ||
        (field == ResearchField::NonCombat && (style == PlayerAIStyle::Research || style == PlayerAIStyle::Economic));
    // The field that suits the player's style may run up to twice as far ahead of the others, the
    // rest only one and a half times.
    const float factor = isStyleField ? 2.0f : 1.5f;
    // If the best other field has 2 labs, a style field still gets another at 4 labs, while
    // another field does so at 3 but not at 4. With no labs anywhere, 0 is not above 0, so the
    // first one is allowed.
    return labs < g_GameplayConstantsSystem.GetResearchData().tierLabCount[LAB_TIER_INDEX] &&
           static_cast<float>(labs) <= factor * static_cast<float>(most);
}

bool BuildPlanetModulesAI::IsDefenseWanted(bool isPriority) const
{
    // The answer is never yes for the priority list, so the drawn defence modules come from the
    // extra list.
    if (isPriority)
    {
        return false;
    }
    const IPlayer& player = GetPlayer();
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        if (IsWellThreatened(**it, player.GetIndex()))
        {
            return true;
        }
    }
    return false;
}

const Entity* BuildPlanetModulesAI::ChooseDefenseModule(bool isPriority) const
{
    std::vector<const Entity*> candidates;
    // Three rounds over the main roles against one over the supporting roles weight the final
    // draw. If the race has all eight roles, there are 14 entries, and weapon defence holds 3 of
    // them while a repair platform holds 1. Each round draws its type anew, so different types of
    // one role can enter.
    for (int round = 0; round < 3; ++round)
    {
        for (const int role : {ModuleRole::WEAPONDEFENSE, ModuleRole::HANGARDEFENSE, ModuleRole::SPACEMINE})
        {
            if (const Entity* const pRef = ChooseModuleOfRole(role, isPriority))
            {
                candidates.push_back(pRef);
            }
        }
    }
    for (const int role : {ModuleRole::ANTIMATTERRECHARGER, ModuleRole::JUMPBLOCKER, ModuleRole::NANOWEAPONJAMMER,
                           ModuleRole::REPAIRPLATFORM, ModuleRole::SHIELDGENERATOR})
    {
        if (const Entity* const pRef = ChooseModuleOfRole(role, isPriority))
        {
            candidates.push_back(pRef);
        }
    }
    if (candidates.empty())
    {
        return nullptr;
    }
    return candidates[static_cast<size_t>(
        BuildLists::SimulationStream().GetInt(0, static_cast<int>(candidates.size()) - 1))];
}

// Five planets give about 2.14, so a player with two factories wants a third. Four planets give
// about 1.71, so two factories are enough.
bool BuildPlanetModulesAI::WantsFrigateFactory(int ownedPlanets, int frigateFactories)
{
    return frigateFactories == 0 ||
           static_cast<float>(ownedPlanets) / PLANETS_PER_FRIGATE_FACTORY > static_cast<float>(frigateFactories);
}

// Clears and refills one of the two lists. Priority entries appended straight to the list come
// before the shuffled ones. That order matters, because OrderFromList waits on the head alone and
// a blocked head holds back what follows it.
void BuildPlanetModulesAI::BuildList(bool isPriority)
{
    BuildRefList& list = isPriority ? m_PriorityBuildList : m_ExtraBuildList;
    list.clear();
    const IPlayer& player = GetPlayer();
    // Keeps a random selection of the candidates and drops the rest. With a civilian weight of 3,
    // each round can offer a trade port, a refinery and a phase gate, so up to 9 candidates are
    // cut to 3.
    const auto appendShuffled = [&](BuildRefList& chosen, int count)
    {
        BuildLists::Shuffle(chosen, BuildLists::SimulationStream());
        for (int i = 0; i < count && i < static_cast<int>(chosen.size()); ++i)
        {
            list.push_back(chosen[static_cast<size_t>(i)]);
        }
    };
    switch (m_BuildType)
    {
        case PlanetModuleBuildType::Civilian:
        {
            if (isPriority)
            {
                // Shipyards come before extractors, so a player without a factory is served first.
                if (WantsFrigateFactory(player.GetOwnedPlanets().Size(),
                                        player.GetNumOwnedModulesOfRole(ModuleRole::FRIGATEFACTORY, false)))
                {
                    AddModuleOfRole(ModuleRole::FRIGATEFACTORY, true, list);
                }
                if (player.GetNumOwnedModulesOfRole(ModuleRole::CAPITALSHIPFACTORY, false) == 0)
                {
                    AddModuleOfRole(ModuleRole::CAPITALSHIPFACTORY, true, list);
                }
                bool hasFreeMetal = false;
                bool hasFreeCrystal = false;
                const EntityList& planets = player.GetOwnedPlanets();
                for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
                {
                    const PlanetResources& resources = (*it)->GetIPlanetPtr()->GetPlanetResources();
                    // One free asteroid at any owned planet is enough to ask for an extractor of
                    // its kind; ChoosePlanetForModule then decides which planet gets it.
                    hasFreeMetal = hasFreeMetal || resources.CountFreeAsteroids(ResourceType::Metal) > 0;
                    hasFreeCrystal = hasFreeCrystal || resources.CountFreeAsteroids(ResourceType::Crystal) > 0;
                }
                if (hasFreeMetal)
                {
                    AddModuleOfRole(ModuleRole::METALEXTRACTOR, true, list);
                }
                if (hasFreeCrystal)
                {
                    AddModuleOfRole(ModuleRole::CRYSTALEXTRACTOR, true, list);
                }
            }
            // The priority form makes one round and keeps one entry. The extra form makes as many
            // as the player's build weight, and a weight of zero leaves the list empty.
            const int count = isPriority ? 1 : player.GetBuildWeight(BuildWeightKind::BuildModuleCivilian);
            BuildRefList chosen;
            // Listing a module does not change the counts the tests below read, so every round
            // gets the same answers. The rounds differ only in the types and planets drawn.
            for (int i = 0; i < count; ++i)
            {
                if (IsTradePortWanted(isPriority))
                {
                    AddModuleOfRole(ModuleRole::TRADEPORT, isPriority, chosen);
                }
                if (IsRefineryWanted(isPriority))
                {
                    AddModuleOfRole(ModuleRole::REFINERY, isPriority, chosen);
                }
                if (IsCultureCenterWanted(isPriority))
                {
                    AddModuleOfRole(ModuleRole::CULTURE, isPriority, chosen);
                }
                if (!isPriority)
                {
                    AddModuleOfRole(ModuleRole::PHASEGATE, false, chosen);
                }
            }
            appendShuffled(chosen, count);
            break;
        }
        case PlanetModuleBuildType::Research:
        {
            const int count = isPriority ? 1 : player.GetBuildWeight(BuildWeightKind::BuildModuleResearch);
            BuildRefList chosen;
            for (int i = 0; i < count; ++i)
            {
                for (const ResearchField::Enum field :
                     {ResearchField::NonCombat, ResearchField::Combat, ResearchField::Defense, ResearchField::Fleet})
                {
                    if (!IsLabWanted(field, isPriority))
                    {
                        continue;
                    }
                    const PlayerResearch::LabRoleTypes roles = PlayerResearch::GetLabModuleRoleTypes(field);
                    if (roles.Size() > 0)
                    {
                        // A field may be served by more than one laboratory role, so one is drawn
                        // for each round.
                        AddModuleOfRole(roles[BuildLists::SimulationStream().GetInt(0, roles.Size() - 1)], isPriority,
                                        chosen);
                    }
                }
            }
            appendShuffled(chosen, count);
            break;
        }
        case PlanetModuleBuildType::Defense:
        {
            if (isPriority)
            {
                AddModuleOfRole(ModuleRole::CANNON, true, list);
            }
            EntityList combat;
            player.GetOwnedCombatFrigates(combat);
            const int fighters = player.GetOwnedCapitalShips().Size() + combat.Size();
            // The count never exceeds the player's capital ships and combat frigates. A weight of
            // 5 with 2 such ships gives 2 defences, and a player without any orders none here.
            const int count =
                std::min(isPriority ? 1 : player.GetBuildWeight(BuildWeightKind::BuildModuleTactical), fighters);
            BuildRefList chosen;
            for (int i = 0; i < count; ++i)
            {
                if (!IsDefenseWanted(isPriority))
                {
                    continue;
                }
                const Entity* const pRef = ChooseDefenseModule(isPriority);
                if (pRef != nullptr && ChoosePlanetForModule(*pRef) != nullptr)
                {
                    chosen.push_back(pRef);
                }
            }
            appendShuffled(chosen, count);
            break;
        }
        default:
            break;
    }
    if (!isPriority && !list.empty())
    {
        BuildLists::Shuffle(list, BuildLists::SimulationStream());
    }
}

void BuildPlanetModulesAI::Update()
{
    // Taken before the list is rebuilt, as BuildList clears it. The pointer refers to the module
    // type and not to the list's storage, so it outlives the clearing.
    const Entity* const pHead = GetHead(true);
    BuildList(true);
    // A skipped state lasts while the same type stays at the head, and HasPriorityRequest stays
    // false with it. A new head gets a fresh chance.
    if (!BuildLists::IsSameType(GetHead(true), pHead))
    {
        m_IsStateSkipped = false;
    }
}

void BuildPlanetModulesAI::OnTurnStart()
{
    // While something is pressing, the extra list is left as it was and not rebuilt.
    if (m_PriorityBuildList.empty())
    {
        BuildList(false);
    }
}

const Entity* BuildPlanetModulesAI::GetHead(bool isPriority) const
{
    const BuildRefList& list = isPriority ? m_PriorityBuildList : m_ExtraBuildList;
    return list.empty() ? nullptr : list.front();
}

Entity* BuildPlanetModulesAI::GetPlanetToUpgrade() const
{
    const Galaxy* const pGalaxy = GetPlayer().GetOwner()->GetGalaxy();
    // The planet is kept by id, so it can be archived and is looked up anew each time. The result
    // may be a planet the player no longer owns, which HasFreeSlotSomewhere checks.
    return pGalaxy != nullptr && m_PlanetToUpgradeID >= 0 ? pGalaxy->GetEntityByID(m_PlanetToUpgradeID) : nullptr;
}

void BuildPlanetModulesAI::SetPlanetToUpgrade(const Entity* pPlanet)
{
    m_PlanetToUpgradeID = pPlanet != nullptr ? pPlanet->GetEntityID() : -1;
}

bool BuildPlanetModulesAI::HasFreeSlotSomewhere(const Entity& moduleRef) const
{
    const EntityDefName& type = moduleRef.GetEntityDef()->GetName();
    const EntityList& planets = GetPlayer().GetOwnedPlanets();
    // A planet lost since the order waited there, or one whose slots can grow no more, will never
    // give the slot: every owned planet counts again, or the planner would wait for it for ever.
    Entity* pToUpgrade = GetPlanetToUpgrade();
    if (pToUpgrade != nullptr && (!planets.Contains(pToUpgrade) || !CanGrowSlots(*pToUpgrade, moduleRef)))
    {
        // Only the local pointer is dropped. The stored id stays until OrderFromList gets past its
        // slot test and resets it.
        pToUpgrade = nullptr;
    }
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        if ((pToUpgrade == nullptr || *it == pToUpgrade) &&
            (*it)->GetIPlanetPtr()->modules.HasModuleSlotAvailable(type, true, false, true, false, nullptr))
        {
            return true;
        }
    }
    return false;
}

// CAN_BUILD tells the caller that it is finished with the entry: either the command was issued, or
// no position or constructor was found and the order is given up. Any other status means a
// refusal, and no command was sent.
CanBuildPlanetModuleStatus::Enum BuildPlanetModulesAI::OrderModule(Entity& planet, const Entity& moduleRef)
{
    const IPlayer& player = GetPlayer();
    PlanetModules& modules = planet.GetIPlanetPtr()->modules;
    const EntityDefName& type = moduleRef.GetEntityDef()->GetName();
    GalaxyPosition position;
    Entity* pAsteroid = nullptr;
    if (modules.DoesModuleNeedPos(type))
    {
        if (!ChooseModulePosition(&planet, type, BuildLists::SimulationStream(), position))
        {
            return CanBuildPlanetModuleStatus::CAN_BUILD;
        }
    }
    else if (const IPlanetModuleDefinition* const pDef = GetModuleRefDefinition(&moduleRef))
    {
        // A module that needs no position is tied to a free asteroid of its resource instead. If
        // none is found, the null goes on to the status check below.
        pAsteroid = planet.GetIPlanetPtr()->GetPlanetResources().FindFreeAsteroid(pDef->resourceExtractionType);
    }
    if (modules.GetModuleConstructorCount() == 0)
    {
        return CanBuildPlanetModuleStatus::CAN_BUILD;
    }
    const Price price = modules.GetModulePrice(type);
    // Comes before the status check because that check reports missing credits, metal or crystal;
    // funds prepared afterwards would not count for this order.
    m_BuildAI.PrepareFunds(price);
    const CanBuildPlanetModuleStatus::Enum status =
        modules.GetCanBuildModuleStatusAtPosition(type, position, false, false, false, pAsteroid);
    if (status != CanBuildPlanetModuleStatus::CAN_BUILD)
    {
        return status;
    }
    // The order goes through the same kind of command object that carries a sender, so the
    // player's index must be set before it is executed.
    AddRemovePlanetModuleCommand command;
    command.planetID = planet.GetEntityID();
    command.pos = position;
    command.moduleType = type;
    command.resourceAsteroidID = pAsteroid != nullptr ? pAsteroid->GetEntityID() : -1;
    command.count = 1;
    command.SetSenderPlayerIndex(player.GetIndex());
    command.Execute(planet.GetGalaxy());
    // Spending is booked only after the command has run, so refused orders do not count. Only the
    // price in credits is recorded, under the tactical or the logistics heading.
    m_BuildAI.AddSpending(IsTacticalModuleRef(moduleRef) ? BuildSpendingType::PlanetModuleTactical
                                                         : BuildSpendingType::PlanetModuleLogistics,
                          price.credits);
    return status;
}

// False holds the turn because the head waits for money; true passes it on. One call can place
// several orders, as the loop goes on to the next entry after each success.
bool BuildPlanetModulesAI::OrderFromList(BuildRefList& list)
{
    if (list.empty())
    {
        return true;
    }
    const Entity& head = *list.front();
    const IPlanetModuleDefinition* const pDef = GetModuleRefDefinition(&head);
    // The head waits here for research or a slot, and the list stays as it is. The stored planet
    // must not be reset before this test, since HasFreeSlotSomewhere uses it to wait for that
    // planet alone.
    if (pDef == nullptr || !GetPlayer().ArePrerequisitesMet(pDef->prerequisites, false, false) ||
        !HasFreeSlotSomewhere(head))
    {
        return true;
    }
    m_PlanetToUpgradeID = -1;
    while (!list.empty())
    {
        m_PlanetToUpgradeID = -1;
        Entity* const pPlanet = ChoosePlanetForModule(*list.front());
        if (pPlanet == nullptr)
        {
            // No planet can take this type now, even with upgrades, so the entry is dropped
            // instead of blocking those behind it.
            list.erase(list.begin());
            continue;
        }
        const CanBuildPlanetModuleStatus::Enum status = OrderModule(*pPlanet, *list.front());
        if (status == CanBuildPlanetModuleStatus::CAN_BUILD)
        {
            list.erase(list.begin());
            continue;
        }
        if (IsModuleOrderWaitingForMoney(status))
        {
            // The entry stays at the head and is tried again at the next call, with its planet
            // chosen afresh.
            return false;
        }
        // A refusal for another reason than money marks the planet, so that its slots can be
        // raised while the entry waits at the head.
        m_PlanetToUpgradeID = pPlanet->GetEntityID();
        return true;
    }
    return true;
}

bool BuildPlanetModulesAI::ProcessTurn()
{
    if (!m_PriorityBuildList.empty())
    {
        const bool isSkipped = OrderFromList(m_PriorityBuildList);
        // Entries left over mean the head is still waiting, so the extra list must not spend ahead
        // of it. An emptied list falls through to the extras in the same turn.
        if (!m_PriorityBuildList.empty())
        {
            return isSkipped;
        }
    }
    // Extras also give way to pressing requests of the player's other planners, not just to this
    // one's.
    if (m_BuildAI.HasAnyPriorityRequest())
    {
        return true;
    }
    return OrderFromList(m_ExtraBuildList);
}

// Reads the same keys in the same order as Save writes them; a change to one needs the same change
// in the other.
void BuildPlanetModulesAI::Load(Archive& archive)
{
    BuildAIUpdater::Load(archive);
    BuildLists::Load(archive, L"priorityBuildList", m_PriorityBuildList);
    BuildLists::Load(archive, L"extraBuildList", m_ExtraBuildList);
    archive.ReadInt(L"planetToUpgrade", m_PlanetToUpgradeID);
    wchar_t name[32] = {};
    archive.ReadString(L"buildType", name, static_cast<int>(std::size(name)));
    const PlanetModuleBuildType::Enum type = PlanetModuleBuildType::FromString(name);
    // The build type comes from the constructor and is not restored. The stored name only verifies
    // that the archive belongs to a planner of the same kind.
    ASSERT_TEXT(type == m_BuildType, L"buildType == m_BuildType");
}

void BuildPlanetModulesAI::Save(Archive& archive) const
{
    BuildAIUpdater::Save(archive);
    BuildLists::Save(archive, L"priorityBuildList", m_PriorityBuildList);
    BuildLists::Save(archive, L"extraBuildList", m_ExtraBuildList);
    archive.WriteInt(L"planetToUpgrade", m_PlanetToUpgradeID);
    const wchar_t* const name = PlanetModuleBuildType::ToString(m_BuildType);
    // The length passed includes the terminating null.
    archive.WriteString(L"buildType", name, static_cast<int>(std::wcslen(name)) + 1);
}

uint32_t BuildPlanetModulesAI::GetCheckSum() const
{
    // Covers the same members that Save writes. A new member that affects decisions belongs in
    // Load, Save and this sum alike.
    return (CheckSum(BuildAIUpdater::GetCheckSum()) + CheckSum(BuildLists::GetCheckSum(m_PriorityBuildList)) +
            CheckSum(BuildLists::GetCheckSum(m_ExtraBuildList)) + CheckSum(m_PlanetToUpgradeID) +
            CheckSum(static_cast<int32_t>(m_BuildType)))
        .GetBits();
}

std::wstring BuildPlanetModulesAI::GetDebugText() const
{
    return std::wstring(PlanetModuleBuildType::ToString(m_BuildType)) + L" modules\n" +
           BuildLists::GetDebugText(m_PriorityBuildList) + L"(extra)\n" + BuildLists::GetDebugText(m_ExtraBuildList);
}

} // namespace Yarv
