#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class PipCloudContainer;

// The pip cloud container part of an entity: it hands out the container its holder keeps (a
// gravity well's, a fleet's or an empire-window node's).
class IPipCloudContainer : public EntityInterface
{
public:
    IPipCloudContainer(Entity* pOwner, PipCloudContainer* pContainer)
        : EntityInterface(pOwner), m_pContainer(pContainer)
    {
    }

    PipCloudContainer* GetPipCloudContainer() const { return m_pContainer; }

private:
    PipCloudContainer* m_pContainer;
};

} // namespace Yarv
