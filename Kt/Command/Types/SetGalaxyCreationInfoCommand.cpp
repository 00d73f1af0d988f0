#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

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

} // namespace Yarv
