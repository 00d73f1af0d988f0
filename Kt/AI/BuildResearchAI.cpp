/*
 * Plans and buys research for a computer player. OnNewGame sorts the player's subjects into groups
 * by what they unlock, and BuildList draws on those groups, on the heads of the ship and module
 * planners, and on the state of the galaxy to fill a priority or an extra list. Update refreshes
 * the priority list, OnTurnStart fills the extra list when nothing is urgent, and ProcessTurn buys
 * from them in that order. The lists and groups hold plain entity pointers, so OnEntityRemoved
 * must drop a subject before it goes away. Saves therefore store definition names, which OnNewGame
 * turns back into subjects after a load.
 */
#include "Kt/AI/BuildResearchAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Command/Types/AddResearchUpgradeCommand.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/MissionType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <algorithm>
#include <cstddef>

namespace Yarv
{

namespace
{

// Game time after which travel research no longer waits for the home system to be settled.
constexpr float TRAVEL_RESEARCH_TIME = 2700.0f;
// The regard both sides must hold of each other before the player researches pacts.
constexpr float PACT_RESEARCH_RELATIONSHIP = 14.5f;
// Share of the home star's colonizable planets that must be held before travel research starts.
// With four planets three are enough (0.75), while with five it takes four, since three give only
// 0.6.
constexpr float SETTLED_HOME_SHARE = 0.75f;
// Least pick weight of a subject that raises the population cap on a type of planet the player
// owns.
constexpr float POPULATION_MIN_WEIGHT = 5.0f;
// Bounds the reordering of a list by prerequisites, should the data's prerequisites ever form a loop.
constexpr int MAX_PREREQUISITE_MOVES = 64;

// Lets a null entity and an entity that is no research subject both come out as null, so callers
// need one test.
const IResearchSubject* ResearchSubjectOf(const Entity* pEntity)
{
    return pEntity != nullptr ? pEntity->GetIResearchSubjectPtr() : nullptr;
}

bool IsInSubjectList(const BuildResearchAI::SubjectList& list, const Entity* pEntity)
{
    return std::find(list.begin(), list.end(), pEntity) != list.end();
}

// Unlike Add, this does not ask whether the subject is still wanted. The groups must keep finished
// subjects too, because IsAnyMineResearchComplete looks for them there.
void AddSubjectOnce(Entity* pEntity, BuildResearchAI::SubjectList& list)
{
    if (pEntity != nullptr && !IsInSubjectList(list, pEntity))
    {
        list.push_back(pEntity);
    }
}

// The result points into the entity's definition and is not the caller's to free. Null means a
// null entity or a kind other than capital ship, frigate or planet module, and callers then add
// nothing.
const ResearchPrerequisites* GetRefPrerequisites(const Entity* pRef)
{
    if (pRef == nullptr)
    {
        return nullptr;
    }
    if (const ICapitalShip* const pShip = pRef->GetICapitalShipPtr())
    {
        return &pShip->GetDefinition().prerequisites;
    }
    if (const IFrigate* const pFrigate = pRef->GetIFrigatePtr())
    {
        return &pFrigate->GetDefinition().prerequisites;
    }
    if (const IPlanetModule* const pModule = pRef->GetIPlanetModulePtr())
    {
        return &pModule->GetDefinition().prerequisites;
    }
    return nullptr;
}

// Takes the direct prerequisites only, not what those need in turn. A name the player has no
// subject for is dropped by the null test in AddSubjectOnce.
void AddPrerequisiteSubjects(const IPlayer& player, const ResearchPrerequisites& prerequisites,
                             BuildResearchAI::SubjectList& group)
{
    for (int i = 0; i < prerequisites.Size(); ++i)
    {
        AddSubjectOnce(player.FindSubjectByName(prerequisites.At(i).subject), group);
    }
}

// Adds nothing when the name is invalid or no entity system is active, so OnNewGame can hand over
// the ability names it gets for a frigate without testing them.
void AddAbilityPrerequisites(const IPlayer& player, const EntityDefName& ability, BuildResearchAI::SubjectList& group)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Entity* const pAbility =
        pEntitySystem != nullptr && ability.IsValid() ? pEntitySystem->GetEntityRef(ability) : nullptr;
    if (const IAbility* const pIAbility = pAbility != nullptr ? pAbility->GetIAbilityPtr() : nullptr)
    {
        AddPrerequisiteSubjects(player, pIAbility->GetDefinition().m_researchPrerequisites, group);
    }
}

} // namespace

// True for an empty list as well, since nothing in it is unfinished. Entries that are no research
// subjects are ignored.
bool BuildResearchAI::AreAllAtMaxLevel(const SubjectList& subjects)
{
    for (const Entity* pEntity : subjects)
    {
        const IResearchSubject* const pSubject = ResearchSubjectOf(pEntity);
        if (pSubject != nullptr && !pSubject->IsAtMaxLevel())
        {
            return false;
        }
    }
    return true;
}

