/*
 * Adds hangar squads, weapons and attacking to the orbital module base by handing each interface
 * part the entity and its own block of the definition. Loading, saving, the checksum and release
 * run the base first, then the squad and weapon parts. Weapons come into being when the first
 * owner is set inside a galaxy, and go at release.
 */
#include "Kt/Entity/Types/PlanetModuleOrbit_HangarDefense.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Types/ShipCombat.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

void PlanetModuleOrbit_HangarDefenseDef::Load(Archive& archive)
{
    PlanetModuleOrbitDef::Load(archive);
    squadOwnerDef.Load(archive);
    weaponOwnerDef.Load(archive);
    archive.ReadInt(L"baseCommandPoints", baseCommandPoints);
    attackerDef.Load(archive);
}

// Writes in the order Load reads, with baseCommandPoints between the weapon and attacker blocks,
// so a new key has to go into both at the same place.
void PlanetModuleOrbit_HangarDefenseDef::Save(Archive& archive) const
{
    PlanetModuleOrbitDef::Save(archive);
    squadOwnerDef.Save(archive);
    weaponOwnerDef.Save(archive);
    archive.WriteInt(L"baseCommandPoints", baseCommandPoints);
    attackerDef.Save(archive);
}

// The attacker, squad and weapon parts receive pointers into def, and m_Def refers to it, so the
// definition has to outlive the module.
PlanetModuleOrbit_HangarDefense::PlanetModuleOrbit_HangarDefense(const PlanetModuleOrbit_HangarDefenseDef& def)
    : PlanetModuleOrbit(def), IAttacker(this, &def.attackerDef, false), ISquadOwner(this, &def.squadOwnerDef),
      IWeaponOwner(this, &def.weaponOwnerDef), m_Def(def)
{
}

PlanetModuleOrbit_HangarDefense::~PlanetModuleOrbit_HangarDefense()
{
    // A reference entity keeps weapons of its own; a galaxy's module released them already.
    DestroyWeapons(false);
}

void PlanetModuleOrbit_HangarDefense::Load(Archive& archive)
{
    PlanetModuleOrbit::Load(archive);
    ISquadOwner::Load(archive);
    IWeaponOwner::Load(archive);
}

void PlanetModuleOrbit_HangarDefense::Save(Archive& archive) const
{
    PlanetModuleOrbit::Save(archive);
    ISquadOwner::Save(archive);
    IWeaponOwner::Save(archive);
}

uint32_t PlanetModuleOrbit_HangarDefense::GetCheckSum() const
{
    return (CheckSum(PlanetModuleOrbit::GetCheckSum()) + ISquadOwner::GetCheckSum() + IWeaponOwner::GetCheckSum())
        .GetBits();
}

void PlanetModuleOrbit_HangarDefense::OnRelease()
{
    PlanetModuleOrbit::OnRelease();
    ReleaseSquads();
    DestroyWeapons(true);
}

bool PlanetModuleOrbit_HangarDefense::CanBuildSquads() const
{
    const IBuffContainer* const pBuffs = GetIBuffContainerPtr();
    // A missing buff container counts as not blocking.
    return !IDamage::IsEntityDead(this) && IBuildOverTime::IsConstructionFinished() &&
           (pBuffs == nullptr || !pBuffs->IsConstructionBlocked());
}

int PlanetModuleOrbit_HangarDefense::GetCommandPoints() const
{
    // A base of 2 with 1 bonus squad gives 3.
    return m_Def.baseCommandPoints + ShipCombat::GetBonusSquads(*this);
}

float PlanetModuleOrbit_HangarDefense::GetExtraFightersPerSquad() const
{
    return CombatRules::GetResearchTotal(this, ResearchFloatModifierType::HangarFightersPerSquadAdjustment) +
           ShipCombat::GetExtraFightersPerSquad(*this);
}

void PlanetModuleOrbit_HangarDefense::OnPlayerIndexChanged(int, bool isInitialOwner)
{
    ISquadOwner::OnOwnerIndexChanged();
    // Later changes of owner reach the squads only, so a captured module does not create its
    // weapons a second time.
    if (isInitialOwner && GetGalaxy() != nullptr)
    {
        CreateWeapons(true);
    }
}

} // namespace Yarv
