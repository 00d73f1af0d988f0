#pragma once

#include "Kt/Entity/Interfaces/IRefinery.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_RefineryDef : public PlanetModuleOrbitDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IRefineryDef refinery;
};

// A planet module that draws metal and crystal from nearby extractors through its cargo ships.
class PlanetModuleOrbit_Refinery : public PlanetModuleOrbit, public IRefinery
{
public:
    explicit PlanetModuleOrbit_Refinery(const PlanetModuleOrbit_RefineryDef& def);
    ~PlanetModuleOrbit_Refinery() override;

    const IRefinery* GetIRefineryPtr() const override { return this; }
    IRefinery* GetIRefineryPtr() override { return this; }

    // IArchive, ICheckSum
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;
};

} // namespace Yarv