// One finished subject is enough, and an empty group gives false.
bool BuildResearchAI::IsAnyMineResearchComplete() const
{
    for (const Entity* pEntity : m_Groups[MINE_ABILITIES])
    {
        const IResearchSubject* const pSubject = ResearchSubjectOf(pEntity);
        if (pSubject != nullptr && pSubject->IsAtMaxLevel())
        {
            return true;
        }
    }
    return false;
}

// Fills the groups from scratch and resolves names left by Load. It also runs from
// RebuildGroupsIfStale, so it must give the same result when called again: the groups are emptied
// first and the loaded names are used up.
void BuildResearchAI::OnNewGame()
{
    const IPlayer& player = GetPlayer();
    for (SubjectList& group : m_Groups)
    {
        group.clear();
    }
    // Load could store only names, so the saved lists are rebuilt here in their saved order. Names
    // without a matching subject are lost, and clearing the names keeps a later call from adding
    // the same subjects again.
    for (const auto& [pNames, pList] : {std::make_pair(&m_LoadedPriorityNames, &m_PriorityBuildList),
                                        std::make_pair(&m_LoadedExtraNames, &m_ExtraBuildList)})
    {
        for (const EntityDefName& name : *pNames)
        {
            if (Entity* const pSubject = player.FindSubjectByName(name))
            {
                pList->push_back(pSubject);
            }
        }
        pNames->clear();
    }
    const EntityList& subjects = player.GetResearchSubjects();
    // The count and the first subject serve as the mark by which RebuildGroupsIfStale notices that
    // the subjects were replaced. They are stored before the early return below, so the mark is
    // set in that case too.
    m_GroupsSubjectCount = subjects.Size();
    m_pGroupsFirstSubject = subjects.Size() > 0 ? *subjects.Begin() : nullptr;
    for (EntityList::ConstIterator it = subjects.Begin(); it != subjects.End(); ++it)
    {
        const IResearchSubject* const pSubject = ResearchSubjectOf(*it);
        if (pSubject == nullptr || pSubject->GetResearchField() == ResearchField::Artifact ||
            pSubject->GetResearchField() == ResearchField::PactBonus)
        {
            continue;
        }
        // The tests are independent, so a subject with several effects lands in several groups.
        if (pSubject->HasFloatModifier(ResearchFloatModifierType::ShipMaxSlots))
        {
            m_Groups[FLEET_SUPPLY].push_back(*it);
        }
        if (pSubject->HasFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlots))
        {
            m_Groups[CAPITAL_SHIP_SLOTS].push_back(*it);
        }
        if (pSubject->HasBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel))
        {
            m_Groups[GALAXY_TRAVEL].push_back(*it);
        }
        if (pSubject->HasBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel))
        {
            m_Groups[WORMHOLE_TRAVEL].push_back(*it);
        }
        if (pSubject->HasFloatModifier(ResearchFloatModifierType::PlanetPopulationCapAdjustment))
        {
            m_Groups[POPULATION].push_back(*it);
        }
        if (pSubject->HasBoolModifier(ResearchBoolModifierType::UnlockPact))
        {
            m_Groups[PACTS].push_back(*it);
        }
    }
    // The remaining groups are found through the definitions of ships and modules, which need the
    // entity system. Without it they stay empty, while the groups filled above remain usable.
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    if (pEntitySystem == nullptr)
    {
        return;
    }
    const PlayerDefEntities& entities = player.GetDef().entities;
    const EntityDefNameDynamicVector& frigates = entities.GetFrigateInfo();
    for (int i = 0; i < frigates.Size(); ++i)
    {
        const Entity* const pRef = pEntitySystem->GetEntityRef(frigates[i], player.GetIndex());
        if (pRef == nullptr)
        {
            continue;
        }
        // These two groups hold what must be researched before a frigate may use its ability to
        // create a star base or mines, not subjects that carry such an effect themselves.
        AddAbilityPrerequisites(player, pEntitySystem->GetCreateStarBaseAbilityDefName(pRef),
                                m_Groups[STAR_BASE_ABILITIES]);
        AddAbilityPrerequisites(player, pEntitySystem->GetCreateMinesAbilityDefName(pRef), m_Groups[MINE_ABILITIES]);
        // For envoys the research that matters is what the ship itself requires, so its own
        // prerequisites are taken rather than those of an ability.
        if (CombatRules::IsFrigateOfRole(pRef, FrigateRoleType::Envoy))
        {
            AddPrerequisiteSubjects(player, pRef->GetIFrigatePtr()->GetDefinition().prerequisites, m_Groups[ENVOYS]);
        }
    }
    // Cannons are found by module role, and their group holds the prerequisites of the modules.
    // Subjects shared by several cannons are entered once.
    const GroupedEntityDefNames& cannons = entities.GetPlanetModulesOfRole(PlanetModuleRoleType::CANNON);
    for (int i = 0; i < cannons.Size(); ++i)
    {
        const ResearchPrerequisites* const pPrerequisites =
            GetRefPrerequisites(pEntitySystem->GetEntityRef(cannons[i], player.GetIndex()));
        if (pPrerequisites != nullptr)
        {
            AddPrerequisiteSubjects(player, *pPrerequisites, m_Groups[CANNONS]);
        }
    }
}

