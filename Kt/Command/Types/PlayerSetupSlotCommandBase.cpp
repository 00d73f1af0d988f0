/*
 * Reads and writes the player index and slot contents for the derived commands, which supply their
 * own Execute.
 */
#include "Kt/Command/Types/PlayerSetupSlotCommandBase.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PlayerSetupSlotCommandBase::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBlock(L"slot", slot);
}

void PlayerSetupSlotCommandBase::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBlock(L"slot", slot);
}

} // namespace Yarv
