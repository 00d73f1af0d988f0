#pragma once

namespace Yarv
{

// A cell of a grid or a position in whole units: column x, row y.
struct Point
{
    int x = 0;
    int y = 0;

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

} // namespace Yarv
