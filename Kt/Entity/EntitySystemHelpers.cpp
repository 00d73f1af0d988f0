/*
 * Builds, reads and clears the lookup tables that an entity system derives from its loaded
 * manifest, and checks that the definitions refer to one another correctly. The helpers are bases
 * of the entity system yet are handed that same system as an argument, and walk its entries by
 * index or ask it for definitions and reference entities by name. Order matters:
 * BuildCategoryLists has to run before BuildAbilityLists and CheckDefinitions, which read its
 * lists. Most tables are filled by appending, so each build needs its matching clear before the
 * next one. Broken data is reported or asserted and then skipped, so one bad reference does not
 * stop the rest of the pass.
 */
#include "Kt/Entity/EntitySystemHelpers.h"

#include "Engine/Debug/Report.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuff.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Types/EmpireWindowNode.h"
#include "Kt/Entity/Types/PipCloud.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Entity/Types/ResearchSubject.h"

#include <algorithm>

namespace Yarv
{

// Ties each slot to the definition name it stands for. The texts must match definition names of
// the data, although the manifest search ignores case. Nothing is looked up on purpose here:
// ResolveConstDefNames does that once a manifest exists.
ConstDefNameEntitySystemHelper::ConstDefNameEntitySystemHelper()
{
    m_Names[SLOT_WEAPON] = L"Weapon";
    m_Names[SLOT_DEBRIS] = L"Debris";
    m_Names[SLOT_MISSION_ATTACK_PLANET] = L"MissionAttackPlanet";
    m_Names[SLOT_MISSION_CAPTURE_RESOURCES] = L"MissionCaptureResources";
    m_Names[SLOT_MISSION_COLONIZE] = L"MissionColonize";
    m_Names[SLOT_MISSION_BUILD_STAR_BASE] = L"MissionBuildStarBase";
    m_Names[SLOT_MISSION_BUILD_MINES] = L"MissionBuildMines";
    m_Names[SLOT_MISSION_FOSTER_RELATIONSHIPS] = L"MissionFosterRelationships";
    m_Names[SLOT_MISSION_EXPLORE] = L"MissionExplore";
    m_Names[SLOT_MISSION_RAID] = L"MissionRaid";
    m_Names[SLOT_EMPIRE_WINDOW_NODE] = L"EmpireWindowNode";
    m_Names[SLOT_RESOURCE_ASTEROID_METAL] = L"ResourceAsteroidMetal";
    m_Names[SLOT_RESOURCE_ASTEROID_CRYSTAL] = L"ResourceAsteroidCrystal";
    m_Names[SLOT_METAL_EXTRACTOR] = L"PLANETMODULE_TECHORBITALMETALEXTRACTOR";
    m_Names[SLOT_CRYSTAL_EXTRACTOR] = L"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR";
    m_Names[SLOT_BUFF_NEUTRAL_CAPTURABLE_ENTITY] = L"BuffNeutralCapturableEntity";
    m_Names[SLOT_FLEET] = L"Fleet";
    m_Names[SLOT_FORMATION] = L"Formation";
    m_Names[SLOT_PLANET_BONUS_SPACE_PONY] = L"PlanetBonusSpacePony";
    m_Names[SLOT_BUFF_DECLOAK_MINE_FOR_MOVEMENT] = L"BuffDecloakMineForMovement";
}

// Makes every name look up its manifest index now instead of at its first use. The returned index
// is dropped because the call matters for what the name caches. The manifest has to be complete by
// then, since the index is a position in it.
void ConstDefNameEntitySystemHelper::ResolveConstDefNames()
{
    for (const EntityDefName* pName = m_Names.ConstBegin(); pName != m_Names.ConstEnd(); ++pName)
    {
        pName->GetIndex();
    }
}

// A cached index is a position in one particular manifest and could point at another entry after
// the next load. The texts stay, so ResolveConstDefNames can run again without setting the slots
// anew.
void ConstDefNameEntitySystemHelper::ResetConstDefNames()
{
    for (EntityDefName* pName = m_Names.Begin(); pName != m_Names.End(); ++pName)
    {
        pName->ResetIndex();
    }
}

// Files each entry under the first category whose interface its reference entity offers, so the
// order of the tests decides for an entity that offers several. Entries that match none, such as a
// pure ability, are left out. The lists keep manifest order. Neither the reference nor the
// definition is tested for null, as this relies on every entry having both.
void AllDefNameEntitySystemHelper::BuildCategoryLists(const EntitySystem& entitySystem)
{
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        const Entity* const pRef = entitySystem.GetEntryRef(i);
        const EntityDefName& name = entitySystem.GetEntryDef(i)->GetName();
        if (pRef->GetICapitalShipPtr() != nullptr)
        {
            m_CapitalShipEntityDefNames.PushBack(name);
        }
        else if (pRef->GetIFrigatePtr() != nullptr)
        {
            m_FrigateEntityDefNames.PushBack(name);
        }
        else if (pRef->GetISquadPtr() != nullptr)
        {
            m_SquadEntityDefNames.PushBack(name);
        }
        else if (pRef->GetIBuffPtr() != nullptr)
        {
            m_BuffEntityDefNames.PushBack(name);
        }
        else if (pRef->GetIStarPtr() != nullptr)
        {
            m_StarEntityDefNames.PushBack(name);
        }
        else if (pRef->GetIResearchSubjectPtr() != nullptr)
        {
            m_ResearchSubjectEntityDefNames.PushBack(name);
            // Artifacts and pact bonuses are held by every race, so they are also listed apart.
            const ResearchField::Enum field = pRef->GetIResearchSubjectPtr()->GetResearchField();
            if (field == ResearchField::Artifact)
            {
                m_ArtifactResearchSubjectEntityDefNames.PushBack(name);
            }
            else if (field == ResearchField::PactBonus)
            {
                m_PactBonusResearchSubjectEntityDefNames.PushBack(name);
            }
        }
        else if (pRef->GetIPlanetBonusPtr() != nullptr)
        {
            m_PlanetBonusEntityDefNames.PushBack(name);
        }
        else if (pRef->GetIPlayerPtr() != nullptr)
        {
            // The index is resolved on the element just stored in the list, not on the
            // definition's own name, so the list's copy is the one that has it ready.
            m_PlayerEntityDefNames.PushBack(name)->GetIndex();
        }
        else if (pRef->GetIPlanetPtr() != nullptr)
        {
            m_PlanetEntityDefNames.PushBack(name)->GetIndex();
        }
        else if (pRef->GetIQuestPtr() != nullptr)
        {
            m_QuestEntityDefNames.PushBack(name);
        }
        else if (pRef->GetIStarBasePtr() != nullptr)
        {
            m_StarBaseEntityDefNames.PushBack(name);
        }
    }

