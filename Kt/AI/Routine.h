#pragma once

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;

// One small behaviour that an entity carries out by itself over many AI updates: attack a target,
// explore, move to a target, and every computer-player mission. A routine is started, updated
// until it declares itself done, and finished; it lives by value inside its holder (a unit's order
// AI, a fighter's routine set, a mission entity) and owns nothing.
//
// Start runs the start hook after the routine counts as running, so a start hook that finds
// nothing to do may finish at once; Finish runs the finish hook at most once per start. A routine
// never started counts as done. Loading restores the flag without running a hook.
class Routine
{
public:
    explicit Routine(Entity* pThisEntity) : thisEntity(pThisEntity), isDone(true) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    virtual ~Routine() = default;

    void Start();
    void Finish();
    bool IsDone() const { return isDone; }

    // A derived routine with keys of its own runs these first and then handles its keys.
    virtual void Load(Archive& archive);
    virtual void Save(Archive& archive) const;
    virtual uint32_t GetCheckSum() const;

    // One step of the behaviour; only for a running routine (asserted by the holders). The float
    // is a time step the unit routines do not use: their holders pass 0.
    virtual void Update(float dt) = 0;

protected:
    virtual void OnStart() = 0;
    virtual void OnFinish() = 0;

    Entity* GetThisEntity() const { return thisEntity; }

private:
    Entity* const thisEntity;
    bool isDone;
};

} // namespace Yarv
