#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Kt/Command/CommandID.h"

namespace Yarv
{

AddRemovePlanetModuleCommand::AddRemovePlanetModuleCommand() : Command(CommandID::ADD_REMOVE_PLANET_MODULE) {}

void AddRemovePlanetModuleCommand::Load(Archive& archive)
{
    archive.ReadInt(L"planetID", planetID);
    archive.ReadBlock(L"pos", pos);
    CommandPayload::ReadDefName(archive, L"moduleType", moduleType);
    archive.ReadInt(L"resourceAsteroidID", resourceAsteroidID);
    archive.ReadInt(L"count", count);
    if (!archive.HasFailed() && (count < 0 || count > MAX_COUNT))
    {
        LOG(L"AddRemovePlanetModuleCommand: a count of %d modules cannot be right: dropped.\n", count);
        archive.SetFailed();
        return;
    }
    archive.ReadBool(L"assignPositions", assignPositions);
    CommandPayload::ReadEntityIds(archive, L"removeEntityIdCount", L"removeEntityId", removeEntityIds);
}

void AddRemovePlanetModuleCommand::Save(Archive& archive) const
{
    archive.WriteInt(L"planetID", planetID);
    archive.WriteBlock(L"pos", pos);
    archive.WriteSingleLine(L"moduleType", moduleType);
    archive.WriteInt(L"resourceAsteroidID", resourceAsteroidID);
    archive.WriteInt(L"count", count);
    archive.WriteBool(L"assignPositions", assignPositions);
    CommandPayload::WriteEntityIds(archive, L"removeEntityIdCount", L"removeEntityId", removeEntityIds);
}

} // namespace Yarv
