#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/StarBaseLevelRequirements.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

class Archive;
class Entity;

// What a candidate mesh waits for.
namespace MeshNameCriteriaType
{
enum Enum
{
    Invalid = -1,
    Research = 0,
    StarBaseUpgradeLevel = 1,
    None = 2,
    Count = 3,
};
const wchar_t* ToString(Enum value);
} // namespace MeshNameCriteriaType

namespace ChangeMeshDetail
{
// The parts of a candidate mesh that are the same for every N.
void LoadMeshNameInfo(Archive& archive, FixedString<256>& meshName, MeshNameCriteriaType::Enum& criteriaType,
                      ResearchPrerequisites& prerequisites, StarBaseLevelRequirements& levelRequirements);
void SaveMeshNameInfo(Archive& archive, const FixedString<256>& meshName, MeshNameCriteriaType::Enum criteriaType,
                      const ResearchPrerequisites& prerequisites, const StarBaseLevelRequirements& levelRequirements);
bool IsCriterionMet(const Entity& entity, MeshNameCriteriaType::Enum criteriaType,
                    const ResearchPrerequisites& prerequisites, const StarBaseLevelRequirements& levelRequirements);
// A list whose later entry waits for nothing is refused by the assertion; the first may.
void CheckUnconditionalEntries(const MeshNameCriteriaType::Enum* pKinds, int count);
// The effect of a mesh going up or down, on the entity.
void PlayChangeEffect(Entity& entity, const FixedString<256>& effectName);
// A saved mesh index the definition does not hold (a damaged save, or data with fewer meshes) is
// chosen afresh: -1 with a line in the log.
int CheckLoadedIndex(int index, int count);
} // namespace ChangeMeshDetail

// One candidate mesh and the condition under which it applies. The flair of the mesh is filled
// while entities show it, not read from the file.
template <int N>
class MeshNameInfo : public Archivable
{
public:
    void Load(Archive& archive) override
    {
        ChangeMeshDetail::LoadMeshNameInfo(archive, meshName, criteriaType, prerequisites, levelRequirements);
    }
    void Save(Archive& archive) const override
    {
        ChangeMeshDetail::SaveMeshNameInfo(archive, meshName, criteriaType, prerequisites, levelRequirements);
    }

    MeshNameCriteriaType::Enum criteriaType = MeshNameCriteriaType::Invalid;
    FixedString<256> meshName;
    ResearchPrerequisites prerequisites;
    StarBaseLevelRequirements levelRequirements;
    mutable FlairEffectsDef<N> flairEffectsDef;
};

// The candidate meshes of an entity that changes its mesh as it advances, and the effects of a
// change up and down.
template <int N>
class IChangeMeshDef : public Archivable
{
public:
    static constexpr int MAX_MESHES = 12;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The last entry whose condition holds for the entity; 0 when none does or the list is empty.
    int GetMeshIndex(const Entity& entity) const
    {
        int index = 0;
        for (int i = 0; i < meshNameInfos.Size(); ++i)
        {
            const MeshNameInfo<N>& info = meshNameInfos[i];
            if (ChangeMeshDetail::IsCriterionMet(entity, info.criteriaType, info.prerequisites, info.levelRequirements))
            {
                index = i;
            }
        }
        return index;
    }

    FixedVector<MeshNameInfo<N>, MAX_MESHES> meshNameInfos;
    FixedString<256> meshNameIncreasedEffectName;
    FixedString<256> meshNameDecreasedEffectName;
};

// The mesh an entity shows, chosen among its definition's candidates as research and upgrades
// advance. The index of the mesh in use is simulation state (the mesh gives the entity its size and
// its firing points): it is saved and summed.
template <int N>
class IChangeMesh : public EntityInterface
{
public:
    static constexpr int MESH_COUNT = N;

    IChangeMesh(Entity* pOwner, const IChangeMeshDef<N>* pDef) : EntityInterface(pOwner), m_pChangeMeshDef(pDef) {}

    // Switches to the mesh whose condition now holds, with the effect of the way it went; nothing
    // when that is the mesh in use.
    void UpdateMesh(Entity& entity);
    // Builds every candidate mesh and its caches once, ahead of play (for a reference entity).
    void PrepareAllMeshes();
    // Shows the mesh of the loaded index again.
    void ReapplyMesh();

    // -1 before the first choice.
    int GetMeshNameIndex() const { return m_OldMeshNameIndex; }
    const IChangeMeshDef<N>* GetChangeMeshDef() const { return m_pChangeMeshDef; }
    // The flair of the candidate at the index; null outside the list.
    FlairEffectsDef<N>* GetFlairEffectsDef(int meshIndex) const;

    // "oldMeshNameIndex"; a loaded index is shown at once.
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum(static_cast<int32_t>(m_OldMeshNameIndex)); }

protected:
    virtual ~IChangeMesh() = default;

    // Loads and shows the mesh of the name.
    virtual void ChangeMesh(const wchar_t* meshName) = 0;
    // Drops everything taken from the old mesh, such as its flair effects.
    virtual void ReleaseMeshData() = 0;
    virtual void SetupMeshData(int /*meshIndex*/) {}
    virtual void OnBeforeMeshChange() {}

private:
    void ShowMesh(int meshIndex);

    const IChangeMeshDef<N>* m_pChangeMeshDef;
    int m_OldMeshNameIndex = -1;
};

} // namespace Yarv
