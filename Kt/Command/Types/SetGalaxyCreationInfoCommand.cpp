/*
 * Carries a galaxy setup and a scenario checksum and hands both to the setup of the executing game
 * in one call. The galaxy argument is unused, so the command also works while no galaxy exists.
 */
#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"

namespace Yarv
{

SetGalaxyCreationInfoCommand::SetGalaxyCreationInfoCommand() : Command(CommandID::SET_GALAXY_CREATION_INFO) {}

void SetGalaxyCreationInfoCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"galaxySetup", galaxySetup);
    archive.ReadInt(L"scenarioFileChecksum", scenarioFileChecksum);
}

void SetGalaxyCreationInfoCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"galaxySetup", galaxySetup);
    archive.WriteInt(L"scenarioFileChecksum", scenarioFileChecksum);
}

void SetGalaxyCreationInfoCommand::Execute(Galaxy*)
{
    Game* const game = CommandSystem::GetExecutingGame();
    // A game that is itself the server setup keeps what it has; only the others are overwritten.
    if (game != nullptr && !game->IsServerSetup())
    {
        game->GetGameSetup().SetGalaxyCreationInfo(galaxySetup, scenarioFileChecksum);
    }
}

} // namespace Yarv
