#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"
#include "Kt/Entity/Support/IndexedEntityList.h"

namespace Yarv
{

class Entity;
class Galaxy;

// The galaxy's keeper of every damageable entity. Its staggered updater gives each one a fast
// damage update (paying out queued hits) about once every 250 ticks and one entity a slow update
// (regeneration) every tick; it keeps the entities that died, in order of death, runs their death
// updates each tick, and takes them out of the galaxy's other systems at the end of the tick in
// which they died. A dead entity stays in the updater until it is released.
class DamageSystem : public Archivable
{
public:
    static constexpr int FAST_UPDATE_PERIOD = 250;
    static constexpr int SLOW_UPDATE_PERIOD = 1;

    explicit DamageSystem(Galaxy& galaxy);
    virtual ~DamageSystem();
    DamageSystem(const DamageSystem&) = delete;
    DamageSystem& operator=(const DamageSystem&) = delete;

    // Entities with a damage part join the updater.
    void AddEntity(Entity& entity);
    // On release only: every damageable entity forgets a buff-carrying entity as its dealer, and the
    // entity leaves the updater and the dead list.
    void RemoveEntity(Entity& entity, bool isReleased);
    // From IDamage, when an entity's queue of hits to pay out gains its first hit: only such an
    // entity can name a dealer, so only these are asked to forget one.
    void NoteDamageAppliers(Entity& entity);
    // The entities that may hold queued hits (every one that does, and some that have paid theirs
    // out since), in the order they were noted.
    const IndexedEntityList& GetEntitiesWithDamageAppliers() const { return m_EntitiesWithDamageAppliers; }

    // The galaxy's damage step: the staggered updates, then each dead entity's death update.
    void Update();
    // The end of the tick: every entity that died leaves the other systems.
    void RemoveDeadEntitiesFromSystems();
    // From IDamage::MakeDead, once per death.
    void AddDeadEntity(Entity* pEntity);
    const EntityList& GetDeadEntities() const { return m_DeadEntities; }
    const EntityStaggerUpdater& GetUpdater() const { return m_DamageUpdater; }

    // When the galaxy shuts down.
    void Reset();

    // "deadEntities", "lastUpdateTime", "damageUpdater".
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    CheckSum GetCheckSum() const;
    // After the loaded entities joined the updater again.
    void OnLoaded();

private:
    class FastUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* pEntity) override;
    };
    class SlowUpdateCallback : public EntityStaggerUpdateCallback
    {
    public:
        void OnUpdateEntity(Entity* pEntity) override;
    };

    Galaxy& m_Galaxy;
    FastUpdateCallback m_FastCallback;
    SlowUpdateCallback m_SlowCallback;
    EntityStaggerUpdater m_DamageUpdater;
    float m_LastUpdateTime = 0.0f;
    EntityList m_DeadEntities;
    IndexedEntityList m_EntitiesWithDamageAppliers;
};

} // namespace Yarv
