#pragma once

#include "Engine/Math/Vector3.h"

namespace Yarv
{

// A bounding sphere. The default one, centre (-1, -1, -1) and radius -1, is the unset sphere.
class Sphere
{
public:
    Sphere() : m_Center(-1.0f, -1.0f, -1.0f), m_Radius(-1.0f) {}
    Sphere(const Vector3& center, float radius) : m_Center(center), m_Radius(radius) {}

    const Vector3& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3& center) { m_Center = center; }
    void SetRadius(float radius) { m_Radius = radius; }

    // Touching spheres overlap. The squared distance of the centres is stored in pDistSqr.
    static bool Overlaps(const Sphere& a, const Sphere& b, float* pDistSqr);
    static bool Overlaps(const Sphere& a, const Sphere& b);

private:
    Vector3 m_Center;
    float m_Radius;
};

} // namespace Yarv
