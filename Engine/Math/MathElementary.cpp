#include "Engine/Math/Math.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/MathTables_local.h"

#include <bit>
#include <cstdint>

// The elementary functions in plain IEEE double arithmetic. The pattern throughout: reduce the
// argument exactly (or into a double-double, a pair hi + lo whose sum carries about 106 bits),
// evaluate a short polynomial on the small remainder, and add the pieces so that the only large
// rounding error is the final one. The error-free transformations below (TwoSum, TwoProduct)
// are exact under round-to-nearest without fused multiply-add, which the build guarantees.

namespace Yarv
{

// A named namespace around the anonymous one keeps these helpers apart from other files' in a
// unity build.
namespace Elementary
{
namespace
{

using namespace MathTables;

constexpr uint64_t SIGN_MASK = 0x8000000000000000ULL;
constexpr uint64_t MANTISSA_MASK = 0x000FFFFFFFFFFFFFULL;
constexpr uint64_t IMPLICIT_BIT = 0x0010000000000000ULL;
constexpr uint64_t INFINITY_BITS = 0x7FF0000000000000ULL;
// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer.
constexpr double ROUNDING_SHIFT = 0x1.8p52;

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

// Trigonometric functions -------------------------------------------------------------------------

// x = n * pi/2 + r (r as r + rLo, |r| <= pi/4) for |x| >= 2^20, from the bits of 2 / pi: x is an
// integer m times 2^e, and only the bits of 2 / pi from 2^-(e - 1) down matter for n mod 4 and
// the fraction; 192 of them give the fraction to 2^-128, enough for the closest double to a
// multiple of pi / 2 (about 2^-61 away).
int ReduceHalfPiHuge(double x, double& r, double& rLo)
{
    const uint64_t bits = ToBits(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    const uint64_t mantissa = (bits & MANTISSA_MASK) | IMPLICIT_BIT;

    // Table bit t stands for 2^-(t - 63); the window starts at fraction bit exponent - 1.
    const int first = exponent - 1 + 63;
    const int word = first >> 6;
    const int shift = first & 63;
    uint64_t window[3];
    for (int i = 0; i < 3; ++i)
    {
        window[i] = shift == 0
                        ? TWO_OVER_PI_BITS[word + i]
                        : (TWO_OVER_PI_BITS[word + i] << shift) | (TWO_OVER_PI_BITS[word + i + 1] >> (64 - shift));
    }

    // mantissa * window, 245 bits, in four words from the lowest; the binary point lies below
    // bit 190.
    const unsigned __int128 low = static_cast<unsigned __int128>(mantissa) * window[2];
    const unsigned __int128 middle = static_cast<unsigned __int128>(mantissa) * window[1];
    const unsigned __int128 high = static_cast<unsigned __int128>(mantissa) * window[0];
    const uint64_t word0 = static_cast<uint64_t>(low);
    unsigned __int128 sum = (low >> 64) + static_cast<uint64_t>(middle);
    const uint64_t word1 = static_cast<uint64_t>(sum);
    sum = (sum >> 64) + (middle >> 64) + static_cast<uint64_t>(high);
    const uint64_t word2 = static_cast<uint64_t>(sum);

    int n = static_cast<int>((word2 >> 62) & 3);
    unsigned __int128 fraction =
        (static_cast<unsigned __int128>((word2 << 2) | (word1 >> 62)) << 64) | ((word1 << 2) | (word0 >> 62));
    bool isFractionNegative = false;
    if ((fraction >> 127) != 0)
    {
        // A fraction of one half or more belongs to the next quadrant, from below.
        ++n;
        fraction = ~fraction + 1;
        isFractionNegative = true;
    }

    double f = 0.0;
    double fLo = 0.0;
    if (fraction != 0)
    {
        const uint64_t top = static_cast<uint64_t>(fraction >> 64);
        const int leadingZeros =
            top != 0 ? std::countl_zero(top) : 64 + std::countl_zero(static_cast<uint64_t>(fraction));
        const unsigned __int128 normalized = fraction << leadingZeros;
        const uint64_t hiBits = static_cast<uint64_t>(normalized >> 75);
        const uint64_t loBits = static_cast<uint64_t>(normalized >> 22) & ((1ULL << 53) - 1);
        f = static_cast<double>(hiBits) * PowerOfTwo(-53 - leadingZeros);
        fLo = static_cast<double>(loBits) * PowerOfTwo(-106 - leadingZeros);
    }

    // r = (f + fLo) * pi / 2 as a double-double.
    double product, productError;
    TwoProduct(f, HALF_PI_HI, product, productError);
    const double tail = productError + (f * HALF_PI_LO + fLo * HALF_PI_HI);
    FastTwoSum(product, tail, r, rLo);
    if (isFractionNegative != IsNegative(x))
    {
        r = -r;
        rLo = -rLo;
    }
    return IsNegative(x) ? -n : n;
}

// x = n * pi/2 + r (r as r + rLo, |r| <= pi/4 + a hair) for finite x; returns n.
int ReduceHalfPi(double x, double& r, double& rLo)
{
    if (!(Math::Abs(x) < 0x1p20))
    {
        return ReduceHalfPiHuge(x, r, rLo);
    }
    // pi / 2 in four pieces, the first three short enough that n times them is exact.
    const double fn = (x * TWO_OVER_PI + ROUNDING_SHIFT) - ROUNDING_SHIFT;
    const double t = x - fn * HALF_PI_1;
    double a, aError, b, bError;
    TwoSum(t, -(fn * HALF_PI_2), a, aError);
    TwoSum(a, -(fn * HALF_PI_3), b, bError);
    const double low = (aError + bError) - fn * HALF_PI_4;
    TwoSum(b, low, r, rLo);
    return static_cast<int>(fn);
}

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

// Inverse trigonometric functions -----------------------------------------------------------------

// asin(s + sLo) - s for 0 <= s <= 0.5 with z = s^2 (given exactly where the caller has it).
inline double ASinTail(double s, double sLo, double z)
{
    return s * z * Polynomial(ASIN_COEFFICIENTS, z) + sLo * (1.0 + 0.5 * z);
}

// s + sLo = sqrt(z) to about 106 bits, for 0 <= z <= 0.25.
inline void SqrtDoubleDouble(double z, double& s, double& sLo)
{
    s = Math::Sqrt(z);
    if (s == 0.0)
    {
        sLo = 0.0;
        return;
    }
    double square, squareError;
    TwoProduct(s, s, square, squareError);
    sLo = ((z - square) - squareError) / (2.0 * s);
}

// atan(t + tLo) as hi + lo for 0 <= t <= 2^60: reduced by atan(t) = atan(c) + atan((t - c) /
// (1 + t c)) for c = 1/2, 1, 3/2 and by atan(t) = pi/2 - atan(1 / t) above 39/16, so that the
// polynomial only sees |u| <= 7/16; the reduced argument is carried as a double-double.
void ATanKernel(double t, double tLo, double& hi, double& lo)
{
    double baseHi = 0.0;
    double baseLo = 0.0;
    double u = t;
    double uLo = tLo;
    if (t > 0.4375)
    {
        double numerator, numeratorLo, denominator, denominatorLo;
        if (t > 2.4375)
        {
            baseHi = HALF_PI_HI;
            baseLo = HALF_PI_LO;
            numerator = -1.0;
            numeratorLo = 0.0;
            denominator = t;
            denominatorLo = tLo;
        }
        else
        {
            double c;
            if (t <= 0.6875)
            {
                c = 0.5;
                baseHi = ATAN_HALF_HI;
                baseLo = ATAN_HALF_LO;
            }
            else if (t <= 1.1875)
            {
                c = 1.0;
                baseHi = QUARTER_PI_HI;
                baseLo = QUARTER_PI_LO;
            }
            else
            {
                c = 1.5;
                baseHi = ATAN_ONE_AND_HALF_HI;
                baseLo = ATAN_ONE_AND_HALF_LO;
            }
            numerator = t - c; // exact: t lies within a factor 2 of c
            numeratorLo = tLo;
            double ct, ctError, one, oneError;
            TwoProduct(c, t, ct, ctError);
            TwoSum(1.0, ct, one, oneError);
            denominator = one;
            denominatorLo = (oneError + ctError) + c * tLo;
        }
        u = numerator / denominator;
        double product, productError;
        TwoProduct(u, denominator, product, productError);
        uLo = (((numerator - product) - productError) + numeratorLo - u * denominatorLo) / denominator;
    }
    const double z = u * u;
    const double tail = u * z * Polynomial(ATAN_COEFFICIENTS, z) + (uLo - uLo * z);
    double sum, sumError;
    TwoSum(baseHi, u, sum, sumError);
    const double low = sumError + baseLo + tail;
    FastTwoSum(sum, low, hi, lo);
}

// Exponential and logarithm -----------------------------------------------------------------------

// e^(h + l) for |l| much smaller than |h|: h = k ln2 / 128 + r, e^x = 2^(k / 128) e^r with the
// table of 2^(j / 128) and a degree-6 polynomial on |r| <= ln 2 / 256.
double ExpDoubleDouble(double h, double l)
{
    if (IsNaN(h))
    {
        return NotANumber();
    }
    if (h > 709.79)
    {
        return Infinity();
    }
    if (h < -745.2)
    {
        return 0.0;
    }
    const double shifted = h * INVERSE_LN2_BY_128 + ROUNDING_SHIFT;
    const int64_t k = static_cast<int64_t>(ToBits(shifted) - ToBits(ROUNDING_SHIFT));
    const double kd = shifted - ROUNDING_SHIFT;
    const double rHi = h - kd * LN2_BY_128_HI; // exact
    const double r = rHi + (l - kd * LN2_BY_128_LO);

    const double expm1 = r + r * r * (0.5 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0 + r * (1.0 / 720.0)))));
    const int j = static_cast<int>(k & 127);
    const int64_t scale = k >> 7; // floor division
    const double tableHi = EXP2_TABLE[2 * j];
    const double tableLo = EXP2_TABLE[2 * j + 1];
    const double y = tableHi + (tableLo + tableHi * expm1);

