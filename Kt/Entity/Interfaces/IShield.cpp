/*
 * Loads and saves the two settings of a shield bubble and holds the one mesh an entity shows it
 * with. The mesh is acquired through IMesh when the definition names one and is handed back on
 * release or destruction. In between, GetShieldRadius gives its size to the rest of the game, or 0
 * while no mesh is held.
 */
#include "Kt/Entity/Interfaces/IShield.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Interfaces/IMesh.h"

namespace Yarv
{

void IShieldDefinition::Load(Archive& archive)
{
    archive.ReadString(L"ShieldMeshName", shieldMeshName.GetText(), decltype(shieldMeshName)::BUFFER_SIZE);
    archive.ReadBool(L"renderShield", renderShield);
}

void IShieldDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"ShieldMeshName", shieldMeshName.GetText(), decltype(shieldMeshName)::BUFFER_SIZE);
    archive.WriteBool(L"renderShield", renderShield);
}

IShield::~IShield()
{
    IMesh::ReleaseMesh(m_pShieldMesh);
}

bool IShield::HasShieldMeshName() const
{
    // The definition is null for a type without a shield block, so it is tested before the name is
    // read.
    return m_pDefinition != nullptr && m_pDefinition->shieldMeshName.GetText()[0] != 0;
}

void IShield::CreateShieldMesh()
{
    if (!HasShieldMeshName())
    {
        return;
    }
    ASSERT_TEXT(m_pShieldMesh == nullptr, L"m_pShieldMesh == NULL");
    // A second call keeps the mesh already held, since acquiring another would overwrite the only
    // pointer to it.
    if (m_pShieldMesh != nullptr)
    {
        return;
    }
    // Shield meshes load with no texture: the bubble takes its owner's shield colour. Without the
    // mesh system (tools, some tests) entities go without meshes, the shield's as the hull's.
    const bool hasMeshSystem = g_MeshSystem.IsStartedUp() || g_MeshSystem.IsMock();
    m_pShieldMesh = IMesh::AcquireMesh(m_pDefinition->shieldMeshName.GetText(), false);
    ASSERT_TEXT(!hasMeshSystem || m_pShieldMesh != nullptr, L"m_pShieldMesh != NULL");
    ASSERT_TEXT(m_pShieldMesh == nullptr || !m_pShieldMesh->HasAnyTextureFileName(),
                L"!mesh->GetData().HasAnyTextures()");
}

void IShield::ReleaseShieldMesh()
{
    if (!HasShieldMeshName())
    {
        return;
    }
    IMesh::ReleaseMesh(m_pShieldMesh);
}

float IShield::GetShieldRadius() const
{
    return m_pShieldMesh != nullptr ? m_pShieldMesh->GetData().BoundingRadius : 0.0f;
}

} // namespace Yarv
