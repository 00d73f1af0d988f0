/*
 * Switches an entity between the candidate meshes of its definition as its owner's research or its
 * star base upgrades advance. A definition loads an ordered list of meshes, each with a criterion,
 * and an update takes the last entry whose criterion holds, so later entries outrank earlier ones.
 * When that index differs from the one in use, the old mesh data is released, the new mesh is set
 * up through the virtual hooks, and an effect is played for a move up or down the list. The index
 * is the only state saved, and loading it shows its mesh again. Work that doesn't depend on N sits
 * in plain functions shared by the templates.
 */
#include "Kt/Entity/Interfaces/IChangeMesh.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Player/PlayerResearch.h"

namespace Yarv
{

namespace
{

// In the order of the enum values from 0, so a new kind needs its name at the matching place.
const wchar_t* const MESH_NAME_CRITERIA_TYPE_NAMES[] = {L"Research", L"StarBaseUpgradeLevel", L"None"};

} // namespace

const wchar_t* MeshNameCriteriaType::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, MESH_NAME_CRITERIA_TYPE_NAMES);
}

namespace ChangeMeshDetail
{

void LoadMeshNameInfo(Archive& archive, FixedString<256>& meshName, MeshNameCriteriaType::Enum& criteriaType,
                      ResearchPrerequisites& prerequisites, StarBaseLevelRequirements& levelRequirements)
{
    archive.ReadString(L"meshName", meshName.GetText(), 256);
    ArchiveEnum::Read(archive, L"criteriaType", criteriaType, MeshNameCriteriaType::Count,
                      &MeshNameCriteriaType::ToString);
    // The kind must be read first, since it decides which block follows; the other condition keeps
    // its value, and None has no block.
    switch (criteriaType)
    {
        case MeshNameCriteriaType::Research:
            archive.ReadBlock(L"prerequisites", prerequisites);
            break;
        case MeshNameCriteriaType::StarBaseUpgradeLevel:
            archive.ReadBlock(L"levelRequirements", levelRequirements);
            break;
        case MeshNameCriteriaType::None:
            break;
        default:
            ASSERT_TEXT(false, L"Unknown mesh criteria type");
            break;
    }
}

void SaveMeshNameInfo(Archive& archive, const FixedString<256>& meshName, MeshNameCriteriaType::Enum criteriaType,
                      const ResearchPrerequisites& prerequisites, const StarBaseLevelRequirements& levelRequirements)
{
    archive.WriteString(L"meshName", meshName.GetText(), 256);
    ArchiveEnum::Write(archive, L"criteriaType", criteriaType, &MeshNameCriteriaType::ToString);
    // Mirrors the load: only the block that the kind calls for is written, after the kind itself.
    if (criteriaType == MeshNameCriteriaType::Research)
    {
        archive.WriteBlock(L"prerequisites", prerequisites);
    }
    else if (criteriaType == MeshNameCriteriaType::StarBaseUpgradeLevel)
    {
        archive.WriteBlock(L"levelRequirements", levelRequirements);
    }
}

bool IsCriterionMet(const Entity& entity, MeshNameCriteriaType::Enum criteriaType,
                    const ResearchPrerequisites& prerequisites, const StarBaseLevelRequirements& levelRequirements)
{
    switch (criteriaType)
    {
        case MeshNameCriteriaType::Research:
        {
            const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(&entity);
            const IPlayer* const pResearch = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
            // An entity without an owning player, or whose owner has no player part, fails the
            // criterion.
            return pResearch != nullptr && pResearch->ArePrerequisitesMet(prerequisites, false, false);
        }
        case MeshNameCriteriaType::StarBaseUpgradeLevel:
            ASSERT_TEXT(entity.GetIStarBasePtr() != nullptr, L"entity->GetIStarBasePtr() != NULL");
            return entity.GetIStarBasePtr() != nullptr && levelRequirements.AreMet(entity);
        case MeshNameCriteriaType::None:
            return true;
        default:
            ASSERT_TEXT(false, L"Unknown mesh criteria type");
            return false;
    }
}

// The last entry that holds wins, so a later None would hide everything before it: with None,
// Research, None, index 2 is always chosen and the research mesh at 1 is never shown. The loop
// starts at 1 because a None at 0 is merely the fallback.
void CheckUnconditionalEntries(const MeshNameCriteriaType::Enum* pKinds, int count)
{
    for (int i = 1; i < count; ++i)
    {
        ASSERT_TEXT(pKinds[i] != MeshNameCriteriaType::None,
                    L"Only the first mesh name info may have criteria type None");
    }
}

void PlayChangeEffect(Entity& entity, const FixedString<256>& effectName)
{
    MeshEffectPresenter* const pPresenter = MeshEffectPresentation::GetPresenter();
    // An effect name left empty means the change is silent, and without a presenter the mesh still
    // changes.
    if (pPresenter != nullptr && effectName.GetText()[0] != 0)
    {
        pPresenter->PlayAttachedEffect(entity, effectName.GetText());
    }
}

int CheckLoadedIndex(int index, int count)
{
    // -1 is valid too, as an entity saved before its first choice holds it. With 3 meshes, -1 to 2
    // pass and 3 becomes -1.
    if (index >= -1 && index < count)
    {
        return index;
    }
    LOG(L"A saved mesh index %d is none of the %d meshes of its definition: the mesh is chosen afresh.\n", index,
        count);
    return -1;
}

} // namespace ChangeMeshDetail

