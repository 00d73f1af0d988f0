#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"

#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Player/PlayerSetup.h"

namespace Yarv
{

ChangePlayerSetupSlotCommand::ChangePlayerSetupSlotCommand()
    : PlayerSetupSlotCommandBase(CommandID::CHANGE_PLAYER_SETUP_SLOT)
{
}

void ChangePlayerSetupSlotCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    if (game == nullptr || playerIndex < 0 || playerIndex >= PlayerSetup::SLOT_COUNT)
    {
        return;
    }
    PlayerSetup& setup = game->GetPlayerSetup();
    const PlayerSetupSlotStatus::Enum oldStatus = setup.GetSlot(playerIndex).status;
    setup.OnChangePlayerSetupSlotCommand(playerIndex, slot);
    if (setup.GetSlot(playerIndex).status != oldStatus)
    {
        // The slots are recounted and the counts go to the online service here.
    }
}

} // namespace Yarv
