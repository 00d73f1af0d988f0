#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

// The points p with normal . p + d = 0, the normal of unit length.
class Plane
{
public:
    Plane() : m_Normal(0.0f, 0.0f, 1.0f), m_D(0.0f) {}
    Plane(const Vector3& normal, float d) : m_Normal(normal), m_D(d) {}

    static Plane FromNormalAndPoint(const Vector3& normal, const Vector3& point);
    // The normal is (p2 - p0) x (p1 - p0), normalised.
    static Plane FromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);

    const Vector3& GetNormal() const { return m_Normal; }
    float GetD() const { return m_D; }

private:
    Vector3 m_Normal;
    float m_D;
};

} // namespace Yarv
