/*
 * Combines a text label on the left with an engine scroll bar that fills the rest of the
 * rectangle. The scroll bar is a member attached as a child window, and it holds the value itself.
 * Its position changes come back through OnScrollBarPositionChanged and go on to the owner's
 * callback, if one is set.
 */
#include "Kt/Window/ScreenScrollBar.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/WindowDefRead.h"

#include <algorithm>

namespace Yarv
{

void ScreenScrollBarDef::Load(Archive& archive)
{
    WindowDefRead::ReadFontId(archive, L"labelFontId", labelFontId);
    archive.ReadInt(L"labelWidth", labelWidth);
}

void ScreenScrollBarDef::Save(Archive& archive) const
{
    // The font is written by name rather than by number.
    archive.WriteString(L"labelFontId", FontID::ToString(static_cast<FontID::Enum>(labelFontId)), 256);
    archive.WriteInt(L"labelWidth", labelWidth);
}

ScreenScrollBar::ScreenScrollBar(const wchar_t* name, const ScreenScrollBarDef& def)
    : ScreenWindow(name), m_Def(def), m_ScrollBar(L"scrollBar", ScrollBar::HORIZONTAL)
{
    AddChild(&m_ScrollBar);
    m_ScrollBar.SetCallback(this);
}

ScreenScrollBar::~ScreenScrollBar()
{
    // Members are destroyed before the base class, so without this the window would still list a
    // child that no longer exists.
    RemoveChild(&m_ScrollBar);
}

void ScreenScrollBar::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    WindowDefRead::ReadStringId(archive, L"text", m_Text.GetText(), 256);
}

void ScreenScrollBar::Save(Archive& archive) const
{
    ScreenWindow::Save(archive);
    archive.WriteString(L"text", m_Text, 256);
}

void ScreenScrollBar::SetRange(int minimum, int maximum, int value)
{
    m_ScrollBar.SetRange(minimum, maximum);
    // std::clamp needs minimum not above maximum. A value outside the range is pulled to the
    // nearest end: 130 in 0 to 100 becomes 100.
    m_ScrollBar.SetPosition(std::clamp(value, minimum, maximum));
    m_ScrollBar.SetThumbRange(0);
}

void ScreenScrollBar::OnRectChanged()
{
    const Rectangle& r = GetRect();
    // With m_Left 50 and a label width of 120 the bar starts at 170. A changed label width shows
    // in the bar only after the next rectangle change.
    m_ScrollBar.SetRect(Rectangle(r.m_Left + m_Def.labelWidth, r.m_Top, r.m_Right, r.m_Bottom));
}

void ScreenScrollBar::OnScrollBarPositionChanged(ScrollBar& scrollBar)
{
    ASSERT_TEXT(&scrollBar == &m_ScrollBar, L"_scrollBar == &scrollBar");
    if (m_pCallback != nullptr)
    {
        m_pCallback->OnScreenScrollBarChanged(*this);
    }
}

void ScreenScrollBar::Render(const CursorCoord&)
{
    const Rectangle& r = GetRect();
    const Rectangle label(r.m_Left, r.m_Top, r.m_Left + m_Def.labelWidth, r.m_Bottom);
    // An empty id still asks the string table, as the slider's label always did.
    FontTextInfo info;
    info.text = g_StringSystem.GetString(m_Text);
    info.area = label;
    info.color = GetAlphaColor();
    info.fontId = m_Def.labelFontId;
    info.format.horizontalAlignment = TextFormat::H_LEFT;
    info.format.verticalAlignment = TextFormat::V_CENTER;
    info.format.isNoClip = 0;
    // Paints just the label, clipped to its width; the bar is a window of its own.
    g_WindowPainter.PaintText(info);
    PaintFocusFrameIfEnabled(r, Color(1.0f, 1.0f, 1.0f, 1.0f), 1);
    PaintFocusFrameIfEnabled(label, Color(0.0f, 1.0f, 0.0f, 1.0f), 1);
}

} // namespace Yarv
