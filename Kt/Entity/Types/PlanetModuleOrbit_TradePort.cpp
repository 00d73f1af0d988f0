#include "Kt/Entity/Types/PlanetModuleOrbit_TradePort.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_TradePortDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
}

void PlanetModuleOrbit_TradePortDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
}

PlanetModuleOrbit_TradePort::PlanetModuleOrbit_TradePort(const PlanetModuleOrbit_TradePortDef& def)
    : PlanetModuleOrbit(def), ITradePort(this)
{
}

PlanetModuleOrbit_TradePort::~PlanetModuleOrbit_TradePort() = default;

} // namespace Yarv
