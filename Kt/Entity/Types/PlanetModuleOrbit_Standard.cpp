/*
 * A plain orbital module: it adds no keys, state or behaviour, and its definition's Load and Save
 * pass straight through to the base.
 */
#include "Kt/Entity/Types/PlanetModuleOrbit_Standard.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlanetModuleOrbit_StandardDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
}

void PlanetModuleOrbit_StandardDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
}

PlanetModuleOrbit_Standard::PlanetModuleOrbit_Standard(const PlanetModuleOrbit_StandardDef& def)
    : PlanetModuleOrbit(def)
{
}

PlanetModuleOrbit_Standard::~PlanetModuleOrbit_Standard() = default;

} // namespace Yarv
