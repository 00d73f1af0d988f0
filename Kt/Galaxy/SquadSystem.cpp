/*
 * Keeps the list of entities that can have squads and drives their hangars and the galaxy's
 * squads. The carriers come from the inherited list, while the squads are looked up in the galaxy
 * by type on each pass, so a squad needs no registration here. An entity released from the galaxy
 * leaves the list, and the squads that named it as their illusion owner are cleared.
 */
#include "Kt/Galaxy/SquadSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Galaxy/EntityListSystem.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void SquadSystem::AddEntity(Entity& entity)
{
    if (CombatSquads::CanEntityHaveSquads(&entity))
    {
        Admit(entity);
    }
}

// Removal without release keeps the carrier listed, and an entity that cannot have squads is
// passed over, as in AddEntity.
void SquadSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (!isReleased || !CombatSquads::CanEntityHaveSquads(&entity))
    {
        return;
    }
    Leave(entity);
    if (entity.GetGalaxy() != nullptr)
    {
        ForgetIllusionOwner(*entity.GetGalaxy(), entity);
    }
}

void SquadSystem::ForgetIllusionOwner(Galaxy& galaxy, const Entity& entity)
{
    ForEachEntityOfType(galaxy, EntityType::Squad,
                        [&entity](Entity& squad)
                        {
                            ISquad* const pSquad = squad.GetISquadPtr();
                            if (pSquad != nullptr && pSquad->GetIllusionOwner() == &entity)
                            {
                                pSquad->SetIllusionOwner(nullptr);
                            }
                        });
}

// The carriers first, so that a squad created or filled in this pass takes its own step at once.
void SquadSystem::Update(Galaxy& galaxy, float elapsed)
{
    // The loop walks a local copy, so hangar updates that add or remove carriers do not disturb
    // it.
    const EntityList carriers = m_Entities;
    for (EntityList::ConstIterator i = carriers.Begin(); i != carriers.End(); ++i)
    {
        if (ISquadOwner* const pHangar = (*i)->GetISquadOwnerPtr())
        {
            pHangar->Update(elapsed);
        }
    }
    const EntityList squads = galaxy.GetEntityListOfType(EntityType::Squad);
    for (EntityList::ConstIterator i = squads.Begin(); i != squads.End(); ++i)
    {
        ISquad* const pSquad = (*i)->GetISquadPtr();
        // The list was taken before the loop, so a squad may have been released by an earlier
        // squad's update.
        if (pSquad != nullptr && !galaxy.IsEntityReleased(*i))
        {
            pSquad->Update(elapsed);
        }
    }
}

void SquadSystem::UpdateSquadsFrequent(Galaxy& galaxy)
{
    ForEachEntityOfType(galaxy, EntityType::Squad,
                        [](Entity& squad)
                        {
                            if (ISquad* const pSquad = squad.GetISquadPtr())
                            {
                                pSquad->UpdateLastKnownBasis();
                            }
                        });
}

} // namespace Yarv
