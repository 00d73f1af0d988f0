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
};

// The planet module refinery entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
class PlanetModuleOrbit_Refinery : public PlanetModuleOrbit, public IRefinery
{
public:
    explicit PlanetModuleOrbit_Refinery(const PlanetModuleOrbit_RefineryDef& def);
    ~PlanetModuleOrbit_Refinery() override;

    const IRefinery* GetIRefineryPtr() const override { return this; }
    IRefinery* GetIRefineryPtr() override { return this; }
};

} // namespace Yarv
