/*
 * Pairs a localized label with an engine text entry placed to its right. The entry is a member
 * attached as a child window, the fonts come from a shared def, and the label's width and text
 * come from this window's own layout block.
 */
#include "Kt/Window/ScreenTextEntry.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

void ScreenTextEntryDef::Load(Archive& archive)
{
    WindowDefRead::ReadFontId(archive, L"labelFontId", labelFontId);
    WindowDefRead::ReadFontId(archive, L"textEntryFontId", textEntryFontId);
}

void ScreenTextEntryDef::Save(Archive&) const
{
    ASSERT(false);
}

// The def is kept by reference and must outlive this window.
ScreenTextEntry::ScreenTextEntry(const wchar_t* name, const ScreenTextEntryDef& def, int maxTextLength)
    : ScreenWindow(name), m_Def(def), m_TextEntry(L"textEntry")
{
    AddChild(&m_TextEntry);
    m_TextEntry.SetConsumesCursorInput(false);
    m_TextEntry.SetMaxTextLength(maxTextLength);
}

ScreenTextEntry::~ScreenTextEntry()
{
    // Detaches the entry while it still exists, because the base class is destroyed after it.
    RemoveChild(&m_TextEntry);
}

void ScreenTextEntry::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    // The label uses this width at the next draw, the entry when OnRectChanged next runs.
    archive.ReadInt(L"labelWidth", m_LabelWidth);
    WindowDefRead::ReadStringId(archive, L"labelText", m_LabelText.GetText(), 256);
}

void ScreenTextEntry::Save(Archive&) const
{
    ASSERT(false);
}

void ScreenTextEntry::OnRectChanged()
{
    const Rectangle& r = GetRect();
    // The entry gets what the label leaves: a window from 10 to 310 with a label width of 100 puts
    // it at 110 to 310.
    m_TextEntry.SetRect(Rectangle(r.m_Left + m_LabelWidth, r.m_Top, r.m_Right, r.m_Bottom));
}

void ScreenTextEntry::Render(const CursorCoord&)
{
    // Set at each draw, so the entry picks up a font id that was loaded into the shared def after
    // construction.
    m_TextEntry.SetFontId(m_Def.textEntryFontId);
    const Rectangle& r = GetRect();
    const Rectangle label(r.m_Left, r.m_Top, r.m_Left + m_LabelWidth, r.m_Bottom);
    const wchar_t* text = WindowDefRead::GetLocalizedText(m_LabelText);
    // Without a text the label is skipped, but its space stays reserved.
    if (text != nullptr)
    {
        FontTextInfo info;
        info.text = text;
        info.area = label;
        info.color = GetAlphaColor();
        info.fontId = m_Def.labelFontId;
        info.format.horizontalAlignment = TextFormat::H_LEFT;
        info.format.verticalAlignment = TextFormat::V_CENTER;
        info.format.isNoClip = 0;
        g_WindowPainter.PaintText(info);
    }
    PaintFocusFrameIfEnabled(r, Color(1.0f, 1.0f, 1.0f, 1.0f), 1);
    PaintFocusFrameIfEnabled(label, Color(0.0f, 1.0f, 0.0f, 1.0f), 1);
}

} // namespace Yarv