    if (scale >= -1021 && scale <= 1022)
    {
        return y * PowerOfTwo(static_cast<int>(scale));
    }
    if (scale > 1022)
    {
        return (y * PowerOfTwo(1022)) * PowerOfTwo(static_cast<int>(scale) - 1022);
    }
    // A subnormal result: rounded twice, so within 1 ulp of the subnormal spacing.
    return (y * PowerOfTwo(static_cast<int>(scale) + 1000)) * PowerOfTwo(-1000);
}

// ln x as hi + lo for positive finite x, to about 2^-68 relative: x = 2^k z with z in
// [0.6875, 1.375), z * invc = 1 + r exactly with the table's 8-bit reciprocal, and
// ln x = k ln 2 - ln invc + log1p(r) with |r| <= 2^-7.
void LogDoubleDouble(double x, double& hi, double& lo)
{
    uint64_t bits = ToBits(x);
    int64_t extra = 0;
    if (bits < IMPLICIT_BIT)
    {
        bits = ToBits(x * 0x1p52); // subnormal: scale into the normal range
        extra = -52;
    }
    const uint64_t offsetBits = bits - LOG_OFFSET;
    const int index = static_cast<int>((offsetBits >> 45) & 127);
    const int64_t k = static_cast<int64_t>(offsetBits) >> 52;
    const double z = FromBits(bits - (offsetBits & (0xFFFULL << 52)));

    const double invc = LOG_TABLE[3 * index];
    const double logcHi = LOG_TABLE[3 * index + 1];
    const double logcLo = LOG_TABLE[3 * index + 2];

    // z * invc - 1 fits a double; the split keeps each product exact.
    const double zHi = FromBits(ToBits(z) & ~0xFFULL);
    const double zLo = z - zHi;
    const double r = (zHi * invc - 1.0) + zLo * invc;

    const double kd = static_cast<double>(k + extra);
    double sum, sumError, sum2, sum2Error, sum3, sum3Error;
    TwoSum(kd * LN2_HI, logcHi, sum, sumError);
    TwoSum(sum, r, sum2, sum2Error);
    double square, squareError;
    TwoProduct(r, r, square, squareError);
    TwoSum(sum2, -0.5 * square, sum3, sum3Error);
    // log1p(r) = r - r^2/2 + r^3 (1/3 - r/4 + ...), truncated after r^10 (|r|^11 / 11 < 2^-73 |r|).
    const double cubic =
        r * square *
        (1.0 / 3.0 +
         r * (-0.25 + r * (0.2 + r * (-1.0 / 6.0 + r * (1.0 / 7.0 + r * (-0.125 + r * (1.0 / 9.0 + r * (-0.1))))))));
    const double low = (sumError + sum2Error + sum3Error) + (kd * LN2_LO + logcLo) + (cubic - 0.5 * squareError);
    FastTwoSum(sum3, low, hi, lo);
}

// 0: y is not an integer, 1: an odd integer, 2: an even integer.
int GetIntegerKind(double y)
{
    const double ay = Math::Abs(y);
    if (ay >= 0x1p53)
    {
        return 2;
    }
    if (ay < 1.0)
    {
        return ay == 0.0 ? 2 : 0;
    }
    const int64_t integer = static_cast<int64_t>(ay);
    if (static_cast<double>(integer) != ay)
    {
        return 0;
    }
    return (integer & 1) != 0 ? 1 : 2;
}

} // namespace
} // namespace Elementary

