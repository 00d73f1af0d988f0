#include "Kt/Entity/Support/WeaponBank.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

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

} // namespace
} // namespace Yarv
