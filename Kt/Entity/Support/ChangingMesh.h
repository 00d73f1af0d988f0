#pragma once

#include "Kt/Entity/Entity.h"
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

} // namespace ChangingMesh

} // namespace Yarv
