/*
 * Checks a two-dimensional grid that stores its cells row by row: the conversion between points
 * and indexes, cell access by either one, and the lifetime of the cells. Refused access is seen
 * through an ExpectedReports recorder, which must exist before the faulty call. The cell type logs
 * its id on destruction through a static pointer that a test sets and clears.
 */
#include "Engine/DataStructures/FixedGrid.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

struct GridCell
{
    static inline std::vector<int>* s_pDestroyed = nullptr;
    int id = 0;
    ~GridCell()
    {
        if (s_pDestroyed != nullptr)
        {
            s_pDestroyed->push_back(id);
        }
    }
};

} // namespace

TEST(FixedGridTest, PointsAndIndexes)
{
    using Grid = FixedGrid<int, 5, 3>;
    struct Case
    {
        Point point;
        bool valid;
        int index;
    };
    // The index is y * 5 + x, so {4, 2} gives 14. The invalid points still yield that plain result
    // along with one report: {5, 0} gives 5, which is also the index of {0, 1}, so validity cannot
    // be judged from the index.
    const Case cases[] = {
        {{0, 0}, true, 0},  {{4, 2}, true, 14},   {{0, 1}, true, 5},   {{4, 0}, true, 4},
        {{5, 0}, false, 5}, {{0, -1}, false, -5}, {{-1, 2}, false, 9}, {{0, 3}, false, 15},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Grid::IsPointValid(c.point), c.valid) << c.point.x << "," << c.point.y;
        Testing::ExpectedReports reports;
        EXPECT_EQ(Grid::GetIndex(c.point), c.index);
        EXPECT_EQ(reports.GetCount(), c.valid ? 0 : 1);
        if (c.valid)
        {
            EXPECT_EQ(Grid::GetPoint(c.index), c.point);
        }
    }

    Testing::ExpectedReports reports;
    EXPECT_EQ(Grid::GetPoint(15), (Point{0, 3}));
    // Integer division truncates toward zero: -1 / 5 is 0 and -1 % 5 is -1, hence {-1, 0}.
    EXPECT_EQ(Grid::GetPoint(-1), (Point{-1, 0}));
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"IsPointValid( point )", L"IsPointValid( point )"}));
}

TEST(FixedGridTest, Sizes)
{
    using Buttons = FixedGrid<int, 20, 10>;
    EXPECT_EQ(Buttons::Size(), 200);
    EXPECT_EQ(Buttons::Width(), 20);
    EXPECT_EQ(Buttons::Height(), 10);
    EXPECT_EQ(Buttons::GetIndex(Point{19, 9}), 199);
}

TEST(FixedGridTest, CellsByPointAndByIndexAreTheSame)
{
    FixedGrid<int, 5, 3> grid;
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 5; ++x)
        {
            grid[Point{x, y}] = 10 * y + x;
        }
    }
    EXPECT_EQ(grid[7], 12);
    EXPECT_EQ(grid[14], 24);

    // A point outside the grid never reaches a cell, even where its index would.
    Testing::ExpectedReports reports;
    // Its index would be 5, the cell of {0, 1}, which must keep its 10.
    grid[Point{5, 0}] = -1;
    grid[Point{0, 3}] = -1;
    grid[15] = -1;
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"IsPointValid( point )", L"IsPointValid( point )", L"i < MAX_SIZE"}));
    for (int i = 0; i < 15; ++i)
    {
        // Undoes the row layout: index 7 is row 1, column 2, and holds 12.
        EXPECT_EQ(grid[i], 10 * (i / 5) + i % 5);
    }
}

TEST(FixedGridTest, CellsAreDefaultAndDestroyedLastFirst)
{
    std::vector<int> destroyed;
    {
        FixedGrid<GridCell, 2, 2> grid;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(grid[i].id, 0);
            grid[i].id = i;
        }
        // Set after the ids are written, and cleared below while the vector is still alive.
        GridCell::s_pDestroyed = &destroyed;
    }
    GridCell::s_pDestroyed = nullptr;
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1, 0}));
}

} // namespace Yarv