namespace Math
{

using namespace Elementary;

int Floor(double value)
{
    const double floored = __builtin_floor(value);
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

double Sin(double x)
{
    return Elementary::Sin<KernelPrecision::ACCURATE>(x);
}
double Cos(double x)
{
    return Elementary::Cos<KernelPrecision::ACCURATE>(x);
}
double Tan(double x)
{
    return Elementary::Tan<KernelPrecision::ACCURATE>(x);
}

double ASin(double x)
{
    const double ax = Abs(x);
    if (!(ax <= 1.0))
    {
        return NotANumber(); // also for NaN
    }
    if (ax < 0x1p-26)
    {
        return x;
    }
    if (ax <= 0.5)
    {
        return x + ASinTail(x, 0.0, x * x);
    }
    // asin x = pi/2 - 2 asin(sqrt((1 - x) / 2)); (1 - x) / 2 is exact.
    const double z = (1.0 - ax) * 0.5;
    double s, sLo;
    SqrtDoubleDouble(z, s, sLo);
    double sum, sumError;
    TwoSum(HALF_PI_HI, -2.0 * s, sum, sumError);
    const double result = sum + ((sumError + HALF_PI_LO) - 2.0 * ASinTail(s, sLo, z));
    return IsNegative(x) ? -result : result;
}

double ACos(double x)
{
    const double ax = Abs(x);
    if (!(ax <= 1.0))
    {
        return NotANumber();
    }
    if (ax <= 0.5)
    {
        // pi/2 - asin x
        double sum, sumError;
        TwoSum(HALF_PI_HI, -x, sum, sumError);
        return sum + ((sumError + HALF_PI_LO) - ASinTail(x, 0.0, x * x));
    }
    // 2 asin(sqrt((1 - |x|) / 2)), taken from pi for negative x.
    const double z = (1.0 - ax) * 0.5;
    double s, sLo;
    SqrtDoubleDouble(z, s, sLo);
    if (!IsNegative(x))
    {
        return 2.0 * s + 2.0 * ASinTail(s, sLo, z);
    }
    double sum, sumError;
    TwoSum(PI_HI, -2.0 * s, sum, sumError);
    return sum + ((sumError + PI_LO) - 2.0 * ASinTail(s, sLo, z));
}

double ATan(double x)
{
    const double ax = Abs(x);
    if (IsNaN(x))
    {
        return NotANumber();
    }
    if (ax < 0x1p-27)
    {
        return x;
    }
    double result;
    if (ax > 0x1p60)
    {
        result = HALF_PI_HI; // the rest is below half an ulp
    }
    else
    {
        double hi, lo;
        ATanKernel(ax, 0.0, hi, lo);
        result = hi + lo;
    }
    return IsNegative(x) ? -result : result;
}

double ATan2(double y, double x)
{
    if (IsNaN(x) || IsNaN(y))
    {
        return NotANumber();
    }
    const bool isYNegative = IsNegative(y);
    const bool isXNegative = IsNegative(x);
    double ax = Abs(x);
    double ay = Abs(y);

    double result;
    if (ay == 0.0)
    {
        result = isXNegative ? PI_HI : 0.0;
    }
    else if (ax == 0.0)
    {
        result = HALF_PI_HI;
    }
    else if (ax == Infinity())
    {
        if (ay == Infinity())
        {
            result = isXNegative ? 3.0 * QUARTER_PI_HI : QUARTER_PI_HI;
        }
        else
        {
            result = isXNegative ? PI_HI : 0.0;
        }
    }
    else if (ay == Infinity())
    {
        result = HALF_PI_HI;
    }
    else
    {
        // Keep the exact quotient correction clear of overflow and underflow.
        if (ax > 0x1p500 || ay > 0x1p500)
        {
            ax *= 0x1p-600;
            ay *= 0x1p-600;
        }
        else if (ax < 0x1p-500 && ay < 0x1p-500)
        {
            ax *= 0x1p600;
            ay *= 0x1p600;
        }

        if (ay > 0x1p60 * ax)
        {
            result = HALF_PI_HI;
        }
        else if (ay < 0x1p-60 * ax)
        {
            result = isXNegative ? PI_HI : Abs(y) / Abs(x);
        }
        else
        {
            const double t = ay / ax;
            double product, productError;
            TwoProduct(t, ax, product, productError);
            const double tLo = ((ay - product) - productError) / ax;
            double hi, lo;
            ATanKernel(t, tLo, hi, lo);
            if (isXNegative)
            {
                double sum, sumError;
                TwoSum(PI_HI, -hi, sum, sumError);
                result = sum + ((sumError + PI_LO) - lo);
            }
            else
            {
                result = hi + lo;
            }
        }
    }
    return isYNegative ? -result : result;
}

double Exp(double x)
{
    return ExpDoubleDouble(x, 0.0);
}

double Log(double x)
{
    if (IsNaN(x))
    {
        return NotANumber();
    }
    if (x == 0.0)
    {
        return -Infinity();
    }
    if (x < 0.0)
    {
        return NotANumber();
    }
    if (x == Infinity())
    {
        return x;
    }
    double hi, lo;
    LogDoubleDouble(x, hi, lo);
    return hi + lo;
}

double Pow(double x, double y)
{
    if (y == 0.0 || x == 1.0)
    {
        return 1.0;
    }
    if (IsNaN(x) || IsNaN(y))
    {
        return NotANumber();
    }
    const double ax = Abs(x);
    const double ay = Abs(y);
    if (ay == Infinity())
    {
        if (ax == 1.0)
        {
            return 1.0;
        }
        return (ax > 1.0) == (y > 0.0) ? Infinity() : 0.0;
    }

    const int kind = GetIntegerKind(y);
    const bool isResultNegative = IsNegative(x) && kind == 1;
    const double sign = isResultNegative ? -1.0 : 1.0;
    if (ax == 0.0 || ax == Infinity())
    {
        // 0^y and inf^y: zero or infinity by the sign of y, signed by an odd y.
        const bool isLarge = (ax == 0.0) == (y < 0.0);
        return sign * (isLarge ? Infinity() : 0.0);
    }
    if (IsNegative(x) && kind == 0)
    {
        return NotANumber();
    }
    if (ax == 1.0)
    {
        return sign;
    }
    if (ay > 0x1p64)
    {
        // |y ln x| exceeds 2^11 for every such pair: the result overflows or underflows.
        return sign * ((ax > 1.0) == (y > 0.0) ? Infinity() : 0.0);
    }

    double logHi, logLo;
    LogDoubleDouble(ax, logHi, logLo);
    double product, productError;
    TwoProduct(y, logHi, product, productError);
    const double low = productError + y * logLo;
    double h, l;
    FastTwoSum(product, low, h, l);
    return sign * ExpDoubleDouble(h, l);
}

double FMod(double x, double y)
{
    const uint64_t xBits = ToBits(x);
    const uint64_t sign = xBits & SIGN_MASK;
    const uint64_t xMagnitude = xBits & ~SIGN_MASK;
    const uint64_t yMagnitude = ToBits(y) & ~SIGN_MASK;
    if (yMagnitude == 0 || xMagnitude >= INFINITY_BITS || yMagnitude > INFINITY_BITS)
    {
        return NotANumber();
    }
    if (xMagnitude < yMagnitude)
    {
        return x;
    }
    if (xMagnitude == yMagnitude)
    {
        return FromBits(sign);
    }

    // Both as an integer mantissa in [2^52, 2^53) times a power of two.
    int xExponent = static_cast<int>(xMagnitude >> 52);
    int yExponent = static_cast<int>(yMagnitude >> 52);
    uint64_t xMantissa = xMagnitude & MANTISSA_MASK;
    uint64_t yMantissa = yMagnitude & MANTISSA_MASK;
    if (xExponent == 0)
    {
        const int shift = std::countl_zero(xMantissa) - 11;
        xMantissa <<= shift;
        xExponent = 1 - shift;
    }
    else
    {
        xMantissa |= IMPLICIT_BIT;
    }
    if (yExponent == 0)
    {
        const int shift = std::countl_zero(yMantissa) - 11;
        yMantissa <<= shift;
        yExponent = 1 - shift;
    }
    else
    {
        yMantissa |= IMPLICIT_BIT;
    }

    // Long division, 11 bits at a time so that the shifted remainder stays below 2^64.
    while (xExponent > yExponent)
    {
        const int step = xExponent - yExponent < 11 ? xExponent - yExponent : 11;
        xMantissa = (xMantissa << step) % yMantissa;
        xExponent -= step;
    }
    xMantissa %= yMantissa;
    if (xMantissa == 0)
    {
        return FromBits(sign);
    }

    const int shift = std::countl_zero(xMantissa) - 11;
    xMantissa <<= shift;
    int exponent = yExponent - shift;
    uint64_t resultBits;
    if (exponent > 0)
    {
        resultBits = (static_cast<uint64_t>(exponent) << 52) | (xMantissa & MANTISSA_MASK);
    }
    else
    {
        resultBits = xMantissa >> (1 - exponent); // exact: the remainder is a multiple of y's spacing
    }
    return FromBits(resultBits | sign);
}

float Sin(float x)
{
    return static_cast<float>(Elementary::Sin<KernelPrecision::FAST>(static_cast<double>(x)));
}
float Cos(float x)
{
    return static_cast<float>(Elementary::Cos<KernelPrecision::FAST>(static_cast<double>(x)));
}
float Tan(float x)
{
    return static_cast<float>(Elementary::Tan<KernelPrecision::FAST>(static_cast<double>(x)));
}
float ASin(float x)
{
    return static_cast<float>(ASin(static_cast<double>(x)));
}

float ACos(float x)
{
    ASSERT_TEXT(IsBetweenInclusive(x, -1.0f, 1.0f), L"Math::IsBetweenInclusive( x, -1.0f, 1.0f )");
    return static_cast<float>(ACos(static_cast<double>(x)));
}

float ATan(float x)
{
    return static_cast<float>(ATan(static_cast<double>(x)));
}

float ATan2(float y, float x)
{
    return static_cast<float>(ATan2(static_cast<double>(y), static_cast<double>(x)));
}

float Exp(float x)
{
    return static_cast<float>(Exp(static_cast<double>(x)));
}
float Log(float x)
{
    return static_cast<float>(Log(static_cast<double>(x)));
}
float Pow(float x, float y)
{
    return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y)));
}
float FMod(float x, float y)
{
    return static_cast<float>(FMod(static_cast<double>(x), static_cast<double>(y)));
}

} // namespace Math

} // namespace Yarv
