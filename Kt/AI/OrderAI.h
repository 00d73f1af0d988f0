#pragma once

#include "Kt/AI/FighterRoutineSet.h"
#include "Kt/AI/Routine_CapitalShip_AttackTarget.h"
#include "Kt/AI/Routine_CapitalShip_BombPlanet.h"
#include "Kt/AI/Routine_CapitalShip_Explore.h"
#include "Kt/AI/Routine_CapitalShip_UseTargetAbility.h"
#include "Kt/AI/Routine_EnvoyEspionage.h"
#include "Kt/AI/Routine_MoveToTarget.h"
#include "Kt/Entity/Support/OrderType.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class IOrder;
class Vector3;

// The per-unit order AI that every order queue owns. It carries out the unit's current order
// through the routine that serves that order kind, and makes the unit's own automatic decisions:
// target picking, ability levels and auto-cast, auto attack and bombing, escorting, walking back to
// where the unit stood before an automatic action, relaunching squads, homing mines and turning an
// idle ship to its formation heading.
//
// The galaxy's AI update system calls the fast update of every living unit about every half
// second and the slow update of one unit per tick; the order queue calls in when its first order
// changes or when it is cleared. Which routine runs is always derived from the current order type:
// the AI keeps no state of its own beyond its routines. Orders it pushes are automatic.
class OrderAI
{
public:
    explicit OrderAI(Entity* pUnit);
    OrderAI(const OrderAI&) = delete;
    OrderAI& operator=(const OrderAI&) = delete;
    virtual ~OrderAI() = default;

    void FastUpdate(float dt);
    void SlowUpdate();
    // The order queue's front changed: the routine of the new current order starts.
    void StartCurrentRoutine();
    // The order queue was cleared: every routine finishes.
    void FinishAllRoutines();

    // The routines' keys, in construction order, inside the order queue's own block.
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    uint32_t GetCheckSum() const;

    // Null for an order kind that no routine serves (none, dock, auto-dock, launch).
    Routine* GetRoutine(OrderType::Enum orderType);

    // Whether the unit may act: no channelling buff, not locked in hyperspace, and built (a
    // structure disabled by a buff still acts; with strict only while it uses an ability).
    bool CanAct(bool isStrict) const;
    static bool IsFastTargetPicker(const Entity* pUnit);

private:
    void UpdateDecisions();
    void UpdateSquads();
    void UpdateAbilityLevels();
    void UpdateAutoCast();
    void UpdatePassiveAutoCast();
    void UpdateAutoAttack();
    void UpdateEscort();
    void UpdateLeash();
    void UpdateMine();
    void UpdateIdleFacing();
    bool ShouldAutoBomb() const;
    static void PushAutoCastOrder(IOrder& orders, const Entity& abilityEntity, Entity* pTarget,
                                  const Vector3& position);
    // The distance beyond which a unit on its only, automatic order walks back.
    float GetLeashDistance() const;
    // A fleet follower without a way to fight follows its leader when the leader leaves its well.
    bool IsLeaderInAnotherWell() const;
    // A squad walks back only with a fighter out and none of its fight left.
    bool IsSquadFreeToWalkBack() const;

    Entity* const m_pUnit;
    Routine_CapitalShip_AttackTarget m_AttackRoutine;
    Routine_CapitalShip_BombPlanet m_BombRoutine;
    Routine_CapitalShip_Explore m_ExploreRoutine;
    Routine_MoveToTarget m_MoveRoutine;
    Routine_CapitalShip_UseTargetAbility m_AbilityRoutine;
    FighterAttackRoutine m_FighterAttackRoutine;
    Routine_EnvoyEspionage m_EspionageRoutine;
};

} // namespace Yarv
