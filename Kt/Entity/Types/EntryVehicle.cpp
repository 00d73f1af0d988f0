#include "Kt/Entity/Types/EntryVehicle.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void EntryVehicleDef::Load(Archive& archive) {}

void EntryVehicleDef::Save(Archive& archive) const {}

EntryVehicle::EntryVehicle(const EntryVehicleDef& def)
    : Entity(def), IArchive(this), IChild(this), ICheckSum(this), IEntryVehicle(this), ILinearVelocity(this),
      IMesh(this), IMove(this), IMovingSound(this), IRender(this), IRigidBody(this), IShipPhysics(this), ISpatial(this),
      ISpatialModification(this)
{
}

EntryVehicle::~EntryVehicle() = default;

void EntryVehicle::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IMove::Load(archive);
}

void EntryVehicle::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IMove::Save(archive);
}

uint32_t EntryVehicle::GetCheckSum() const
{
    return (CheckSum::FromGalaxyBasis(m_Basis) + IChild::GetCheckSum() + IMove::GetCheckSum()).GetBits();
}

void EntryVehicle::PrintCheckSum(File& file) const {}

} // namespace Yarv
