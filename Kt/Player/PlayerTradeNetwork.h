#pragma once

#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

class Archive;
class IPlayer;

// Finds a player's trade routes between two orbit bodies: the route runs without phase gates, and
// every orbit body it passes through or reaches must be one of the given trade port sites. The
// route comes back as the orbit bodies after the source, ending with the destination; false and
// an empty route when there is none.
class TradeRouteFinder
{
public:
    virtual ~TradeRouteFinder() = default;
    virtual bool FindTradeRoute(const IPlayer& owner, Entity& source, Entity& destination,
                                const EntityList& tradePortSites, EntityList& route) const = 0;
};

// Routes along the lanes between orbit bodies, fewest jumps first; where several routes are as
// short, the one through neighbours listed earlier wins. What the lanes are is the subclass's.
class LaneTradeRouteFinder : public TradeRouteFinder
{
public:
    bool FindTradeRoute(const IPlayer& owner, Entity& source, Entity& destination, const EntityList& tradePortSites,
                        EntityList& route) const override;

protected:
    // Appends the orbit bodies one lane away, in a stable order.
    virtual void GetNeighbours(Entity& orbitBody, EntityList& neighbours) const = 0;
};

// How far a player's trade ports reach: the longest route inside the network of its trade port
// orbit bodies, and the income multiplier that route, trade research and the partners' networks
// give every trade port of the player.
class PlayerTradeNetwork
{
public:
    explicit PlayerTradeNetwork(IPlayer& owner) : m_Owner(owner) {}

    // The galaxy's route finder; without one no route is found and the network has no length.
    static void SetRouteFinder(const TradeRouteFinder* pFinder);

    // Run whenever a trade port joins or leaves the player; nothing before the galaxy has started.
    void UpdateLongestPath();
    // A released orbit body on the route leaves it; the route is rebuilt with the trade ports.
    void OnEntityRemoved(Entity& entity, bool isReleased);
    const EntityList& GetLongestPath() const { return m_LongestPath; }
    int GetLongestNodeDistance() const { return m_LongestPath.Size() > 0 ? m_LongestPath.Size() - 1 : 0; }

    float GetOwnIncomeBonus() const;
    float GetResearchIncomeBonus() const;
    float GetTradePartnersIncomeBonus() const;
    float GetIncomeRateBonus() const;
    float GetIncomeRateMultiplier() const;

    uint32_t GetCheckSum() const;
    void Load(Archive& archive);
    void Save(Archive& archive) const;
    // After a load: a route entry that is no entity of the galaxy breaks the save.
    bool ValidateLoaded() const;

protected:
    ~PlayerTradeNetwork() = default;

private:
    IPlayer& m_Owner;
    EntityList m_LongestPath;
};

} // namespace Yarv