// Takes the subject out of both lists and all groups, so that none of them is left with a pointer
// to a removed entity.
void BuildResearchAI::OnEntityRemoved(const Entity& entity)
{
    if (entity.GetIResearchSubjectPtr() == nullptr)
    {
        return;
    }
    for (SubjectList* pList : {&m_PriorityBuildList, &m_ExtraBuildList})
    {
        pList->erase(std::remove(pList->begin(), pList->end(), &entity), pList->end());
    }
    for (SubjectList& group : m_Groups)
    {
        group.erase(std::remove(group.begin(), group.end(), &entity), group.end());
    }
    // With the mark forgotten, the next RebuildGroupsIfStale sees a different first subject as
    // long as the player has one. It also keeps a new entity at the same address from passing for
    // the old one.
    if (m_pGroupsFirstSubject == &entity)
    {
        m_pGroupsFirstSubject = nullptr;
    }
}

// Runs on each Update, so it compares only the number of subjects and the first pointer, and does
// the full regrouping when one of them differs.
void BuildResearchAI::RebuildGroupsIfStale()
{
    const EntityList& subjects = GetPlayer().GetResearchSubjects();
    const Entity* const pFirst = subjects.Size() > 0 ? *subjects.Begin() : nullptr;
    if (subjects.Size() == m_GroupsSubjectCount && pFirst == m_pGroupsFirstSubject)
    {
        return;
    }
    // The race changed: its subjects are new entities.
    m_PriorityBuildList.clear();
    m_ExtraBuildList.clear();
    // Both lists must be empty by now, because OnNewGame appends to them and their old entries
    // belong to the former set of subjects. Loaded names still waiting are untouched and get
    // resolved here.
    OnNewGame();
}

// Decides whether a subject may be listed: it has an owner, is below its top level and is not
// being researched now. A missing owner is reported by the assertion, and the same test is
// repeated below so that the answer is then false.
bool BuildResearchAI::IsWanted(const Entity* pEntity) const
{
    const IResearchSubject* const pSubject = ResearchSubjectOf(pEntity);
    ASSERT_TEXT(pSubject == nullptr ||
                    (pEntity->GetIPlayerOwnedPtr() != nullptr && pEntity->GetIPlayerOwnedPtr()->GetPlayer() != nullptr),
                L"subject->GetIPlayerOwnedPtr() != 0 && subject->GetIPlayerOwnedPtr()->GetPlayer() != 0");
    return pSubject != nullptr && pEntity->GetIPlayerOwnedPtr() != nullptr &&
           pEntity->GetIPlayerOwnedPtr()->GetPlayer() != nullptr && !pSubject->IsAtMaxLevel() &&
           !pSubject->IsUpgrading(UISimulationContext::Simulation);
}

// Accepts null, which is never wanted, so callers can pass the result of a search straight in. The
// duplicate test lets several needs name the same subject, which then keeps its earliest place.
void BuildResearchAI::Add(Entity* pSubject, SubjectList& list) const
{
    if (IsWanted(pSubject) && !IsInSubjectList(list, pSubject))
    {
        list.push_back(pSubject);
    }
}

// Picks the unfinished subject of the lowest tier, the earlier one on a tie. A subject already in
// progress can win and is then refused by Add, so the group advances one step at a time: with tier
// 1 finished, tier 2 in progress and tier 3 open, nothing is added.
void BuildResearchAI::AddLowestTier(const SubjectList& group, SubjectList& list) const
{
    Entity* pBest = nullptr;
    int bestTier = 0;
    for (Entity* pEntity : group)
    {
        const IResearchSubject* const pSubject = ResearchSubjectOf(pEntity);
        if (pSubject != nullptr && !pSubject->IsAtMaxLevel() &&
            (pBest == nullptr || pSubject->GetDefinition().tier < bestTier))
        {
            pBest = pEntity;
            bestTier = pSubject->GetDefinition().tier;
        }
    }
    Add(pBest, list);
}

// Adds only the first unmet prerequisite. The next one turns up in a later rebuild, once this one
// has been met.
void BuildResearchAI::AddUnmetResearchOf(const Entity* pRef, SubjectList& list) const
{
    const ResearchPrerequisites* const pPrerequisites = GetRefPrerequisites(pRef);
    if (pPrerequisites != nullptr)
    {
        Add(GetPlayer().FindFirstUnmetPrerequisite(*pPrerequisites), list);
    }
}