    for (const EntityDefName* pName = m_PlayerEntityDefNames.ConstBegin(); pName != m_PlayerEntityDefNames.ConstEnd();
         ++pName)
    {
        // The cast holds because a name enters the player list only when its reference entity
        // answered as a player.
        const PlayerDef* const pDef = static_cast<const PlayerDef*>(entitySystem.GetEntityDef(*pName));
        if (pDef != nullptr && pDef->IsSelectable())
        {
            m_SelectablePlayerEntityDefNames.PushBack(*pName);
        }
    }
    // Highest priority first. A stable sort, so that races of equal priority keep their manifest
    // order on every machine.
    std::stable_sort(m_SelectablePlayerEntityDefNames.Begin(), m_SelectablePlayerEntityDefNames.End(),
                     [&entitySystem](const EntityDefName& a, const EntityDefName& b)
                     {
                         // Neither pointer needs a null test: a name was added to this list only
                         // after its definition had been found.
                         const PlayerDef* const pA = static_cast<const PlayerDef*>(entitySystem.GetEntityDef(a));
                         const PlayerDef* const pB = static_cast<const PlayerDef*>(entitySystem.GetEntityDef(b));
                         // Strictly greater, so two equal priorities compare false both ways, as
                         // the sort requires. Races A, B and C with priorities 5, 9 and 5 end up
                         // as B, A, C.
                         return pA->GetSelectablePriority() > pB->GetSelectablePriority();
                     });
}

// Empties every list that BuildCategoryLists fills. A list added there must be added here as well,
// or a second load would append its names after the old ones.
void AllDefNameEntitySystemHelper::ClearCategoryLists()
{
    EntityDefNameDynamicVector* const lists[] = {
        &m_StarEntityDefNames,
        &m_PlanetEntityDefNames,
        &m_CapitalShipEntityDefNames,
        &m_FrigateEntityDefNames,
        &m_SquadEntityDefNames,
        &m_BuffEntityDefNames,
        &m_ResearchSubjectEntityDefNames,
        &m_ArtifactResearchSubjectEntityDefNames,
        &m_PactBonusResearchSubjectEntityDefNames,
        &m_PlanetBonusEntityDefNames,
        &m_PlayerEntityDefNames,
        &m_SelectablePlayerEntityDefNames,
        &m_QuestEntityDefNames,
        &m_StarBaseEntityDefNames,
    };
    for (EntityDefNameDynamicVector* pList : lists)
    {
        pList->Clear();
    }
}

// Moves a race choice one step around a ring made of the selectable races plus one "random"
// position. With three races, stepping forward from random gives 0, 1, 2 and random again;
// stepping backward gives 2, 1, 0 and random. Both references are input and output.
void AllDefNameEntitySystemHelper::StepSelectablePlayer(bool& isRandom, EntityDefName& name, bool isForward) const
{
    const EntityDefNameDynamicVector& list = m_SelectablePlayerEntityDefNames;
    if (isRandom)
    {
        // With no selectable race there is nowhere to step to, so the choice stays random.
        if (list.Size() > 0)
        {
            isRandom = false;
            name = isForward ? list[0] : list[list.Size() - 1];
        }
        return;
    }
    // A name that is not in the list keeps position -1. A forward step then lands on 0, the first
    // race, while a backward step gives -2 and falls through to random.
    int position = -1;
    for (int i = 0; i < list.Size(); ++i)
    {
        if (list[i] == name)
        {
            position = i;
            break;
        }
    }
    position += isForward ? 1 : -1;
    if (position >= 0 && position < list.Size())
    {
        name = list[position];
    }
    else
    {
        // The name keeps the race that was left, so a caller has to look at isRandom before using
        // it.
        isRandom = true;
    }
}

// Creates one node from the node definition, for the pool to own. It returns null while no entity
// system is set, which is the case before FillEmpireWindowNodes and after DeleteEmpireWindowNodes,
// and when the definition is not found.
Entity* EmpireWindowNodeEntitySystemHelper::CreateEmpireWindowNode() const
{
    const EntityDef* const pDef = m_pEntitySystem != nullptr
                                      ? m_pEntitySystem->GetEntityDef(m_pEntitySystem->GetEmpireWindowNodeDefName())
                                      : nullptr;
    return pDef != nullptr ? EntitySystem::CreateRefEntity(*pDef) : nullptr;
}

