#include "Kt/Command/Types/TogglePausedMessageCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

TogglePausedMessageCommand::TogglePausedMessageCommand() : Command(CommandID::TOGGLE_PAUSED_MESSAGE) {}

void TogglePausedMessageCommand::Load(Archive& archive)
{
    archive.ReadBool(L"isPaused", isPaused);
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadInt(L"remainingPauseCount", remainingPauseCount);
}

void TogglePausedMessageCommand::Save(Archive& archive) const
{
    archive.WriteBool(L"isPaused", isPaused);
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteInt(L"remainingPauseCount", remainingPauseCount);
}

} // namespace Yarv
