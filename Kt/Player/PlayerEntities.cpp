#include "Kt/Player/PlayerEntities.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

namespace
{

void RemovePresent(EntityList& list, Entity* pEntity)
{
    const bool isPresent = list.Contains(pEntity);
    ASSERT_TEXT(isPresent, L"list.Contains(entity)");
    if (isPresent)
    {
        list.Remove(pEntity);
    }
}

void AppendAbsent(EntityList& list, Entity* pEntity)
{
    const bool isPresent = list.Contains(pEntity);
    ASSERT_TEXT(!isPresent, L"!list.Contains(entity)");
    if (!isPresent)
    {
        list.PushBack(pEntity);
    }
}

} // namespace

void PlayerEntities::Leave(Entity& entity)
{
    if (entity.GetICapitalShipPtr() != nullptr)
    {
        RemovePresent(m_OwnedCapitalShips, &entity);
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        RemovePresent(m_OwnedFrigates, &entity);
    }
    // Placeholder: active trade ports, and extractor and refinery modules with their orbit bodies,
    // once trade ports and planet module roles exist.
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        RemovePresent(m_OwnedPlanetModules, &entity);
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        RemovePresent(m_OwnedPlanets, &entity);
    }
    if (entity.GetIFleetPtr() != nullptr)
    {
        ASSERT_TEXT(false, L"a fleet never changes owner");
        RemovePresent(m_OwnedFleets, &entity);
    }
    if (entity.GetIStarBasePtr() != nullptr)
    {
        RemovePresent(m_OwnedStarBases, &entity);
    }
}

void PlayerEntities::Join(Entity& entity)
{
    if (entity.GetICapitalShipPtr() != nullptr)
    {
        AppendAbsent(m_OwnedCapitalShips, &entity);
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        AppendAbsent(m_OwnedFrigates, &entity);
    }
    if (entity.GetIPlanetModulePtr() != nullptr)
    {
        AppendAbsent(m_OwnedPlanetModules, &entity);
    }
    if (entity.GetIPlanetPtr() != nullptr)
    {
        AppendAbsent(m_OwnedPlanets, &entity);
        m_MaxOwnedPlanetsCount =
            m_OwnedPlanets.Size() > m_MaxOwnedPlanetsCount ? m_OwnedPlanets.Size() : m_MaxOwnedPlanetsCount;
    }
    if (entity.GetIFleetPtr() != nullptr)
    {
        AppendAbsent(m_OwnedFleets, &entity);
    }
    if (entity.GetIStarBasePtr() != nullptr)
    {
        AppendAbsent(m_OwnedStarBases, &entity);
    }
}

void PlayerEntities::OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex)
{
    if (m_Owner.GetIndex() == previousOwnerIndex)
    {
        Leave(entity);
    }
    const IPlayerOwned* pOwned = entity.GetIPlayerOwnedPtr();
    if (pOwned != nullptr && pOwned->GetPlayerIndex() == m_Owner.GetIndex())
    {
        Join(entity);
    }
}

void PlayerEntities::OnEntityRemoved(Entity& entity, bool isReleased)
{
    if (!isReleased)
    {
        return;
    }
    // Placeholder: the detected lists, travelled wormholes and phase gate end points, once sensors
    // and hyperspace fill them.
    EntityList* const lists[] = {&m_OwnedFleets,       &m_OwnedPlanets,       &m_OwnedFrigates,
                                 &m_OwnedCapitalShips, &m_OwnedPlanetModules, &m_OwnedStarBases};
    for (EntityList* pList : lists)
    {
        pList->TryRemove(&entity);
    }
    if (m_OwnedTradePorts.Contains(&entity))
    {
        RemoveTradePort(entity);
    }
    // A site that goes takes the trade ports standing at it out of the network.
    while (m_TradePortSites.Contains(&entity))
    {
        EntityList::Iterator port = m_OwnedTradePorts.Begin();
        for (EntityList::Iterator site = m_TradePortSites.Begin(); *site != &entity; ++site, ++port)
        {
        }
        RemoveTradePort(**port);
    }
    if (m_pHomePlanet == &entity)
    {
        m_pHomePlanet = nullptr;
    }
}

void PlayerEntities::AddTradePort(Entity& tradePort, Entity& orbitBody)
{
    if (m_OwnedTradePorts.Contains(&tradePort))
    {
        return;
    }
    m_OwnedTradePorts.PushBack(&tradePort);
    m_TradePortSites.PushBack(&orbitBody);
    m_OwnedTradePortOrbitBodies.PushBackUnique(&orbitBody);
    m_Owner.UpdateLongestPath();
}

void PlayerEntities::RemoveTradePort(Entity& tradePort)
{
    EntityList::Iterator site = m_TradePortSites.Begin();
    EntityList::Iterator port = m_OwnedTradePorts.Begin();
    for (; port != m_OwnedTradePorts.End() && *port != &tradePort; ++port, ++site)
    {
    }
    ASSERT_TEXT(port != m_OwnedTradePorts.End(), L"ownedTradePorts.Contains(entity)");
    if (port == m_OwnedTradePorts.End())
    {
        return;
    }
    Entity* const pOrbitBody = *site;
    m_OwnedTradePorts.Erase(port);
    m_TradePortSites.Erase(site);
    if (!m_TradePortSites.Contains(pOrbitBody))
    {
        m_OwnedTradePortOrbitBodies.TryRemove(pOrbitBody);
    }
    m_Owner.UpdateLongestPath();
}

