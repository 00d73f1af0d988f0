/*
 * Builds a cannon shell around a shared mesh and carries its state through saves and checksums.
 * The constructor acquires the mesh and sets up its flair, and the destructor undoes both. The
 * basis, shell, child and owner parts make up the saved state, and the same four go into the
 * checksum.
 */
#include "Kt/Entity/Types/CannonShell.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Support/ChangingMesh.h"
#include "Kt/Entity/Support/CombatMesh.h"

namespace Yarv
{

void CannonShellDef::Load(Archive& archive)
{
    // The four parts are read in the order Save writes them, so a change to one method needs the
    // same change in the other.
    cannonShellDef.Load(archive);
    userInterfaceDef.Load(archive);
    hudDef.Load(archive);
    renderDef.Load(archive);
}

void CannonShellDef::Save(Archive& archive) const
{
    cannonShellDef.Save(archive);
    userInterfaceDef.Save(archive);
    hudDef.Save(archive);
    renderDef.Save(archive);
}

CannonShell::CannonShell(const CannonShellDef& def)
    : Entity(def), IArchive(this), ICannonShell(this, &def.cannonShellDef), IChild(this), ICheckSum(this),
      IEmpireWindow(this), IHUD(this), IMainViewIcon(this), IMesh(this), IPlayerOwned(this),
      IRender(this, def.renderDef, 1), ISpatial(this), ISpatialModification(this), IUserInterface(this)
{
    m_pMesh = CombatMesh::Acquire(def.cannonShellDef.meshName.GetText());
    // The flair is set up from the mesh, so the mesh must be acquired first.
    ChangingMesh::SetupFixedFlair(*this, m_pMesh, m_FlairEffects, def.flairEffectsDef);
}

CannonShell::~CannonShell()
{
    // Teardown runs in reverse: the flair goes before the mesh it was set up from is released.
    m_FlairEffects.Cleanup();
    CombatMesh::Release(m_pMesh);
}

// The mesh data is read when first measured: reference entities never are.
float CannonShell::GetSpatialRadius() const
{
    // The radius comes from the mesh data, so loading has to come before measuring.
    CombatMesh::EnsureLoaded(m_pMesh);
    return CombatMesh::GetRadius(m_pMesh);
}

float CannonShell::GetMinZoomDistance() const
{
    // A radius of 10 and a multiplier of 4.5 keep the camera 45 away. The cast holds because the
    // constructor accepts no other kind of definition.
    return GetSpatialRadius() *
           static_cast<const CannonShellDef*>(GetEntityDef())->userInterfaceDef.minZoomDistanceMult;
}

// The basis is saved as "basis", unlike the other entity types' "Basis".
void CannonShell::Load(Archive& archive)
{
    archive.ReadBlock(L"basis", m_Basis);
    ICannonShell::Load(archive);
    IChild::Load(archive);
    IPlayerOwned::Read(archive);
}

void CannonShell::Save(Archive& archive) const
{
    archive.WriteBlock(L"basis", m_Basis);
    ICannonShell::Save(archive);
    IChild::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t CannonShell::GetCheckSum() const
{
    // The owner's checksum is wrapped in a CheckSum so that it can be added to the others.
    return (CheckSum::FromGalaxyBasis(m_Basis) + CheckSum(IPlayerOwned::GetCheckSum()) + ICannonShell::GetCheckSum() +
            IChild::GetCheckSum())
        .GetBits();
}

void CannonShell::PrintCheckSum(File& file) const
{
    file.Printf(L"CannonShell:%d\n", CheckSum(GetCheckSum()).GetValue());
}

bool CannonShell::IsIconVisibleToCamera(const MainViewIconCamera&) const
{
    return true;
}

bool CannonShell::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    const ICannonShellDefinition* const pDef = GetCannonShellDefinition();
    return GetUnitLayeredIconInfo(layer, pDef != nullptr ? pDef->mainViewIcon.GetText() : nullptr, false, info);
}

} // namespace Yarv
