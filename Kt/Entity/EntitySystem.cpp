/*
 * Loads the entity definitions that the manifest lists and builds one reference entity for each.
 * Load reads the names, then the definitions, then creates the references, and last builds the
 * indexes over the finished entries; Unload takes this apart in reverse. Names find their entry by
 * a search that ignores case, and callers get pointers that the system keeps owning until Unload.
 * A running tally of the file contents is kept beside the entries and follows reloads. The system
 * constructed last is the active one, through which names resolve.
 */
#include "Kt/Entity/EntitySystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityTypeClasses.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"

#include <new>

namespace Yarv
{

namespace
{

EntitySystem* s_pActiveEntitySystem = nullptr;

// A manifest lists at most this many files: far beyond any data set, it bounds what a damaged
// manifest can make us allocate.
constexpr int MAX_MANIFEST_ENTRY_COUNT = 100000;

} // namespace

// The initializer saves the previous active system before the body replaces it, which makes the
// systems a stack. The one constructed last must be destroyed first, because it keeps a pointer to
// the one before it.
EntitySystem::EntitySystem() : m_DataTally(0), m_pPreviousActive(s_pActiveEntitySystem)
{
    s_pActiveEntitySystem = this;
}

EntitySystem::~EntitySystem()
{
    ASSERT_TEXT(m_EntityManifests.Size() == 0, L"entityManifests.Size() == 0");
    // Whatever is still loaded goes with the system rather than leak.
    if (m_EntityManifests.Size() != 0)
    {
        Unload();
    }
    // A system that is no longer the active one leaves the pointer to the newer system untouched.
    if (s_pActiveEntitySystem == this)
    {
        s_pActiveEntitySystem = m_pPreviousActive;
    }
}

EntitySystem* EntitySystem::GetActive()
{
    return s_pActiveEntitySystem;
}

// A manifest that is missing or cannot be opened leaves the list as it was, so Load carries on
// with no entries.
void EntitySystem::ReadManifestNames(DynamicVector<Path, 1>& names) const
{
    DataFileSystem::Path manifestPath;
    if (!g_Core.GetDataFileSystem().FindFile(manifestPath, L"", MANIFEST_NAME, false))
    {
        return;
    }
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(manifestPath, false);
    if (pArchive == nullptr)
    {
        return;
    }
    int count = 0;
    pArchive->ReadInt(L"entityNameCount", count);
    // The second test catches a count that is under the fixed limit but more than the rest of the
    // file can supply. A negative count passes both and reads nothing.
    if (count > MAX_MANIFEST_ENTRY_COUNT || count > pArchive->GetMaxRemainingValueCount())
    {
        Report::ErrorBox(L"entity.manifest lists more files than it holds: %d\n", count);
        // Zeroing the count instead of returning lets control reach CloseArchive below.
        count = 0;
    }
    for (int i = 0; i < count && !pArchive->HasFailed(); ++i)
    {
        Path name;
        pArchive->ReadString(L"entityName", name.GetText(), Path::BUFFER_SIZE);
        names.PushBack(name);
    }
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
}

void EntitySystem::Load()
{
    ASSERT_TEXT(m_EntityManifests.Size() == 0, L"entityManifests.Size() == 0");
    if (m_EntityManifests.Size() != 0)
    {
        return;
    }

    DynamicVector<Path, 1> names;
    ReadManifestNames(names);
    m_EntityManifests.Resize(names.Size(), false);

    for (const Path* pName = names.ConstBegin(); pName != names.ConstEnd(); ++pName)
    {
        DataFileSystem::Path path;
        // An empty name, or one with no file under GameInfo, is skipped, so positions count the
        // entries that loaded and not the lines of the manifest.
        if (pName->IsEmpty() || !g_Core.GetDataFileSystem().FindFile(path, L"GameInfo", *pName, false))
        {
            continue;
        }
        // An entry whose file yields no definition is dropped rather than kept empty: every later
        // step, and every caller, may then rely on each entry having its definition and its
        // reference entity.
        uint32_t tally = 0;
        EntityDef* const pDef = ReadEntityDef(path, tally);
        if (pDef == nullptr)
        {
            continue;
        }
        // Unsigned addition wraps and does not depend on order, so the same set of files gives the
        // same total however the manifest arranges them.
        m_DataTally += tally;
        EntityManifest* const pEntry = m_EntityManifests.PushBackDefault();
        ASSERT_TEXT(pEntry->pRef == NULL, L"ref == NULL");
        ASSERT_TEXT(pEntry->pDef == NULL, L"def == NULL");
        pEntry->path = path;
        pEntry->pDef = pDef;
        pEntry->tally = tally;
    }

    // Reference entities name their meshes but never draw them: the mesh data is read later, in
    // one pass, rather than file by file while the definitions load.
    const bool wasLoadingMeshesImmediately = g_MeshSystem.IsLoadImmediately();
    g_MeshSystem.SetLoadImmediately(false);
    // This is a second pass because a reference with weapons creates entities of other
    // definitions, which may stand anywhere in the manifest and must already be loaded.
    for (EntityManifest* pEntry = m_EntityManifests.Begin(); pEntry != m_EntityManifests.End(); ++pEntry)
    {
        pEntry->pRef = CreateRefEntity(*pEntry->pDef);
    }
    // The earlier setting is put back, not simply true, since the caller may have had immediate
    // loading off already.
    g_MeshSystem.SetLoadImmediately(wasLoadingMeshesImmediately);

    BuildIndexes();
}

EntityDef* EntitySystem::LoadEntityDef(const wchar_t* path)
{
    uint32_t tally = 0;
    // The definition does not enter the manifest: the caller owns it, and its tally is dropped
    // rather than added to the total.
    return ReadEntityDef(path, tally);
}

EntityDef* EntitySystem::ReadEntityDef(const wchar_t* path, uint32_t& tally)
{
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(path, false);
    if (pArchive == nullptr)
    {
        return nullptr;
    }

    // The type has to be read first, because it decides which class is created to read the rest of
    // the same archive. If it stays Invalid, no definition can be made.
    EntityType::Enum entityType = EntityType::Invalid;
    ArchiveEnum::Read(*pArchive, L"entityType", entityType, EntityType::Count, EntityType::ToString);

    EntityDef* pDef = nullptr;
    FixedString<FileSystem::MAX_PATH_LENGTH> title;
    FileSystem::GetFileTitle(title.GetStringBuffer(), path);
    // A long title is refused rather than passed on: EntityDefName cuts what does not fit, and two
    // files alike in their first characters would end up with one name.
    if (title.GetLength() >= MAX_NAME_LENGTH)
    {
        Report::ErrorBox(L"EntityDefName is too long: %s\n", title.GetText());
    }
    else
    {
        pDef = CreateEntityDef(entityType, EntityDefName(title));
        if (pDef != nullptr)
        {
            pDef->Load(*pArchive);
        }
    }
    // The sum is taken after the definition has read its keys and before CloseArchive gives the
    // archive up.
    tally = pArchive->GetRunningSum();
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    return pDef;
}

EntityDef* EntitySystem::CreateEntityDef(EntityType::Enum entityType, const EntityDefName& name)
{
    EntityDef* pDef = nullptr;
    // The result is null both for a type without classes and when memory runs out; ReadEntityDef
    // passes the null on and Load drops the entry.
    const bool hasClasses = VisitEntityTypeClasses(entityType, [&pDef]<typename EntityClass, typename DefClass>()
                                                   { pDef = new (std::nothrow) DefClass(); });
    ASSERT(hasClasses);
    if (pDef != nullptr)
    {
        pDef->SetNameAndEntityType(name, entityType);
    }
    return pDef;
}

Entity* EntitySystem::CreateRefEntity(const EntityDef& def)
{
    Entity* pEntity = nullptr;
    // References come from plain new and not from EntityPool, so they are not in its count, and
    // Unload deletes them directly.
    VisitEntityTypeClasses(def.GetEntityType(), [&pEntity, &def]<typename EntityClass, typename DefClass>()
                           { pEntity = new EntityClass(static_cast<const DefClass&>(def)); });
    ASSERT(pEntity != NULL);
    if (pEntity != nullptr)
    {
        // Every candidate mesh is built once ahead of play; the reference then shows its choice.
        const auto prepare = [pEntity](auto* pChangeMesh)
        {
            // The auto parameter lets one body serve the pointers of all four getters below; a
            // null one is skipped.
            if (pChangeMesh != nullptr)
            {
                pChangeMesh->PrepareAllMeshes();
                pChangeMesh->UpdateMesh(*pEntity);
            }
        };
        prepare(pEntity->GetIChangeMeshCapitalShipPtr());
        prepare(pEntity->GetIChangeMeshFrigatePtr());
        prepare(pEntity->GetIChangeMeshPlanetModulePtr());
        prepare(pEntity->GetIChangeMeshStarBasePtr());
    }
    // A reference entity carries weapons of its own, themselves reference entities, so that what it
    // answers of its range and damage is what a built one answers.
    if (IWeaponOwner* const pWeapons = pEntity != nullptr ? pEntity->GetIWeaponOwnerPtr() : nullptr)
    {
        // Unload undoes this with DestroyWeapons before it deletes any reference.
        pWeapons->CreateWeapons(false);
    }
    return pEntity;
}

// The first match wins: if entries 3 and 9 have names that differ only in case, both names resolve
// to 3. The scan is linear, which is why EntityDefName caches the result.
int EntitySystem::FindManifestIndex(const wchar_t* name) const
{
    for (int i = 0; i < m_EntityManifests.Size(); ++i)
    {
        const EntityDef* const pDef = m_EntityManifests[i].pDef;
        if (pDef != nullptr && String::IsEqualNoCase(pDef->GetName().GetText(), name))
        {
            return i;
        }
    }
    return -1;
}

EntityDef* EntitySystem::GetEntityDef(const EntityDefName& name) const
{
    const int index = name.GetIndex();
    // An unresolved name is a caller's error here, while GetEntityRef reports it and takes an
    // empty name quietly as none.
    ASSERT(index >= 0 && index < m_EntityManifests.Size());
    if (index < 0 || index >= m_EntityManifests.Size())
    {
        return nullptr;
    }
    return m_EntityManifests[index].pDef;
}

Entity* EntitySystem::GetEntityRef(const EntityDefName& name, int playerIndex) const
{
    const int index = name.GetIndex();
    if (index < 0 || index >= m_EntityManifests.Size())
    {
        if (name.IsValid())
        {
            Report::ErrorBox(L"Entity Ref not found: %s\n", name.GetText());
        }
        return nullptr;
    }
    Entity* const pRef = m_EntityManifests[index].pRef;
    if (pRef != nullptr)
    {
        if (IPlayerOwned* const pPlayerOwned = pRef->GetIPlayerOwnedPtr())
        {
            // The reference is shared and is changed in place. Asking for player 1 and then for
            // player 2 returns the same entity, now set to player 2, so use the answer before the
            // next request.
            pPlayerOwned->SetPlayerIndex(playerIndex, true);
        }
    }
    return pRef;
}

// The three entry getters do not check the index: it must lie from 0 up to, but not including, the
// number of entries.
Entity* EntitySystem::GetEntryRef(int index) const
{
    return m_EntityManifests[index].pRef;
}

EntityDef* EntitySystem::GetEntryDef(int index) const
{
    return m_EntityManifests[index].pDef;
}

const wchar_t* EntitySystem::GetEntryPath(int index) const
{
    return m_EntityManifests[index].path.GetText();
}

void EntitySystem::ReloadDef(int index)
{
    if (index < 0 || index >= m_EntityManifests.Size())
    {
        ASSERT(index >= 0 && index < m_EntityManifests.Size());
        return;
    }
    EntityManifest& entry = m_EntityManifests[index];
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(entry.path, false);
    if (pArchive == nullptr)
    {
        return;
    }
    EntityType::Enum entityType = EntityType::Invalid;
    // This read also moves the archive past the type, so that Load starts where it does in
    // ReadEntityDef.
    ArchiveEnum::Read(*pArchive, L"entityType", entityType, EntityType::Count, EntityType::ToString);
    ASSERT_TEXT(entityType == entry.pDef->GetEntityType(), L"entityType == manifest.def->type");
    // The data goes into the existing object, so the reference and the entities that hold this
    // definition keep a valid pointer. The object's class cannot change, hence the check of the
    // type above.
    entry.pDef->Load(*pArchive);
    // The tally follows the data in use; a machine compares it with its peers' only when it joins.
    const uint32_t tally = pArchive->GetRunningSum();
    // The difference may wrap and still be right: with a total of 1000, an old tally of 300 and a
    // new one of 250, adding 250 - 300 in unsigned arithmetic gives 950.
    m_DataTally += tally - entry.tally;
    entry.tally = tally;
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
}

// This runs at the end of Load, when the entries have both their definition and their reference.
void EntitySystem::BuildIndexes()
{
    ResolveConstDefNames();
    BuildCategoryLists(*this);
    BuildAbilityLists(*this);
    AssignPipCloudDefNames(*this);
    FillEmpireWindowNodes(*this);
    SetupPlayerDefs(*this);
    LinkResearchSubjects(*this);
    CheckDefinitions(*this);
}

// Unload calls this before it deletes anything, while the entries that ClearPlayerDefs is given
// still exist.
void EntitySystem::ClearIndexes()
{
    ResetConstDefNames();
    ClearCategoryLists();
    ClearAbilityLists();
    ClearPipCloudDefNames();
    DeleteEmpireWindowNodes();
    ClearPlayerDefs(*this);
}

void EntitySystem::Unload()
{
    ClearIndexes();
    // Every reference's weapons go first: they are entities of a definition that may come earlier
    // in the manifest than their owner's.
    for (EntityManifest* pEntry = m_EntityManifests.Begin(); pEntry != m_EntityManifests.End(); ++pEntry)
    {
        if (pEntry->pRef != nullptr && pEntry->pRef->GetIWeaponOwnerPtr() != nullptr)
        {
            pEntry->pRef->GetIWeaponOwnerPtr()->DestroyWeapons(false);
        }
    }
    for (EntityManifest* pEntry = m_EntityManifests.Begin(); pEntry != m_EntityManifests.End(); ++pEntry)
    {
        // The reference was constructed from the definition and refers to it, so it is deleted
        // first.
        delete pEntry->pRef;
        pEntry->pRef = nullptr;
        delete pEntry->pDef;
        pEntry->pDef = nullptr;
    }
    m_EntityManifests.Resize(0, false);
    // Load adds to the tally rather than setting it, so without this a second Load would count on
    // from the old total.
    m_DataTally = 0;
}

} // namespace Yarv
