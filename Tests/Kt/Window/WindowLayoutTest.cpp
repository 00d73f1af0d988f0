/*
 * These tests cover three things: layout files read into defs through WindowDefs, the place a
 * window or button takes from its parent, and what a button paints. The layout tests write small
 * text files into a data tree, register counting defs and windows, and compare what was read and
 * how often. One test reads the shipped data through the core's global systems instead, so it
 * starts and stops them itself. The button tests paint one frame without a device and read the
 * result back from the painter's recording.
 */
#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowImplForKt.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A def that reads one number and remembers how often it was read.
class CountingDef : public WindowDef
{
public:
    void Load(Archive& archive) override
    {
        // A layout without this key leaves the value alone, yet the load below still counts. That
        // is how a file without the key is told from a file that was not found.
        archive.ReadInt(L"value", value);
        ++loads;
    }
    // No layout written here holds -1, so finding it means that nothing was read.
    int value = -1;
    int loads = 0;
};

// A window that counts how often its layout was applied again.
class RefreshedWindow : public Window
{
public:
    RefreshedWindow() : Window(L"refreshed") {}
    void OnRectChanged() override { ++refreshes; }
    int refreshes = 0;
};

class WindowLayoutTest : public Testing::DataTreeTest
{
protected:
    // The body follows a UTF-8 byte-order mark and a "TXT" line. The escape \xBF ends at the T
    // only because T is no hex digit; a header starting with A to F would be swallowed into it.
    void WriteLayout(const std::string& name, const std::string& body)
    {
        WriteFile("dev/DataSource/Window/" + name + ".window", "\xEF\xBB\xBFTXT\r\n" + body);
    }
};

// Three defs are registered but two entries are counted, since "Panel" and "panel" are different
// names. The two files also need a file system that tells case apart, or the second write would
// replace the first.
TEST_F(WindowLayoutTest, WindowsOfOneFileShareAnEntryAndReloadInRegistrationOrder)
{
    WriteLayout("Panel", "value 7\r\n");
    WriteLayout("panel", "value 9\r\n");
    SetupSearchPath();
    WindowDefs defs;
    CountingDef first;
    CountingDef second;
    CountingDef lowerCase;
    CountingDef windowless;
    RefreshedWindow window;
    defs.Register(first, &window, L"Panel");
    defs.Register(second, nullptr, L"Panel");
    defs.Register(lowerCase, nullptr, L"panel");
    EXPECT_EQ(defs.GetFileCount(), 2);
    EXPECT_EQ(first.value, 7);
    EXPECT_EQ(lowerCase.value, 9);
    // Registering the def already applied the layout to its window once, before any reload.
    EXPECT_EQ(window.refreshes, 1);

    WriteLayout("Panel", "value 8\r\n");
    // Index 0 is "Panel", the first name registered. Both of its defs are read again, so the
    // second reaches two loads, while the def of "panel" stays at one.
    defs.ReloadFile(0);
    EXPECT_EQ(first.value, 8);
    EXPECT_EQ(second.value, 8);
    EXPECT_EQ(second.loads, 2);
    EXPECT_EQ(lowerCase.loads, 1);
    EXPECT_EQ(window.refreshes, 2);

    // The last def of a file takes its entry with it; later entries move up.
    defs.Unregister(first);
    defs.Unregister(second);
    EXPECT_EQ(defs.GetFileCount(), 1);
    EXPECT_STREQ(defs.GetFileName(0), L"panel");
    defs.Unregister(lowerCase);
    {
        // This def was never registered, so taking it out raises an assertion. The scope records
        // that box, which would otherwise fail the test.
        Testing::ExpectedReports reports;
        defs.Unregister(windowless);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"foundWindowDef"}));
    }
}

// A missing layout keeps the def's defaults; a layout without a key keeps that key's value.
TEST_F(WindowLayoutTest, AMissingLayoutOrKeyLeavesTheDefWithWhatItHad)
{
    WriteLayout("Broken", "unrelated 5\r\n");
    SetupSearchPath();
    WindowDefs defs;
    CountingDef missing;
    CountingDef broken;
    {
        // Boxes raised by these two registrations are recorded here instead of failing the test.
        Testing::ExpectedReports reports;
        defs.Register(missing, nullptr, L"Nowhere");
        defs.Register(broken, nullptr, L"Broken");
    }
    EXPECT_EQ(missing.value, -1);
    EXPECT_EQ(missing.loads, 0);
    EXPECT_EQ(broken.value, -1);
    EXPECT_EQ(broken.loads, 1);
    // Both defs are destroyed before the WindowDefs declared above them, so they are taken out
    // while they still exist.
    defs.Unregister(missing);
    defs.Unregister(broken);
}

