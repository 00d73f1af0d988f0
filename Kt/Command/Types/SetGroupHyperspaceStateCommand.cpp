/*
 * Sets the move-with-formation flag on each listed entity that the sender owns and that can be a
 * formation member. The payload holds the wanted state and not a toggle, so an ID listed twice
 * gets the same value twice and ends up the same.
 */
#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

SetGroupHyperspaceStateCommand::SetGroupHyperspaceStateCommand() : Command(CommandID::SET_GROUP_HYPERSPACE_STATE) {}

void SetGroupHyperspaceStateCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"entityCount", L"entity", entityIDs);
    archive.ReadBool(L"isEnabled", isEnabled);
}

void SetGroupHyperspaceStateCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"entityCount", L"entity", entityIDs);
    archive.WriteBool(L"isEnabled", isEnabled);
}

void SetGroupHyperspaceStateCommand::Execute(Galaxy* galaxy)
{
    if (galaxy == nullptr)
    {
        return;
    }
    for (EntityIDList::ConstIterator i = entityIDs.Begin(); i != entityIDs.End(); ++i)
    {
        Entity* const pEntity = CommandEntities::GetSenderOwnedEntity(*galaxy, *this, *i);
        // An entity that fails either test is passed over without a log entry, and the rest of the
        // list is still handled.
        if (pEntity != nullptr && pEntity->GetIFormationMemberPtr() != nullptr)
        {
            pEntity->GetIFormationMemberPtr()->SetMoveWithFormation(isEnabled);
        }
    }
}

} // namespace Yarv
