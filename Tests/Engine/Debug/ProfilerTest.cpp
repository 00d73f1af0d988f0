#include "Engine/Debug/Profiler.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

std::wstring Pad(const std::wstring& text, size_t width)
{
    return text + std::wstring(width > text.size() ? width - text.size() : 0, L' ');
}

std::vector<std::wstring> GetTexts(const DebugTextRender::StringInfoVector& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.Size(); ++i)
    {
        texts.push_back(list[i].text.GetText());
    }
    return texts;
}

// A profiler of its own with a root, destroyed at the end of the test.
class ProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Profiler.CreateRoot(); }
    void TearDown() override { m_Profiler.DestroyTree(); }

    // A child node with samples of the given ticks (milliseconds here are 1,000,000 ticks).
    ProfilerNode* AddChild(ProfilerNode* pParent, const wchar_t* name, int64_t milliseconds, int calls)
    {
        ProfilerNode* pNode = pParent->FindOrAddChild(name);
        pNode->m_LastWindowMaximum.ticks = milliseconds * 1000000;
        pNode->m_LastWindowMaximum.calls = calls;
        pNode->m_WorstSample = pNode->m_LastWindowMaximum;
        return pNode;
    }

    Profiler m_Profiler;
};

// The first frame completes a window, then every hundredth: the window's maximum becomes the last
// window's there; the worst sample keeps the largest ever.
TEST_F(ProfilerTest, WindowsOfAHundredFrames)
{
    ProfilerNode* pNode = m_Profiler.GetRoot()->FindOrAddChild(L"Update");
    const int64_t samples[] = {5, 9, 3};
    for (int frame = 0; frame < 201; ++frame)
    {
        pNode->m_FrameSample.ticks = samples[frame % 3] + (frame >= 100 ? 100 : 0);
        pNode->m_FrameSample.calls = 1;
        m_Profiler.Tick();
        if (frame == 0)
        {
            EXPECT_EQ(pNode->m_LastWindowMaximum.ticks, 5);
        }
        if (frame == 99)
        {
            EXPECT_EQ(pNode->m_LastWindowMaximum.ticks, 5);
            EXPECT_EQ(pNode->m_WindowMaximum.ticks, 9);
        }
        if (frame == 100)
        {
            // Frame 100's own sample (9 + 100) counts in the window that it closes.
            EXPECT_EQ(pNode->m_LastWindowMaximum.ticks, 109);
        }
        EXPECT_EQ(pNode->m_FrameSample.ticks, 0);
    }
    EXPECT_EQ(pNode->m_WorstSample.ticks, 109);
    EXPECT_EQ(m_Profiler.GetFrameCounter(), 201);
}

// Measurements open nodes on first use under the current one and go back to it when they end.
TEST_F(ProfilerTest, ScopesMakeNodesAndCountCalls)
{
    m_Profiler.BeginScope(L"Frame");
    m_Profiler.BeginScope(L"Draw");
    EXPECT_FALSE(m_Profiler.IsRoot());
    m_Profiler.EndScope();
    m_Profiler.BeginScope(L"Draw");
    m_Profiler.EndScope();
    m_Profiler.EndScope();
    EXPECT_TRUE(m_Profiler.IsRoot());
    ProfilerNode* pFrame = m_Profiler.GetRoot()->GetChild(0);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetChildCount(), 1);
    EXPECT_EQ(pFrame->GetChild(0)->m_FrameSample.calls, 2);
    // The count the card shows: nodes below the root's children.
    EXPECT_EQ(m_Profiler.GetRoot()->recursiveChildrenCount, 1);
}

