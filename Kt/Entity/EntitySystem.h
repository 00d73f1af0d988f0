#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntitySystemHelpers.h"
#include "Kt/Entity/Support/EntityType.h"

namespace Yarv
{

class Entity;
class EntityDef;
class EntityDefName;

// Owns every entity definition and, for each, one reference entity: a full entity of the
// definition's type that never enters a galaxy, asked through the usual accessors what its kind
// can do (its price, abilities, weapons, prerequisites) without having one.
//
// Load reads "entity.manifest" from the root data folder through the data search path, then each
// file it lists from the "GameInfo" folder; the first key of each file, "entityType", chooses its
// definition and entity classes. A listed file that is missing, does not open, has a name of
// MAX_NAME_LENGTH or more characters or names no type with classes leaves no entry behind: every
// entry of the manifest has its definition and its reference entity, and its position is the
// manifest index that definition names cache. Between Load and Unload the manifest neither grows
// nor moves.
//
// The helper bases hold the indexes built after loading (well-known names, names by category,
// abilities by kind, pip clouds, the empire-window node pool, player build lists, research links
// and the checks between definitions).
//
// One entity system is active at a time: the latest constructed that still lives. Definition
// names resolve their manifest index through it.
class EntitySystem : public ConstDefNameEntitySystemHelper,
                     public AllDefNameEntitySystemHelper,
                     public EmpireWindowNodeEntitySystemHelper,
                     public AbilityDefNameEntitySystemHelper,
                     public PipCloudEntitySystemHelper,
                     public PlayerEntitySystemHelper,
                     public ResearchEntitySystemHelper,
                     public EntityRelationshipEntitySystemHelper
{
public:
    using Path = FixedString<260>;

    // The manifest in the root data folder: every data set of the game holds one.
    static constexpr const wchar_t* MANIFEST_NAME = L"entity.manifest";

    // Definition names are at most this long less one; a file whose base name is longer is refused.
    static constexpr int MAX_NAME_LENGTH = 80;

    EntitySystem();
    ~EntitySystem();

    EntitySystem(const EntitySystem&) = delete;
    EntitySystem& operator=(const EntitySystem&) = delete;

    static EntitySystem* GetActive();

    void Load();
    void Unload();

    // One definition file read into a new definition; null when it yields none (reported where the
    // data author must hear of it).
    EntityDef* LoadEntityDef(const wchar_t* path);
    // An empty definition of the type's class, named; null (reported) for a type without classes.
    static EntityDef* CreateEntityDef(EntityType::Enum entityType, const EntityDefName& name);
    // The reference entity of a definition: plainly allocated, no galaxy, id -1.
    static Entity* CreateRefEntity(const EntityDef& def);

    // The first entry whose definition name equals the text ignoring case; -1 when none.
    int FindManifestIndex(const wchar_t* name) const;

    // The definition of a name in the manifest; null (reported as a broken invariant) otherwise.
    EntityDef* GetEntityDef(const EntityDefName& name) const;
    // The reference entity of the name, its owner set to the player index (-1: no owner) when it
    // can have one. An unknown name is reported ("Entity Ref not found") and yields null; the empty
    // name yields null silently.
    Entity* GetEntityRef(const EntityDefName& name, int playerIndex = -1) const;

    int GetNumEntries() const { return m_EntityManifests.Size(); }
    Entity* GetEntryRef(int index) const;
    EntityDef* GetEntryDef(int index) const;
    const wchar_t* GetEntryPath(int index) const;

    // Reads an entry's file again into its existing definition: every pointer to the definition
    // stays valid, only the values change.
    void ReloadDef(int index);

    // The sum of the running sums of every definition file read (what each file's values add up to),
    // compared by peers before they join: machines whose entity data differ do not play together.
    int GetDataTally() const { return static_cast<int>(m_DataTally); }

private:
    struct EntityManifest
    {
        Entity* pRef = nullptr;
        EntityDef* pDef = nullptr;
        Path path;
        // What the definition's file added to the data tally when it was last read.
        uint32_t tally = 0;
    };

    void ReadManifestNames(DynamicVector<Path, 1>& names) const;
    void BuildIndexes();
    void ClearIndexes();

    // Reads a definition file; tally receives the file's running sum.
    EntityDef* ReadEntityDef(const wchar_t* path, uint32_t& tally);

    DynamicVector<EntityManifest, 0> m_EntityManifests;
    uint32_t m_DataTally;
    EntitySystem* m_pPreviousActive;
};

} // namespace Yarv
