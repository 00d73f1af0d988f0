#include "Kt/Window/HUDWindows/BottomWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Window/Support/HUDSkinBrush.h"

namespace Yarv
{

namespace
{

void PaintSkinBrush(int slot, const Rectangle& area, const Color& color)
{
    const Brush* const pBrush = HUDSkinBrush::GetBrush(slot);
    if (pBrush == nullptr)
    {
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    info.color = color;
    info.drawType = BrushDrawType::NINE_PART;
    g_WindowPainter.PaintBrush(info);
}

} // namespace

BottomWindow::BottomWindow() : Window(L"BottomWindow"), m_UserInputGridWindow(g_UserActionSystem)
{
    AddChild(&m_UserInputGridWindow);
    // Placeholder: the picture window, the six action buttons and the four game event category
    // buttons join here, ahead of the entity info window, with the bottom bar's other windows.
    AddChild(&m_EntityInfoWindow);
}

BottomWindow::~BottomWindow()
{
    RemoveChild(&m_EntityInfoWindow);
    RemoveChild(&m_UserInputGridWindow);
}

void BottomWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void BottomWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

void BottomWindow::Load(Archive& archive)
{
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadBlock(L"userInputGridWindow", m_UserInputGridWindow);
    archive.ReadBlock(L"entityInfoWindow", m_EntityInfoWindow);
    OnParentRectChanged();
}

void BottomWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

void BottomWindow::OnParentRectChanged()
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& parent = GetParent()->GetRect();
    const int left = parent.m_Left + (parent.m_Right - parent.m_Left) / 2 - m_Size.width / 2;
    SetRect(Rectangle(left, parent.m_Bottom - m_Size.height, left + m_Size.width, parent.m_Bottom));
}

void BottomWindow::Render(const CursorCoord&)
{
    PaintSkinBrush(HUDSkinBrushType::BottomWindowBackdrop, GetRect(), GetAlphaColor());
}

void BottomWindow::PostRender(const CursorCoord&)
{
    PaintSkinBrush(HUDSkinBrushType::BottomWindowOverlay, GetRect(), GetAlphaColor());
}

void BottomWindow::RebuildActionGrid()
{
    m_UserInputGridWindow.Rebuild();
}

void BottomWindow::ClickActionGridButton(int column, int row, bool isLeft)
{
    m_UserInputGridWindow.PerformSlotAction(column, row, isLeft);
}

} // namespace Yarv
