/*
 * Adds a trade part to an orbital planet module. The definition loads the trade block and the base
 * income rate; the constructor hands the block to the trade part, and the overrides answer that
 * part's questions. Loading, saving and summing take the module first, then the trade part.
 */
#include "Kt/Entity/Types/PlanetModuleOrbit_TradePort.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_TradePortDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
    tradePort.Load(archive);
    archive.ReadFloat(L"baseTradeIncomeRate", baseTradeIncomeRate);
}

void PlanetModuleOrbit_TradePortDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
    tradePort.Save(archive);
    archive.WriteFloat(L"baseTradeIncomeRate", baseTradeIncomeRate);
}

PlanetModuleOrbit_TradePort::PlanetModuleOrbit_TradePort(const PlanetModuleOrbit_TradePortDef& def)
    : PlanetModuleOrbit(def), ITradePort(this, def.tradePort)
{
}

PlanetModuleOrbit_TradePort::~PlanetModuleOrbit_TradePort() = default;

float PlanetModuleOrbit_TradePort::GetBaseTradeIncomeRate() const
{
    // The cast is unchecked and rests on the constructor, which accepts only this kind of
    // definition.
    return static_cast<const PlanetModuleOrbit_TradePortDef*>(GetEntityDef())->baseTradeIncomeRate;
}

bool PlanetModuleOrbit_TradePort::IsTradeActive() const
{
    // Trade counts as running whenever the module's build-over-time part is active.
    return IBuildOverTime::IsActive();
}

void PlanetModuleOrbit_TradePort::Load(Archive& archive)
{
    PlanetModuleOrbit::Load(archive);
    ITradePort::LoadTradePort(archive);
}

void PlanetModuleOrbit_TradePort::Save(Archive& archive) const
{
    PlanetModuleOrbit::Save(archive);
    ITradePort::SaveTradePort(archive);
}

uint32_t PlanetModuleOrbit_TradePort::GetCheckSum() const
{
    return PlanetModuleOrbit::GetCheckSum() + ITradePort::GetTradePortCheckSum();
}

} // namespace Yarv