void EmpireWindowNodeEntitySystemHelper::FillEmpireWindowNodes(const EntitySystem& entitySystem)
{
    // Both lists must be empty on entry: filling twice without DeleteEmpireWindowNodes in between
    // would mix nodes of two loads.
    ASSERT_TEXT(m_AvailableNodes.Size() == 0, L"availableNodes.Size() == 0");
    ASSERT_TEXT(m_UsedNodes.Size() == 0, L"usedNodes.Size() == 0");
    // Set before any node is made, because CreateEmpireWindowNode finds the definition through
    // this pointer. It is also kept for TakeEmpireWindowNode, which may need to create more nodes
    // later.
    m_pEntitySystem = &entitySystem;
    // Without the node definition the data is broken; the missing name was reported when it was
    // looked up, and the HUD gets no nodes rather than nulls.
    if (entitySystem.GetEmpireWindowNodeDefName().GetIndex() == -1)
    {
        Report::ErrorBox(L"Entity Ref not found: %s\n", entitySystem.GetEmpireWindowNodeDefName().GetText());
        return;
    }
    m_AvailableNodes.Resize(INITIAL_NODE_COUNT, false);
    for (int i = 0; i < INITIAL_NODE_COUNT; ++i)
    {
        m_AvailableNodes.PushBack(CreateEmpireWindowNode());
    }
}

// Hands out a node and moves it from the available list to the used list. The initial count is no
// limit: an empty pool grows by one node per call. Null comes back only when a new node was needed
// and could not be made. The pool keeps ownership, so the caller gives the node back through
// ReturnEmpireWindowNode and does not delete it.
Entity* EmpireWindowNodeEntitySystemHelper::TakeEmpireWindowNode(Galaxy* pGalaxy)
{
    if (m_AvailableNodes.Size() == 0)
    {
        Entity* const pNode = CreateEmpireWindowNode();
        if (pNode == nullptr)
        {
            return nullptr;
        }
        // The new node goes through the available list so that both cases share the steps below.
        m_AvailableNodes.PushBack(pNode);
    }
    Entity* const pNode = m_AvailableNodes[0];
    m_AvailableNodes.Erase(m_AvailableNodes.Begin());
    m_UsedNodes.PushBack(pNode);
    // The node gets the caller's galaxy but keeps id -1, the same id that reference entities
    // carry.
    pNode->SetGalaxyAndEntityID(-1, pGalaxy);
    // Placeholder: the node's child list is emptied here once empire-window nodes hold one.
    return pNode;
}

// Accepts a node that is currently handed out. Anything else, including a node returned twice,
// trips the assertion and is ignored; adding it again would put the same pointer in the available
// list twice, to be handed out to two users and deleted twice.
void EmpireWindowNodeEntitySystemHelper::ReturnEmpireWindowNode(Entity* pNode)
{
    Entity** const i = m_UsedNodes.Find(pNode);
    ASSERT_TEXT(i != m_UsedNodes.End(), L"i != usedNodes.End()");
    if (i == m_UsedNodes.End())
    {
        return;
    }
    m_UsedNodes.Erase(i);
    m_AvailableNodes.PushBack(pNode);
}

// Deletes the nodes of both lists, so pointers that callers still hold are invalid afterwards. All
// nodes are expected back by now, which the assertion states.
void EmpireWindowNodeEntitySystemHelper::DeleteEmpireWindowNodes()
{
    ASSERT_TEXT(m_UsedNodes.Size() == 0, L"usedNodes.Size() == 0");
    for (Entity** ppNode = m_AvailableNodes.Begin(); ppNode != m_AvailableNodes.End(); ++ppNode)
    {
        delete *ppNode;
    }
    m_AvailableNodes.Clear();
    // Nodes still handed out belong to nobody once their definition goes: they go with it.
    for (Entity** ppNode = m_UsedNodes.Begin(); ppNode != m_UsedNodes.End(); ++ppNode)
    {
        delete *ppNode;
    }
    m_UsedNodes.Clear();
    // From here on CreateEmpireWindowNode returns null until the pool is filled again, rather than
    // reaching for an entity system that may be gone.
    m_pEntitySystem = nullptr;
}

namespace
{
// Passes null through at each stage: for no entity, for an entity without an ability container,
// and for a container without a definition. Callers therefore need a single test.
const IAbilityContainerDef* GetHelperAbilityList(const Entity* pEntity)
{
    const IAbilityContainer* pContainer = pEntity != nullptr ? pEntity->GetIAbilityContainerPtr() : nullptr;
    return pContainer != nullptr ? pContainer->GetAbilityContainerDefinition() : nullptr;
}

// Appends the abilities of the listed ships whose use applies the action kind, in ship order and
// then slot order; an ability carried by several ships is listed once per ship.
void AppendHelperAbilitiesOfKind(const EntitySystem& entitySystem, const EntityDefNameDynamicVector& ships,
                                 BuffInstantActionType::Enum kind, EntityDefNameDynamicVector& names)
{
    for (int i = 0; i < ships.Size(); ++i)
    {
        const IAbilityContainerDef* pList = GetHelperAbilityList(entitySystem.GetEntityRef(ships[i]));
        if (pList == nullptr)
        {
            continue;
        }
        for (int slot = 0; slot < IAbilityContainerDef::MaxNumAbilities; ++slot)
        {
            const EntityDefName& name = pList->abilities[slot];
            if (!name.IsValid())
            {
                // An empty slot is passed over rather than ending the loop, so abilities in later
                // slots are still found.
                continue;
            }
            const Entity* pAbilityRef = entitySystem.GetEntityRef(name);
            const IAbility* pAbility = pAbilityRef != nullptr ? pAbilityRef->GetIAbilityPtr() : nullptr;
            // The kind is read from the action the ability applies when used. A name that leads to
            // no ability is skipped.
            if (pAbility != nullptr && pAbility->GetDefinition().m_buffApplyAction.buffInstantActionType == kind)
            {
                names.PushBack(name);
            }
        }
    }
}

// Finds which ability of a kind the entity carries, or returns the empty name. The outer loop runs
// over the kind list, so that list's order wins over slot order: with kind names A, B and slots
// holding B, A, the result is A.
EntityDefName FindHelperAbilityOfKind(const Entity* pEntity, const EntityDefNameDynamicVector& kindNames)
{
    const IAbilityContainerDef* pList = GetHelperAbilityList(pEntity);
    if (pList == nullptr)
    {
        return EntityDefName();
    }
    for (int i = 0; i < kindNames.Size(); ++i)
    {
        for (int slot = 0; slot < IAbilityContainerDef::MaxNumAbilities; ++slot)
        {
            // Empty slots cannot match, since AppendHelperAbilitiesOfKind stores valid names only.
            if (pList->abilities[slot] == kindNames[i])
            {
                return pList->abilities[slot];
            }
        }
    }
    return EntityDefName();
}
} // namespace