template <int N>
void IChangeMeshDef<N>::Load(Archive& archive)
{
    meshNameInfos.Clear();
    ArchiveArray::Read(archive, L"MeshNameInfoCount", L"MeshNameInfo", meshNameInfos);
    archive.ReadString(L"meshNameIncreasedEffectName", meshNameIncreasedEffectName.GetText(), 256);
    archive.ReadString(L"meshNameDecreasedEffectName", meshNameDecreasedEffectName.GetText(), 256);
    // The kinds are copied out because the check is no template and can't take entries whose type
    // depends on N. The list holds at most MAX_MESHES entries, so the array can't overflow.
    MeshNameCriteriaType::Enum kinds[MAX_MESHES] = {};
    for (int i = 0; i < meshNameInfos.Size(); ++i)
    {
        kinds[i] = meshNameInfos[i].criteriaType;
    }
    ChangeMeshDetail::CheckUnconditionalEntries(kinds, meshNameInfos.Size());
}

template <int N>
void IChangeMeshDef<N>::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"MeshNameInfoCount", L"MeshNameInfo", meshNameInfos);
    archive.WriteString(L"meshNameIncreasedEffectName", meshNameIncreasedEffectName.GetText(), 256);
    archive.WriteString(L"meshNameDecreasedEffectName", meshNameDecreasedEffectName.GetText(), 256);
}

template <int N>
void IChangeMesh<N>::UpdateMesh(Entity& entity)
{
    // GetMeshIndex answers 0 for an empty list as well, so without this test ShowMesh would reach
    // for an entry that isn't there.
    if (m_pChangeMeshDef == nullptr || m_pChangeMeshDef->meshNameInfos.Size() == 0)
    {
        return;
    }
    const int newIndex = m_pChangeMeshDef->GetMeshIndex(entity);
    if (newIndex == m_OldMeshNameIndex)
    {
        return;
    }
    ShowMesh(newIndex);
    // The first choice, from -1, plays no effect. After that the index order gives the direction:
    // 1 to 3 plays the increased effect, 3 to 0 the decreased one.
    if (m_OldMeshNameIndex != -1)
    {
        ChangeMeshDetail::PlayChangeEffect(entity, newIndex > m_OldMeshNameIndex
                                                       ? m_pChangeMeshDef->meshNameIncreasedEffectName
                                                       : m_pChangeMeshDef->meshNameDecreasedEffectName);
    }
    // Stored last, because the comparison above still needs the old index; the hooks called by
    // ShowMesh therefore still see the old one too.
    m_OldMeshNameIndex = newIndex;
}

template <int N>
void IChangeMesh<N>::PrepareAllMeshes()
{
    if (m_pChangeMeshDef == nullptr)
    {
        return;
    }
    // The mesh on show is released before the loop replaces it; at -1 there is none to release.
    if (m_OldMeshNameIndex != -1)
    {
        OnBeforeMeshChange();
        ReleaseMeshData();
    }
    for (int i = 0; i < m_pChangeMeshDef->meshNameInfos.Size(); ++i)
    {
        ChangeMesh(m_pChangeMeshDef->meshNameInfos[i].meshName.GetText());
        SetupMeshData(i);
        OnBeforeMeshChange();
        ReleaseMeshData();
    }
    // Nothing is shown now: the next update chooses afresh.
    m_OldMeshNameIndex = -1;
}

template <int N>
void IChangeMesh<N>::ReapplyMesh()
{
    if (m_pChangeMeshDef != nullptr && m_OldMeshNameIndex >= 0 &&
        m_OldMeshNameIndex < m_pChangeMeshDef->meshNameInfos.Size())
    {
        ShowMesh(m_OldMeshNameIndex);
    }
}

// Needs a definition and an index within its list, which the callers check. The old mesh's data
// goes before ChangeMesh replaces the mesh it came from, and setup comes last because it works on
// the new one. It also runs for the first choice, so the release hooks must cope with nothing
// having been set up.
template <int N>
void IChangeMesh<N>::ShowMesh(int meshIndex)
{
    OnBeforeMeshChange();
    ReleaseMeshData();
    ChangeMesh(m_pChangeMeshDef->meshNameInfos[meshIndex].meshName.GetText());
    SetupMeshData(meshIndex);
}

template <int N>
FlairEffectsDef<N>* IChangeMesh<N>::GetFlairEffectsDef(int meshIndex) const
{
    if (m_pChangeMeshDef == nullptr || meshIndex < 0 || meshIndex >= m_pChangeMeshDef->meshNameInfos.Size())
    {
        return nullptr;
    }
    // The flair is mutable in the definition's entry, so callers may fill it through a const
    // definition, and entities sharing that definition share it.
    return &m_pChangeMeshDef->meshNameInfos[meshIndex].flairEffectsDef;
}

template <int N>
void IChangeMesh<N>::Load(Archive& archive)
{
    int index = m_OldMeshNameIndex;
    archive.ReadInt(L"oldMeshNameIndex", index);
    // Without a definition the count is 0, so any index but -1 is refused.
    const int count = m_pChangeMeshDef != nullptr ? m_pChangeMeshDef->meshNameInfos.Size() : 0;
    index = ChangeMeshDetail::CheckLoadedIndex(index, count);
    if (index != m_OldMeshNameIndex)
    {
        // Set before ReapplyMesh, which shows whatever index is stored and plays no effect. If the
        // index is -1 it shows nothing, and the next update chooses a mesh.
        m_OldMeshNameIndex = index;
        ReapplyMesh();
    }
}

template <int N>
void IChangeMesh<N>::Save(Archive& archive) const
{
    archive.WriteInt(L"oldMeshNameIndex", m_OldMeshNameIndex);
}

// The member bodies are in this source file, so other sources can link only against the sizes
// instantiated here; a new N needs its own pair of lines.
template class IChangeMeshDef<10>;
template class IChangeMeshDef<25>;
template class IChangeMesh<10>;
template class IChangeMesh<25>;

} // namespace Yarv
