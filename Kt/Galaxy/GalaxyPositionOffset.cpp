/*
 * Turns a displacement between galaxy axes and the axes of a reference rotation, with the space
 * field deciding whether a matrix is applied.
 */
#include "Kt/Galaxy/GalaxyPositionOffset.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"

namespace Yarv
{

Vector3 GalaxyPositionOffset::GetWorldOffset(const Matrix33& referenceRotation) const
{
    if (space == GALAXY_SPACE_ABSOLUTE)
    {
        return offset;
    }
    if (space == GALAXY_SPACE_RELATIVE)
    {
        return offset * referenceRotation;
    }
    ASSERT_TEXT(false, L"false");
    return Vector3();
}

Vector3 GalaxyPositionOffset::GetLocalOffset(const Matrix33& referenceRotation) const
{
    if (space == GALAXY_SPACE_ABSOLUTE)
    {
        Matrix33 inverse;
        referenceRotation.GetInverse(inverse);
        return offset * inverse;
    }
    return offset;
}

void GalaxyPositionOffset::Lengthen(float distance)
{
    // The offset (3, 0, 4) lengthened by 5 becomes (6, 0, 8).
    offset += offset.GetNormalized() * distance;
}

CheckSum GalaxyPositionOffset::GetCheckSum() const
{
    return CheckSum(space) + CheckSum::FromVector3(offset);
}

void GalaxyPositionOffset::Load(Archive& archive)
{
    // Set before the read because the default is the relative space, which would otherwise hide a
    // missing key.
    space = -1;
    archive.ReadInt(L"Space", space);
    archive.ReadVector3(L"Offset", offset);
}

void GalaxyPositionOffset::Save(Archive& archive) const
{
    archive.WriteInt(L"Space", space);
    archive.WriteVector3(L"Offset", offset);
}

} // namespace Yarv
