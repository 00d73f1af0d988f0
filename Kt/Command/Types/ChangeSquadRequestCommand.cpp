/*
 * Walks a list of hangars and adds or removes one squad request at the first that allows it, the
 * sign of delta choosing which. Execute asks in the Simulation context and changes the hangar
 * itself, while Predict asks in the UI context and changes only the pending request counts. The
 * order of the ids matters, since it decides which hangar is tried first.
 */
#include "Kt/Command/Types/ChangeSquadRequestCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

ChangeSquadRequestCommand::ChangeSquadRequestCommand() : Command(CommandID::CHANGE_SQUAD_REQUEST) {}

void ChangeSquadRequestCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"squadOwnerIDCount", L"squadOwnerID", squadOwnerIDs);
    archive.ReadInt(L"squadTypeIndex", squadTypeIndex);
    archive.ReadInt(L"delta", delta);
}

void ChangeSquadRequestCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"squadOwnerIDCount", L"squadOwnerID", squadOwnerIDs);
    archive.WriteInt(L"squadTypeIndex", squadTypeIndex);
    archive.WriteInt(L"delta", delta);
}

namespace
{

// Finds a hangar for the prediction side. It makes no ownership test, unlike the lookup in
// Execute, and gives null for an entity that is missing or already released, so callers skip that
// id.
ISquadOwner* GetRequestHangar(Galaxy& galaxy, int entityID)
{
    Entity* const pEntity = galaxy.GetEntityByID(entityID);
    if (pEntity == nullptr || galaxy.IsEntityReleased(pEntity))
    {
        return nullptr;
    }
    ASSERT_TEXT(pEntity->GetISquadOwnerPtr() != nullptr, L"squadOwner->GetISquadOwnerPtr() != 0");
    return pEntity->GetISquadOwnerPtr();
}

// Keeps a squad type index from outside the range 0 to SQUAD_TYPE_COUNT - 1 away from the hangar
// calls.
bool IsValidRequestType(int squadTypeIndex)
{
    return squadTypeIndex >= 0 && squadTypeIndex < ISquadOwner::SQUAD_TYPE_COUNT;
}

} // namespace

void ChangeSquadRequestCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr || delta == 0 || !IsValidRequestType(squadTypeIndex))
    {
        return;
    }
    for (EntityIDList::ConstIterator i = squadOwnerIDs.Begin(); i != squadOwnerIDs.End(); ++i)
    {
        Entity* const pEntity = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        ISquadOwner* const pHangar = pEntity != nullptr ? pEntity->GetISquadOwnerPtr() : nullptr;
        // One id that gives no hangar of the sender does not end the command; the next ids still
        // get their turn.
        if (pHangar == nullptr)
        {
            continue;
        }
        // A hangar that refuses falls through to the next one. With three hangars, the first
        // refusing, and a delta of 5, the second gets a single request and the third is never
        // asked.
        if (delta > 0 && pHangar->GetCanAddSquadRequest(squadTypeIndex, false, UISimulationContext::Simulation) ==
                             CanAddSquadRequest::CanAdd)
        {
            pHangar->AddSquadRequest(squadTypeIndex);
            return;
        }
        if (delta < 0 && pHangar->CanRemoveSquadRequest(squadTypeIndex, UISimulationContext::Simulation))
        {
            pHangar->RemoveSquadRequest(squadTypeIndex);
            return;
        }
    }
}

void ChangeSquadRequestCommand::Predict(Galaxy* galaxy)
{
    if (galaxy == nullptr || !IsValidRequestType(squadTypeIndex))
    {
        return;
    }
    for (EntityIDList::ConstIterator i = squadOwnerIDs.Begin(); i != squadOwnerIDs.End(); ++i)
    {
        ISquadOwner* const pHangar = GetRequestHangar(*galaxy, *i);
        if (pHangar == nullptr)
        {
            continue;
        }
        // Stays within -1 to 1 whatever the size of delta, as the execution also makes one request
        // at most.
        int change = 0;
        if (delta > 0 && pHangar->GetCanAddSquadRequest(squadTypeIndex, false, UISimulationContext::UI) ==
                             CanAddSquadRequest::CanAdd)
        {
            change = 1;
        }
        else if (delta < 0 && pHangar->CanRemoveSquadRequest(squadTypeIndex, UISimulationContext::UI))
        {
            change = -1;
        }
        pHangar->GetPendingSquadRequests(squadTypeIndex).AddPending(change);
        if (change != 0)
        {
            return;
        }
    }
}

void ChangeSquadRequestCommand::RevertPrediction(Galaxy* galaxy)
{
    if (galaxy == nullptr || !IsValidRequestType(squadTypeIndex))
    {
        return;
    }
    for (EntityIDList::ConstIterator i = squadOwnerIDs.Begin(); i != squadOwnerIDs.End(); ++i)
    {
        if (ISquadOwner* const pHangar = GetRequestHangar(*galaxy, *i))
        {
            pHangar->GetPendingSquadRequests(squadTypeIndex).RemoveOldest();
        }
    }
}

} // namespace Yarv