TEST_F(ProfilerTest, TheCardShowsOneLevel)
{
    ProfilerCard card;
    card.SetShown(true);
    // Only the root: the title, the header, an empty line and an empty worst-times block.
    {
        DebugTextRender::StringInfoVector list;
        card.ShowNodeForTesting(m_Profiler.GetRoot());
        card.BuildLines(list);
        // "%-4d nodes%-34s", then the header's "time(%%)" made "time(%)" by the second pass.
        const std::wstring header = Pad(L"0", 4) + L" " + Pad(L"nodes", 5 + 34) + L" time(ms) time(%) callCount";
        EXPECT_EQ(GetTexts(list), (std::vector<std::wstring>{header, L"", L"", L"Worst Times", L""}));
        EXPECT_EQ(list[0].textColor, Color(NAMED_COLOR_IVORY));
    }

    ProfilerNode* pRoot = m_Profiler.GetRoot();
    pRoot->m_LastWindowMaximum.ticks = 100 * 1000000;
    pRoot->m_LastWindowMaximum.calls = 4;
    ProfilerNode* pUpdate = AddChild(pRoot, L"Update", 50, 4);
    AddChild(pRoot, L"Render", 51, 2);
    AddChild(pRoot, L"Sound", 20, 8);
    AddChild(pRoot, L"Input", 21, 0);
    AddChild(pUpdate, L"Galaxy", 30, 1);
    DebugTextRender::StringInfoVector list;
    card.BuildLines(list);
    const std::vector<std::wstring> texts = GetTexts(list);
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[2],
              L"[a] " + Pad(L"Update", 40) + L" " + Pad(L"50", 8) + L" " + Pad(L"50", 8) + L" " + Pad(L"1.0", 8));
    EXPECT_EQ(texts[3],
              L"    " + Pad(L"Render", 40) + L" " + Pad(L"51", 8) + L" " + Pad(L"51", 8) + L" " + Pad(L"0.5", 8));
    // Exactly 0.5 is yellow, above it red; exactly 0.2 is white, above it yellow.
    EXPECT_EQ(list[2].textColor, Color(NAMED_COLOR_YELLOW));
    EXPECT_EQ(list[3].textColor, Color(NAMED_COLOR_RED));
    EXPECT_EQ(list[4].textColor, Color(NAMED_COLOR_WHITE));
    EXPECT_EQ(list[5].textColor, Color(NAMED_COLOR_YELLOW));
    // Worst first.
    EXPECT_EQ(texts[9], L"51    ms   2 call(s) [Render]");
    EXPECT_EQ(texts[12], L"20    ms   8 call(s) [Sound]");

    // Into a child with children by its key, back by ','.
    card.OnCharacter(L'b');
    EXPECT_EQ(card.GetShownNode(), pRoot);
    card.OnCharacter(L'a');
    EXPECT_EQ(card.GetShownNode(), pUpdate);
    KeyboardEventInfo comma(Key::CHARCODE, L',', 0);
    EXPECT_TRUE(card.OnKeyboardEvent(comma));
    EXPECT_EQ(card.GetShownNode(), pRoot);
    card.ForgetNodes();
}

// Six worst times at most, then "...": also when there are exactly six.
TEST_F(ProfilerTest, SixWorstTimesAtMost)
{
    int milliseconds = 1;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F"})
    {
        AddChild(m_Profiler.GetRoot(), name, milliseconds++, 1);
    }
    ProfilerCard card;
    card.ShowNodeForTesting(m_Profiler.GetRoot());
    DebugTextRender::StringInfoVector list;
    card.BuildLines(list);
    EXPECT_EQ(GetTexts(list).back(), L"...");
    EXPECT_EQ(list.Size(), 2 + 6 + 3 + 6 + 1);
    EXPECT_EQ(GetTexts(list)[11], Pad(L"6", 6) + L"ms   1 call(s) [F]");
    card.ForgetNodes();
}

TEST(DebugKeyTableTest, KeysAndPositions)
{
    const DebugKeyTable keys;
    EXPECT_EQ(keys.KeyForIndex(0), L'a');
    EXPECT_EQ(keys.KeyForIndex(26), L'A');
    EXPECT_EQ(keys.KeyForIndex(61), L'9');
    EXPECT_EQ(keys.KeyForIndex(62), L' ');
    EXPECT_EQ(keys.IndexForKey(L'Z'), 51);
    EXPECT_EQ(keys.IndexForKey(L','), -1);
}

TEST(ProfilerRootTest, DestroyingATreeCountsItsNodesDown)
{
    Profiler profiler;
    profiler.CreateRoot();
    ProfilerNode* pA = profiler.GetRoot()->FindOrAddChild(L"A");
    pA->FindOrAddChild(L"B")->FindOrAddChild(L"C");
    EXPECT_EQ(profiler.GetRoot()->recursiveChildrenCount, 2);
    EXPECT_EQ(pA->recursiveChildrenCount, 1);
    profiler.DestroyTree();
    EXPECT_EQ(profiler.GetRoot(), nullptr);
    EXPECT_EQ(Profiler::TicksToMilliseconds(2500000), 2);
    EXPECT_EQ(Profiler::TicksToMilliseconds(-2500000), -2);
}

} // namespace

} // namespace Yarv
