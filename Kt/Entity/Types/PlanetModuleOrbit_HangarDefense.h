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

    ISquadOwnerDefinition squadOwnerDef;
    IWeaponOwnerDefinition weaponOwnerDef;
    int32_t baseCommandPoints = 0;
    IAttackerDefinition attackerDef;
};

// A planet module that builds fighter squads in its hangars and launches them at the enemies of its
// gravity well, and may carry guns of its own.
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

    // IArchive, ICheckSum: the module's own parts, then the hangars and the guns.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;

    // IRelease: the squads and the weapons go with the module.
    void OnRelease() override;

    // ISquadOwner: a finished, living module builds unless its buffs block it; its buffs add whole
    // squads, and its owner's hangar and carrier research and its buffs add fighters to each.
    bool AreSquadsAvailable() const override { return true; }
    bool CanBuildSquads() const override;
    int GetCommandPoints() const override;
    float GetExtraFightersPerSquad() const override;

    // IWeaponOwner: the guns sit on the points of the module's mesh.
    const Mesh* GetWeaponPointsMesh() const override { return GetMesh(); }

protected:
    // IPlayerOwned: the guns are made once the module has its first owner.
    void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) override;

private:
    const PlanetModuleOrbit_HangarDefenseDef& m_Def;
};

} // namespace Yarv
