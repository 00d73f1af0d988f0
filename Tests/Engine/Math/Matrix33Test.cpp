#include "Engine/Math/Matrix33.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Quaternion.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Yarv
{

namespace
{

void ExpectNear(const Matrix33& actual, const Matrix33& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance) << "(" << row << ", " << column << ")";
        }
    }
}

Matrix33 MakeRotationZ(float angle)
{
    Matrix33 m;
    m.SetRotationZ(angle);
    return m;
}

} // namespace

TEST(Matrix33Test, AccessIsCheckedAndStaysInBounds)
{
    Matrix33 m;
    EXPECT_EQ(m.GetCross(), Vector3(1, 0, 0));
    EXPECT_EQ(m.GetUp(), Vector3(0, 1, 0));
    EXPECT_EQ(m.GetForward(), Vector3(0, 0, 1));
    m(1, 2) = 5.0f;
    EXPECT_EQ(m.GetRow(1), Vector3(0, 1, 5));

    Testing::ExpectedReports reports;
    EXPECT_EQ(m(3, 0), 0.0f); // clamped to row 2
    EXPECT_EQ(m.GetRow(-1), Vector3(1, 0, 0));
    EXPECT_EQ(m(0, 7), 0.0f);
    // A const matrix's elements are read the same way, in range and out of it.
    const Matrix33& readOnly = m;
    EXPECT_EQ(readOnly(1, 2), 5.0f);
    EXPECT_EQ(readOnly(1, 9), 5.0f);
    EXPECT_EQ(readOnly(-4, 0), 1.0f);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"(0 <= row) && (row < 3)", L"(row >= 0) && (row < 3)",
                                         L"(0 <= column) && (column < 3)", L"(0 <= column) && (column < 3)",
                                         L"(0 <= row) && (row < 3)"}));
}

TEST(Matrix33Test, SetOrientation)
{
    Matrix33 m;
    m.SetOrientation(Vector3(0, 0, 5), Vector3(0, 3, 0));
    EXPECT_EQ(m, Matrix33());

    // Up parallel to forward: up is replaced and the identity results.
    m.SetOrientation(Vector3(0, 0, 1), Vector3(0, 0, 1));
    EXPECT_EQ(m.GetCross(), Vector3(1, 0, 0));
    EXPECT_EQ(m.GetUp(), Vector3(0, 1, 0));
    EXPECT_EQ(m.GetForward(), Vector3(0, 0, 1));

    // A tilted up is made perpendicular to forward.
    m.SetOrientation(Vector3(1, 0, 0), Vector3(0.3f, 1, 0));
    EXPECT_TRUE(m.IsOrthonormal());
    EXPECT_NEAR(m.GetUp().y, 1.0f, 1e-6f);
}

