#include "Kt/Galaxy/SpawnShips.h"

#include "Engine/Archive/ArchiveArray.h"

namespace Yarv
{

void SpawnShipsRequiredEntity::Load(Archive& archive)
{
    archive.ReadString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.ReadInt(L"minCount", minCount);
    archive.ReadInt(L"maxCount", maxCount);
}

// Written in full: a composition written back (a reloaded constants file, a tool) must keep its
// required ships.
void SpawnShipsRequiredEntity::Save(Archive& archive) const
{
    archive.WriteString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.WriteInt(L"minCount", minCount);
    archive.WriteInt(L"maxCount", maxCount);
}

void SpawnShipsRandomEntity::Load(Archive& archive)
{
    archive.ReadString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.ReadInt(L"weight", weight);
}

void SpawnShipsRandomEntity::Save(Archive& archive) const
{
    archive.WriteString(L"type", type.GetText(), decltype(type)::BUFFER_SIZE);
    archive.WriteInt(L"weight", weight);
}

void SpawnShips::Load(Archive& archive)
{
    ArchiveArray::Read(archive, L"requiredShipCount", L"requiredShip", requiredShips);
    ArchiveArray::Read(archive, L"randomShipCount", L"randomShip", randomShips);
}

void SpawnShips::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"requiredShipCount", L"requiredShip", requiredShips);
    ArchiveArray::Write(archive, L"randomShipCount", L"randomShip", randomShips);
}

void SpawnShipsWithInternalFleetPoints::Load(Archive& archive)
{
    archive.ReadFloat(L"minFleetPoints", minFleetPoints);
    archive.ReadFloat(L"maxFleetPoints", maxFleetPoints);
    SpawnShips::Load(archive);
}

void SpawnShipsWithInternalFleetPoints::Save(Archive& archive) const
{
    archive.WriteFloat(L"minFleetPoints", minFleetPoints);
    archive.WriteFloat(L"maxFleetPoints", maxFleetPoints);
    SpawnShips::Save(archive);
}

} // namespace Yarv
