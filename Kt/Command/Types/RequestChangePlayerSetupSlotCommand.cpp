#include "Kt/Command/Types/RequestChangePlayerSetupSlotCommand.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/GameClient.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/NetworkSystem.h"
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
    const PlayerSetupSlot& current = game->GetPlayerSetup().GetSlot(playerIndex);
    // A guest's connection asks only for its own seat (the command system drops the rest); the
    // host's own requests set the open and the computers' seats and its own, never a seat another
    // connection holds.
    const int32_t hostNetworkId = game->GetNetworkSystem().GetGameClient().GetPlayerNetworkId();
    if (GetSenderPlayerIndex() != playerIndex && current.networkPlayerID != 0 &&
        current.networkPlayerID != hostNetworkId)
    {
        LOG(L"RequestChangePlayerSetupSlot: seat %d is player %d's, not the host's to change: dropped.\n", playerIndex,
            current.networkPlayerID);
        return;
    }
    ChangePlayerSetupSlotCommand command;
    command.playerIndex = playerIndex;
    command.slot = slot;
    // Who sits in a seat is the host's to say: a request cannot hand it to another connection.
    command.slot.networkPlayerID = current.networkPlayerID;
    // A seat a connection holds keeps the name the host gave it at the join and stays that
    // connection's: its player changes its looks, team and readiness, never who it claims to be.
    if (current.networkPlayerID != 0)
    {
        command.slot.name = current.name;
        command.slot.status = current.status;
        command.slot.canBeAvailable = current.canBeAvailable;
    }
    // A host takes the change now and keeps its lobby from its own copy of the message; a game on
    // its own takes it when the message loops back.
    if (game->IsServerSetup())
    {
        game->GetPlayerSetup().OnChangePlayerSetupSlotCommand(playerIndex, command.slot);
    }
    game->GetCommandSystem().SendCommand(command);
}

} // namespace Yarv