TEST(Matrix33Test, OrthonormalizeAndIsOrthonormal)
{
    Matrix33 skewed(Vector3(2, 0.1f, 0), Vector3(0.2f, 1, 0), Vector3(0, 0, 3));
    EXPECT_FALSE(skewed.IsOrthonormal());
    skewed.Orthonormalize();
    EXPECT_TRUE(skewed.IsOrthonormal());
    EXPECT_NEAR(Vector3::GetDot(skewed.GetCross(), skewed.GetUp()), 0.0f, 1e-6f);

    // A reflection has unit rows but determinant -1.
    const Matrix33 mirrored(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
    EXPECT_FALSE(mirrored.IsOrthonormal());
    EXPECT_TRUE(MakeRotationZ(0.7f).IsOrthonormal());
}

TEST(Matrix33Test, ProductTransposeAndInverse)
{
    const Matrix33 a = MakeRotationZ(0.5f);
    const Matrix33 b = MakeRotationZ(0.25f);
    ExpectNear(Matrix33::GetProduct(a, b), MakeRotationZ(0.75f));

    const Matrix33 m(Vector3(1, 2, 3), Vector3(0, 1, 4), Vector3(5, 6, 0));
    Matrix33 transpose;
    m.GetTranspose(transpose);
    EXPECT_EQ(transpose.GetRow(0), Vector3(1, 0, 5));
    EXPECT_EQ(transpose.GetRow(2), Vector3(3, 4, 0));

    Matrix33 inverse;
    m.GetInverse(inverse);
    // The classic example: the inverse has integer entries.
    ExpectNear(inverse, Matrix33(Vector3(-24, 18, 5), Vector3(20, -15, -4), Vector3(-5, 4, 1)));
    ExpectNear(Matrix33::GetProduct(m, inverse), Matrix33());

    Matrix33 identityInverse;
    Matrix33().GetInverse(identityInverse);
    EXPECT_EQ(identityInverse, Matrix33());

    Testing::ExpectedReports reports;
    Matrix33 singularInverse;
    Matrix33(Vector3(1, 2, 3), Vector3(0, 0, 0), Vector3(4, 5, 6)).GetInverse(singularInverse);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! Math::IsNear( det, 0.0f, 0.0000001f )"}));
}

TEST(Matrix33Test, RotationVector)
{
    EXPECT_EQ(Matrix33().GetRotationVector(), Vector3(0, 0, 0));
    const Vector3 quarter = MakeRotationZ(MathConst::HalfPi()).GetRotationVector();
    EXPECT_NEAR(quarter.x, 0.0f, 1e-6f);
    EXPECT_NEAR(quarter.y, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(quarter.z), MathConst::HalfPi(), 1e-5f);
    // Half a turn about z: the axis from the diagonal.
    const Vector3 half = MakeRotationZ(MathConst::Pi()).GetRotationVector();
    EXPECT_NEAR(half.x, 0.0f, 1e-3f);
    EXPECT_NEAR(half.y, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(half.z), MathConst::Pi(), 1e-5f);
}

// Right-handed for row vectors, whatever the length of the axis given.
TEST(Matrix33Test, RotationAboutAxisTurnsRowVectorsRightHanded)
{
    const struct
    {
        Vector3 axis;
        float angle;
        Vector3 from;
        Vector3 to;
    } cases[] = {
        {Vector3(0, 0, 1), MathConst::HalfPi(), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 5), MathConst::HalfPi(), Vector3(0, 1, 0), Vector3(-1, 0, 0)},
        {Vector3(1, 0, 0), MathConst::HalfPi(), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(0, 1, 0), MathConst::HalfPi(), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {Vector3(0, 1, 0), -MathConst::HalfPi(), Vector3(0, 0, 1), Vector3(-1, 0, 0)},
        {Vector3(1, 1, 1), 2.0943951f, Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 1), 0.0f, Vector3(3, 2, 1), Vector3(3, 2, 1)},
    };
    for (const auto& c : cases)
    {
        const Vector3 turned = c.from * Matrix33::CreateRotationAboutAxis(c.axis, c.angle);
        EXPECT_NEAR(turned.x, c.to.x, 1e-5f);
        EXPECT_NEAR(turned.y, c.to.y, 1e-5f);
        EXPECT_NEAR(turned.z, c.to.z, 1e-5f);
    }
    EXPECT_TRUE(Matrix33::CreateRotationAboutAxis(Vector3(1, 2, 3), 0.7f).IsOrthonormal());
}

TEST(Matrix33Test, ToQuaternionRoundTrips)
{
    const Matrix33 rotations[] = {Matrix33(), MakeRotationZ(0.3f), MakeRotationZ(3.0f),
                                  Matrix33(Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(0, 0, -1)),
                                  Matrix33(Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1))};
    for (const Matrix33& rotation : rotations)
    {
        ExpectNear(rotation.ToQuaternion().ToMatrix33(), rotation);
    }
}

TEST(Matrix33Test, RotateTowards)
{
    const Matrix33 target = MakeRotationZ(1.0f);
    Matrix33 current;
    // A quaternion's half-angle: a turn of 1 radian is 0.5 of it.
    EXPECT_FALSE(Matrix33::RotateTowards(target, current, 0.25f));
    ExpectNear(current, MakeRotationZ(0.5f));
    EXPECT_TRUE(Matrix33::RotateTowards(target, current, 10.0f));
    EXPECT_EQ(current, target);
    EXPECT_TRUE(Matrix33::RotateTowards(target, current, 0.1f));
    EXPECT_EQ(current, target);
}

