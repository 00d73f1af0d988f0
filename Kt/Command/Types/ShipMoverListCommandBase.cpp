/*
 * Loads and saves the ship list under one pair of keys for the commands that derive from this
 * class.
 */
#include "Kt/Command/Types/ShipMoverListCommandBase.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void ShipMoverListCommandBase::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"MoverIDCount", L"MoverID", moverIDs);
}

void ShipMoverListCommandBase::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"MoverIDCount", L"MoverID", moverIDs);
}

} // namespace Yarv
