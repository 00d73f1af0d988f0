/*
 * Pins the results of Math's scalar, interpolation and geometry helpers and the bits of the
 * MathConst constants, with exact comparison where the inputs allow it and a tolerance where
 * rounding enters. The tests share no state and can run in any order. Those that make a bad call
 * declare a Testing::ExpectedReports before it and then compare the recorded expression text, so
 * rewording a check inside Math fails a test here.
 */
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Vector3.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace Yarv
{

TEST(MathTest, ConstantsHaveTheirExactBits)
{
    // Doubling or halving a float changes only its exponent, so the four pi constants share the
    // low 23 bits, 0x490FDB.
    EXPECT_EQ(std::bit_cast<uint32_t>(MathConst::Pi()), 0x40490FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(MathConst::TwoPi()), 0x40C90FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(MathConst::HalfPi()), 0x3FC90FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(MathConst::QuarterPi()), 0x3F490FDBu);
    EXPECT_EQ(std::bit_cast<uint32_t>(MathConst::E()), 0x402DF854u);
    // These are the bits of 0.01f.
    EXPECT_EQ(std::bit_cast<uint32_t>(MathConst::ZeroWithErrorTolerance()), 0x3C23D70Au);
    EXPECT_EQ(MathConst::BytesPerMegabyte(), 1048576);
}

TEST(MathTest, ComparisonsRoundingAndClamping)
{
    EXPECT_FALSE(Math::IsNear(1.0f, 1.5f, 0.5f)); // strictly less
    EXPECT_TRUE(Math::IsNear(1.0f, 1.5f, 0.75f));
    EXPECT_TRUE(Math::IsNear(1.5f, 1.0f, 0.75f));
    EXPECT_TRUE(Math::IsBetweenInclusive(1.0f, 1.0f, 2.0f));
    EXPECT_FALSE(Math::IsBetweenInclusive(2.5f, 1.0f, 2.0f));

    EXPECT_TRUE(Math::IsOdd(3));
    // In C++ -3 % 2 is -1, so an oddness test that compares the remainder with 1 would miss
    // negative numbers.
    EXPECT_TRUE(Math::IsOdd(-3));
    EXPECT_FALSE(Math::IsOdd(-4));

    // Negative zero compares equal to zero, so a plain value < 0 test would give 1 here; the sign
    // bit has to decide.
    EXPECT_EQ(Math::Sign(-0.0f), -1.0f);
    EXPECT_EQ(Math::Sign(0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-3.0f), -1.0f);

    // A cast alone truncates toward zero and would turn -0.5 into 0, not -1. Values that no int
    // can hold, and NaN, give the smallest int, spelled as a subtraction because 2147483648 does
    // not fit an int.
    const struct
    {
        float value;
        int floor;
    } floors[] = {{-0.5f, -1}, {2.999f, 2}, {-2.0f, -2}, {0.0f, 0}, {1e10f, -2147483647 - 1}, {NAN, -2147483647 - 1}};
    for (const auto& test : floors)
    {
        EXPECT_EQ(Math::Floor(test.value), test.floor) << test.value;
    }

    EXPECT_EQ(Math::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Math::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Math::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Math::Abs(-7), 7);
    EXPECT_EQ(Math::Min(2.0f, -1.0f), -1.0f);
    EXPECT_EQ(Math::Max(2.0f, -1.0f), 2.0f);
    float a = 1.0f, b = 2.0f;
    Math::Swap(a, b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST(MathTest, WrapContinuesFromTheOtherEnd)
{
    // Both bounds belong to the range, so 0..3 has a period of 4: 10 - 4 - 4 = 2, and -9 + 3 * 4 =
    // 3. Values several periods away must land inside too.
    const struct
    {
        int value, min, max, expected;
    } cases[] = {
        {4, 0, 3, 0},  {-1, 0, 3, 3}, {2, 0, 3, 2},  {10, 0, 3, 2},
        {-9, 0, 3, 3}, {10, 0, 9, 0}, {-1, 0, 5, 5}, {7, 5, 7, 7},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(Math::Wrap(test.value, test.min, test.max), test.expected)
            << test.value << " in " << test.min << ".." << test.max;
    }

    // An empty range would loop for ever: reported, and the value comes back unchanged.
    Testing::ExpectedReports reports;
    EXPECT_EQ(Math::Wrap(5, 3, 1), 5);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"boundRange > 0"}));
}

