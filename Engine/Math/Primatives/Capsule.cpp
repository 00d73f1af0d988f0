/*
 * Measures the distance from a point to its closest point on the segment, and tests a sphere
 * against the segment's bounding sphere before that finer distance.
 */
#include "Engine/Math/Primatives/Capsule.h"

#include "Engine/Math/Primatives/Sphere.h"

namespace Yarv
{

float Capsule::GetDistance(const Vector3& point) const
{
    return (point - Math::GetClosestPointOnSegment(point, m_Start, m_End)).GetLength();
}

Sphere Capsule::GetBoundingSphere() const
{
    const Vector3 halfSegment = (m_End - m_Start) * 0.5f;
    return Sphere(m_Start + halfSegment, halfSegment.GetLength());
}

bool Capsule::Intersects(const Sphere& sphere) const
{
    if (!Sphere::Overlaps(GetBoundingSphere(), sphere))
    {
        return false;
    }
    // Touching counts as a hit.
    return GetDistance(sphere.GetCenter()) <= sphere.GetRadius() + m_Radius;
}

} // namespace Yarv
