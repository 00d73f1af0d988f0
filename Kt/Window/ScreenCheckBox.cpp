/*
 * Draws a check box and turns clicks and keys into toggles, without storing the value itself. Each
 * path that changes the value ends in the callback's Toggle, and Render asks the callback again
 * for the state, so a value changed elsewhere shows at the next draw. BoolSettingCheckBox is its
 * own callback and keeps the value in Settings. Without a callback the box reads as unchecked and
 * input changes nothing.
 */
#include "Kt/Window/ScreenCheckBox.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{
// Check boxes share this id, and each one adds three layers in the same order: backdrop, overlay,
// text.
constexpr int CHECK_BOX_LAYERED_ID = 0xC4EC1;
} // namespace

void ScreenCheckBoxDef::Load(Archive& archive)
{
    archive.ReadInt(L"boxWidth", boxWidth);
    WindowDefRead::ReadFontId(archive, L"textFontId", textFontId);
    archive.ReadInt(L"textLeftOffset", textLeftOffset);
    archive.ReadSingleLine(L"boxBackdrop", boxBackdrop);
    archive.ReadSingleLine(L"boxOverlayWhenOn", boxOverlayWhenOn);
    archive.ReadSingleLine(L"boxOverlayWhenOff", boxOverlayWhenOff);
}

void ScreenCheckBoxDef::Save(Archive&) const
{
    ASSERT(false);
}

void ScreenCheckBox::Load(Archive& archive)
{
    // The area is relative to the parent. Reading it does not move the window; the new area takes
    // effect when OnParentRectChanged next runs.
    archive.ReadRect(L"area", m_Area);
    WindowDefRead::ReadStringId(archive, L"text", m_Text.GetText(), 256);
}

void ScreenCheckBox::Save(Archive& archive) const
{
    // These names must match the ones Load reads. The text is saved as its string id, not as the
    // localized words.
    archive.WriteRect(L"area", m_Area);
    archive.WriteString(L"text", m_Text, 256);
}

void ScreenCheckBox::SetIsChecked(bool value)
{
    // The callback can only flip the value, so the current one is compared first. Setting true on
    // a checked box does nothing, and for a BoolSettingCheckBox that also avoids a needless write
    // of the settings file.
    if (m_pCallback != nullptr && m_pCallback->GetIsChecked(*this) != value)
    {
        m_pCallback->Toggle(*this);
    }
}

void ScreenCheckBox::OnParentRectChanged()
{
    if (HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        SetRect(OffsetArea(m_Area, parent.m_Left, parent.m_Top));
    }
}

bool ScreenCheckBox::OnCursorUp(const CursorCoord&, int)
{
    if (m_pCallback != nullptr)
    {
        m_pCallback->Toggle(*this);
    }
    return true;
}

bool ScreenCheckBox::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    // Without the focus, or for another key, the event is reported as not handled. Enter and Space
    // count as handled even if there is no callback to toggle.
    if (!HasFocus() || (event.GetKey() != Key::ENTER && event.GetKey() != Key::SPACE))
    {
        return false;
    }
    if (m_pCallback != nullptr)
    {
        m_pCallback->Toggle(*this);
    }
    return true;
}

void ScreenCheckBox::AddToFocusWindow()
{
    if (HasParent())
    {
        AddToNearestFocusWindow(GetParent(), this);
    }
}

void ScreenCheckBox::Render(const CursorCoord&)
{
    const Rectangle& r = GetRect();
    // The box takes the full height and boxWidth from the left edge: with m_Left 20 and a width of
    // 16 it spans 20 to 36. m_Def is a reference, so the shared def must outlive the check box.
    const Rectangle box(r.m_Left, r.m_Top, r.m_Left + m_Def.boxWidth, r.m_Bottom);
    BrushInfo base;
    base.area = box;
    base.color = GetAlphaColor();
    base.drawType = BrushDrawType::NATURAL;
    base.isEnabled = IsEnabledInTree();
    base.isFocused = HasFocus();
    LayeredItemInfo item;
    item.m_UniqueID = CHECK_BOX_LAYERED_ID;
    const Brush* pBackdrop = m_Def.boxBackdrop.GetBrush();
    BrushInfo backdrop = base;
    backdrop.pBrush = pBackdrop;
    // A missing brush still adds its layer, with index -1, so that overlay and text keep their
    // places in the item.
    item.AddLayer(LayeredItemInfo::BRUSH, pBackdrop != nullptr ? g_WindowPainter.AddBrushInfo(backdrop) : -1);
    const Brush* pOverlay = GetIsChecked() ? m_Def.boxOverlayWhenOn.GetBrush() : m_Def.boxOverlayWhenOff.GetBrush();
    BrushInfo overlay = base;
    overlay.pBrush = pOverlay;
    item.AddLayer(LayeredItemInfo::BRUSH, pOverlay != nullptr ? g_WindowPainter.AddBrushInfo(overlay) : -1);
    // The text offset counts from the check box's left edge, not from the box's right one, so it
    // has to exceed boxWidth to leave a gap. With m_Left 20 and an offset of 24 the text starts at
    // 44.
    const Rectangle textArea(r.m_Left + m_Def.textLeftOffset, r.m_Top, r.m_Right, r.m_Bottom);
    const wchar_t* text = WindowDefRead::GetLocalizedText(m_Text);
    int textIndex = -1;
    if (text != nullptr)
    {
        FontTextInfo info;
        info.text = text;
        info.area = textArea;
        info.color = GetAlphaColor();
        info.fontId = m_Def.textFontId;
        info.format.horizontalAlignment = TextFormat::H_LEFT;
        info.format.verticalAlignment = TextFormat::V_CENTER;
        info.format.isNoClip = 1;
        info.format.isWrap = 1;
        textIndex = g_WindowPainter.AddFontTextInfo(info);
    }
    item.AddLayer(LayeredItemInfo::FONT_TEXT, textIndex);
    g_WindowPainter.PaintLayeredItem(item);
    PaintFocusFrameIfEnabled(r, Color(1.0f, 1.0f, 1.0f, 1.0f), 1);
    PaintFocusFrameIfEnabled(box, Color(1.0f, 0.0f, 0.0f, 1.0f), 1);
    PaintFocusFrameIfEnabled(textArea, Color(0.0f, 1.0f, 0.0f, 1.0f), 1);
}

bool BoolSettingCheckBox::GetIsChecked(const ScreenCheckBox& checkBox) const
{
    // The object registers itself as callback in its constructor, so another check box arriving
    // here means the wiring is wrong.
    ASSERT_TEXT(&checkBox == this, L"checkBox == this");
    return Settings::GetBool(m_SettingIndex);
}

void BoolSettingCheckBox::Toggle(ScreenCheckBox& checkBox)
{
    ASSERT_TEXT(&checkBox == this, L"checkBox == this");
    Settings::ToggleBool(m_SettingIndex);
    // Saving here covers clicks, keys and SetIsChecked alike, as they all go through Toggle.
    Settings::Save();
}

} // namespace Yarv
