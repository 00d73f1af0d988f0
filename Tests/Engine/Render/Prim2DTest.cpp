#include "Engine/Render/Prim2D.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

using Prim2DTest = Testing::RenderTest;

struct Corner
{
    float x;
    float y;
};

// The corners of the rectangle the flush wrote at the index, as they went to the device.
std::vector<Corner> GetCorners(int rectangle)
{
    const Prim2D::Vertex* pVertices = g_Prim2D.GetWrittenVertices() + rectangle * 4;
    std::vector<Corner> corners;
    for (int i = 0; i < 4; ++i)
    {
        corners.push_back(Corner{pVertices[i].x, pVertices[i].y});
    }
    return corners;
}

bool operator==(const Corner& a, const Corner& b)
{
    return a.x == b.x && a.y == b.y;
}

std::ostream& operator<<(std::ostream& stream, const Corner& corner)
{
    return stream << "(" << corner.x << ", " << corner.y << ")";
}

// A graph whose heights come from a table of steps.
class StepGenerator : public Prim2D::LineCoordGenerator
{
public:
    StepGenerator(float offset, bool hasData, float (*pHeight)(float))
        : m_Offset(offset), m_HasData(hasData), m_pHeight(pHeight)
    {
    }
    float GetXPercStartOffset() const override { return m_Offset; }
    bool HasData() const override { return m_HasData; }
    float GetYPerc(float xPerc) const override { return m_pHeight(xPerc); }

private:
    float m_Offset;
    bool m_HasData;
    float (*m_pHeight)(float);
};

} // namespace

// Rectangles of one texture go out together: 1000 of them as a draw of 999 and one of 1, with the
// cache's one log line of the run.
TEST_F(Prim2DTest, RectanglesOfOneTextureGoOutInDrawsOfAtMost999)
{
    g_Prim2D.Start();
    for (int i = 0; i < 1000; ++i)
    {
        g_Prim2D.RenderRectangle(Rectangle(i, 0, i + 10, 10), Color(NAMED_COLOR_WHITE));
    }
    g_Prim2D.Stop();
    const std::vector<Platform::GfxDrawRecord>& log = GetDevice().GetDrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].primitiveCount, 999 * 2);
    EXPECT_EQ(log[1].primitiveCount, 2);
    EXPECT_EQ(log[0].effectName, "Prim2D.fx");
    EXPECT_TRUE(log[0].isIndexed);
    // Untextured: the sampler holds nothing.
    EXPECT_EQ(log[0].textureNames, (std::vector<std::string>{""}));

    // Each texture change flushes what was queued before it.
    GetDevice().ClearDrawLog();
    g_Prim2D.Start();
    g_Prim2D.RenderRectangle(Rectangle(0, 0, 1, 1), Color(NAMED_COLOR_RED));
    g_Prim2D.SetTexture(nullptr);
    g_Prim2D.RenderRectangle(Rectangle(0, 0, 1, 1), Color(NAMED_COLOR_RED));
    g_Prim2D.SetTextureIfChanged(nullptr);
    g_Prim2D.RenderRectangle(Rectangle(0, 0, 1, 1), Color(NAMED_COLOR_RED));
    g_Prim2D.Stop();
    EXPECT_EQ(GetDevice().GetDrawLog().size(), 2u);
}

// The corners sit half a pixel before the pixel centres, in the order left-top, right-top,
// right-bottom, left-bottom, with the colour as ARGB; the outline's four bands overlap at the
// corners.
TEST_F(Prim2DTest, RectanglesAndOutlinesWriteTheirCorners)
{
    g_Prim2D.Start();
    g_Prim2D.RenderRectangleOutline(Rectangle(10, 20, 110, 70), 3, Color(0.5f, 0.5f, 0.5f, 1.0f));
    g_Prim2D.Stop();
    ASSERT_EQ(GetDevice().GetDrawLog().size(), 1u);
    EXPECT_EQ(GetDevice().GetDrawLog()[0].primitiveCount, 8);
    EXPECT_EQ(GetCorners(0), (std::vector<Corner>{{9.5f, 19.5f}, {109.5f, 19.5f}, {109.5f, 22.5f}, {9.5f, 22.5f}}));
    EXPECT_EQ(GetCorners(1), (std::vector<Corner>{{106.5f, 19.5f}, {109.5f, 19.5f}, {109.5f, 69.5f}, {106.5f, 69.5f}}));
    EXPECT_EQ(GetCorners(2), (std::vector<Corner>{{9.5f, 66.5f}, {109.5f, 66.5f}, {109.5f, 69.5f}, {9.5f, 69.5f}}));
    EXPECT_EQ(GetCorners(3), (std::vector<Corner>{{9.5f, 19.5f}, {12.5f, 19.5f}, {12.5f, 69.5f}, {9.5f, 69.5f}}));
    const Prim2D::Vertex& first = g_Prim2D.GetWrittenVertices()[0];
    EXPECT_EQ(first.diffuse, 0xFF808080u);
    EXPECT_EQ(first.rhw, 1.0f);
    EXPECT_EQ(first.u, 0.0f);
    EXPECT_EQ(g_Prim2D.GetWrittenVertices()[2].v, 1.0f);
}

