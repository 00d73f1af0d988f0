/*
 * Reads and writes a list of names as a count and entries, emptying the list before a read.
 */
#include "Kt/Player/PlayerAINameData.h"

#include "Engine/Archive/ArchiveArray.h"

namespace Yarv
{

void PlayerAINameData::Load(Archive& archive)
{
    names.Clear();
    ArchiveArray::Read(archive, L"nameCount", L"name", names);
}

void PlayerAINameData::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"nameCount", L"name", names);
}

} // namespace Yarv
