#include "Kt/Entity/Types/Debris.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void DebrisDef::Load(Archive& archive) {}

void DebrisDef::Save(Archive& archive) const {}

Debris::Debris(const DebrisDef& def)
    : Entity(def), IArchive(this), IChild(this), ICheckSum(this), IDebris(this), IMesh(this), IOrbiter(this),
      IPlayerOwned(this), IRender(this), ISpatial(this), ISpatialModification(this)
{
}

Debris::~Debris() = default;

void Debris::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IOrbiter::Load(archive);
    IPlayerOwned::Read(archive);
}

void Debris::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IOrbiter::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Debris::GetCheckSum() const
{
    return (CheckSum(IPlayerOwned::GetCheckSum()) + IChild::GetCheckSum() + IOrbiter::GetCheckSum() +
            ISpatial::GetSpatialCheckSum(this))
        .GetBits();
}

void Debris::PrintCheckSum(File& file) const {}

} // namespace Yarv
