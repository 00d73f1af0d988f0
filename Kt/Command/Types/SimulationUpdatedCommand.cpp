/*
 * Passes one player's progress report to the parts that use it: the game gets the tick and the
 * update time, the player statistics get the action count, and the checksum system gets the
 * checksum. Each receiver is looked up and tested by itself, so a missing one does not keep the
 * report from the others. The player index in the payload says whose report it is in all three
 * places.
 */
#include "Kt/Command/Types/SimulationUpdatedCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

SimulationUpdatedCommand::SimulationUpdatedCommand() : Command(CommandID::SIMULATION_UPDATED) {}

void SimulationUpdatedCommand::Load(Archive& archive)
{
    CommandPayload::ReadPlayerIndex(archive, L"playerIndex", playerIndex);
    archive.ReadInt(L"gameTimeTick", gameTimeTick);
    archive.ReadInt(L"checkSum", checkSum);
    archive.ReadFloat(L"simulationUpdateTime", simulationUpdateTime);
    archive.ReadFloat(L"userActionCount", userActionCount);
}

void SimulationUpdatedCommand::Save(Archive& archive) const
{
    CommandPayload::WritePlayerIndex(archive, L"playerIndex", playerIndex);
    archive.WriteInt(L"gameTimeTick", gameTimeTick);
    archive.WriteInt(L"checkSum", checkSum);
    archive.WriteFloat(L"simulationUpdateTime", simulationUpdateTime);
    archive.WriteFloat(L"userActionCount", userActionCount);
}

void SimulationUpdatedCommand::Execute(Galaxy* galaxy)
{
    CommandSystem* const commandSystem = CommandSystem::GetExecuting();
    Game* const game = CommandSystem::GetExecutingGame();
    if (game != nullptr)
    {
        // This needs no galaxy, so it stays outside the galaxy test that guards the statistic
        // below.
        game->ReportClientTick(playerIndex, gameTimeTick, simulationUpdateTime);
        // The host's own count is its own statistic already.
        if (galaxy != nullptr && playerIndex != game->GetActivePlayerIndex())
        {
            PlayerStats::SetPlayerMiscStat(galaxy->GetPlayerSystem(), playerIndex, PlayerStats::USER_ACTIONS_STAT,
                                           userActionCount);
        }
    }
    // The lookup goes through the command system and not the game, so a checksum is reported even
    // when there is no executing game.
    CheckSumSystem* const checkSumSystem = commandSystem != nullptr ? commandSystem->GetCheckSumSystem() : nullptr;
    if (checkSumSystem != nullptr)
    {
        // The checksum is passed with its tick as well as its player, because only checksums of
        // the same tick can be compared.
        checkSumSystem->ReportClientCheckSum(gameTimeTick, playerIndex, checkSum);
    }
}

} // namespace Yarv
