#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

class Sphere;

// A segment with a radius: the shape that finds what lies along a line.
class Capsule
{
public:
    Capsule() : m_Start(), m_End(), m_Radius(-1.0f) {}
    Capsule(const Vector3& start, const Vector3& end, float radius) : m_Start(start), m_End(end), m_Radius(radius) {}

    const Vector3& GetStart() const { return m_Start; }
    const Vector3& GetEnd() const { return m_End; }
    float GetRadius() const { return m_Radius; }

    // The distance from the point to the segment (the radius not subtracted).
    float GetDistance(const Vector3& point) const;

    // The sphere around the segment alone: the capsule's radius is not added.
    Sphere GetBoundingSphere() const;

    // The bounding sphere test comes first and decides alone: a sphere within reach of an end
    // cap but outside the segment's bounding sphere does not intersect.
    bool Intersects(const Sphere& sphere) const;

private:
    Vector3 m_Start;
    Vector3 m_End;
    float m_Radius;
};

} // namespace Yarv
