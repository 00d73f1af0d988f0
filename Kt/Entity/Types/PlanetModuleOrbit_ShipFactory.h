#pragma once

#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IShipBuilderFactory.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_ShipFactoryDef : public PlanetModuleOrbitDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The planet module ship factory entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
class PlanetModuleOrbit_ShipFactory : public PlanetModuleOrbit, public IBuildEffectHolder, public IShipBuilderFactory
{
public:
    explicit PlanetModuleOrbit_ShipFactory(const PlanetModuleOrbit_ShipFactoryDef& def);
    ~PlanetModuleOrbit_ShipFactory() override;

    const IBuildEffectHolder* GetIBuildEffectHolderPtr() const override { return this; }
    IBuildEffectHolder* GetIBuildEffectHolderPtr() override { return this; }
    const IShipBuilderFactory* GetIShipBuilderFactoryPtr() const override { return this; }
    IShipBuilderFactory* GetIShipBuilderFactoryPtr() override { return this; }
};

} // namespace Yarv
