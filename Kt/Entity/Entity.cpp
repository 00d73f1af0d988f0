/*
 * Keeps an entity's definition, galaxy and id, and reads through the virtual accessors what
 * NoteKinds stores. Those reads need the finished object, since during the base constructor the
 * derived overrides do not answer yet.
 */
#include "Kt/Entity/Entity.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ISpatial.h"

namespace Yarv
{

Entity::Entity(const EntityDef& def) : m_pEntityDef(&def), m_pGalaxy(nullptr), m_EntityID(-1) {}

Entity::~Entity() = default;

void Entity::SetGalaxyAndEntityID(int entityID, Galaxy* pGalaxy)
{
    m_EntityID = entityID;
    m_pGalaxy = pGalaxy;
}

uint8_t Entity::ReadKinds() const
{
    // KIND_KNOWN keeps the result non-zero even for an entity of no listed kind, so 0 can mean not
    // noted. A squad alone gives 1 | 2 = 3.
    uint8_t kinds = KIND_KNOWN;
    kinds |= GetISquadPtr() != nullptr ? KIND_SQUAD : 0;
    kinds |= GetIFighterPtr() != nullptr ? KIND_FIGHTER : 0;
    kinds |= GetISpaceMinePtr() != nullptr ? KIND_SPACE_MINE : 0;
    kinds |= GetIPlanetModulePtr() != nullptr ? KIND_PLANET_MODULE : 0;
    kinds |= GetIStarBasePtr() != nullptr ? KIND_STAR_BASE : 0;
    kinds |= GetIOrbitBodyPtr() != nullptr ? KIND_ORBIT_BODY : 0;
    return kinds;
}

const GalaxyBasis* Entity::ReadSpatialBasisPtr() const
{
    const ISpatial* const pSpatial = GetISpatialPtr();
    return pSpatial != nullptr ? &pSpatial->GetSpatialBasis() : nullptr;
}

const Mesh* const* Entity::ReadRadiusMeshMember() const
{
    const ISpatial* const pSpatial = GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetRadiusMeshMember() : nullptr;
}

void Entity::ReplaceEntityDef(const EntityDef& def)
{
    if (def.GetEntityType() != m_pEntityDef->GetEntityType())
    {
        // On a type mismatch the old definition stays in place.
        ASSERT_TEXT(false, L"def.GetEntityType() == entityDef->GetEntityType()");
        return;
    }
    m_pEntityDef = &def;
}

Entity::DebugName Entity::GetDebugName() const
{
    DebugName name;
    // An entity not yet placed shows the id -1.
    String::Format(name.GetStringBuffer(), L"%s:%d", m_pEntityDef->GetName().GetText(), m_EntityID);
    return name;
}

} // namespace Yarv
