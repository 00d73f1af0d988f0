/*
 * Reads and writes the two numbers of a linear per-level value; a start of 10 and a step of 2.5
 * give 20 at level 4.
 */
#include "Kt/Entity/Support/ExperienceLevelFloatTable.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void ExperienceLevelFloatTable::Load(Archive& archive)
{
    archive.ReadFloat(L"StartValue", startValue);
    archive.ReadFloat(L"ValueIncreasePerLevel", valueIncreasePerLevel);
}

void ExperienceLevelFloatTable::Save(Archive& archive) const
{
    archive.WriteFloat(L"StartValue", startValue);
    archive.WriteFloat(L"ValueIncreasePerLevel", valueIncreasePerLevel);
}

} // namespace Yarv
