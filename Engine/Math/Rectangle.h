#pragma once

namespace Yarv
{

// An integer rectangle of the user interface with inclusive edges.
class Rectangle
{
public:
    int m_Left;
    int m_Top;
    int m_Right;
    int m_Bottom;

    Rectangle() : m_Left(0), m_Top(0), m_Right(0), m_Bottom(0) {}
    Rectangle(int left, int top, int right, int bottom) : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom) {}

    bool IsPointInside(int x, int y) const { return m_Left <= x && x <= m_Right && m_Top <= y && y <= m_Bottom; }

    // Every corner of inner lies inside outer, edges included.
    static bool Contains(const Rectangle& inner, const Rectangle& outer);
    // False only when one lies wholly to one side of the other; touching edges intersect.
    static bool Intersects(const Rectangle& a, const Rectangle& b);
};

} // namespace Yarv
