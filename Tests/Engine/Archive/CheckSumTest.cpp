#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

TEST(CheckSumTest, FletcherSumsOfKnownValues)
{
    std::vector<uint32_t> counting(1000);
    for (uint32_t i = 0; i < 1000; ++i)
    {
        counting[i] = i;
    }
    // Values from an independent implementation; the counting run spans several 360-word blocks.
    struct Case
    {
        const char* name;
        CheckSum actual;
        uint32_t expected;
    };
    const Case cases[] = {
        {"no values", CheckSum::Calculate(nullptr, 0), 0xFFFFFFFFu},
        {"float 1.0", CheckSum::FromFloat(1.0f), 0x3F803F80u},
        {"float 0.0", CheckSum::FromFloat(0.0f), 0xFFFFFFFFu},
        {"float -0.0", CheckSum::FromFloat(-0.0f), 0x80008000u},
        {"double 1.0", CheckSum::FromDouble(1.0), 0x3FF03FF0u},
        {"vector", CheckSum::FromVector3(Vector3(1.0f, -2.5f, 100000.0f)), 0x65A79764u},
        {"identity", CheckSum::FromMatrix33(Matrix33()), 0xB286BE80u},
        {"0 to 999", CheckSum::Calculate(counting.data(), 1000), 0x55E69F33u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.actual.GetBits(), c.expected) << c.name;
    }
}

// A float's sum is the sum of its four bytes taken as one value, whatever its bits: the patterns
// where the words carry into the folds, and a sweep across the range.
TEST(CheckSumTest, AFloatSumsAsItsFourBytes)
{
    std::vector<uint32_t> patterns = {0x00000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0x0000FFFFu, 0xFFFF0001u,
                                      0x0001FFFFu, 0x80000000u, 0x7F800000u, 0x7FC00000u, 0xFFFEFFFFu};
    for (uint32_t bits = 1; bits != 0 && patterns.size() < 20000; bits = bits * 2654435761u + 7u)
    {
        patterns.push_back(bits);
    }
    for (const uint32_t bits : patterns)
    {
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        ASSERT_EQ(CheckSum::FromFloat(value).GetBits(), CheckSum::Calculate(&bits, 1).GetBits()) << std::hex << bits;
    }
}

TEST(CheckSumTest, WideTextSumsItsUtf16CodeUnits)
{
    struct Case
    {
        const wchar_t* text;
        uint32_t expected;
    };
    // U+1F680 is the surrogate pair D83D DE80 on every machine, whatever the width of wchar_t.
    const Case cases[] = {
        {L"", 0},
        {L"Ab", 0x41 + 0x62},
        {L"\u00e9t\u00e9", 0xE9 + 0x74 + 0xE9},
        {L"x\U0001F680", 0x78 + 0xD83D + 0xDE80},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CheckSum::FromString(c.text).GetBits(), c.expected);
    }
    EXPECT_EQ(CheckSum::FromString(nullptr).GetValue(), 0);
}

TEST(CheckSumTest, CompositesWrapAroundAndShowSigned)
{
    CheckSum sum(INT32_MAX);
    sum += 1;
    EXPECT_EQ(sum.GetValue(), INT32_MIN);
    sum += CheckSum(0xFFFFFFFFu) + CheckSum::FromBool(true);
    EXPECT_EQ(sum.GetValue(), INT32_MIN);
    EXPECT_EQ(CheckSum::FromBool(false).GetValue(), 0);
    EXPECT_EQ(CheckSum::FromFloat(1.0f).GetValue(), 1065369472);
}

} // namespace Yarv
