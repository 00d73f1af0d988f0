/*
 * Loads a label's area and font, places it relative to its parent, and draws the text its callback
 * returns. The callback is asked for text and colour at each draw, so nothing needs to tell the
 * label about a change. FixedTextScreenLabel answers as its own callback with a localized string.
 */
#include "Kt/Window/ScreenLabel.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

void ScreenLabelInternals::Load(Archive& archive)
{
    archive.ReadRect(L"area", area);
    WindowDefRead::ReadFontId(archive, L"fontId", fontId);
}

void ScreenLabelInternals::Save(Archive&) const
{
    ASSERT(false);
}

Color ScreenLabelCallback::GetTextColor(const ScreenLabel& label) const
{
    // Owners that don't override this get the label's own colour.
    return label.GetAlphaColor();
}

void ScreenLabel::Load(Archive& archive)
{
    m_OwnInternals.Load(archive);
}

void ScreenLabel::Save(Archive&) const
{
    ASSERT(false);
}

void ScreenLabel::SetPosition(const Point& origin)
{
    SetRect(OffsetArea(GetInternals().area, origin.x, origin.y));
    // Ends the following of the parent for good; later parent moves no longer touch the rectangle.
    m_FollowsParent = false;
}

void ScreenLabel::OnParentRectChanged()
{
    if (m_FollowsParent && HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        SetRect(OffsetArea(GetInternals().area, parent.m_Left, parent.m_Top));
    }
}

void ScreenLabel::Render(const CursorCoord&)
{
    const wchar_t* text = m_pCallback != nullptr ? m_pCallback->GetText(*this) : nullptr;
    if (text != nullptr)
    {
        // A non-null text implies a callback, so m_pCallback can be used here without another
        // check.
        PaintText(text, GetRect(), TextFormat::H_LEFT, false, GetInternals().fontId, m_pCallback->GetTextColor(*this));
    }
    PaintFocusFrameIfEnabled(GetRect(), Color(1.0f, 191.0f / 255.0f, 204.0f / 255.0f, 1.0f), 1);
}

void FixedTextScreenLabel::Load(Archive& archive)
{
    ScreenLabel::Load(archive);
    WindowDefRead::ReadStringId(archive, L"text", m_Text.GetText(), 256);
}

const wchar_t* FixedTextScreenLabel::GetText(const ScreenLabel& label) const
{
    ASSERT(&label == this);
    return WindowDefRead::GetLocalizedText(m_Text);
}

} // namespace Yarv
