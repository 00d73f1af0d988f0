#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

class Mesh;

// The four mesh steps that the entity types which change their mesh share (IChangeMesh). Besides
// the mesh itself an entity takes from it the firing points of its weapons, the points its bombs
// start from and its flair: they are let go before a mesh change and taken from the new mesh after.
namespace ChangingMesh
{

// Drops the mesh held (if any) and takes the named one.
void Change(Mesh*& pMesh, const wchar_t* meshName);
void Release(Mesh*& pMesh);
// The bombing points are taken again when the next bomb falls.
void AttachPoints(Entity& entity, const Mesh* pMesh);
void DetachPoints(Entity& entity);

// After a change: the points, and the flair of the new mesh.
template <int N>
void Setup(Entity& entity, const Mesh* pMesh, FlairEffects<N>& flair, FlairEffectsDef<N>* pFlairDef)
{
    AttachPoints(entity, pMesh);
    if (pFlairDef != nullptr)
    {
        flair.Setup(*pFlairDef, entity, pMesh);
    }
}

// Before a change, and before the entity goes.
template <int N>
void Detach(Entity& entity, FlairEffects<N>& flair)
{
    DetachPoints(entity);
    flair.Cleanup();
}

// A mesh that never changes: its flair starts with the entity. Only a game that shows effects reads
// the mesh for it; a headless one leaves it unread.
template <int N>
void SetupFixedFlair(Entity& entity, const Mesh* pMesh, FlairEffects<N>& flair, FlairEffectsDef<N>& flairDef)
{
    if (MeshEffectPresentation::GetPresenter() == nullptr || pMesh == nullptr)
    {
        return;
    }
    CombatMesh::EnsureLoaded(pMesh);
    flair.Setup(flairDef, entity, pMesh);
}

} // namespace ChangingMesh

} // namespace Yarv
