#include "Kt/Command/Types/TogglePausedCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

TogglePausedCommand::TogglePausedCommand() : Command(CommandID::TOGGLE_PAUSED) {}

void TogglePausedCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
}

void TogglePausedCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
}

} // namespace Yarv
