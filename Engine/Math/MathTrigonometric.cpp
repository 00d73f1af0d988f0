#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/MathElementary_local.h"

// Sine, cosine, tangent and their inverses in double precision.

namespace Yarv
{

namespace Elementary
{

namespace
{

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

} // namespace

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

} // namespace Elementary

namespace Math
{

using namespace Elementary;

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

} // namespace Math

} // namespace Yarv
