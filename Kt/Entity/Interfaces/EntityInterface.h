#pragma once

namespace Yarv
{

class Entity;

// What every interface part of an entity shares: the entity that owns it. Interface parts reach
// their entity and, through its accessors, each other only through this pointer.
class EntityInterface
{
public:
    explicit EntityInterface(Entity* pOwner) : m_pOwner(pOwner) {}

    EntityInterface(const EntityInterface&) = delete;
    EntityInterface& operator=(const EntityInterface&) = delete;

    Entity* GetOwner() const { return m_pOwner; }

protected:
    // Parts are destroyed with their entity, never through the interface.
    ~EntityInterface() = default;

private:
    Entity* m_pOwner;
};

} // namespace Yarv
