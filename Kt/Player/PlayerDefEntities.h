#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"

namespace Yarv
{

class EntitySystem;

// A page of a build menu, or a group of names: at most nine entity definition names.
class GroupedEntityDefNames : public Archivable
{
public:
    static constexpr int MAX_NAMES = 9;

    int Size() const { return m_Names.Size(); }
    const EntityDefName& operator[](int index) const { return m_Names[index]; }
    void Clear() { m_Names.Clear(); }
    bool TryAdd(const EntityDefName& name) { return m_Names.TryPushBack(name); }
    bool Contains(const EntityDefName& name) const;

    // Reading empties the group first; names beyond nine are reported and dropped.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    FixedVector<EntityDefName, MAX_NAMES> m_Names;
};

// What a race may build and research, grouped as the build menus show it: the "entities" block of
// a race's definition. Once every definition is loaded the research list is extended by the
// galaxy-wide artifacts and pact bonuses, which every race may hold.
class PlayerDefEntities : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // After all definitions are loaded; ClearResolved takes back what it added.
    void Resolve(const EntitySystem& entitySystem);
    void ClearResolved();

    const GroupedEntityDefNames& GetPlanetModulePage(int page) const { return m_PlanetModulePages[page]; }
    const GroupedEntityDefNames& GetCapitalShipInfo() const { return m_CapitalShipPage; }
    const GroupedEntityDefNames& GetFrigatePage(int page) const { return m_FrigatePages[page]; }
    const GroupedEntityDefNames& GetFrigatesNotOnPage() const { return m_FrigatesNotOnPage; }
    // Derived once resolved: every frigate (page 0, page 1, then those on no page), and the frigates
    // that list a role.
    const EntityDefNameDynamicVector& GetFrigateInfo() const { return m_Frigates; }
    const GroupedEntityDefNames& GetFrigatesOfRole(FrigateRoleType::Enum role) const { return m_FrigatesByRole[role]; }
    const EntityDefNameDynamicVector& GetResearchSubjects() const { return m_ResearchSubjects; }
    const EntityDefNameDynamicVector& GetStarBases() const { return m_StarBases; }
    // Derived once resolved: every module of both pages, page 0 first, and the modules of a role.
    const EntityDefNameDynamicVector& GetPlanetModuleInfo() const { return m_PlanetModules; }
    // Derived once resolved: the squad types the race's carriers hold (its capital ships, modules,
    // frigates and star bases, in that order) and the fighters of those squads, each once.
    const EntityDefNameDynamicVector& GetSquadTypes() const { return m_SquadTypes; }
    const EntityDefNameDynamicVector& GetFighterTypes() const { return m_FighterTypes; }
    const GroupedEntityDefNames& GetPlanetModulesOfRole(PlanetModuleRoleType::Enum role) const
    {
        return m_PlanetModulesByRole[role];
    }

    // Whether the race may build the type at all: whether its lists name it. A name from a peer is
    // checked here before anything is paid for it, since the price and the build are read from the
    // type's definition whatever race it belongs to. Frigates count those on no page too. These read
    // the race's own lists, not the derived ones, so they hold before Resolve as well.
    bool IsPlanetModuleBuildable(const EntityDefName& type) const;
    bool IsCapitalShipBuildable(const EntityDefName& type) const;
    bool IsFrigateBuildable(const EntityDefName& type) const;

private:
    void ResolveFrigates(const EntitySystem& entitySystem);
    void ResolveCarriedTypes(const EntitySystem& entitySystem, bool isFighterTypes);

    FixedArray<GroupedEntityDefNames, 2> m_PlanetModulePages;
    GroupedEntityDefNames m_CapitalShipPage;
    FixedArray<GroupedEntityDefNames, 2> m_FrigatePages;
    GroupedEntityDefNames m_FrigatesNotOnPage;
    EntityDefNameDynamicVector m_ResearchSubjects;
    EntityDefNameDynamicVector m_StarBases;
    // How many names of the research list the race's file gave; the rest came with Resolve.
    int m_ListedResearchSubjectCount = -1;
    EntityDefNameDynamicVector m_PlanetModules;
    FixedArray<GroupedEntityDefNames, PlanetModuleRoleType::Count> m_PlanetModulesByRole;
    EntityDefNameDynamicVector m_Frigates;
    FixedArray<GroupedEntityDefNames, FrigateRoleType::Count> m_FrigatesByRole;
    EntityDefNameDynamicVector m_SquadTypes;
    EntityDefNameDynamicVector m_FighterTypes;
};

} // namespace Yarv
