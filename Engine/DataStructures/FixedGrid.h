#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

// A table of W columns by H rows held by value: cell (x, y) is cell index y * W + x, so indexes
// run along a row first. Cells are addressed by point or by index; a point outside the grid is
// reported ("IsPointValid( point )") and an access through it yields the scratch element, as a
// bad index does through the cell array (see ScratchElement.h). Never allocates.
template <typename T, int W, int H>
class FixedGrid
{
    static_assert(W > 0 && H > 0, "a grid has at least one column and one row");

public:
    static constexpr int Width() { return W; }
    static constexpr int Height() { return H; }
    static constexpr int Size() { return W * H; }

    static bool IsPointValid(const Point& point) { return point.x >= 0 && point.y >= 0 && point.x < W && point.y < H; }

    // y * W + x, reported when the point lies outside the grid.
    static int GetIndex(const Point& point)
    {
        ASSERT_TEXT(IsPointValid(point), L"IsPointValid( point )");
        return point.y * W + point.x;
    }

    // Division truncates towards zero, so index -1 gives (-1, 0) and W * H gives (0, H): both
    // reported.
    static Point GetPoint(int index)
    {
        const Point point{index % W, index / W};
        ASSERT_TEXT(IsPointValid(point), L"IsPointValid( point )");
        return point;
    }

    T& operator[](int index) { return m_Cells[index]; }
    const T& operator[](int index) const { return m_Cells[index]; }

    T& operator[](const Point& point)
    {
        if (!ValidatePoint(point))
        {
            return GetScratchElement<T>();
        }
        return m_Cells[point.y * W + point.x];
    }

    const T& operator[](const Point& point) const
    {
        if (!ValidatePoint(point))
        {
            return GetScratchElement<T>();
        }
        return m_Cells[point.y * W + point.x];
    }

private:
    // A point outside the grid can still make an index inside it ((W, 0) is cell W): it is
    // refused as a point, not passed on as an index.
    static bool ValidatePoint(const Point& point)
    {
        const bool valid = IsPointValid(point);
        ASSERT_TEXT(valid, L"IsPointValid( point )");
        return valid;
    }

    FixedArray<T, W * H> m_Cells;
};

} // namespace Yarv
