#pragma once

#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"

namespace Yarv
{

class Matrix33;
class Matrix44;
class Quaternion;

// A point or direction in three dimensions. A row vector: it is transformed as v * M. The order
// of terms in every operation is part of the contract: the simulation runs in lockstep and must
// round the same way on every machine.
class Vector3
{
public:
    float x;
    float y;
    float z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    // Component access by index 0, 1, 2.
    float& operator[](int index) { return (&x)[index]; }
    float operator[](int index) const { return (&x)[index]; }

    Vector3 operator+(const Vector3& other) const { return Vector3(x + other.x, y + other.y, z + other.z); }
    Vector3 operator-(const Vector3& other) const { return Vector3(x - other.x, y - other.y, z - other.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float scalar) const { return Vector3(x * scalar, y * scalar, z * scalar); }
    // Each component divided: not the same bits as multiplying by the reciprocal.
    Vector3 operator/(float scalar) const { return Vector3(x / scalar, y / scalar, z / scalar); }

    Vector3& operator+=(const Vector3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }

    Vector3& operator-=(const Vector3& other)
    {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }

    Vector3& operator*=(float scalar)
    {
        x *= scalar;
        y *= scalar;
        z *= scalar;
        return *this;
    }

    bool operator==(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Vector3& other) const { return !(*this == other); }

    // Transforms as a row vector: v = x * row0 + y * row1 + z * row2.
    Vector3& operator*=(const Matrix33& matrix);
    Vector3 operator*(const Matrix33& matrix) const;
    // Transforms as a point: v = x * row0 + y * row1 + z * row2 + row3.
    Vector3& operator*=(const Matrix44& matrix);
    Vector3 operator*(const Matrix44& matrix) const;

    float GetLengthSquared() const { return x * x + y * y + z * z; }
    float GetLength() const { return Math::Sqrt(GetLengthSquared()); }

    // Scales to unit length; a vector no longer than the near-zero tolerance becomes (0, 0, 0).
    // Inline, with the two below: physics and steering normalise and clamp several vectors per ship
    // and step.
    Vector3& Normalize()
    {
        const float length = GetLength();
        if (length > MathConst::ZeroWithErrorTolerance())
        {
            *this *= 1.0f / length;
        }
        else
        {
            x = 0.0f;
            y = 0.0f;
            z = 0.0f;
        }
        return *this;
    }
    Vector3 GetNormalized() const
    {
        Vector3 result(*this);
        return result.Normalize();
    }
    bool IsNormalized() const;
    bool IsFinite() const;
    // Scales the vector down to the given length when it is longer.
    void ClampLength(float maxLength)
    {
        const float length = GetLength();
        if (length > maxLength)
        {
            *this *= maxLength / length;
        }
    }

    // The unset marker: all three components at the largest float.
    void SetToFloatMax();

    // v x (1, 0, 0), or v x (0, 1, 0) when that is too short; not normalised.
    Vector3 GetPerpendicular() const;

    // v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part of the unit quaternion.
    Vector3 RotateByQuaternion(const Quaternion& rotation) const;

    static float GetDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    static Vector3 GetCross(const Vector3& a, const Vector3& b)
    {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }

    // The dot product kept in [-1, 1]: the cosine of the angle between unit vectors, safe for
    // an arc cosine.
    static float GetClampedDot(const Vector3& a, const Vector3& b);

    // a at t = 0, b at t = 1.
    static Vector3 Interpolate(const Vector3& a, const Vector3& b, float t);

    // The angle from a to b in [0, 2 pi), turning the way that the normal n marks as positive.
    static float GetAngle360(const Vector3& a, const Vector3& b, const Vector3& normal);
    // The same angle in [-pi, pi].
    static float GetSignedAngle(const Vector3& a, const Vector3& b, const Vector3& normal);
};

} // namespace Yarv
