/*
 * Joins the refinery part to the orbital module base. Definition, saved state and checksum each
 * take the base's share first and the refinery's after it.
 */
#include "Kt/Entity/Types/PlanetModuleOrbit_Refinery.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_RefineryDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
    refinery.Load(archive);
}

void PlanetModuleOrbit_RefineryDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
    refinery.Save(archive);
}

PlanetModuleOrbit_Refinery::PlanetModuleOrbit_Refinery(const PlanetModuleOrbit_RefineryDef& def)
    : PlanetModuleOrbit(def), IRefinery(this, def.refinery)
{
}

PlanetModuleOrbit_Refinery::~PlanetModuleOrbit_Refinery() = default;

void PlanetModuleOrbit_Refinery::Load(Archive& archive)
{
    PlanetModuleOrbit::Load(archive);
    // Reads on from where the base stopped, so this order has to match Save.
    IRefinery::LoadRefinery(archive);
}

void PlanetModuleOrbit_Refinery::Save(Archive& archive) const
{
    PlanetModuleOrbit::Save(archive);
    IRefinery::SaveRefinery(archive);
}

uint32_t PlanetModuleOrbit_Refinery::GetCheckSum() const
{
    // State that only the refinery holds reaches the module's checksum through this second term.
    return PlanetModuleOrbit::GetCheckSum() + IRefinery::GetRefineryCheckSum();
}

} // namespace Yarv