// Right-handed turns of row vectors: a quarter turn about up takes forward to the right and the right
// to the back; about the z axis it is the z rotation; the axis is made unit length first.
TEST(Matrix33Test, RotationAboutAnAxis)
{
    const float quarter = MathConst::HalfPi();
    const Matrix33 aboutUp = Matrix33::CreateRotationAboutAxis(Vector3(0.0f, 2.0f, 0.0f), quarter);
    const Vector3 forward = Vector3(0.0f, 0.0f, 1.0f) * aboutUp;
    const Vector3 right = Vector3(1.0f, 0.0f, 0.0f) * aboutUp;
    EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-6f);
    EXPECT_NEAR(right.x, 0.0f, 1e-6f);
    EXPECT_NEAR(right.z, -1.0f, 1e-6f);
    ExpectNear(Matrix33::CreateRotationAboutAxis(Vector3(0.0f, 0.0f, 1.0f), 0.3f), MakeRotationZ(0.3f));
    EXPECT_TRUE(Matrix33::CreateRotationAboutAxis(Vector3(1.0f, -2.0f, 0.5f), 1.1f).IsOrthonormal());
}

// Steering and collision reactions turn by a quarter about axes of every direction: the shortcut
// must give the very bits of the general rotation, or ships would fly other paths.
TEST(Matrix33Test, QuarterTurnIsTheRotationByHalfPiToTheBit)
{
    const Vector3 axes[] = {Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, -3.0f), Vector3(1.0f, -2.0f, 0.5f),
                            Vector3(-0.3f, 0.7f, 0.2f), Vector3(1e-3f, 2e-3f, -5e-4f)};
    for (const Vector3& axis : axes)
    {
        const Matrix33 quarter = Matrix33::CreateQuarterTurnAboutAxis(axis);
        const Matrix33 general = Matrix33::CreateRotationAboutAxis(axis, MathConst::HalfPi());
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                EXPECT_EQ(std::bit_cast<uint32_t>(quarter(row, column)), std::bit_cast<uint32_t>(general(row, column)))
                    << axis.x << " " << axis.y << " " << axis.z << " (" << row << ", " << column << ")";
            }
        }
    }
}

// Ship steering and the rigid body's world inertia multiply by a transposed rotation without making
// the transposed copy: each element must keep the bits of the product with the copy, or ships would
// turn another way. Rounding-sensitive entries, a signed zero and a skewed, non-orthonormal matrix.
TEST(Matrix33Test, ProductsWithATransposedFactorKeepTheBitsOfTheTransposedCopy)
{
    const Matrix33 matrices[] = {
        Matrix33(),
        Matrix33::CreateRotationAboutAxis(Vector3(1.0f, -2.0f, 0.5f), 1.1f),
        Matrix33(Vector3(0.1f, -0.0f, 3.3f), Vector3(1e-7f, 0.7f, -0.3f), Vector3(-2.5f, 1e7f, 0.3333333f)),
        Matrix33(Vector3(-0.0f, 0.0f, -0.0f), Vector3(0.0f, -0.0f, 0.0f), Vector3(-0.0f, -0.0f, 0.0f)),
    };
    const auto expectSameBits = [](const Matrix33& actual, const Matrix33& expected, size_t a, size_t b)
    {
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                EXPECT_EQ(std::bit_cast<uint32_t>(actual(row, column)), std::bit_cast<uint32_t>(expected(row, column)))
                    << "matrices " << a << " and " << b << " (" << row << ", " << column << ")";
            }
        }
    };
    for (size_t a = 0; a < std::size(matrices); ++a)
    {
        for (size_t b = 0; b < std::size(matrices); ++b)
        {
            Matrix33 transposedA;
            matrices[a].GetTranspose(transposedA);
            expectSameBits(Matrix33::GetTransposeProduct(matrices[a], matrices[b]),
                           Matrix33::GetProduct(transposedA, matrices[b]), a, b);
            Matrix33 transposedB;
            matrices[b].GetTranspose(transposedB);
            expectSameBits(Matrix33::GetProductTranspose(matrices[a], matrices[b]),
                           Matrix33::GetProduct(matrices[a], transposedB), a, b);
        }
    }
}

} // namespace Yarv
