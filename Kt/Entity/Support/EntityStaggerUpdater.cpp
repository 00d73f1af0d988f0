#include "Kt/Entity/Support/EntityStaggerUpdater.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"

namespace Yarv
{

EntityStaggerUpdater::EntityStaggerUpdater()
    : m_FastPeriod(0), m_SlowPeriod(0), m_SlowCount(0), m_pFastCallback(nullptr), m_pSlowCallback(nullptr),
      m_SlowCursor(m_Entities.Begin()), m_FastCursor(m_Entities.Begin()), m_FastCarry(0.0f), slowReadIndex(-1),
      fastReadIndex(-1), m_pVisiting(nullptr), m_IsVisitingRemoved(false)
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
        m_FastCarry += static_cast<float>(m_Entities.Size()) / static_cast<float>(m_FastPeriod);
        // After an update of all the carry is negative: regular updates wait until it is owed again.
        // A running updater never owes more than one round; a carry read from a damaged save may.
        const int size = m_Entities.Size();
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

void EntityStaggerUpdater::Advance(EntityList::Iterator& cursor, EntityStaggerUpdateCallback& callback)
{
    if (cursor == m_Entities.End())
    {
        return;
    }
    m_pVisiting = *cursor;
    m_IsVisitingRemoved = false;
    callback.OnUpdateEntity(*cursor);
    if (!m_IsVisitingRemoved)
    {
        ++cursor;
    }
    m_pVisiting = nullptr;
    if (cursor == m_Entities.End())
    {
        cursor = m_Entities.Begin();
    }
}

void EntityStaggerUpdater::AddEntity(Entity* entity)
{
    const bool wasEmpty = m_Entities.Size() == 0;
    m_Entities.PushBack(entity);
    if (wasEmpty)
    {
        m_SlowCursor = m_Entities.Begin();
        m_FastCursor = m_Entities.Begin();
    }
}

void EntityStaggerUpdater::RemoveEntity(Entity* entity)
{
    const EntityList::Iterator found = m_Entities.Find(entity);
    if (found == m_Entities.End())
    {
        return;
    }
    const int slowIndex = GetCursorIndex(m_SlowCursor);
    const int fastIndex = GetCursorIndex(m_FastCursor);
    if (entity == m_pVisiting)
    {
        m_IsVisitingRemoved = true;
    }
    m_Entities.Erase(found);
    PlaceCursor(m_SlowCursor, slowIndex);
    PlaceCursor(m_FastCursor, fastIndex);
    if (m_Entities.Size() == 0)
    {
        m_FastCarry = 0.0f;
    }
}

int EntityStaggerUpdater::GetCursorIndex(const EntityList::Iterator& cursor) const
{
    const int index = m_Entities.GetIndex(cursor);
    return index < 0 ? 0 : index;
}

void EntityStaggerUpdater::PlaceCursor(EntityList::Iterator& cursor, int index)
{
    cursor = index >= 0 && index < m_Entities.Size() ? m_Entities.GetIterator(index) : m_Entities.Begin();
}

CheckSum EntityStaggerUpdater::GetCheckSum() const
{
    return CheckSum(GetCursorIndex(m_SlowCursor)) + CheckSum(GetCursorIndex(m_FastCursor)) +
           CheckSum::FromFloat(m_FastCarry);
}

void EntityStaggerUpdater::Save(Archive& archive) const
{
    archive.WriteInt(L"slowIndex", GetCursorIndex(m_SlowCursor));
    archive.WriteInt(L"fastIndex", GetCursorIndex(m_FastCursor));
    archive.WriteFloat(L"fastUpdateEntityCount", m_FastCarry);
}

void EntityStaggerUpdater::Load(Archive& archive)
{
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
