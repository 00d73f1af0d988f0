/*
 * Builds an asteroid whose look, size and extractor point come from one mesh, chosen by the index
 * that its asteroid part keeps. The constructor picks a mesh for the starting index, and Load
 * picks again once the saved index is read. The spatial radius follows the mesh, while the basis
 * and the owner, parent and asteroid parts supply the saved and summed state.
 */
#include "Kt/Entity/Types/ResourceAsteroid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Support/CombatMesh.h"

namespace Yarv
{

void ResourceAsteroidDef::Load(Archive& archive)
{
    asteroid.Load(archive);
}

void ResourceAsteroidDef::Save(Archive& archive) const
{
    asteroid.Save(archive);
}

ResourceAsteroid::ResourceAsteroid(const ResourceAsteroidDef& def)
    : Entity(def), IArchive(this), IChild(this), ICheckSum(this), ICollidable(this), IEmpireWindow(this), IHUD(this),
      IMainViewIcon(this), IMesh(this), IPing(this), IPlayerOwned(this), IRender(this),
      IResourceAsteroid(this, def.asteroid), ISpatial(this), ISpatialModification(this), IUserInterface(this)
{
    ChangeMesh();
}

ResourceAsteroid::~ResourceAsteroid()
{
    CombatMesh::Release(m_pMesh);
}

float ResourceAsteroid::GetSpatialRadius() const
{
    // Without a mesh the asteroid has no size.
    return m_pMesh != nullptr ? m_pMesh->GetData().BoundingRadius : 0.0f;
}

void ResourceAsteroid::ChangeMesh()
{
    // The radius is derived from the mesh, so the spatial part is told that the size changes with
    // it.
    ISpatial::NoteSizeChange();
    CombatMesh::Release(m_pMesh);
    const IResourceAsteroidDef& definition = IResourceAsteroid::GetDefinition();
    const int index = IResourceAsteroid::GetMeshNameIndex();
    // With three mesh names, 0 to 2 pass, while -1 or 3 returns before the list is indexed.
    if (index < 0 || index >= definition.meshNames.Size())
    {
        return;
    }
    const wchar_t* const name = definition.meshNames[index].GetText();
    m_pMesh = CombatMesh::Acquire(name);
    CombatMesh::EnsureLoaded(m_pMesh);
    // A look without an extractor point is kept and only reported, by the name of its mesh.
    if (m_pMesh != nullptr && IResourceAsteroid::FindExtractorPoint(*m_pMesh) == -1)
    {
        LOG(L"*** Resource Asteroid has no extractor mesh point: %s\n", name);
    }
}

// The empire-window part takes its place after the parent link once it gains state.
void ResourceAsteroid::Load(Archive& archive)
{
    archive.ReadBlock(L"basis", m_Basis);
    IChild::Load(archive);
    IPlayerOwned::Read(archive);
    IResourceAsteroid::Read(archive);
    // The save names the look.
    ChangeMesh();
}

void ResourceAsteroid::Save(Archive& archive) const
{
    archive.WriteBlock(L"basis", m_Basis);
    IChild::Save(archive);
    IPlayerOwned::Write(archive);
    IResourceAsteroid::Write(archive);
}

uint32_t ResourceAsteroid::GetCheckSum() const
{
    return CheckSum::FromGalaxyBasis(m_Basis).GetBits() + IPlayerOwned::GetCheckSum() +
           IChild::GetCheckSum().GetBits() + IResourceAsteroid::GetCheckSum();
}

void ResourceAsteroid::PrintCheckSum(File& file) const {}

bool ResourceAsteroid::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // The icon shows while the asteroid is free; a standing extractor hides it.
    return GetExtractor() == nullptr && IsIconVisible(camera, true, false);
}

bool ResourceAsteroid::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    return GetUnitLayeredIconInfo(layer, IResourceAsteroid::GetDefinition().mainViewIcon.GetText(), false, info);
}

} // namespace Yarv
