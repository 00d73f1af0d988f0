#pragma once

#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_TradePortDef : public PlanetModuleOrbitDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The planet module trade port entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
class PlanetModuleOrbit_TradePort : public PlanetModuleOrbit, public ITradePort
{
public:
    explicit PlanetModuleOrbit_TradePort(const PlanetModuleOrbit_TradePortDef& def);
    ~PlanetModuleOrbit_TradePort() override;

    const ITradePort* GetITradePortPtr() const override { return this; }
    ITradePort* GetITradePortPtr() override { return this; }
};

} // namespace Yarv
