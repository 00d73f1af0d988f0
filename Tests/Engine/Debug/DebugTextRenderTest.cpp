#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Prim2D.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using DebugTextRenderTest = Testing::RenderTest;

} // namespace

// The white and coloured adds format twice: the second pass only turns "%%" into "%", and leaves a
// percent sign that came from data as it is.
TEST(DebugTextListTest, LinesAreFormattedTwice)
{
    DebugTextRender::StringInfoVector list;
    DebugTextRender::AddWhiteString(list, L"%d%%", 5);
    DebugTextRender::AddWhiteString(list, L"%s", L"100%% sure");
    DebugTextRender::AddColoredString(list, Color(NAMED_COLOR_RED), L"%s", L"50% off %d");
    DebugTextRender::AddString(list, Color(NAMED_COLOR_YELLOW), Color(NAMED_COLOR_BLACK), L"%d%%", 7);
    ASSERT_EQ(list.Size(), 4);
    EXPECT_STREQ(list[0].text.GetText(), L"5%");
    EXPECT_STREQ(list[1].text.GetText(), L"100% sure");
    EXPECT_STREQ(list[2].text.GetText(), L"50% off %d");
    EXPECT_STREQ(list[3].text.GetText(), L"7%");
    EXPECT_EQ(list[0].textColor, Color(NAMED_COLOR_WHITE));
    EXPECT_EQ(list[0].backColor, Color(0, 0, 0, 0));
    EXPECT_EQ(list[2].textColor, Color(NAMED_COLOR_RED));
    EXPECT_EQ(list[3].backColor, Color(NAMED_COLOR_BLACK));
}

TEST(DebugTextListTest, AlignedLinesSplitAtTheFirstColon)
{
    const struct
    {
        const wchar_t* text;
        bool isSplit;
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"Speed: 12", true, L"Speed", L" 12"},
        {L"Time: 12:30", true, L"Time", L" 12:30"},
        {L"No colon here", true, L"No colon here", L""},
        {L"Speed: 12", false, L"Speed: 12", L""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.text);
        FixedString<256> name;
        FixedString<256> value;
        DebugTextRender::SplitLine(test.text, test.isSplit, L':', name, value);
        EXPECT_STREQ(name.GetText(), test.name);
        EXPECT_STREQ(value.GetText(), test.value);
    }
}

TEST_F(DebugTextRenderTest, BlocksArePlacedByTheirAlignment)
{
    const int width = g_Core.GetScreenWidth();
    const int height = g_Core.GetScreenHeight();
    const struct
    {
        int alignment;
        int left;
        int top;
    } cases[] = {
        {DebugTextRender::ALIGN_TOP_LEFT, 10, 20},
        {DebugTextRender::ALIGN_RIGHT, width - 10 - 100, 20},
        {DebugTextRender::ALIGN_CENTER, width / 2 + 10 - 100, 20},
        {DebugTextRender::ALIGN_BOTTOM, 10, height - 20 - 3 * 16},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.alignment);
        int left = -1;
        int top = -1;
        DebugTextRender::PlaceBlock(10, 20, test.alignment, 100, 3, 16, left, top);
        EXPECT_EQ(left, test.left);
        EXPECT_EQ(top, test.top);
    }
    Testing::ExpectedReports reports;
    int left = -1;
    int top = -1;
    DebugTextRender::PlaceBlock(10, 20, 4, 100, 3, 16, left, top);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

// An empty list draws only its frame: 4 pixels high around the position.
TEST_F(DebugTextRenderTest, AnEmptyListDrawsItsFrame)
{
    DebugTextRender::RenderList(5, 5, DebugTextRender::StringInfoVector(), DebugTextRender::ALIGN_TOP_LEFT);
    ASSERT_EQ(GetDevice().GetDrawLog().size(), 1u);
    // The box and the four bands of its border.
    EXPECT_EQ(GetDevice().GetDrawLog()[0].primitiveCount, 10);
    const Prim2D::Vertex* pBox = g_Prim2D.GetWrittenVertices();
    EXPECT_EQ(pBox[0].x, 2.5f);
    EXPECT_EQ(pBox[0].y, 2.5f);
    EXPECT_EQ(pBox[2].x, 6.5f);
    EXPECT_EQ(pBox[2].y, 6.5f);
    EXPECT_EQ(pBox[0].diffuse, 0xCC000000u);
}

// The frame-rate line: the frame, the line's background and its text.
TEST_F(DebugTextRenderTest, TheFrameRateLine)
{
    g_Core.RenderFpsText();
    const std::vector<Platform::GfxDrawRecord>& log = GetDevice().GetDrawLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].effectName, "Prim2D.fx");
    EXPECT_EQ(log[2].effectName, "TransformedNoLight.fx");
    // "FPS: 0.00" has eight characters that draw and a blank that does not, each with its shadow.
    EXPECT_EQ(log[2].primitiveCount, 8 * 3 * 2);
}

} // namespace Yarv
