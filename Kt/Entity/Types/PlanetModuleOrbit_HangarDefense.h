#pragma once

#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_HangarDefenseDef : public PlanetModuleOrbitDef
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Placeholder: the squad types, weapon, command point and attacker blocks are read with the
    // hangars.
    IAttackerDefinition attackerDef;
    IWeaponOwnerDefinition weaponOwnerDef;
};

// The planet module hangar defense entity, in its frame only so far: its parts answer their accessors, and it saves
// and sums its owner. Its behaviour arrives with its interfaces.
class PlanetModuleOrbit_HangarDefense : public PlanetModuleOrbit,
                                        public IAttacker,
                                        public ISquadOwner,
                                        public IWeaponOwner
{
public:
    explicit PlanetModuleOrbit_HangarDefense(const PlanetModuleOrbit_HangarDefenseDef& def);
    ~PlanetModuleOrbit_HangarDefense() override;

    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const ISquadOwner* GetISquadOwnerPtr() const override { return this; }
    ISquadOwner* GetISquadOwnerPtr() override { return this; }
    const IWeaponOwner* GetIWeaponOwnerPtr() const override { return this; }
    IWeaponOwner* GetIWeaponOwnerPtr() override { return this; }
};

} // namespace Yarv