// Looks for research that opens new kinds of planet, but only once outward searches find nothing
// left to explore and nothing the player can already colonize.
void BuildResearchAI::AddColonizationResearch(SubjectList& list) const
{
    const IPlayer& player = GetPlayer();
    const PlayerAI& ai = player;
    const int playerIndex = player.GetIndex();
    EntityList found;
    ai.SearchOutward(found, IsPlanetUnexplored(playerIndex), true);
    if (found.Size() > 0)
    {
        return;
    }
    ai.SearchOutward(found, IsPlanetColonizeable(playerIndex), true);
    if (found.Size() > 0)
    {
        return;
    }
    const Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    // Adds the subjects that make the matching, reachable planets colonizable. The result says
    // whether the list grew, so a subject that is listed already or in progress does not count as
    // a success.
    const auto addFor = [&](const IsPlanetValid& predicate)
    {
        const size_t before = list.size();
        const EntityList& planets = pGalaxy->GetEntityListOfType(EntityType::Planet);
        for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
        {
            const IPlanet* const pPlanet = (*it)->GetIPlanetPtr();
            if (pPlanet == nullptr || !predicate(**it) || !ai.IsReachable(*it))
            {
                continue;
            }
            const ResearchPlanetType::Enum type = pPlanet->GetDefinition().planetTypeForResearch;
            // Planets without a research type cannot be unlocked by a subject, and types the
            // player can already settle need none.
            if (type == ResearchPlanetType::Invalid || player.IsPlanetTypeColonizable(type))
            {
                continue;
            }
            const EntityList& subjects = player.GetResearchSubjects();
            for (EntityList::ConstIterator s = subjects.Begin(); s != subjects.End(); ++s)
            {
                const IResearchSubject* const pSubject = ResearchSubjectOf(*s);
                if (pSubject == nullptr)
                {
                    continue;
                }
                const auto& tables = pSubject->GetDefinition().boolModifierTables;
                for (int t = 0; t < tables.Size(); ++t)
                {
                    const ResearchBoolModifierTable& table = tables[t];
                    // Both the kind of modifier and the planet type must match, since one subject
                    // can carry tables for several types.
                    if (table.modifierType == ResearchBoolModifierType::PlanetIsColonizable &&
                        table.linkedPlanetType == type)
                    {
                        Add(*s, list);
                    }
                }
            }
        }
        return list.size() > before;
    };
    // Neutral planets come first. Planets that would have to be attacked are considered only when
    // the neutral ones added no subject.
    if (!addFor(IsPlanetNeutralAndEverColonizeable(playerIndex)))
    {
        addFor(IsPlanetAttackable(playerIndex));
    }
}

// Gives the held share of colonizable planets around the home star, from 0 to 1. Without a home
// planet or star it is 0, so travel research then waits for the game time instead; with no
// colonizable planet it is 1, as there is nothing left to settle.
float BuildResearchAI::GetHomeSystemShare() const
{
    const IPlayer& player = GetPlayer();
    const Entity* const pHome = player.GetHomePlanet();
    const IChild* const pHomeChild = pHome != nullptr ? pHome->GetIChildPtr() : nullptr;
    const Entity* const pStar = pHomeChild != nullptr ? pHomeChild->GetStar() : nullptr;
    const Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    if (pStar == nullptr || pGalaxy == nullptr)
    {
        return 0.0f;
    }
    int colonizable = 0;
    int held = 0;
    const EntityList& planets = pGalaxy->GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        const IChild* const pChild = (*it)->GetIChildPtr();
        const IPlanet* const pPlanet = (*it)->GetIPlanetPtr();
        if (pChild == nullptr || pPlanet == nullptr || pChild->GetStar() != pStar ||
            !pPlanet->GetDefinition().isColonizable)
        {
            continue;
        }
        ++colonizable;
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
        // Planets of other players count as held too when there is peace with them, since they are
        // no longer open to settle. With 8 colonizable planets and 6 held the share is 0.75, which
        // just meets the limit.
        if (owner >= 0 && player.IsAtPeaceWith(owner))
        {
            ++held;
        }
    }
    return colonizable > 0 ? static_cast<float>(held) / static_cast<float>(colonizable) : 1.0f;
}

