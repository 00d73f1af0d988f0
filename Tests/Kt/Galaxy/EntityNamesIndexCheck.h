#pragma once

#include <string>
#include <vector>

namespace Yarv
{

class Galaxy;

namespace Testing
{

// What a walk of every holder in the galaxy found, held against the indexes that tell holders of a
// released entity: each holder that names an entity must be indexed under it, and nothing may name
// an entity that is no longer in the galaxy.
struct EntityNamesTally
{
    int abilitiesWithTarget = 0;
    int unitsNamingEntities = 0;
    int attackerTargets = 0;
    int moverNames = 0;
    int buffNames = 0;
    int entitiesWithDamageAppliers = 0;
    // One line per fault found; empty when the indexes hold the truth.
    std::vector<std::string> faults;
};

EntityNamesTally CheckEntityNamesIndexes(Galaxy& galaxy);

} // namespace Testing

} // namespace Yarv
