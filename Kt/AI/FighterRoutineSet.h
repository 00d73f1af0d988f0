#pragma once

#include "Kt/AI/Routine.h"
#include "Kt/Entity/Support/OrderType.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class Vector3;

// A fighter routine that steps through numbered states, which it saves and sums; -1 while it is not
// running.
class FighterStateRoutine : public Routine
{
public:
    explicit FighterStateRoutine(Entity* pThisEntity) : Routine(pThisEntity) {}
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const override;
    int GetState() const { return m_State; }

protected:
    int32_t m_State = -1;
};

// A fighter's attack: closes on its target and holds at weapon range, or, against another fighter,
// chases it and dogfights. State: 0 approach, 1 hold at range, 2 chase a fighter, 3 dogfight; -1 not
// running.
class FighterAttackRoutine : public FighterStateRoutine
{
public:
    explicit FighterAttackRoutine(Entity* pThisEntity) : FighterStateRoutine(pThisEntity) {}
    void Update(float dt) override;

protected:
    void OnStart() override;
    void OnFinish() override;
};

// A fighter's way home: in front of its dock point, then onto it. State: 0 approach, 1 final
// approach; -1 not running.
class FighterDockRoutine : public FighterStateRoutine
{
public:
    explicit FighterDockRoutine(Entity* pThisEntity) : FighterStateRoutine(pThisEntity) {}
    void Update(float dt) override;

protected:
    void OnStart() override;
    void OnFinish() override;
};

// A fighter without a target keeps its place: the lead fighter by its carrier, the others by the lead.
class FighterFormUpRoutine : public Routine
{
public:
    explicit FighterFormUpRoutine(Entity* pThisEntity) : Routine(pThisEntity) {}
    void Update(float dt) override;

protected:
    void OnStart() override { FormUp(); }
    void OnFinish() override;

private:
    void FormUp();
};

// A fighter leaves its hangar and flies out to its launch place.
class FighterLaunchRoutine : public Routine
{
public:
    explicit FighterLaunchRoutine(Entity* pThisEntity) : Routine(pThisEntity) {}
    void Update(float dt) override;

protected:
    void OnStart() override;
    void OnFinish() override;

private:
    void LaunchStep();
    bool IsLaunchComplete() const;
};

// A fighter follows its squad's move, at its place in the formation.
class FighterMoveRoutine : public Routine
{
public:
    explicit FighterMoveRoutine(Entity* pThisEntity) : Routine(pThisEntity) {}
    void Update(float dt) override;

protected:
    void OnStart() override { Update(0.0f); }
    void OnFinish() override;
};

// The fighters' counterpart of the order AI: each fighter carries out its squad's current order by
// itself through one of five routines, chosen again at every fast update from the squad's order.
class FighterRoutineSet
{
public:
    explicit FighterRoutineSet(Entity* pFighter);
    FighterRoutineSet(const FighterRoutineSet&) = delete;
    FighterRoutineSet& operator=(const FighterRoutineSet&) = delete;

    // The routine for the squad's current order, null for none; may set or clear the flag that the
    // squad has had no order since its launch.
    Routine* ChooseRoutine();
    void FastUpdate();
    void SlowUpdate();
    // The squad's order changed: the routine chosen for it starts.
    void Start();
    // The squad's orders were cleared.
    void FinishAll();
    bool IsAttacking();

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    uint32_t GetCheckSum() const;

    const Routine* GetCurrentRoutine() const { return m_pCurrentRoutine; }
    bool HasNoOrderSinceLaunch() const { return m_NoOrderSinceLaunch; }
    FighterAttackRoutine& GetAttackRoutine() { return m_AttackRoutine; }
    FighterDockRoutine& GetDockRoutine() { return m_DockRoutine; }
    FighterFormUpRoutine& GetFormUpRoutine() { return m_FormUpRoutine; }
    FighterLaunchRoutine& GetLaunchRoutine() { return m_LaunchRoutine; }
    FighterMoveRoutine& GetMoveRoutine() { return m_MoveRoutine; }

private:
    static constexpr int ROUTINE_COUNT = 5;
    Routine* GetRoutineByIndex(int index);
    int GetCurrentRoutineIndex() const;

    Entity* const m_pFighter;
    FighterAttackRoutine m_AttackRoutine;
    FighterDockRoutine m_DockRoutine;
    FighterFormUpRoutine m_FormUpRoutine;
    FighterLaunchRoutine m_LaunchRoutine;
    FighterMoveRoutine m_MoveRoutine;
    Routine* m_pCurrentRoutine = nullptr;
    bool m_NoOrderSinceLaunch = true;
};

} // namespace Yarv
