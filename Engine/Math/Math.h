#pragma once

namespace Yarv
{

class Vector3;

// The scalar math library. Everything the simulation computes goes through these functions, and
// every one of them gives the same bits on every x86-64 machine and at every optimisation level:
// the elementary functions below are our own, written in plain IEEE double arithmetic (no fused
// multiply-add, no extended precision, no call into the C library, whose results differ in the
// last bit between processors). Error bounds are stated against the exact mathematical result;
// "ulp" is a unit in the last place of the result's type.
//
// Every float form computes in double and rounds once to float, so it is within 1 ulp (and almost
// always correctly rounded); the C library's float functions are not needed anywhere. Every NaN
// result is the same positive quiet NaN, whatever NaN went in.
namespace Math
{

// Comparisons, rounding and clamping ------------------------------------------------------------

// |a - b| < tolerance, strictly.
inline bool IsNear(float a, float b, float tolerance)
{
    const float difference = a - b;
    return (difference < 0.0f ? -difference : difference) < tolerance;
}

inline bool IsBetweenInclusive(float x, float min, float max)
{
    return min <= x && x <= max;
}
inline bool IsOdd(int value)
{
    return value % 2 != 0;
}

// Floor in double, then to int. A value outside the int range (or not a number) gives INT_MIN,
// as the processor's own conversion does.
int Floor(float value);
int Floor(double value);

// 1 or -1 by the sign bit, so that -0 gives -1.
inline float Sign(float value)
{
    return __builtin_signbit(value) ? -1.0f : 1.0f;
}

inline int Abs(int value)
{
    return value < 0 ? -value : value;
}
inline float Abs(float value)
{
    return __builtin_fabsf(value);
}
inline double Abs(double value)
{
    return __builtin_fabs(value);
}

inline float Min(float a, float b)
{
    return a < b ? a : b;
}
inline float Max(float a, float b)
{
    return a > b ? a : b;
}

inline float Clamp(float x, float min, float max)
{
    if (min > x)
    {
        return min;
    }
    if (max < x)
    {
        return max;
    }
    return x;
}

inline void Swap(float& a, float& b)
{
    const float temporary = a;
    a = b;
    b = temporary;
}

// Steps value into [min, max] by whole ranges (max - min + 1), so that stepping past either end
// continues from the other end.
int Wrap(int value, int min, int max);

// Elementary functions ----------------------------------------------------------------------------

// Correctly rounded (IEEE square root is exact), so the hardware instruction is used. On x86-64 it
// is named directly: the builtin keeps errno's contract, testing every result and calling the C
// library's sqrt for a negative argument, which runs the same instruction (the same bits for every
// input, a NaN for every negative one) only to set errno, which nothing here reads. Square roots
// are taken in the simulation's hottest walks.
inline float Sqrt(float x)
{
#if defined(__x86_64__)
    float root = x;
    __asm__("sqrtss %0, %0" : "+x"(root));
    return root;
#else
    return __builtin_sqrtf(x);
#endif
}
inline double Sqrt(double x)
{
#if defined(__x86_64__)
    double root = x;
    __asm__("sqrtsd %0, %0" : "+x"(root));
    return root;
#else
    return __builtin_sqrt(x);
#endif
}

// Sine, cosine and tangent of an angle in radians: within 1 ulp for every finite argument (huge
// arguments are reduced exactly with 1,200 bits of 2 / pi). Infinity and NaN give NaN; sin and
// tan keep the sign of zero.
double Sin(double x);
double Cos(double x);
double Tan(double x);
float Sin(float x);
float Cos(float x);
float Tan(float x);

// Arc sine and arc cosine, within 1 ulp; outside [-1, 1] the result is NaN. The float arc cosine
// reports an argument outside [-1, 1] (the usual sign of a caller that forgot to clamp a dot
// product) and returns NaN.
double ASin(double x);
double ACos(double x);
float ASin(float x);
float ACos(float x);

// Arc tangent in [-pi/2, pi/2] and the angle of (x, y) in [-pi, pi], within 1 ulp, with the
// usual results for zeros and infinities (atan2(+-0, -0) is +-pi, atan2(+-0, +0) is +-0).
double ATan(double x);
double ATan2(double y, double x);
float ATan(float x);
float ATan2(float y, float x);

// e^x and the natural logarithm, within 1 ulp (subnormal results of Exp may be off by 1 ulp of
// the subnormal spacing). Log of a negative number is NaN, of zero -infinity.
double Exp(double x);
double Log(double x);
float Exp(float x);
float Log(float x);

// x^y within 1 ulp, with the special cases of C99 (x^0 = 1 even for NaN x, 1^y = 1, a negative
// x to a non-integer power is NaN, signs of zero and infinity follow the parity of y).
double Pow(double x, double y);
float Pow(float x, float y);

// The remainder of x / y with the sign of x, computed exactly (it always is representable).
// y = 0, infinite x or NaN give NaN.
double FMod(double x, double y);
float FMod(float x, float y);

// Interpolation and curves ----------------------------------------------------------------------

// The value at time on the line through (time0, value0) and (time1, value1), extrapolated outside.
float InterpolateLinear(float value0, float time0, float value1, float time1, float time);
// The same, kept between value0 and value1.
float InterpolateLinearClamped(float value0, float time0, float value1, float time1, float time);

// The length of the chord of a circle of that radius at that distance from its centre.
float GetChordLength(float radius, float distance);

// Two independent standard normal values from two uniform values in (0, 1] (Box-Muller).
void GetNormalPair(float u1, float u2, float& normal1, float& normal2);

float GetLength2D(float x, float y);

// The point of the segment nearest to the point. A segment of no length is reported and stands
// for its start point.
Vector3 GetClosestPointOnSegment(const Vector3& point, const Vector3& segmentStart, const Vector3& segmentEnd);

// The uniform Catmull-Rom spline through p1 (t = 0) and p2 (t = 1), per component.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

// Improved gradient noise at the point, in [-1, 1] in theory; 0 at every lattice point.
float ImprovedNoise(const Vector3& point);

// The floating-point mode -------------------------------------------------------------------------

// Called where a game starts: the simulation's bits hold only under round to nearest with
// flush-to-zero and denormals-are-zero off. A mode that something else changed (fast-math start-up
// code, a library) is reported and set right; returns whether it was already right.
bool EnsureDeterministicFloatingPointMode();

} // namespace Math

} // namespace Yarv
