/*
 * Reads, writes and prepares the lists of what one race can build and research. Load fills the
 * pages and lists as the race's data gives them. Resolve then needs an entity system that holds
 * all definitions, since it looks each listed frigate and module up and sorts them into flat lists
 * and role groups. From those it gathers the fighters and squads that the race's ships, modules
 * and star bases carry, and it appends further research subjects to the race's own. ClearResolved
 * undoes that work, and Save writes the race's own lists whether resolved or not.
 */
#include "Kt/Player/PlayerDefEntities.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Types/ResearchSubject.h"

namespace Yarv
{

namespace
{

// A block of its own, read and written by the given functions.
template <typename LoadFn, typename SaveFn>
class LambdaBlock : public Archivable
{
public:
    // The two functions are copied into the block, but a lambda that captured this still points at
    // its owner, so a block must not outlive the object it was made for. Here each one is used up
    // inside the Load or Save that made it.
    LambdaBlock(LoadFn load, SaveFn save) : m_Load(load), m_Save(save) {}
    void Load(Archive& archive) override { m_Load(archive); }
    void Save(Archive& archive) const override { m_Save(archive); }

private:
    LoadFn m_Load;
    SaveFn m_Save;
};

// Lets the compiler work out the two lambda types, which have no name that could be written at the
// call.
template <typename LoadFn, typename SaveFn>
LambdaBlock<LoadFn, SaveFn> MakeBlock(LoadFn load, SaveFn save)
{
    return LambdaBlock<LoadFn, SaveFn>(load, save);
}

// Keys of the pages inside a block; the index is the page number. Capital ships have a single page
// and use the first key alone.
const wchar_t* const ENTITY_PAGE_LABELS[] = {L"Page:0", L"Page:1"};

// Linear search through a list of any length, used to keep the fighter, squad and research lists
// from gaining a name twice. An empty list contains nothing.
bool ContainsName(const EntityDefNameDynamicVector& names, const EntityDefName& name)
{
    for (const EntityDefName* pName = names.ConstBegin(); pName != names.ConstEnd(); ++pName)
    {
        if (*pName == name)
        {
            return true;
        }
    }
    return false;
}

// Finds the entity that stands for a type by the type's name. A name the manifest lacks gives an
// index below zero and so null, which the callers test for.
const Entity* GetRaceReferenceEntity(const EntitySystem& entitySystem, const EntityDefName& name)
{
    const int index = entitySystem.FindManifestIndex(name.GetText());
    return index >= 0 ? entitySystem.GetEntryRef(index) : nullptr;
}

// Null covers three cases alike: an unknown name, no reference entity, or an entity that owns no
// squads. ResolveCarriedTypes skips the carrier in each of them.
const ISquadOwner* GetRaceReferenceSquadOwner(const EntitySystem& entitySystem, const EntityDefName& name)
{
    const Entity* const pRef = GetRaceReferenceEntity(entitySystem, name);
    return pRef != nullptr ? pRef->GetISquadOwnerPtr() : nullptr;
}

} // namespace

bool GroupedEntityDefNames::Contains(const EntityDefName& name) const
{
    for (int i = 0; i < m_Names.Size(); ++i)
    {
        if (m_Names[i] == name)
        {
            return true;
        }
    }
    return false;
}

void GroupedEntityDefNames::Load(Archive& archive)
{
    m_Names.Clear();
    ArchiveArray::Read(archive, L"count", L"entityDefName", m_Names);
}

void GroupedEntityDefNames::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"count", L"entityDefName", m_Names);
}

