#pragma once

#include "Kt/Galaxy/Galaxy.h"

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

protected:
    // The text names the list, as the empty check reports it ("m_AttackerList.Size() == 0").
    explicit EntityListSystem(const wchar_t* emptyCheckText) : m_EmptyCheckText(emptyCheckText) {}
    virtual ~EntityListSystem();

    void Admit(Entity& entity) { m_Entities.PushBack(&entity); }
    // Nothing for an entity the list does not hold.
    void Leave(Entity& entity) { m_Entities.TryRemove(&entity); }

    EntityList m_Entities;

private:
    const wchar_t* m_EmptyCheckText;
};

} // namespace Yarv
