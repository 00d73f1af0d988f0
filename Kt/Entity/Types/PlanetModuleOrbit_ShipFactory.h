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

// A planet module that builds the capital ships or frigates that its planet's queue holds, one at a time, and
// shows the one it builds at the build points of its mesh.
class PlanetModuleOrbit_ShipFactory : public PlanetModuleOrbit, public IBuildEffectHolder, public IShipBuilderFactory
{
public:
    explicit PlanetModuleOrbit_ShipFactory(const PlanetModuleOrbit_ShipFactoryDef& def);
    ~PlanetModuleOrbit_ShipFactory() override;

    const IBuildEffectHolder* GetIBuildEffectHolderPtr() const override { return this; }
    IBuildEffectHolder* GetIBuildEffectHolderPtr() override { return this; }
    const IShipBuilderFactory* GetIShipBuilderFactoryPtr() const override { return this; }
    IShipBuilderFactory* GetIShipBuilderFactoryPtr() override { return this; }

    // ICheckSum: the module's line, then the build effects' (which add nothing).
    void PrintCheckSum(File& file) const override;

    // IDamage: a dead factory builds nothing more, and the ship it was building is not drawn through
    // its explosion.
    void OnDeath(Entity* pDealer) override;

protected:
    // IChangeMesh: the build effects take the points of the new mesh after the module's parts did,
    // and let go of the old mesh before them.
    void SetupMeshData(int meshIndex) override;
    void OnBeforeMeshChange() override;
};

} // namespace Yarv
