/*
 * Implements the placing of layout windows: the loaded area is an offset, and it is added either
 * to the parent's corner or to an origin that code supplies.
 */
#include "Kt/Window/ScreenWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowPainter.h"

namespace Yarv
{

Rectangle OffsetArea(const Rectangle& area, int x, int y)
{
    // Moves both corners alike, so the size is kept: (10, 20, 110, 60) moved by (5, 5) gives (15,
    // 25, 115, 65).
    return Rectangle(area.m_Left + x, area.m_Top + y, area.m_Right + x, area.m_Bottom + y);
}

void PaintBrushStretched(const Window& window, const Brush* pBrush, const Rectangle& area)
{
    if (pBrush == nullptr)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    info.color = window.GetAlphaColor();
    info.drawType = BrushDrawType::NINE_PART;
    g_WindowPainter.PaintBrush(info);
}

void ScreenWindow::Load(Archive& archive)
{
    archive.ReadRect(L"area", m_Area);
}

void ScreenWindow::Save(Archive& archive) const
{
    archive.WriteRect(L"area", m_Area);
}

void ScreenWindow::SetPosition(const Point& origin)
{
    // Cleared for good, so later changes of the parent's rectangle leave this window where it was
    // put.
    m_FollowsParent = false;
    SetRect(OffsetArea(m_Area, origin.x, origin.y));
}

void ScreenWindow::OnParentRectChanged()
{
    if (m_FollowsParent && HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        SetRect(OffsetArea(m_Area, parent.m_Left, parent.m_Top));
    }
}

} // namespace Yarv
