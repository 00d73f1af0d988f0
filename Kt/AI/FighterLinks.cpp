/*
 * Answers questions about a fighter by following its links, from fighter to squad and from squad
 * to carrier, and testing each link for null on the way. Most functions only read; SetDocked and
 * RememberSquadIdleAnchor also change the squad, so that it follows what its fighters do. The
 * offsets given here are relative to the carrier or the lead fighter and must be added to that
 * entity's position by the caller.
 */
#include "Kt/AI/FighterLinks.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

namespace Yarv
{

namespace FighterLinks
{

namespace
{

// Drops const so that one helper serves both the readers and SetDocked; the readers keep the
// result in a pointer to const.
IFighter* GetFighterPart(const Entity* pFighter)
{
    return pFighter != nullptr ? const_cast<Entity*>(pFighter)->GetIFighterPtr() : nullptr;
}

ISquad* GetFighterSquadPart(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    Entity* const pSquad = pPart != nullptr ? pPart->GetSquad() : nullptr;
    return pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
}

} // namespace

Entity* GetSquad(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    return pPart != nullptr ? pPart->GetSquad() : nullptr;
}

Entity* GetCarrier(const Entity* pFighter)
{
    const ISquad* const pSquad = GetFighterSquadPart(pFighter);
    return pSquad != nullptr ? pSquad->GetOwner() : nullptr;
}

// A fighter without a squad reports the same value as one whose squad has no order, so callers
// cannot tell the two apart here.
OrderType::Enum GetSquadOrderType(const Entity* pFighter)
{
    const Entity* const pSquad = GetSquad(pFighter);
    return pSquad != nullptr ? static_cast<OrderType::Enum>(IOrder::GetCurrentOrderType(pSquad)) : OrderType::NONE;
}

const IMove::MoveSegment* GetSquadMoveSegment(const Entity* pFighter)
{
    const Entity* const pSquad = GetSquad(pFighter);
    const IMove* const pMove = pSquad != nullptr ? pSquad->GetIMovePtr() : nullptr;
    return pMove != nullptr ? pMove->GetCurrentMoveSegment() : nullptr;
}

bool IsDocked(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    return pPart != nullptr && pPart->IsDocked();
}

void SetDocked(Entity* pFighter, bool isDocked)
{
    IFighter* const pPart = GetFighterPart(pFighter);
    // Without a change nothing happens, so repeated calls do not make the squad work out its
    // parent again.
    if (pPart == nullptr || pPart->IsDocked() == isDocked)
    {
        return;
    }
    pPart->SetDocked(isDocked);
    // The squad hangs under its well while any fighter is out, and under nothing once all are in.
    if (Entity* const pSquad = pPart->GetSquad())
    {
        if (ISquad* const pSquadPart = pSquad->GetISquadPtr())
        {
            pSquadPart->UpdateParentNow();
        }
    }
}

// Only a hangar can forbid a launch: a null carrier or one without a hangar part gives true.
bool CanHangarLaunch(const Entity* pCarrier)
{
    const ISquadOwner* const pHangar = pCarrier != nullptr ? pCarrier->GetISquadOwnerPtr() : nullptr;
    return pHangar == nullptr || pHangar->CanLaunchSquads(false);
}

GalaxyBasis GetDockPoint(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    GalaxyBasis dock;
    if (pPart != nullptr && pPart->GetDockBasis(dock))
    {
        return dock;
    }
    // Without a hangar point the fighter docks at its carrier's centre, facing as the carrier does.
    const Entity* const pCarrier = pPart != nullptr ? pPart->GetSquadOwner() : nullptr;
    // With no carrier either, the fighter's own place and heading are returned, so it is already
    // at its dock point.
    return ISpatial::GetEntityBasis(pCarrier != nullptr ? pCarrier : pFighter);
}

Vector3 GetLaunchOffset(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    // The formation offset is taken off so that adding it later gives the approach point again.
    // With an approach of (0, 0, 50) and a formation place of (10, 0, 0) this gives (-10, 0, 50).
    return pPart != nullptr ? pPart->GetDockApproachOffset() - pPart->GetFormationOffset() : Vector3();
}

Vector3 GetFormationOffset(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    return pPart != nullptr ? pPart->GetFormationOffset() : Vector3();
}

Entity* GetLeadFighter(const Entity* pFighter)
{
    const IFighter* const pPart = GetFighterPart(pFighter);
    return pPart != nullptr ? pPart->GetLeadFighter() : nullptr;
}

bool IsFirstUndockedFighter(const Entity* pFighter)
{
    const ISquad* const pSquad = GetFighterSquadPart(pFighter);
    return pSquad != nullptr && pSquad->GetFirstUndockedFighter() == pFighter;
}

// Stores the vector from the well to this fighter, so the fighter's place stands for the whole
// squad. Callers therefore let only the first undocked fighter do this, or the squad's anchor
// would jump between its members.
void RememberSquadIdleAnchor(Entity* pFighter)
{
    Entity* const pSquad = GetSquad(pFighter);
    IOrder* const pOrder = pSquad != nullptr ? pSquad->GetIOrderPtr() : nullptr;
    Entity* const pWell = IChild::GetEntityOrbitBody(pFighter);
    if (pOrder != nullptr && pWell != nullptr)
    {
        pOrder->SetPreAutoActionPosition(
            pWell, GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, ISpatial::GetVectorBetween(pWell, pFighter)));
    }
}

} // namespace FighterLinks

} // namespace Yarv
