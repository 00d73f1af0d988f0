/*
 * Walks two cursors round one entity list and calls back for the entities whose turn has come: a
 * float carry decides how many the fast cursor visits in a tick, the tick number decides when the
 * slow one visits. Adding and removing keep the list, the slot map and the cursors in step. Load
 * only stores the saved indexes; the list must be rebuilt and FixUpAfterLoad called before Update
 * runs again.
 */
#include "Kt/Entity/Support/EntityStaggerUpdater.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

// The cursors take m_Entities.Begin() here, so m_Entities must stay declared before them in the
// class.
EntityStaggerUpdater::EntityStaggerUpdater()
    : m_FastPeriod(0), m_SlowPeriod(0), m_SlowCount(0), m_pFastCallback(nullptr), m_pSlowCallback(nullptr),
      m_NextJoinOrder(0), m_SlowCursor{m_Entities.Begin(), 0}, m_FastCursor{m_Entities.Begin(), 0}, m_FastCarry(0.0f),
      slowReadIndex(-1), fastReadIndex(-1), m_pVisiting(nullptr), m_IsVisitingRemoved(false)
{
}

EntityStaggerUpdater::~EntityStaggerUpdater()
{
    ASSERT_TEXT(m_Entities.Size() == 0, L"entities.Size() == 0");
}

void EntityStaggerUpdater::SetFastUpdate(int32_t period, EntityStaggerUpdateCallback* callback)
{
    m_FastPeriod = period;
    m_pFastCallback = callback;
}

void EntityStaggerUpdater::SetSlowUpdate(int32_t period, EntityStaggerUpdateCallback* callback)
{
    m_SlowPeriod = period;
    m_pSlowCallback = callback;
    m_SlowCount = 1;
}

void EntityStaggerUpdater::Update(bool isUpdateAll)
{
    ASSERT(slowReadIndex == -1);
    ASSERT(fastReadIndex == -1);

    if (m_pFastCallback != nullptr && m_FastPeriod > 0)
    {
        // With 10 entities and a period of 4 each tick adds 2.5: the counts run 2, 3, 2, 3, which
        // is 10 visits in 4 ticks, the fraction being carried over.
        m_FastCarry += static_cast<float>(m_Entities.Size()) / static_cast<float>(m_FastPeriod);
        // After an update of all the carry is negative: regular updates wait until it is owed again.
        // A running updater never owes more than one round; a carry read from a damaged save may.
        const int size = m_Entities.Size();
        // The negated test also sends a NaN to 0 visits, so it never reaches the cast. In the
        // example above, an update of all from a carry of 0 leaves 2.5 - 10 = -7.5, and visits
        // resume on the fourth tick after it.
        const int count = isUpdateAll                               ? size
                          : !(m_FastCarry > 0.0f)                   ? 0
                          : m_FastCarry >= static_cast<float>(size) ? size
                                                                    : static_cast<int>(m_FastCarry);
        for (int i = 0; i < count; ++i)
        {
            Advance(m_FastCursor, *m_pFastCallback);
        }
        m_FastCarry -= static_cast<float>(count);
    }

    // The period is tested first because a modulo by 0 is undefined. A period of 10 makes ticks 0,
    // 10 and 20 slow ticks.
    if (m_pSlowCallback != nullptr && m_SlowPeriod > 0 && g_TimeSystem.GetTick() % m_SlowPeriod == 0)
    {
        const int size = m_Entities.Size();
        const int count = isUpdateAll ? size : (size < m_SlowCount ? size : m_SlowCount);
        for (int i = 0; i < count; ++i)
        {
            Advance(m_SlowCursor, *m_pSlowCallback);
        }
    }
}

void EntityStaggerUpdater::Advance(Cursor& cursor, EntityStaggerUpdateCallback& callback)
{
    if (cursor.position == m_Entities.End())
    {
        return;
    }
    m_pVisiting = *cursor.position;
    m_IsVisitingRemoved = false;
    callback.OnUpdateEntity(*cursor.position);
    // RemoveEntity raises the flag when it is given m_pVisiting. The index then already belongs to
    // the successor, and stepping on would skip that entity.
    if (!m_IsVisitingRemoved)
    {
        ++cursor.position;
        ++cursor.index;
    }
    m_pVisiting = nullptr;
    if (cursor.position == m_Entities.End())
    {
        cursor = {m_Entities.Begin(), 0};
    }
}

void EntityStaggerUpdater::AddEntity(Entity* entity)
{
    const bool wasEmpty = m_Entities.Size() == 0;
    m_Slots[entity].push_back(Slot{m_Entities.Insert(m_Entities.End(), entity), m_NextJoinOrder++});
    if (wasEmpty)
    {
        m_SlowCursor = {m_Entities.Begin(), 0};
        m_FastCursor = {m_Entities.Begin(), 0};
    }
}

