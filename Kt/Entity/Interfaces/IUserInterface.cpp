/*
 * Reads and writes the one zoom setting of an entity type, under the same key both ways.
 */
#include "Kt/Entity/Interfaces/IUserInterface.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void IUserInterfaceDef::Load(Archive& archive)
{
    archive.ReadFloat(L"minZoomDistanceMult", minZoomDistanceMult);
}

void IUserInterfaceDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"minZoomDistanceMult", minZoomDistanceMult);
}

} // namespace Yarv
