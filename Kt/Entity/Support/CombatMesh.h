#pragma once

namespace Yarv
{

class Mesh;

// The meshes that combat entities take sizes and named points from, on the processor in every
// backend: a mesh is taken only when its file exists (or every mesh is a mock), so that a data set
// without a model leaves the entity without one instead of raising an error.
namespace CombatMesh
{

// The shared mesh of the name with one reference more; null without one.
Mesh* Acquire(const wchar_t* name);
// Reads the mesh's data now when the mesh system deferred it; for what the simulation takes from it.
void EnsureLoaded(const Mesh* pMesh);
// Drops the reference and clears the pointer.
void Release(Mesh*& pMesh);
// The mesh's bounding radius; 0 without a mesh.
float GetRadius(const Mesh* pMesh);

} // namespace CombatMesh

} // namespace Yarv
