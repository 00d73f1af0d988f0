#pragma once

#include "Kt/Galaxy/Galaxy.h"

#include <unordered_map>
#include <vector>

namespace Yarv
{

// The systems that keep no list walk the galaxy's list of their entity type, in list order.
template <typename Visit>
void ForEachEntityOfType(Galaxy& galaxy, EntityType::Enum type, Visit visit)
{
    const EntityList& entities = galaxy.GetEntityListOfType(type);
    for (auto it = entities.Begin(); it != entities.End(); ++it)
    {
        visit(**it);
    }
}

// What the galaxy-wide systems that keep a plain list of entities share: the list, in the order the
// entities joined, and the check that it is empty when the system goes (the galaxy releases every
// entity before it is destroyed).
class EntityListSystem
{
public:
    EntityListSystem(const EntityListSystem&) = delete;
    EntityListSystem& operator=(const EntityListSystem&) = delete;

    const EntityList& GetEntities() const { return m_Entities; }
    // Whether the entity is listed; the entity is not touched (it may have gone).
    bool IsAdmitted(const Entity* pEntity) const { return m_Positions.count(pEntity) != 0; }

protected:
    // The text names the list, as the empty check reports it ("m_AttackerList.Size() == 0").
    explicit EntityListSystem(const wchar_t* emptyCheckText) : m_EmptyCheckText(emptyCheckText) {}
    virtual ~EntityListSystem();

    void Admit(Entity& entity);
    // Nothing for an entity the list does not hold. As cheap on a list of any length: every
    // entity of the galaxy leaves every list when the galaxy goes.
    void Leave(Entity& entity);
    // The listed entity at this address, or null.
    Entity* FindAdmitted(const Entity* pEntity) const
    {
        const auto found = m_Positions.find(pEntity);
        return found != m_Positions.end() ? *found->second.front() : nullptr;
    }

    EntityList m_Entities;

private:
    const wchar_t* m_EmptyCheckText;
    // Only looked up, never walked. An entity admitted twice is listed twice and leaves its first
    // place first.
    std::unordered_map<const Entity*, std::vector<EntityList::Iterator>> m_Positions;
};

} // namespace Yarv
