#include "Kt/Command/Types/RequestChangePlayerSetupSlotCommand.h"

#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Player/PlayerSetup.h"

namespace Yarv
{

RequestChangePlayerSetupSlotCommand::RequestChangePlayerSetupSlotCommand()
    : PlayerSetupSlotCommandBase(CommandID::REQUEST_CHANGE_PLAYER_SETUP_SLOT)
{
}

void RequestChangePlayerSetupSlotCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    if (game == nullptr || playerIndex < 0 || playerIndex >= PlayerSetup::SLOT_COUNT)
    {
        return;
    }
    ChangePlayerSetupSlotCommand command;
    command.playerIndex = playerIndex;
    command.slot = slot;
    // Who sits in a seat is the host's to say: a request cannot hand it to another connection.
    command.slot.networkPlayerID = game->GetPlayerSetup().GetSlot(playerIndex).networkPlayerID;
    // A host takes the change now and keeps its lobby from its own copy of the message; a game on
    // its own takes it when the message loops back.
    if (game->IsServerSetup())
    {
        game->GetPlayerSetup().OnChangePlayerSetupSlotCommand(playerIndex, command.slot);
    }
    game->GetCommandSystem().SendCommand(command);
}

} // namespace Yarv
