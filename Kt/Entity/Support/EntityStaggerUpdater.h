#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Yarv
{

class Entity;

struct GalaxyEntityListTag;
// The galaxy's entity list (Galaxy.h), declared again here to keep this header lean: every entity
// list of the galaxy takes its nodes from one shared pool.
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// Called for each entity whose staggered update is due.
class EntityStaggerUpdateCallback
{
public:
    virtual ~EntityStaggerUpdateCallback() = default;
    virtual void OnUpdateEntity(Entity* entity) = 0;
};

// Spreads work that is too expensive for every entity on every tick over many ticks. Two
// independent round-robin cursors walk the list: the fast one visits every entity once per fast
// period however many there are (a float carry owes the fractional updates), the slow one visits
// one entity every slow period ticks.
//
// Every machine of a lockstep game must visit the same entities on the same ticks, so the cursors
// and the carry are saved and checksummed. The list itself is not saved: the owning system
// rebuilds it while the galaxy loads, then FixUpAfterLoad puts the cursors back.
class EntityStaggerUpdater : public Archivable
{
public:
    EntityStaggerUpdater();
    EntityStaggerUpdater(const EntityStaggerUpdater&) = delete;
    EntityStaggerUpdater& operator=(const EntityStaggerUpdater&) = delete;
    // The owning system must have emptied the list.
    virtual ~EntityStaggerUpdater();

    // Set once by the owning system; callbacks are not owned, null means no such updates.
    void SetFastUpdate(int32_t period, EntityStaggerUpdateCallback* callback);
    void SetSlowUpdate(int32_t period, EntityStaggerUpdateCallback* callback);

    // Once per tick with false; with true every entity is updated at once (the slow update still
    // only on its ticks). A callback may remove the entity it is given.
    void Update(bool isUpdateAll);

    // Joins the end of the current round; the cursors stay where they are.
    void AddEntity(Entity* entity);
    // A cursor on the entity moves to its successor; one behind it moves on by one.
    void RemoveEntity(Entity* entity);

    CheckSum GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // After the owning system has rebuilt the list; before the next Update.
    void FixUpAfterLoad();

    const EntityList& GetEntities() const { return m_Entities; }
    int GetSlowIndex() const { return m_SlowCursor.index; }
    int GetFastIndex() const { return m_FastCursor.index; }
    float GetFastCarry() const { return m_FastCarry; }

private:
    // Where an entity stands in the list, and when it joined: the list only grows at its end, so
    // the order of joining is the order of the list, which tells in constant time whether a
    // removed entity stood before a cursor.
    struct Slot
    {
        EntityList::Iterator position;
        int64_t joinOrder;
    };
    // A cursor keeps its index as it walks, so that no checksum or removal counts its way there.
    struct Cursor
    {
        EntityList::Iterator position;
        // 0 for an empty list.
        int32_t index;
    };

    void Advance(Cursor& cursor, EntityStaggerUpdateCallback& callback);
    void PlaceCursor(Cursor& cursor, int index);
    // The cursor keeps its index: on the removed entity or past it, it moves on by one (to the
    // start from the last entity).
    bool IsCursorMovedByRemoval(const Cursor& cursor, const Slot& removed) const;
    void MoveCursorOn(Cursor& cursor, const EntityList::Iterator& next);

    int32_t m_FastPeriod;
    int32_t m_SlowPeriod;
    int32_t m_SlowCount;
    EntityStaggerUpdateCallback* m_pFastCallback;
    EntityStaggerUpdateCallback* m_pSlowCallback;
    EntityList m_Entities;
    // Looked up by entity only, never walked. An owner may add an entity twice: it is then
    // visited twice a round, and a removal takes its first place, as in the list.
    std::unordered_map<const Entity*, std::vector<Slot>> m_Slots;
    int64_t m_NextJoinOrder;
    Cursor m_SlowCursor;
    Cursor m_FastCursor;
    float m_FastCarry;
    int32_t slowReadIndex;
    int32_t fastReadIndex;

    // The entity a cursor is visiting, and whether its callback removed it (the cursor then
    // already stands on the successor).
    const Entity* m_pVisiting;
    bool m_IsVisitingRemoved;
};

} // namespace Yarv
