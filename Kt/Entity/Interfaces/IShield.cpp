#include "Kt/Entity/Interfaces/IShield.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/MeshSystem.h"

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
    if (m_pShieldMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(m_pShieldMesh);
        m_pShieldMesh = nullptr;
    }
}

bool IShield::HasShieldMeshName() const
{
    return m_pDefinition != nullptr && m_pDefinition->shieldMeshName.GetText()[0] != 0;
}

void IShield::CreateShieldMesh()
{
    if (!HasShieldMeshName())
    {
        return;
    }
    ASSERT_TEXT(m_pShieldMesh == nullptr, L"m_pShieldMesh == NULL");
    if (m_pShieldMesh != nullptr)
    {
        return;
    }
    m_pShieldMesh = g_MeshSystem.GetMesh(m_pDefinition->shieldMeshName.GetText(), Mesh::TextureLoadInfo());
    ASSERT_TEXT(m_pShieldMesh != nullptr, L"m_pShieldMesh != NULL");
}

void IShield::ReleaseShieldMesh()
{
    if (!HasShieldMeshName())
    {
        return;
    }
    ASSERT_TEXT(m_pShieldMesh != nullptr, L"m_pShieldMesh != NULL");
    if (m_pShieldMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(m_pShieldMesh);
        m_pShieldMesh = nullptr;
    }
}

float IShield::GetShieldRadius() const
{
    return m_pShieldMesh != nullptr ? m_pShieldMesh->GetData().BoundingRadius : 0.0f;
}

} // namespace Yarv
