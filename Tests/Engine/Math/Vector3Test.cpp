/*
 * Checks the vector type alone and together with matrices and quaternions. Exact comparison is
 * used where the floats come out exactly, and a tolerance where square roots or rotations round.
 * Together the transform tests fix one convention: a vector is a row multiplied from the left, and
 * a quaternion turns it the same way as its matrix does.
 */
#include "Engine/Math/Vector3.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Quaternion.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Yarv
{

namespace
{

// The tolerance is absolute and applies to each component separately.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Vector3Test, LengthAndNormalisation)
{
    EXPECT_EQ(Vector3(3.0f, 4.0f, 12.0f).GetLength(), 13.0f);
    EXPECT_EQ(Vector3(1.0f, 2.0f, 2.0f).GetLengthSquared(), 9.0f);

    // Its length of 0.005 is too short to divide by, so the result is the zero vector. Callers
    // cannot count on a unit vector for tiny input.
    Vector3 tiny(0.005f, 0.0f, 0.0f);
    EXPECT_EQ(tiny.Normalize(), Vector3(0.0f, 0.0f, 0.0f));
    Vector3 v(3.0f, 4.0f, 0.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_EQ(Vector3(0.0f, 0.0f, -2.0f).GetNormalized(), Vector3(0.0f, 0.0f, -1.0f));

    // The test is loose: 1.09 passes and 1.1 does not, so a vector that counts as normalised may
    // be several percent off.
    EXPECT_TRUE(Vector3(1.09f, 0.0f, 0.0f).IsNormalized());
    EXPECT_FALSE(Vector3(1.1f, 0.0f, 0.0f).IsNormalized());
    EXPECT_TRUE(Vector3(0.0f, 0.95f, 0.0f).IsNormalized());

    Vector3 longVector(0.0f, 10.0f, 0.0f);
    longVector.ClampLength(2.0f);
    EXPECT_EQ(longVector, Vector3(0.0f, 2.0f, 0.0f));
    // Clamping shortens only; a vector below the limit keeps its length.
    Vector3 shortVector(0.0f, 1.0f, 0.0f);
    shortVector.ClampLength(2.0f);
    EXPECT_EQ(shortVector, Vector3(0.0f, 1.0f, 0.0f));
}

TEST(Vector3Test, FinitenessAndTheUnsetMarker)
{
    Vector3 v;
    EXPECT_TRUE(v.IsFinite());
    v.SetToFloatMax();
    EXPECT_EQ(v.x, std::numeric_limits<float>::max());
    EXPECT_EQ(v.z, 3.4028235e38f);
    // The marker is a finite number, so IsFinite does not detect an unset vector.
    EXPECT_TRUE(v.IsFinite());
    EXPECT_FALSE(Vector3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f).IsFinite());
    EXPECT_FALSE(Vector3(0.0f, 0.0f, std::nanf("")).IsFinite());
}

TEST(Vector3Test, ProductsAndInterpolation)
{
    const Vector3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Vector3::GetCross(x, y), z);
    EXPECT_EQ(Vector3::GetCross(y, z), x);
    EXPECT_EQ(Vector3::GetDot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    // The inputs are not normalised: the plain product is 6, which is cut to 1. The range suits a
    // following arc cosine.
    EXPECT_EQ(Vector3::GetClampedDot(Vector3(2, 0, 0), Vector3(3, 0, 0)), 1.0f);
    EXPECT_EQ(Vector3::GetClampedDot(Vector3(-2, 0, 0), Vector3(3, 0, 0)), -1.0f);
    EXPECT_EQ(Vector3::Interpolate(Vector3(0, 0, 0), Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Interpolate(Vector3(1, 1, 1), Vector3(2, 4, 6), 0.0f), Vector3(1, 1, 1));
    Vector3 scaled(1, 2, 3);
    scaled *= 2.0f;
    EXPECT_EQ(scaled, Vector3(2, 4, 6));
}

TEST(Vector3Test, Perpendicular)
{
    const Vector3 fromX = Vector3(0.0f, 0.0f, 1.0f).GetPerpendicular();
    EXPECT_EQ(Vector3::GetDot(fromX, Vector3(0.0f, 0.0f, 1.0f)), 0.0f);
    // The zero vector would pass the dot product check as well, so the length is needed to rule it
    // out.
    EXPECT_GT(fromX.GetLengthSquared(), 0.5f);
    // Along x the first cross product vanishes; the second axis is used.
    const Vector3 fromY = Vector3(1.0f, 0.0f, 0.0f).GetPerpendicular();
    EXPECT_EQ(fromY, Vector3(0.0f, 0.0f, 1.0f));

    Testing::ExpectedReports reports;
    // Nothing is perpendicular to a zero vector: the call reports this and returns zero.
    EXPECT_EQ(Vector3().GetPerpendicular(), Vector3());
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"perpendicular.GetLengthSquared() > MathConst::ZeroWithErrorTolerance()"}));
}

