/*
 * Declares a family of small base classes holding the entity system's shared lookups: definition
 * names by slot or by category, ability names, pip clouds and a pool of window nodes. Their
 * destructors are protected, so they serve as bases of a larger class and cannot be deleted from
 * outside through a helper pointer. The functions that fill, link, check and clear are protected
 * as well, which leaves their order to the deriving class. Those that take an EntitySystem work
 * from its definitions, so they belong after these are loaded, and the public getters belong after
 * the fill.
 */
#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Entity/EntityDefName.h"

namespace Yarv
{

// Forward declarations are enough here, since this header uses the three classes through pointers
// and references alone. That keeps their headers out of every file that includes this one.
class Entity;
class EntitySystem;
class Galaxy;

// The definitions that the code creates by itself (weapons, debris, the computer players'
// missions, the HUD's tree nodes, fleets, formations ...). The data must hold files of these names.
class ConstDefNameEntitySystemHelper
{
public:
    // The values are indexes into m_Names, counted from 0, so SLOT_WEAPON is 0 and
    // SLOT_BUFF_DECLOAK_MINE_FOR_MOVEMENT is 20. A new slot goes before SLOT_COUNT and shifts the
    // numbers of those after it.
    enum Slot
    {
        SLOT_WEAPON,
        SLOT_DEBRIS,
        SLOT_MISSION_ATTACK_PLANET,
        SLOT_MISSION_CAPTURE_RESOURCES,
        SLOT_MISSION_COLONIZE,
        SLOT_MISSION_BUILD_STAR_BASE,
        SLOT_MISSION_BUILD_MINES,
        SLOT_MISSION_FOSTER_RELATIONSHIPS,
        SLOT_MISSION_EXPLORE,
        SLOT_MISSION_RAID,
        SLOT_EMPIRE_WINDOW_NODE,
        // Takes index 11 like a real slot, which puts SLOT_RESOURCE_ASTEROID_METAL at 12.
        SLOT_UNUSED,
        SLOT_RESOURCE_ASTEROID_METAL,
        SLOT_RESOURCE_ASTEROID_CRYSTAL,
        SLOT_METAL_EXTRACTOR,
        SLOT_CRYSTAL_EXTRACTOR,
        SLOT_BUFF_NEUTRAL_CAPTURABLE_ENTITY,
        SLOT_FLEET,
        SLOT_FORMATION,
        SLOT_PLANET_BONUS_SPACE_PONY,
        SLOT_BUFF_DECLOAK_MINE_FOR_MOVEMENT,
        // Not a slot but the size of m_Names, here 21. It has to stay last, or the array would be
        // too short for the slots listed after it.
        SLOT_COUNT
    };

    ConstDefNameEntitySystemHelper();

    // The slot goes to the array with no range test here, so the caller must pass a value below
    // SLOT_COUNT. The result refers to an element of this object and must not be kept longer than
    // the object lives.
    const EntityDefName& GetConstDefName(Slot slot) const { return m_Names[slot]; }
    const EntityDefName& GetWeaponDefName() const { return m_Names[SLOT_WEAPON]; }
    const EntityDefName& GetDebrisDefName() const { return m_Names[SLOT_DEBRIS]; }
    const EntityDefName& GetMissionAttackPlanetDefName() const { return m_Names[SLOT_MISSION_ATTACK_PLANET]; }
    const EntityDefName& GetMissionCaptureResourcesDefName() const { return m_Names[SLOT_MISSION_CAPTURE_RESOURCES]; }
    const EntityDefName& GetMissionColonizeDefName() const { return m_Names[SLOT_MISSION_COLONIZE]; }
    const EntityDefName& GetMissionBuildStarBaseDefName() const { return m_Names[SLOT_MISSION_BUILD_STAR_BASE]; }
    const EntityDefName& GetMissionBuildMinesDefName() const { return m_Names[SLOT_MISSION_BUILD_MINES]; }
    const EntityDefName& GetMissionFosterRelationshipsDefName() const
    {
        return m_Names[SLOT_MISSION_FOSTER_RELATIONSHIPS];
    }
    const EntityDefName& GetMissionExploreDefName() const { return m_Names[SLOT_MISSION_EXPLORE]; }
    const EntityDefName& GetMissionRaidDefName() const { return m_Names[SLOT_MISSION_RAID]; }
    const EntityDefName& GetEmpireWindowNodeDefName() const { return m_Names[SLOT_EMPIRE_WINDOW_NODE]; }
    const EntityDefName& GetResourceAsteroidMetalDefName() const { return m_Names[SLOT_RESOURCE_ASTEROID_METAL]; }
    const EntityDefName& GetResourceAsteroidCrystalDefName() const { return m_Names[SLOT_RESOURCE_ASTEROID_CRYSTAL]; }
    const EntityDefName& GetMetalExtractorDefName() const { return m_Names[SLOT_METAL_EXTRACTOR]; }
    const EntityDefName& GetCrystalExtractorDefName() const { return m_Names[SLOT_CRYSTAL_EXTRACTOR]; }
    const EntityDefName& GetBuffNeutralCapturableEntityDefName() const
    {
        return m_Names[SLOT_BUFF_NEUTRAL_CAPTURABLE_ENTITY];
    }
    const EntityDefName& GetFleetDefName() const { return m_Names[SLOT_FLEET]; }
    const EntityDefName& GetFormationDefName() const { return m_Names[SLOT_FORMATION]; }
    const EntityDefName& GetPlanetBonusSpacePonyDefName() const { return m_Names[SLOT_PLANET_BONUS_SPACE_PONY]; }
    const EntityDefName& GetBuffDecloakMineForMovementDefName() const
    {
        return m_Names[SLOT_BUFF_DECLOAK_MINE_FOR_MOVEMENT];
    }

protected:
    // Protected and not virtual: the deriving class can destroy this part, while a delete through
    // a pointer to the helper does not compile outside it. The helpers below follow the same
    // pattern.
    ~ConstDefNameEntitySystemHelper() = default;

