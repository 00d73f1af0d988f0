/*
 * Holds the Math elementary functions to the C library, to IEEE special cases and to known values.
 * Random sweeps run each function beside its reference and keep the worst distance in
 * representable values, which may be at most one. Tables of special values are compared bit by bit
 * instead, so signed zeros and the exact NaN pattern count. Further tests cover huge arguments,
 * square roots, the range report of the float arc cosine and a stored hash. Fixed seeds make the
 * random points repeatable with a given standard library.
 */
#include "Engine/Math/Math.h"
#include "Tests/Support/ReportRecorder.h"
#include "Tools/MathHash/MathHash.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

namespace Yarv
{

namespace
{

// Distance in representable values; 0 for equal values (and for two NaNs).
int64_t GetUlpDistance(double a, double b)
{
    // NaN has to be handled before the bit patterns are ordered, because its bits would otherwise
    // rank as a number beyond infinity.
    if (std::isnan(a) || std::isnan(b))
    {
        // A NaN on one side only gives the largest distance, so it fails any limit and is kept as
        // the worst case.
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<int64_t>::max();
    }
    auto ordered = [](double value)
    {
        const int64_t bits = std::bit_cast<int64_t>(value);
        // Negative doubles grow in magnitude as their bits grow, so they are mirrored to make
        // integer order match numeric order. The bits of -0.0 equal the minimum and map to 0, the
        // same as +0.0; the smallest negative denormal maps to -1, right next to it.
        return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
    };
    const int64_t difference = ordered(a) - ordered(b);
    return difference < 0 ? -difference : difference;
}

// Counts in float steps. Neighbouring normal floats lie 2^29 doubles apart, so float results put
// through the double overload would look far off after a single step.
int64_t GetUlpDistance(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
    {
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<int64_t>::max();
    }
    auto ordered = [](float value)
    {
        const int32_t bits = std::bit_cast<int32_t>(value);
        // Widened to 64 bits before subtracting, since two floats of opposite sign can be more
        // than the int32_t range apart.
        return bits < 0 ? static_cast<int64_t>(std::numeric_limits<int32_t>::min()) - bits : static_cast<int64_t>(bits);
    };
    const int64_t difference = ordered(a) - ordered(b);
    return difference < 0 ? -difference : difference;
}

// Points drawn for each case, not shared among the cases of a table.
constexpr int POINT_COUNT = 100000;

// Compares our function with the C library's over uniformly (or, for logScale, log-uniformly)
// spread arguments. The C library is within about half an ulp, ours within one, so results may
// differ by at most one representable value.
struct UnaryCase
{
    const char* name;
    std::function<double(double)> ours;
    std::function<double(double)> reference;
    double low;
    double high;
    // With logScale both bounds must be positive, because their logarithms are taken; the sign of
    // the argument is then chosen at random. Without it the bounds may have either sign.
    bool logScale;
};

void ExpectUnaryAgreement(const UnaryCase& test)
{
    // Each call starts again from the same seed, so adding or moving a case leaves the points of
    // the others unchanged.
    std::mt19937_64 generator(20261214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int64_t worst = 0;
    double worstArgument = 0.0;
    for (int i = 0; i < POINT_COUNT; ++i)
    {
        // From 1e6 to 1e300 the logarithmic spread gives about 340 points to each of the 294
        // decades. A uniform spread would put nine tenths of them into the top decade and hardly
        // test the rest.
        double x = test.logScale
                       ? std::exp(std::log(test.low) + unit(generator) * (std::log(test.high) - std::log(test.low)))
                       : test.low + unit(generator) * (test.high - test.low);
        // The extra draw for the sign happens only for logScale. Functions that need a positive
        // argument, such as Log, must take the absolute value in both of their lambdas.
        if (test.logScale && (generator() & 1) != 0)
        {
            x = -x;
        }
        const int64_t distance = GetUlpDistance(test.ours(x), test.reference(x));
        // The strict comparison keeps the first argument that reached the worst distance, for the
        // failure message.
        if (distance > worst)
        {
            worst = distance;
            worstArgument = x;
        }
    }
    EXPECT_LE(worst, 1) << test.name << " over [" << test.low << ", " << test.high << "), worst at " << worstArgument;
}

// Two-argument counterpart of UnaryCase, with uniform spread only. The x bounds belong to the
// first parameter, whatever the function calls it: for ATan2 that is y.
struct BinaryCase
{
    const char* name;
    std::function<double(double, double)> ours;
    std::function<double(double, double)> reference;
    double xLow, xHigh, yLow, yHigh;
};

void ExpectBinaryAgreement(const BinaryCase& test)
{
    std::mt19937_64 generator(1214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int64_t worst = 0;
    double worstX = 0.0, worstY = 0.0;
    for (int i = 0; i < POINT_COUNT; ++i)
    {
        // Two separate statements fix the order of the draws; inside one call's argument list the
        // order would be unspecified.
        const double x = test.xLow + unit(generator) * (test.xHigh - test.xLow);
        const double y = test.yLow + unit(generator) * (test.yHigh - test.yLow);
        const int64_t distance = GetUlpDistance(test.ours(x, y), test.reference(x, y));
        if (distance > worst)
        {
            worst = distance;
            worstX = x;
            worstY = y;
        }
    }
    EXPECT_LE(worst, 1) << test.name << ", worst at (" << worstX << ", " << worstY << ")";
}

// Fits a float function into the double signature of UnaryCase. The argument is rounded to float
// first, and the result is widened without loss, so a later cast back to float recovers it
// exactly. The function is captured by copy and lives as long as the returned object.
template <typename F>
std::function<double(double)> Narrow(F function)
{
    // The float form against the C library's double result rounded to float.
    return [function](double x) { return static_cast<double>(function(static_cast<float>(x))); };
}

} // namespace

TEST(MathElementaryTest, DoubleFormsAgreeWithTheCLibraryWithinOneUlp)
{
    // The ranges aim at the hard regions. Sin, Cos and Tan go up to 1e300, where reducing the
    // argument needs many digits of pi. Exp runs from results in the last denormals to just below
    // overflow. Log has a narrow range around 1, where the result nears zero and small absolute
    // errors become large relative ones, and a wide one that starts at 1e-320, among the
    // denormals.
    const UnaryCase cases[] = {
        {"Sin", [](double x) { return Math::Sin(x); }, [](double x) { return std::sin(x); }, -10.0, 10.0, false},
        {"Sin", [](double x) { return Math::Sin(x); }, [](double x) { return std::sin(x); }, -1e6, 1e6, false},
        {"Sin", [](double x) { return Math::Sin(x); }, [](double x) { return std::sin(x); }, 1e6, 1e300, true},
        {"Cos", [](double x) { return Math::Cos(x); }, [](double x) { return std::cos(x); }, -10.0, 10.0, false},
        {"Cos", [](double x) { return Math::Cos(x); }, [](double x) { return std::cos(x); }, 1e6, 1e300, true},
        {"Tan", [](double x) { return Math::Tan(x); }, [](double x) { return std::tan(x); }, -10.0, 10.0, false},
        {"Tan", [](double x) { return Math::Tan(x); }, [](double x) { return std::tan(x); }, 1e6, 1e300, true},
        {"ASin", [](double x) { return Math::ASin(x); }, [](double x) { return std::asin(x); }, -1.0, 1.0, false},
        {"ASin", [](double x) { return Math::ASin(x); }, [](double x) { return std::asin(x); }, 1e-12, 1.0, true},
        {"ACos", [](double x) { return Math::ACos(x); }, [](double x) { return std::acos(x); }, -1.0, 1.0, false},
        {"ATan", [](double x) { return Math::ATan(x); }, [](double x) { return std::atan(x); }, -4.0, 4.0, false},
        {"ATan", [](double x) { return Math::ATan(x); }, [](double x) { return std::atan(x); }, 1e-12, 1e20, true},
        {"Exp", [](double x) { return Math::Exp(x); }, [](double x) { return std::exp(x); }, -745.0, 709.7, false},
        {"Exp", [](double x) { return Math::Exp(x); }, [](double x) { return std::exp(x); }, -2.0, 2.0, false},
        {"Exp", [](double x) { return Math::Exp(x); }, [](double x) { return std::exp(x); }, 1e-20, 1.0, true},
        {"Log", [](double x) { return Math::Log(x); }, [](double x) { return std::log(x); }, 0.0, 100.0, false},
        {"Log", [](double x) { return Math::Log(x); }, [](double x) { return std::log(x); }, 0.95, 1.05, false},
        {"Log", [](double x) { return Math::Log(std::fabs(x)); }, [](double x) { return std::log(std::fabs(x)); },
         1e-320, 1e300, true},
    };
    for (const UnaryCase& test : cases)
    {
        ExpectUnaryAgreement(test);
    }

    // Pow with a base near 1 and exponents up to 50000 magnifies any error in the logarithm, yet
    // stays finite: 1.01^50000 is about 1e216. The ATan2 bounds cover all four quadrants, and
    // those of FMod cover both signs of either argument.
    const BinaryCase binaryCases[] = {
        {"ATan2", [](double y, double x) { return Math::ATan2(y, x); },
         [](double y, double x) { return std::atan2(y, x); }, -10.0, 10.0, -10.0, 10.0},
        {"Pow", [](double x, double y) { return Math::Pow(x, y); }, [](double x, double y) { return std::pow(x, y); },
         0.0, 20.0, -40.0, 40.0},
        {"Pow", [](double x, double y) { return Math::Pow(x, y); }, [](double x, double y) { return std::pow(x, y); },
         0.99, 1.01, -50000.0, 50000.0},
        {"Pow", [](double x, double y) { return Math::Pow(x, y); }, [](double x, double y) { return std::pow(x, y); },
         -4.0, 4.0, -8.0, 8.0}, // mostly NaN for a negative base, which must agree too
        {"FMod", [](double x, double y) { return Math::FMod(x, y); },
         [](double x, double y) { return std::fmod(x, y); }, -1e6, 1e6, -7.0, 7.0},
    };
    for (const BinaryCase& test : binaryCases)
    {
        ExpectBinaryAgreement(test);
    }
}

TEST(MathElementaryTest, FloatFormsAgreeWithTheCLibraryWithinOneUlp)
{
    // The references narrow x to float just as Narrow does, so both sides see the same argument.
    // Near 1e30 floats are about 7.6e22 apart, so the sine of the unrounded double would be an
    // unrelated number. Exp spans float results from zero to just below overflow.
    const UnaryCase cases[] = {
        {"Sin", Narrow([](float x) { return Math::Sin(x); }),
         [](double x) { return static_cast<float>(std::sin(static_cast<float>(x))); }, -100.0, 100.0, false},
        {"Sin", Narrow([](float x) { return Math::Sin(x); }),
         [](double x) { return static_cast<float>(std::sin(static_cast<float>(x))); }, -1e30, 1e30, false},
        {"Cos", Narrow([](float x) { return Math::Cos(x); }),
         [](double x) { return static_cast<float>(std::cos(static_cast<float>(x))); }, -100.0, 100.0, false},
        {"Tan", Narrow([](float x) { return Math::Tan(x); }),
         [](double x) { return static_cast<float>(std::tan(static_cast<float>(x))); }, -100.0, 100.0, false},
        {"ASin", Narrow([](float x) { return Math::ASin(x); }),
         [](double x) { return static_cast<float>(std::asin(static_cast<float>(x))); }, -1.0, 1.0, false},
        {"ACos", Narrow([](float x) { return Math::ACos(x); }),
         [](double x) { return static_cast<float>(std::acos(static_cast<float>(x))); }, -1.0, 1.0, false},
        {"ATan", Narrow([](float x) { return Math::ATan(x); }),
         [](double x) { return static_cast<float>(std::atan(static_cast<float>(x))); }, -50.0, 50.0, false},
        {"Exp", Narrow([](float x) { return Math::Exp(x); }),
         [](double x) { return static_cast<float>(std::exp(static_cast<float>(x))); }, -104.0, 88.7, false},
        {"Log", Narrow([](float x) { return Math::Log(x); }),
         [](double x) { return static_cast<float>(std::log(static_cast<float>(x))); }, 0.0, 1000.0, false},
    };
    // The sampling here is uniform and does not look at logScale, which is false in each case
    // above. ExpectUnaryAgreement cannot be used, because it measures the distance in double
    // steps.
    for (const UnaryCase& test : cases)
    {
        // Compare in float units: both sides are floats widened to double.
        std::mt19937_64 generator(99);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        int64_t worst = 0;
        for (int i = 0; i < POINT_COUNT; ++i)
        {
            const double x = test.low + unit(generator) * (test.high - test.low);
            // The casts select the float overload of GetUlpDistance and lose nothing, as both
            // values were floats before.
            const int64_t distance =
                GetUlpDistance(static_cast<float>(test.ours(x)), static_cast<float>(test.reference(x)));
            worst = distance > worst ? distance : worst;
        }
        EXPECT_LE(worst, 1) << test.name;
    }

    std::mt19937_64 generator(7);
    std::uniform_real_distribution<float> base(0.0f, 50.0f);
    std::uniform_real_distribution<float> power(-10.0f, 10.0f);
    for (int i = 0; i < POINT_COUNT; ++i)
    {
        const float x = base(generator);
        const float y = power(generator);
        // The reference is computed in double and then rounded. ASSERT ends the test at the first
        // failure, so a broken function does not print up to 100000 messages.
        ASSERT_LE(GetUlpDistance(Math::Pow(x, y),
                                 static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)))),
                  1)
            << x << " ^ " << y;
        // Subtracting 25 moves the base range to -25 to 25, so that ATan2 meets both signs of x.
        ASSERT_LE(GetUlpDistance(Math::ATan2(y, x - 25.0f), std::atan2(y, x - 25.0f)), 1) << y << ", " << x - 25.0f;
        // A floating-point remainder is exactly representable, so equality is required here and
        // not just closeness.
        ASSERT_EQ(Math::FMod(x * 1000.0f, y), std::fmod(x * 1000.0f, y)) << x * 1000.0f << " mod " << y;
        // IEEE 754 demands a correctly rounded square root, which leaves only one right answer.
        ASSERT_EQ(Math::Sqrt(x), std::sqrt(x));
    }
}

