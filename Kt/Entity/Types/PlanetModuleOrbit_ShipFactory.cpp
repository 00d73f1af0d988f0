#include "Kt/Entity/Types/PlanetModuleOrbit_ShipFactory.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_ShipFactoryDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
}

void PlanetModuleOrbit_ShipFactoryDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
}

PlanetModuleOrbit_ShipFactory::PlanetModuleOrbit_ShipFactory(const PlanetModuleOrbit_ShipFactoryDef& def)
    : PlanetModuleOrbit(def), IBuildEffectHolder(this), IShipBuilderFactory(this)
{
}

PlanetModuleOrbit_ShipFactory::~PlanetModuleOrbit_ShipFactory() = default;

} // namespace Yarv
