/*
 * Paints on the global painter without a device and checks the recording a pass leaves behind: the
 * order of items, mode changes, full tables, brush states and the developer lists. Paint calls
 * only queue; EndRender draws the queue, so the cases look at entries after the pass has ended and
 * at queue counts before that. PainterPass opens and closes the pass around a scope. All cases
 * share one painter, so state that outlasts a pass, such as the out-of-space report, has to be
 * reset by the case that touches it.
 */
#include "Engine/Window/WindowPainter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Entry = WindowPainterRecording::Entry;

// A pass on the painter's own recording, closed (and the recording kept) at the end of the scope.
class PainterPass
{
public:
    // The default cursor lies outside every area used here, so a brush does not take the look of a
    // hovered one by accident.
    explicit PainterPass(const CursorCoord& cursor = CursorCoord{-100, -100}, bool isButtonHeld = false)
    {
        g_WindowPainter.SetDevice(nullptr);
        g_WindowPainter.BeginRender(cursor, isButtonHeld);
    }
    ~PainterPass()
    {
        // End may have closed the pass already, and some cases never call it, so the destructor
        // ends a pass only while one is open.
        if (g_WindowPainter.IsRendering())
        {
            g_WindowPainter.EndRender();
        }
    }
    // Returns a reference to the painter's own entries, not a copy, so they have to be read before
    // another pass starts on the same painter.
    const std::vector<Entry>& End()
    {
        g_WindowPainter.EndRender();
        return g_WindowPainter.GetRecording().GetEntries();
    }
};

// Each state gets the same pixel box, so a brush has a picture whichever state is chosen for it.
Brush MakeBrush(const wchar_t* name, const Rectangle& box)
{
    Brush brush;
    brush.SetName(name);
    for (int state = 0; state < BrushState::COUNT; ++state)
    {
        brush.SetStatePixelBox(state, box);
    }
    return brush;
}

// Stores the address of the brush. The queue is drawn in EndRender and the entries are read after
// that, so the brush has to outlive the whole pass; passing a temporary would leave the pointer
// dangling.
BrushInfo MakeBrushInfo(const Brush& brush, const Rectangle& area)
{
    BrushInfo info;
    info.pBrush = &brush;
    info.area = area;
    return info;
}

// Keeps the drawing order and skips entries that are neither brush nor text, such as mode changes,
// so the expected lists need not mention them.
std::vector<std::wstring> DrawnBrushNames(const std::vector<Entry>& entries)
{
    std::vector<std::wstring> names;
    for (const Entry& entry : entries)
    {
        if (entry.kind == Entry::Kind::BRUSH)
        {
            names.push_back(entry.pBrush->GetName());
        }
        else if (entry.kind == Entry::Kind::TEXT)
        {
            names.push_back(std::wstring(L"text:") + entry.text.GetText());
        }
    }
    return names;
}

