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
    ISquadOwnerDefinition squadOwnerDef;
    IAttackerDefinition attackerDef;
    IWeaponOwnerDefinition weaponOwnerDef;
    int32_t baseCommandPoints = 0;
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

    // ISquadOwner. Placeholder: the module's readiness, its disabling buffs and its hangar research
    // decide whether it builds, with the hangar module; until its blocks are read it builds nothing.
    bool AreSquadsAvailable() const override { return true; }
    bool CanBuildSquads() const override { return false; }
    int GetCommandPoints() const override { return m_Def.baseCommandPoints; }
    float GetExtraFightersPerSquad() const override { return 0.0f; }

private:
    const PlanetModuleOrbit_HangarDefenseDef& m_Def;
};

} // namespace Yarv
