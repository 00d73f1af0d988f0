#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <vector>

namespace Yarv
{

// The squad owner part of an entity (a carrier and its hangars). What the order commands ask of it
// is declared here; the squads themselves come with the squad behaviour.
class ISquadOwner : public EntityInterface
{
public:
    explicit ISquadOwner(Entity* pOwner) : EntityInterface(pOwner) {}

    // The entity has a squad owner part whose type carries squads.
    static bool CanEntityHaveSquads(const Entity* pEntity)
    {
        return false; // Placeholder: the entity type's answer, with the squad owners.
    }
    // The owner's squads of the squad type (all of them for -1), in list order.
    void GetSquads(int squadTypeIndex, std::vector<Entity*>& squads) const
    {
        // Placeholder: the squad type records and their launched squads, with the squad owners.
    }
};

} // namespace Yarv
