#include "Kt/Command/Types/SendQuestCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

SendQuestCommand::SendQuestCommand() : Command(CommandID::SEND_QUEST) {}

void SendQuestCommand::Load(Archive& archive)
{
    archive.ReadBlock(L"quest", quest);
}

void SendQuestCommand::Save(Archive& archive) const
{
    archive.WriteBlock(L"quest", quest);
}

} // namespace Yarv
