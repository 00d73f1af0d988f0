/*
 * Stores and restores a sync error through an archive, with the same keys in the same order on
 * both sides, so Load and Save must be changed together.
 */
#include "Kt/Core/SyncErrorInfo.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void SyncErrorInfo::Load(Archive& archive)
{
    archive.ReadBool(L"isDetected", isDetected);
    archive.ReadInt(L"playerIndexA", playerIndexA);
    archive.ReadInt(L"playerIndexB", playerIndexB);
    archive.ReadInt(L"tick", tick);
}

void SyncErrorInfo::Save(Archive& archive) const
{
    archive.WriteBool(L"isDetected", isDetected);
    archive.WriteInt(L"playerIndexA", playerIndexA);
    archive.WriteInt(L"playerIndexB", playerIndexB);
    archive.WriteInt(L"tick", tick);
}

} // namespace Yarv
