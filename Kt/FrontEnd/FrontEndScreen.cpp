/*
 * Shows, hides and places a front-end screen. Show and Hide act only on a real change of
 * visibility: they set the new state first and then call OnShown or OnHidden, so a repeated call
 * does not start or stop the screen's work twice. The rectangle comes from the parent through
 * LayoutRect whenever the parent's rectangle changes.
 */
#include "Kt/FrontEnd/FrontEndScreen.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Sound/SoundSystem.h"
#include "Kt/Core/Game.h"

#include <algorithm>

namespace Yarv
{

FrontEndScreen::FrontEndScreen(const wchar_t* name, FrontEnd& frontEnd) : Window(name), m_FrontEnd(frontEnd)
{
    SetFocusParent(this);
    SetCallback(this);
    SetConsumesCursorInput(false);
}

FrontEndScreen::~FrontEndScreen()
{
    RemoveAllChildren();
}

void FrontEndScreen::PlayOpenSound()
{
    g_SoundSystem.PlayUISound(UISoundType::WindowOpen);
}

void FrontEndScreen::Show()
{
    if (!IsVisible())
    {
        SetIsVisible(true);
        OnShown();
    }
}

void FrontEndScreen::Hide()
{
    if (IsVisible())
    {
        SetIsVisible(false);
        OnHidden();
    }
}

Rectangle FrontEndScreen::LayoutRect(int mode, const Rectangle& parent)
{
    const int width = parent.m_Right - parent.m_Left;
    const int height = parent.m_Bottom - parent.m_Top;
    switch (mode)
    {
        case 0:
        {
            // In a 1280 x 1024 parent the box starts at (128, 128). In an 800 x 600 parent both
            // differences are negative, so max holds the corner at 0 and the box runs over the
            // right and bottom edges.
            const int left = std::max(0, (width - LAYOUT_WIDTH) / 2);
            const int top = std::max(0, (height - LAYOUT_HEIGHT) / 2);
            return Rectangle(left, top, left + LAYOUT_WIDTH, top + LAYOUT_HEIGHT);
        }
        case 1:
        {
            const int left = parent.m_Left + width / 2 - LAYOUT_WIDTH / 2;
            return Rectangle(left, parent.m_Top, left + LAYOUT_WIDTH, parent.m_Top + LAYOUT_HEIGHT);
        }
        case 2:
            return parent;
        default:
            return Rectangle(0, 0, 0, 0);
    }
}

void FrontEndScreen::OnParentRectChanged()
{
    // A screen without a parent collapses to the empty rectangle.
    SetRect(HasParent() ? LayoutRect(m_LayoutMode, GetParent()->GetRect()) : Rectangle(0, 0, 0, 0));
}

void FrontEndScreen::PostRender(const CursorCoord&)
{
    if (g_Game.IsSimulationStarted())
    {
        return;
    }
    const Rectangle& main = g_MainWindow.GetRect();
    PaintText(VERSION_TEXT, Rectangle(main.m_Left, main.m_Bottom - 24, main.m_Right - 8, main.m_Bottom - 4),
              TextFormat::H_RIGHT, true, FontID::Debugger, ApplyAlpha(Color(NAMED_COLOR_WHITE)));
}

void FrontEndScreen::Load(Archive&)
{
    ASSERT(false);
}

} // namespace Yarv
