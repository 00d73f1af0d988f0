#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>

namespace Yarv
{

class GalaxyPositionOffset;
class Matrix33;

// A place in the galaxy: an integer sector and a float position inside it. A galaxy is far wider
// than a float can cover at the precision ships move with, so only the part inside a sector is a
// float. Sectors are cubes of SECTOR_SIZE world units; a normalised position has every coordinate
// of SectorPosition in [0, SECTOR_SIZE], both ends included.
//
// Lockstep play needs the same bits on every machine, so the order of operations and the points
// where intermediate values are rounded to float are fixed: the sector edge is used as a double
// in arithmetic, and every "(float)" below is a rounding that the other machines make too.
class GalaxyPosition : public Archivable
{
public:
    static constexpr double SECTOR_SIZE = 100000.0;
    static constexpr float SECTOR_SIZE_FLOAT = 100000.0f;

    int32_t SectorIndexX = 0;
    int32_t SectorIndexY = 0;
    int32_t SectorIndexZ = 0;
    Vector3 SectorPosition;

    GalaxyPosition() = default;
    // Taken as given, not normalised.
    GalaxyPosition(int32_t sectorIndexX, int32_t sectorIndexY, int32_t sectorIndexZ, const Vector3& sectorPosition)
        : SectorIndexX(sectorIndexX), SectorIndexY(sectorIndexY), SectorIndexZ(sectorIndexZ),
          SectorPosition(sectorPosition)
    {
    }
    GalaxyPosition(const GalaxyPosition& other) = default;
    GalaxyPosition& operator=(const GalaxyPosition& other) = default;
    virtual ~GalaxyPosition() = default;

    // Brings every coordinate into its sector's range, axis by axis: a coordinate below 0 or
    // above SECTOR_SIZE moves whole sectors; 0 and SECTOR_SIZE themselves stay. Inline, as is the
    // move below: nearly every position is inside its sector already, and ships, collisions and
    // bubbles move thousands of them a tick.
    void Normalize()
    {
        if (!(IsInsideSector(SectorPosition.x) && IsInsideSector(SectorPosition.y) && IsInsideSector(SectorPosition.z)))
        {
            NormalizeAcrossSectors();
        }
    }

    // This position moved by the vector, normalised.
    GalaxyPosition operator+(const Vector3& vector) const
    {
        GalaxyPosition result(*this);
        result.SectorPosition += vector;
        result.Normalize();
        return result;
    }

    // The vector from one position to another. Across sectors both are made absolute floats
    // first, which loses precision far from the origin; DifferenceBySector keeps it. Callers use
    // the one that the simulation has always used at that place: the two are not exchangeable.
    // Inline: every range, collision and steering test asks it, and nearly always inside one sector.
    static Vector3 Difference(const GalaxyPosition& from, const GalaxyPosition& to)
    {
        if (from.SectorIndexX == to.SectorIndexX && from.SectorIndexY == to.SectorIndexY &&
            from.SectorIndexZ == to.SectorIndexZ)
        {
            return to.SectorPosition - from.SectorPosition;
        }
        return DifferenceAcrossSectors(from, to);
    }
    static Vector3 DifferenceBySector(const GalaxyPosition& from, const GalaxyPosition& to);
    // A coordinate counted from the galaxy's origin, rounded to float: what Difference subtracts
    // across sectors. A caller that measures from one place to many may work its own out once.
    static float GetAbsoluteCoordinate(int32_t sector, float coordinate)
    {
        return static_cast<float>(sector * SECTOR_SIZE + coordinate);
    }
    Vector3 GetAbsolute() const
    {
        return Vector3(GetAbsoluteCoordinate(SectorIndexX, SectorPosition.x),
                       GetAbsoluteCoordinate(SectorIndexY, SectorPosition.y),
                       GetAbsoluteCoordinate(SectorIndexZ, SectorPosition.z));
    }

    // The position at time on the way from `from` (at time0) to `to` (at time1), for drawing
    // between two ticks.
    static GalaxyPosition Interpolate(const GalaxyPosition& from, const GalaxyPosition& to, float time0, float time1,
                                      float time);

    // This position moved by an offset given in galaxy axes or in the axes of a reference
    // rotation, normalised. An offset of unknown space is reported and leaves the position as is.
    GalaxyPosition ApplyOffset(const GalaxyPositionOffset& offset, const Matrix33& referenceRotation) const;

    // A position out of range in a file is kept as read: only the operations above normalise.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    // Whether a coordinate needs no normalising (a NaN needs none either, but is left to the walk).
    static bool IsInsideSector(float coordinate) { return coordinate >= 0.0f && coordinate <= SECTOR_SIZE_FLOAT; }
    void NormalizeAcrossSectors();
    static Vector3 DifferenceAcrossSectors(const GalaxyPosition& from, const GalaxyPosition& to);
};

// A sphere in the galaxy (an area of effect, a sensor range).
class GalaxySphere
{
public:
    GalaxyPosition center;
    float radius = 0.0f;

    // Touching counts. Also gives the vector from this centre to the other and its squared length.
    bool Intersects(const GalaxySphere& other, Vector3& difference, float& distanceSquared) const;
    bool Contains(const GalaxyPosition& position) const;
};

} // namespace Yarv
