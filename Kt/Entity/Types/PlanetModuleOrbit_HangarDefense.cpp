#include "Kt/Entity/Types/PlanetModuleOrbit_HangarDefense.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_HangarDefenseDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
}

void PlanetModuleOrbit_HangarDefenseDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
}

PlanetModuleOrbit_HangarDefense::PlanetModuleOrbit_HangarDefense(const PlanetModuleOrbit_HangarDefenseDef& def)
    : PlanetModuleOrbit(def), IAttacker(this, &def.attackerDef, false), ISquadOwner(this, &def.squadOwnerDef),
      IWeaponOwner(this, &def.weaponOwnerDef), m_Def(def)
{
}

PlanetModuleOrbit_HangarDefense::~PlanetModuleOrbit_HangarDefense() = default;

} // namespace Yarv
