/*
 * Gets and releases shared meshes through the global mesh system, and answers size questions so
 * that an entity or pointer without a mesh simply counts as radius 0.
 */
#include "Kt/Entity/Interfaces/IMesh.h"

#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Entity.h"

namespace Yarv
{

float IMesh::GetMeshRadius() const
{
    return GetBoundingRadius(GetMesh());
}

const Mesh* IMesh::GetEntityMesh(const Entity* pEntity)
{
    const IMesh* const pMesh = pEntity != nullptr ? pEntity->GetIMeshPtr() : nullptr;
    return pMesh != nullptr ? pMesh->GetMesh() : nullptr;
}

Mesh* IMesh::AcquireMesh(const wchar_t* name, bool isMissingAllowed)
{
    if (name == nullptr || name[0] == L'\0' || !(g_MeshSystem.IsStartedUp() || g_MeshSystem.IsMock()))
    {
        return nullptr;
    }
    // The file is looked for only when its absence is allowed. Otherwise, or with a mock system,
    // the name goes straight to GetMesh.
    if (isMissingAllowed && !g_MeshSystem.IsMock() && !g_MeshSystem.DoesMeshFileExist(name))
    {
        return nullptr;
    }
    return g_MeshSystem.GetMesh(name, Mesh::TextureLoadInfo());
}

void IMesh::ReleaseMesh(Mesh*& pMesh)
{
    if (pMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(pMesh);
        pMesh = nullptr;
    }
}

float IMesh::GetBoundingRadius(const Mesh* pMesh)
{
    return pMesh != nullptr ? pMesh->GetData().BoundingRadius : 0.0f;
}

} // namespace Yarv
