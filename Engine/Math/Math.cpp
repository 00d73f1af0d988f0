/*
 * Holds the rounding, wrapping, interpolation and small geometry helpers of the math library. They
 * are independent of each other apart from InterpolateLinearClamped, which limits the result of
 * InterpolateLinear, and the float Floor, which widens to the double one. No state is kept between
 * calls.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Math.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Vector3.h"

namespace Yarv::Math
{

int Floor(double value)
{
    const double floored = __builtin_floor(value);
    // Negated so that NaN, which fails both comparisons, is caught too; converting it or an
    // out-of-range value to int is undefined in C++.
    if (!(floored >= -2147483648.0 && floored < 2147483648.0))
    {
        return -2147483647 - 1;
    }
    return static_cast<int>(floored);
}

int Floor(float value)
{
    return Floor(static_cast<double>(value));
}

int Wrap(int value, int min, int max)
{
    const int boundRange = max - min + 1;
    ASSERT(boundRange > 0);
    if (boundRange <= 0)
    {
        return value; // the loops below would never end
    }
    // Wrap(7, 1, 5) has a range of 5 and gives 2. The cost grows with the distance from the
    // interval.
    while (value > max)
    {
        value -= boundRange;
    }
    while (value < min)
    {
        value += boundRange;
    }
    return value;
}

float InterpolateLinear(float value0, float time0, float value1, float time1, float time)
{
    ASSERT_TEXT(!IsNear((time0 - time1), 0.0f, 0.0001f), L"! IsNear( ( time0 - time1 ), 0.0f, 0.0001f )");
    const float slope = (value1 - value0) / (time1 - time0);
    // From (2, 0) to (4, 10) the slope is 5 and the intercept -10, so time 3 gives 5.
    const float intercept = value1 - time1 * slope;
    return time * slope + intercept;
}

float InterpolateLinearClamped(float value0, float time0, float value1, float time1, float time)
{
    const float value = InterpolateLinear(value0, time0, value1, time1, time);
    // Clamp needs the smaller bound first, so a falling line swaps them.
    return value0 < value1 ? Clamp(value, value0, value1) : Clamp(value, value1, value0);
}

float GetChordLength(float radius, float distance)
{
    if (radius <= 0.0f)
    {
        return 0.0f;
    }
    const float d = distance / radius;
    // Radius 5 at distance 3 gives d = 0.6, a sine of 0.8 and a chord of 8. The cap at 1 keeps
    // ACos in its domain, and a distance past the radius gives 0.
    return 2.0f * radius * Sin(ACos(Sign(d) * Min(Abs(d), 1.0f)));
}

void GetNormalPair(float u1, float u2, float& normal1, float& normal2)
{
    // u1 = 0 would make the logarithm, and so r, infinite; u1 = 1 gives r = 0 and two zero
    // results.
    const float r = Sqrt(-2.0f * Log(u1));
    const float angle = MathConst::TwoPi() * u2;
    normal1 = r * Cos(angle);
    normal2 = r * Sin(angle);
}

float GetLength2D(float x, float y)
{
    return Sqrt(x * x + y * y);
}

Vector3 GetClosestPointOnSegment(const Vector3& point, const Vector3& segmentStart, const Vector3& segmentEnd)
{
    const Vector3 segment = segmentEnd - segmentStart;
    const float lineSegmentLengthSquared = segment.GetLengthSquared();
    ASSERT(lineSegmentLengthSquared > 0.0f);
    if (!(lineSegmentLengthSquared > 0.0f))
    {
        return segmentStart; // a point: 0 / 0 would make every coordinate NaN
    }
    // The projection onto the line as a fraction of the segment. For a segment from 0 to 4 on x
    // and a point at x = 6, 24 / 16 = 1.5 is clamped to 1, the end point.
    const float t = Clamp(Vector3::GetDot(point - segmentStart, segment) / lineSegmentLengthSquared, 0.0f, 1.0f);
    return segmentStart + segment * t;
}

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights are twice the spline's and add up to 2, which the 0.5f below undoes. At t = 0
    // only w1 is nonzero, at t = 1 only w2.
    const float w0 = -t3 + 2.0f * t2 - t;
    const float w1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const float w2 = -3.0f * t3 + 4.0f * t2 + t;
    const float w3 = t3 - t2;
    Vector3 result;
    for (int i = 0; i < 3; ++i)
    {
        // Reordering these additions can change the last bits of the result.
        result[i] = 0.5f * (p1[i] * w1 + p0[i] * w0 + p2[i] * w2 + p3[i] * w3);
    }
    return result;
}

} // namespace Yarv::Math
