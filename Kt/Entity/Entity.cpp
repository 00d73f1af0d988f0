#include "Kt/Entity/Entity.h"

#include "Engine/String/String.h"
#include "Kt/Entity/EntityDef.h"

namespace Yarv
{

Entity::Entity(const EntityDef& def) : m_pEntityDef(&def), m_pGalaxy(nullptr), m_EntityID(-1) {}

Entity::~Entity() = default;

void Entity::SetGalaxyAndEntityID(int entityID, Galaxy* pGalaxy)
{
    m_EntityID = entityID;
    m_pGalaxy = pGalaxy;
}

Entity::DebugName Entity::GetDebugName() const
{
    DebugName name;
    String::Format(name.GetStringBuffer(), L"%s:%d", m_pEntityDef->GetName().GetText(), m_EntityID);
    return name;
}

} // namespace Yarv
