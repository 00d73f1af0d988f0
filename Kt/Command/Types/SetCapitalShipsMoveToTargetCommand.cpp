/*
 * Sends the sender's ships to one target entity, either to an offset from it or to within reach of
 * it. Execute handles ships in two ways: those without a formation member interface get their
 * order at once, while the others are collected, taken out of fleets where needed, grouped into
 * formations and ordered leaders first. GiveMoveOrder picks the kind of order for both ways. Load
 * and Save use the same keys in the same order, so a field added to one belongs in the other too.
 */
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

SetCapitalShipsMoveToTargetCommand::SetCapitalShipsMoveToTargetCommand()
    : Command(CommandID::SET_CAPITAL_SHIPS_MOVE_TO_TARGET)
{
}

void SetCapitalShipsMoveToTargetCommand::Load(Archive& archive)
{
    archive.ReadInt(L"subSelectedID", subSelectedID);
    CommandPayload::ReadEntityIds(archive, L"MoverIDCount", L"MoverID", moverIDs);
    archive.ReadInt(L"TargetID", targetID);
    archive.ReadBool(L"UseTargetOffset", useTargetOffset);
    archive.ReadVector3(L"TargetOffset", targetOffset);
    archive.ReadBool(L"stopAllOrders", stopAllOrders);
}

void SetCapitalShipsMoveToTargetCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"subSelectedID", subSelectedID);
    CommandPayload::WriteEntityIds(archive, L"MoverIDCount", L"MoverID", moverIDs);
    archive.WriteInt(L"TargetID", targetID);
    archive.WriteBool(L"UseTargetOffset", useTargetOffset);
    archive.WriteVector3(L"TargetOffset", targetOffset);
    archive.WriteBool(L"stopAllOrders", stopAllOrders);
}

namespace
{

void GiveMoveOrder(Entity& ship, Entity& target, bool useTargetOffset, const Vector3& targetOffset)
{
    // Ships ordered directly from the first loop of Execute can include the target itself, and
    // this test keeps such a ship from being sent to itself. The formation ships have had the
    // target taken out before they get here.
    if (&ship == &target)
    {
        return;
    }
    IOrder* const pOrder = ship.GetIOrderPtr();
    if (pOrder == nullptr)
    {
        return;
    }
    if (useTargetOffset)
    {
        pOrder->PushMoveArbitraryOrder(targetOffset, &target, IOrder::Keep);
    }
    else
    {
        // The tolerance is worked out for this pair of ship and target, so two ships sent to the
        // same target can stop at different distances.
        pOrder->PushMoveToleranceOrder(&target, IMove::GetReachDistance(&ship, &target), IOrder::Keep);
    }
}

} // namespace

void SetCapitalShipsMoveToTargetCommand::Execute(Galaxy* galaxy)
{
    // A missing target ends the command before any ship is touched, so the ships keep the orders
    // they had.
    Entity* const pTarget = galaxy != nullptr ? galaxy->GetEntityByID(targetID) : nullptr;
    if (pTarget == nullptr)
    {
        return;
    }
    if (pTarget->GetISpatialPtr() == nullptr)
    {
        LOG(L"SetCapitalShipsMoveToTargetCommand: %s has no place to move to.\n", pTarget->GetDebugName().GetText());
        return;
    }
    std::vector<Entity*> candidates;
    for (EntityIDList::ConstIterator i = moverIDs.Begin(); i != moverIDs.End(); ++i)
    {
        Entity* const pShip = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        if (pShip == nullptr)
        {
            continue;
        }
        IOrder* const pOrder = pShip->GetIOrderPtr();
        const IMove* const pMove = pShip->GetIMovePtr();
        if (pOrder == nullptr || pMove == nullptr)
        {
            LOG(L"SetCapitalShipsMoveToTargetCommand: %s cannot be ordered to move: skipped.\n",
                pShip->GetDebugName().GetText());
            continue;
        }
        // Both kinds of move order are pushed with Keep, so old orders go only through this step.
        // It runs before the target is checked: a ship that cannot move to the target still loses
        // its old orders.
        if (stopAllOrders)
        {
            pOrder->ClearOrders();
        }
        if (pMove->GetMoveTargetStatus(pTarget, true, true) != IMove::MOVE_TARGET_VALID)
        {
            continue;
        }
        if (pShip->GetIFormationMemberPtr() != nullptr)
        {
            candidates.push_back(pShip);
        }
        else
        {
            GiveMoveOrder(*pShip, *pTarget, useTargetOffset, targetOffset);
        }
    }
    // Ships whose fleet leader stays behind at another gravity well leave their fleets.
    IFleetMember::DetachFromFleets(candidates, pTarget);
    // The target can be one of the candidates. It still counts as a candidate in the fleet step
    // above but joins no formation here: with target T, the list A, T, B becomes A, B.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), pTarget), candidates.end());
    if (candidates.empty())
    {
        return;
    }
    // The ships of each well fly as one formation; leaders get their orders before their followers.
    IFormation::CreateFormationsAtOrbitBodies(candidates, nullptr);
    for (Entity* pShip : candidates)
    {
        const Entity* const pLeader = IFormationMember::GetEntityFormationLeader(pShip);
        // A ship without a leader is treated as its own leader. If A leads B and C while D flies
        // alone, this loop orders A and D and the next one orders B and C.
        if (pLeader == nullptr || pLeader == pShip)
        {
            GiveMoveOrder(*pShip, *pTarget, useTargetOffset, targetOffset);
        }
    }
    for (Entity* pShip : candidates)
    {
        const Entity* const pLeader = IFormationMember::GetEntityFormationLeader(pShip);
        // This is the exact opposite of the test in the loop above, so as long as leaders stay the
        // same each ship gets its order in just one of the two loops.
        if (pLeader != nullptr && pLeader != pShip)
        {
            GiveMoveOrder(*pShip, *pTarget, useTargetOffset, targetOffset);
        }
    }
}

} // namespace Yarv
