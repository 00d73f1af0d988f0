#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/EntityType.h"

namespace Yarv
{

// The contents of one definition file, shared by every entity of that kind. Each definition class
// reads and writes its own keys; the name and the entity type are not among them: the entity
// system knows both before it creates the definition, and sets them.
class EntityDef : public Archivable
{
public:
    EntityDef() : m_EntityType(EntityType::Invalid), m_CreateCount(0) {}
    virtual ~EntityDef() = default;

    EntityDef(const EntityDef&) = delete;
    EntityDef& operator=(const EntityDef&) = delete;

    void Load(Archive& archive) override = 0;
    void Save(Archive& archive) const override = 0;

    const EntityDefName& GetName() const { return m_Name; }
    EntityType::Enum GetEntityType() const { return m_EntityType; }
    void SetNameAndEntityType(const EntityDefName& name, EntityType::Enum entityType);

    // Galaxy entities made from this definition since start-up: bookkeeping beside the definition
    // rather than part of it, so the galaxy counts through the constant definition its entities
    // hold.
    int GetCreateCount() const { return m_CreateCount; }
    void IncrementCreateCount() const { ++m_CreateCount; }
    void ResetCreateCount() const { m_CreateCount = 0; }

private:
    EntityDefName m_Name;
    EntityType::Enum m_EntityType;
    mutable int m_CreateCount;
};

} // namespace Yarv