    void ResolveConstDefNames();
    void ResetConstDefNames();

private:
    // One name for each slot, indexed by the Slot value itself, so there is no search behind the
    // getters.
    FixedArray<EntityDefName, SLOT_COUNT> m_Names;
};

// The definition names of each category, in manifest order.
class AllDefNameEntitySystemHelper
{
public:
    // The getters hand out the lists themselves, not copies. A caller that keeps such a reference
    // sees a later BuildCategoryLists or ClearCategoryLists change the list under it.
    const EntityDefNameDynamicVector& GetStarEntityDefNames() const { return m_StarEntityDefNames; }
    const EntityDefNameDynamicVector& GetPlanetEntityDefNames() const { return m_PlanetEntityDefNames; }
    const EntityDefNameDynamicVector& GetCapitalShipEntityDefNames() const { return m_CapitalShipEntityDefNames; }
    const EntityDefNameDynamicVector& GetFrigateEntityDefNames() const { return m_FrigateEntityDefNames; }
    const EntityDefNameDynamicVector& GetSquadEntityDefNames() const { return m_SquadEntityDefNames; }
    const EntityDefNameDynamicVector& GetBuffEntityDefNames() const { return m_BuffEntityDefNames; }
    const EntityDefNameDynamicVector& GetResearchSubjectEntityDefNames() const
    {
        return m_ResearchSubjectEntityDefNames;
    }
    const EntityDefNameDynamicVector& GetArtifactResearchSubjectEntityDefNames() const
    {
        return m_ArtifactResearchSubjectEntityDefNames;
    }
    const EntityDefNameDynamicVector& GetPactBonusResearchSubjectEntityDefNames() const
    {
        return m_PactBonusResearchSubjectEntityDefNames;
    }
    const EntityDefNameDynamicVector& GetPlanetBonusEntityDefNames() const { return m_PlanetBonusEntityDefNames; }
    const EntityDefNameDynamicVector& GetPlayerEntityDefNames() const { return m_PlayerEntityDefNames; }
    const EntityDefNameDynamicVector& GetSelectablePlayerEntityDefNames() const
    {
        return m_SelectablePlayerEntityDefNames;
    }
    const EntityDefNameDynamicVector& GetQuestEntityDefNames() const { return m_QuestEntityDefNames; }
    const EntityDefNameDynamicVector& GetStarBaseEntityDefNames() const { return m_StarBaseEntityDefNames; }

    // Steps a race choice through the selectable players, with a "random" position beyond both
    // ends of the list.
    void StepSelectablePlayer(bool& isRandom, EntityDefName& name, bool isForward) const;

protected:
    ~AllDefNameEntitySystemHelper() = default;

    // Takes the system as const: the names are gathered into this helper's own lists and the
    // system is only read through this reference.
    void BuildCategoryLists(const EntitySystem& entitySystem);
    void ClearCategoryLists();

private:
    EntityDefNameDynamicVector m_StarEntityDefNames;
    EntityDefNameDynamicVector m_PlanetEntityDefNames;
    EntityDefNameDynamicVector m_CapitalShipEntityDefNames;
    EntityDefNameDynamicVector m_FrigateEntityDefNames;
    EntityDefNameDynamicVector m_SquadEntityDefNames;
    EntityDefNameDynamicVector m_BuffEntityDefNames;
    EntityDefNameDynamicVector m_ResearchSubjectEntityDefNames;
    EntityDefNameDynamicVector m_ArtifactResearchSubjectEntityDefNames;
    EntityDefNameDynamicVector m_PactBonusResearchSubjectEntityDefNames;
    EntityDefNameDynamicVector m_PlanetBonusEntityDefNames;
    EntityDefNameDynamicVector m_PlayerEntityDefNames;
    EntityDefNameDynamicVector m_SelectablePlayerEntityDefNames;
    EntityDefNameDynamicVector m_QuestEntityDefNames;
    EntityDefNameDynamicVector m_StarBaseEntityDefNames;
};

// A pool of empire-window node entities for the HUD's tree: handed out from the front, taken back
// to the back; one more is made when none is free.
class EmpireWindowNodeEntitySystemHelper
{
public:
    // The pool's starting size, not a limit: when the free list is empty, one more node is made on
    // demand.
    static constexpr int INITIAL_NODE_COUNT = 100;

