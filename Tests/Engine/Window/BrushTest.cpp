/*
 * Checks where a brush puts its picture on screen, which texture coordinates it uses, and how
 * brushes are found by name and set up from a layout. Drawing goes to a sink that records the
 * parts instead of rendering them, so expected rectangles can be compared as plain numbers. The
 * lookup and layout tests go through the systems held by the global core, so they change state
 * that outlives them and clear it at their end.
 */
#include "Engine/Window/Brush.h"
#include "Engine/Core/Core.h"
#include "Engine/Window/BrushSystem.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

// Keeps a copy of each part in drawing order, so the parts can be examined after Draw has
// returned.
class PartRecorder : public BrushPartSink
{
public:
    void DrawBrushPart(const BrushPart& part) override { parts.push_back(part); }
    std::vector<BrushPart> parts;
};

// Has the equality that comparing whole vectors needs; the stream operator below lets gtest print
// the numbers when a comparison fails.
struct Area
{
    int left;
    int top;
    int right;
    int bottom;
    bool operator==(const Area& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

std::ostream& operator<<(std::ostream& stream, const Area& area)
{
    return stream << "(" << area.left << "," << area.top << "," << area.right << "," << area.bottom << ")";
}

// Draws in the normal state and reduces the parts to their rectangles. The order is kept, so a
// test comparing the result also fixes the drawing order.
std::vector<Area> DrawAreas(const Brush& brush, const Rectangle& area, int drawType)
{
    PartRecorder recorder;
    brush.Draw(area, BrushState::NORMAL, drawType, Color(1, 1, 1, 1), 0.0f, false, 0.0f, recorder);
    std::vector<Area> areas;
    for (const BrushPart& part : recorder.parts)
    {
        areas.push_back(Area{part.area.m_Left, part.area.m_Top, part.area.m_Right, part.area.m_Bottom});
    }
    return areas;
}

// A 16 x 16 picture with 4-pixel stretch margins all round.
Brush MakeFramedBrush()
{
    Brush brush;
    brush.SetName(L"frame");
    Brush::Margins margins;
    margins.left = 4;
    margins.right = 4;
    margins.top = 4;
    margins.bottom = 4;
    brush.SetStretchMargins(margins);
    for (int state = 0; state < BrushState::COUNT; ++state)
    {
        brush.SetStatePixelBox(state, Rectangle(0, 0, 16, 16));
    }
    return brush;
}

// The parts in drawing order: the left column, the right column, the top and bottom edges, then
// the centre; corners keep their size, edges stretch along their length.
TEST(BrushTest, DrawTypesPlaceTheirPartsAsWorkedOutByHand)
{
    const Brush frame = MakeFramedBrush();
    struct Case
    {
        const char* name;
        Rectangle area;
        int drawType;
        std::vector<Area> expected;
    };
    // Centring takes half the spare space, rounded down here: a 16-pixel picture in 41 x 21 pixels
    // starts 12 across and 2 down, at (112, 102). In 10 pixels the spare space is -6, so the
    // picture starts at -3 and sticks out on both sides. The horizontal type keeps the height of
    // 16 and centres it in 40, giving 12 to 28. The narrow nine-part case needs 4 + 1 + 4 = 9
    // pixels, so its right column runs to 9, past the area's edge at 5.
    const Case cases[] = {
        {"nine-part both ways",
         Rectangle(100, 100, 140, 120),
         BrushDrawType::NINE_PART,
         {{100, 100, 104, 104},
          {100, 116, 104, 120},
          {100, 104, 104, 116},
          {136, 100, 140, 104},
          {136, 116, 140, 120},
          {136, 104, 140, 116},
          {104, 100, 136, 104},
          {104, 116, 136, 120},
          {104, 104, 136, 116}}},
        {"nine-part never narrower than its margins and a pixel",
         Rectangle(0, 0, 5, 20),
         BrushDrawType::NINE_PART,
         {{0, 0, 4, 4},
          {0, 16, 4, 20},
          {0, 4, 4, 16},
          {5, 0, 9, 4},
          {5, 16, 9, 20},
          {5, 4, 9, 16},
          {4, 0, 5, 4},
          {4, 16, 5, 20},
          {4, 4, 5, 16}}},
        {"stretched across, natural height centred",
         Rectangle(0, 0, 40, 40),
         BrushDrawType::NINE_PART_HORIZONTAL,
         {{0, 12, 4, 16},
          {0, 24, 4, 28},
          {0, 16, 4, 24},
          {36, 12, 40, 16},
          {36, 24, 40, 28},
          {36, 16, 40, 24},
          {4, 12, 36, 16},
          {4, 24, 36, 28},
          {4, 16, 36, 24}}},
        {"natural size centred", Rectangle(100, 100, 141, 121), BrushDrawType::NATURAL, {{112, 102, 128, 118}}},
        {"natural size in a smaller area", Rectangle(0, 0, 10, 10), BrushDrawType::NATURAL, {{-3, -3, 13, 13}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawAreas(frame, c.area, c.drawType), c.expected);
    }
}

TEST(BrushTest, TilesRepeatFromTheTopLeftAndTheLastIsCutAtTheEdge)
{
    Brush tile;
    for (int state = 0; state < BrushState::COUNT; ++state)
    {
        tile.SetStatePixelBox(state, Rectangle(0, 0, 10, 10));
    }
    // 25 pixels across take two whole tiles and 5 pixels of a third; 14 down take one whole row
    // and 4 pixels of the next. The six parts come row by row.
    EXPECT_EQ(
        DrawAreas(tile, Rectangle(0, 0, 25, 14), BrushDrawType::TILED),
        (std::vector<Area>{
            {0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 25, 10}, {0, 10, 10, 14}, {10, 10, 20, 14}, {20, 10, 25, 14}}));
}

TEST(BrushTest, MirroredTypesSwapTheirTextureCoordinatesInPlace)
{
    const Brush frame = MakeFramedBrush();
    struct Case
    {
        int drawType;
        float u0;
        float v0;
    };
    // Without a texture a quad spans the whole of it: mirroring swaps 0 and 1.
    const Case cases[] = {
        {BrushDrawType::NATURAL, 0.0f, 0.0f},
        {BrushDrawType::NATURAL_MIRROR_X, 1.0f, 0.0f},
        {BrushDrawType::NATURAL_MIRROR_Y, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drawType);
        PartRecorder recorder;
        frame.Draw(Rectangle(0, 0, 16, 16), BrushState::NORMAL, c.drawType, Color(1, 1, 1, 1), 0.0f, false, 0.0f,
                   recorder);
        ASSERT_EQ(recorder.parts.size(), 1u);
        // Corner 0 is the left top one, so mirroring across turns its u from 0 to 1 and mirroring
        // down does the same to its v.
        EXPECT_EQ(recorder.parts[0].quad.u[0], c.u0);
        EXPECT_EQ(recorder.parts[0].quad.v[0], c.v0);
    }
}

TEST(BrushTest, QuadsArePixelBoxesOverTheTextureSize)
{
    // The arguments are left, top, right and bottom in pixels, then the texture's width and
    // height. Corner 0 becomes 16/128 and 32/256, and the opposite corner 2 becomes 48/128 and
    // 64/256.
    const BrushQuad quad = BrushQuad::FromPixels(16, 32, 48, 64, 128, 256);
    EXPECT_FLOAT_EQ(quad.u[0], 0.125f);
    EXPECT_FLOAT_EQ(quad.v[0], 0.125f);
    EXPECT_FLOAT_EQ(quad.u[2], 0.375f);
    EXPECT_FLOAT_EQ(quad.v[2], 0.25f);
}

TEST(BrushTest, ContentAreaAndOuterAreaUndoEachOther)
{
    Brush brush;
    Brush::Margins margins;
    // Four different margins, so that a mix-up of two sides shows: left 10 + 6 = 16, top 20 + 3 =
    // 23, right 110 - 5 = 105, bottom 50 - 2 = 48.
    margins.left = 6;
    margins.right = 5;
    margins.top = 3;
    margins.bottom = 2;
    brush.SetContentMargins(margins);
    const Rectangle content = brush.GetContentArea(Rectangle(10, 20, 110, 50));
    EXPECT_EQ(content.m_Left, 16);
    EXPECT_EQ(content.m_Top, 23);
    EXPECT_EQ(content.m_Right, 105);
    EXPECT_EQ(content.m_Bottom, 48);
    const Rectangle outer = brush.GetOuterArea(content);
    EXPECT_EQ(outer.m_Left, 10);
    EXPECT_EQ(outer.m_Bottom, 50);
}

// A reference asked before the brush exists reports once per change of the brush system, then
// finds the brush after the next change.
TEST(BrushTest, AReferenceLooksItsBrushUpAgainOnlyAfterTheBrushSystemChanged)
{
    BrushSystem& brushes = g_Core.GetBrushSystem();
    const BrushRef reference(L"LateBrush");
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(reference.GetBrush(), nullptr);
        // The failed lookup is remembered while the brush system stays unchanged, so this second
        // call adds no report.
        EXPECT_EQ(reference.GetBrush(), nullptr);
        EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"Failed to find brush: LateBrush\r\n"}));
    }
    std::vector<Brush> set(1);
    set[0].SetName(L"LateBrush");
    // Adding a set counts as a change, so the same reference searches again and now finds the
    // brush.
    brushes.AddBrushSet(L"Late.brushes", std::move(set));
    const Brush* pBrush = reference.GetBrush();
    ASSERT_NE(pBrush, nullptr);
    EXPECT_STREQ(pBrush->GetName(), L"LateBrush");
    brushes.ShutDown();
}

} // namespace
} // namespace Yarv

