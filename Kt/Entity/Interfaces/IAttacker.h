#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/DataStructures/UISimulationValue.h"
#include "Engine/Time/Timer.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IWeapon.h"
#include "Kt/Entity/Support/AttackType.h"
#include "Kt/Entity/Support/AutoAttackRange.h"
#include "Kt/Entity/Support/WeaponBank.h"

#include <optional>
#include <vector>

namespace Yarv
{

class Entity;
class PlayerOrbitBodyInfo;
struct GalaxyEntityListTag;
// The galaxy's entity list (Galaxy.h), declared again to keep this header lean.
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// Why an entity may not attack another; 0 means it may. The user actions turn a refusal into a
// game message (GetMessageStringID).
namespace AttackTargetStatus
{

enum Enum
{
    CanAttack = 0,
    NotDamagable = 2,
    NotDamagableDueToBuffs = 3,
    TargetDead = 4,
    SquadEmpty = 5,
    NotEnemy = 6,
    NotDetected = 7,
    CantFireAtFighters = 8,
    CantMoveAndTargetNotInRange = 9,
    CantMoveToTarget = 10,
    CanOnlyAttackStructures = 11,
};

// The string id of the refusal's message; null for CanAttack.
const wchar_t* GetMessageStringID(Enum status);

} // namespace AttackTargetStatus

// How a fighting entity starts: its auto-attack range and switch, and whether it focuses its fire.
class IAttackerDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    AutoAttackRange::Enum defaultAutoAttackRange = AutoAttackRange::GravityWell;
    bool defaultAutoAttackOn = true;
    // Among equally good targets, the first rather than a random one.
    bool prefersToFocusFire = true;
    // Kept with the definition; no behaviour consults it.
    bool usesFighterAttack = false;
};

// The targeting half of every entity that fights. It holds three targets of different standing
// (the one its player ordered, the one it chose itself, and one a taunt forces on it), spreads
// targets over the four banks of its weapon owner and has it fire. Automatic target choice looks
// at the enemies its player can attack at its gravity well and picks by the attacker's preferences
// (fighters, structures, mines), by armour against its main attack type and by distance, looking
// for a better target only once per evaluation period.
//
// It also answers whether an entity may attack another at all (GetAttackTargetStatus).
//
// Invariants: no target and no bank list holds the owner itself; every held entity was safe to
// attach when stored (damageable or a squad, not dead, not released); bank lists hold no squad
// and never more entities than the bank allows.
class IAttacker : public EntityInterface
{
public:
    // The edge-to-edge distance limits of the five distance bands of target choice.
    static constexpr int DISTANCE_BAND_COUNT = 5;
    static const float DISTANCE_BAND_LIMITS[DISTANCE_BAND_COUNT];

    IAttacker(Entity* pOwner, const IAttackerDefinition* pDefinition, bool canMoveToAttack);

    const IAttackerDefinition* GetAttackerDefinition() const { return m_pDefinition; }

    // Settings.
    void SetCanMoveToAttack(bool canMoveToAttack);
    bool CanMoveToAttack() const { return m_CanMoveToAttack; }
    bool IsAutoAttackEnabled(UISimulationContext context) const;
    void SetAutoAttackEnabled(bool isEnabled);
    UISimulationValue<bool>& GetPendingAutoAttackEnabled() { return m_PendingAutoAttackEnabled; }
    AutoAttackRange::Enum GetAutoAttackRange(UISimulationContext context) const;
    void SetAutoAttackRange(AutoAttackRange::Enum range);
    UISimulationValue<int>& GetPendingAutoAttackRange() { return m_PendingAutoAttackRange; }
    float GetAutoAttackDistance() const;

    // Targets.
    Entity* GetCurrentTarget() const;
    Entity* GetUserTarget() const { return m_pUserTarget; }
    Entity* GetAITarget() const { return m_pAITarget; }
    Entity* GetTauntTarget() const { return m_pTauntTarget; }
    bool HasTauntTarget() const { return m_pTauntTarget != nullptr; }
    void SetUserTarget(Entity* pTarget);
    void SetAITarget(Entity* pTarget);
    void SetTauntTarget(Entity* pTarget);
    void ClearUserTarget() { SetUserTarget(nullptr); }
    void ClearAITarget() { SetAITarget(nullptr); }
    // Forgets the entity everywhere; the owner itself clears every slot and bank.
    void RemoveTarget(const Entity* pEntity);
    void ClearNonEnemyTargets();
    // Drops the entity wherever it is held once it no longer qualifies as a target: gone from the
    // galaxy, dead, phased out, or no longer an enemy of the owner's player.
    void ReexamineTarget(const Entity* pEntity);
    // Whether the entity is in a target slot or a bank.
    bool HoldsTarget(const Entity* pEntity) const;
    static bool IsSafeToAttachTarget(const Entity* pTarget);

