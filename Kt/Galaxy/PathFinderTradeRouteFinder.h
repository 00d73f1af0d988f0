#pragma once

#include "Kt/Player/PlayerTradeNetwork.h"

namespace Yarv
{

// Trade routes through the path finder of the owner's galaxy: phase lanes and travelled wormholes
// without phase gates, every well passed or reached holding one of the owner's trade ports. The
// finder keeps no state, so one instance serves every galaxy.
class PathFinderTradeRouteFinder : public TradeRouteFinder
{
public:
    bool FindTradeRoute(const IPlayer& owner, Entity& source, Entity& destination, const EntityList& tradePortSites,
                        EntityList& route) const override;

    // The instance the galaxy hands to the trade network.
    static const PathFinderTradeRouteFinder& Get();
};

} // namespace Yarv