#include "Engine/Archive/FileArchive.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Window/BrushLayout.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"

namespace Yarv
{
namespace
{

// Hands its brushes to a layout, which asks for their number and then for each by index. The
// vector gets its full size in the constructor and must not grow during setup, because the
// pointers given out lead into it.
class BrushVector : public SetupBrushCallback
{
public:
    explicit BrushVector(int count) : brushes(static_cast<size_t>(count)) {}
    ~BrushVector() override
    {
        for (Brush& brush : brushes)
        {
            brush.ReleaseTextures();
        }
    }
    int GetNumBrushesToSetup() override { return static_cast<int>(brushes.size()); }
    Brush* GetBrushToSetup(int index) override { return &brushes[static_cast<size_t>(index)]; }
    std::vector<Brush> brushes;
};

// A layout read from its file cuts one texture into a grid, row by row, and gives every brush the
// same picture in all five states.
TEST(BrushLayoutTest, BrushesTakeTheGridsPicturesRowByRow)
{
    DataFileSystem& data = g_Core.GetDataFileSystem();
    data.Clear();
    data.Setup();
    Testing::ArchiveFile file("Grid.brushlayout");
    file.SetBody("textureName \"WindowSkin.png\"\nstartTopLeft [ 4 , 8 ]\nwidth 16\nheight 12\nrowItemCount 2\n"
                 "horizontalStride 20\nverticalStride 30\n");
    BrushLayout layout;
    FileArchive* pArchive = file.OpenForRead();
    ASSERT_NE(pArchive, nullptr);
    layout.Load(*pArchive);
    file.Close();

    BrushVector grid(5);
    layout.Setup(grid);
    // Brush i sits in column i % 2 and row i / 2, at left 4 + 20 * column and top 8 + 30 * row.
    // Brush 3 starts at (24, 38); brush 4 opens a third row at (4, 68), which it leaves half
    // filled.
    const Rectangle expected[] = {Rectangle(4, 8, 20, 20), Rectangle(24, 8, 40, 20), Rectangle(4, 38, 20, 50),
                                  Rectangle(24, 38, 40, 50), Rectangle(4, 68, 20, 80)};
    for (int i = 0; i < 5; ++i)
    {
        const Brush& brush = grid.brushes[static_cast<size_t>(i)];
        for (int state = 0; state < BrushState::COUNT; ++state)
        {
            SCOPED_TRACE(testing::Message() << "brush " << i << " state " << state);
            const Rectangle& box = brush.GetStateArea(state);
            EXPECT_EQ(box.m_Left, expected[i].m_Left);
            EXPECT_EQ(box.m_Top, expected[i].m_Top);
            EXPECT_EQ(box.m_Right, expected[i].m_Right);
            EXPECT_EQ(box.m_Bottom, expected[i].m_Bottom);
            // Needed beside the next check, which would also pass if no brush had a texture at
            // all.
            EXPECT_NE(brush.GetStateTexture(state), nullptr);
            EXPECT_EQ(brush.GetStateTexture(state), grid.brushes[0].GetStateTexture(BrushState::NORMAL));
        }
    }
    data.Clear();
}

} // namespace
} // namespace Yarv
