#include "Kt/Galaxy/OrbitSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Every well in the order it joined the galaxy, which is the order of its id: the order a loaded
// game rebuilds as well, so that the sums into the lanes add up alike.
void CollectOrbitBodies(const Galaxy& galaxy, EntityList& out)
{
    const EntityList& stars = galaxy.GetEntityListOfType(EntityType::Star);
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    EntityList::ConstIterator star = stars.Begin();
    EntityList::ConstIterator planet = planets.Begin();
    while (star != stars.End() || planet != planets.End())
    {
        const bool isStarNext =
            planet == planets.End() || (star != stars.End() && (*star)->GetEntityID() < (*planet)->GetEntityID());
        EntityList::ConstIterator& next = isStarNext ? star : planet;
        if ((*next)->GetIOrbitBodyPtr() != nullptr)
        {
            out.PushBack(*next);
        }
        ++next;
    }
}

float GetCultureSpreadDecayAdjustment(int playerIndex, const Entity* pContext)
{
    const Entity* const pPlayer = IPlayerOwned::GetPlayerFromIndex(playerIndex, pContext);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    return pIPlayer != nullptr
               ? pIPlayer->GetResearchFloatModifier(ResearchFloatModifierType::CultureSpreadDecayAdjustment)
               : 0.0f;
}

// Pushes the player's rate from the well into each of its lanes and on beyond the lanes the player
// holds. A well already on this path is not entered again, so a ring of lanes cannot loop.
void SpreadCulture(const EntityList& visitedSoFar, Entity* pWell, int playerIndex, float rate)
{
    if (visitedSoFar.Contains(pWell))
    {
        return;
    }
    EntityList visited = visitedSoFar;
    visited.PushBack(pWell);
    const GameplayConstantsSystem::CultureData& data = g_GameplayConstantsSystem.GetCultureData();
    const EntityList& lanes = pWell->GetIOrbitBodyPtr()->GetPhaseLaneConnections();
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        Entity* const pOther = pLane != nullptr ? pLane->GetOtherEndPoint(pWell) : nullptr;
        const IOrbitBody* const pOtherWell = pOther != nullptr ? pOther->GetIOrbitBodyPtr() : nullptr;
        if (pOtherWell == nullptr)
        {
            continue;
        }
        const float resistance = pOtherWell->GetCultureInfo().GetCultureRepelRate(playerIndex, rate);
        const float remaining = Math::Max(rate - resistance, 0.0f);
        pLane->AddCultureRate(pWell, playerIndex, remaining);
        if (pLane->GetDominantPlayer() != playerIndex)
        {
            continue;
        }
        const int otherLaneCount = pOtherWell->GetPhaseLaneConnections().Size();
        ASSERT_TEXT(otherLaneCount > 0, L"otherPlanet->GetIOrbitBodyPtr()->GetPhaseLaneConnections().Size() > 0");
        const float base = data.culturePropagationPerc;
        const float research = GetCultureSpreadDecayAdjustment(playerIndex, pWell);
        const float factor = Math::Min(base + research * (1.0f - base), 1.0f);
        const int onwardLaneCount = otherLaneCount > 1 ? otherLaneCount - 1 : 1;
        const float nextRate = factor * remaining / static_cast<float>(onwardLaneCount);
        if (nextRate > data.minPropagatedCultureRate)
        {
            SpreadCulture(visited, pOther, playerIndex, nextRate);
        }
    }
}

} // namespace

void OrbitSystem::Update(Galaxy& galaxy, float dt)
{
    // Placeholder: orbiters move along their orbits and planets turn about their axes first, with
    // movement.
    UpdateCulture(galaxy, dt);
}

void OrbitSystem::UpdateCulture(Galaxy& galaxy, float dt)
{
    const EntityList& lanes = galaxy.GetEntityListOfType(EntityType::PlanetConnection);
    EntityList wells;
    CollectOrbitBodies(galaxy, wells);

    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        if (IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr())
        {
            pLane->ResetCultureRates();
        }
    }
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        OrbitBodyCultureInfo& culture = (*i)->GetIOrbitBodyPtr()->GetCultureInfo();
        for (int player = 0; player < PlayerSystem::NORMAL_PLAYER_COUNT; ++player)
        {
            culture.SetDoesPlayerHaveFullCultureConnection(player, false);
        }
    }
    const EntityList noneVisited;
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        int playerIndex = -1;
        float rate = -1.0f;
        (*i)->GetIOrbitBodyPtr()->GetCultureInfo().GetHighestCultureRate(playerIndex, rate);
        if (PlayerSystem::IsNormalPlayerIndex(playerIndex))
        {
            SpreadCulture(noneVisited, *i, playerIndex, rate);
        }
    }
    for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
    {
        IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
        if (pLane == nullptr)
        {
            continue;
        }
        pLane->UpdateCulture(dt);
        const int dominant = pLane->GetDominantPlayer();
        if (dominant == -1)
        {
            continue;
        }
        for (Entity* pEnd : {pLane->GetEndPointA(), pLane->GetEndPointB()})
        {
            if (IOrbitBody* const pWell = pEnd != nullptr ? pEnd->GetIOrbitBodyPtr() : nullptr)
            {
                pWell->GetCultureInfo().SetDoesPlayerHaveFullCultureConnection(dominant, true);
            }
        }
    }
    for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
    {
        (*i)->GetIOrbitBodyPtr()->GetCultureInfo().UpdateEnemyCulturePenalty();
    }
}

} // namespace Yarv
