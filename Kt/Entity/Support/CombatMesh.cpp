#include "Kt/Entity/Support/CombatMesh.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Interfaces/IMesh.h"

namespace Yarv::CombatMesh
{

Mesh* Acquire(const wchar_t* name)
{
    // A mesh system that is neither started nor a mock would keep the mesh past its own shut-down.
    return IMesh::AcquireMesh(name, true);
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
    IMesh::ReleaseMesh(pMesh);
}

float GetRadius(const Mesh* pMesh)
{
    return IMesh::GetBoundingRadius(pMesh);
}

} // namespace Yarv::CombatMesh
