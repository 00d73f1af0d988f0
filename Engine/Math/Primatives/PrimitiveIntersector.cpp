/*
 * Solves for the parameter t at which a ray meets a sphere, a plane or a triangle. Each test
 * passes its result through CheckResult first and appends to it only once a hit is certain, so a
 * miss adds nothing. The values stored are multiples of the direction vector, not distances,
 * unless the direction has unit length.
 */
#include "Engine/Math/Primatives/PrimitiveIntersector.h"

#include "Engine/Math/MathConst.h"
#include "Engine/Math/Primatives/Plane.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Math/Primatives/Sphere.h"

namespace Yarv::PrimitiveIntersector
{

namespace
{

// A null result makes the calling test answer false; one that already holds hits is asserted on
// but still accepted.
template <int N>
bool CheckResult(IntersectionResult<N>* pResult)
{
    ASSERT(pResult != NULL);
    if (pResult == nullptr)
    {
        return false;
    }
    ASSERT(pResult->m_IntersectionPoints.Size() == 0);
    return true;
}

} // namespace

bool IntersectRaySphere(IntersectionResult<2>* pResult, const Sphere& sphere, const Ray& ray)
{
    if (!CheckResult(pResult))
    {
        return false;
    }
    const Vector3 m = ray.m_Origin - sphere.GetCenter();
    // The hits solve a * t * t + 2 * b * t + c = 0; taking half the linear term cancels the usual
    // factors 4 and 2. From (0, 0, -5) along (0, 0, 1) to a unit sphere at the origin, c = 24, a =
    // 1 and b = -5, so the discriminant is 1 and t is 4 and 6.
    const float c = m.GetLengthSquared() - sphere.GetRadius() * sphere.GetRadius();
    const float a = ray.m_Direction.GetLengthSquared();
    const float b = Vector3::GetDot(ray.m_Direction, m);
    const float discriminant = b * b - c * a;
    if (discriminant < 0.0f)
    {
        return false;
    }
    bool isHit = false;
    if (discriminant > 0.0f)
    {
        const float s = Math::Sqrt(discriminant);
        const float inverse = 1.0f / a;
        const float t0 = (-b - s) * inverse;
        const float t1 = (s - b) * inverse;
        if (t0 > 0.0f)
        {
            pResult->m_IntersectionPoints.PushBack(t0);
            pResult->m_IntersectionPoints.PushBack(t1);
            isHit = true;
        }
        else if (t1 >= 0.0f)
        {
            pResult->m_IntersectionPoints.PushBack(t1); // the ray starts inside
            isHit = true;
        }
    }
    else
    {
        // A tangent ray has a double root, stored once.
        const float t = -b / a;
        if (t >= 0.0f)
        {
            pResult->m_IntersectionPoints.PushBack(t);
            isHit = true;
        }
    }
    return isHit;
}

bool IntersectRayPlane(IntersectionResult<1>* pResult, const Ray& ray, const Plane& plane)
{
    if (!CheckResult(pResult))
    {
        return false;
    }
    // Negating the direction gives t its sign: from 3 above the plane along a direction of -2 on
    // the normal, t = 3 / 2 = 1.5.
    const float denominator = Vector3::GetDot(-ray.m_Direction, plane.GetNormal());
    if (Math::Abs(denominator) < 0.0001f)
    {
        return false;
    }
    pResult->m_IntersectionPoints.PushBack((Vector3::GetDot(plane.GetNormal(), ray.m_Origin) + plane.GetD()) /
                                           denominator);
    return true;
}

bool IntersectRayTriangle(IntersectionResult<1>* pResult, const Ray& ray, const Vector3& v0, const Vector3& v1,
                          const Vector3& v2)
{
    if (!CheckResult(pResult))
    {
        return false;
    }
    // Solves origin + t * direction = v0 + u * edge1 + v * edge2. Either sign of det is accepted,
    // so both faces can be hit.
    const Vector3 edge1 = v1 - v0;
    const Vector3 edge2 = v2 - v0;
    const Vector3 p = Vector3::GetCross(ray.m_Direction, edge2);
    const float det = Vector3::GetDot(edge1, p);
    if (Math::IsBetweenInclusive(det, -MathConst::ZeroWithErrorTolerance(), MathConst::ZeroWithErrorTolerance()))
    {
        return false;
    }
    const float inverse = 1.0f / det;
    const Vector3 s = ray.m_Origin - v0;
    const float u = Vector3::GetDot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
    {
        return false;
    }
    const Vector3 q = Vector3::GetCross(s, edge1);
    const float v = Vector3::GetDot(ray.m_Direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
    {
        return false;
    }
    const float t = Vector3::GetDot(edge2, q) * inverse;
    // Written as a negation so that a NaN is rejected too.
    if (!(t > 0.0f))
    {
        return false;
    }
    pResult->m_IntersectionPoints.PushBack(t);
    return true;
}

} // namespace Yarv::PrimitiveIntersector
