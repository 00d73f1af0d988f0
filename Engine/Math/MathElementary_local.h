#pragma once

// Private to the elementary functions (MathTrigonometric.cpp, MathExponential.cpp,
// MathElementaryFloat.cpp).
//
// The pattern throughout: reduce the argument exactly (or into a double-double, a pair hi + lo
// whose sum carries about 106 bits), evaluate a short polynomial on the small remainder, and add
// the pieces so that the only large rounding error is the final one. The error-free
// transformations below (TwoSum, TwoProduct) are exact under round-to-nearest without fused
// multiply-add, which the build guarantees.

#include "Engine/Math/Math.h"
#include "Engine/Math/MathTables_local.h"

#include <bit>
#include <cstdint>

namespace Yarv::Elementary
{

using namespace MathTables;

inline constexpr uint64_t SIGN_MASK = 0x8000000000000000ULL;
inline constexpr uint64_t MANTISSA_MASK = 0x000FFFFFFFFFFFFFULL;
inline constexpr uint64_t IMPLICIT_BIT = 0x0010000000000000ULL;
inline constexpr uint64_t INFINITY_BITS = 0x7FF0000000000000ULL;
// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer.
inline constexpr double ROUNDING_SHIFT = 0x1.8p52;

inline uint64_t ToBits(double x)
{
    return std::bit_cast<uint64_t>(x);
}
inline double FromBits(uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// Every NaN result is this one, whatever NaN came in and whether the compiler folded the
// operation that made it, so that NaN results hash and compare the same everywhere.
inline double NotANumber()
{
    return FromBits(0x7FF8000000000000ULL);
}
inline double Infinity()
{
    return FromBits(INFINITY_BITS);
}
inline bool IsNaN(double x)
{
    return (ToBits(x) & ~SIGN_MASK) > INFINITY_BITS;
}
inline bool IsNegative(double x)
{
    return (ToBits(x) & SIGN_MASK) != 0;
}

// 2^exponent for exponents of normal doubles.
inline double PowerOfTwo(int exponent)
{
    return FromBits(static_cast<uint64_t>(exponent + 1023) << 52);
}

// s + e = a + b exactly.
inline void TwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bVirtual = s - a;
    e = (a - (s - bVirtual)) + (b - bVirtual);
}

// The same when |a| >= |b| (or a is 0).
inline void FastTwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    e = b - (s - a);
}

// hi + lo = a, each with at most 26 significant bits (|a| below 2^995).
inline void Split(double a, double& hi, double& lo)
{
    const double scaled = 134217729.0 * a; // 2^27 + 1
    hi = scaled - (scaled - a);
    lo = a - hi;
}

// p + e = a * b exactly (barring overflow and underflow).
inline void TwoProduct(double a, double b, double& p, double& e)
{
    p = a * b;
    double aHi, aLo, bHi, bLo;
    Split(a, aHi, aLo);
    Split(b, bHi, bLo);
    e = ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
}

// Horner's scheme, highest degree first; coefficients are stored lowest degree first.
template <int N>
inline double Polynomial(const double (&coefficients)[N], double z)
{
    double result = coefficients[N - 1];
    for (int i = N - 2; i >= 0; --i)
    {
        result = result * z + coefficients[i];
    }
    return result;
}

// Trigonometric kernels --------------------------------------------------------------------------

// x = n * pi/2 + r (r as r + rLo, |r| <= pi/4 + a hair) for finite x; returns n.
int ReduceHalfPi(double x, double& r, double& rLo);

// The float forms only need about 60 good bits before their final rounding to float; the
// double forms carry the leading polynomial term exactly as well, so that the double-double
// results feed a tangent quotient or a final rounding with well under 0.1 ulp of error.
enum class KernelPrecision
{
    FAST,
    ACCURATE,
};

// c[first] + c[first + 1] z + ...
template <int N>
inline double PolynomialFrom(const double (&coefficients)[N], int first, double z)
{
    double result = coefficients[N - 1];
    for (int i = N - 2; i >= first; --i)
    {
        result = result * z + coefficients[i];
    }
    return result;
}

// sin(r + rLo) as hi + lo for |r| <= pi/4.
template <KernelPrecision PRECISION>
inline void SinKernel(double r, double rLo, double& hi, double& lo)
{
    if constexpr (PRECISION == KernelPrecision::FAST)
    {
        const double z = r * r;
        const double tail = r * z * Polynomial(SIN_COEFFICIENTS, z) + rLo * (1.0 - 0.5 * z);
        FastTwoSum(r, tail, hi, lo);
    }
    else
    {
        // r^3 exactly as cube + cubeLow, then -r^3/6 exactly, the rest of the series in double.
        double z, zError, cube, cubeError, leading, leadingError, head, headError;
        TwoProduct(r, r, z, zError);
        TwoProduct(r, z, cube, cubeError);
        const double cubeLow = cubeError + r * zError;
        TwoProduct(cube, MINUS_SIXTH_HI, leading, leadingError);
        const double rest = leadingError + cubeLow * MINUS_SIXTH_HI +
                            cube * (MINUS_SIXTH_LO + z * PolynomialFrom(SIN_COEFFICIENTS, 1, z));
        FastTwoSum(r, leading, head, headError);
        FastTwoSum(head, (headError + rest) + rLo * (1.0 - 0.5 * z), hi, lo);
    }
}

