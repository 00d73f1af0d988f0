#pragma once

#include "Engine/Core/Core.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Yarv
{

class Entity;

// What a changing mesh shows: looping particle effects at its "Flair" points, and a one-shot effect
// when the mesh goes up or down. The simulation only says what to show; a game with a window
// installs a presenter, a headless game has none and stays silent. No presenter call changes
// simulation state.
class MeshEffectPresenter
{
public:
    virtual ~MeshEffectPresenter() = default;

    // Starts a looping particle effect attached to the entity at the mesh point, its clock ahead by
    // the start offset; the answer names it in the calls below (0 for none).
    virtual int StartFlairEffect(Entity& entity, const wchar_t* particleName, int meshPointIndex,
                                 float startOffset) = 0;
    virtual void AdvanceFlairEffect(int effect) = 0;
    virtual void StopFlairEffect(int effect) = 0;
    // A one-shot effect attached to the entity at its centre, facing its forward direction.
    virtual void PlayAttachedEffect(Entity& entity, const wchar_t* effectName) = 0;

    // A kept-alive particle effect at a build point of a factory that builds a ship (an empty name:
    // the default build effect); the answer names it in the calls below (0 for none). A presenter
    // that shows no build effects keeps these defaults.
    virtual int StartBuildEffect(Entity& /*entity*/, const wchar_t* /*particleName*/, int /*meshPointIndex*/)
    {
        return 0;
    }
    // Called every frame the factory is drawn; an effect not kept alive fades out by itself.
    virtual void KeepBuildEffectAlive(int /*effect*/) {}
    virtual void StopBuildEffect(int /*effect*/) {}
};

namespace MeshEffectPresentation
{

// Null (the default) for a headless game.
void SetPresenter(MeshEffectPresenter* pPresenter);
MeshEffectPresenter* GetPresenter();

// Calls onPoint(pointIndex, rest) for every point of the mesh whose name begins with the prefix,
// rest being the name after it, in point order. At most maxCount points are handed out; each point
// past them is logged, with the mesh and the rest, and skipped.
template <typename OnPoint>
void ForEachMeshPointNamed(const Mesh& mesh, const wchar_t* prefix, int maxCount, OnPoint&& onPoint)
{
    const int prefixLength = String::GetLength(prefix);
    int count = 0;
    for (int i = 0; i < mesh.GetNumMeshPoints(); ++i)
    {
        const wchar_t* const name = mesh.GetMeshPoint(i).m_DataString.GetText();
        if (String::Find(name, prefix) != name)
        {
            continue;
        }
        if (count >= maxCount)
        {
            LOG(L"*** No more room for a flair effect on mesh %s at point %s (at most %d).\n",
                mesh.GetData().fileName.GetText(), name, maxCount);
            continue;
        }
        onPoint(i, name + prefixLength);
        ++count;
    }
}

} // namespace MeshEffectPresentation

// The flair of one mesh, shared by every entity that shows it: which of its points carry which
// particle effect, found by the first entity that shows the mesh and forgotten when the last one
// lets go.
template <int N>
class FlairEffectsDef
{
public:
    struct EffectDef
    {
        int meshPointIndex = -1;
        FixedString<256> particleName;
    };

    int setupReferenceCount = 0;
    FixedVector<EffectDef, N> effectDefs;
};

// The looping particle effects at the "Flair" points of an entity's current mesh. Presentation
// only: never saved nor summed.
template <int N>
class FlairEffects
{
public:
    static constexpr const wchar_t* POINT_PREFIX = L"Flair";

    // Each effect's clock starts up to this many seconds ahead, so that equal ships do not flicker
    // in step.
    explicit FlairEffects(float maxStartOffset) : m_MaxStartOffset(maxStartOffset) {}
    ~FlairEffects() { Cleanup(); }

    FlairEffects(const FlairEffects&) = delete;
    FlairEffects& operator=(const FlairEffects&) = delete;

    // Takes the flair of the mesh (finding its points when no entity shows it yet) and starts its
    // effects on the entity; nothing while the mesh has no data.
    void Setup(FlairEffectsDef<N>& flairDef, Entity& entity, const Mesh* pMesh)
    {
        ASSERT_TEXT(m_pDef == nullptr, L"def == NULL");
        if (m_pDef != nullptr || pMesh == nullptr || !pMesh->GetData().isLoaded)
        {
            return;
        }
        m_pDef = &flairDef;
        if (flairDef.setupReferenceCount == 0)
        {
            ASSERT_TEXT(flairDef.effectDefs.Size() == 0, L"def->effectDefs.Size() == 0");
            flairDef.effectDefs.Clear();
            MeshEffectPresentation::ForEachMeshPointNamed(*pMesh, POINT_PREFIX, N,
                                                          [&flairDef](int pointIndex, const wchar_t* rest)
                                                          {
                                                              typename FlairEffectsDef<N>::EffectDef& effectDef =
                                                                  *flairDef.effectDefs.PushBackDefault();
                                                              effectDef.meshPointIndex = pointIndex;
                                                              effectDef.particleName = rest;
                                                          });
        }
        ++flairDef.setupReferenceCount;

        ASSERT_TEXT(m_Refs.Size() == 0, L"refs.Size() == 0");
        m_Refs.Clear();
        MeshEffectPresenter* const pPresenter = MeshEffectPresentation::GetPresenter();
        for (int i = 0; i < flairDef.effectDefs.Size(); ++i)
        {
            const typename FlairEffectsDef<N>::EffectDef& effectDef = flairDef.effectDefs[i];
            const float startOffset = g_Core.GetNonDeterministicRandomStream().GetFloat(0.0f, m_MaxStartOffset);
            m_Refs.PushBack(pPresenter != nullptr
                                ? pPresenter->StartFlairEffect(entity, effectDef.particleName.GetText(),
                                                               effectDef.meshPointIndex, startOffset)
                                : 0);
        }
    }

    void Update()
    {
        if (MeshEffectPresenter* const pPresenter = MeshEffectPresentation::GetPresenter())
        {
            for (int i = 0; i < m_Refs.Size(); ++i)
            {
                pPresenter->AdvanceFlairEffect(m_Refs[i]);
            }
        }
    }

    void Cleanup()
    {
        if (MeshEffectPresenter* const pPresenter = MeshEffectPresentation::GetPresenter())
        {
            for (int i = 0; i < m_Refs.Size(); ++i)
            {
                pPresenter->StopFlairEffect(m_Refs[i]);
            }
        }
        m_Refs.Clear();
        if (m_pDef == nullptr)
        {
            return;
        }
        --m_pDef->setupReferenceCount;
        ASSERT_TEXT(m_pDef->setupReferenceCount >= 0, L"def->setupReferenceCount >= 0");
        if (m_pDef->setupReferenceCount <= 0)
        {
            m_pDef->setupReferenceCount = 0;
            m_pDef->effectDefs.Clear();
        }
        m_pDef = nullptr;
    }

    bool IsSetUp() const { return m_pDef != nullptr; }
    int GetNumRunning() const { return m_Refs.Size(); }

private:
    FlairEffectsDef<N>* m_pDef = nullptr;
    FixedVector<int, N> m_Refs;
    float m_MaxStartOffset;
};

} // namespace Yarv