// Draws one subject that could be researched next, with a chance in proportion to its weight.
// Returns null when nothing qualifies, which Add ignores.
Entity* BuildResearchAI::PickRandomSubject() const
{
    const IPlayer& player = GetPlayer();
    std::vector<Entity*> candidates;
    std::vector<float> weights;
    float total = 0.0f;
    const EntityList& subjects = player.GetResearchSubjects();
    for (EntityList::ConstIterator it = subjects.Begin(); it != subjects.End(); ++it)
    {
        const IResearchSubject* const pSubject = ResearchSubjectOf(*it);
        if (pSubject == nullptr || pSubject->IsAtMaxLevel() || pSubject->IsUpgrading(UISimulationContext::Simulation))
        {
            continue;
        }
        const IResearchSubjectDefinition& def = pSubject->GetDefinition();
        // Leaving out what the extra list holds makes repeated picks in BuildList give different
        // subjects. The other two tests keep out tiers beyond the player's reach and subjects with
        // open prerequisites.
        if (def.tier > player.GetFutureTier(def.researchField) ||
            !player.ArePrerequisitesMet(def.prerequisites, false, false) || IsInSubjectList(m_ExtraBuildList, *it))
        {
            continue;
        }
        bool raisesOwnedPopulationCap = false;
        // The higher weight is earned only if the subject raises the cap for a type of planet the
        // player owns. One such planet is enough, so the search ends there.
        if (IsInSubjectList(m_Groups[POPULATION], *it))
        {
            const EntityList& planets = player.GetOwnedPlanets();
            for (EntityList::ConstIterator p = planets.Begin(); p != planets.End(); ++p)
            {
                const ResearchPlanetType::Enum type = (*p)->GetIPlanetPtr()->GetDefinition().planetTypeForResearch;
                bool raisesCap = false;
                for (int t = 0; t < def.floatModifierTables.Size(); ++t)
                {
                    const ResearchFloatModifierTable& table = def.floatModifierTables[t];
                    raisesCap =
                        raisesCap || (table.modifierType == ResearchFloatModifierType::PlanetPopulationCapAdjustment &&
                                      table.linkedPlanetType == type);
                }
                if (raisesCap)
                {
                    raisesOwnedPopulationCap = true;
                    break;
                }
            }
        }
        const float weight = GetPickWeight(def.priority, pSubject->GetWorkingLevel(), raisesOwnedPopulationCap);
        // Subjects without a positive weight are left out altogether. Both vectors grow together,
        // since the index PickWeighted finds in the weights is used on the candidates.
        if (weight > 0.0f)
        {
            candidates.push_back(*it);
            weights.push_back(weight);
            total += weight;
        }
    }
    if (candidates.empty())
    {
        return nullptr;
    }
    // Drawn from the deterministic stream, and only when there is a candidate, so an empty pick
    // uses up no random number.
    const float r = g_Core.GetDeterministicRandomStream().GetFloat(0.0f, total);
    return candidates[static_cast<size_t>(PickWeighted(weights, r))];
}

// The weight grows with the level reached, which favours going on with subjects already begun. A
// priority of 1.5 gives 3 at level 0 and 6 at level 2. If the subject raises an owned planet's
// population cap, the 3 is lifted to 5 while the 6 stays.
float BuildResearchAI::GetPickWeight(float priority, int workingLevel, bool raisesOwnedPopulationCap)
{
    const float weight = priority * static_cast<float>(workingLevel + 2);
    return raisesOwnedPopulationCap && weight < POPULATION_MIN_WEIGHT ? POPULATION_MIN_WEIGHT : weight;
}

