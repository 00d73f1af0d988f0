/*
 * Declares the trade port definition, which stores the trade block and a base income rate, and the
 * entity that joins an orbital module to a trade part. The entity reads its rate from the
 * definition through the base entity.
 */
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

    ITradePortDefinition tradePort;
    float baseTradeIncomeRate = 0.0f;
};

// A planet module that earns its owner credits through its cargo ships.
class PlanetModuleOrbit_TradePort : public PlanetModuleOrbit, public ITradePort
{
public:
    explicit PlanetModuleOrbit_TradePort(const PlanetModuleOrbit_TradePortDef& def);
    ~PlanetModuleOrbit_TradePort() override;

    // Answers with the object itself, so callers must not delete what they receive.
    const ITradePort* GetITradePortPtr() const override { return this; }
    ITradePort* GetITradePortPtr() override { return this; }

    // ITradePort
    float GetBaseTradeIncomeRate() const override;
    bool IsTradeActive() const override;

    // IArchive, ICheckSum
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;
};

} // namespace Yarv