TEST(MathElementaryTest, SpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double pi = 3.141592653589793;
    struct Case
    {
        const char* expression;
        double result;
        double expected;
    };
    // Several rows sit on a rounding edge. The exact exp(-745) is about 0.57 of the smallest
    // denormal and rounds up to it, while exp(-746) is about 0.21 of it and rounds to zero. A
    // double as large as 1e300 is an even integer, so Pow(-2, 1e300) is positive infinity and
    // Pow(-1, 1e300) is 1. FMod keeps the sign of its first argument even for a zero result, so
    // FMod(-4, 2) is -0.
    const Case cases[] = {
        {"Sin(-0)", Math::Sin(-0.0), -0.0},
        {"Sin(inf)", Math::Sin(inf), nan},
        {"Sin(nan)", Math::Sin(nan), nan},
        {"Cos(-inf)", Math::Cos(-inf), nan},
        {"Cos(0)", Math::Cos(0.0), 1.0},
        {"Tan(-0)", Math::Tan(-0.0), -0.0},
        {"Tan(inf)", Math::Tan(inf), nan},
        {"ASin(1)", Math::ASin(1.0), pi / 2},
        {"ASin(-1)", Math::ASin(-1.0), -pi / 2},
        {"ASin(1.5)", Math::ASin(1.5), nan},
        {"ACos(1)", Math::ACos(1.0), 0.0},
        {"ACos(-1)", Math::ACos(-1.0), pi},
        {"ACos(-1.5)", Math::ACos(-1.5), nan},
        {"ATan(inf)", Math::ATan(inf), pi / 2},
        {"ATan(-0)", Math::ATan(-0.0), -0.0},
        {"ATan2(0, -0)", Math::ATan2(0.0, -0.0), pi},
        {"ATan2(-0, -0)", Math::ATan2(-0.0, -0.0), -pi},
        {"ATan2(-0, 0)", Math::ATan2(-0.0, 0.0), -0.0},
        {"ATan2(1, 0)", Math::ATan2(1.0, 0.0), pi / 2},
        {"ATan2(inf, -inf)", Math::ATan2(inf, -inf), 3 * pi / 4},
        {"ATan2(1, -inf)", Math::ATan2(1.0, -inf), pi},
        {"ATan2(-1, inf)", Math::ATan2(-1.0, inf), -0.0},
        {"ATan2(1e-300, 1e300)", Math::ATan2(1e-300, 1e300), 0.0},
        {"ATan2(1e300, -1e-300)", Math::ATan2(1e300, -1e-300), pi / 2},
        {"Exp(710)", Math::Exp(710.0), inf},
        {"Exp(-746)", Math::Exp(-746.0), 0.0},
        {"Exp(-inf)", Math::Exp(-inf), 0.0},
        {"Exp(-745)", Math::Exp(-745.0), 4.9406564584124654e-324},
        {"Exp(709.78)", Math::Exp(709.78), std::exp(709.78)},
        {"Exp(0)", Math::Exp(0.0), 1.0},
        {"Log(0)", Math::Log(0.0), -inf},
        {"Log(-0)", Math::Log(-0.0), -inf},
        {"Log(-1)", Math::Log(-1.0), nan},
        {"Log(inf)", Math::Log(inf), inf},
        {"Log(1)", Math::Log(1.0), 0.0},
        {"Log(min subnormal)", Math::Log(4.9406564584124654e-324), -744.44007192138122},
        {"Pow(nan, 0)", Math::Pow(nan, 0.0), 1.0},
        {"Pow(1, nan)", Math::Pow(1.0, nan), 1.0},
        {"Pow(-1, inf)", Math::Pow(-1.0, inf), 1.0},
        {"Pow(0.5, inf)", Math::Pow(0.5, inf), 0.0},
        {"Pow(2, -inf)", Math::Pow(2.0, -inf), 0.0},
        {"Pow(-0, -3)", Math::Pow(-0.0, -3.0), -inf},
        {"Pow(-0, -2)", Math::Pow(-0.0, -2.0), inf},
        {"Pow(-0, 3)", Math::Pow(-0.0, 3.0), -0.0},
        {"Pow(-inf, 3)", Math::Pow(-inf, 3.0), -inf},
        {"Pow(-inf, -3)", Math::Pow(-inf, -3.0), -0.0},
        {"Pow(-inf, 0.5)", Math::Pow(-inf, 0.5), inf},
        {"Pow(-2, 3)", Math::Pow(-2.0, 3.0), -8.0},
        {"Pow(-2, 0.5)", Math::Pow(-2.0, 0.5), nan},
        {"Pow(-2, 1e300)", Math::Pow(-2.0, 1e300), inf},
        {"Pow(-1, 1e300)", Math::Pow(-1.0, 1e300), 1.0},
        {"Pow(10, 308)", Math::Pow(10.0, 308.0), 1e308},
        {"Pow(10, 309)", Math::Pow(10.0, 309.0), inf},
        {"Pow(2, -1074)", Math::Pow(2.0, -1074.0), 4.9406564584124654e-324},
        {"Pow(2, 0.5)", Math::Pow(2.0, 0.5), 1.4142135623730951},
        {"FMod(5.5, 2)", Math::FMod(5.5, 2.0), 1.5},
        {"FMod(-5.5, 2)", Math::FMod(-5.5, 2.0), -1.5},
        {"FMod(-4, 2)", Math::FMod(-4.0, 2.0), -0.0},
        {"FMod(1, 0)", Math::FMod(1.0, 0.0), nan},
        {"FMod(inf, 1)", Math::FMod(inf, 1.0), nan},
        {"FMod(1, inf)", Math::FMod(1.0, inf), 1.0},
        {"FMod(1e308, 3)", Math::FMod(1e308, 3.0), std::fmod(1e308, 3.0)},
        {"FMod(1e308, 1e-310)", Math::FMod(1e308, 1e-310), std::fmod(1e308, 1e-310)},
        {"FMod(3e-310, 1e-310)", Math::FMod(3e-310, 1e-310), std::fmod(3e-310, 1e-310)},
        {"Sqrt(2)", Math::Sqrt(2.0), 1.4142135623730951},
    };
    for (const Case& test : cases)
    {
        // NaN is unequal to itself, so an expected NaN only selects this branch and the bits are
        // checked against a fixed pattern.
        if (std::isnan(test.expected))
        {
            // Always the one positive quiet NaN.
            EXPECT_EQ(std::bit_cast<uint64_t>(test.result), 0x7FF8000000000000ULL) << test.expression;
        }
        else
        {
            // Comparing bits allows no tolerance and tells -0.0 from 0.0, which == treats as
            // equal.
            EXPECT_EQ(std::bit_cast<uint64_t>(test.result), std::bit_cast<uint64_t>(test.expected))
                << test.expression << " = " << test.result << ", expected " << test.expected;
        }
    }
}

