#pragma once

namespace Yarv
{

class Matrix33;

// A rotation as a unit quaternion (x, y, z, w), w last.
class Quaternion
{
public:
    float x;
    float y;
    float z;
    float w;

    Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Quaternion(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}

    Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }

    float GetLength() const;
    // Scales to unit length; one no longer than the near-zero tolerance becomes all zero.
    Quaternion& Normalize();

    // The rotation matrix (rows for row vectors) of a normalised copy.
    Matrix33 ToMatrix33() const;

    static float GetDot(const Quaternion& a, const Quaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // The squared distance of the two as 4-vectors is below 0.00001.
    static bool IsNear(const Quaternion& a, const Quaternion& b);

    // Spherical interpolation: from at t = 0, to at t = 1, along the shorter arc.
    static Quaternion Slerp(const Quaternion& to, const Quaternion& from, float t);
    // from + t (to - from), normalised.
    static Quaternion Lerp(const Quaternion& to, const Quaternion& from, float t);
};

} // namespace Yarv