TEST(Vector3Test, Angles)
{
    const Vector3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
    // b x a = (0, 0, -1): against the normal the angle stays as it is, with it it is mirrored.
    EXPECT_FLOAT_EQ(Vector3::GetAngle360(x, y, up), MathConst::HalfPi());
    // The mirrored angle is a full turn minus a quarter, that is three quarters of a turn, where
    // GetSignedAngle gives minus a quarter.
    EXPECT_FLOAT_EQ(Vector3::GetAngle360(x, y, -up), MathConst::TwoPi() - MathConst::HalfPi());
    EXPECT_FLOAT_EQ(Vector3::GetSignedAngle(x, y, up), MathConst::HalfPi());
    EXPECT_FLOAT_EQ(Vector3::GetSignedAngle(x, y, -up), -MathConst::HalfPi());
    EXPECT_EQ(Vector3::GetAngle360(x, x, up), 0.0f);
    // A cross product of zero dotted with the normal is +0, which counts as positive.
    EXPECT_EQ(std::signbit(Vector3::GetSignedAngle(x, x, up)), true);
    // A half turn mirrors onto itself, since 2 pi - pi = pi, so the normal does not matter here.
    EXPECT_FLOAT_EQ(Vector3::GetAngle360(x, -x, up), MathConst::Pi());
}

TEST(Vector3Test, TransformsAsARowVector)
{
    const Matrix33 m(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    EXPECT_EQ(Vector3(1, 0, 0) * m, Vector3(1, 2, 3));
    // The components weight the rows, so three ones add the rows up: 1 + 4 + 7 = 12, 2 + 5 + 8 =
    // 15, 3 + 6 + 9 = 18.
    EXPECT_EQ(Vector3(1, 1, 1) * m, Vector3(12, 15, 18));
    Vector3 v(0, 0, 2);
    v *= m;
    EXPECT_EQ(v, Vector3(14, 16, 18));

    const Matrix44 transform = Matrix44::FromMatrix33AndPosition(m, Vector3(10, 20, 30));
    // The same sums with the position added: 12 + 10, 15 + 20 and 18 + 30.
    EXPECT_EQ(Vector3(1, 1, 1) * transform, Vector3(22, 35, 48));
}

TEST(Vector3Test, RotateByQuaternion)
{
    // A quarter turn about z takes x to y.
    const float half = std::sqrt(0.5f);
    // Half of a quarter turn is 45 degrees, whose sine and cosine are both the square root of 0.5.
    const Quaternion quarterTurn(0.0f, 0.0f, half, half);
    ExpectNear(Vector3(1, 0, 0).RotateByQuaternion(quarterTurn), Vector3(0, 1, 0));
    ExpectNear(Vector3(0, 0, 3).RotateByQuaternion(quarterTurn), Vector3(0, 0, 3));
    // The same rotation as the quaternion's matrix.
    const Vector3 v(0.3f, -1.2f, 2.0f);
    // The two sides round differently, hence the wider tolerance.
    ExpectNear(v.RotateByQuaternion(quarterTurn), v * quarterTurn.ToMatrix33(), 1e-5f);
}

} // namespace Yarv
