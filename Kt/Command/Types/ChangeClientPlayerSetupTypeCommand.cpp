#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

ChangeClientPlayerSetupTypeCommand::ChangeClientPlayerSetupTypeCommand()
    : Command(CommandID::CHANGE_CLIENT_PLAYER_SETUP_TYPE)
{
}

void ChangeClientPlayerSetupTypeCommand::Load(Archive& archive)
{
    CommandPayload::ReadEnum(archive, L"hostPlayerSetupType", hostPlayerSetupType);
    archive.ReadBlock(L"hostExeInfo", hostExeInfo);
    archive.ReadBlock(L"gameOptions", gameOptions);
}

void ChangeClientPlayerSetupTypeCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"hostPlayerSetupType", hostPlayerSetupType);
    archive.WriteBlock(L"hostExeInfo", hostExeInfo);
    archive.WriteBlock(L"gameOptions", gameOptions);
}

} // namespace Yarv