// The derived lists are not touched here: they keep what they held until Resolve or ClearResolved
// runs.
void PlayerDefEntities::Load(Archive& archive)
{
    // A block that is only read gets an empty function for the other direction, because
    // LambdaBlock needs both.
    auto modules = MakeBlock(
        [this](Archive& a)
        {
            for (int page = 0; page < 2; ++page)
            {
                a.ReadBlock(ENTITY_PAGE_LABELS[page], m_PlanetModulePages[page]);
            }
        },
        [](Archive&) {});
    archive.ReadBlock(L"planetModuleInfo", modules);
    auto capitalShips =
        MakeBlock([this](Archive& a) { a.ReadBlock(ENTITY_PAGE_LABELS[0], m_CapitalShipPage); }, [](Archive&) {});
    archive.ReadBlock(L"capitalShipInfo", capitalShips);
    auto frigates = MakeBlock(
        [this](Archive& a)
        {
            for (int page = 0; page < 2; ++page)
            {
                a.ReadBlock(ENTITY_PAGE_LABELS[page], m_FrigatePages[page]);
            }
            a.ReadBlock(L"NotOnPage", m_FrigatesNotOnPage);
        },
        [](Archive&) {});
    archive.ReadBlock(L"frigateInfo", frigates);
    // Emptied by hand, unlike the pages, whose own Load clears them.
    m_ResearchSubjects.Clear();
    archive.ReadBlock(L"researchInfo", m_ResearchSubjects);
    // Minus one says that nothing has been appended yet. Without this reset the next Resolve would
    // cut the new list to the length of the old one: an old count of 40 would cost a fresh list of
    // 45 names its last five.
    m_ListedResearchSubjectCount = -1;
    m_StarBases.Clear();
    archive.ReadBlock(L"starBaseInfo", m_StarBases);
}

void PlayerDefEntities::Save(Archive& archive) const
{
    const auto noLoad = [](Archive&) {};
    archive.WriteBlock(L"planetModuleInfo", MakeBlock(noLoad,
                                                      [this](Archive& a)
                                                      {
                                                          for (int page = 0; page < 2; ++page)
                                                          {
                                                              a.WriteBlock(ENTITY_PAGE_LABELS[page],
                                                                           m_PlanetModulePages[page]);
                                                          }
                                                      }));
    archive.WriteBlock(L"capitalShipInfo", MakeBlock(noLoad, [this](Archive& a)
                                                     { a.WriteBlock(ENTITY_PAGE_LABELS[0], m_CapitalShipPage); }));
    archive.WriteBlock(L"frigateInfo", MakeBlock(noLoad,
                                                 [this](Archive& a)
                                                 {
                                                     for (int page = 0; page < 2; ++page)
                                                     {
                                                         a.WriteBlock(ENTITY_PAGE_LABELS[page], m_FrigatePages[page]);
                                                     }
                                                     a.WriteBlock(L"NotOnPage", m_FrigatesNotOnPage);
                                                 }));
    // The file's own list, without what resolution added.
    EntityDefNameDynamicVector listed;
    // With 40 names from the race's data and 12 added by Resolve, the count is 40 and the loop
    // stops before the added tail. An unresolved list has a count of -1 and is written whole.
    const int count = m_ListedResearchSubjectCount >= 0 ? m_ListedResearchSubjectCount : m_ResearchSubjects.Size();
    for (int i = 0; i < count; ++i)
    {
        listed.PushBack(m_ResearchSubjects[i]);
    }
    archive.WriteBlock(L"researchInfo", listed);
    archive.WriteBlock(L"starBaseInfo", m_StarBases);
}

