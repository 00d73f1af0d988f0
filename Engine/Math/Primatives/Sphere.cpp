/*
 * Tests spheres for overlap by comparing squared distances, which avoids a square root; the
 * two-argument form calls the other with a local to receive the distance.
 */
#include "Engine/Math/Primatives/Sphere.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

bool Sphere::Overlaps(const Sphere& a, const Sphere& b, float* pDistSqr)
{
    ASSERT(pDistSqr != NULL);
    const float distanceSquared = (a.m_Center - b.m_Center).GetLengthSquared();
    if (pDistSqr != nullptr)
    {
        *pDistSqr = distanceSquared;
    }
    const float radii = a.m_Radius + b.m_Radius;
    return radii * radii >= distanceSquared;
}

bool Sphere::Overlaps(const Sphere& a, const Sphere& b)
{
    float distanceSquared;
    return Overlaps(a, b, &distanceSquared);
}

} // namespace Yarv