// Collects the abilities by what they do, reading the ship lists of BuildCategoryLists, which must
// be filled first. The order of the calls counts, because the lookups below prefer names that come
// earlier in a list.
void AbilityDefNameEntitySystemHelper::BuildAbilityLists(const EntitySystem& entitySystem)
{
    // Capital ships come before frigates, so an entity carrying one colonizing ability of each
    // origin is answered with the one listed for capital ships.
    AppendHelperAbilitiesOfKind(entitySystem, entitySystem.GetCapitalShipEntityDefNames(),
                                BuffInstantActionType::ColonizePlanet, m_ColonizeAbilityDefNames);
    AppendHelperAbilitiesOfKind(entitySystem, entitySystem.GetFrigateEntityDefNames(),
                                BuffInstantActionType::ColonizePlanet, m_ColonizeAbilityDefNames);
    // Just the frigates are searched here; an ability that no frigate carries does not enter this
    // list.
    AppendHelperAbilitiesOfKind(entitySystem, entitySystem.GetFrigateEntityDefNames(),
                                BuffInstantActionType::CreateStarBase, m_CreateStarBaseAbilityDefNames);
    // Two action kinds count as laying mines, and both frigates and squads may have them. All
    // frigate abilities are listed before those of squads, and within each group the space mine
    // kind precedes the conversion kind.
    const EntityDefNameDynamicVector* const mineLayers[] = {&entitySystem.GetFrigateEntityDefNames(),
                                                            &entitySystem.GetSquadEntityDefNames()};
    for (const EntityDefNameDynamicVector* pShips : mineLayers)
    {
        AppendHelperAbilitiesOfKind(entitySystem, *pShips, BuffInstantActionType::CreateSpaceMine,
                                    m_CreateMinesAbilityDefNames);
        AppendHelperAbilitiesOfKind(entitySystem, *pShips, BuffInstantActionType::ConvertSquadMembersToMines,
                                    m_CreateMinesAbilityDefNames);
    }
}

// The build appends, so without this a second load would keep names from the previous manifest.
void AbilityDefNameEntitySystemHelper::ClearAbilityLists()
{
    m_ColonizeAbilityDefNames.Clear();
    m_CreateStarBaseAbilityDefNames.Clear();
    m_CreateMinesAbilityDefNames.Clear();
}

// The match is by ability name, so any entity with an ability container can be asked, even one of
// a kind that BuildAbilityLists did not scan. A null entity yields the empty name. The two lookups
// below work the same way on their own lists.
EntityDefName AbilityDefNameEntitySystemHelper::GetColonizeAbilityDefName(const Entity* pEntity) const
{
    return FindHelperAbilityOfKind(pEntity, m_ColonizeAbilityDefNames);
}

EntityDefName AbilityDefNameEntitySystemHelper::GetCreateStarBaseAbilityDefName(const Entity* pEntity) const
{
    return FindHelperAbilityOfKind(pEntity, m_CreateStarBaseAbilityDefNames);
}

EntityDefName AbilityDefNameEntitySystemHelper::GetCreateMinesAbilityDefName(const Entity* pEntity) const
{
    return FindHelperAbilityOfKind(pEntity, m_CreateMinesAbilityDefNames);
}

// Fills a table indexed by pip cloud type with the name of the definition for that type. The data
// should hold exactly one definition per type: the assertions catch a second one and a type left
// without any.
void PipCloudEntitySystemHelper::AssignPipCloudDefNames(const EntitySystem& entitySystem)
{
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        if (entitySystem.GetEntryRef(i)->GetIPipCloudPtr() == nullptr)
        {
            continue;
        }
        // The cast relies on the entry's reference entity having answered as a pip cloud just
        // above.
        const PipCloudDef* const pDef = static_cast<const PipCloudDef*>(entitySystem.GetEntryDef(i));
        const int pipCloudType = pDef->GetPipCloudType();
        // The type comes from the data and is used as an array index, so a value outside the table
        // is dropped. Its type then shows up as unfilled only if no other definition supplies it.
        if (pipCloudType < 0 || pipCloudType >= PIP_CLOUD_TYPE_COUNT)
        {
            continue;
        }
        ASSERT_TEXT(!m_PipCloudEntityDefNames[pipCloudType].IsValid(),
                    L"!pipCloudEntityDefNames.At(pipCloudType).IsValid()");
        // When two definitions share a type and execution goes on past the assertion, the later
        // one in the manifest wins.
        m_PipCloudEntityDefNames[pipCloudType] = pDef->GetName();
    }
    for (int i = 0; i < PIP_CLOUD_TYPE_COUNT; ++i)
    {
        ASSERT_TEXT(m_PipCloudEntityDefNames[i].IsValid(), L"pipCloudEntityDefNames.At(i).IsValid()");
    }
}