TEST(MathTest, InterpolateLinear)
{
    // Arguments are value0, time0, value1, time1, time: 10 + (20 - 10) * 1 / 2 = 15. At time 3 the
    // unclamped form extrapolates to 25.
    EXPECT_EQ(Math::InterpolateLinear(10.0f, 0.0f, 20.0f, 2.0f, 1.0f), 15.0f);
    EXPECT_EQ(Math::InterpolateLinear(10.0f, 0.0f, 20.0f, 2.0f, 3.0f), 25.0f);
    EXPECT_EQ(Math::InterpolateLinearClamped(10.0f, 0.0f, 20.0f, 2.0f, 3.0f), 20.0f);
    // Falling values: the clamp must hold although the first value is the larger one. Unclamped,
    // these two would give 25 and 5.
    EXPECT_EQ(Math::InterpolateLinearClamped(20.0f, 0.0f, 10.0f, 2.0f, -1.0f), 20.0f);
    EXPECT_EQ(Math::InterpolateLinearClamped(20.0f, 0.0f, 10.0f, 2.0f, 3.0f), 10.0f);

    Testing::ExpectedReports reports;
    // The times lie about 0.00001 apart, under the 0.0001 tolerance. Just the report is checked,
    // not the value returned.
    Math::InterpolateLinear(1.0f, 1.0f, 2.0f, 1.00001f, 1.0f);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! IsNear( ( time0 - time1 ), 0.0f, 0.0001f )"}));
}

TEST(MathTest, ChordLength)
{
    // The chord at distance d from the centre is 2 * sqrt(r * r - d * d). A distance beyond the
    // radius must give 0, not the NaN of a negative root, and so must a radius of zero or less.
    EXPECT_FLOAT_EQ(Math::GetChordLength(2.0f, 0.0f), 4.0f);
    EXPECT_NEAR(Math::GetChordLength(2.0f, 2.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Math::GetChordLength(2.0f, -3.0f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Math::GetChordLength(2.0f, 1.0f), 2.0f * std::sqrt(3.0f));
    EXPECT_EQ(Math::GetChordLength(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Math::GetChordLength(-1.0f, 0.0f), 0.0f);
}

TEST(MathTest, NormalPairAndLength2D)
{
    float n1, n2;
    Math::GetNormalPair(1.0f, 0.25f, n1, n2); // ln 1 = 0: both zero
    EXPECT_EQ(n1, 0.0f);
    EXPECT_EQ(n2, 0.0f);
    // sqrt(-2 * ln(e^-0.5)) = 1; at angle 0 the cosine part fills n1 and the sine part leaves n2
    // at 0.
    Math::GetNormalPair(std::exp(-0.5f), 0.0f, n1, n2); // r = 1, angle 0
    EXPECT_FLOAT_EQ(n1, 1.0f);
    EXPECT_EQ(n2, 0.0f);
    EXPECT_EQ(Math::GetLength2D(3.0f, 4.0f), 5.0f);
}

TEST(MathTest, ClosestPointOnSegment)
{
    const Vector3 start(0.0f, 0.0f, 0.0f);
    const Vector3 end(2.0f, 0.0f, 0.0f);
    // The projection parameter is 2 / 4 = 0.5 here; the next two give -1.5 and 4.5, which are held
    // to the ends.
    EXPECT_EQ(Math::GetClosestPointOnSegment(Vector3(1.0f, 5.0f, 0.0f), start, end), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Math::GetClosestPointOnSegment(Vector3(-3.0f, 1.0f, 0.0f), start, end), start);
    EXPECT_EQ(Math::GetClosestPointOnSegment(Vector3(9.0f, -1.0f, 2.0f), start, end), end);

    // A segment of no length is reported and taken as its point.
    Testing::ExpectedReports reports;
    EXPECT_EQ(Math::GetClosestPointOnSegment(Vector3(1.0f, 1.0f, 1.0f), start, start), start);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"lineSegmentLengthSquared > 0.0f"}));
}

TEST(MathTest, CatmullRomPassesThroughTheInnerPoints)
{
    const Vector3 p0(0.0f, 0.0f, 0.0f), p1(1.0f, 2.0f, 3.0f), p2(4.0f, -2.0f, 1.0f), p3(5.0f, 5.0f, 5.0f);
    // Uneven points, so that a wrong weight on an outer point would show at either end.
    EXPECT_EQ(Math::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(Math::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    // On a straight, evenly spaced line the spline is the line.
    const Vector3 mid = Math::CatmullRom(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3), 0.5f);
    // At 0.5 the weights are -1, 9, 9 and -1 sixteenths: (9 + 18 - 3) / 16 = 1.5.
    EXPECT_EQ(mid, Vector3(1.5f, 1.5f, 1.5f));
}

} // namespace Yarv
