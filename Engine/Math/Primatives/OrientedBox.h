#pragma once

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

namespace Yarv
{

class RandomStream;

// A box with its own axes: a centre, half-extents along the cross, up and forward rows of its
// orientation, and the orientation. All zero by default.
class OrientedBox
{
public:
    OrientedBox() : m_Center(), m_HalfExtents(), m_Orientation(Vector3(), Vector3(), Vector3()) {}
    OrientedBox(const Vector3& center, const Vector3& halfExtents, const Matrix33& orientation)
        : m_Center(center), m_HalfExtents(halfExtents), m_Orientation(orientation)
    {
    }

    // Whether the boxes' projections on the axis are apart (touching counts as apart); the gap
    // or the overlap goes to overlap.
    static bool IsSeparatedOnAxis(const Vector3& centerDifference, const OrientedBox& a, const Vector3& axis,
                                  const OrientedBox& b, float* pOverlap);

    // Separating axis test of the two boxes. On a hit, pushVector is the line of centres scaled to
    // the smallest overlap and depth that overlap. Boxes whose centres are within 1 of each
    // other are pushed along a's forward row or against it, chosen by one draw from the
    // simulation's random stream, by the larger x half-extent.
    static bool Intersects(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream,
                           Vector3* pPushVector, float* pDepth);

    Vector3 m_Center;
    Vector3 m_HalfExtents;
    Matrix33 m_Orientation;
};

} // namespace Yarv
