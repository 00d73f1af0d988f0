#include "Kt/Entity/Types/CannonShell.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void CannonShellDef::Load(Archive& archive) {}

void CannonShellDef::Save(Archive& archive) const {}

CannonShell::CannonShell(const CannonShellDef& def)
    : Entity(def), IArchive(this), ICannonShell(this), IChild(this), ICheckSum(this), IEmpireWindow(this), IHUD(this),
      IMainViewIcon(this), IMesh(this), IPlayerOwned(this), IRender(this), ISpatial(this), ISpatialModification(this),
      IUserInterface(this)
{
}

CannonShell::~CannonShell() = default;

void CannonShell::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IPlayerOwned::Read(archive);
}

void CannonShell::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t CannonShell::GetCheckSum() const
{
    return (CheckSum::FromGalaxyBasis(m_Basis) + CheckSum(IPlayerOwned::GetCheckSum()) + IChild::GetCheckSum())
        .GetBits();
}

void CannonShell::PrintCheckSum(File& file) const {}

} // namespace Yarv