// Finds the first place where the running sum passes r. For weights 2, 3 and 5 and r = 4 the sums
// are 2 and 5, so index 1 is returned. If r equals the total of 10 no sum passes it, and the last
// index is used. An empty vector would give -1, so callers must rule that out.
int BuildResearchAI::PickWeighted(const std::vector<float>& weights, float r)
{
    float running = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        running += weights[i];
        if (running > r)
        {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(weights.size()) - 1;
}

// Rebuilds one list from nothing. The order of the steps matters, because BuyFromList spends from
// the front: concrete needs come first, then travel, star bases and pacts, and random picks close
// the extra list.
void BuildResearchAI::BuildList(bool isPriority)
{
    SubjectList& list = isPriority ? m_PriorityBuildList : m_ExtraBuildList;
    list.clear();
    IPlayer& player = GetPlayer();
    if (isPriority)
    {
        AddColonizationResearch(list);
    }
    const BuildShipsAI& ships = m_BuildAI.GetShipsAI();
    const Entity* const pShipHead = ships.GetHead(isPriority);
    AddUnmetResearchOf(pShipHead, list);
    // Supply research is added only when the next ship does not fit. A ship costing 10 with 8
    // slots free asks for it, while one with exactly 10 free does not.
    if (pShipHead != nullptr && BuildShipsAI::GetSupplyCost(*pShipHead, player.GetIndex()) >
                                    player.GetAvailableSupplySlots(false, UISimulationContext::Simulation))
    {
        AddLowestTier(m_Groups[FLEET_SUPPLY], list);
    }
    // Asks for more capital ship slots only when none is free and the build AI would add such a
    // ship, and only as a priority.
    if (isPriority && player.GetAvailableCapitalShipSlots(false, UISimulationContext::Simulation) <= 0 &&
        m_BuildAI.CanAddCapitalShip())
    {
        AddLowestTier(m_Groups[CAPITAL_SHIP_SLOTS], list);
    }
    // What the module planners want to build next may itself be locked, so its first open
    // prerequisite is listed here. A planner without a head adds nothing.
    for (int i = 0; i < BuildAI::MODULE_PLANNER_COUNT; ++i)
    {
        AddUnmetResearchOf(m_BuildAI.GetModulesAI(i).GetHead(isPriority), list);
    }
    // The needs' unmet prerequisites go in front of the subjects that need them (and theirs in front
    // of them): the list is bought from its head and stops at a subject it cannot buy, so a subject
    // ahead of its own prerequisite would hold the list up for good. A prerequisite already listed
    // further back is moved forward; the moves are bounded, whatever the data's prerequisites.
    int moves = 0;
    // The index stays put after an insertion, so the new entry is checked for its own
    // prerequisites next. If A needs B and B needs C, the list goes from A to B, A and then to C,
    // B, A before the index moves on.
    for (size_t i = 0; i < list.size();)
    {
        const IResearchSubject* const pSubject = ResearchSubjectOf(list[i]);
        Entity* const pPrerequisite =
            pSubject != nullptr ? player.FindFirstUnmetPrerequisite(pSubject->GetDefinition().prerequisites) : nullptr;
        const auto here = list.begin() + static_cast<std::ptrdiff_t>(i);
        const auto listed = std::find(list.begin(), list.end(), pPrerequisite);
        // An iterator at the end also counts as behind this place, so the test covers both a
        // prerequisite not yet listed and one listed too late. One that already stands in front is
        // left alone.
        if (pPrerequisite != nullptr && listed > here && IsWanted(pPrerequisite) && moves < MAX_PREREQUISITE_MOVES)
        {
            if (listed != list.end())
            {
                list.erase(listed);
            }
            // The position is worked out again from the index, because the erase may have made the
            // earlier iterators invalid. The erased entry stood behind the index, so the index
            // still names the same subject.
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), pPrerequisite);
            ++moves;
            continue;
        }
        ++i;
    }
    const float now = g_TimeSystem.GetGameTime();
    const Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    const auto anyWanted = [this](const SubjectList& group)
    { return std::any_of(group.begin(), group.end(), [this](const Entity* p) { return IsWanted(p); }); };
    // Works out the share at most once per rebuild and only when a condition asks for it, since it
    // walks all planets of the galaxy. A negative value marks it as not yet known, as a real share
    // is never below 0.
    auto homeShare = [this, share = -1.0f]() mutable
    {
        if (share < 0.0f)
        {
            share = GetHomeSystemShare();
        }
        return share;
    };
    // Travel between stars is worth research only with more than one star and without the ability
    // in hand. The share of the home system comes last because it is the costly test.
    if (isPriority && !player.GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel) &&
        anyWanted(m_Groups[GALAXY_TRAVEL]) && pGalaxy != nullptr &&
        pGalaxy->GetEntityListOfType(EntityType::Star).Size() > 1 &&
        (homeShare() >= SETTLED_HOME_SHARE || now > TRAVEL_RESEARCH_TIME))
    {
        for (Entity* pSubject : m_Groups[GALAXY_TRAVEL])
        {
            Add(pSubject, list);
        }
    }
    // The extra list need not wait for the home system to settle. For the priority list either the
    // game time or the held share must be reached.
    if ((!isPriority || now > TRAVEL_RESEARCH_TIME || homeShare() >= SETTLED_HOME_SHARE) &&
        !player.GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel) &&
        anyWanted(m_Groups[WORMHOLE_TRAVEL]) && pGalaxy != nullptr)
    {
        // Once a wormhole has been detected the flag stays set and is saved, so the search through
        // the orbit bodies is not repeated.
        if (!m_IsWormholeSeen)
        {
            const EntityList& wells = pGalaxy->GetOrbitSystem().GetOrbitBodies();
            for (EntityList::ConstIterator it = wells.Begin(); it != wells.End() && !m_IsWormholeSeen; ++it)
            {
                const IOrbitBody* const pBody = (*it)->GetIOrbitBodyPtr();
                m_IsWormholeSeen = pBody != nullptr && pBody->IsWormhole() && player.IsEntityDetected(**it);
            }
        }
        if (m_IsWormholeSeen)
        {
            for (Entity* pSubject : m_Groups[WORMHOLE_TRAVEL])
            {
                Add(pSubject, list);
            }
        }
    }
    EntityList starBaseMissions;
    player.GetMissionManagement().GetMissionsOfType(MissionType::BuildStarBase, starBaseMissions);
    // A waiting mission to build a star base is what makes the ability's prerequisites worth
    // researching.
    if (starBaseMissions.Size() > 0)
    {
        for (Entity* pSubject : m_Groups[STAR_BASE_ABILITIES])
        {
            Add(pSubject, list);
        }
    }
    // Pacts, once the player and another regard each other well enough to sign one.
    const PlayerDiplomacyAI& diplomacy = player.GetDiplomacyAI();
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* const pOther =
            player.GetPlayerSystem() != nullptr ? player.GetPlayerSystem()->GetNormalPlayer(i) : nullptr;
        if (i == player.GetIndex() || pOther == nullptr)
        {
            continue;
        }
        // Both directions are tested, and a value of exactly 14.5 does not pass. The first player
        // who qualifies is enough, because the pact subjects added are the same whoever the
        // partner is.
        if (pOther->GetIPlayerPtr()->GetDiplomacyAI().GetRelationshipFactor(player.GetIndex(), -1) >
                PACT_RESEARCH_RELATIONSHIP &&
            diplomacy.GetRelationshipFactor(i, -1) > PACT_RESEARCH_RELATIONSHIP)
        {
            for (Entity* pSubject : m_Groups[PACTS])
            {
                Add(pSubject, list);
            }
            break;
        }
    }
    if (!isPriority)
    {
        // The build weight sets the number of draws, not of entries. Each pick is added before the
        // next draw, so PickRandomSubject leaves it out from then on.
        const int picks = player.GetBuildWeight(BuildWeightKind::UpgradeResearch);
        for (int i = 0; i < picks; ++i)
        {
            Add(PickRandomSubject(), list);
        }
    }
}

