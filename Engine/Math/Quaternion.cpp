/*
 * Normalises quaternions, converts them to row-vector matrices and blends between two of them.
 * Slerp first chooses the shorter way round, then hands nearly equal inputs to Lerp, which
 * renormalises its result. Its weights need unit inputs, because the dot product is taken as the
 * cosine of the angle between them.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Quaternion.h"

#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"

namespace Yarv
{

float Quaternion::GetLength() const
{
    return Math::Sqrt(x * x + y * y + z * z + w * w);
}

Quaternion& Quaternion::Normalize()
{
    const float length = GetLength();
    if (length > MathConst::ZeroWithErrorTolerance())
    {
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        z *= inverse;
        w *= inverse;
    }
    else
    {
        // Too short to divide by; ToMatrix33 turns this zero quaternion into the identity matrix.
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
        w = 0.0f;
    }
    return *this;
}

Matrix33 Quaternion::ToMatrix33() const
{
    Quaternion q(*this);
    q.Normalize();
    return Matrix33(
        Vector3(1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.z * q.w), 2.0f * (q.x * q.z - q.y * q.w)),
        Vector3(2.0f * (q.x * q.y - q.z * q.w), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z + q.x * q.w)),
        Vector3(2.0f * (q.x * q.z + q.y * q.w), 2.0f * (q.y * q.z - q.x * q.w), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)));
}

// Compares components, not rotations: q and -q turn alike but are not near.
bool Quaternion::IsNear(const Quaternion& a, const Quaternion& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    const float dw = a.w - b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw < 0.00001f;
}

Quaternion Quaternion::Slerp(const Quaternion& to, const Quaternion& from, float t)
{
    Quaternion target(to);
    float cosine = GetDot(to, from);
    if (cosine < 0.0f)
    {
        // The other of the two quaternions of the same rotation is the shorter way round.
        target = -to;
        cosine = -cosine;
    }
    // Close inputs would make the division by the sine below ill-conditioned. The negated test
    // also sends a NaN cosine to Lerp.
    if (!(cosine < 0.95f))
    {
        return Lerp(target, from, t);
    }
    float omega = Math::ACos(cosine);
    if (omega == 0.0f)
    {
        omega = 0.0001f;
    }
    // At t = 0 the weights leave from, at t = 1 the target.
    const float toWeight = Math::Sin(t * omega);
    const float fromWeight = Math::Sin((1.0f - t) * omega);
    const float sine = Math::Sin(omega);
    return Quaternion(
        (toWeight * target.x + fromWeight * from.x) / sine, (toWeight * target.y + fromWeight * from.y) / sine,
        (toWeight * target.z + fromWeight * from.z) / sine, (toWeight * target.w + fromWeight * from.w) / sine);
}

// Makes no sign choice of its own: opposite inputs at t = 0.5 cancel, and Normalize then yields
// the zero quaternion.
Quaternion Quaternion::Lerp(const Quaternion& to, const Quaternion& from, float t)
{
    Quaternion result(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z),
                      from.w + t * (to.w - from.w));
    return result.Normalize();
}

} // namespace Yarv
