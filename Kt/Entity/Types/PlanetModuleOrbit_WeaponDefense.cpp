/*
 * Combines an orbital module with an attacker part and a weapon owner part, each set up from its
 * own block of the definition. Loading and saving walk module, attacker and weapons in the same
 * order, so a change to one needs its match in the other. Weapons are destroyed both on release
 * and in the destructor, with different flags.
 */
#include "Kt/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"

namespace Yarv
{

void PlanetModuleOrbit_WeaponDefenseDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
    attackerDef.Load(archive);
    weaponOwnerDef.Load(archive);
}

void PlanetModuleOrbit_WeaponDefenseDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
    attackerDef.Save(archive);
    weaponOwnerDef.Save(archive);
}

PlanetModuleOrbit_WeaponDefense::PlanetModuleOrbit_WeaponDefense(const PlanetModuleOrbit_WeaponDefenseDef& def)
    : PlanetModuleOrbit(def), IAttacker(this, &def.attackerDef, false), IWeaponOwner(this, &def.weaponOwnerDef)
{
}

PlanetModuleOrbit_WeaponDefense::~PlanetModuleOrbit_WeaponDefense()
{
    // A reference entity keeps weapons of its own; a galaxy's module released them already.
    DestroyWeapons(false);
}

void PlanetModuleOrbit_WeaponDefense::Load(Archive& archive)
{
    PlanetModuleOrbit::Load(archive);
    IAttacker::Load(archive);
    IWeaponOwner::Load(archive);
}

void PlanetModuleOrbit_WeaponDefense::Save(Archive& archive) const
{
    PlanetModuleOrbit::Save(archive);
    IAttacker::Save(archive);
    IWeaponOwner::Save(archive);
}

uint32_t PlanetModuleOrbit_WeaponDefense::GetCheckSum() const
{
    // Wrapping the first term makes the additions work on CheckSum values; GetBits returns the
    // plain 32 bits.
    return (CheckSum(PlanetModuleOrbit::GetCheckSum()) + IAttacker::GetCheckSum() + IWeaponOwner::GetCheckSum())
        .GetBits();
}

void PlanetModuleOrbit_WeaponDefense::OnRelease()
{
    PlanetModuleOrbit::OnRelease();
    DestroyWeapons(true);
}

} // namespace Yarv