// The child's area 10,20..110,50 is added to the parent's corner 200,300, which gives
// 210,320..310,350. Once SetPosition has placed the child, it no longer follows the parent.
TEST(ScreenWindowTest, AnAreaIsAnOffsetInsideTheParentUntilCodePlacesTheWindow)
{
    class AreaArchiveWindow : public ScreenWindow
    {
    public:
        AreaArchiveWindow() : ScreenWindow(L"child") { m_Area = Rectangle(10, 20, 110, 50); }
    };
    Window parent(L"parent");
    parent.SetRect(Rectangle(200, 300, 800, 700));
    AreaArchiveWindow child;
    parent.AddChild(&child);
    EXPECT_EQ(child.GetRect().m_Left, 210);
    EXPECT_EQ(child.GetRect().m_Top, 320);
    EXPECT_EQ(child.GetRect().m_Right, 310);
    EXPECT_EQ(child.GetRect().m_Bottom, 350);
    child.SetPosition(Point{0, 0});
    parent.SetRect(Rectangle(0, 0, 100, 100));
    // With the position and the parent both at 0,0, the left edge is the area's own 10;
    // FollowsParent shows that the tie is gone.
    EXPECT_EQ(child.GetRect().m_Left, 10);
    EXPECT_FALSE(child.FollowsParent());
    parent.RemoveChild(&child);
}

// The game's shipped look: the common layout reads, and every brush it names is in the brush files.
TEST(WindowImplForKtTest, TheShippedCommonLayoutNamesOnlyShippedBrushes)
{
    // The data files are set up before the brushes, which are read from them, and the end of the
    // test takes both down in reverse order.
    DataFileSystem& data = g_Core.GetDataFileSystem();
    data.Clear();
    data.Setup();
    BrushSystem& brushes = g_Core.GetBrushSystem();
    brushes.StartUp();
    {
        // This scope ends before the brushes shut down, so the defs and their brush references are
        // gone by then.
        WindowDefs defs;
        WindowImplForKt impl;
        impl.LoadDefs(defs);
        const WindowImplForKt::ImplDef& def = impl.GetDef();
        EXPECT_GT(def.textEntryDef.caretWidth, 0);
        EXPECT_GT(def.textListDef.scrollBarWidth, 0);
        // Three brushes here and seven from each of the two scroll bars make 17 references to
        // check.
        std::vector<const BrushRef*> references = {&def.textEntryDef.backdropBrush, &def.textListDef.backdropBrush,
                                                   &def.textListDef.itemSelectedBackdropBrush};
        for (const WindowImplForKt::ScrollBarDef* pBar : {&def.horizontalScrollBarDef, &def.verticalScrollBarDef})
        {
            for (const BrushRef* pReference : {&pBar->backdrop, &pBar->thumb, &pBar->thumbDragging, &pBar->thumbOverlay,
                                               &pBar->thumbOverlayDragging, &pBar->beginArrow, &pBar->endArrow})
            {
                references.push_back(pReference);
            }
        }
        for (const BrushRef* pReference : references)
        {
            // The trace puts the brush's name into a failure. An empty reference means the layout
            // named no brush; a null brush means the name was not found.
            SCOPED_TRACE(Testing::ToNarrow(pReference->GetName()));
            EXPECT_FALSE(pReference->IsEmpty());
            EXPECT_NE(pReference->GetBrush(), nullptr);
        }
        // The vertical bar's arrows are as long as its backdrop keeps free at each end.
        const Brush* pBackdrop = impl.GetScrollBarBackdropBrush(1);
        const Brush* pUp = def.verticalScrollBarDef.beginArrow.GetBrush();
        ASSERT_NE(pUp, nullptr);
        const Rectangle& arrowBox = pUp->GetStateArea(BrushState::NORMAL);
        EXPECT_EQ(pBackdrop->GetContentMargins().top, arrowBox.m_Bottom - arrowBox.m_Top);
        EXPECT_NE(brushes.FindBrush(L"BandBox"), nullptr);
        impl.UnloadDefs(defs);
    }
    brushes.ShutDown();
    data.Clear();
}

// ---- Screen buttons ----

