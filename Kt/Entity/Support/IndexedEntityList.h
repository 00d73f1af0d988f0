#pragma once

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"

#include <cstdint>
#include <unordered_map>

namespace Yarv
{

class Entity;

struct GalaxyEntityListTag;
// The galaxy's entity list (Galaxy.h), declared again here to keep this header lean.
using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, GalaxyEntityListTag, 1>>;

// An entity list that finds its members through an index instead of a walk, so that removing an
// entity (or asking about one that is not there) costs the same in a list of fifty thousand as in
// a list of five. The list's order stays the order of addition: it alone is walked, saved and
// summed; the index is never walked, so addresses decide nothing.
//
// An entity may appear more than once, as in a plain list: removal takes its first appearance.
// A list filled from an archive is indexed on its first use after the load, once the entity
// references have been fixed up.
class IndexedEntityList
{
public:
    IndexedEntityList() = default;
    IndexedEntityList(const IndexedEntityList& other) : m_List(other.m_List), m_IsIndexStale(true) {}
    IndexedEntityList& operator=(const IndexedEntityList& other)
    {
        if (this != &other)
        {
            m_List = other.m_List;
            m_Index.clear();
            m_IsIndexStale = true;
            ++m_Version;
        }
        return *this;
    }

    const EntityList& GetList() const { return m_List; }
    // For a reader that fills the list in place; the index follows on the next use.
    EntityList& GetListToFill()
    {
        m_IsIndexStale = true;
        ++m_Version;
        return m_List;
    }

    int Size() const { return m_List.Size(); }
    EntityList::ConstIterator Begin() const { return m_List.Begin(); }
    EntityList::ConstIterator End() const { return m_List.End(); }

    void PushBack(Entity* pEntity);
    bool Contains(const Entity* pEntity) const;
    // Removes the entity's first appearance; false when it is not in the list.
    bool TryRemove(const Entity* pEntity);
    void Clear();

    // Moves whenever the list may have changed: a reader that copies something of every member
    // knows its copy holds while the version stands.
    uint32_t GetVersion() const { return m_Version; }

private:
    struct Entry
    {
        // The entity's first appearance in the list.
        EntityList::Iterator first;
        int count = 0;
    };
    void RefreshIndex() const;

    EntityList m_List;
    mutable std::unordered_map<const Entity*, Entry> m_Index;
    mutable bool m_IsIndexStale = false;
    uint32_t m_Version = 0;
};

} // namespace Yarv
