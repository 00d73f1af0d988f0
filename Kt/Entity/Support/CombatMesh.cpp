#include "Kt/Entity/Support/CombatMesh.h"

#include "Engine/Render/Mesh/MeshSystem.h"

namespace Yarv::CombatMesh
{

Mesh* Acquire(const wchar_t* name)
{
    if (name == nullptr || name[0] == 0)
    {
        return nullptr;
    }
    if (!g_MeshSystem.IsMock() && !g_MeshSystem.DoesMeshFileExist(name))
    {
        return nullptr;
    }
    return g_MeshSystem.GetMesh(name, Mesh::TextureLoadInfo());
}

void EnsureLoaded(const Mesh* pMesh)
{
    // Reading data the system deferred changes no meaning of the mesh, only when it is read.
    if (pMesh != nullptr && !pMesh->GetData().isLoaded && !pMesh->HasLoadFailed())
    {
        const_cast<Mesh*>(pMesh)->LoadData();
    }
}

void Release(Mesh*& pMesh)
{
    if (pMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(pMesh);
        pMesh = nullptr;
    }
}

float GetRadius(const Mesh* pMesh)
{
    return pMesh != nullptr ? pMesh->GetData().BoundingRadius : 0.0f;
}

} // namespace Yarv::CombatMesh
