/*
 * Writes a point to an archive as rotation, then position; Load and Save must share keys and
 * order.
 */
#include "Kt/Entity/Support/PointInfo.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void PointInfo::Load(Archive& archive)
{
    archive.ReadMatrix33(L"rot", rot);
    archive.ReadVector3(L"pos", pos);
}

void PointInfo::Save(Archive& archive) const
{
    archive.WriteMatrix33(L"rot", rot);
    archive.WriteVector3(L"pos", pos);
}

} // namespace Yarv
