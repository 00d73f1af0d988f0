/*
 * Turns a direction into a signed row of an orientation matrix and measures unit vectors against
 * it. GetAngle does the measuring; GetClosest keeps the smallest of its six results and IsInCone
 * compares one with a fixed limit. GetAxisDistance stands apart, working on world axes without an
 * orientation.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Direction.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"

namespace Yarv::Direction
{

namespace
{

// About 1.178 radians. Being wider than 45 degrees, neighbouring cones overlap: a vector halfway
// between up and front lies in both.
const float CONE_HALF_ANGLE = MathConst::Pi() / 180.0f * 67.5f;

bool IsValid(Type direction)
{
    return direction >= Up && direction < Count;
}

Vector3 GetVector(const Matrix33& orientation, Type direction)
{
    switch (direction)
    {
        case Up:
            return orientation.GetUp();
        case Down:
            return -orientation.GetUp();
        case Left:
            return -orientation.GetCross();
        case Right:
            return orientation.GetCross();
        case Front:
            return orientation.GetForward();
        case Back:
            return -orientation.GetForward();
        default:
            return Vector3(0.0f, 0.0f, 0.0f);
    }
}

} // namespace

const wchar_t* GetName(Type direction)
{
    // Indexed by the enum value, so the order must follow Type.
    static const wchar_t* const NAMES[Count] = {L"UP", L"DOWN", L"LEFT", L"RIGHT", L"FRONT", L"BACK"};
    if (!IsValid(direction))
    {
        ASSERT(false);
        return NULL;
    }
    return NAMES[direction];
}

float GetAngle(const Matrix33& orientation, const Vector3& unitVector, Type direction)
{
    if (!IsValid(direction))
    {
        ASSERT(false);
    }
    // Rounding can push the dot product of two unit vectors just past 1, where ACos would report
    // it and return NaN; hence the clamped form.
    return Math::ACos(Vector3::GetClampedDot(unitVector, GetVector(orientation, direction)));
}

Type GetClosest(const Matrix33& orientation, const Vector3& unitVector)
{
    Type bestDirection = Invalid;
    float bestAngle = 0.0f;
    for (int i = Up; i < Count; ++i)
    {
        const Type direction = static_cast<Type>(i);
        const float angle = GetAngle(orientation, unitVector, direction);
        // angle == angle fails only for NaN, so the first real angle starts the search and a later
        // NaN never wins. If all six are NaN, the result stays Invalid.
        if (bestDirection == Invalid ? angle == angle : angle < bestAngle)
        {
            bestDirection = direction;
            bestAngle = angle;
        }
    }
    ASSERT(bestDirection != Invalid);
    return bestDirection;
}

bool IsInCone(const Matrix33& orientation, const Vector3& unitVector, Type direction)
{
    return GetAngle(orientation, unitVector, direction) <= CONE_HALF_ANGLE;
}

float GetAxisDistance(Type direction, const Vector3& point, float offset)
{
    Vector3 axis;
    switch (direction)
    {
        case Up:
        case Down:
        case Left:
        case Right:
            axis = Vector3(0.0f, 0.0f, 1.0f);
            break;
        case Front:
        case Back:
            axis = Vector3(1.0f, 0.0f, 0.0f);
            break;
        default:
            ASSERT(false);
            return 0.0f;
    }
    // Only the axis component survives: for Up with z = 3 and offset 5 this is (0, 0, 2), length
    // 2.
    const Vector3 difference = axis * offset - Vector3(point.x * axis.x, point.y * axis.y, point.z * axis.z);
    return difference.GetLength();
}

} // namespace Yarv::Direction
