/*
 * Builds axis rotations and random directions for combat. The random functions advance the stream
 * they are given, so the number and order of their draws are part of their result.
 */
#include "Kt/Entity/Support/CombatGeometry.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"

namespace Yarv::CombatGeometry
{

Matrix33 MakeRotationAboutAxis(const Vector3& axis, float angle)
{
    const Vector3 k = axis.GetNormalized();
    const float c = Math::Cos(angle);
    const float s = Math::Sin(angle);
    const float t = 1.0f - c;
    // Each Vector3 is a row: with axis (0, 0, 1) and a quarter turn, c = 0, s = 1 and t = 1 make
    // the first row (0, 1, 0).
    return Matrix33(Vector3(c + t * k.x * k.x, t * k.x * k.y + s * k.z, t * k.x * k.z - s * k.y),
                    Vector3(t * k.x * k.y - s * k.z, c + t * k.y * k.y, t * k.y * k.z + s * k.x),
                    Vector3(t * k.x * k.z + s * k.y, t * k.y * k.z - s * k.x, c + t * k.z * k.z));
}

Vector3 GetRandomDirection(RandomStream& stream)
{
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const float x = stream.GetFloat(-1.0f, 1.0f);
    const float y = stream.GetFloat(-1.0f, 1.0f);
    const float z = stream.GetFloat(-1.0f, 1.0f);
    return Vector3(x, y, z).GetNormalized();
}

Vector3 GetRandomDirectionNearAxis(RandomStream& stream, const Vector3& axis, float maxAngle)
{
    ASSERT_TEXT(axis.IsNormalized(), L"Vector3::IsNormalized(axis)");
    // Any fixed pair of axes perpendicular to the given one and to each other will do.
    Vector3 first = Vector3::GetCross(axis, Vector3(0.0f, 1.0f, 0.0f));
    // An axis within about 0.6 degrees of the y axis leaves a cross product too short to
    // normalise, so z is used.
    if (first.GetLengthSquared() < 0.0001f)
    {
        first = Vector3::GetCross(axis, Vector3(0.0f, 0.0f, 1.0f));
    }
    first.Normalize();
    const Vector3 second = Vector3::GetCross(axis, first).GetNormalized();
    const float firstAngle = stream.GetFloat(-maxAngle, maxAngle);
    const float secondAngle = stream.GetFloat(-maxAngle, maxAngle);
    Vector3 direction = axis;
    direction = direction * MakeRotationAboutAxis(first, firstAngle);
    // The two turns combine: the cosine of the final angle is the product of both cosines, so two
    // turns of 0.1 end about 0.141 from the axis.
    direction = direction * MakeRotationAboutAxis(second, secondAngle);
    return direction.GetNormalized();
}

} // namespace Yarv::CombatGeometry
