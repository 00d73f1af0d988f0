#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Mesh;

// The mesh drawn as a shield-carrying entity's shield bubble: its name (empty for none) and whether
// it is drawn.
class IShieldDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> shieldMeshName;
    bool renderShield = true;
};

// The shield bubble of an entity. The mesh is made with the entity, from the mesh system's data on
// the processor in every game, headless or drawn, so its size (where shield hits and impacts on a
// shielded planet land) is the same in both; only drawing it puts it on a graphics device. It is
// released with the entity.
class IShield : public EntityInterface
{
public:
    // A type whose definition holds no shield block answers no shield mesh.
    explicit IShield(Entity* pOwner, const IShieldDefinition* pDefinition = nullptr)
        : EntityInterface(pOwner), m_pDefinition(pDefinition)
    {
        CreateShieldMesh();
    }

    const IShieldDefinition* GetShieldDefinition() const { return m_pDefinition; }
    void CreateShieldMesh();
    void ReleaseShieldMesh();
    const Mesh* GetShieldMesh() const { return m_pShieldMesh; }
    // The bounding radius of the shield mesh; 0 without one.
    float GetShieldRadius() const;
    bool IsShieldRendered() const { return m_pDefinition != nullptr && m_pDefinition->renderShield; }

protected:
    virtual ~IShield();

private:
    bool HasShieldMeshName() const;

    const IShieldDefinition* m_pDefinition;
    Mesh* m_pShieldMesh = nullptr;
};

} // namespace Yarv
