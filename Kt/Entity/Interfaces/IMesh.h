#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Render/MeshVisibilityHelper.h"

namespace Yarv
{

class Mesh;

// The mesh of an entity as the simulation sees it: its size, its bounding box and its named
// points, read on the processor in every backend. The entity type keeps the mesh and answers here.
class IMesh : public EntityInterface
{
public:
    explicit IMesh(Entity* pOwner) : EntityInterface(pOwner) {}

    // The mesh the entity shows; null while it has none.
    virtual const Mesh* GetMesh() const { return nullptr; }
    // The bounding radius of the mesh; 0 without one.
    virtual float GetMeshRadius() const;
    // Drawn in place of the mesh by a camera that sees the entity while it has none. Most entities
    // then draw nothing: without the mesh system (tools, tests) every entity goes without a mesh.
    virtual void RenderWithoutMesh(int cameraID) {}

    // False once the entity's death explosion has hidden it: it is no longer drawn, while its mesh
    // still gives its size and points to the simulation.
    virtual bool IsMeshVisible() const { return true; }

    static const Mesh* GetEntityMesh(const Entity* pEntity);

    // The shared mesh of the name with one reference more, when the mesh system runs (a tool or a
    // test without it builds entities without meshes). A name with no mesh file is reported unless
    // isMissingAllowed, and gives null.
    static Mesh* AcquireMesh(const wchar_t* name, bool isMissingAllowed);
    // Drops the reference and nulls the pointer; nothing for null.
    static void ReleaseMesh(Mesh*& pMesh);
    static float GetBoundingRadius(const Mesh* pMesh);

    // Whether each camera draws the entity as a mesh; drawing state, never saved nor summed.
    MeshVisibilityHelper& GetMeshVisibility() { return m_MeshVisibility; }
    const MeshVisibilityHelper& GetMeshVisibility() const { return m_MeshVisibility; }

protected:
    virtual ~IMesh() = default;

private:
    MeshVisibilityHelper m_MeshVisibility;
};

} // namespace Yarv
