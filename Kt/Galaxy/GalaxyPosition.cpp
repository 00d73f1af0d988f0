/*
 * Moves positions and measures between them in a galaxy cut into cubic sectors. A move adds to the
 * float part and then normalises, which carries whole sectors into the integer indexes one axis at
 * a time. Differences come in two forms, through absolute floats or through the sector difference
 * in double, and their results can differ in the last bits. The sphere tests use the first form
 * and Interpolate the second.
 */
#include "Kt/Galaxy/GalaxyPosition.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"

#include <cstdint>

namespace Yarv
{

namespace
{

// A float truncated toward zero, saturated at the int32 range: a position read from a damaged
// save may hold a coordinate that no sector count can express, and must not make the conversion
// undefined. NaN counts no sectors.
int32_t TruncateToSectors(float value)
{
    if (!(value == value))
    {
        return 0;
    }
    // The bound is 2 to the power 31, which a float holds exactly; INT32_MAX itself would round up
    // to it.
    if (value >= 2147483648.0f)
    {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f)
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

int32_t AddSectors(int32_t sector, int32_t count)
{
    // Summed in 64 bits, so a sector near either end of the range saturates instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(sector) + count;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

void NormalizeAxis(int32_t& sector, float& coordinate)
{
    float shifted;
    if (coordinate < 0.0f)
    {
        // One sector is taken off first because truncation goes toward zero: -1 becomes -100001,
        // which counts -1 sector and leaves 99999. Without it, -1 would count 0 sectors and stay
        // negative.
        shifted = static_cast<float>(coordinate - GalaxyPosition::SECTOR_SIZE);
    }
    else if (coordinate > GalaxyPosition::SECTOR_SIZE_FLOAT)
    {
        shifted = coordinate;
    }
    else
    {
        // In range, or NaN, which fails both comparisons: nothing changes.
        return;
    }
    const float sectors = static_cast<float>(shifted / GalaxyPosition::SECTOR_SIZE);
    const int32_t count = TruncateToSectors(sectors);
    sector = AddSectors(sector, count);
    coordinate = static_cast<float>(coordinate - count * GalaxyPosition::SECTOR_SIZE);
}

bool IsSameSector(const GalaxyPosition& a, const GalaxyPosition& b)
{
    return a.SectorIndexX == b.SectorIndexX && a.SectorIndexY == b.SectorIndexY && a.SectorIndexZ == b.SectorIndexZ;
}

// The sector difference is taken in double: it is exact there and cannot overflow.
float GetBySector(int32_t fromSector, float fromCoordinate, int32_t toSector, float toCoordinate)
{
    // From sector 2 at 99990 to sector 3 at 10 gives 100010 here and 20 after the subtraction.
    const float to =
        static_cast<float>((static_cast<double>(toSector) - fromSector) * GalaxyPosition::SECTOR_SIZE + toCoordinate);
    return to - fromCoordinate;
}

} // namespace

void GalaxyPosition::NormalizeAcrossSectors()
{
    NormalizeAxis(SectorIndexX, SectorPosition.x);
    NormalizeAxis(SectorIndexY, SectorPosition.y);
    NormalizeAxis(SectorIndexZ, SectorPosition.z);
}

Vector3 GalaxyPosition::DifferenceAcrossSectors(const GalaxyPosition& from, const GalaxyPosition& to)
{
    // At sector 1000 an absolute coordinate is near 100 million, where neighbouring floats lie 8
    // units apart, so smaller differences are lost.
    return to.GetAbsolute() - from.GetAbsolute();
}

Vector3 GalaxyPosition::DifferenceBySector(const GalaxyPosition& from, const GalaxyPosition& to)
{
    if (IsSameSector(from, to))
    {
        return to.SectorPosition - from.SectorPosition;
    }
    return Vector3(GetBySector(from.SectorIndexX, from.SectorPosition.x, to.SectorIndexX, to.SectorPosition.x),
                   GetBySector(from.SectorIndexY, from.SectorPosition.y, to.SectorIndexY, to.SectorPosition.y),
                   GetBySector(from.SectorIndexZ, from.SectorPosition.z, to.SectorIndexZ, to.SectorPosition.z));
}

GalaxyPosition GalaxyPosition::Interpolate(const GalaxyPosition& from, const GalaxyPosition& to, float time0,
                                           float time1, float time)
{
    const Vector3 difference = DifferenceBySector(from, to);
    // Starting from the first position's sector keeps the added part small; Normalize then carries
    // it over any sector edge.
    GalaxyPosition result(from);
    for (int axis = 0; axis < 3; ++axis)
    {
        result.SectorPosition[axis] += Math::InterpolateLinear(0.0f, time0, difference[axis], time1, time);
    }
    result.Normalize();
    return result;
}

GalaxyPosition GalaxyPosition::ApplyOffset(const GalaxyPositionOffset& offset, const Matrix33& referenceRotation) const
{
    GalaxyPosition result(*this);
    if (offset.space == GALAXY_SPACE_ABSOLUTE)
    {
        result.SectorPosition += offset.offset;
    }
    else if (offset.space == GALAXY_SPACE_RELATIVE)
    {
        result.SectorPosition += offset.offset * referenceRotation;
    }
    else
    {
        // An unknown space returns before Normalize, so the copy equals this position even when
        // that is out of range.
        ASSERT_TEXT(false, L"false");
        return result;
    }
    result.Normalize();
    return result;
}

void GalaxyPosition::Load(Archive& archive)
{
    archive.ReadInt(L"SectorIndexX", SectorIndexX);
    archive.ReadInt(L"SectorIndexY", SectorIndexY);
    archive.ReadInt(L"SectorIndexZ", SectorIndexZ);
    archive.ReadVector3(L"SectorPosition", SectorPosition);
}

void GalaxyPosition::Save(Archive& archive) const
{
    archive.WriteInt(L"SectorIndexX", SectorIndexX);
    archive.WriteInt(L"SectorIndexY", SectorIndexY);
    archive.WriteInt(L"SectorIndexZ", SectorIndexZ);
    archive.WriteVector3(L"SectorPosition", SectorPosition);
}

bool GalaxySphere::Intersects(const GalaxySphere& other, Vector3& difference, float& distanceSquared) const
{
    // Both outputs are filled whether or not the spheres meet. Squares are compared, so no root is
    // taken: radii 3 and 4 at distance 7 give 49 against 49 and count as touching.
    difference = GalaxyPosition::Difference(center, other.center);
    distanceSquared = difference.GetLengthSquared();
    const float radii = radius + other.radius;
    return distanceSquared <= radii * radii;
}

bool GalaxySphere::Contains(const GalaxyPosition& position) const
{
    const Vector3 difference = GalaxyPosition::Difference(center, position);
    // The surface belongs to the sphere: radius 5 and a difference of (3, 0, 4) give 25 - 25 = 0.
    return difference.GetLengthSquared() - radius * radius <= 0.0f;
}

CheckSum CheckSum::FromGalaxyPosition(const GalaxyPosition& position)
{
    // Coordinate 100000 in sector 0 and coordinate 0 in sector 1 are the same place, but they
    // enter the sum as different values.
    CheckSum sum(position.SectorIndexX);
    sum += position.SectorIndexY;
    sum += position.SectorIndexZ;
    sum += FromFloat(position.SectorPosition.x);
    sum += FromFloat(position.SectorPosition.y);
    sum += FromFloat(position.SectorPosition.z);
    return sum;
}

CheckSum CheckSum::FromGalaxyPosition(const GalaxyPosition& position, float value)
{
    return FromGalaxyPosition(position) + FromFloat(value);
}

} // namespace Yarv
