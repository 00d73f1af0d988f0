#include "Kt/Entity/Types/PlanetModuleOrbit_WeaponDefense.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_WeaponDefenseDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
}

void PlanetModuleOrbit_WeaponDefenseDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
}

PlanetModuleOrbit_WeaponDefense::PlanetModuleOrbit_WeaponDefense(const PlanetModuleOrbit_WeaponDefenseDef& def)
    : PlanetModuleOrbit(def), IAttacker(this, &def.attackerDef, false), IWeaponOwner(this, &def.weaponOwnerDef)
{
}

PlanetModuleOrbit_WeaponDefense::~PlanetModuleOrbit_WeaponDefense() = default;

} // namespace Yarv