void EntityStaggerUpdater::RemoveEntity(Entity* entity)
{
    const auto found = m_Slots.find(entity);
    if (found == m_Slots.end())
    {
        return;
    }
    // Slots are pushed in joining order, so the front one is the entity's earliest place. It is
    // copied because the next line destroys it.
    const Slot removed = found->second.front();
    found->second.erase(found->second.begin());
    // A key with no slots left must go: front() above needs at least one.
    if (found->second.empty())
    {
        m_Slots.erase(found);
    }
    if (entity == m_pVisiting)
    {
        m_IsVisitingRemoved = true;
    }
    // Which cursors move, and to what, is read before the entity leaves: the start of the list
    // may be the removed entity until then.
    const bool isSlowMoved = IsCursorMovedByRemoval(m_SlowCursor, removed);
    const bool isFastMoved = IsCursorMovedByRemoval(m_FastCursor, removed);
    // The successors are taken while the removed node still exists. A successor may be that node
    // itself, but only for a cursor just before it, which is not moved.
    EntityList::Iterator slowNext = m_SlowCursor.position;
    ++slowNext;
    EntityList::Iterator fastNext = m_FastCursor.position;
    ++fastNext;
    m_Entities.Erase(removed.position);
    if (isSlowMoved)
    {
        MoveCursorOn(m_SlowCursor, slowNext);
    }
    if (isFastMoved)
    {
        MoveCursorOn(m_FastCursor, fastNext);
    }
    if (m_Entities.Size() == 0)
    {
        m_SlowCursor = {m_Entities.Begin(), 0};
        m_FastCursor = {m_Entities.Begin(), 0};
        m_FastCarry = 0.0f;
    }
}

// The removed slot is already gone from m_Slots, so a cursor on that place must be answered by the
// first test, before the lookup. Example: with four entities and the cursor on index 2, removing
// the first brings the fourth to index 2, so the cursor moves there.
bool EntityStaggerUpdater::IsCursorMovedByRemoval(const Cursor& cursor, const Slot& removed) const
{
    if (cursor.position == removed.position)
    {
        return true;
    }
    for (const Slot& slot : m_Slots.at(*cursor.position))
    {
        if (slot.position == cursor.position)
        {
            return slot.joinOrder > removed.joinOrder;
        }
    }
    ASSERT_TEXT(false, L"the cursor stands on an entity of the list");
    return false;
}

void EntityStaggerUpdater::MoveCursorOn(Cursor& cursor, const EntityList::Iterator& next)
{
    cursor.position = next;
    if (cursor.position == m_Entities.End())
    {
        cursor = {m_Entities.Begin(), 0};
    }
}

void EntityStaggerUpdater::PlaceCursor(Cursor& cursor, int index)
{
    if (index >= 0 && index < m_Entities.Size())
    {
        cursor = {m_Entities.GetIterator(index), index};
    }
    else
    {
        cursor = {m_Entities.Begin(), 0};
    }
}

CheckSum EntityStaggerUpdater::GetCheckSum() const
{
    return CheckSum(m_SlowCursor.index) + CheckSum(m_FastCursor.index) + CheckSum::FromFloat(m_FastCarry);
}

void EntityStaggerUpdater::Save(Archive& archive) const
{
    archive.WriteInt(L"slowIndex", m_SlowCursor.index);
    archive.WriteInt(L"fastIndex", m_FastCursor.index);
    archive.WriteFloat(L"fastUpdateEntityCount", m_FastCarry);
}

void EntityStaggerUpdater::Load(Archive& archive)
{
    // The indexes wait here because the list is not rebuilt yet. The carry goes straight in, so
    // removing the last entity after this point would reset it to 0.
    slowReadIndex = 0;
    fastReadIndex = 0;
    archive.ReadInt(L"slowIndex", slowReadIndex);
    archive.ReadInt(L"fastIndex", fastReadIndex);
    archive.ReadFloat(L"fastUpdateEntityCount", m_FastCarry);
}

void EntityStaggerUpdater::FixUpAfterLoad()
{
    // An updater saved empty stores 0 and comes back empty: its cursors stand at the start. A
    // position the rebuilt list does not have (a damaged save) is reported and starts there too.
    const int size = m_Entities.Size();
    ASSERT_TEXT(slowReadIndex < size || (size == 0 && slowReadIndex == 0), L"slowReadIndex < entities.Size()");
    ASSERT_TEXT(fastReadIndex < size || (size == 0 && fastReadIndex == 0), L"fastReadIndex < entities.Size()");
    PlaceCursor(m_SlowCursor, slowReadIndex);
    PlaceCursor(m_FastCursor, fastReadIndex);
    slowReadIndex = -1;
    fastReadIndex = -1;
}

} // namespace Yarv
