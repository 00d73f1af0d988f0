/*
 * Loads a push button's layout, places it, and queues its drawing as one item of four layers. The
 * rectangle comes from the layout's area shifted by the parent's corner, until SetButtonRect or
 * SetPosition places the button by hand. Render reads the layout through GetInternals, so a shared
 * layout wins over the button's own, and it asks the subclass for icon, text and their colours.
 * Presses arrive from the engine button, which has this object as its callback, and go on to the
 * owner.
 */
#include "Kt/Window/ScreenButton.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"
#include "Kt/Window/WindowImplForKt.h"

namespace Yarv
{

namespace
{
// Screen buttons queued in a row draw all underlays, then all icons, texts and overlays.
constexpr int SCREEN_BUTTON_LAYERED_ID = 0x5B7701;
} // namespace

void ScreenButtonInternals::Load(Archive& archive)
{
    // A layout shared by several buttons is built with readsArea false and keeps the area it had,
    // since one stored area could not fit them all.
    if (readsArea)
    {
        archive.ReadRect(L"area", area);
    }
    WindowDefRead::ReadFontId(archive, L"fontId", fontId);
    archive.ReadInt(L"iconOffsetFromLeft", iconOffsetFromLeft);
    archive.ReadInt(L"textOffsetFromLeft", textOffsetFromLeft);
    archive.ReadSingleLine(L"underlay", underlay);
    archive.ReadSingleLine(L"overlay", overlay);
}

void ScreenButtonInternals::Save(Archive&) const
{
    // Layouts are read but not written back, so a call here trips the assert.
    ASSERT(false);
}

ScreenButton::ScreenButton(const wchar_t* name, ScreenButtonCallback* pCallback)
    : Button(name, nullptr), m_pCallback(pCallback)
{
    // The base gets a null callback first and this object here, once the ButtonCallback base has
    // been constructed.
    SetButtonCallback(this);
}

void ScreenButton::SetButtonRect(const Rectangle& rect)
{
    SetRect(rect);
    // From now on OnParentRectChanged leaves the rectangle alone. Nothing here sets the flag back,
    // so the button stays where its owner puts it even when the parent moves.
    m_FollowsParent = false;
}

void ScreenButton::SetPosition(const Point& origin)
{
    // The area acts as an offset from the origin: with a left edge of 10 and an origin x of 100
    // the button starts at 110.
    SetRect(OffsetArea(GetInternals().area, origin.x, origin.y));
    m_FollowsParent = false;
}

void ScreenButton::Load(Archive& archive)
{
    // Fills the button's own layout even if a shared one is set; GetInternals goes on returning
    // the shared one until that is set to null.
    m_OwnInternals.Load(archive);
}

void ScreenButton::Save(Archive&) const
{
    ASSERT(false);
}

void ScreenButton::OnParentRectChanged()
{
    if (m_FollowsParent && HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        SetRect(OffsetArea(GetInternals().area, parent.m_Left, parent.m_Top));
    }
}

bool ScreenButton::OnCursorQuery(const CursorCoord&)
{
    // The frame's hover sound plays when the hovered button changes (Game::UpdateWindowCursor).
    g_SoundSystem.SetHoveredWindow(this);
    return true;
}

void ScreenButton::OnButtonPressed(Button&, ButtonPressType::Enum pressType)
{
    // Without an owner callback the press is dropped.
    if (m_pCallback != nullptr)
    {
        m_pCallback->OnScreenButtonPressed(*this, pressType);
    }
}

void ScreenButton::AddToFocusWindow()
{
    if (HasParent())
    {
        AddToNearestFocusWindow(GetParent(), this);
    }
}

void ScreenButton::Render(const CursorCoord& cursor)
{
    const ScreenButtonInternals& a = GetInternals();
    const Rectangle& r = GetRect();
    const bool isEnabled = IsEnabledInTree();
    const bool isFocused = HasFocus();
    // The comparisons are strict, so the edges count as outside: with m_Left at 100, a cursor at x
    // 100 is out and at 101 is in.
    const bool isCursorInside =
        r.m_Left < cursor.x && cursor.x < r.m_Right && r.m_Top < cursor.y && cursor.y < r.m_Bottom;
    // Without the game's implementation (a tool) the buttons have no pressed offset and no
    // disabled colour.
    static const ScreenButtonDef s_NoLook;
    // The cast gives null both for a null pointer and for a def of another type, so either case
    // falls back to s_NoLook.
    const ScreenButtonDef* pLook = dynamic_cast<const ScreenButtonDef*>(WindowImpl::Get().GetScreenButtonDef());
    const ScreenButtonDef& look = pLook != nullptr ? *pLook : s_NoLook;

    BrushInfo base;
    base.color = GetAlphaColor();
    base.drawType = BrushDrawType::NATURAL;
    base.isEnabled = isEnabled;
    base.isFocused = isFocused;
    base.isForceCursorOver = isCursorInside;

    LayeredItemInfo item;
    item.m_UniqueID = SCREEN_BUTTON_LAYERED_ID;
    const Brush* pUnderlay = a.underlay.GetBrush();
    if (pUnderlay != nullptr)
    {
        BrushInfo info = base;
        info.pBrush = pUnderlay;
        info.area = r;
        item.AddLayer(LayeredItemInfo::BRUSH, g_WindowPainter.AddBrushInfo(info));
    }
    else
    {
        // An empty slot keeps the layer order fixed at underlay, icon, text, overlay. If it were
        // skipped, this button's icon would land in the layer where its neighbours have their
        // underlays.
        item.AddLayer(LayeredItemInfo::NOTHING, -1);
    }
    int ox = 0;
    int oy = 0;
    // Just the icon and the text move by this offset; underlay and overlay are drawn at the
    // unshifted rectangle.
    if (isEnabled && g_WindowPainter.IsCursorButtonHeld() && isCursorInside)
    {
        ox = look.offsetWhenPressed.x;
        oy = look.offsetWhenPressed.y;
    }
    const Brush* pIcon = GetIcon();
    if (pIcon != nullptr)
    {
        // The icon ends where the text starts, or at the button's right edge if there is no text
        // offset. With m_Left 100, icon offset 8, text offset 40 and ox 2, the icon spans 110 to
        // 142 and the text starts at 142.
        const int right = (a.textOffsetFromLeft != 0 ? r.m_Left + a.textOffsetFromLeft : r.m_Right) + ox;
        BrushInfo info = base;
        info.pBrush = pIcon;
        info.area = Rectangle(r.m_Left + a.iconOffsetFromLeft + ox, r.m_Top + oy, right, r.m_Bottom + oy);
        info.color = GetIconColor();
        item.AddLayer(LayeredItemInfo::BRUSH, g_WindowPainter.AddBrushInfo(info));
        PaintFocusFrameIfEnabled(info.area, Color(0.0f, 128.0f / 255.0f, 0.0f, 1.0f), 1);
    }
    else
    {
        item.AddLayer(LayeredItemInfo::NOTHING, -1);
    }
    const wchar_t* text = GetText();
    if (text != nullptr && text[0] != 0)
    {
        FontTextInfo info;
        info.text = text;
        info.area = Rectangle(r.m_Left + a.textOffsetFromLeft + ox, r.m_Top + oy, r.m_Right + ox, r.m_Bottom + oy);
        info.fontId = a.fontId;
        // Text beside an icon starts at its offset; text alone is centred between the text offset
        // and the right edge.
        info.format.horizontalAlignment = pIcon != nullptr ? TextFormat::H_LEFT : TextFormat::H_CENTER;
        info.format.verticalAlignment = TextFormat::V_CENTER;
        info.format.isNoClip = 1;
        info.format.isWrap = 0;
        if (isEnabled)
        {
            info.color = GetTextColor();
        }
        else
        {
            info.color = look.textColorWhenDisabled;
            // The disabled colour comes from the shared look and knows nothing of this button's
            // fade, so its alpha is scaled here: 0.8 at a button alpha of 0.5 gives 0.4.
            info.color.a *= GetAlpha();
        }
        item.AddLayer(LayeredItemInfo::FONT_TEXT, g_WindowPainter.AddFontTextInfo(info));
        PaintFocusFrameIfEnabled(info.area, Color(1.0f, 0.0f, 0.0f, 1.0f), 1);
    }
    else
    {
        item.AddLayer(LayeredItemInfo::NOTHING, -1);
    }
    const Brush* pOverlay = a.overlay.GetBrush();
    if (pOverlay != nullptr)
    {
        BrushInfo info = base;
        info.pBrush = pOverlay;
        info.area = r;
        item.AddLayer(LayeredItemInfo::BRUSH, g_WindowPainter.AddBrushInfo(info));
    }
    else
    {
        item.AddLayer(LayeredItemInfo::NOTHING, -1);
    }
    g_WindowPainter.PaintLayeredItem(item);
}

void FixedIconAndTextScreenButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    archive.ReadSingleLine(L"icon", m_Icon);
    // The id is written straight into m_Text's buffer, so 256 must match the size of that
    // FixedString.
    WindowDefRead::ReadStringId(archive, L"text", m_Text.GetText(), 256);
}

const wchar_t* FixedIconAndTextScreenButton::GetText() const
{
    // An empty id still asks the string table, which answers for an unknown id.
    return g_StringSystem.GetString(m_Text);
}

} // namespace Yarv
