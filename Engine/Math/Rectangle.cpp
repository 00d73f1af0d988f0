/*
 * Tests whether one rectangle with inclusive edges holds or meets another, from corner and edge
 * comparisons alone.
 */
#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/Rectangle.h"

namespace Yarv
{

bool Rectangle::Contains(const Rectangle& inner, const Rectangle& outer)
{
    return outer.IsPointInside(inner.m_Left, inner.m_Top) && outer.IsPointInside(inner.m_Right, inner.m_Top) &&
           outer.IsPointInside(inner.m_Left, inner.m_Bottom) && outer.IsPointInside(inner.m_Right, inner.m_Bottom);
}

bool Rectangle::Intersects(const Rectangle& a, const Rectangle& b)
{
    // The comparisons are strict: with a.m_Right 10, a b.m_Left of 10 still meets, 11 does not.
    if (a.m_Right < b.m_Left || a.m_Left > b.m_Right || a.m_Bottom < b.m_Top || a.m_Top > b.m_Bottom)
    {
        return false;
    }
    return true;
}

} // namespace Yarv
