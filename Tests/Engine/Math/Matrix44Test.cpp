/*
 * Checks 4x4 matrices built from a 3x3 part and a position, as a rotation about an axis, and as a
 * perspective projection. Vectors are rows standing left of the matrix, so translation sits in row
 * 3 and the projection passes z to w through element (2, 3).
 */
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Yarv
{

TEST(Matrix44Test, FromMatrix33)
{
    const Matrix33 m(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    const Matrix44 rotation = Matrix44::FromMatrix33(m);
    // A transposed copy would give 8 here.
    EXPECT_EQ(rotation(1, 2), 6.0f);
    EXPECT_EQ(rotation(1, 3), 0.0f);
    EXPECT_EQ(rotation(3, 0), 0.0f);
    EXPECT_EQ(rotation(3, 3), 1.0f);
    const Matrix44 transform = Matrix44::FromMatrix33AndPosition(m, Vector3(-1, -2, -3));
    EXPECT_EQ(transform(3, 1), -2.0f);
    EXPECT_EQ(transform(3, 3), 1.0f);

    Testing::ExpectedReports reports;
    // Each bad index is reported separately, the row before the column.
    EXPECT_EQ(transform(4, 4), 1.0f); // clamped to (3, 3)
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"(0 <= row) && (row < 4)", L"(0 <= column) && (column < 4)"}));
}

TEST(Matrix44Test, RotationAxis)
{
    Matrix44 m;
    m.SetRotationAxis(Vector3(0, 0, 2), MathConst::HalfPi()); // the axis is normalised
    const Vector3 turned = Vector3(1, 0, 0) * m;
    // The quarter turn's cosine is not exactly zero in float, hence the tolerance.
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    EXPECT_EQ(m(3, 3), 1.0f);

    // The same as the z rotation of a 3x3 matrix.
    Matrix33 z;
    z.SetRotationZ(0.4f);
    m.SetRotationAxis(Vector3(0, 0, 1), 0.4f);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_NEAR(m(row, column), z(row, column), 1e-6f);
        }
    }
}

TEST(Matrix44Test, PerspectiveFovMapsNearToZeroAndFarToOne)
{
    Matrix44 projection;
    const float fieldOfView = MathConst::HalfPi();
    projection.SetPerspectiveFov(fieldOfView, 2.0f, 1.0f, 101.0f);
    // cot(45 degrees) = 1 for y, divided by the aspect ratio for x.
    EXPECT_NEAR(projection(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(projection(0, 0), 0.5f, 1e-6f);
    EXPECT_EQ(projection(2, 3), 1.0f);
    EXPECT_EQ(projection(3, 3), 0.0f);

    // Multiplies the row vector (0, 0, z, 1) by the projection and divides by w, which here equals
    // z.
    auto depthAt = [&](float z)
    {
        const float clipZ = z * projection(2, 2) + projection(3, 2);
        const float clipW = z * projection(2, 3) + projection(3, 3);
        return clipZ / clipW;
    };
    // With planes at 1 and 101, element (2, 2) is 101 / 100 = 1.01 and (3, 2) is -1.01, so z = 1
    // gives 0 and z = 101 gives 102.01 - 1.01 over 101, which is 1. Depth is not linear: z = 50
    // already gives about 0.99.
    EXPECT_NEAR(depthAt(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(depthAt(101.0f), 1.0f, 1e-6f);
    EXPECT_GT(depthAt(50.0f), 0.0f);
    EXPECT_LT(depthAt(50.0f), 1.0f);
    // A point on the top edge of the view cone lands on y = 1 after the divide.
    const float y = 10.0f * std::tan(fieldOfView * 0.5f);
    // The 10 is the point's depth and so its w; tan(45 degrees) = 1 makes y 10 as well.
    EXPECT_NEAR(y * projection(1, 1) / 10.0f, 1.0f, 1e-6f);
}

} // namespace Yarv