// The assertion against duplicates in AssignPipCloudDefNames takes a valid name as proof of a
// second definition, so old names have to be gone before the next load.
void PipCloudEntitySystemHelper::ClearPipCloudDefNames()
{
    for (EntityDefName* pName = m_PipCloudEntityDefNames.Begin(); pName != m_PipCloudEntityDefNames.End(); ++pName)
    {
        *pName = EntityDefName();
    }
}

void PlayerEntitySystemHelper::SetupPlayerDefs(const EntitySystem& entitySystem)
{
    // Each race's research list gains the galaxy-wide artifacts and pact bonuses. The role groups
    // of modules and frigates follow once their definitions name their roles.
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        EntityDef* pDef = entitySystem.GetEntryDef(i);
        if (pDef != nullptr && pDef->GetEntityType() == EntityType::Player)
        {
            // The entity type test above makes the cast valid. The definition is changed in place:
            // the entity system is const here, but it gives out its definitions as non-const
            // pointers.
            static_cast<PlayerDef*>(pDef)->GetIPlayerDef().entities.Resolve(entitySystem);
        }
    }
}

// Undoes SetupPlayerDefs. It reaches the definitions through the entries, so it has to run while
// the manifest still holds them.
void PlayerEntitySystemHelper::ClearPlayerDefs(const EntitySystem& entitySystem)
{
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        EntityDef* pDef = entitySystem.GetEntryDef(i);
        if (pDef != nullptr && pDef->GetEntityType() == EntityType::Player)
        {
            static_cast<PlayerDef*>(pDef)->GetIPlayerDef().entities.ClearResolved();
        }
    }
}

namespace
{

// Looks at the first prerequisite alone; any further ones play no part in the link. The static
// empty name gives the returned reference something that outlives the call.
const EntityDefName& GetFirstResearchPrerequisite(const ResearchPrerequisites& prerequisites)
{
    static const EntityDefName NONE;
    return prerequisites.Size() > 0 ? prerequisites.At(0).subject : NONE;
}

// The research subject an entity needs first, by the kind of entity; none for other kinds.
const EntityDefName& GetUnlockingResearchSubject(const Entity& entity)
{
    static const EntityDefName NONE;
    if (const IFrigate* const pFrigate = entity.GetIFrigatePtr())
    {
        return GetFirstResearchPrerequisite(pFrigate->GetDefinition().prerequisites);
    }
    if (const ICapitalShip* const pCapitalShip = entity.GetICapitalShipPtr())
    {
        return GetFirstResearchPrerequisite(pCapitalShip->GetDefinition().prerequisites);
    }
    if (const IPlanetModule* const pModule = entity.GetIPlanetModulePtr())
    {
        return GetFirstResearchPrerequisite(pModule->GetDefinition().prerequisites);
    }
    if (const IAbility* const pAbility = entity.GetIAbilityPtr())
    {
        const IAbilityDef& def = pAbility->GetDefinition();
        // An ability is tied to the research its level comes from, not to its prerequisite list:
        // the base subject when there is one, otherwise the improving subject. Abilities that take
        // their level from elsewhere are linked to no research.
        switch (def.m_levelSourceType)
        {
            case IAbilityDef::LevelSourceType::ResearchWithBase:
                return def.m_baseSourceResearchSubject;
            case IAbilityDef::LevelSourceType::ResearchWithoutBase:
                return def.m_improveSourceResearchSubject;
            default:
                return NONE;
        }
    }
    if (const ISquad* const pSquad = entity.GetISquadPtr())
    {
        return GetFirstResearchPrerequisite(pSquad->GetSquadDefinition().researchPrerequisites);
    }
    if (const IStarBaseUpgrade* const pUpgrade = entity.GetIStarBaseUpgradePtr())
    {
        const StarBaseUpgradeStageDef* const pStage = pUpgrade->GetNextStageDef(UISimulationContext::Simulation);
        // An upgrade that reports no next stage has no prerequisites to read and so gets no link.
        return pStage != nullptr ? GetFirstResearchPrerequisite(pStage->researchPrerequisites) : NONE;
    }
    return NONE;
}

} // namespace

