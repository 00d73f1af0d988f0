/*
 * Stores a player's client report in the game and, on machines other than the host, copies the
 * reported action count into the player statistics. With no executing game, a bad index or a game
 * not yet created, nothing changes.
 */
#include "Kt/Command/Types/UpdatePlayerClientInfoCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

UpdatePlayerClientInfoCommand::UpdatePlayerClientInfoCommand() : Command(CommandID::UPDATE_PLAYER_CLIENT_INFO) {}

void UpdatePlayerClientInfoCommand::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadBlock(L"clientInfo", clientInfo);
}

void UpdatePlayerClientInfoCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteBlock(L"clientInfo", clientInfo);
}

void UpdatePlayerClientInfoCommand::Execute(Galaxy* galaxy)
{
    ASSERT_TEXT(playerIndex != -1, L"playerIndex != -1");
    Game* const game = CommandSystem::GetExecutingGame();
    // The range test must come before the index selects a player's record below. A missing galaxy
    // is no reason to stop here: the report is still stored and just the statistic is skipped.
    if (game == nullptr || !PlayerSystem::IsNormalPlayerIndex(playerIndex) || !game->IsGameCreated())
    {
        return;
    }
    game->GetPlayerSimulation(playerIndex).clientInfo = clientInfo;
    // The host took the count from the player's own reports; this machine counts its own player.
    if (galaxy != nullptr && playerIndex != game->GetActivePlayerIndex() && !game->IsServerSetup())
    {
        PlayerStats::SetPlayerMiscStat(galaxy->GetPlayerSystem(), playerIndex, PlayerStats::USER_ACTIONS_STAT,
                                       clientInfo.userActionCount);
    }
}

} // namespace Yarv