void BuildResearchAI::Update()
{
    // Must run first: BuildList reads the groups, and the head remembered below should not belong
    // to a replaced set of subjects.
    RebuildGroupsIfStale();
    const Entity* const pHead = m_PriorityBuildList.empty() ? nullptr : m_PriorityBuildList.front();
    BuildList(true);
    // A new head means a new need, so the planner may ask for the turn again. While the same
    // subject stays in front, an earlier skip remains in force.
    if ((m_PriorityBuildList.empty() ? nullptr : m_PriorityBuildList.front()) != pHead)
    {
        m_IsStateSkipped = false;
    }
}

// The random picks are made anew only when nothing urgent is listed. Otherwise the extra list
// keeps its former entries.
void BuildResearchAI::OnTurnStart()
{
    if (m_PriorityBuildList.empty())
    {
        BuildList(false);
    }
}

// Names the research field in which the head of the list lacks laboratories, or gives -1 when it
// lacks none or there is no head.
int BuildResearchAI::GetHeadLabShortage(bool isPriority) const
{
    const SubjectList& list = isPriority ? m_PriorityBuildList : m_ExtraBuildList;
    const IResearchSubject* const pSubject = list.empty() ? nullptr : ResearchSubjectOf(list.front());
    if (pSubject == nullptr)
    {
        return -1;
    }
    const IResearchSubjectDefinition& def = pSubject->GetDefinition();
    // A subject whose levels are all taken needs no further labs, unless it works only while the
    // labs of its tier exist.
    if (pSubject->GetWorkingLevel() >= def.maxNumResearchLevels && !def.onlyWorksIfTierLabsExist)
    {
        return -1;
    }
    const auto& labCounts = g_GameplayConstantsSystem.GetResearchData().tierLabCount;
    // A tier outside the table has no known requirement and counts as no shortage. The test also
    // guards the lookup below.
    if (def.tier < 0 || def.tier >= labCounts.Size())
    {
        return -1;
    }
    // Queued labs count as well, so the shortage ends as soon as enough are ordered. If the tier
    // asks for 4 labs, 3 built or queued report the field and 4 report -1.
    return GetPlayer().GetBuiltAndQueuedModuleCount(def.researchField) < labCounts[def.tier] ? def.researchField : -1;
}

// Buys from the list until it is used up or a refusal other than an open prerequisite stops it.
// The result follows the other planners: true passes the turn on and false holds it.
bool BuildResearchAI::BuyFromList(SubjectList& list)
{
    // The address of the list tells which of the two it is. With labs missing for the head nothing
    // is bought, not even the entries behind it, and the turn passes on rather than waiting here
    // for money.
    if (GetHeadLabShortage(&list == &m_PriorityBuildList) != -1)
    {
        return true;
    }
    IPlayer& player = GetPlayer();
    const PlayerAIDifficulty::Enum difficulty = m_BuildAI.GetDifficulty();
    const bool isCompletedAtOnce =
        difficulty == PlayerAIDifficulty::Nightmare || difficulty == PlayerAIDifficulty::Impossible;
    // A subject whose prerequisite is not met yet waits for it (the list puts a wanted prerequisite in
    // front of its subject, but not one the player does not want): the entries behind it are tried on.
    size_t index = 0;
    while (index < list.size())
    {
        Entity* const pEntity = list[index];
        IResearchSubject* const pSubject = pEntity->GetIResearchSubjectPtr();
        const Price price = pSubject->GetNextLevelPrice(UISimulationContext::Simulation);
        // Has to come before the status is read, so that the answer on affordability takes in the
        // funds made ready here.
        m_BuildAI.PrepareFunds(price);
        const IResearchSubject::UpgradeStatus status =
            pSubject->GetUpgradeStatus(false, false, UISimulationContext::Simulation);
        if (status == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
        {
            m_BuildAI.AddSpending(BuildSpendingType::Research, price.credits);
            if (isCompletedAtOnce)
            {
                // The hardest computer players gain the level at once, which no command of a
                // human player can do.
                pSubject->BuyUpgrade(false);
            }
            else
            {
                // At the other difficulties the level goes through the research command, which
                // names the player and the subject's definition rather than the entity.
                AddResearchUpgradeCommand command;
                command.playerIndex = player.GetIndex();
                command.researchSubjectType = pEntity->GetEntityDef()->GetName();
                command.SetSenderPlayerIndex(player.GetIndex());
                command.Execute(pEntity->GetGalaxy());
            }
            // The index is left as it is, because after the erase it already points at the next
            // entry.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (status == IResearchSubject::UpgradeStatus::PREREQUISITES_NOT_MET)
        {
            ++index;
            continue;
        }
        // False holds the turn so that money can build up for this subject. After other refusals
        // the entry stays listed and the turn moves on.
        return status != IResearchSubject::UpgradeStatus::CANNOT_AFFORD;
    }
    // Reached when the list is empty or when the entries left all wait for a prerequisite.
    return true;
}

// The extra list gets money only once the priority list is empty and no priority request stands
// anywhere in the build AI, because extras would otherwise use up what an urgent order is saving
// for.
bool BuildResearchAI::ProcessTurn()
{
    if (!m_PriorityBuildList.empty())
    {
        const bool isSkipped = BuyFromList(m_PriorityBuildList);
        if (!m_PriorityBuildList.empty())
        {
            return isSkipped;
        }
    }
    if (m_BuildAI.HasAnyPriorityRequest())
    {
        return true;
    }
    return BuyFromList(m_ExtraBuildList);
}

namespace
{

// Saves a list of subjects as definition names and loads such names into a separate vector. Each
// constructor sets one of the two pointers, so a block made from names can only load and one made
// from subjects can only save.
class ResearchSubjectListBlock : public Archivable
{
public:
    explicit ResearchSubjectListBlock(std::vector<EntityDefName>& names) : m_pNames(&names) {}
    explicit ResearchSubjectListBlock(const BuildResearchAI::SubjectList& list) : m_pList(&list) {}

    void Load(Archive& archive) override
    {
        // The count is read against the general limit on entity references, and the loop also ends
        // as soon as the archive reports a failure.
        const int count = EntityReferences::ReadCount(archive, L"numEntities", EntityReferences::MAX_ENTITIES);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            EntityDefName name;
            archive.ReadSingleLine(L"defName", name);
            m_pNames->push_back(name);
        }
    }
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"numEntities", static_cast<int>(m_pList->size()));
        for (const Entity* pSubject : *m_pList)
        {
            archive.WriteSingleLine(L"defName", pSubject->GetEntityDef()->GetName());
        }
    }

private:
    std::vector<EntityDefName>* m_pNames = nullptr;
    const BuildResearchAI::SubjectList* m_pList = nullptr;
};

