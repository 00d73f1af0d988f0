#pragma once

#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_WeaponDefenseDef : public PlanetModuleOrbitDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IAttackerDefinition attackerDef;
    IWeaponOwnerDefinition weaponOwnerDef;
};

// The planet module weapon defense entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
class PlanetModuleOrbit_WeaponDefense : public PlanetModuleOrbit, public IAttacker, public IWeaponOwner
{
public:
    explicit PlanetModuleOrbit_WeaponDefense(const PlanetModuleOrbit_WeaponDefenseDef& def);
    ~PlanetModuleOrbit_WeaponDefense() override;

    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const IWeaponOwner* GetIWeaponOwnerPtr() const override { return this; }
    IWeaponOwner* GetIWeaponOwnerPtr() override { return this; }
};

} // namespace Yarv
