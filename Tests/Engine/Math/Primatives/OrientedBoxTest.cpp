#include "Engine/Math/Primatives/OrientedBox.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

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

// The box test answers, to the bit, what the separating-axis test of each of its fifteen axes
// answers in turn (b's rows, a's rows, then the usable crossings of b's rows with a's), whatever the
// boxes' rows: turned, skewed, not of unit length, a row or an extent not a number, the boxes apart,
// touching or overlapping. The simulation's checksums rest on these bits; the box test asks the
// axes in another order, which must change no answer.
TEST(OrientedBoxTest, IntersectsAnswersAsEachAxisTestedInTurnToTheBit)
{
    const auto byAxes = [](const OrientedBox& a, const OrientedBox& b, Vector3& push, float& depth)
    {
        Vector3 difference = a.m_Center - b.m_Center;
        Vector3 axes[15];
        int axisCount = 0;
        for (int i = 0; i < 3; ++i)
        {
            axes[axisCount++] = b.m_Orientation.GetRow(i);
        }
        for (int i = 0; i < 3; ++i)
        {
            axes[axisCount++] = a.m_Orientation.GetRow(i);
        }
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                const Vector3 axis = Vector3::GetCross(b.m_Orientation.GetRow(i), a.m_Orientation.GetRow(j));
                if (Math::IsNear(axis.GetLengthSquared(), 1.0f, 0.1f))
                {
                    axes[axisCount++] = axis;
                }
            }
        }
        float smallest = 3.40282347e38f;
        for (int i = 0; i < axisCount; ++i)
        {
            float overlap = 0.0f;
            if (OrientedBox::IsSeparatedOnAxis(difference, a, axes[i], b, &overlap))
            {
                return false;
            }
            smallest = overlap < smallest ? overlap : smallest;
        }
        push = difference.Normalize() * smallest;
        depth = smallest;
        return true;
    };
    // A fixed sequence of boxes from a small generator of our own: rows turned by every angle, some
    // skewed and scaled, centres from overlapping to well apart.
    uint32_t state = 12345u;
    const auto next = [&state](float low, float high)
    {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    const auto makeBox = [&](float spread)
    {
        Matrix33 orientation;
        orientation.SetRotationZ(next(0.0f, 6.3f));
        orientation *= Matrix33::CreateRotationAboutAxis(Vector3(1.0f, 0.0f, 0.0f), next(0.0f, 6.3f));
        // One box in four has rows that are neither unit nor square to one another.
        if (next(0.0f, 1.0f) < 0.25f)
        {
            orientation.SetRow(0, orientation.GetCross() * next(0.8f, 1.2f) + orientation.GetUp() * next(-0.2f, 0.2f));
        }
        Vector3 halfExtents(next(0.5f, 40.0f), next(0.5f, 20.0f), next(0.5f, 90.0f));
        // One in fifty has a row or an extent that is not a number: such an axis separates nothing.
        const float odd = next(0.0f, 1.0f);
        if (odd < 0.01f)
        {
            orientation.SetRow(static_cast<int>(odd * 300.0f),
                               Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f));
        }
        else if (odd < 0.02f)
        {
            halfExtents.y = std::numeric_limits<float>::quiet_NaN();
        }
        return OrientedBox(Vector3(next(-spread, spread), next(-spread, spread), next(-spread, spread)), halfExtents,
                           orientation);
    };
    RandomStream stream;
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const float spread = i % 4 == 0 ? 20.0f : 120.0f;
        const OrientedBox a = makeBox(spread);
        const OrientedBox b = makeBox(spread);
        if ((a.m_Center - b.m_Center).GetLength() <= 1.0f)
        {
            continue;
        }
        Vector3 push;
        float depth = -1.0f;
        Vector3 expectedPush;
        float expectedDepth = -1.0f;
        const bool isHit = OrientedBox::Intersects(a, b, stream, &push, &depth);
        ASSERT_EQ(isHit, byAxes(a, b, expectedPush, expectedDepth)) << "case " << i;
        if (isHit)
        {
            ++hits;
            EXPECT_EQ(0, std::memcmp(&depth, &expectedDepth, sizeof(float))) << "case " << i;
            EXPECT_EQ(0, std::memcmp(&push, &expectedPush, sizeof(Vector3))) << "case " << i;
        }
        else
        {
            ++misses;
        }
    }
    // Both answers were asked many times over.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

} // namespace Yarv