// Turns the prerequisites around: entities name the research they need, and this pass stores in
// each research subject an entity it unlocks. A subject holds a single link although many entities
// may need it, so the rule at the end picks one.
void ResearchEntitySystemHelper::LinkResearchSubjects(const EntitySystem& entitySystem)
{
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        const Entity* const pEntity = entitySystem.GetEntryRef(i);
        if (pEntity == nullptr)
        {
            continue;
        }
        const EntityDefName& subjectName = GetUnlockingResearchSubject(*pEntity);
        if (!subjectName.IsValid())
        {
            continue;
        }
        const Entity* const pResearch = entitySystem.GetEntityRef(subjectName);
        ASSERT_TEXT(pResearch != nullptr, L"researchRef != 0");
        ASSERT_TEXT(pResearch == nullptr || pResearch->GetIResearchSubjectPtr() != nullptr,
                    L"researchRef->GetIResearchSubjectPtr() != 0");
        // The index is used only after the name has been found as a research subject, which makes
        // both the entry lookup and the cast below valid.
        EntityDef* const pDef = pResearch != nullptr && pResearch->GetIResearchSubjectPtr() != nullptr
                                    ? entitySystem.GetEntryDef(subjectName.GetIndex())
                                    : nullptr;
        if (pDef == nullptr)
        {
            continue;
        }
        // Anything but an ability takes the link from an ability; the first such keeps it.
        IResearchSubjectDefinition& subject = static_cast<ResearchSubjectDef*>(pDef)->GetResearchSubjectDefinition();
        // Take a subject needed by ability A, frigate F and module M, in that manifest order: A
        // fills the empty link, F replaces A, and M leaves F in place. If only abilities need the
        // subject, each replaces the one before, so the last stays.
        if (subject.unlockedEntity == nullptr || subject.unlockedEntity->GetIAbilityPtr() != nullptr)
        {
            // The link points at the entry's reference entity, which the entity system owns, so it
            // is valid only as long as that entry.
            subject.unlockedEntity = pEntity;
        }
    }
}

