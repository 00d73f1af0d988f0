#include "Engine/Math/Primatives/OrientedBox.h"
#include "Engine/Math/RandomStream.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

OrientedBox MakeBox(const Vector3& center, const Vector3& halfExtents, float angleZ = 0.0f)
{
    Matrix33 orientation;
    orientation.SetRotationZ(angleZ);
    return OrientedBox(center, halfExtents, orientation);
}

} // namespace

TEST(OrientedBoxTest, DefaultIsAllZero)
{
    const OrientedBox box;
    EXPECT_EQ(box.m_Center, Vector3());
    EXPECT_EQ(box.m_HalfExtents, Vector3());
    EXPECT_EQ(box.m_Orientation.GetCross(), Vector3());
    EXPECT_EQ(box.m_Orientation.GetForward(), Vector3());
}

TEST(OrientedBoxTest, SeparatedOnAxis)
{
    const OrientedBox a = MakeBox(Vector3(0, 0, 0), Vector3(1, 1, 1));
    const OrientedBox b = MakeBox(Vector3(3, 0, 0), Vector3(1, 1, 1));
    const Vector3 difference = a.m_Center - b.m_Center;
    float overlap = 0.0f;
    EXPECT_TRUE(OrientedBox::IsSeparatedOnAxis(difference, a, Vector3(1, 0, 0), b, &overlap));
    EXPECT_EQ(overlap, 1.0f); // the gap
    EXPECT_FALSE(OrientedBox::IsSeparatedOnAxis(difference, a, Vector3(0, 1, 0), b, &overlap));
    EXPECT_EQ(overlap, 2.0f);
    // Touching counts as separated.
    const OrientedBox touching = MakeBox(Vector3(2, 0, 0), Vector3(1, 1, 1));
    EXPECT_TRUE(
        OrientedBox::IsSeparatedOnAxis(a.m_Center - touching.m_Center, a, Vector3(1, 0, 0), touching, &overlap));
    EXPECT_EQ(overlap, 0.0f);
}

TEST(OrientedBoxTest, IntersectsPushesAlongTheLineOfCentres)
{
    RandomStream stream;
    const OrientedBox a = MakeBox(Vector3(0, 0, 0), Vector3(2, 1, 1));
    Vector3 push;
    float depth = 0.0f;

    EXPECT_FALSE(OrientedBox::Intersects(a, MakeBox(Vector3(5, 0, 0), Vector3(2, 1, 1)), stream, &push, &depth));
    EXPECT_FALSE(OrientedBox::Intersects(a, MakeBox(Vector3(4, 0, 0), Vector3(2, 1, 1)), stream, &push, &depth));

    // Overlapping by 0.5 along x, 1.5 along y: the push follows the centres, scaled to 0.5.
    EXPECT_TRUE(OrientedBox::Intersects(a, MakeBox(Vector3(-3.5f, 0.5f, 0), Vector3(2, 1, 1)), stream, &push, &depth));
    EXPECT_FLOAT_EQ(depth, 0.5f);
    const Vector3 expected = Vector3(3.5f, -0.5f, 0).GetNormalized() * 0.5f;
    EXPECT_FLOAT_EQ(push.x, expected.x);
    EXPECT_FLOAT_EQ(push.y, expected.y);
    EXPECT_EQ(push.z, 0.0f);

    // A box turned by 45 degrees: its corner reaches into a.
    EXPECT_TRUE(
        OrientedBox::Intersects(a, MakeBox(Vector3(3.3f, 0, 0), Vector3(1, 1, 1), 0.785398f), stream, &push, &depth));
    EXPECT_FALSE(
        OrientedBox::Intersects(a, MakeBox(Vector3(3.5f, 0, 0), Vector3(1, 1, 1), 0.785398f), stream, &push, &depth));
}

TEST(OrientedBoxTest, CoincidentCentresPushAlongForwardChosenByTheStream)
{
    const OrientedBox a = MakeBox(Vector3(0, 0, 0), Vector3(2, 1, 1), 0.3f);
    const OrientedBox b = MakeBox(Vector3(0.5f, 0.5f, 0), Vector3(3, 1, 1));
    RandomStream stream, reference;
    for (int i = 0; i < 20; ++i)
    {
        Vector3 push;
        float depth = 0.0f;
        EXPECT_TRUE(OrientedBox::Intersects(a, b, stream, &push, &depth));
        const bool isForward = reference.GetUnitFloat() > 0.5f;
        EXPECT_EQ(push, isForward ? a.m_Orientation.GetForward() : -a.m_Orientation.GetForward());
        EXPECT_EQ(depth, 3.0f); // the larger x half-extent
    }
    EXPECT_EQ(stream.GetUnitFloat(), reference.GetUnitFloat()); // one draw per test
}

} // namespace Yarv