    // Tests.
    AttackTargetStatus::Enum GetAttackTargetStatus(const Entity* pTarget) const;
    bool CanAttackTarget(const Entity* pTarget) const
    {
        return GetAttackTargetStatus(pTarget) == AttackTargetStatus::CanAttack;
    }
    static bool CanEntityAttack(const Entity* pEntity);
    float GetAttackRange() const;
    bool IsInAttackRange(const Entity* pTarget, float range) const;
    bool IsInAttackRange(const Entity* pTarget) const { return IsInAttackRange(pTarget, GetAttackRange()); }
    bool CanFireAtFighters() const;
    bool PrefersFighters() const;
    bool PrefersStructures() const;
    bool PrefersMines() const;
    static bool IsCombatTarget(const Entity* pEntity);
    bool IsOptimalTarget(const Entity* pTarget) const;
    bool IsInCombat() const;
    static bool IsEntityInCombat(const Entity* pEntity);
    bool CanAttackCurrentTarget() const;
    bool IsAutoAttackForced() const;
    float GetTargetEvaluationPeriod() const;
    bool IsDefendingPlanet() const;

    // Banks.
    bool IsBankFull(WeaponBank::Enum bank) const;
    bool DoesBankHaveTarget(const Entity* pTarget, WeaponBank::Enum bank) const;
    int GetBankTargetCount(WeaponBank::Enum bank) const { return m_BankTargets[bank].Size(); }
    const EntityList& GetBankTargets(WeaponBank::Enum bank) const { return m_BankTargets[bank]; }
    bool HasBankRoom() const;
    void AddTargetToBank(WeaponBank::Enum bank, Entity* pTarget);
    void ClearBankTargets();
    void RemoveTargetFromBank(WeaponBank::Enum bank, const Entity* pTarget);

    // What the attack test asks of the owner alone (its player, weapons and movement): worked out at
    // the first test of an update and kept for the rest of it (see Update).
    struct AttackerFacts;
    using AttackerFactsSlot = std::optional<AttackerFacts>;

    // Per update.
    void Update();
    // weaponFacts: left holding the owner's weapon facts when its firing leaves them standing (see
    // IWeaponOwner::FireWeapons), for a FireAtBankTargets that follows at once.
    void Update(std::optional<IWeapon::OwnerFacts>& weaponFacts);
    // Answers the current target when this acquisition has found it attackable, null otherwise.
    // facts: the owner's facts of this update, filled at the first need.
    const Entity* AcquireTargets(EntityList* pCandidates, AttackerFactsSlot& facts);
    void ChooseSquadMemberTarget();
    void RetargetSquadMembers();
    // pTestedTarget: the current target when the acquisition of this update found it attackable;
    // facts: the owner's facts that acquisition worked out, if it needed them.
    void FireUpdate(EntityList& candidates, const Entity* pTestedTarget, AttackerFactsSlot& facts,
                    std::optional<IWeapon::OwnerFacts>& weaponFacts);
    void FireAtBankTargets();
    // weaponFacts: see IWeaponOwner::FireWeapons.
    void FireAtBankTargets(std::optional<IWeapon::OwnerFacts>& weaponFacts);
    // The best target of the candidates; also puts candidates in weapon range on the output list,
    // the preferred ones first. With ignoreRange, range and pending damage are not considered.
    Entity* GetBestTarget(const EntityList& candidates, EntityList* pOutput, bool ignoreRange) const;
    Entity* GetBestTargetAtGravityWell(EntityList* pOutput);
    // What the attack command and the computer players ask: the best of the targets, range aside.
    Entity* ChooseTarget(const EntityList& candidates) const { return GetBestTarget(candidates, nullptr, true); }
    // The same for the targets of an order; the two flags (whether the choice is automatic, whether
    // it answers a player's order) choose nothing: every caller asks for the best target.
    Entity* ChooseTarget(const std::vector<Entity*>& candidates, bool isAutomatic, bool isUserOrder) const;

    // Hooks the entity type supplies.
    // Acquires targets: with the candidate list (ships, star bases, modules), without it (squads), or
    // from its squad (fighters). Answers the current target when it was found attackable on the way.
    // facts: the owner's facts of this update (see AcquireTargets).
    virtual const Entity* AcquireTargetsHook(EntityList& candidates, AttackerFactsSlot& facts)
    {
        return AcquireTargets(&candidates, facts);
    }
    // The weapon owner definition's main attack type; -1 when its weapons do no damage.
    virtual AttackType::Enum GetMainAttackType() const;
    // Whether the candidates found by target choice also fill the banks.
    virtual bool FillsBanksFromCandidates() const { return true; }

