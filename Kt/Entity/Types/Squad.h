/*
 * Declares a squad as an entity built from interface bases, with its tuning blocks in a separate
 * definition. The basis, radius, nearest zoom distance and release are forwarded to ISquad, so
 * they all rest on the one state kept there. Targeting runs through IAttacker, and the hooks here
 * adapt it to a unit that holds no weapons itself. Squads keep referring to their definition after
 * construction, so it has to outlive them.
 */
#pragma once

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IArchive.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IEmpireWindow.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRelease.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IStats.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"

namespace Yarv
{

// Groups the values shared by all squads of a kind, one block for each interface that takes
// tuning. The Squad constructor passes the addresses of several blocks to its bases, so a
// definition must stay where it is while squads built from it exist.
class SquadDef : public EntityDef
{
public:
    // Load and Save go through all six blocks in the order in which they are declared below. A new
    // block needs a line in both functions.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IAttackerDefinition attackerDef;
    IHUDDefinition hudDef;
    // Besides what ISquad takes from it, this block supplies the scuttle time that GetScuttleTime
    // returns.
    ISquadDefinition squadDef;
    IUnitSoundDefinition unitSoundDef;
    IRenderDefinition renderDef;
    // Handed over by a SetDefinition call in the body of the Squad constructor, unlike the
    // attacker, squad and sound blocks, which go to their bases as constructor arguments.
    IAbilityContainerDef abilityContainerDef;
};

// The squad entity: the unit the player selects and orders for a group of fighters. It has no mesh
// of its own; its place and size come from its fighters. It releases its fighters when it goes.
class Squad : public Entity,
              public IAbilityContainer,
              public IArchive,
              public IAttacker,
              public IChild,
              public ICheckSum,
              public IEmpireWindow,
              public IHUD,
              public IMainViewIcon,
              public IMove,
              public IParent,
              public IPing,
              public IPlayerOwned,
              public IRelease,
              public IRender,
              public IScuttle,
              public ISpatial,
              public IStats,
              public ISquad,
              public IUnitSound,
              public IUserInterface,
              public IOrder
{
public:
    explicit Squad(const SquadDef& def);
    // Defaulted in the source file, with no step of its own for the fighters; letting them go is
    // the work of OnRelease.
    ~Squad() override;

    // Each pair converts the squad to one of its bases, so every base in the list above has a
    // const and a non-const getter here. There is no weapon owner among them, which is why
    // GetMainAttackType has to ask a fighter.
    const IAbilityContainer* GetIAbilityContainerPtr() const override { return this; }
    IAbilityContainer* GetIAbilityContainerPtr() override { return this; }
    const IArchive* GetIArchivePtr() const override { return this; }
    IArchive* GetIArchivePtr() override { return this; }
    const IAttacker* GetIAttackerPtr() const override { return this; }
    IAttacker* GetIAttackerPtr() override { return this; }
    const IChild* GetIChildPtr() const override { return this; }
    IChild* GetIChildPtr() override { return this; }
    const ICheckSum* GetICheckSumPtr() const override { return this; }
    ICheckSum* GetICheckSumPtr() override { return this; }
    const IEmpireWindow* GetIEmpireWindowPtr() const override { return this; }
    IEmpireWindow* GetIEmpireWindowPtr() override { return this; }
    const IHUD* GetIHUDPtr() const override { return this; }
    IHUD* GetIHUDPtr() override { return this; }
    const IMainViewIcon* GetIMainViewIconPtr() const override { return this; }
    IMainViewIcon* GetIMainViewIconPtr() override { return this; }
    // Needs at least one real fighter and a distance recorded in the camera's current frame;
    // without either, the answer is false.
    bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const override;
    bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const override;
    const IMove* GetIMovePtr() const override { return this; }
    IMove* GetIMovePtr() override { return this; }
    const IParent* GetIParentPtr() const override { return this; }
    IParent* GetIParentPtr() override { return this; }
    const IPing* GetIPingPtr() const override { return this; }
    IPing* GetIPingPtr() override { return this; }
    const IPlayerOwned* GetIPlayerOwnedPtr() const override { return this; }
    IPlayerOwned* GetIPlayerOwnedPtr() override { return this; }
    const IRelease* GetIReleasePtr() const override { return this; }
    IRelease* GetIReleasePtr() override { return this; }
    const IRender* GetIRenderPtr() const override { return this; }
    IRender* GetIRenderPtr() override { return this; }
    const IScuttle* GetIScuttlePtr() const override { return this; }
    IScuttle* GetIScuttlePtr() override { return this; }
    const ISpatial* GetISpatialPtr() const override { return this; }
    ISpatial* GetISpatialPtr() override { return this; }
    const IStats* GetIStatsPtr() const override { return this; }
    IStats* GetIStatsPtr() override { return this; }
    const ISquad* GetISquadPtr() const override { return this; }
    ISquad* GetISquadPtr() override { return this; }
    const IUnitSound* GetIUnitSoundPtr() const override { return this; }
    IUnitSound* GetIUnitSoundPtr() override { return this; }
    const IUserInterface* GetIUserInterfacePtr() const override { return this; }
    IUserInterface* GetIUserInterfacePtr() override { return this; }
    // The class name in front is essential: a plain GetMinZoomDistance() would find this override
    // and recurse without end.
    float GetMinZoomDistance() const override { return ISquad::GetMinZoomDistance(); }
    const IOrder* GetIOrderPtr() const override { return this; }
    IOrder* GetIOrderPtr() override { return this; }

    // IArchive
    void Load(Archive& archive) override;
    // Writes the interfaces in the order in which Load reads them. Each base version is called by
    // its qualified name, because the plain name means this override.
    void Save(Archive& archive) const override;

    // ICheckSum
    uint32_t GetCheckSum() const override;
    // Writes the squad's total first and then the movement part on its own, which helps to tell
    // whether a differing total comes from movement.
    void PrintCheckSum(File& file) const override;

    // IRelease
    void OnRelease() override { ISquad::ReleaseSquad(); }

    // IAttacker: a squad chooses its target without a candidate list and fires nothing itself; its
    // fighters take their targets from it.
    const Entity* AcquireTargetsHook(EntityList&, AttackerFactsSlot& facts) override
    {
        // The list offered by the caller is left unnamed and ignored. Null goes on in its place,
        // while the facts slot is passed through by reference.
        return AcquireTargets(nullptr, facts);
    }
    // Belongs with the null list above: since the squad passes on no candidates, there are none to
    // fill weapon banks from. Change the two together.
    bool FillsBanksFromCandidates() const override { return false; }
    // Returns Invalid when there is no reference fighter or it has no weapons, so callers must be
    // ready for that value.
    AttackType::Enum GetMainAttackType() const override;

    // IScuttle
    float GetScuttleTime() const override { return m_Def.squadDef.scuttleTime; }

    // ISpatial: where the squad was last seen, and its size from its lead fighter's speed.
    const GalaxyBasis& GetSpatialBasis() const override { return ISquad::GetLastKnownBasis(); }
    float GetSpatialRadius() const override { return ISquad::GetSquadRadius(); }

protected:
    // IPlayerOwned
    void OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner) override;

private:
    // Bound after all the bases are built, so code that runs from a base constructor must not rely
    // on it.
    const SquadDef& m_Def;
};

} // namespace Yarv
