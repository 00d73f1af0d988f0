#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathElementary_local.h"

// The float forms. A float argument is exact in double and the result is rounded once to float,
// so double arithmetic with polynomials good to about 2^-40 gives results within 1 ulp, correctly
// rounded in all but a few cases in a million, at a fraction of the double forms' cost.

namespace Yarv
{

namespace Elementary
{

namespace
{

// sin x (isCosine false) or cos x for a float x.
float SinOrCosFloat(float xFloat, bool isCosine)
{
    const double x = xFloat;
    const double ax = Math::Abs(x);
    if (ax < 0x1p-13)
    {
        return isCosine ? 1.0f : xFloat; // keeps the sign of zero
    }
    if (!(ax < 0x1p20))
    {
        return static_cast<float>(SinOrCos<KernelPrecision::FAST>(x, isCosine)); // also infinity and NaN
    }
    // x - n * HALF_PI_1 is exact; the rest of pi / 2 in one double is plenty for a float.
    const double fn = (x * TWO_OVER_PI + ROUNDING_SHIFT) - ROUNDING_SHIFT;
    const double r = (x - fn * HALF_PI_1) - fn * HALF_PI_REST;
    const int n = static_cast<int>(fn) + (isCosine ? 1 : 0);
    const double z = r * r;
    // Both polynomials, then a choice: no branch for the processor to guess wrong.
    const double sine = r + r * z * Polynomial(FLOAT_SIN_COEFFICIENTS, z);
    const double cosine = (1.0 - 0.5 * z) + z * z * Polynomial(FLOAT_COS_COEFFICIENTS, z);
    const double result = (n & 1) == 0 ? sine : cosine;
    return static_cast<float>((n & 2) == 0 ? result : -result);
}

float TanFloat(float xFloat)
{
    const double x = xFloat;
    const double ax = Math::Abs(x);
    if (ax < 0x1p-13)
    {
        return xFloat;
    }
    if (!(ax < 0x1p20))
    {
        return static_cast<float>(Tan<KernelPrecision::FAST>(x));
    }
    const double fn = (x * TWO_OVER_PI + ROUNDING_SHIFT) - ROUNDING_SHIFT;
    const double r = (x - fn * HALF_PI_1) - fn * HALF_PI_REST;
    const double z = r * r;
    const double sine = r + r * z * Polynomial(FLOAT_SIN_COEFFICIENTS, z);
    const double cosine = (1.0 - 0.5 * z) + z * z * Polynomial(FLOAT_COS_COEFFICIENTS, z);
    return static_cast<float>((static_cast<int>(fn) & 1) == 0 ? sine / cosine : -cosine / sine);
}

// asin s - s for 0 <= s <= 0.5, z = s^2.
inline double ASinTailFloat(double s, double z)
{
    return s * z * Polynomial(FLOAT_ASIN_COEFFICIENTS, z);
}

float ASinFloat(float xFloat)
{
    const double x = xFloat;
    const double ax = Math::Abs(x);
    if (!(ax <= 1.0))
    {
        return static_cast<float>(NotANumber());
    }
    if (ax <= 0.5)
    {
        return static_cast<float>(x + ASinTailFloat(x, x * x));
    }
    // asin x = pi/2 - 2 asin(sqrt((1 - x) / 2)).
    const double z = (1.0 - ax) * 0.5;
    const double s = Math::Sqrt(z);
    const double result = HALF_PI_HI - 2.0 * (s + ASinTailFloat(s, z));
    return static_cast<float>(IsNegative(x) ? -result : result);
}

float ACosFloat(float xFloat)
{
    const double x = xFloat;
    const double ax = Math::Abs(x);
    if (!(ax <= 1.0))
    {
        return static_cast<float>(NotANumber());
    }
    if (ax <= 0.5)
    {
        return static_cast<float>(HALF_PI_HI - (x + ASinTailFloat(x, x * x)));
    }
    const double z = (1.0 - ax) * 0.5;
    const double s = Math::Sqrt(z);
    const double twice = 2.0 * (s + ASinTailFloat(s, z));
    return static_cast<float>(IsNegative(x) ? PI_HI - twice : twice);
}

// atan t for 0 <= t <= 1: above tan(pi / 8), atan t = pi/4 + atan((t - 1) / (t + 1)).
inline double ATanUnitFloat(double t)
{
    double base = 0.0;
    double u = t;
    if (t > 0.4142135)
    {
        base = QUARTER_PI_HI;
        u = (t - 1.0) / (t + 1.0);
    }
    const double z = u * u;
    return base + (u + u * z * Polynomial(FLOAT_ATAN_COEFFICIENTS, z));
}

float ATanFloat(float xFloat)
{
    const double x = xFloat;
    if (IsNaN(x))
    {
        return static_cast<float>(NotANumber());
    }
    const double ax = Math::Abs(x);
    const double result = ax > 1.0 ? HALF_PI_HI - ATanUnitFloat(1.0 / ax) : ATanUnitFloat(ax);
    return static_cast<float>(IsNegative(x) ? -result : result);
}

float ATan2Float(float yFloat, float xFloat)
{
    const double y = yFloat;
    const double x = xFloat;
    const double ax = Math::Abs(x);
    const double ay = Math::Abs(y);
    if (!(ax > 0.0 && ax < Infinity() && ay > 0.0 && ay < Infinity()))
    {
        return static_cast<float>(Math::ATan2(y, x)); // zeros, infinities and NaN
    }
    // The ratio of two floats never overflows or underflows a double.
    double result = ay > ax ? HALF_PI_HI - ATanUnitFloat(ax / ay) : ATanUnitFloat(ay / ax);
    if (IsNegative(x))
    {
        result = PI_HI - result;
    }
    return static_cast<float>(IsNegative(y) ? -result : result);
}

// ln x for a positive x of float range (a normal double), to about 2^-50: the decomposition of
// LogDoubleDouble with a shorter series and a plain sum.
double LogOfFloat(double x)
{
    const uint64_t bits = ToBits(x);
    const uint64_t offsetBits = bits - LOG_OFFSET;
    const int index = static_cast<int>((offsetBits >> 45) & 127);
    const int64_t k = static_cast<int64_t>(offsetBits) >> 52;
    const double z = FromBits(bits - (offsetBits & (0xFFFULL << 52)));
    const double invc = LOG_TABLE[3 * index];
    const double zHi = FromBits(ToBits(z) & ~0xFFULL);
    const double r = (zHi * invc - 1.0) + (z - zHi) * invc;
    // log1p(r) to r^6: |r|^7 / 7 < 2^-44 |r|.
    const double series = r + r * r * (-0.5 + r * (1.0 / 3.0 + r * (-0.25 + r * (0.2 + r * (-1.0 / 6.0)))));
    const double kd = static_cast<double>(k);
    return (kd * LN2_HI + LOG_TABLE[3 * index + 1]) + (kd * LN2_LO + series);
}

float LogFloat(float xFloat)
{
    const double x = xFloat;
    if (!(x > 0.0 && x < Infinity()))
    {
        return static_cast<float>(Math::Log(x)); // zero, negative, infinity, NaN
    }
    return static_cast<float>(LogOfFloat(x));
}

float PowFloat(float xFloat, float yFloat)
{
    const double x = xFloat;
    const double y = yFloat;
    double result, sign;
    if (GetPowSpecialCase(x, y, result, sign))
    {
        return static_cast<float>(result);
    }
    // Where |y ln x| is below about 104 (beyond, a float over- or underflows whatever the last
    // bits) the product is good to 2^-44.
    return static_cast<float>(sign * ExpDoubleDouble(y * LogOfFloat(Math::Abs(x)), 0.0));
}

} // namespace

} // namespace Elementary

namespace Math
{

using namespace Elementary;

float Sin(float x)
{
    return SinOrCosFloat(x, false);
}

float Cos(float x)
{
    return SinOrCosFloat(x, true);
}

float Tan(float x)
{
    return TanFloat(x);
}

float ASin(float x)
{
    return ASinFloat(x);
}

float ACos(float x)
{
    ASSERT_TEXT(IsBetweenInclusive(x, -1.0f, 1.0f), L"Math::IsBetweenInclusive( x, -1.0f, 1.0f )");
    return ACosFloat(x);
}

float ATan(float x)
{
    return ATanFloat(x);
}

float ATan2(float y, float x)
{
    return ATan2Float(y, x);
}

float Exp(float x)
{
    return static_cast<float>(Exp(static_cast<double>(x)));
}

float Log(float x)
{
    return LogFloat(x);
}

float Pow(float x, float y)
{
    return PowFloat(x, y);
}

float FMod(float x, float y)
{
    return static_cast<float>(FMod(static_cast<double>(x), static_cast<double>(y)));
}

} // namespace Math

} // namespace Yarv
