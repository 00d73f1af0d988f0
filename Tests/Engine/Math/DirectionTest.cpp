/*
 * Checks how Direction names its six values, picks the one nearest to a vector, tests a vector
 * against a cone and measures a distance along an axis. Valid input comes first in each test;
 * where bad input follows, a recorder created just before it collects the failed checks, whose
 * expressions are then compared in order.
 */
#include "Engine/Math/Direction.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Yarv
{

TEST(DirectionTest, NamesInOrder)
{
    const wchar_t* const names[] = {L"UP", L"DOWN", L"LEFT", L"RIGHT", L"FRONT", L"BACK"};
    for (int i = 0; i < Direction::Count; ++i)
    {
        EXPECT_STREQ(Direction::GetName(static_cast<Direction::Type>(i)), names[i]);
    }
    // Created before the two bad calls, so that each leaves one entry here and still returns null.
    Testing::ExpectedReports reports;
    EXPECT_EQ(Direction::GetName(Direction::Invalid), nullptr);
    EXPECT_EQ(Direction::GetName(static_cast<Direction::Type>(6)), nullptr);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(DirectionTest, ClosestDirectionAndCone)
{
    Matrix33 orientation;
    orientation.SetRotationZ(0.5f);
    // The probes come from the rotated matrix itself, so the expected answers hold for whatever
    // angle is set.
    EXPECT_EQ(Direction::GetClosest(orientation, orientation.GetUp()), Direction::Up);
    EXPECT_EQ(Direction::GetClosest(orientation, -orientation.GetForward()), Direction::Back);
    EXPECT_EQ(Direction::GetClosest(orientation, -orientation.GetCross()), Direction::Left);
    // Down scores a cosine of 0.8 against 0.6 for right, hence the smaller angle.
    EXPECT_EQ(Direction::GetClosest(Matrix33(), Vector3(0.6f, -0.8f, 0.0f)), Direction::Down);
    // Equal angles to right and front: the first in order wins.
    const float half = std::sqrt(0.5f);
    EXPECT_EQ(Direction::GetClosest(Matrix33(), Vector3(half, 0.0f, half)), Direction::Right);

    EXPECT_NEAR(Direction::GetAngle(Matrix33(), Vector3(0, 1, 0), Direction::Down), MathConst::Pi(), 1e-6f);
    EXPECT_TRUE(Direction::IsInCone(Matrix33(), Vector3(half, half, 0.0f), Direction::Up));
    // 67.5 degrees is inside, a little more is not.
    const float edge = MathConst::Pi() / 180.0f * 67.5f;
    // The sine and cosine build a unit vector at exactly that angle from up.
    EXPECT_TRUE(
        Direction::IsInCone(Matrix33(), Vector3(std::sin(edge - 1e-4f), std::cos(edge - 1e-4f), 0), Direction::Up));
    EXPECT_FALSE(
        Direction::IsInCone(Matrix33(), Vector3(std::sin(edge + 1e-3f), std::cos(edge + 1e-3f), 0), Direction::Up));

    Testing::ExpectedReports reports;
    EXPECT_EQ(Direction::GetClosest(Matrix33(), Vector3(NAN, NAN, NAN)), Direction::Invalid);
    // The clamp lets NaN through: each arc cosine reports it first.
    std::vector<std::wstring> expected(6, L"Math::IsBetweenInclusive( x, -1.0f, 1.0f )");
    // Comparisons with NaN are false, so no direction becomes the best one.
    expected.push_back(L"bestDirection != Invalid");
    EXPECT_EQ(reports.GetExpressions(), expected);
}

TEST(DirectionTest, AxisDistance)
{
    const Vector3 point(3.0f, 4.0f, -2.0f);
    // The results fit |z - d| here, |-2 - 5| = 7, and |x - d| for front, |3 - 1| = 2.
    EXPECT_EQ(Direction::GetAxisDistance(Direction::Up, point, 5.0f), 7.0f);
    EXPECT_EQ(Direction::GetAxisDistance(Direction::Left, point, -5.0f), 3.0f);
    EXPECT_EQ(Direction::GetAxisDistance(Direction::Front, point, 1.0f), 2.0f);
    EXPECT_EQ(Direction::GetAxisDistance(Direction::Back, point, 3.0f), 0.0f);

    Testing::ExpectedReports reports;
    EXPECT_EQ(Direction::GetAxisDistance(Direction::Invalid, point, 3.0f), 0.0f);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

} // namespace Yarv