// Starts from a cleared state, so it can run again without doubling anything. Frigates and modules
// must be sorted before ResolveCarriedTypes runs, because it walks m_Frigates and m_PlanetModules
// and would otherwise miss what they carry.
void PlayerDefEntities::Resolve(const EntitySystem& entitySystem)
{
    ClearResolved();
    ResolveFrigates(entitySystem);
    for (int page = 0; page < m_PlanetModulePages.Size(); ++page)
    {
        const GroupedEntityDefNames& names = m_PlanetModulePages[page];
        for (int i = 0; i < names.Size(); ++i)
        {
            const int index = entitySystem.FindManifestIndex(names[i].GetText());
            const Entity* pRef = index >= 0 ? entitySystem.GetEntryRef(index) : nullptr;
            const IPlanetModule* pModule = pRef != nullptr ? pRef->GetIPlanetModulePtr() : nullptr;
            // A listed name that is unknown, or is no planet module, is asserted and left out of
            // the flat list and the role groups. The page itself is not changed.
            if (pModule == nullptr)
            {
                ASSERT_TEXT(false, L"ref->GetIPlanetModulePtr() != NULL");
                continue;
            }
            const PlanetModuleRoleType::Enum role = pModule->GetDefinition().planetModuleRoleType;
            // The range test comes first, so a role outside the enum never indexes the array. A
            // tenth module of one role is reported and misses its group, yet still reaches
            // m_PlanetModules below.
            if (role >= 0 && role < PlanetModuleRoleType::Count && !m_PlanetModulesByRole[role].TryAdd(names[i]))
            {
                Report::Error(L"Race lists more than %d planet modules of role %s; '%s' is left out.\n",
                              GroupedEntityDefNames::MAX_NAMES, PlanetModuleRoleType::ToString(role),
                              names[i].GetText());
            }
            m_PlanetModules.PushBack(names[i]);
        }
    }
    ResolveCarriedTypes(entitySystem, true);
    // Taken before the first append, this marks where the race's own names end. Save and
    // ClearResolved rely on the added names forming the tail of the list.
    m_ListedResearchSubjectCount = m_ResearchSubjects.Size();
    // Artifacts first, then pact bonuses, each in the manifest's order.
    for (ResearchField::Enum field : {ResearchField::Artifact, ResearchField::PactBonus})
    {
        for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
        {
            const EntityDef* pDef = entitySystem.GetEntryDef(i);
            if (pDef == nullptr || pDef->GetEntityType() != EntityType::ResearchSubject)
            {
                continue;
            }
            // The entity type was tested just above, which is what makes this downcast valid.
            const ResearchSubjectDef& subject = static_cast<const ResearchSubjectDef&>(*pDef);
            if (subject.GetResearchSubjectDefinition().researchField == field &&
                !ContainsName(m_ResearchSubjects, pDef->GetName()))
            {
                m_ResearchSubjects.PushBack(pDef->GetName());
            }
        }
    }
    ResolveCarriedTypes(entitySystem, false);
}

// The order of the groups becomes the order of m_Frigates. A frigate can list several roles, where
// a module has one, so the same name may stand in several role groups.
void PlayerDefEntities::ResolveFrigates(const EntitySystem& entitySystem)
{
    const GroupedEntityDefNames* const groups[] = {&m_FrigatePages[0], &m_FrigatePages[1], &m_FrigatesNotOnPage};
    for (const GroupedEntityDefNames* pNames : groups)
    {
        for (int i = 0; i < pNames->Size(); ++i)
        {
            const EntityDefName& name = (*pNames)[i];
            const int index = entitySystem.FindManifestIndex(name.GetText());
            const Entity* pRef = index >= 0 ? entitySystem.GetEntryRef(index) : nullptr;
            const IFrigate* pFrigate = pRef != nullptr ? pRef->GetIFrigatePtr() : nullptr;
            if (pFrigate == nullptr)
            {
                ASSERT_TEXT(false, L"ref->GetIFrigatePtr() != NULL");
                continue;
            }
            m_Frigates.PushBack(name);
            const auto& roles = pFrigate->GetDefinition().roleTypes;
            for (int r = 0; r < roles.Size(); ++r)
            {
                const FrigateRoleType::Enum role = roles[r];
                if (role >= 0 && role < FrigateRoleType::Count && !m_FrigatesByRole[role].TryAdd(name))
                {
                    Report::Error(L"Race lists more than %d frigates of role %s; '%s' is left out.\n",
                                  GroupedEntityDefNames::MAX_NAMES, FrigateRoleType::ToString(role), name.GetText());
                }
            }
        }
    }
}

