#include "Kt/Entity/Types/Fighter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void FighterDef::Load(Archive& archive) {}

void FighterDef::Save(Archive& archive) const {}

Fighter::Fighter(const FighterDef& def)
    : Entity(def), IArchive(this), IAttacker(this), IBuffContainer(this), IChild(this), ICheckSum(this), IDamage(this),
      IHUD(this), ILinearVelocity(this), IMesh(this), IMove(this), IMovingSound(this), IPlayerOwned(this),
      IRender(this), IRigidBody(this), IShipPhysics(this), ISpatial(this), ISpatialModification(this), IFighter(this),
      IUserInterface(this), IWeaponOwner(this)
{
}

Fighter::~Fighter() = default;

void Fighter::Load(Archive& archive)
{
    IBuffContainer::Load(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IChild::Load(archive);
    IMove::Load(archive);
    IPlayerOwned::Read(archive);
}

void Fighter::Save(Archive& archive) const
{
    IBuffContainer::Save(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IChild::Save(archive);
    IMove::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Fighter::GetCheckSum() const
{
    return (IBuffContainer::GetCheckSum() + CheckSum::FromGalaxyBasis(m_Basis) + CheckSum(IPlayerOwned::GetCheckSum()) +
            IChild::GetCheckSum() + IMove::GetCheckSum())
        .GetBits();
}

void Fighter::PrintCheckSum(File& file) const {}

} // namespace Yarv
