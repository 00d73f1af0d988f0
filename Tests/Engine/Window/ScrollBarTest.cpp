#include "Engine/Window/ScrollBar.h"
#include "Tests/Engine/Window/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// The engine's plain look stands in for the game's here: no arrows, the whole bar is track, and the
// shortest thumb is one pixel.
class PositionLog : public ScrollBarCallback
{
public:
    void OnScrollBarPositionChanged(ScrollBar& scrollBar) override { positions.push_back(scrollBar.GetPosition()); }
    std::vector<int> positions;
};

TEST(ScrollBarTest, TheLineStepIsFivePercentOfTheRangeButAtLeastOne)
{
    struct Case
    {
        int maximum;
        int step;
    };
    const Case cases[] = {{10, 1}, {19, 1}, {40, 2}, {1000, 50}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maximum);
        ScrollBar bar(L"bar", ScrollBar::VERTICAL);
        bar.SetRange(0, c.maximum);
        bar.StepForward(false);
        EXPECT_EQ(bar.GetPosition(), c.step);
    }
}

// SetPosition accepts the whole range; every user gesture stops at maximum - thumb range.
TEST(ScrollBarTest, ClicksTheWheelAndKeysNeverPassTheLastPage)
{
    ScrollBar bar(L"bar", ScrollBar::VERTICAL);
    bar.SetRect(Rectangle(0, 0, 16, 200));
    bar.SetRange(0, 100);
    bar.SetThumbRange(20);
    bar.SetWheelStep(30);
    for (int i = 0; i < 10; ++i)
    {
        bar.OnCursorDown(CursorCoord{8, 199}, 0);
        bar.OnAnyCursorUp(CursorCoord{8, 199}, 0);
    }
    EXPECT_EQ(bar.GetPosition(), 80);
    bar.ScrollByDelta(10.0f);
    EXPECT_EQ(bar.GetPosition(), 0);
    bar.ScrollByDelta(-1.9f);
    EXPECT_EQ(bar.GetPosition(), 30);
    bar.ScrollByDelta(-3.0f);
    EXPECT_EQ(bar.GetPosition(), 80);
    bar.SetPosition(100);
    EXPECT_EQ(bar.GetPosition(), 100);
}

TEST(ScrollBarTest, ANewRangeClampsThePositionWithoutTellingTheOwner)
{
    PositionLog log;
    ScrollBar bar(L"bar", ScrollBar::HORIZONTAL);
    bar.SetCallback(&log);
    bar.SetRange(0, 100);
    bar.SetPosition(70);
    bar.SetRange(0, 50);
    EXPECT_EQ(bar.GetPosition(), 50);
    EXPECT_EQ(log.positions, (std::vector<int>{70}));
}

TEST(ScrollBarTest, ABarWithoutAWheelStepStillConsumesTheWheel)
{
    ScrollBar bar(L"bar", ScrollBar::VERTICAL);
    bar.SetRange(0, 100);
    bar.SetPosition(40);
    EXPECT_TRUE(bar.OnScrollWheelMoved(CursorCoord{0, 0}, -2.0f));
    EXPECT_EQ(bar.GetPosition(), 40);
}

// Holding the button on the track pages once, waits 0.4 s, then pages every 0.02 s of the clock,
// at most 11 times a frame; off the pressed part it pauses.
TEST(ScrollBarTest, AHeldTrackRepeatsAfterTheDelayOnTheClock)
{
    Testing::WindowClock clock;
    Testing::WindowClock::Set(0.0);
    ScrollBar bar(L"bar", ScrollBar::VERTICAL);
    bar.SetRect(Rectangle(0, 0, 16, 1000));
    bar.SetRange(0, 100000);
    bar.SetThumbRange(100);
    const CursorCoord farEnd{8, 999};
    bar.OnCursorDown(farEnd, 0);
    EXPECT_EQ(bar.GetPosition(), 100);
    struct Step
    {
        double now;
        CursorCoord cursor;
        int position;
    };
    const Step steps[] = {
        {0.3, farEnd, 100},
        // From the last repeat time (0.3), every 0.02 s up to 0.45: 8 pages.
        {0.45, farEnd, 900},
        // Eleven at most, then the repeat time jumps to now.
        {1.0, farEnd, 2000},
        {1.05, farEnd, 2300},
        // Off the pressed part (at the top) the repetition pauses.
        {2.0, CursorCoord{8, 0}, 2300},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.now);
        Testing::WindowClock::Set(step.now);
        bar.Update(step.cursor);
        EXPECT_EQ(bar.GetPosition(), step.position);
    }
    bar.OnAnyCursorUp(farEnd, 0);
    Testing::WindowClock::Set(3.0);
    bar.Update(farEnd);
    EXPECT_EQ(bar.GetPosition(), 2300);
}

// A dragged thumb moves by whole positions and keeps the fraction the cursor has not made up yet.
TEST(ScrollBarTest, ADraggedThumbKeepsTheRemainderOfAStep)
{
    ScrollBar bar(L"bar", ScrollBar::VERTICAL);
    // A 160-pixel track and a 32-pixel thumb (a fifth of the range): 128 pixels of travel for 8
    // positions.
    bar.SetRect(Rectangle(0, 0, 16, 160));
    bar.SetRange(0, 10);
    bar.SetThumbRange(2);
    bar.OnCursorDown(CursorCoord{8, 0}, 0);
    ASSERT_TRUE(bar.IsDragging());
    struct Step
    {
        int y;
        int position;
        float remainder;
    };
    const Step steps[] = {
        {8, 0, 0.0625f}, {16, 1, 0.0f}, {28, 1, 0.09375f}, {60, 3, 0.09375f}, {0, 0, 0.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.y);
        bar.Update(CursorCoord{8, step.y});
        EXPECT_EQ(bar.GetPosition(), step.position);
        EXPECT_EQ(bar.GetDragRemainder(), step.remainder);
    }
    bar.OnAnyCursorUp(CursorCoord{8, 0}, 0);
    EXPECT_FALSE(bar.IsDragging());
}

TEST(ScrollBarTest, UpAndDownPageOnlyWhileTheBarHasTheFocus)
{
    Window screen(L"screen");
    FocusWindow focus;
    focus.SetFocusParent(&screen);
    ScrollBar bar(L"bar", ScrollBar::VERTICAL);
    bar.SetRange(0, 100);
    bar.SetThumbRange(10);
    EXPECT_FALSE(bar.OnKeyboardEvent(Testing::MakeKey(Key::DOWN)));
    screen.AddChild(&bar);
    EXPECT_TRUE(bar.HasFocus());
    EXPECT_TRUE(bar.OnKeyboardEvent(Testing::MakeKey(Key::DOWN)));
    EXPECT_EQ(bar.GetPosition(), 10);
    EXPECT_TRUE(bar.OnKeyboardEvent(Testing::MakeKey(Key::UP)));
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_FALSE(bar.OnKeyboardEvent(Testing::MakeKey(Key::LEFT)));
    screen.RemoveChild(&bar);
}

} // namespace
} // namespace Yarv