class IconButton : public ScreenButton
{
public:
    IconButton(const Brush* pIcon, const wchar_t* text) : ScreenButton(L"button", nullptr), m_pIcon(pIcon), m_Text(text)
    {
    }
    const wchar_t* GetText() const override { return m_Text; }
    const Brush* GetIcon() const override { return m_pIcon; }
    // This member is not yet built while the base constructor runs, so each test fills it
    // afterwards and hands it over through SetSharedInternals.
    ScreenButtonInternals internals{false};

private:
    const Brush* m_pIcon;
    const wchar_t* m_Text;
};

// What one frame painted for a button; an icon state of -1 means that no brush was recorded.
struct DrawnButton
{
    Rectangle iconArea;
    int iconState = -1;
    Rectangle textArea;
    int textAlignment = -1;
};

// Paints a single frame with the button as the root window. If several brushes or texts are
// recorded, the last of each kind wins, so this suits buttons that paint one icon and one text.
DrawnButton DrawButton(IconButton& button, const CursorCoord& cursor, bool isHeld)
{
    // The painter is global, so a device set earlier is dropped before the frame begins.
    g_WindowPainter.SetDevice(nullptr);
    g_WindowPainter.BeginRender(cursor, isHeld);
    Window::Render(&button, cursor);
    g_WindowPainter.EndRender();
    DrawnButton drawn;
    for (const WindowPainterRecording::Entry& entry : g_WindowPainter.GetRecording().GetEntries())
    {
        if (entry.kind == WindowPainterRecording::Entry::Kind::BRUSH)
        {
            drawn.iconArea = entry.area;
            drawn.iconState = entry.state;
        }
        else if (entry.kind == WindowPainterRecording::Entry::Kind::TEXT)
        {
            drawn.textArea = entry.area;
        }
    }
    return drawn;
}

// The button spans 100 to 260. An icon offset of 4 puts the icon's left edge at 104; a text offset
// of 40 ends it at 140, and an offset of 0 lets it run to 260. The cursor at 200 is past the icon
// but inside the button, and the icon still takes the cursor-over state.
TEST(ScreenButtonTest, TheIconSitsBetweenItsOffsetAndTheTextAndTakesTheWholeButtonsState)
{
    Brush icon;
    icon.SetName(L"icon");
    struct Case
    {
        const char* name;
        int iconOffset;
        int textOffset;
        CursorCoord cursor;
        int iconLeft;
        int iconRight;
        int iconState;
    };
    const Case cases[] = {
        {"no text offset: up to the right edge", 4, 0, {500, 500}, 104, 260, BrushState::NORMAL},
        {"between 4 and 40", 4, 40, {500, 500}, 104, 140, BrushState::NORMAL},
        {"cursor over the text part", 4, 40, {200, 110}, 104, 140, BrushState::CURSOR_OVER},
        {"cursor on the left edge counts as outside", 4, 40, {100, 110}, 104, 140, BrushState::NORMAL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IconButton button(&icon, L"Launch");
        button.internals.fontId = FontID::ButtonLabel;
        button.internals.iconOffsetFromLeft = c.iconOffset;
        button.internals.textOffsetFromLeft = c.textOffset;
        button.SetSharedInternals(&button.internals);
        button.SetButtonRect(Rectangle(100, 100, 260, 128));
        const DrawnButton drawn = DrawButton(button, c.cursor, false);
        EXPECT_EQ(drawn.iconArea.m_Left, c.iconLeft);
        EXPECT_EQ(drawn.iconArea.m_Right, c.iconRight);
        EXPECT_EQ(drawn.iconState, c.iconState);
        EXPECT_EQ(drawn.textArea.m_Left, 100 + c.textOffset);
    }
}

// The area's left 10 plus the parent's 100 gives 110. After SetButtonRect the left edge stays 0
// when the parent moves to 300, where a button that still followed would stand at 310.
TEST(ScreenButtonTest, AButtonPlacedByCodeKeepsItsPlaceWhenItsParentMoves)
{
    Window parent(L"parent");
    IconButton button(nullptr, L"Go");
    button.internals.area = Rectangle(10, 10, 50, 30);
    button.SetSharedInternals(&button.internals);
    parent.AddChild(&button);
    parent.SetRect(Rectangle(100, 100, 500, 500));
    EXPECT_EQ(button.GetRect().m_Left, 110);
    button.SetButtonRect(Rectangle(0, 0, 40, 20));
    parent.SetRect(Rectangle(300, 300, 500, 500));
    EXPECT_EQ(button.GetRect().m_Left, 0);
    // The button is destroyed before its parent, so it is detached first.
    parent.RemoveChild(&button);
}

} // namespace
} // namespace Yarv