// Turned about the centre, the turned offsets truncated toward zero: 30 degrees turn the corner
// offsets (-5, -2), (5, -2), (5, 2), (-5, 2) about (5, 2) into (-3.33, -4.23), (5.33, 0.77),
// (3.33, 4.23), (-5.33, -0.77), so the corners land on (2, -2), (10, 2), (8, 6) and (0, 2).
TEST_F(Prim2DTest, RotatedRectanglesTurnAboutTheirCentre)
{
    g_Prim2D.Start();
    g_Prim2D.RenderRotatedRectangle(Rectangle(0, 0, 10, 4), 0.0f, Color(NAMED_COLOR_WHITE),
                                    Prim2D::GetDefaultTextureCoords(), 0.5235988f);
    g_Prim2D.Stop();
    EXPECT_EQ(GetCorners(0), (std::vector<Corner>{{1.5f, -2.5f}, {9.5f, 1.5f}, {7.5f, 5.5f}, {-0.5f, 1.5f}}));
}

TEST_F(Prim2DTest, GraphLinesKeepOnlyTheSteps)
{
    const Rectangle rect(0, 0, 200, 100);
    Prim2D::LineCoords coords;
    Prim2D::GenerateLineCoords(coords, rect, StepGenerator(0.0f, false, nullptr));
    ASSERT_EQ(coords.Size(), 2);
    EXPECT_EQ(coords[0], (Point{0, 100}));
    EXPECT_EQ(coords[1], (Point{200, 100}));

    // A flat line: the first and the last step, one pixel above the bottom.
    coords.Clear();
    Prim2D::GenerateLineCoords(coords, rect, StepGenerator(0.5f, true, [](float) { return 0.0f; }));
    ASSERT_EQ(coords.Size(), 2);
    EXPECT_EQ(coords[0], (Point{100, 99}));
    EXPECT_EQ(coords[1], (Point{199, 99}));

    // A step at the middle: from 0.25 to 0.75 of the height (25 to 75 pixels).
    coords.Clear();
    Prim2D::GenerateLineCoords(coords, rect,
                               StepGenerator(0.0f, true, [](float x) { return x < 0.5f ? 0.25f : 0.75f; }));
    ASSERT_EQ(coords.Size(), 3);
    EXPECT_EQ(coords[0], (Point{0, 75}));
    EXPECT_EQ(coords[1], (Point{100, 25}));
    EXPECT_EQ(coords[2], (Point{198, 25}));
}

// A viewport is cut to the screen; one wholly off the screen starts nothing (and is not stopped).
TEST_F(Prim2DTest, ViewportChangeCutsToTheScreenAndRestoresTheViewport)
{
    const int width = g_Core.GetScreenWidth();
    const int height = g_Core.GetScreenHeight();
    ASSERT_GT(width, 100);
    {
        ViewportChange change(-10, 20, 50, height + 100);
        EXPECT_EQ(change.GetNewViewport().x, 0u);
        EXPECT_EQ(change.GetNewViewport().width, 50u);
        EXPECT_EQ(change.GetNewViewport().height, static_cast<uint32_t>(height - 20));
        ASSERT_TRUE(change.Start());
        EXPECT_EQ(GetDevice().GetViewport().y, 20u);
        change.Stop();
        EXPECT_EQ(GetDevice().GetViewport().y, 0u);
        EXPECT_EQ(GetDevice().GetViewport().width, static_cast<uint32_t>(width));
    }
    ViewportChange offScreen(width + 10, 0, width + 50, 10);
    EXPECT_EQ(offScreen.GetNewViewport().width, 0u);
    EXPECT_FALSE(offScreen.Start());
}

TEST_F(Prim2DTest, MisuseIsReported)
{
    Testing::ExpectedReports reports;
    g_Prim2D.RenderRectangle(Rectangle(0, 0, 1, 1), Color());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_IsStarted"}));
    g_Prim2D.Start();
    g_Prim2D.BeginLines();
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"! m_IsStarted"}));
    g_Prim2D.EndLines();
    g_Prim2D.Stop();
}

} // namespace Yarv
