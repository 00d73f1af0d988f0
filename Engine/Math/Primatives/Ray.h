#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

// A half-line from the origin along the direction (not necessarily of unit length); a hit is the
// parameter t of the point origin + t * direction.
class Ray
{
public:
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : m_Origin(origin), m_Direction(direction) {}

    Vector3 GetPoint(float t) const { return m_Origin + m_Direction * t; }

    Vector3 m_Origin;
    Vector3 m_Direction;
};

} // namespace Yarv
