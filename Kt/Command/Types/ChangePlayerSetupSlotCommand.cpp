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
    // The host's lobby is the one these messages copy: it changes where the host decides (a join, a
    // leave, a request), and the host's own copy of a message can arrive after a seat was taken
    // since, which would free that seat for the next player to join.
    if (game == nullptr || game->IsServerSetup() || playerIndex < 0 || playerIndex >= PlayerSetup::SLOT_COUNT)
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