    // A node taken here has to come back through ReturnEmpireWindowNode to be handed out again.
    // The pool keeps free and used nodes in two separate lists, so a node should be returned once
    // for each time it was taken.
    Entity* TakeEmpireWindowNode(Galaxy* pGalaxy);
    void ReturnEmpireWindowNode(Entity* pNode);

    int GetAvailableNodeCount() const { return m_AvailableNodes.Size(); }
    int GetUsedNodeCount() const { return m_UsedNodes.Size(); }

protected:
    ~EmpireWindowNodeEntitySystemHelper() = default;

    void FillEmpireWindowNodes(const EntitySystem& entitySystem);
    void DeleteEmpireWindowNodes();

private:
    Entity* CreateEmpireWindowNode() const;

    // Kept as a member because CreateEmpireWindowNode has no parameter for it, yet may be needed
    // long after the pool was filled. It is null until it is set, and the system must outlive its
    // use here.
    const EntitySystem* m_pEntitySystem = nullptr;
    // The lists hold plain pointers, so dropping a pointer does not free its node. That is why the
    // pool has its own DeleteEmpireWindowNodes.
    DynamicVector<Entity*, 1> m_AvailableNodes;
    DynamicVector<Entity*, 1> m_UsedNodes;
};

// The ability names of each kind of deed (colonizing, making star bases, laying mines), gathered
// from the ships that carry them.
class AbilityDefNameEntitySystemHelper
{
public:
    const EntityDefNameDynamicVector& GetColonizeAbilityDefNames() const { return m_ColonizeAbilityDefNames; }
    const EntityDefNameDynamicVector& GetCreateStarBaseAbilityDefNames() const
    {
        return m_CreateStarBaseAbilityDefNames;
    }
    const EntityDefNameDynamicVector& GetCreateMinesAbilityDefNames() const { return m_CreateMinesAbilityDefNames; }

    // These three answer for one entity and return a name by value, unlike the list getters above,
    // whose references stay tied to this helper.
    EntityDefName GetColonizeAbilityDefName(const Entity* pEntity) const;
    EntityDefName GetCreateStarBaseAbilityDefName(const Entity* pEntity) const;
    EntityDefName GetCreateMinesAbilityDefName(const Entity* pEntity) const;

protected:
    ~AbilityDefNameEntitySystemHelper() = default;

    void BuildAbilityLists(const EntitySystem& entitySystem);
    void ClearAbilityLists();

private:
    EntityDefNameDynamicVector m_ColonizeAbilityDefNames;
    EntityDefNameDynamicVector m_CreateStarBaseAbilityDefNames;
    EntityDefNameDynamicVector m_CreateMinesAbilityDefNames;
};

// The pip cloud definition of each pip cloud type (planets, modules, friendly and enemy ships).
class PipCloudEntitySystemHelper
{
public:
    // Valid types are 0 to 3. The constant sizes the array below, so a further type means raising
    // it.
    static constexpr int PIP_CLOUD_TYPE_COUNT = 4;

    // The type is used as an index with no test here; the caller must keep it from 0 to
    // PIP_CLOUD_TYPE_COUNT - 1.
    const EntityDefName& GetPipCloudEntityDefName(int pipCloudType) const
    {
        return m_PipCloudEntityDefNames[pipCloudType];
    }

protected:
    ~PipCloudEntitySystemHelper() = default;

    void AssignPipCloudDefNames(const EntitySystem& entitySystem);
    void ClearPipCloudDefNames();

private:
    FixedArray<EntityDefName, PIP_CLOUD_TYPE_COUNT> m_PipCloudEntityDefNames;
};

// Sets up and clears the build lists of the player definitions.
class PlayerEntitySystemHelper
{
protected:
    ~PlayerEntitySystemHelper() = default;

    // This helper stores nothing, so both functions are given the system and reach the player
    // definitions through it.
    void SetupPlayerDefs(const EntitySystem& entitySystem);
    void ClearPlayerDefs(const EntitySystem& entitySystem);
};

// Links each research subject to the entity it unlocks.
class ResearchEntitySystemHelper
{
protected:
    ~ResearchEntitySystemHelper() = default;

    void LinkResearchSubjects(const EntitySystem& entitySystem);
};

// The checks between definitions that no single definition file can make. Faults meant for the
// data author are shown in the error box, the rest asserted; loading goes on either way.
class EntityRelationshipEntitySystemHelper
{
protected:
    ~EntityRelationshipEntitySystemHelper() = default;

    void CheckDefinitions(const EntitySystem& entitySystem);
};

} // namespace Yarv
