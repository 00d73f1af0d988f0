#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

// The empire window node part of an entity: a tree entry that stands for a group of entities
// rather than one game object, such as the ships between gravity wells.
class IEmpireWindowNode : public EntityInterface
{
public:
    explicit IEmpireWindowNode(Entity* pOwner) : EntityInterface(pOwner) {}

    bool IsHyperspaceNode() const { return m_IsHyperspaceNode; }
    void SetHyperspaceNode(bool isHyperspaceNode) { m_IsHyperspaceNode = isHyperspaceNode; }

    // The entities the node stands for.
    EntityList m_entities;

protected:
    bool m_IsHyperspaceNode = false;
};

} // namespace Yarv
