/*
 * Carries a launch or dock request through the archive and turns it into orders for squads.
 * Execute walks the ID list, keeps the entities that belong to the sender and treats each one
 * either as a carrier, whose squads are looked up by type, or as a squad itself. Both ways end in
 * the file-local LaunchOrDock, which picks the order to push.
 */
#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/Galaxy.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

LaunchOrDockSquadCommand::LaunchOrDockSquadCommand() : Command(CommandID::LAUNCH_OR_DOCK_SQUAD) {}

void LaunchOrDockSquadCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
    archive.ReadInt(L"squadTypeIndex", squadTypeIndex);
    archive.ReadBool(L"isLaunch", isLaunch);
    archive.ReadBool(L"m_stopAllOrders", m_stopAllOrders);
}

void LaunchOrDockSquadCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
    archive.WriteInt(L"squadTypeIndex", squadTypeIndex);
    archive.WriteBool(L"isLaunch", isLaunch);
    archive.WriteBool(L"m_stopAllOrders", m_stopAllOrders);
}

namespace
{

void LaunchOrDock(Entity& squad, bool isLaunch, int mode)
{
    IOrder* const pOrder = squad.GetIOrderPtr();
    if (pOrder == nullptr)
    {
        return;
    }
    // Docking is ordered whatever the squad is doing now. Launching only answers a current DOCK
    // order: a squad busy with anything else gets no push, so it keeps its orders even when mode
    // is ClearAndLeaveFormation.
    if (!isLaunch)
    {
        pOrder->PushDockOrder(mode);
    }
    else if (pOrder->GetCurrentOrderType() == OrderType::DOCK)
    {
        pOrder->PushLaunchOrder(mode);
    }
}

} // namespace

void LaunchOrDockSquadCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    const int mode = m_stopAllOrders ? IOrder::ClearAndLeaveFormation : IOrder::Keep;
    for (EntityIDList::ConstIterator i = entityIDs.Begin(); i != entityIDs.End(); ++i)
    {
        Entity* const pEntity = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        if (pEntity == nullptr)
        {
            continue;
        }
        const ISquadOwner* const pCarrier = pEntity->GetISquadOwnerPtr();
        // The carrier test comes first, so a carrier without squads of the requested type gets no
        // order and isn't tried as a squad.
        if (ISquadOwner::CanEntityHaveSquads(pEntity) && pCarrier != nullptr)
        {
            // A new list for each carrier, so no squad of the previous one is ordered again.
            std::vector<Entity*> squads;
            pCarrier->GetSquads(squadTypeIndex, squads);
            for (Entity* pSquad : squads)
            {
                LaunchOrDock(*pSquad, isLaunch, mode);
            }
        }
        else if (pEntity->GetISquadPtr() != nullptr)
        {
            // A squad named directly is ordered whatever its type: squadTypeIndex isn't consulted.
            LaunchOrDock(*pEntity, isLaunch, mode);
        }
    }
}

} // namespace Yarv
