#include "Engine/Render/Font/FontSprite.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using FontTest = Testing::RenderTest;

const TextFormat& Shadowed()
{
    return TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 0, 1, 0);
}

const TextFormat& Plain()
{
    return TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 0, 1, 1);
}

} // namespace

// The debug font is DejaVu Sans Mono at 12 pixels: every character advances 7 pixels and a line
// of capitals is 15 pixels high (ascent 12, descent 3).
TEST_F(FontTest, MetricsOfTheDebugFont)
{
    const Font& font = *g_FontSystem.GetFont(FontID::Debugger);
    EXPECT_EQ(font.GetHeight(), 12);
    EXPECT_STREQ(font.GetTypeFaceName(), L"DejaVu Sans Mono");
    EXPECT_EQ(font.GetCachedMaxCharHeight(), 15);
    EXPECT_EQ(font.GetTextWidth(L"x"), 7);
    EXPECT_EQ(font.GetTextWidth(L"hello world"), 77);
    // A trailing blank counts.
    EXPECT_EQ(font.GetTextWidth(L"ab "), font.GetTextWidth(L"ab") + font.GetTextWidth(L" "));
    EXPECT_EQ(font.GetTextWidth(L""), 0);
    // The shadow makes a line one pixel taller.
    EXPECT_EQ(font.GetLineHeight(Shadowed()), 16);
    EXPECT_EQ(font.GetLineHeight(Plain()), 15);
    // Fonts of a proportional face measure their characters apart.
    const Font& label = *g_FontSystem.GetFont(FontID::Label);
    EXPECT_LT(label.GetTextWidth(L"i"), label.GetTextWidth(L"W"));
}

// Wrapping splits at blanks (the blank ends the first line); a text that fits, or whose only
// blank is its last character, stays whole; a word with no blank is cut at the longest part that
// fits. Widths in 7-pixel characters.
TEST_F(FontTest, WrappingSplitsAtBlanks)
{
    const Font& font = *g_FontSystem.GetFont(FontID::Debugger);
    const struct
    {
        const wchar_t* text;
        int width;
        int split;
        int lines;
    } cases[] = {
        {L"hello world", 77, -1, 1},  {L"hello world", 76, 6, 2}, // "hello " and "world"
        {L"hello world", 20, 6, 4},   // the first word overflows; "world" is then cut in twos
        {L"one two three", 56, 8, 2}, // "one two " fits in 8 characters
        {L"one two three", 35, 4, 3}, // "one ", "two ", "three"
        {L"trailing ", 14, -1, 1},    // the only blank is the last character
        {L"abcdefghij", 35, 5, 2},    // no blank: cut at the five characters that fit
        {L"abcdefghij", 3, 1, 10},    // at least one character per line
        {L"line\nfeed", 100, -1, 1},  // a line feed alone never forces a split
        {L"line\nfeed", 35, 5, 2},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.width);
        EXPECT_EQ(font.FindWrapIndex(test.text, test.width), test.split);
        EXPECT_EQ(font.GetTextHeight(test.width, Plain(), test.text), test.lines * 15);
        // The shadow adds one pixel to the whole, not one per line.
        EXPECT_EQ(font.GetTextHeight(test.width, Shadowed(), test.text), test.lines * 15 + 1);
    }
}

// A shadowed text puts a black copy at 0.4 of its alpha two pixels to the lower right and one at
// 0.8 one pixel to the lower right, under the text itself.
TEST_F(FontTest, ShadowedTextDrawsTwoCopiesUnderneath)
{
    const Font& font = *g_FontSystem.GetFont(FontID::Debugger);
    const TextFormat& format = TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 1, 0, 0);
    g_FontSystem.StartRendering();
    font.RenderText(format, Rectangle(10, 20, 300, 60), Color(1.0f, 0.5f, 0.25f, 1.0f), L"A");
    FontSprite* pSprite = g_FontSystem.GetSprite();
    EXPECT_EQ(pSprite->GetQueuedQuadCount(), 3);
    g_FontSystem.StopRendering();
    const Font::DropShadow& shadow = Font::GetStandardDropShadow();
    EXPECT_EQ(shadow.layers[0].color, Color(0, 0, 0, 0.4f));
    EXPECT_EQ(shadow.layers[1].color, Color(0, 0, 0, 0.8f));
    EXPECT_EQ(shadow.layers[0].xOffset, 2);
    EXPECT_EQ(shadow.layers[1].yOffset, 1);
    // All text of the batch goes out in one draw through the unlit effect, with the glyph atlas.
    ASSERT_EQ(GetDevice().GetDrawLog().size(), 1u);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].effectName, "TransformedNoLight.fx");
    EXPECT_EQ(GetDevice().GetDrawLog()[0].primitiveCount, 6);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].textureNames, (std::vector<std::string>{"DejaVu Sans Mono 12"}));
}

// Each font id has its definition file; the names are the ids'.
TEST_F(FontTest, EveryFontIsDefined)
{
    for (int i = 0; i < FontID::Count; ++i)
    {
        const Font& font = *g_FontSystem.GetFont(static_cast<FontID::Enum>(i));
        SCOPED_TRACE(i);
        EXPECT_GT(font.GetHeight(), 0);
        EXPECT_TRUE(font.HasDeviceFont());
        EXPECT_GT(font.GetCachedMaxCharHeight(), font.GetHeight());
    }
    EXPECT_STREQ(FontID::ToString(FontID::GameOverTitle), L"GameOverTitle");
    EXPECT_STREQ(FontID::ToString(FontID::Invalid), L"Invalid");
    Testing::ExpectedReports reports;
    EXPECT_EQ(FontID::ToString(static_cast<FontID::Enum>(34)), nullptr);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

TEST_F(FontTest, DrawingOutsideTheBracketsIsReported)
{
    const Font& font = *g_FontSystem.GetFont(FontID::Debugger);
    Testing::ExpectedReports reports;
    font.RenderText(Plain(), Rectangle(0, 0, 100, 20), Color(NAMED_COLOR_WHITE), L"x");
    g_FontSystem.StartRendering();
    g_FontSystem.StartRendering();
    g_FontSystem.StopRendering();
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_IsRenderingStarted", L"! m_IsRenderingStarted"}));
}

} // namespace Yarv
