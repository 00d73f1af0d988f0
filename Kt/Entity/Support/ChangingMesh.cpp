/*
 * Swaps the mesh an entity holds and keeps the points taken from it in step. A caller runs
 * DetachPoints while the old mesh is still held, then Change, then AttachPoints with the new
 * pointer.
 */
#include "Kt/Entity/Support/ChangingMesh.h"

#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/CombatMesh.h"

namespace Yarv::ChangingMesh
{

void Change(Mesh*& pMesh, const wchar_t* meshName)
{
    // The entity's size may change with its mesh.
    ISpatial::NoteSizeChange();
    CombatMesh::Release(pMesh);
    pMesh = CombatMesh::Acquire(meshName);
}

void Release(Mesh*& pMesh)
{
    CombatMesh::Release(pMesh);
}

void AttachPoints(Entity& entity, const Mesh* pMesh)
{
    // The mesh data may still be deferred here, and the weapon points below are taken from it.
    CombatMesh::EnsureLoaded(pMesh);
    IWeaponOwner* const pWeapons = entity.GetIWeaponOwnerPtr();
    // An owner whose weapons are not set up yet is passed over.
    if (pWeapons != nullptr && pWeapons->IsWeaponOwnerSetUp())
    {
        pWeapons->SetUpMeshWeaponPoints();
    }
}

void DetachPoints(Entity& entity)
{
    if (IWeaponOwner* const pWeapons = entity.GetIWeaponOwnerPtr())
    {
        pWeapons->ReleaseMeshWeaponPoints();
    }
    if (IBombPlanet* const pBomber = entity.GetIBombPlanetPtr())
    {
        pBomber->ReleaseBombPoints();
    }
}

} // namespace Yarv::ChangingMesh