TEST(MathElementaryTest, FloatSpecialValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The literal rounds to the float nearest pi, and halving it is exact, so pi / 2 is the
    // nearest float to that value too.
    const float pi = 3.14159265f;
    struct Case
    {
        const char* expression;
        float result;
        float expected;
    };
    // The literal 1e-45f rounds to the smallest denormal, 2^-149, which is why Pow(2, -149) must
    // match it exactly and its logarithm is about -103.28. The exact exp(-104) is about 0.49 of
    // that denormal, just under half, and so rounds to zero. 10^39 exceeds the largest float,
    // about 3.4e38, and gives infinity.
    const Case cases[] = {
        {"Sin(-0)", Math::Sin(-0.0f), -0.0f},
        {"Sin(inf)", Math::Sin(inf), nan},
        {"Cos(nan)", Math::Cos(nan), nan},
        {"Cos(-0)", Math::Cos(-0.0f), 1.0f},
        {"Tan(-0)", Math::Tan(-0.0f), -0.0f},
        {"ASin(-1)", Math::ASin(-1.0f), -pi / 2},
        {"ASin(2)", Math::ASin(2.0f), nan},
        {"ATan(-inf)", Math::ATan(-inf), -pi / 2},
        {"ATan(-0)", Math::ATan(-0.0f), -0.0f},
        {"ATan2(0, -0)", Math::ATan2(0.0f, -0.0f), pi},
        {"ATan2(-1, -inf)", Math::ATan2(-1.0f, -inf), -pi},
        {"ATan2(-3, 0)", Math::ATan2(-3.0f, 0.0f), -pi / 2},
        {"ATan2(1, -1)", Math::ATan2(1.0f, -1.0f), 3 * pi / 4},
        {"Exp(89)", Math::Exp(89.0f), inf},
        {"Exp(-104)", Math::Exp(-104.0f), 0.0f},
        {"Log(0)", Math::Log(0.0f), -inf},
        {"Log(-2)", Math::Log(-2.0f), nan},
        {"Log(1e-45)", Math::Log(1e-45f), -103.278931f},
        {"Pow(-2, 3)", Math::Pow(-2.0f, 3.0f), -8.0f},
        {"Pow(-2, 0.5)", Math::Pow(-2.0f, 0.5f), nan},
        {"Pow(-0, -1)", Math::Pow(-0.0f, -1.0f), -inf},
        {"Pow(10, 39)", Math::Pow(10.0f, 39.0f), inf},
        {"Pow(2, -149)", Math::Pow(2.0f, -149.0f), 1e-45f},
        {"Pow(nan, 0)", Math::Pow(nan, 0.0f), 1.0f},
        {"FMod(-7, 2)", Math::FMod(-7.0f, 2.0f), -1.0f},
    };
    for (const Case& test : cases)
    {
        if (std::isnan(test.expected))
        {
            // The float counterpart of the double pattern: sign clear, quiet bit set, the
            // remaining payload zero.
            EXPECT_EQ(std::bit_cast<uint32_t>(test.result), 0x7FC00000u) << test.expression;
        }
        else
        {
            EXPECT_EQ(std::bit_cast<uint32_t>(test.result), std::bit_cast<uint32_t>(test.expected))
                << test.expression << " = " << test.result << ", expected " << test.expected;
        }
    }
}

