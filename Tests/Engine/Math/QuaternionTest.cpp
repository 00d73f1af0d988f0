/*
 * Checks quaternion normalisation, conversion to a matrix and interpolation, using rotations about
 * z because their angles simply add up. Results are compared as rotations where the sign may
 * differ, and component by component where the exact numbers matter.
 */
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Matrix33.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Yarv
{

namespace
{

// A unit quaternion holds the sine and cosine of half the angle, hence the division by 2.
Quaternion MakeZRotation(float angle)
{
    return Quaternion(0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2));
}

// Expects unit quaternions: for them the absolute dot product is 1 exactly when the rotations
// agree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(Quaternion::GetDot(a, b)), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

} // namespace

TEST(QuaternionTest, NormalizeAndIsNear)
{
    Quaternion q(0.0f, 0.0f, 3.0f, 4.0f);
    q.Normalize();
    EXPECT_FLOAT_EQ(q.z, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
    // The length is about 0.0051, too short to divide by, so normalising gives zero in place of a
    // unit quaternion.
    Quaternion tiny(0.001f, 0.0f, 0.0f, 0.005f);
    tiny.Normalize();
    EXPECT_EQ(tiny.w, 0.0f);
    EXPECT_EQ(tiny.x, 0.0f);

    EXPECT_TRUE(Quaternion::IsNear(Quaternion(0, 0, 0, 1), Quaternion(0.001f, 0, 0, 1)));
    EXPECT_FALSE(Quaternion::IsNear(Quaternion(0, 0, 0, 1), Quaternion(0.01f, 0, 0, 1)));
}

TEST(QuaternionTest, ToMatrix33UsesANormalisedCopy)
{
    const Matrix33 m = Quaternion(0.0f, 0.0f, 2.0f, 2.0f).ToMatrix33(); // a quarter turn about z
    EXPECT_NEAR(m(0, 0), 0.0f, 1e-6f);
    // Row 0 is where the x axis goes, here to y, which fits vectors multiplied from the left.
    EXPECT_NEAR(m(0, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(m(1, 0), -1.0f, 1e-6f);
    EXPECT_NEAR(m(2, 2), 1.0f, 1e-6f);
}

TEST(QuaternionTest, SlerpAndLerp)
{
    const Quaternion from = MakeZRotation(0.0f);
    // The target is the first argument of Slerp and the start the second. Half of 2 radians has a
    // cosine of about 0.54, well below 0.95, so these calls take the spherical path.
    const Quaternion to = MakeZRotation(2.0f);
    ExpectSameRotation(Quaternion::Slerp(to, from, 0.0f), from);
    ExpectSameRotation(Quaternion::Slerp(to, from, 1.0f), to);
    ExpectSameRotation(Quaternion::Slerp(to, from, 0.5f), MakeZRotation(1.0f));
    ExpectSameRotation(Quaternion::Slerp(to, from, 0.25f), MakeZRotation(0.5f));

    // The other sign of the target takes the same, shorter way.
    ExpectSameRotation(Quaternion::Slerp(-to, from, 0.5f), MakeZRotation(1.0f));

    // Close quaternions (cosine at least 0.95) are blended linearly and renormalised.
    const Quaternion near = MakeZRotation(0.2f);
    // The cosine is cos(0.1), about 0.995, so this call takes the linear path and must equal Lerp
    // exactly.
    const Quaternion blended = Quaternion::Slerp(near, from, 0.5f);
    const Quaternion lerped = Quaternion::Lerp(near, from, 0.5f);
    EXPECT_EQ(blended.z, lerped.z);
    EXPECT_EQ(blended.w, lerped.w);
    EXPECT_NEAR(blended.GetLength(), 1.0f, 1e-6f);
}

} // namespace Yarv
