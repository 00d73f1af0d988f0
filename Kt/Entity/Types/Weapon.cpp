/*
 * Implements the weapon entity as a thin shell: loading, saving and the checksum all go to its
 * IWeapon part.
 */
#include "Kt/Entity/Types/Weapon.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void WeaponDef::Load(Archive& archive) {}

void WeaponDef::Save(Archive& archive) const {}

Weapon::Weapon(const WeaponDef& def) : Entity(def), IArchive(this), ICheckSum(this), IWeapon(this) {}

Weapon::~Weapon() = default;

void Weapon::Load(Archive& archive)
{
    IWeapon::Load(archive);
}

void Weapon::Save(Archive& archive) const
{
    IWeapon::Save(archive);
}

uint32_t Weapon::GetCheckSum() const
{
    // The weapon part returns a checksum object, and ICheckSum wants its plain bits.
    return IWeapon::GetCheckSum().GetBits();
}

void Weapon::PrintCheckSum(File& file) const {}

} // namespace Yarv
