#pragma once

#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

class Entity;
class Vector3;

// What the fighter routines need of a fighter's squad and carrier: the squad's order, the hangar the
// squad belongs to, its dock points and the squad's formation. A fighter without a squad or carrier
// gets the neutral answers (no squad, no carrier, not docked, no order).
namespace FighterLinks
{

Entity* GetSquad(const Entity* pFighter);
// The entity whose hangar owns the fighter's squad.
Entity* GetCarrier(const Entity* pFighter);
OrderType::Enum GetSquadOrderType(const Entity* pFighter);
// The squad's current move segment, null without one.
const IMove::MoveSegment* GetSquadMoveSegment(const Entity* pFighter);
bool IsDocked(const Entity* pFighter);
void SetDocked(Entity* pFighter, bool isDocked);
// The carrier's hangar may launch: no buff disables fighter launch; no message.
bool CanHangarLaunch(const Entity* pCarrier);
// The hangar point this fighter docks at, in galaxy space: its position and its orientation (the
// forward axis points out of the hangar).
GalaxyBasis GetDockPoint(const Entity* pFighter);
// The fighter's launch place from the carrier, and its place from its squad's lead fighter.
Vector3 GetLaunchOffset(const Entity* pFighter);
Vector3 GetFormationOffset(const Entity* pFighter);
Entity* GetLeadFighter(const Entity* pFighter);
bool IsFirstUndockedFighter(const Entity* pFighter);
// The squad remembers where it stands in its gravity well as the place it returns to when idle.
void RememberSquadIdleAnchor(Entity* pFighter);

} // namespace FighterLinks

} // namespace Yarv
