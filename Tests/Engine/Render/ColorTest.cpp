/*
 * Pins down how Color looks up named colours, cycles through them, blends, and converts to and
 * from packed ARGB and hex text. Lookups and conversions run from tables whose expected values
 * were worked out apart from the code under test. Cases that pass an index outside the range first
 * open an ExpectedReports, then check both the fallback colour and the reports it collected. Text
 * and packed values are checked in both directions, so a change to rounding or byte order in one
 * direction shows up in the other.
 */
#include "Engine/Render/Color.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

// Each channel is the keyword's 0..255 value over 255, rounded to two decimals (worked by hand).
TEST(ColorTest, NamedColorTable)
{
    const struct
    {
        NamedColor name;
        int index;
        const wchar_t* keyword;
        Color color;
    } cases[] = {
        {NAMED_COLOR_ALICE_BLUE, 0, L"AliceBlue", Color(0.94f, 0.97f, 1.0f, 1.0f)},
        {NAMED_COLOR_BLACK, 7, L"Black", Color(0, 0, 0, 1)},
        {NAMED_COLOR_BLUE_VIOLET, 10, L"BlueViolet", Color(0.54f, 0.17f, 0.89f, 1.0f)},
        {NAMED_COLOR_CRIMSON, 18, L"Crimson", Color(0.86f, 0.08f, 0.24f, 1.0f)},
        {NAMED_COLOR_GRAY, 49, L"Gray", Color(0.5f, 0.5f, 0.5f, 1.0f)},
        {NAMED_COLOR_GREEN, 50, L"Green", Color(0, 0.5f, 0, 1)},
        {NAMED_COLOR_IVORY, 56, L"Ivory", Color(1, 1, 0.94f, 1)},
        {NAMED_COLOR_LIGHT_GRAY, 66, L"LightGray", Color(0.83f, 0.83f, 0.83f, 1)},
        {NAMED_COLOR_RED, 112, L"Red", Color(1, 0, 0, 1)},
        {NAMED_COLOR_WHITE, 135, L"White", Color(1, 1, 1, 1)},
        {NAMED_COLOR_YELLOW, 137, L"Yellow", Color(1, 1, 0, 1)},
        {NAMED_COLOR_YELLOW_GREEN, 138, L"YellowGreen", Color(0.6f, 0.8f, 0.2f, 1.0f)},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.index);
        // Fixes the enumerator's number itself, because the cycle test below reaches colours by
        // plain index.
        EXPECT_EQ(static_cast<int>(test.name), test.index);
        EXPECT_STREQ(Color::GetName(test.name), test.keyword);
        EXPECT_EQ(Color(test.name), test.color);
    }
    // The given alpha multiplies the table's.
    EXPECT_EQ(Color(NAMED_COLOR_WHITE, 0.5f), Color(1, 1, 1, 0.5f));
    // The default colour is all zero, alpha included.
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));

    // 139 is one past YellowGreen (138) and -1 is below the first entry. Each gives the all-zero
    // colour and one report, and the 0.5 alpha passed with -1 does not show in the result.
    Testing::ExpectedReports reports;
    EXPECT_EQ(Color(static_cast<NamedColor>(139)), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(static_cast<NamedColor>(-1), 0.5f), Color(0, 0, 0, 0));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(ColorTest, NamedColorCycleLeavesOutTheLastColour)
{
    EXPECT_EQ(Color::GetNamedColorCycled(0), Color(NAMED_COLOR_ALICE_BLUE));
    EXPECT_EQ(Color::GetNamedColorCycled(137), Color(NAMED_COLOR_YELLOW));
    // The cycle length is 138, so index 138 wraps to 0 and YellowGreen is never reached; 138 + 49
    // = 187 likewise lands on 49, Gray.
    EXPECT_EQ(Color::GetNamedColorCycled(138), Color(NAMED_COLOR_ALICE_BLUE));
    EXPECT_EQ(Color::GetNamedColorCycled(138 + 49), Color(NAMED_COLOR_GRAY));

    Testing::ExpectedReports reports;
    // A negative index is not wrapped: it is reported and gives the all-zero colour.
    EXPECT_EQ(Color::GetNamedColorCycled(-1), Color(0, 0, 0, 0));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST(ColorTest, Interpolation)
{
    const Color first(0.0f, 0.0f, 0.0f, 0.0f);
    const Color middle(0.25f, 0.5f, 0.75f, 1.0f);
    const Color last(1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(Color::Lerp3(first, middle, last, 0.5f), middle);
    // Each half of the range is its own blend: 0.25 lies halfway from first to middle (red 0.125),
    // 0.75 halfway from middle to last (red 0.625, alpha back down to 0.5).
    EXPECT_EQ(Color::Lerp3(first, middle, last, 0.25f), Color(0.125f, 0.25f, 0.375f, 0.5f));
    EXPECT_EQ(Color::Lerp3(first, middle, last, 0.75f), Color(0.625f, 0.75f, 0.875f, 0.5f));
    // Not clamped.
    EXPECT_EQ(Color::Lerp(first, middle, 2.0f), Color(0.5f, 1.0f, 1.5f, 2.0f));
}

TEST(ColorTest, ToARGBAndHexString)
{
    // Channels are clamped to 0..1 before packing, so 2.0 gives FF and -1.0 gives 00. The hex text
    // has no leading zeros: with alpha 0, pure red is "ff0000", not eight digits.
    const struct
    {
        Color color;
        uint32_t argb;
        const wchar_t* hex;
    } cases[] = {
        {Color(1, 0, 0, 1), 0xFFFF0000u, L"ffff0000"},
        {Color(0, 0.5f, 0, 1), 0xFF008000u, L"ff008000"}, // 127.5 + 0.5 truncated
        {Color(2.0f, -1.0f, 0.0f, 0.0f), 0x00FF0000u, L"ff0000"},
        {Color(0, 0, 1.0f / 255.0f, 0), 0x00000001u, L"1"},
        {Color(0, 0, 0, 0), 0u, L"0"},
        {Color(0.83f, 0.83f, 0.83f, 1), 0xFFD4D4D4u, L"ffd4d4d4"},
        {Color(0.5f, 0.5f, 0.5f, 1), 0xFF808080u, L"ff808080"}, // 0.5 * 255 + 0.5 = 128
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.color.ToARGB(), test.argb);
        EXPECT_STREQ(test.color.ToHexString(), test.hex);
    }
}

TEST(ColorTest, Read)
{
    Color color;
    EXPECT_TRUE(Color::Read(color, L"ff008000"));
    EXPECT_EQ(color, Color(0, 128.0f / 255.0f, 0, 1));
    EXPECT_TRUE(Color::Read(color, L"  0x80FF0000 trailing"));
    EXPECT_EQ(color, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_TRUE(Color::Read(color, L"1"));
    EXPECT_EQ(color.ToARGB(), 1u);
    // More digits than fit: the value wraps to 32 bits, as the C library's conversion does.
    EXPECT_TRUE(Color::Read(color, L"123456789abcdef0123456789"));
    // Only the last eight hex digits remain.
    EXPECT_EQ(color.ToARGB(), 0x23456789u);

    const Color before(0.25f, 0.5f, 0.75f, 1.0f);
    const wchar_t* const invalid[] = {L"", L"   ", L"zz", L"0x", L"-", nullptr};
    for (const wchar_t* text : invalid)
    {
        // Reset for each text, so that a value left by the previous one cannot pass for an
        // untouched output.
        color = before;
        // The null test must come first, as the list ends with a null pointer; an empty text has
        // only its terminator here and goes on to the failing reads.
        if (text != nullptr && text[0] == L'0')
        {
            // "0x" reads the 0 and stops at the x.
            EXPECT_TRUE(Color::Read(color, text));
            EXPECT_EQ(color.ToARGB(), 0u);
            continue;
        }
        EXPECT_FALSE(Color::Read(color, text));
        EXPECT_EQ(color, before);
    }

    // Every ARGB value comes back from a colour.
    for (uint32_t argb : {0u, 1u, 0x80FF0000u, 0xFF008000u, 0x12345678u, 0xFFFFFFFFu, 0x7F7F7F7Fu})
    {
        EXPECT_EQ(Color::FromARGB(argb).ToARGB(), argb);
    }

    // A colour survives the text form.
    color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    Color copy;
    EXPECT_TRUE(Color::Read(copy, color.ToHexString()));
    // Compared as packed values because the text keeps only eight bits per channel; here it is
    // "cc336699".
    EXPECT_EQ(copy.ToARGB(), color.ToARGB());
}

} // namespace Yarv