namespace
{

// Buffs applying buffs are followed this deep, so that a buff applying itself ends the walk.
constexpr int RELATIONSHIP_MAX_BUFF_DEPTH = 4;

// Declared ahead because the two functions call each other: a buff's actions may apply further
// buffs.
void CheckRelationshipActionBuffs(const EntitySystem& entitySystem, const BuffInstantAction& action, int depth);

// Checks that a buff exists, then follows the buffs its own actions apply, both instant and
// periodic. The actions are passed on one level deeper, which is what brings the recursion to an
// end.
void CheckRelationshipBuff(const EntitySystem& entitySystem, const EntityDefName& buffName, int depth)
{
    const Entity* const pBuff = entitySystem.GetEntityRef(buffName);
    ASSERT_TEXT(pBuff != nullptr, L"thisBuff != 0");
    if (pBuff == nullptr || pBuff->GetIBuffPtr() == nullptr)
    {
        return;
    }
    const IBuffDef& def = pBuff->GetIBuffPtr()->GetDefinition();
    for (int i = 0; i < def.instantActions.Size(); ++i)
    {
        CheckRelationshipActionBuffs(entitySystem, def.instantActions[i], depth + 1);
    }
    for (int i = 0; i < def.periodicActions.Size(); ++i)
    {
        CheckRelationshipActionBuffs(entitySystem, def.periodicActions[i].instantAction, depth + 1);
    }
}

void CheckRelationshipActionBuffs(const EntitySystem& entitySystem, const BuffInstantAction& action, int depth)
{
    // An ability's action starts at depth 0 and its buff's actions run at depth 1. Actions at
    // depth 4 are still followed and those at 5 are not, so a chain is checked for five buffs at
    // most. Action kinds that apply no buff have nothing to look up.
    if (depth > RELATIONSHIP_MAX_BUFF_DEPTH || !BuffInstantAction::AppliesBuff(action.buffInstantActionType))
    {
        return;
    }
    ASSERT_TEXT(action.buffType.IsValid(), L"action.buffType.IsValid()");
    CheckRelationshipBuff(entitySystem, action.buffType, depth);
}

// Checks the abilities an entity carries and the buffs they lead to. The two flags add rules that
// depend on the carrier: one demands passive abilities, the other forbids those aimed at a single
// target. Problems are reported and the definitions stay unchanged.
void CheckRelationshipAbilities(const EntitySystem& entitySystem, const EntityDefName& entityName, bool isPassiveOnly,
                                bool isNoSingleTarget)
{
    const Entity* const pEntity = entitySystem.GetEntityRef(entityName);
    if (pEntity == nullptr || pEntity->GetIAbilityContainerPtr() == nullptr)
    {
        return;
    }
    const IAbilityContainerDef* const pContainerDef =
        pEntity->GetIAbilityContainerPtr()->GetAbilityContainerDefinition();
    if (pContainerDef == nullptr)
    {
        return;
    }
    for (int i = 0; i < IAbilityContainerDef::MaxNumAbilities; ++i)
    {
        const EntityDefName& abilityName = pContainerDef->abilities[i];
        // An empty slot yields null without a report and is skipped below, so unused slots are no
        // error.
        const Entity* const pAbility = entitySystem.GetEntityRef(abilityName);
        if (pAbility == nullptr || pAbility->GetIAbilityPtr() == nullptr)
        {
            continue;
        }
        const IAbilityDef& def = pAbility->GetIAbilityPtr()->GetDefinition();
        CheckRelationshipActionBuffs(entitySystem, def.m_buffApplyAction, 0);
        // The two rules are tested independently, so one ability can be reported for both.
        if (isPassiveOnly && def.m_useCostType != IAbilityDef::UseCostType::Passive)
        {
            Report::ErrorBox(L"Entity '%s' can only support passive abilities and ability:%d '%s' is not passive\n",
                             entityName.GetText(), i, abilityName.GetText());
        }
        if (isNoSingleTarget && def.m_buffApplyAction.GetTargetting() == BuffInstantActionTargetting::SingleTarget)
        {
            Report::ErrorBox(
                L"Entity '%s' can't support abilities that single target and ability:%d '%s' has a singleTarget "
                L"buffInstantActionType",
                entityName.GetText(), i, abilityName.GetText());
        }
    }
}

// A star base and the ability that creates it name each other, and this checks that the circle
// closes: if star base S names ability A, the action of A must be of the creating kind and must
// create S.
void CheckRelationshipCreationAbility(const EntitySystem& entitySystem, const EntityDefName& starBaseName)
{
    const Entity* const pStarBase = entitySystem.GetEntityRef(starBaseName);
    if (pStarBase == nullptr || pStarBase->GetIStarBasePtr() == nullptr)
    {
        return;
    }
    const EntityDefName& abilityName = pStarBase->GetIStarBasePtr()->GetDefinition().creationSourceAbility;
    ASSERT_TEXT(abilityName.IsValid(), L"starBaseDef.creationSourceAbility.IsValid()");
    if (!abilityName.IsValid())
    {
        return;
    }
    const Entity* const pAbility = entitySystem.GetEntityRef(abilityName);
    ASSERT_TEXT(pAbility != nullptr && pAbility->GetIAbilityPtr() != nullptr, L"creationSourceAbility != 0");
    if (pAbility == nullptr || pAbility->GetIAbilityPtr() == nullptr)
    {
        return;
    }
    const BuffInstantAction& action = pAbility->GetIAbilityPtr()->GetDefinition().m_buffApplyAction;
    ASSERT_TEXT(action.buffInstantActionType == BuffInstantActionType::CreateStarBase,
                L"action.buffInstantActionType == CreateStarBase");
    // What the action creates is compared only for the matching kind; for another kind the
    // assertion above has already told what is wrong.
    if (action.buffInstantActionType == BuffInstantActionType::CreateStarBase)
    {
        ASSERT_TEXT(action.entityTypeToCreate == starBaseName, L"action.entityTypeToCreate == starBaseName");
    }
}

void CheckRelationshipPlanetBonusList(const EntitySystem& entitySystem, const EntityDefName& planetName,
                                      const DynamicVector<EntityDefName, 1>& bonuses, int maxArtifactLevel)
{
    for (int i = 0; i < bonuses.Size(); ++i)
    {
        const Entity* const pBonus = entitySystem.GetEntityRef(bonuses[i]);
        // An empty name in the list also ends up here, because its lookup gives null: unlike an
        // ability slot, a bonus list is expected to have no empty entries.
        if (pBonus == nullptr || pBonus->GetIPlanetBonusPtr() == nullptr)
        {
            Report::ErrorBox(L"Planet '%s' references a non-existant bonus: %s\n", planetName.GetText(),
                             bonuses[i].GetText());
        }
        else if (pBonus->GetIPlanetBonusPtr()->GetDefinition().maxUpgradeLevelNeeded > maxArtifactLevel)
        {
            Report::ErrorBox(L"Planet '%s' has a bonus that exceeds the maximum artifact upgrade level: %s\n",
                             planetName.GetText(), bonuses[i].GetText());
        }
    }
}

void CheckRelationshipPlanetBonuses(const EntitySystem& entitySystem, const EntityDefName& planetName)
{
    const Entity* const pPlanet = entitySystem.GetEntityRef(planetName);
    if (pPlanet == nullptr || pPlanet->GetIPlanetPtr() == nullptr)
    {
        return;
    }
    const IPlanetDefinition& def = pPlanet->GetIPlanetPtr()->GetDefinition();
    // Levels count from 0, so the highest is one less than the number of stages. With four stages
    // the maximum is 3: a bonus needing 3 passes and one needing 4 is reported. Without stages the
    // maximum is -1, and even a bonus needing level 0 is reported.
    const int maxArtifactLevel = def.planetUpgradeDef.GetPath(PlanetUpgradePathType::ArtifactLevel).stages.Size() - 1;
    // Required and random bonuses obey the same limits, since either may end up on the planet.
    CheckRelationshipPlanetBonusList(entitySystem, planetName, def.requiredPlanetBonuses, maxArtifactLevel);
    CheckRelationshipPlanetBonusList(entitySystem, planetName, def.possibleRandomPlanetBonuses, maxArtifactLevel);
}

// The research an entry's entity requires, chosen by what the entity is; null for kinds that
// require none.
const ResearchPrerequisites* GetRelationshipPrerequisites(const Entity& entity)
{
    // The first interface that matches decides which list is returned. The pointer leads into the
    // entity's definition, so it is valid as long as that definition is.
    if (const IResearchSubject* const pSubject = entity.GetIResearchSubjectPtr())
    {
        return &pSubject->GetDefinition().prerequisites;
    }
    if (const IFrigate* const pFrigate = entity.GetIFrigatePtr())
    {
        return &pFrigate->GetDefinition().prerequisites;
    }
    if (const ICapitalShip* const pCapitalShip = entity.GetICapitalShipPtr())
    {
        return &pCapitalShip->GetDefinition().prerequisites;
    }
    if (const IPlanetModule* const pModule = entity.GetIPlanetModulePtr())
    {
        return &pModule->GetDefinition().prerequisites;
    }
    if (const IAbility* const pAbility = entity.GetIAbilityPtr())
    {
        // This is the ability's own prerequisite list, whereas GetUnlockingResearchSubject goes by
        // the research that sets the ability's level.
        return &pAbility->GetDefinition().m_researchPrerequisites;
    }
    if (const ISquad* const pSquad = entity.GetISquadPtr())
    {
        return &pSquad->GetSquadDefinition().researchPrerequisites;
    }
    if (const IStarBaseUpgrade* const pUpgrade = entity.GetIStarBaseUpgradePtr())
    {
        const StarBaseUpgradeStageDef* const pStage = pUpgrade->GetNextStageDef(UISimulationContext::Simulation);
        return pStage != nullptr ? &pStage->researchPrerequisites : nullptr;
    }
    return nullptr;
}

// Checks that every prerequisite names an existing research subject and asks for no more levels
// than the subject has. Otherwise the requirement could not be met in play.
void CheckRelationshipPrerequisites(const EntitySystem& entitySystem, const EntityDefName& entityName,
                                    const Entity& entity)
{
    const ResearchPrerequisites* const pPrerequisites = GetRelationshipPrerequisites(entity);
    if (pPrerequisites == nullptr)
    {
        return;
    }
    for (int i = 0; i < pPrerequisites->Size(); ++i)
    {
        const ResearchPrerequisite& prerequisite = pPrerequisites->At(i);
        const Entity* const pSubject = entitySystem.GetEntityRef(prerequisite.subject);
        if (pSubject == nullptr || pSubject->GetIResearchSubjectPtr() == nullptr)
        {
            Report::ErrorBox(L"Entity '%s' references a non-existant prerequisite research subject: %s\n",
                             entityName.GetText(), prerequisite.subject.GetText());
            // Without a subject there is no maximum level to compare with, so the check moves on
            // to the next prerequisite.
            continue;
        }
        const int maxLevel = pSubject->GetIResearchSubjectPtr()->GetDefinition().maxNumResearchLevels;
        // Needing exactly the maximum is allowed: with a maximum of 2, a prerequisite of level 2
        // passes and one of level 3 is reported.
        if (maxLevel < prerequisite.level)
        {
            Report::ErrorBox(
                L"Entity '%s' has a prereq that needs %d levels of research subject '%s' which has a max level of "
                L"%d\n",
                entityName.GetText(), prerequisite.level, prerequisite.subject.GetText(), maxLevel);
        }
    }
}

// Checks the squads an entity can own: no squad may fill two slots, and their abilities must suit
// an owned squad. Entities that own no squads are passed over.
void CheckRelationshipSquadKinds(const EntitySystem& entitySystem, const EntityDefName& entityName,
                                 const Entity& entity)
{
    const ISquadOwner* const pSquadOwner = entity.GetISquadOwnerPtr();
    if (pSquadOwner == nullptr || pSquadOwner->GetSquadOwnerDefinition() == nullptr)
    {
        return;
    }
    const ISquadOwnerDefinition& def = *pSquadOwner->GetSquadOwnerDefinition();
    for (int i = 0; i < ISquadOwnerDefinition::SQUAD_TYPE_COUNT; ++i)
    {
        const EntityDefName& squadName = def.squadTypeEntityDef[i];
        if (!squadName.IsValid())
        {
            continue;
        }
        // Comparing with earlier slots alone reports a pair once, not from both sides. For slots
        // A, B, A the report comes at the third slot, and the break limits it to one per slot.
        for (int j = 0; j < i; ++j)
        {
            if (def.squadTypeEntityDef[j] == squadName)
            {
                Report::ErrorBox(L"Entity '%s' has more than one squad def of this type: %s\n", entityName.GetText(),
                                 squadName.GetText());
                break;
            }
        }
        // The ban on single target abilities is applied here and not in the general squad pass of
        // CheckDefinitions, so it covers just those squads that some entity owns.
        CheckRelationshipAbilities(entitySystem, squadName, false, true);
    }
}

} // namespace

