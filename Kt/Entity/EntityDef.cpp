/*
 * Stores the identity that CreateEntityDef gives a definition before its Load runs.
 */
#include "Kt/Entity/EntityDef.h"

namespace Yarv
{

void EntityDef::SetNameAndEntityType(const EntityDefName& name, EntityType::Enum entityType)
{
    m_Name = name;
    m_EntityType = entityType;
}

} // namespace Yarv
