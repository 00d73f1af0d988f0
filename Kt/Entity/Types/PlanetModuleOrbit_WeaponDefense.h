#pragma once

#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"

namespace Yarv
{

class PlanetModuleOrbit_WeaponDefenseDef : public PlanetModuleOrbitDef
{
public:
    // The module's own keys, then the attacker block and the weapon blocks.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IAttackerDefinition attackerDef;
    IWeaponOwnerDefinition weaponOwnerDef;
};

// A gun platform: a planet module whose guns fire at the enemies of its gravity well. It stands
// still; its attacker picks targets within reach of its weapons.
class PlanetModuleOrbit_WeaponDefense final : public PlanetModuleOrbit, public IAttacker, public IWeaponOwner
{
public:
    explicit PlanetModuleOrbit_WeaponDefense(const PlanetModuleOrbit_WeaponDefenseDef& def);
    ~PlanetModuleOrbit_WeaponDefense() override;

    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const IWeaponOwner* GetIWeaponOwnerPtr() const override { return this; }
    IWeaponOwner* GetIWeaponOwnerPtr() override { return this; }

    // IArchive, ICheckSum: the module's own parts, then the attacker and the guns.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;

    // IRelease: the weapons go with the module.
    void OnRelease() override;

    // IWeaponOwner: the guns sit on the points of the module's mesh.
    const Mesh* GetWeaponPointsMesh() const override { return GetMesh(); }
};

} // namespace Yarv