// cos(r + rLo) as hi + lo for |r| <= pi/4; r^2 is taken exactly since r^2 / 2 is not small
// beside 1.
template <KernelPrecision PRECISION>
inline void CosKernel(double r, double rLo, double& hi, double& lo)
{
    double z, zError;
    TwoProduct(r, r, z, zError);
    const double half = 0.5 * z;
    const double head = 1.0 - half;
    const double headError = ((1.0 - head) - half) - 0.5 * zError;
    if constexpr (PRECISION == KernelPrecision::FAST)
    {
        FastTwoSum(head, headError + (z * z * Polynomial(COS_COEFFICIENTS, z) - r * rLo), hi, lo);
    }
    else
    {
        // z^4 / 24 exactly, the rest of the series in double.
        double square, squareError, leading, leadingError, sum, sumError;
        TwoProduct(z, z, square, squareError);
        const double squareLow = squareError + 2.0 * z * zError;
        TwoProduct(square, TWENTY_FOURTH_HI, leading, leadingError);
        const double rest = leadingError + squareLow * TWENTY_FOURTH_HI +
                            square * (TWENTY_FOURTH_LO + z * PolynomialFrom(COS_COEFFICIENTS, 1, z));
        TwoSum(head, leading, sum, sumError);
        FastTwoSum(sum, ((headError + sumError) + rest) - r * rLo, hi, lo);
    }
}

// x = n * pi/2 + r + rLo; false for infinity and NaN.
inline bool ReduceForTrigonometry(double x, int& n, double& r, double& rLo)
{
    if (Math::Abs(x) <= 0.785)
    {
        n = 0;
        r = x;
        rLo = 0.0;
        return true;
    }
    if (!(Math::Abs(x) < Infinity()))
    {
        return false;
    }
    n = ReduceHalfPi(x, r, rLo);
    return true;
}

// The sine (isCosine false) or cosine of x.
template <KernelPrecision PRECISION>
double SinOrCos(double x, bool isCosine)
{
    int n;
    double r, rLo;
    if (!ReduceForTrigonometry(x, n, r, rLo))
    {
        return NotANumber();
    }
    if (isCosine)
    {
        ++n;
    }
    double hi, lo;
    if ((n & 1) == 0)
    {
        SinKernel<PRECISION>(r, rLo, hi, lo);
    }
    else
    {
        CosKernel<PRECISION>(r, rLo, hi, lo);
    }
    const double result = hi + lo;
    return (n & 2) == 0 ? result : -result;
}

template <KernelPrecision PRECISION>
double Sin(double x)
{
    if (Math::Abs(x) < 0x1p-26)
    {
        return x; // x^3 / 6 is below half an ulp; keeps the sign of zero
    }
    return SinOrCos<PRECISION>(x, false);
}

template <KernelPrecision PRECISION>
double Cos(double x)
{
    if (Math::Abs(x) < 0x1p-27)
    {
        return 1.0;
    }
    return SinOrCos<PRECISION>(x, true);
}

template <KernelPrecision PRECISION>
double Tan(double x)
{
    if (Math::Abs(x) < 0x1p-27)
    {
        return x;
    }
    int n;
    double r, rLo;
    if (!ReduceForTrigonometry(x, n, r, rLo))
    {
        return NotANumber();
    }
    double sinHi, sinLo, cosHi, cosLo;
    SinKernel<PRECISION>(r, rLo, sinHi, sinLo);
    CosKernel<PRECISION>(r, rLo, cosHi, cosLo);
    // tan = sin / cos, or -cos / sin in the odd quadrants, divided as double-doubles.
    double numerator = sinHi, numeratorLo = sinLo, denominator = cosHi, denominatorLo = cosLo;
    if ((n & 1) != 0)
    {
        numerator = -cosHi;
        numeratorLo = -cosLo;
        denominator = sinHi;
        denominatorLo = sinLo;
    }
    const double quotient = numerator / denominator;
    double product, productError;
    TwoProduct(quotient, denominator, product, productError);
    const double correction =
        (((numerator - product) - productError) + numeratorLo - quotient * denominatorLo) / denominator;
    return quotient + correction;
}

// Exponential and logarithm kernels ----------------------------------------------------------------

// e^(h + l) for |l| much smaller than |h|.
double ExpDoubleDouble(double h, double l);

// ln x as hi + lo for positive finite x, to about 2^-68 relative.
void LogDoubleDouble(double x, double& hi, double& lo);

// The special cases of x^y (C99): true with the result when the pair is one; otherwise the sign
// of the result, and |x|^y is finite, positive and not 1, and |y| is at most 2^64.
bool GetPowSpecialCase(double x, double y, double& result, double& sign);

} // namespace Yarv::Elementary
