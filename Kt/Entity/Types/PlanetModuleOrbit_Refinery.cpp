#include "Kt/Entity/Types/PlanetModuleOrbit_Refinery.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_RefineryDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
}

void PlanetModuleOrbit_RefineryDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
}

PlanetModuleOrbit_Refinery::PlanetModuleOrbit_Refinery(const PlanetModuleOrbit_RefineryDef& def)
    : PlanetModuleOrbit(def), IRefinery(this)
{
}

PlanetModuleOrbit_Refinery::~PlanetModuleOrbit_Refinery() = default;

} // namespace Yarv
