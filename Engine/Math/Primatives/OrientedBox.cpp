#include "Engine/Math/Primatives/OrientedBox.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"

namespace Yarv
{

namespace
{

constexpr float NO_OVERLAP_YET = 3.40282347e38f; // the largest float

// The box's extent projected on the axis.
float GetProjectedRadius(const OrientedBox& box, const Vector3& axis)
{
    const Matrix33& m = box.m_Orientation;
    return Math::Abs(Vector3::GetDot(axis, m.GetRow(0))) * box.m_HalfExtents.x +
           Math::Abs(Vector3::GetDot(axis, m.GetRow(1))) * box.m_HalfExtents.y +
           Math::Abs(Vector3::GetDot(axis, m.GetRow(2))) * box.m_HalfExtents.z;
}

// The separating-axis test of one axis, here where the box test below can take it in: that test
// asks it of up to fifteen axes for every pair of boxes that come near.
inline bool IsSeparatedOn(const Vector3& centerDifference, const OrientedBox& a, const Vector3& axis,
                          const OrientedBox& b, float& overlap)
{
    const float radius = GetProjectedRadius(b, axis) + GetProjectedRadius(a, axis);
    const float separation = Math::Abs(Vector3::GetDot(axis, centerDifference)) - radius;
    overlap = Math::Abs(separation);
    return separation >= 0.0f;
}

} // namespace

bool OrientedBox::IsSeparatedOnAxis(const Vector3& centerDifference, const OrientedBox& a, const Vector3& axis,
                                    const OrientedBox& b, float* pOverlap)
{
    return IsSeparatedOn(centerDifference, a, axis, b, *pOverlap);
}

bool OrientedBox::Intersects(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream,
                             Vector3* pPushVector, float* pDepth)
{
    Vector3 difference = a.m_Center - b.m_Center;
    if (difference.GetLength() <= 1.0f)
    {
        // No usable line of centres: push along a's forward row, either way.
        const Vector3& forward = a.m_Orientation.GetForward();
        *pPushVector = simulationStream.GetUnitFloat() > 0.5f ? forward : -forward;
        *pDepth = b.m_HalfExtents.x > a.m_HalfExtents.x ? b.m_HalfExtents.x : a.m_HalfExtents.x;
        return true;
    }

    float smallest = NO_OVERLAP_YET;
    auto testAxis = [&](const Vector3& axis)
    {
        float overlap;
        if (IsSeparatedOn(difference, a, axis, b, overlap))
        {
            return false;
        }
        if (overlap < smallest)
        {
            smallest = overlap;
        }
        return true;
    };

    for (int i = 0; i < 3; ++i)
    {
        if (!testAxis(b.m_Orientation.GetRow(i)))
        {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        if (!testAxis(a.m_Orientation.GetRow(i)))
        {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            const Vector3 axis = Vector3::GetCross(b.m_Orientation.GetRow(i), a.m_Orientation.GetRow(j));
            // Only crossings of nearly perpendicular rows give a usable unit axis.
            if (!Math::IsNear(axis.GetLengthSquared(), 1.0f, 0.1f))
            {
                continue;
            }
            if (!testAxis(axis))
            {
                return false;
            }
        }
    }

    *pPushVector = difference.Normalize() * smallest;
    *pDepth = smallest;
    return true;
}

} // namespace Yarv