    // "BankTargets:%d" x 4, "m_UserTarget", "EvalTargetsTimer", "m_aiTarget", "tauntTarget",
    // "autoAttackEnabled", "m_autoAttackRange", "m_canMoveToAttack".
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    // The bank lists are not part of it.
    CheckSum GetCheckSum() const;

protected:
    virtual ~IAttacker();

private:
    // The attack test with the facts of the owner worked out beforehand answers as the plain one.
    AttackerFacts GetAttackerFacts() const;
    AttackTargetStatus::Enum GetAttackTargetStatus(const Entity* pTarget, const AttackerFacts& facts) const;
    // The Prefers questions once the owner is known to be able to attack (and, for fighters, to fire
    // at them).
    bool PrefersFightersAsAttacker() const;
    bool PrefersStructuresAsAttacker() const;
    bool PrefersMinesAsAttacker() const;
    // IsOptimalTarget with the owner's preferences taken from its facts, filled only when the target
    // is not null and may be optimally targetted.
    bool IsOptimalTarget(const Entity* pTarget, AttackerFactsSlot& facts) const;
    // IsOptimalTarget with the owner's preferences given, for a target that is not null and may be
    // optimally targetted.
    bool IsOptimalTarget(const Entity* pTarget, bool prefersFighters, bool prefersStructures, bool prefersMines) const;
    // The facts of the owner, worked out at the first call and kept for the later ones.
    const AttackerFacts& GetAttackerFacts(std::optional<AttackerFacts>& facts) const;
    // Target choice with the facts of the owner worked out beforehand (or, for the search at the
    // gravity well, at the first need): same answer as the calls without them. Given the well's view
    // whose attackable enemies the candidates are, a well search finds the ships in weapon reach
    // from their places (CandidatePlaces) and leaves the others untouched: the answer is the same.
    Entity* GetBestTarget(const EntityList& candidates, EntityList* pOutput, bool ignoreRange,
                          const AttackerFacts& facts, const PlayerOrbitBodyInfo* pView = nullptr) const;
    Entity* GetBestTargetAtGravityWell(EntityList* pOutput, std::optional<AttackerFacts>& facts);

    void ValidateTauntTarget();
    // How many targets each bank holds at most and where it points, for one fire update.
    struct BankLayout;
    BankLayout GetBankLayout() const;
    // Both take the attacker's facts and bank layout of the one fire update: filling the banks
    // changes none of them.
    void AssignCurrentTargetToBanks(const AttackerFacts& facts, const BankLayout& layout, const Entity* pTestedTarget);
    void AssignCandidatesToBanks(const EntityList& candidates, const AttackerFacts& facts, const BankLayout& layout);
    void RefillCandidatesFromBanks(EntityList& candidates, AttackerFactsSlot& facts);
    Entity* ChooseFromList(EntityList& list, bool isFocused, bool isNearestFirst) const;
    // Tells the galaxy's attack system that this attacker holds the target, so that it is asked
    // when the target changes.
    void NoteHeldTarget(const Entity* pTarget) const;
    // A squad member's own pick, taken as its AI target.
    void SetHeldAITarget(Entity* pTarget);
    // The banks' targets at one moment, in bank order, kept without allocating. Past its room it
    // keeps no more and is not whole.
    class BankTargets
    {
    public:
        static constexpr int ROOM = 32;

        explicit BankTargets(const IAttacker& attacker);
        int GetCount() const { return m_Count; }
        Entity* Get(int index) const { return m_Targets[index]; }
        bool IsWhole() const { return m_IsWhole; }
        bool Contains(const Entity* pTarget) const;

    private:
        Entity* m_Targets[ROOM];
        int m_Count = 0;
        bool m_IsWhole = true;
    };
    // After a fire update filled the banks afresh: notes the targets they did not hold before.
    // A target past the snapshot's room counts as new, which only notes it once more.
    void NoteNewBankTargets(const BankTargets& heldBefore) const;

    const IAttackerDefinition* m_pDefinition;
    Entity* m_pUserTarget = nullptr;
    Timer<1> m_EvalTargetsTimer;
    Entity* m_pAITarget = nullptr;
    FixedArray<EntityList, WeaponBank::Count> m_BankTargets;
    Entity* m_pTauntTarget = nullptr;
    // While a fire update fills the banks afresh: their targets are noted once they are full.
    bool m_IsRefillingBanks = false;
    bool m_CanMoveToAttack = true;
    AutoAttackRange::Enum m_AutoAttackRange = AutoAttackRange::GravityWell;
    UISimulationValue<int> m_PendingAutoAttackRange;
    bool m_AutoAttackEnabled = true;
    UISimulationValue<bool> m_PendingAutoAttackEnabled;
};

} // namespace Yarv
