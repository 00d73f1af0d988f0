#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"
#include "Kt/Entity/Support/IndexedEntityList.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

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
    // From IDamage, when an entity's queue of hits to pay out gains a hit (of that dealer, or of
    // none): only such an entity can name a dealer, so only these are asked to forget one.
    void NoteDamageApplier(Entity& entity, const Entity* pDealer);
    void NoteDamageAppliers(Entity& entity);
    // The ids of the entities whose queued hits may name the dealer (every one that does, and some
    // that no longer do), or null when none was noted since its last sweep.
    const std::vector<int>* FindHoldersOfDealer(const Entity& dealer) const;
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

    // A released dealer is forgotten by the entities that noted a hit of it, found by the dealer's
    // id, instead of by every entity with queued hits: a death costs the same in a galaxy of any
    // size. A holder may stay listed after its hits from the dealer are paid out, or after it is
    // gone (forgetting then changes nothing); a list is swept of them whenever it has doubled.
    struct DealerHolders
    {
        std::vector<int> holderIDs;
        size_t sizeAfterSweep = 0;
    };
    void AddHolderOfDealer(const Entity& holder, const Entity& dealer);
    void SweepHoldersOfDealer(const Entity& dealer, DealerHolders& holders) const;
    // After a load, or an entity joining with hits queued before: the index is built again from the
    // entities with queued hits at the next damage step (their dealers are fixed up by then), and a
    // release until then asks every such entity.
    void RebuildHoldersOfDealers();
    std::unordered_map<int, DealerHolders> m_HoldersByDealer;
    bool m_IsHoldersIndexStale = false;
};

} // namespace Yarv