// Runs all checks between definitions and changes nothing. It needs the complete manifest as well
// as the category lists; a list that is still empty would silently skip its checks.
void EntityRelationshipEntitySystemHelper::CheckDefinitions(const EntitySystem& entitySystem)
{
    const AllDefNameEntitySystemHelper& names = entitySystem;
    for (int i = 0; i < names.GetCapitalShipEntityDefNames().Size(); ++i)
    {
        CheckRelationshipAbilities(entitySystem, names.GetCapitalShipEntityDefNames()[i], false, false);
    }
    for (int i = 0; i < names.GetFrigateEntityDefNames().Size(); ++i)
    {
        CheckRelationshipAbilities(entitySystem, names.GetFrigateEntityDefNames()[i], false, false);
    }
    for (int i = 0; i < names.GetSquadEntityDefNames().Size(); ++i)
    {
        CheckRelationshipAbilities(entitySystem, names.GetSquadEntityDefNames()[i], false, false);
    }
    for (int i = 0; i < names.GetStarEntityDefNames().Size(); ++i)
    {
        // Stars, like planets further down, may carry passive abilities only, hence the first
        // flag.
        CheckRelationshipAbilities(entitySystem, names.GetStarEntityDefNames()[i], true, false);
    }
    for (int i = 0; i < names.GetStarBaseEntityDefNames().Size(); ++i)
    {
        CheckRelationshipAbilities(entitySystem, names.GetStarBaseEntityDefNames()[i], false, false);
        CheckRelationshipCreationAbility(entitySystem, names.GetStarBaseEntityDefNames()[i]);
    }
    for (int i = 0; i < names.GetPlanetEntityDefNames().Size(); ++i)
    {
        CheckRelationshipPlanetBonuses(entitySystem, names.GetPlanetEntityDefNames()[i]);
        CheckRelationshipAbilities(entitySystem, names.GetPlanetEntityDefNames()[i], true, false);
    }
    // Prerequisites and owned squads also occur on kinds without a category list, such as planet
    // modules and abilities, so this pass goes over the whole manifest instead.
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        const Entity* const pEntity = entitySystem.GetEntryRef(i);
        const EntityDef* const pDef = entitySystem.GetEntryDef(i);
        if (pEntity == nullptr || pDef == nullptr)
        {
            continue;
        }
        CheckRelationshipPrerequisites(entitySystem, pDef->GetName(), *pEntity);
        CheckRelationshipSquadKinds(entitySystem, pDef->GetName(), *pEntity);
    }
}

} // namespace Yarv
