/*
 * Carries a request to flip the multiplayer pause to the game that is executing commands; the flip
 * is made in the name of the sender's index, not of the stored playerIndex.
 */
#include "Kt/Command/Types/TogglePausedCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"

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

void TogglePausedCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    if (game != nullptr)
    {
        game->ToggleIsMultiPlayerPaused(GetSenderPlayerIndex());
    }
}

} // namespace Yarv
