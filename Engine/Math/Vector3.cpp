/*
 * Transforms, rotates and blends three-component vectors and measures the angles between them.
 * Vectors multiply matrices from the left as rows, so a 3x3 matrix acts linearly while a 4x4 one
 * also adds its fourth row. The two angle functions share one method: the cross product's length
 * and the dot product go into an arc tangent, and a normal decides the side.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Vector3.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Quaternion.h"

namespace Yarv
{

namespace
{

constexpr float UNSET_COMPONENT = 3.40282347e38f; // the largest float

} // namespace

Vector3& Vector3::operator*=(const Matrix33& matrix)
{
    *this = *this * matrix;
    return *this;
}

Vector3 Vector3::operator*(const Matrix33& matrix) const
{
    const Vector3& row0 = matrix.GetRow(0);
    const Vector3& row1 = matrix.GetRow(1);
    const Vector3& row2 = matrix.GetRow(2);
    return Vector3(x * row0.x + y * row1.x + z * row2.x, x * row0.y + y * row1.y + z * row2.y,
                   x * row0.z + y * row1.z + z * row2.z);
}

Vector3& Vector3::operator*=(const Matrix44& matrix)
{
    *this = *this * matrix;
    return *this;
}

Vector3 Vector3::operator*(const Matrix44& m) const
{
    return Vector3(x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1),
                   x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + m(3, 2));
}

bool Vector3::IsNormalized() const
{
    // The tolerance applies to the squared length, so lengths from about 0.895 to 1.095 pass.
    return Math::Abs(x * x + y * y + z * z - 1.0f) < 0.2f;
}

bool Vector3::IsFinite() const
{
    // x - x is 0 for a finite x and NaN for an infinite or NaN one.
    return (x - x) == 0.0f && (y - y) == 0.0f && (z - z) == 0.0f;
}

void Vector3::SetToFloatMax()
{
    x = UNSET_COMPONENT;
    y = UNSET_COMPONENT;
    z = UNSET_COMPONENT;
}

Vector3 Vector3::GetPerpendicular() const
{
    Vector3 perpendicular = GetCross(*this, Vector3(1.0f, 0.0f, 0.0f));
    // The first product is (0, z, -y), which vanishes along the x axis: (2, 0, 0) gives zero here
    // and (0, 0, 2) below. The negated test also sends NaN to the second try.
    if (!(perpendicular.GetLengthSquared() > MathConst::ZeroWithErrorTolerance()))
    {
        perpendicular = GetCross(*this, Vector3(0.0f, 1.0f, 0.0f));
        ASSERT(perpendicular.GetLengthSquared() > MathConst::ZeroWithErrorTolerance());
    }
    return perpendicular;
}

Vector3 Vector3::RotateByQuaternion(const Quaternion& rotation) const
{
    const Vector3 axis(rotation.x, rotation.y, rotation.z);
    const Vector3 once = GetCross(axis, *this);
    const Vector3 twice = GetCross(axis, once);
    const float twoW = 2.0f * rotation.w;
    return Vector3(x + twoW * once.x + 2.0f * twice.x, y + twoW * once.y + 2.0f * twice.y,
                   z + twoW * once.z + 2.0f * twice.z);
}

float Vector3::GetClampedDot(const Vector3& a, const Vector3& b)
{
    return Math::Clamp(GetDot(a, b), -1.0f, 1.0f);
}

Vector3 Vector3::Interpolate(const Vector3& a, const Vector3& b, float t)
{
    // t is not clamped, so values outside [0, 1] extrapolate.
    return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

float Vector3::GetAngle360(const Vector3& a, const Vector3& b, const Vector3& normal)
{
    // With a (1, 0, 0), b (0, 1, 0) and normal (0, 0, 1), b x a points against the normal and the
    // angle stays pi/2; with b (0, -1, 0) it becomes 3 pi/2.
    const Vector3 cross = GetCross(b, a);
    const float angle = Math::ATan2(cross.GetLength(), GetDot(a, b));
    if (GetDot(cross, normal) > 0.0f)
    {
        return MathConst::TwoPi() - angle;
    }
    return angle;
}

float Vector3::GetSignedAngle(const Vector3& a, const Vector3& b, const Vector3& normal)
{
    const Vector3 cross = GetCross(b, a);
    // Opposite vectors have a zero cross product, so the sign of that zero picks -pi or pi.
    const float angle = Math::ATan2(cross.GetLength(), GetDot(a, b));
    // By the sign bit: a dot product of +0 counts as positive.
    if (Math::Sign(GetDot(cross, normal)) > 0.0f)
    {
        return -angle;
    }
    return angle;
}

} // namespace Yarv
