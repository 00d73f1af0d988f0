#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/MathElementary_local.h"

// The exponential, the logarithm, powers and the remainder in double precision.

namespace Yarv
{

namespace Elementary
{

namespace
{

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

bool GetPowSpecialCase(double x, double y, double& result, double& sign)
{
    sign = 1.0;
    if (y == 0.0 || x == 1.0)
    {
        result = 1.0;
        return true;
    }
    if (IsNaN(x) || IsNaN(y))
    {
        result = NotANumber();
        return true;
    }
    const double ax = Math::Abs(x);
    const double ay = Math::Abs(y);
    if (ay == Infinity())
    {
        result = ax == 1.0 ? 1.0 : ((ax > 1.0) == (y > 0.0) ? Infinity() : 0.0);
        return true;
    }
    const int kind = GetIntegerKind(y);
    sign = IsNegative(x) && kind == 1 ? -1.0 : 1.0;
    if (ax == 0.0 || ax == Infinity())
    {
        // 0^y and inf^y: zero or infinity by the sign of y, signed by an odd y.
        const bool isLarge = (ax == 0.0) == (y < 0.0);
        result = sign * (isLarge ? Infinity() : 0.0);
        return true;
    }
    if (IsNegative(x) && kind == 0)
    {
        result = NotANumber();
        return true;
    }
    if (ax == 1.0)
    {
        result = sign;
        return true;
    }
    if (ay > 0x1p64)
    {
        // |y ln x| exceeds 2^11 for every such pair: the result overflows or underflows.
        result = sign * ((ax > 1.0) == (y > 0.0) ? Infinity() : 0.0);
        return true;
    }
    return false;
}

} // namespace Elementary

namespace Math
{

using namespace Elementary;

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
    double result, sign;
    if (GetPowSpecialCase(x, y, result, sign))
    {
        return result;
    }
    double logHi, logLo;
    LogDoubleDouble(Abs(x), logHi, logLo);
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

} // namespace Math

} // namespace Yarv
