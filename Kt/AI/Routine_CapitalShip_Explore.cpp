/*
 * Sends a unit from well to well, choosing each destination from what its player has seen.
 * ChooseExploreTarget ranks the candidates, MoveToExploreTarget turns the choice into a move, and
 * Update compares the end of that move with the well the unit is in to decide whether to go on,
 * choose again or finish. The routine stores no destination: GetExploreDestination reads it back
 * from the unit's move segments, so these are its only record of progress. When no further well is
 * chosen, the current move runs out and a later Update finishes.
 */
#include "Kt/AI/Routine_CapitalShip_Explore.h"

#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/CombatRules.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Yarv
{

namespace
{

// The well the unit's move ends at: the target of its last segment that has one.
Entity* GetExploreDestination(const Entity* pUnit)
{
    const IMove* const pMove = pUnit->GetIMovePtr();
    Entity* pDestination = nullptr;
    if (pMove != nullptr)
    {
        for (IMove::MoveSegmentList::ConstIterator it = pMove->GetSegments().Begin(); it != pMove->GetSegments().End();
             ++it)
        {
            if ((*it).m_target != nullptr)
            {
                pDestination = (*it).m_target;
            }
        }
    }
    return pDestination;
}

} // namespace

bool Routine_CapitalShip_Explore::IsUntravelledWormhole(const Entity* pUnit, const Entity* pWell)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const IPlayer* const pPlayer = CombatRules::GetOwnerPlayer(pUnit);
    return pBody != nullptr && pPlayer != nullptr && pBody->IsWormhole() &&
           pPlayer->GetResearchBoolModifier(ResearchBoolModifierType::AllowWormHoleTravel) &&
           !pPlayer->HasTravelledWormHoleConnection(pBody->GetWormholeConnection());
}

float Routine_CapitalShip_Explore::GetTimeSinceLastDetected(const Entity* pWell, int playerIndex)
{
    const IOrbitBody* const pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    const PlayerOrbitBodyInfo* const pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    return pInfo != nullptr ? pInfo->GetTimeSinceLastDetected() : std::numeric_limits<float>::max();
}

Entity* Routine_CapitalShip_Explore::ChooseExploreTarget(const Entity* pUnit)
{
    std::vector<Entity*> candidates;
    PlayerAI::GatherTargetsWithFallback(pUnit, candidates, true);
    if (candidates.empty())
    {
        return nullptr;
    }
    // The comparator is a strict weak order on distances, so the stable sort keeps the gathering
    // order (the orbit system's) among wells at one distance on every machine.
    std::stable_sort(candidates.begin(), candidates.end(), EntityQueries::CompareDistanceToEntity(pUnit));
    const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pUnit);
    Entity* pChoice = nullptr;
    float bestTime = -1.0f;
    for (Entity* const pWell : candidates)
    {
        if (IsUntravelledWormhole(pUnit, pWell))
        {
            pChoice = pWell;
            continue;
        }
        const float time = GetTimeSinceLastDetected(pWell, playerIndex);
        // Strictly greater, so among equal times the nearer well wins: with times 0, 40 and 40 in
        // order of distance, the second is chosen. Starting from -1 lets a well in sight, at 0,
        // still be chosen.
        if (time > bestTime)
        {
            pChoice = pWell;
            bestTime = time;
        }
    }
    // The unit's own well needs no move, unless it is a wormhole the unit has yet to be sent
    // through.
    if (pChoice == IChild::GetEntityOrbitBody(pUnit) && !IsUntravelledWormhole(pUnit, pChoice))
    {
        return nullptr;
    }
    return pChoice;
}

void Routine_CapitalShip_Explore::OnFinish()
{
    if (IMove* const pMove = GetThisEntity()->GetIMovePtr())
    {
        pMove->Stop();
    }
}

void Routine_CapitalShip_Explore::Update(float)
{
    Entity* const pUnit = GetThisEntity();
    const IMove* const pMove = pUnit->GetIMovePtr();
    Entity* const pWell = IChild::GetEntityOrbitBody(pUnit);
    if (pMove == nullptr || pMove->IsSegmentListEmpty())
    {
        if (IsUntravelledWormhole(pUnit, pWell))
        {
            MoveToExploreTarget(pWell);
        }
        else
        {
            Finish();
        }
        return;
    }
    Entity* const pDestination = GetExploreDestination(pUnit);
    // The unit has entered the well it was heading for, so the next one is chosen without waiting
    // for the move to end.
    if (pDestination != nullptr && pDestination == pWell)
    {
        if (IsUntravelledWormhole(pUnit, pWell))
        {
            // The running move already ends at this well, so MoveToExploreTarget leaves it alone;
            // the move into the wormhole is given once the segments have run out.
            MoveToExploreTarget(pWell);
        }
        else
        {
            ExploreNext();
        }
        return;
    }
    if (pDestination != nullptr && pDestination->GetIOrbitBodyPtr() != nullptr)
    {
        // The player may come to know the well while the unit is under way; the choice is then
        // made again, otherwise the move is kept.
        if (PlayerAI::IsTargetKnownToPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(pUnit), pDestination, pUnit))
        {
            ExploreNext();
        }
        return;
    }
    ExploreNext();
}

void Routine_CapitalShip_Explore::ExploreNext()
{
    MoveToExploreTarget(ChooseExploreTarget(GetThisEntity()));
}

void Routine_CapitalShip_Explore::MoveToExploreTarget(Entity* pWell)
{
    Entity* const pUnit = GetThisEntity();
    IMove* const pMove = pUnit->GetIMovePtr();
    // A move that already ends at the chosen well is kept, so repeated calls from Update do not
    // plan it anew.
    if (pWell == nullptr || pMove == nullptr || GetExploreDestination(pUnit) == pWell)
    {
        return;
    }
    pMove->MoveToTarget(false, pWell, true, pMove->GetReachDistance(pWell));
}

} // namespace Yarv
