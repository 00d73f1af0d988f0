#include "Kt/Entity/Support/WeaponBank.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Support/WeaponBankChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace Yarv
{
namespace
{

float FromBits(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The arc test turns away a direction at a right angle or more to the bank without taking the arc
// cosine; that is only the same answer if the arc cosine of every cosine from -1 to 0 lies beyond
// the arc. Every 1024th float of that range, both ends and +0 included.
TEST(WeaponBankTest, EveryCosineOfARightAngleOrMoreLiesBeyondTheArc)
{
    const uint32_t negativeZeroBits = 0x80000000u;
    const uint32_t minusOneBits = 0xBF800000u;
    EXPECT_GT(Math::ACos(0.0f), WeaponBank::ARC_HALF_ANGLE);
    EXPECT_GT(Math::ACos(FromBits(minusOneBits)), WeaponBank::ARC_HALF_ANGLE);
    for (uint32_t bits = negativeZeroBits; bits <= minusOneBits; bits += 1024)
    {
        const float cosine = FromBits(bits);
        ASSERT_GT(Math::ACos(cosine), WeaponBank::ARC_HALF_ANGLE) << "cosine " << cosine;
    }
}

// Without the angle the arc test compares the cosine with the smallest one whose arc cosine is
// within the arc, a bound found by running Math::ACos over every float of (0, 1]. The test with the
// angle takes the arc cosine, so the two must agree on every cosine: here on every float within
// 2^16 of the bound and every 1024th float of (0, 1], through directions whose dot product with the
// bank is that cosine exactly.
TEST(WeaponBankTest, TheArcTestWithoutTheAngleAgreesWithTheArcCosineOnEveryCosine)
{
    const float bound = WeaponBank::ARC_HALF_ANGLE_SMALLEST_COSINE;
    EXPECT_LE(Math::ACos(bound), WeaponBank::ARC_HALF_ANGLE);
    EXPECT_GT(Math::ACos(std::nextafter(bound, 0.0f)), WeaponBank::ARC_HALF_ANGLE);
    const Vector3 bank(0.0f, 0.0f, 1.0f);
    uint32_t boundBits = 0;
    std::memcpy(&boundBits, &bound, sizeof(boundBits));
    const auto expectAgreement = [&](uint32_t bits)
    {
        const float cosine = FromBits(bits);
        const Vector3 direction(Math::Sqrt(1.0f - cosine * cosine), 0.0f, cosine);
        float angle = 0.0f;
        const bool isInArcByAngle = WeaponBank::IsInArc(direction, bank, &angle);
        EXPECT_EQ(isInArcByAngle, Math::ACos(cosine) <= WeaponBank::ARC_HALF_ANGLE) << "cosine " << cosine;
        EXPECT_EQ(WeaponBank::IsInArc(direction, bank), isInArcByAngle) << "cosine " << cosine;
        return WeaponBank::IsInArc(direction, bank) == isInArcByAngle;
    };
    for (uint32_t bits = boundBits - 65536; bits <= boundBits + 65536; ++bits)
    {
        ASSERT_TRUE(expectAgreement(bits));
    }
    const uint32_t oneBits = 0x3F800000u;
    for (uint32_t bits = 1; bits <= oneBits; bits += 1024)
    {
        ASSERT_TRUE(expectAgreement(bits));
    }
    ASSERT_TRUE(expectAgreement(oneBits));
}

struct ArcCase
{
    const char* name;
    Vector3 direction;
    bool isInArc;
    // Worked out by hand; only read for a direction in the arc.
    float angle;
};

TEST(WeaponBankTest, ADirectionIsInTheArcUpTo67AndAHalfDegreesFromTheBank)
{
    const Vector3 bank(0.0f, 0.0f, 1.0f);
    const ArcCase cases[] = {
        {"straight ahead", Vector3(0.0f, 0.0f, 1.0f), true, 0.0f},
        {"60 degrees aside", Vector3(0.8660254f, 0.0f, 0.5f), true, 1.0471976f},
        {"67 degrees aside", Vector3(0.92050485f, 0.0f, 0.39073113f), true, 1.1693706f},
        {"68 degrees aside", Vector3(0.92718385f, 0.0f, 0.37460659f), false, 0.0f},
        {"at a right angle", Vector3(1.0f, 0.0f, 0.0f), false, 0.0f},
        {"at a right angle, negative zero", Vector3(0.0f, 1.0f, -0.0f), false, 0.0f},
        {"100 degrees aside", Vector3(0.98480775f, 0.0f, -0.17364818f), false, 0.0f},
        {"straight behind", Vector3(0.0f, 0.0f, -1.0f), false, 0.0f},
    };
    for (const ArcCase& arcCase : cases)
    {
        float angle = -1.0f;
        EXPECT_EQ(WeaponBank::IsInArc(arcCase.direction, bank), arcCase.isInArc) << arcCase.name;
        EXPECT_EQ(WeaponBank::IsInArc(arcCase.direction, bank, &angle), arcCase.isInArc) << arcCase.name;
        if (arcCase.isInArc)
        {
            EXPECT_NEAR(angle, arcCase.angle, 1e-6f) << arcCase.name;
        }
    }
}

// How bank filling chose before: each bank in order asked for its angle, a strictly smaller angle
// taking the target.
int FindNearestArcByAngles(const Vector3& direction, const Vector3 (&bankDirections)[WeaponBank::Count], unsigned banks)
{
    int best = -1;
    float bestAngle = 0.0f;
    for (int bank = 0; bank < WeaponBank::Count; ++bank)
    {
        float angle = 0.0f;
        if ((banks >> bank & 1U) != 0 && WeaponBank::IsInArc(direction, bankDirections[bank], &angle) &&
            (best == -1 || angle < bestAngle))
        {
            best = bank;
            bestAngle = angle;
        }
    }
    return best;
}

// The nearest arc without an arc cosine where one arc alone holds the direction chooses as the
// angles did, for every set of banks: directions all round, and directions a few units in the last
// place either side of the diagonals between two banks (some lifted off their plane), where both
// arcs hold them, their cosines differ and their arc cosines often round to the same angle (the
// earlier bank then keeps it).
TEST(WeaponBankTest, TheNearestArcIsTheOneTheAnglesChoose)
{
    const Matrix33 orientations[] = {
        Matrix33(),
        Matrix33(Vector3(0.6f, 0.0f, -0.8f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.8f, 0.0f, 0.6f)),
    };
    std::mt19937 random(69);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    int cases = 0;
    int tiesOfUnequalCosines = 0;
    for (const Matrix33& orientation : orientations)
    {
        Vector3 bankDirections[WeaponBank::Count];
        for (int bank = 0; bank < WeaponBank::Count; ++bank)
        {
            bankDirections[bank] = WeaponBank::GetDirection(static_cast<WeaponBank::Enum>(bank), orientation);
        }
        std::vector<Vector3> directions;
        for (int i = 0; i < 2000; ++i)
        {
            directions.push_back(Vector3(coordinate(random), coordinate(random), coordinate(random)).GetNormalized());
        }
        for (int first = 0; first < WeaponBank::Count; ++first)
        {
            for (int second = first + 1; second < WeaponBank::Count; ++second)
            {
                if (Vector3::GetDot(bankDirections[first], bankDirections[second]) < -0.5f)
                {
                    // Opposite banks share no direction.
                    continue;
                }
                // Lifted off the plane of the two banks, the diagonal's cosines come down towards the
                // edge of the arcs, where several cosines share one arc cosine.
                const Vector3 lift = Vector3::GetCross(bankDirections[first], bankDirections[second]);
                const Vector3 across = bankDirections[first] - bankDirections[second];
                for (const float height : {0.0f, 1.0f, 1.5f, 1.7f, 1.8f})
                {
                    const Vector3 diagonal =
                        (bankDirections[first] + bankDirections[second] + lift * height).GetNormalized();
                    for (int step = -200; step <= 200; ++step)
                    {
                        directions.push_back((diagonal + across * (static_cast<float>(step) * 1e-8f)).GetNormalized());
                    }
                }
            }
        }
        for (const Vector3& direction : directions)
        {
            for (unsigned banks = 0; banks < 16U; ++banks)
            {
                const int expected = FindNearestArcByAngles(direction, bankDirections, banks);
                ASSERT_EQ(WeaponBank::FindNearestArc(direction, bankDirections, banks), expected)
                    << "direction " << direction.x << " " << direction.y << " " << direction.z << " banks " << banks;
                ++cases;
            }
            float angles[WeaponBank::Count] = {};
            float cosines[WeaponBank::Count] = {};
            for (int bank = 0; bank < WeaponBank::Count; ++bank)
            {
                cosines[bank] = Vector3::GetClampedDot(direction, bankDirections[bank]);
                float angle = 0.0f;
                const bool isInArc = WeaponBank::IsInArc(direction, bankDirections[bank], &angle);
                angles[bank] = isInArc ? angle : -1.0f;
            }
            for (int a = 0; a < WeaponBank::Count; ++a)
            {
                for (int b = a + 1; b < WeaponBank::Count; ++b)
                {
                    tiesOfUnequalCosines += angles[a] >= 0.0f && angles[a] == angles[b] && cosines[a] != cosines[b];
                }
            }
        }
    }
    EXPECT_GT(cases, 100000);
    // The sweep meets the case that tells angles from cosines.
    EXPECT_GT(tiesOfUnequalCosines, 0);
}

} // namespace
} // namespace Yarv
