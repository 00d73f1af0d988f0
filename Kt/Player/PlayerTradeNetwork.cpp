/*
 * Keeps the longest chain of trade ports a player owns and turns it into an income bonus. Updating
 * asks a shared route finder for a route between each pair of owned sites and keeps the one with
 * the most nodes; the finder defined here searches breadth first over neighbouring sites. The
 * income rate then adds the player's own bonus, the research modifiers and the trade partners' own
 * bonuses. The path is saved with the player and dropped when an entity on it is released.
 */
#include "Kt/Player/PlayerTradeNetwork.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

namespace
{

// Shared by all networks and not owned, so it must outlive its use or be set back to null. While
// it is null, an update leaves the path empty.
const TradeRouteFinder* s_pRouteFinder = nullptr;

int IndexIn(const DynamicVector<Entity*, 1>& entities, const Entity* pEntity)
{
    for (int i = 0; i < entities.Size(); ++i)
    {
        if (entities[i] == pEntity)
        {
            return i;
        }
    }
    return -1;
}

} // namespace

bool LaneTradeRouteFinder::FindTradeRoute(const IPlayer&, Entity& source, Entity& destination,
                                          const EntityList& tradePortSites, EntityList& route) const
{
    // Cleared before any check, so a false result comes with an empty route.
    route.Clear();
    if (&source == &destination || !tradePortSites.Contains(&destination))
    {
        return false;
    }
    // Breadth first over the sites only: the first time the destination is reached is by a
    // route of fewest jumps, and the visiting order is the neighbours' order.
    DynamicVector<Entity*, 1> visited;
    // Runs parallel to visited: each entry is the position in visited of the site it was reached
    // from, and -1 marks the source.
    DynamicVector<int, 1> cameFrom;
    visited.PushBack(&source);
    cameFrom.PushBack(-1);
    EntityList neighbours;
    // The list is both the queue and the record of sites seen. It grows inside the loop, but a
    // site enters only once, so the search ends.
    for (int at = 0; at < visited.Size(); ++at)
    {
        neighbours.Clear();
        GetNeighbours(*visited[at], neighbours);
        for (EntityList::ConstIterator i = neighbours.Begin(); i != neighbours.End(); ++i)
        {
            Entity* pNext = *i;
            if (pNext == nullptr || !tradePortSites.Contains(pNext) || IndexIn(visited, pNext) >= 0)
            {
                continue;
            }
            visited.PushBack(pNext);
            cameFrom.PushBack(at);
            if (pNext != &destination)
            {
                continue;
            }
            // Walks back from the destination and stops before position 0, so the route leaves out
            // the source. For A to B to C, cameFrom is -1, 0, 1; steps 2 and 1 push C, then B in
            // front, giving B, C.
            for (int step = visited.Size() - 1; step > 0; step = cameFrom[step])
            {
                route.PushFront(visited[step]);
            }
            return true;
        }
    }
    return false;
}

void PlayerTradeNetwork::SetRouteFinder(const TradeRouteFinder* pFinder)
{
    s_pRouteFinder = pFinder;
}

void PlayerTradeNetwork::UpdateLongestPath()
{
    const Galaxy* pGalaxy = m_Owner.GetOwner()->GetGalaxy();
    // Returns before clearing, so a path already held, such as a loaded one, survives until the
    // galaxy has started up.
    if (pGalaxy == nullptr || !pGalaxy->IsStartedUp())
    {
        return;
    }
    m_LongestPath.Clear();
    if (s_pRouteFinder == nullptr)
    {
        return;
    }
    const EntityList& sites = m_Owner.GetOwnedTradePortOrbitBodies();
    // Reused for every pair, so a finder must replace its contents and not append to them.
    EntityList route;
    for (EntityList::ConstIterator a = sites.Begin(); a != sites.End(); ++a)
    {
        for (EntityList::ConstIterator b = sites.Begin(); b != sites.End(); ++b)
        {
            if (*a == *b || !s_pRouteFinder->FindTradeRoute(m_Owner, **a, **b, sites, route))
            {
                continue;
            }
            const int count = route.Size();
            // The extra one is the start site, which the route lacks: two route entries make a
            // path of three. Only a strictly longer path replaces the current one, so among equals
            // the first in site order stays.
            if (count > 0 && count + 1 > m_LongestPath.Size())
            {
                m_LongestPath.Clear();
                m_LongestPath.PushBack(*a);
                for (EntityList::ConstIterator i = route.Begin(); i != route.End(); ++i)
                {
                    m_LongestPath.PushBack(*i);
                }
            }
        }
    }
}

void PlayerTradeNetwork::OnEntityRemoved(Entity& entity, bool isReleased)
{
    // One released entity drops the whole path, as the rest may no longer connect. It stays empty
    // until the next update.
    if (isReleased && m_LongestPath.Contains(&entity))
    {
        m_LongestPath.Clear();
    }
}

float PlayerTradeNetwork::GetOwnIncomeBonus() const
{
    // Before the constants are loaded the rate is zero, and so is the bonus.
    const float perNode =
        g_GameplayConstantsSystem.IsStartedUp()
            ? g_GameplayConstantsSystem.GetPlayerTradeNetworkDef().incomeRateBonusPerLongestNodeDistanceNode
            : 0.0f;
    return static_cast<float>(GetLongestNodeDistance()) * perNode;
}

float PlayerTradeNetwork::GetResearchIncomeBonus() const
{
    return m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::CargoShipCapacityAdjustment) +
           m_Owner.GetResearchFloatModifier(ResearchFloatModifierType::TradeGoodsValueAdjustment);
}

float PlayerTradeNetwork::GetTradePartnersIncomeBonus() const
{
    float bonus = 0.0f;
    const EntityList& partners = m_Owner.GetTradePartnerPlayers();
    for (EntityList::ConstIterator i = partners.Begin(); i != partners.End(); ++i)
    {
        const IPlayer* pPartner = *i != nullptr ? (*i)->GetIPlayerPtr() : nullptr;
        if (pPartner != nullptr)
        {
            // Takes the partner's own bonus, not its total. Totals include partners, so two
            // players trading with each other would ask back and forth without end.
            bonus += pPartner->GetOwnIncomeBonus();
        }
    }
    return bonus;
}

float PlayerTradeNetwork::GetIncomeRateBonus() const
{
    // The shares add up and do not compound: 0.1, 0.2 and 0.05 give 0.35.
    float bonus = 0.0f;
    bonus += GetOwnIncomeBonus();
    bonus += GetResearchIncomeBonus();
    bonus += GetTradePartnersIncomeBonus();
    return bonus;
}

float PlayerTradeNetwork::GetIncomeRateMultiplier() const
{
    return ModifierToMultiplier(GetIncomeRateBonus());
}

uint32_t PlayerTradeNetwork::GetCheckSum() const
{
    return CheckSum::FromEntityList(m_LongestPath).GetBits();
}

void PlayerTradeNetwork::Load(Archive& archive)
{
    m_LongestPath.Clear();
    // The wrapper points at the member list, so reading the block fills the path itself.
    ArchivableEntityPtrList<EntityList> path(&m_LongestPath);
    archive.ReadBlock(L"longestPath", path);
}

void PlayerTradeNetwork::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> path(&m_LongestPath);
    archive.WriteBlock(L"longestPath", path);
}

bool PlayerTradeNetwork::ValidateLoaded() const
{
    // An empty path passes; a single null entry fails the whole path.
    for (EntityList::ConstIterator i = m_LongestPath.Begin(); i != m_LongestPath.End(); ++i)
    {
        if (*i == nullptr)
        {
            return false;
        }
    }
    return true;
}

} // namespace Yarv