TEST(MathElementaryTest, HugeArgumentsAreReducedExactly)
{
    // sin(2^1000) and friends, and the double nearest a multiple of pi / 2 (cancellation of about
    // 61 bits), against values known to full precision.
    EXPECT_EQ(Math::Sin(0x1p1000), -0.15920170308624243);
    EXPECT_EQ(Math::Cos(0x1p1000), 0.9872460775989135);
    // 1e22 is exactly representable, since 5^22 is below 2^53, so the literal stands for precisely
    // that integer and no rounding of the input blurs the result.
    EXPECT_EQ(Math::Sin(1e22), -0.8522008497671888);
    EXPECT_EQ(Math::Cos(1e22), 0.523214785395139);
    // The factor is below 2^53 and the other a power of two, so the product is exact. The sine
    // falls short of 1 by half the square of the cosine, about 1e-37, far less than a double can
    // show.
    EXPECT_EQ(Math::Sin(6381956970095103.0 * 0x1p797), 1.0);
    // Nearly all leading digits cancel in the reduction, so a pi / 2 stored with too few bits
    // would leave this tiny result wrong in size or sign.
    EXPECT_EQ(Math::Cos(6381956970095103.0 * 0x1p797), -4.687165924254628e-19);
    EXPECT_EQ(Math::Cos(5.0), std::cos(5.0));
    EXPECT_EQ(Math::Sin(-1e22), 0.8522008497671888);
}

