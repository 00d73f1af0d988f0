/*
 * Keeps the build effects in step with the module's mesh and life: they are set up after a mesh
 * is, cleared before it changes, stopped at death and cleared again on destruction.
 */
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
    // The module's first mesh was chosen while only its base stood.
    InitBuildEffects();
}

PlanetModuleOrbit_ShipFactory::~PlanetModuleOrbit_ShipFactory()
{
    ClearBuildEffects();
}

void PlanetModuleOrbit_ShipFactory::PrintCheckSum(File& file) const
{
    PlanetModuleOrbit::PrintCheckSum(file);
    PrintBuildEffectHolderCheckSum(file);
}

void PlanetModuleOrbit_ShipFactory::OnDeath(Entity* pDealer)
{
    PlanetModuleOrbit::OnDeath(pDealer);
    StopBuildEffects();
}

void PlanetModuleOrbit_ShipFactory::SetupMeshData(int meshIndex)
{
    PlanetModuleOrbit::SetupMeshData(meshIndex);
    InitBuildEffects();
}

void PlanetModuleOrbit_ShipFactory::OnBeforeMeshChange()
{
    // Teardown runs in the reverse order of SetupMeshData, effects first and base last.
    ClearBuildEffects();
    PlanetModuleOrbit::OnBeforeMeshChange();
}

} // namespace Yarv