// Gathers each type once, in the order in which the carriers first name it. For squads the listed
// names go in without a lookup; for fighters each squad is looked up and replaced by its fighter.
// Two squads that share a fighter therefore give two squad types but one fighter type.
void PlayerDefEntities::ResolveCarriedTypes(const EntitySystem& entitySystem, bool isFighterTypes)
{
    EntityDefNameDynamicVector& types = isFighterTypes ? m_FighterTypes : m_SquadTypes;
    const auto addTypesOf = [&](const EntityDefName& carrierName)
    {
        const ISquadOwner* const pCarrier = GetRaceReferenceSquadOwner(entitySystem, carrierName);
        const ISquadOwnerDefinition* const pDefinition =
            pCarrier != nullptr ? pCarrier->GetSquadOwnerDefinition() : nullptr;
        if (pDefinition == nullptr)
        {
            return;
        }
        for (const EntityDefName& squadName : pDefinition->squadTypeEntityDef)
        {
            if (!squadName.IsValid())
            {
                continue;
            }
            EntityDefName typeName = squadName;
            if (isFighterTypes)
            {
                const Entity* const pSquad = GetRaceReferenceEntity(entitySystem, squadName);
                if (pSquad == nullptr || pSquad->GetISquadPtr() == nullptr)
                {
                    continue;
                }
                typeName = pSquad->GetISquadPtr()->GetSquadDefinition().fighterEntityDef;
            }
            if (typeName.IsValid() && !ContainsName(types, typeName))
            {
                types.PushBack(typeName);
            }
        }
    };
    // Capital ships have no derived flat list, so their page is read directly.
    for (int i = 0; i < m_CapitalShipPage.Size(); ++i)
    {
        addTypesOf(m_CapitalShipPage[i]);
    }
    for (const EntityDefNameDynamicVector* pNames : {&m_PlanetModules, &m_Frigates, &m_StarBases})
    {
        for (const EntityDefName* pName = pNames->ConstBegin(); pName != pNames->ConstEnd(); ++pName)
        {
            addTypesOf(*pName);
        }
    }
}

void PlayerDefEntities::ClearResolved()
{
    m_Frigates.Clear();
    m_FighterTypes.Clear();
    m_SquadTypes.Clear();
    for (int role = 0; role < FrigateRoleType::Count; ++role)
    {
        m_FrigatesByRole[role].Clear();
    }
    m_PlanetModules.Clear();
    for (int role = 0; role < PlanetModuleRoleType::Count; ++role)
    {
        m_PlanetModulesByRole[role].Clear();
    }
    // Nothing was appended, so the research list is all the race's own and must stay whole.
    if (m_ListedResearchSubjectCount < 0)
    {
        return;
    }
    EntityDefName added;
    // Names come off the end until the recorded count is left: 52 names with a count of 40 lose
    // the last 12.
    while (m_ResearchSubjects.Size() > m_ListedResearchSubjectCount)
    {
        m_ResearchSubjects.PopBack(added);
    }
    // Back to -1, so that a second call removes nothing and Save writes the full list.
    m_ListedResearchSubjectCount = -1;
}

bool PlayerDefEntities::IsPlanetModuleBuildable(const EntityDefName& type) const
{
    return m_PlanetModulePages[0].Contains(type) || m_PlanetModulePages[1].Contains(type);
}

bool PlayerDefEntities::IsCapitalShipBuildable(const EntityDefName& type) const
{
    return m_CapitalShipPage.Contains(type);
}

bool PlayerDefEntities::IsFrigateBuildable(const EntityDefName& type) const
{
    return m_FrigatePages[0].Contains(type) || m_FrigatePages[1].Contains(type) || m_FrigatesNotOnPage.Contains(type);
}

} // namespace Yarv