TEST(MathElementaryTest, SqrtGivesTheCLibrarysBitsForEveryKindOfArgument)
{
    // Math::Sqrt names the instruction itself where the C library would also set errno: the same
    // bits are asked for at the edges too (signed zeros, denormals, infinities, negative numbers,
    // NaNs with a sign and a payload, a signalling NaN). The arguments pass through volatile, so
    // that the library's answer is worked out when the test runs, not while it is compiled.
    const uint32_t floatCases[] = {
        0x00000000, 0x80000000, 0x00000001, 0x007fffff, 0x00800000, 0x3f800000, 0x40000000,
        0x3f7fffff, 0x7f7fffff, 0x7f800000, 0xff800000, 0xbf800000, 0x80000001, 0xff7fffff,
        0x7fc00000, 0xffc00000, 0x7fc12345, 0xffc12345, 0x7f812345,
    };
    // Walking through bit patterns reaches values that an ordinary literal cannot spell, such as a
    // NaN with a chosen sign and payload.
    for (const uint32_t bits : floatCases)
    {
        volatile float argument = std::bit_cast<float>(bits);
        const uint32_t ours = std::bit_cast<uint32_t>(Math::Sqrt(argument));
        const uint32_t library = std::bit_cast<uint32_t>(std::sqrt(argument));
        // The integers are compared because two NaNs are never equal as floats, even with
        // identical bits.
        EXPECT_EQ(ours, library) << std::hex << "sqrt of float 0x" << bits;
        // Checks the kind of result apart from the library's answer. The square root of -0.0 is
        // -0.0 and not NaN, which the condition allows for, as -0.0 < 0.0f is false. A NaN
        // argument also fails that comparison and needs its own test.
        EXPECT_EQ(std::isnan(std::bit_cast<float>(ours)), std::isnan(argument) || argument < 0.0f)
            << std::hex << "sqrt of float 0x" << bits;
    }
    const uint64_t doubleCases[] = {
        0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x000fffffffffffff, 0x0010000000000000,
        0x3ff0000000000000, 0x4000000000000000, 0x3fefffffffffffff, 0x7fefffffffffffff, 0x7ff0000000000000,
        0xfff0000000000000, 0xbff0000000000000, 0x8000000000000001, 0x7ff8000000000000, 0xfff8000000000000,
        0x7ff8000000012345, 0xfff8000000012345, 0x7ff0000000012345,
    };
    // Repeats the float checks in double width, with the integer type widened to match.
    for (const uint64_t bits : doubleCases)
    {
        volatile double argument = std::bit_cast<double>(bits);
        const uint64_t ours = std::bit_cast<uint64_t>(Math::Sqrt(argument));
        const uint64_t library = std::bit_cast<uint64_t>(std::sqrt(argument));
        EXPECT_EQ(ours, library) << std::hex << "sqrt of double 0x" << bits;
        EXPECT_EQ(std::isnan(std::bit_cast<double>(ours)), std::isnan(argument) || argument < 0.0)
            << std::hex << "sqrt of double 0x" << bits;
    }
}

TEST(MathElementaryTest, FloatArcCosineReportsAnArgumentOutsideMinusOneToOne)
{
    Testing::ExpectedReports reports;
    // The report does not cut the calculation short: the caller still gets NaN for an argument
    // outside the range.
    EXPECT_TRUE(std::isnan(Math::ACos(1.5f)));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Math::IsBetweenInclusive( x, -1.0f, 1.0f )"}));
    // The ends of the interval are valid arguments and give exact results: the float nearest pi,
    // and zero.
    EXPECT_EQ(Math::ACos(-1.0f), 3.14159274f);
    EXPECT_EQ(Math::ACos(1.0f), 0.0f);
}

// The computed hash must equal the stored constant exactly, without the one-step tolerance of the
// comparisons above. A change that alters the hash therefore fails here even while the agreement
// tests still pass.
TEST(MathElementaryTest, ResultsMatchTheGoldenHash)
{
    // The program YarvMathHash checks the same constant in a build without optimisation.
    EXPECT_EQ(MathHash::ComputeMathHash(), MathHash::MATH_HASH_GOLDEN);
}

} // namespace Yarv