// Sums the definition names rather than the pointers, because addresses differ from one run or
// machine to another even when the game state is the same.
uint32_t GetSubjectListCheckSum(const BuildResearchAI::SubjectList& list)
{
    CheckSum sum;
    for (const Entity* pSubject : list)
    {
        sum += CheckSum::FromEntityDefName(pSubject->GetEntityDef()->GetName());
    }
    return sum.GetBits();
}

} // namespace

// The lists stay empty after this and only the names are kept, until OnNewGame looks up the
// player's subjects for them. Saving before that would write empty lists.
void BuildResearchAI::Load(Archive& archive)
{
    BuildAIUpdater::Load(archive);
    m_PriorityBuildList.clear();
    m_ExtraBuildList.clear();
    m_LoadedPriorityNames.clear();
    m_LoadedExtraNames.clear();
    ResearchSubjectListBlock priority(m_LoadedPriorityNames);
    archive.ReadBlock(L"priorityBuildList", priority);
    ResearchSubjectListBlock extra(m_LoadedExtraNames);
    archive.ReadBlock(L"extraBuildList", extra);
    archive.ReadBool(L"wormholeSeen", m_IsWormholeSeen);
}

// Block names and order must match Load. The groups are not saved, because OnNewGame derives them
// again from the definitions.
void BuildResearchAI::Save(Archive& archive) const
{
    BuildAIUpdater::Save(archive);
    archive.WriteBlock(L"priorityBuildList", ResearchSubjectListBlock(m_PriorityBuildList));
    archive.WriteBlock(L"extraBuildList", ResearchSubjectListBlock(m_ExtraBuildList));
    archive.WriteBool(L"wormholeSeen", m_IsWormholeSeen);
}

// Covers the same state that Save writes: the base planner, both lists and the wormhole flag. A
// new saved field that steers research belongs in all three methods.
uint32_t BuildResearchAI::GetCheckSum() const
{
    return (CheckSum(BuildAIUpdater::GetCheckSum()) + CheckSum(GetSubjectListCheckSum(m_PriorityBuildList)) +
            CheckSum(GetSubjectListCheckSum(m_ExtraBuildList)) + CheckSum::FromBool(m_IsWormholeSeen))
        .GetBits();
}

std::wstring BuildResearchAI::GetDebugText() const
{
    std::wstring text = L"Research\n";
    for (const SubjectList* pList : {&m_PriorityBuildList, &m_ExtraBuildList})
    {
        for (const Entity* pSubject : *pList)
        {
            text += pSubject->GetEntityDef()->GetName().GetText();
            text += L'\n';
        }
        // The mark goes between the two lists, and it is printed even when both are empty.
        if (pList == &m_PriorityBuildList)
        {
            text += L"(extra)\n";
        }
    }
    return text;
}

} // namespace Yarv