// Layered items of one id queued in a row draw layer by layer; another id starts a run of its own.
TEST(WindowPainterTest, LayeredRunsDrawLayerByLayerAndAnotherIdStartsANewRun)
{
    const Brush back = MakeBrush(L"back", Rectangle(0, 0, 8, 8));
    const Brush front = MakeBrush(L"front", Rectangle(0, 0, 8, 8));
    struct Case
    {
        const char* name;
        int secondId;
        std::vector<std::wstring> expected;
    };
    // Two items of layers back and front are queued. Under one id they form a single run, drawn
    // with both backs before both fronts; with ids 7 and 8 each item is finished before the next
    // begins.
    const Case cases[] = {
        {"same id", 7, {L"back", L"back", L"front", L"front"}},
        {"different ids", 8, {L"back", L"front", L"back", L"front"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PainterPass pass;
        for (int id : {7, c.secondId})
        {
            LayeredItemInfo item;
            item.m_UniqueID = id;
            // A layer holds the index that AddBrushInfo returns for its table entry, so the record
            // has to be added before the layer can refer to it.
            item.AddLayer(LayeredItemInfo::BRUSH, g_WindowPainter.AddBrushInfo(MakeBrushInfo(back, Rectangle())));
            item.AddLayer(LayeredItemInfo::BRUSH, g_WindowPainter.AddBrushInfo(MakeBrushInfo(front, Rectangle())));
            g_WindowPainter.PaintLayeredItem(item);
        }
        EXPECT_EQ(DrawnBrushNames(pass.End()), c.expected);
    }
}

// The device switches between 2D primitives and the font batch only when the kind of item changes.
TEST(WindowPainterTest, TheDeviceModeChangesOnlyWithTheKindOfItem)
{
    const Brush brush = MakeBrush(L"panel", Rectangle(0, 0, 8, 8));
    PainterPass pass;
    g_WindowPainter.PaintBrush(MakeBrushInfo(brush, Rectangle(0, 0, 8, 8)));
    g_WindowPainter.PaintRectangle(Rectangle(0, 0, 4, 4), Color(1, 1, 1, 1), PaintBlend::NORMAL);
    FontTextInfo text;
    text.text = L"Hello";
    text.fontId = 1;
    g_WindowPainter.PaintText(text);
    g_WindowPainter.PaintText(text);
    g_WindowPainter.PaintRectangle(Rectangle(0, 0, 4, 4), Color(1, 1, 1, 1), PaintBlend::ADDITIVE);
    std::vector<WindowPainterDevice::Mode> modes;
    for (const Entry& entry : pass.End())
    {
        if (entry.kind == Entry::Kind::MODE)
        {
            modes.push_back(entry.mode);
        }
    }
    // Five items give three modes: the brush and the plain rectangle share the first, the two
    // texts share the font mode, and the additive rectangle needs a mode of its own although it is
    // a rectangle too.
    EXPECT_EQ(modes, (std::vector<WindowPainterDevice::Mode>{WindowPainterDevice::Mode::PRIM2D,
                                                             WindowPainterDevice::Mode::FONT,
                                                             WindowPainterDevice::Mode::PRIM2D_ADDITIVE}));
}

TEST(WindowPainterTest, AnEmptyTextQueuesNothingAndTakesNoTableEntry)
{
    PainterPass pass;
    FontTextInfo text;
    text.fontId = 1;
    g_WindowPainter.PaintText(text);
    // The queue is still empty after PaintText, and adding the record directly yields -1 as the
    // index. The text "x" then gets index 0, which shows that the empty one used up no place.
    EXPECT_EQ(g_WindowPainter.GetQueuedItemCount(), 0);
    EXPECT_EQ(g_WindowPainter.AddFontTextInfo(text), -1);
    text.text = L"x";
    EXPECT_EQ(g_WindowPainter.AddFontTextInfo(text), 0);
}

// Ten additive brushes fit; the eleventh is dropped with the one warning of the program's run, and a
// later overflow of another table warns no more.
TEST(WindowPainterTest, AFullTableDropsTheItemWithOneWarningPerRun)
{
    const Brush brush = MakeBrush(L"glow", Rectangle(0, 0, 8, 8));
    // The report outlasts a pass, so an overflow in an earlier case would otherwise already count
    // here.
    g_WindowPainter.ResetOutOfSpaceReport();
    PainterPass pass;
    for (int i = 0; i < WindowPainter::MAX_BRUSHES_ADDITIVE; ++i)
    {
        EXPECT_EQ(g_WindowPainter.AddBrushAdditiveInfo(MakeBrushInfo(brush, Rectangle())), i);
    }
    EXPECT_FALSE(g_WindowPainter.HasReportedOutOfSpace());
    EXPECT_EQ(g_WindowPainter.AddBrushAdditiveInfo(MakeBrushInfo(brush, Rectangle())), -1);
    EXPECT_TRUE(g_WindowPainter.HasReportedOutOfSpace());
    // The loop runs once more than the table has places, so the last line is dropped. The queue
    // holds just the lines, as the brush records above were put in their table without being
    // painted.
    for (int i = 0; i <= WindowPainter::MAX_LINES; ++i)
    {
        const float points[2][2] = {{0, 0}, {1, 1}};
        g_WindowPainter.PaintLine(Color(1, 1, 1, 1), points, 2);
    }
    EXPECT_EQ(g_WindowPainter.GetQueuedItemCount(), WindowPainter::MAX_LINES);
    pass.End();
    // Puts the report back, so a later case starts without this overflow on record.
    g_WindowPainter.ResetOutOfSpaceReport();
}

// The look of a brush record is chosen when the queue is drawn, from the pass's cursor: pressed
// only strictly inside the area while the button is held.
TEST(WindowPainterTest, TheBrushStateComesFromTheCursorOfThePass)
{
    const Brush brush = MakeBrush(L"button", Rectangle(0, 0, 8, 8));
    struct Case
    {
        const char* name;
        CursorCoord cursor;
        bool isHeld;
        bool isEnabled;
        bool isFocused;
        int state;
    };
    // The area spans 10 to 20 both ways. A cursor at (15, 15) is inside it, but (10, 15) lies on
    // the left edge and leaves the brush normal even with the button held. Being disabled
    // outweighs both the held cursor and the focus.
    const Case cases[] = {
        {"held inside", {15, 15}, true, true, false, BrushState::PRESSED},
        {"over", {15, 15}, false, true, false, BrushState::CURSOR_OVER},
        {"held on the edge", {10, 15}, true, true, false, BrushState::NORMAL},
        {"focused, cursor away", {50, 50}, false, true, true, BrushState::FOCUSED},
        {"disabled under a held cursor", {15, 15}, true, false, true, BrushState::DISABLED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PainterPass pass(c.cursor, c.isHeld);
        BrushInfo info = MakeBrushInfo(brush, Rectangle(10, 10, 20, 20));
        info.isEnabled = c.isEnabled;
        info.isFocused = c.isFocused;
        g_WindowPainter.PaintBrush(info);
        const std::vector<Entry>& entries = pass.End();
        // Without this check the loop below would pass on a recording that holds no brush at all.
        ASSERT_EQ(g_WindowPainter.GetRecording().CountOf(Entry::Kind::BRUSH), 1);
        for (const Entry& entry : entries)
        {
            if (entry.kind == Entry::Kind::BRUSH)
            {
                EXPECT_EQ(entry.state, c.state);
            }
        }
    }
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// Copies out the texts alone, so the lists can be compared without their colours.
std::vector<std::wstring> Lines(const DebugTextRender::StringInfoVector& list)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < list.Size(); ++i)
    {
        lines.push_back(list[i].text.GetText());
    }
    return lines;
}

// The developer lists: every drawn brush with its state, area and picture, and those whose area
// strictly holds the cursor on the second list as well.
TEST(WindowPainterTest, TheDeveloperListsNameEveryDrawnBrushAndThoseUnderTheCursor)
{
    const Brush button = MakeBrush(L"button", Rectangle(2, 4, 18, 12));
    const Brush icon = MakeBrush(L"icon", Rectangle(0, 0, 8, 8));
    DebugTextRender::StringInfoVector underCursor;
    DebugTextRender::StringInfoVector rendered;
    g_WindowPainter.SetDevice(nullptr);
    // The cursor at (30, 30) is well inside the first brush's area, 10 to 50 by 20 to 60, and the
    // button is held, so that brush is pressed. It is also the top left corner of the icon's area,
    // which does not count as inside, so the icon stays normal and off the cursor list.
    g_WindowPainter.BeginRender(CursorCoord{30, 30}, true, &underCursor, &rendered);
    g_WindowPainter.PaintBrush(MakeBrushInfo(button, Rectangle(10, 20, 50, 60)));
    g_WindowPainter.PaintBrush(MakeBrushInfo(icon, Rectangle(30, 30, 40, 40)));
    g_WindowPainter.EndRender();
    // Areas and pictures are printed as left, top, width and height: the rectangle 10,20,50,60
    // becomes 10,20,40,40, and the pixel box 2,4,18,12 becomes 2,4,16,8.
    EXPECT_EQ(Lines(underCursor), (std::vector<std::wstring>{L"button(Pressed) Area[10,20,40,40] Tex[2,4,16,8]"}));
    EXPECT_EQ(Lines(rendered), (std::vector<std::wstring>{L"button(Pressed) Area[10,20,40,40] Tex[2,4,16,8]",
                                                          L"icon(Normal) Area[30,30,10,10] Tex[0,0,8,8]"}));

    // A pass without lists writes none.
    underCursor.Clear();
    g_WindowPainter.BeginRender(CursorCoord{30, 30}, false);
    g_WindowPainter.PaintBrush(MakeBrushInfo(button, Rectangle(10, 20, 50, 60)));
    g_WindowPainter.EndRender();
    EXPECT_EQ(underCursor.Size(), 0);
}

} // namespace
} // namespace Yarv
