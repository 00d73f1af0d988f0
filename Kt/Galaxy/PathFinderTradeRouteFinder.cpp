/*
 * Turns a trade route request into a path finder search with phase gates off and trade ports
 * required, and copies the wells found into the caller's list.
 */
#include "Kt/Galaxy/PathFinderTradeRouteFinder.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PathFinder.h"

#include <vector>

namespace Yarv
{

bool PathFinderTradeRouteFinder::FindTradeRoute(const IPlayer& owner, Entity& source, Entity& destination,
                                                const EntityList&, EntityList& route) const
{
    // The sites are the owner's trade port orbit bodies, which the path finder's world reads itself.
    route.Clear();
    const Entity* const pPlayer = owner.GetOwner();
    Galaxy* const pGalaxy = pPlayer != nullptr ? pPlayer->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr || &source == &destination)
    {
        return false;
    }
    PathFinder& pathFinder = pGalaxy->GetPathFinder();
    PathFinder::Params params;
    params.Setup(pathFinder.GetWorld(), &destination, pPlayer, &source);
    // Set after Setup, so nothing it fills in can undo these two choices.
    params.usePhaseGates = false;
    params.failIfTradePortNotFound = true;
    std::vector<Entity*> path;
    // A search that succeeds without any wells counts as a failure too, so true comes with a route
    // of at least one well, and false leaves the cleared list empty.
    if (pathFinder.FindPath(&path, params) != PathFinder::Found || path.empty())
    {
        return false;
    }
    for (Entity* pWell : path)
    {
        route.PushBack(pWell);
    }
    return true;
}

const PathFinderTradeRouteFinder& PathFinderTradeRouteFinder::Get()
{
    static const PathFinderTradeRouteFinder s_Finder;
    return s_Finder;
}

} // namespace Yarv
