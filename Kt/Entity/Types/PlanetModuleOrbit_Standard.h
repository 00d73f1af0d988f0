#pragma once

#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_StandardDef : public PlanetModuleOrbitDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// The planet module standard entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
class PlanetModuleOrbit_Standard : public PlanetModuleOrbit
{
public:
    explicit PlanetModuleOrbit_Standard(const PlanetModuleOrbit_StandardDef& def);
    ~PlanetModuleOrbit_Standard() override;
};

} // namespace Yarv
