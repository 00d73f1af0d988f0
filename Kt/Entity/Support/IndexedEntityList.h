#pragma once

#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"

#include <array>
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
            NoteUnfollowableChange();
        }
        return *this;
    }

    const EntityList& GetList() const { return m_List; }
    // For a reader that fills the list in place; the index follows on the next use.
    EntityList& GetListToFill()
    {
        m_IsIndexStale = true;
        NoteUnfollowableChange();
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

    // One change of the list: an entity added at the end, or an entity's first appearance removed.
    struct Change
    {
        Entity* pEntity = nullptr;
        bool isAdded = false;
    };
    // Calls the function with each change since the version, oldest first, and answers true; or
    // calls nothing and answers false when those changes are no longer all kept (too many, or a
    // clear, a fill or an assignment among them). Then a reader must copy the list afresh.
    template <typename Function>
    bool ForEachChangeSince(uint32_t version, const Function& function) const
    {
        if (version < m_UnfollowableVersion || version > m_Version || m_Version - version > KEPT_CHANGES)
        {
            return false;
        }
        for (uint32_t next = version + 1; next <= m_Version; ++next)
        {
            function(m_Changes[next % KEPT_CHANGES]);
        }
        return true;
    }

private:
    static constexpr uint32_t KEPT_CHANGES = 16;

    void NoteChange(Entity* pEntity, bool isAdded)
    {
        ++m_Version;
        m_Changes[m_Version % KEPT_CHANGES] = Change{pEntity, isAdded};
    }
    void NoteUnfollowableChange()
    {
        ++m_Version;
        m_UnfollowableVersion = m_Version;
    }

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
    // No reader can follow the changes up to this version one by one.
    uint32_t m_UnfollowableVersion = 0;
    // The last changes, by version.
    std::array<Change, KEPT_CHANGES> m_Changes{};
};

} // namespace Yarv
