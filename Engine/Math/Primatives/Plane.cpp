/*
 * Builds planes by scaling a normal to unit length and choosing d so that the given point
 * satisfies the plane equation.
 */
#include "Engine/Math/Primatives/Plane.h"

namespace Yarv
{

Plane Plane::FromNormalAndPoint(const Vector3& normal, const Vector3& point)
{
    const Vector3 unitNormal = normal.GetNormalized();
    return Plane(unitNormal, -Vector3::GetDot(unitNormal, point));
}

Plane Plane::FromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    const Vector3 normal = Vector3::GetCross(p2 - p0, p1 - p0).Normalize();
    return Plane(normal, -Vector3::GetDot(normal, p0));
}

} // namespace Yarv
