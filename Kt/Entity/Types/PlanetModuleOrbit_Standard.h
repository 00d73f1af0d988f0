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

class PlanetModuleOrbit_Standard : public PlanetModuleOrbit
{
public:
    explicit PlanetModuleOrbit_Standard(const PlanetModuleOrbit_StandardDef& def);
    ~PlanetModuleOrbit_Standard() override;
};

} // namespace Yarv
