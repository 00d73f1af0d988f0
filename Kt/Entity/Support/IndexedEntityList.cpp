#include "Kt/Entity/Support/IndexedEntityList.h"

namespace Yarv
{

void IndexedEntityList::RefreshIndex() const
{
    if (!m_IsIndexStale)
    {
        return;
    }
    m_Index.clear();
    EntityList& list = const_cast<EntityList&>(m_List);
    for (EntityList::Iterator i = list.Begin(); i != list.End(); ++i)
    {
        Entry& entry = m_Index[*i];
        if (entry.count == 0)
        {
            entry.first = i;
        }
        ++entry.count;
    }
    m_IsIndexStale = false;
}

void IndexedEntityList::PushBack(Entity* pEntity)
{
    RefreshIndex();
    NoteChange(pEntity, true);
    const EntityList::Iterator added = m_List.Insert(m_List.End(), pEntity);
    Entry& entry = m_Index[pEntity];
    if (entry.count == 0)
    {
        entry.first = added;
    }
    ++entry.count;
}

bool IndexedEntityList::Contains(const Entity* pEntity) const
{
    RefreshIndex();
    return m_Index.find(pEntity) != m_Index.end();
}

bool IndexedEntityList::TryRemove(const Entity* pEntity)
{
    RefreshIndex();
    const auto found = m_Index.find(pEntity);
    if (found == m_Index.end())
    {
        return false;
    }
    NoteChange(const_cast<Entity*>(pEntity), false);
    Entry& entry = found->second;
    EntityList::Iterator next = m_List.Erase(entry.first);
    if (--entry.count == 0)
    {
        m_Index.erase(found);
        return true;
    }
    // Every later appearance lies behind the first one.
    while (next != m_List.End() && *next != pEntity)
    {
        ++next;
    }
    entry.first = next;
    return true;
}

void IndexedEntityList::Clear()
{
    NoteUnfollowableChange();
    m_List.Clear();
    m_Index.clear();
    m_IsIndexStale = false;
}

} // namespace Yarv
