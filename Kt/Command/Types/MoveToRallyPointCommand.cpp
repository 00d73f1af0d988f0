/*
 * Carries a rally point setting to a ship builder. Execute first ties the player index in the
 * payload to the sender, then looks up the builder through the sender's ownership, and only then
 * hands the target over, with or without an offset. A request that fails one of these checks
 * changes nothing.
 */
#include "Kt/Command/Types/MoveToRallyPointCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

MoveToRallyPointCommand::MoveToRallyPointCommand() : Command(CommandID::MOVE_TO_RALLY_POINT) {}

void MoveToRallyPointCommand::Load(Archive& archive)
{
    archive.ReadInt(L"shipBuilderID", shipBuilderID);
    archive.ReadInt(L"rallySettingPlayerIndex", rallySettingPlayerIndex);
    archive.ReadInt(L"targetID", targetID);
    archive.ReadBool(L"useTargetOffset", useTargetOffset);
    // Read even when useTargetOffset is false, because Save writes it every time.
    archive.ReadVector3(L"targetOffset", targetOffset);
}

void MoveToRallyPointCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"shipBuilderID", shipBuilderID);
    archive.WriteInt(L"rallySettingPlayerIndex", rallySettingPlayerIndex);
    archive.WriteInt(L"targetID", targetID);
    archive.WriteBool(L"useTargetOffset", useTargetOffset);
    archive.WriteVector3(L"targetOffset", targetOffset);
}

void MoveToRallyPointCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    // A player sets only its own rally points, and only at its own builders.
    if (rallySettingPlayerIndex != GetSenderPlayerIndex())
    {
        LOG(L"MoveToRallyPointCommand: player %d sets the rally point of player %d: skipped.\n", GetSenderPlayerIndex(),
            rallySettingPlayerIndex);
        return;
    }
    Entity* const pBuilder = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, shipBuilderID);
    // Null covers two cases at once: no such builder under the sender's ownership, or an entity
    // that builds no ships.
    IShipBuilder* const pShipBuilder = pBuilder != nullptr ? pBuilder->GetIShipBuilderPtr() : nullptr;
    if (pShipBuilder == nullptr)
    {
        return;
    }
    // Unlike the builder, the target isn't checked for ownership, and an ID that finds nothing
    // isn't refused here: the null pointer is passed on to the ship builder.
    Entity* const pTarget = galaxy->GetEntityByID(targetID);
    if (useTargetOffset)
    {
        pShipBuilder->SetRallyTargetWithOffset(rallySettingPlayerIndex, pTarget, targetOffset);
    }
    else
    {
        pShipBuilder->SetRallyTarget(rallySettingPlayerIndex, pTarget);
    }
}

} // namespace Yarv
