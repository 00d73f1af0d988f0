#include "Engine/Render/Color.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(ColorTest, NamedColors)
{
    EXPECT_EQ(Color(NAMED_COLOR_BLACK), Color(0, 0, 0, 1));
    EXPECT_EQ(Color(NAMED_COLOR_GREEN), Color(0, 0.5f, 0, 1));
    EXPECT_EQ(Color(NAMED_COLOR_IVORY), Color(1, 1, 0.94f, 1));
    EXPECT_EQ(Color(NAMED_COLOR_LIGHT_GREY), Color(0.83f, 0.83f, 0.83f, 1));
    EXPECT_EQ(Color(NAMED_COLOR_RED), Color(1, 0, 0, 1));
    EXPECT_EQ(Color(NAMED_COLOR_WHITE, 0.5f), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(Color(NAMED_COLOR_YELLOW), Color(1, 1, 0, 1));

    Testing::ExpectedReports reports;
    EXPECT_EQ(Color(static_cast<NamedColor>(8)), Color(0, 0, 0, 1));
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST(ColorTest, ToARGBAndHexString)
{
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
    EXPECT_EQ(color.ToARGB(), 0x23456789u);

    const Color before(0.25f, 0.5f, 0.75f, 1.0f);
    const wchar_t* const invalid[] = {L"", L"   ", L"zz", L"0x", L"-", nullptr};
    for (const wchar_t* text : invalid)
    {
        color = before;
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

    // A colour survives the text form.
    color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    Color copy;
    EXPECT_TRUE(Color::Read(copy, color.ToHexString()));
    EXPECT_EQ(copy.ToARGB(), color.ToARGB());
}

} // namespace Yarv
