#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

LaunchOrDockSquadCommand::LaunchOrDockSquadCommand() : Command(CommandID::LAUNCH_OR_DOCK_SQUAD) {}

void LaunchOrDockSquadCommand::Load(Archive& archive)
{
    CommandPayload::ReadEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
    archive.ReadInt(L"squadTypeIndex", squadTypeIndex);
    archive.ReadBool(L"isLaunch", isLaunch);
    archive.ReadBool(L"m_stopAllOrders", m_stopAllOrders);
}

void LaunchOrDockSquadCommand::Save(Archive& archive) const
{
    CommandPayload::WriteEntityIds(archive, L"entityIDCount", L"entityID", entityIDs);
    archive.WriteInt(L"squadTypeIndex", squadTypeIndex);
    archive.WriteBool(L"isLaunch", isLaunch);
    archive.WriteBool(L"m_stopAllOrders", m_stopAllOrders);
}

} // namespace Yarv
