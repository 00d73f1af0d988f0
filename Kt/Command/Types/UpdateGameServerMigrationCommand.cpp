#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

UpdateGameServerMigrationCommand::UpdateGameServerMigrationCommand() : Command(CommandID::UPDATE_GAME_SERVER_MIGRATION)
{
}

void UpdateGameServerMigrationCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"migration", migration);
}

void UpdateGameServerMigrationCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"migration", migration);
}

} // namespace Yarv