int PlayerEntities::GetNumOwnedModulesOfRole(PlanetModuleRoleType::Enum role, bool isFinishedOnly) const
{
    // Placeholder: the damage dead flag and the build-over-time progress, once modules take damage
    // and build over time; until then every module counts as living and finished.
    (void)isFinishedOnly;
    int count = 0;
    for (EntityList::ConstIterator i = m_OwnedPlanetModules.Begin(); i != m_OwnedPlanetModules.End(); ++i)
    {
        const IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        // A module its planet has let go of is on its way out: it no longer runs as a lab.
        if (pModule != nullptr && pModule->GetPlanet() != nullptr &&
            pModule->GetDefinition().planetModuleRoleType == role)
        {
            ++count;
        }
    }
    return count;
}

uint32_t PlayerEntities::GetCheckSum() const
{
    const CheckSum sum = CheckSum::FromEntity(m_pHomePlanet) + CheckSum::FromEntityList(m_OwnedFleets) +
                         CheckSum::FromEntityList(m_OwnedPlanets) + CheckSum::FromEntityList(m_OwnedFrigates) +
                         CheckSum::FromEntityList(m_OwnedCapitalShips) +
                         CheckSum::FromEntityList(m_OwnedPlanetModules) + CheckSum::FromEntityList(m_OwnedStarBases) +
                         CheckSum::FromEntityList(m_OwnedTradePorts) +
                         CheckSum::FromEntityList(m_OwnedTradePortOrbitBodies) + CheckSum(m_MaxOwnedPlanetsCount);
    return sum.GetBits();
}

bool PlayerEntities::ValidateLoaded() const
{
    if (m_OwnedTradePorts.Size() != m_TradePortSites.Size())
    {
        return false;
    }
    for (EntityList::ConstIterator i = m_TradePortSites.Begin(); i != m_TradePortSites.End(); ++i)
    {
        if (*i == nullptr || !m_OwnedTradePortOrbitBodies.Contains(*i))
        {
            return false;
        }
    }
    for (EntityList::ConstIterator i = m_OwnedTradePortOrbitBodies.Begin(); i != m_OwnedTradePortOrbitBodies.End(); ++i)
    {
        if (*i == nullptr || !m_TradePortSites.Contains(*i))
        {
            return false;
        }
    }
    return !m_OwnedTradePorts.Contains(nullptr);
}

void PlayerEntities::Load(Archive& archive)
{
    ArchivableEntityPtr homePlanet(&m_pHomePlanet);
    archive.ReadSingleLine(L"homePlanet", homePlanet);
    EntityList* const lists[] = {&m_OwnedFleets,     &m_OwnedPlanets,      &m_OwnedTradePortOrbitBodies,
                                 &m_OwnedFrigates,   &m_OwnedCapitalShips, &m_OwnedPlanetModules,
                                 &m_OwnedTradePorts, &m_TradePortSites,    &m_OwnedStarBases};
    const wchar_t* const labels[] = {L"ownedFleets",     L"ownedPlanets",      L"ownedTradePortOrbitBodies",
                                     L"ownedFrigates",   L"ownedCapitalShips", L"ownedPlanetModules",
                                     L"ownedTradePorts", L"tradePortSites",    L"ownedStarBases"};
    for (int i = 0; i < 9; ++i)
    {
        lists[i]->Clear();
        ArchivableEntityPtrList<EntityList> list(lists[i]);
        archive.ReadBlock(labels[i], list);
    }
    archive.ReadInt(L"maxOwnedPlanetsCount", m_MaxOwnedPlanetsCount);
}

void PlayerEntities::Save(Archive& archive) const
{
    const ArchivableEntityPtr homePlanet(&m_pHomePlanet);
    archive.WriteSingleLine(L"homePlanet", homePlanet);
    const EntityList* const lists[] = {&m_OwnedFleets,     &m_OwnedPlanets,      &m_OwnedTradePortOrbitBodies,
                                       &m_OwnedFrigates,   &m_OwnedCapitalShips, &m_OwnedPlanetModules,
                                       &m_OwnedTradePorts, &m_TradePortSites,    &m_OwnedStarBases};
    const wchar_t* const labels[] = {L"ownedFleets",     L"ownedPlanets",      L"ownedTradePortOrbitBodies",
                                     L"ownedFrigates",   L"ownedCapitalShips", L"ownedPlanetModules",
                                     L"ownedTradePorts", L"tradePortSites",    L"ownedStarBases"};
    for (int i = 0; i < 9; ++i)
    {
        const ArchivableEntityPtrList<EntityList> list(lists[i]);
        archive.WriteBlock(labels[i], list);
    }
    archive.WriteInt(L"maxOwnedPlanetsCount", m_MaxOwnedPlanetsCount);
}

} // namespace Yarv
