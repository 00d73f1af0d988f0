#include "Kt/AI/FighterLinks.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"

namespace Yarv
{

namespace FighterLinks
{

Entity* GetSquad(const Entity*)
{
    return nullptr; // Placeholder: the fighter's squad (IFighter), with the squads and fighters.
}

Entity* GetCarrier(const Entity*)
{
    return nullptr; // Placeholder: the carrier whose hangar (ISquadOwner) owns the squad, with the squads.
}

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

bool IsDocked(const Entity*)
{
    return false; // Placeholder: the fighter's docked flag (IFighter), with the fighters.
}

void SetDocked(Entity*, bool)
{
    // Placeholder: the fighter docks in or leaves its hangar (IFighter), with the fighters.
}

bool CanHangarLaunch(const Entity*)
{
    return true; // Placeholder: the hangar's DisableFighterLaunch test (ISquadOwner), with the carriers.
}

GalaxyBasis GetDockPoint(const Entity* pFighter)
{
    return ISpatial::GetEntityBasis(pFighter); // Placeholder: the hangar's dock point, with the carriers.
}

Vector3 GetLaunchOffset(const Entity*)
{
    return Vector3(); // Placeholder: the fighter's launch place from its carrier, with the squads.
}

Vector3 GetFormationOffset(const Entity*)
{
    return Vector3(); // Placeholder: the fighter's place in its squad's formation, with the squads.
}

Entity* GetLeadFighter(const Entity*)
{
    return nullptr; // Placeholder: the squad's lead fighter, with the squads.
}

bool IsFirstUndockedFighter(const Entity*)
{
    return false; // Placeholder: the squad's first undocked fighter, with the squads.
}

void RememberSquadIdleAnchor(Entity*)
{
    // Placeholder: the squad's idle anchor in its gravity well, with the squads.
}

} // namespace FighterLinks

} // namespace Yarv
