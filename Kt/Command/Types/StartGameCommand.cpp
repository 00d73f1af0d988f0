/*
 * Carries the random seed, galaxy setup and player setup together and starts the executing game
 * from them in one call. The incoming galaxy is ignored.
 */
#include "Kt/Command/Types/StartGameCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"

namespace Yarv
{

StartGameCommand::StartGameCommand() : Command(CommandID::START_GAME) {}

void StartGameCommand::Load(Archive& archive)
{
    archive.ReadInt(L"randomStreamSeed", randomStreamSeed);
    archive.ReadBlock(L"galaxySetup", galaxySetup);
    archive.ReadBlock(L"playerSetup", playerSetup);
}

void StartGameCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"randomStreamSeed", randomStreamSeed);
    archive.WriteBlock(L"galaxySetup", galaxySetup);
    archive.WriteBlock(L"playerSetup", playerSetup);
}

void StartGameCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    if (game != nullptr)
    {
        // The seed has to be the same on all machines, or their random streams and with them their
        // simulations would drift apart.
        game->StartGameFromSetups(randomStreamSeed, galaxySetup, playerSetup);
    }
}

} // namespace Yarv
