/*
 * Gives text entries, text lists and scroll bars their look. LoadDefs registers m_Def with the
 * game's window defs, and the paint and area methods then read brushes, margins and offsets from
 * it at each call. Controls pass themselves in, and their rect, alpha, focus and enabled state are
 * combined with the def into brush and text infos for g_WindowPainter. Most brushes may be absent
 * from the layout, so the methods here either skip a null brush or put something in its place.
 */
#include "Kt/Window/WindowImplForKt.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/Support/HUDColor.h"

namespace Yarv
{

namespace
{

// One id for every scroll bar's layered item: bars queued in a row draw layer by layer.
constexpr int SCROLL_BAR_LAYERED_ID = 0x5C801;

} // namespace

// ---- The defs ----

void ScreenButtonDef::Load(Archive& archive)
{
    archive.ReadIntPair(L"offsetWhenPressed", offsetWhenPressed);
    archive.ReadColor(L"textColorWhenDisabled", textColorWhenDisabled);
}

void WindowImplForKt::TextEntryDef::Load(Archive& archive)
{
    archive.ReadInt(L"caretWidth", caretWidth);
    archive.ReadInt(L"selectionAreaShrinkWidth", selectionAreaShrinkWidth);
    archive.ReadSingleLine(L"backdropBrush", backdropBrush);
}

void WindowImplForKt::TextEntryDef::Save(Archive&) const
{
    ASSERT(false);
}

void WindowImplForKt::TextListDef::Load(Archive& archive)
{
    archive.ReadInt(L"itemTextOffsetFromLeft", itemTextOffsetFromLeft);
    archive.ReadInt(L"contentMarginTop", contentMarginTop);
    archive.ReadInt(L"contentMarginBottom", contentMarginBottom);
    archive.ReadInt(L"contentMarginLeft", contentMarginLeft);
    archive.ReadInt(L"contentMarginRight", contentMarginRight);
    archive.ReadInt(L"scrollBarWidth", scrollBarWidth);
    archive.ReadInt(L"scrollWheelPositionMovement", scrollWheelPositionMovement);
    archive.ReadSingleLine(L"backdropBrush", backdropBrush);
    archive.ReadSingleLine(L"itemSelectedBackdropBrush", itemSelectedBackdropBrush);
}

void WindowImplForKt::TextListDef::Save(Archive&) const
{
    ASSERT(false);
}

void WindowImplForKt::ScrollBarDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"backdrop", backdrop);
    archive.ReadSingleLine(L"thumb", thumb);
    archive.ReadSingleLine(L"thumbDragging", thumbDragging);
    archive.ReadSingleLine(L"thumbOverlay", thumbOverlay);
    archive.ReadSingleLine(L"thumbOverlayDragging", thumbOverlayDragging);
    archive.ReadSingleLine(L"beginArrow", beginArrow);
    archive.ReadSingleLine(L"endArrow", endArrow);
}

void WindowImplForKt::ScrollBarDef::Save(Archive&) const
{
    ASSERT(false);
}

void WindowImplForKt::ImplDef::Load(Archive& archive)
{
    archive.ReadBlock(L"textEntryDef", textEntryDef);
    archive.ReadBlock(L"textListDef", textListDef);
    archive.ReadBlock(L"screenButtonDef", screenButtonDef);
    archive.ReadBlock(L"horizontalScrollBarDef", horizontalScrollBarDef);
    archive.ReadBlock(L"verticalScrollBarDef", verticalScrollBarDef);
}

// ---- The implementation ----

void WindowImplForKt::LoadDefs(WindowDefs& defs)
{
    defs.Register(m_Def, nullptr, FILE_NAME);
}

// Hands back the same m_Def that LoadDefs registered, so the two calls belong together.
void WindowImplForKt::UnloadDefs(WindowDefs& defs)
{
    defs.Unregister(m_Def);
}

void WindowImplForKt::PaintButton(const Button&)
{
    // Every button the game shows is a screen button that draws itself.
    ASSERT(false);
}

void WindowImplForKt::ReservedOperation0()
{
    ASSERT(false);
}

void WindowImplForKt::ReservedOperation1()
{
    ASSERT(false);
}

// Any orientation other than VERTICAL gets the horizontal def.
const WindowImplForKt::ScrollBarDef& WindowImplForKt::GetScrollBarDef(int orientation) const
{
    return orientation == ScrollBar::VERTICAL ? m_Def.verticalScrollBarDef : m_Def.horizontalScrollBarDef;
}

// Gives the empty brush instead of null when the layout names none. PaintScrollBar reads the def
// directly instead, because it needs the null to leave the layer blank.
const Brush* WindowImplForKt::GetScrollBarBackdropBrush(int orientation) const
{
    const Brush* pBrush = GetScrollBarDef(orientation).backdrop.GetBrush();
    return pBrush != nullptr ? pBrush : &m_EmptyBrush;
}

const Brush* WindowImplForKt::GetScrollBarThumbBrush(int orientation, bool isDragging) const
{
    const ScrollBarDef& def = GetScrollBarDef(orientation);
    return isDragging ? def.thumbDragging.GetBrush() : def.thumb.GetBrush();
}

const Brush* WindowImplForKt::GetScrollBarThumbOverlayBrush(int orientation, bool isDragging) const
{
    const ScrollBarDef& def = GetScrollBarDef(orientation);
    const Brush* pBrush = isDragging ? def.thumbOverlayDragging.GetBrush() : def.thumbOverlay.GetBrush();
    // The condition is the whole "brush found or dragging" part. Without a brush, a bar at rest
    // gets the empty brush, but a dragged one gets null, so callers must check for null while
    // dragging.
    return pBrush != nullptr || isDragging ? pBrush : &m_EmptyBrush;
}

const Brush* WindowImplForKt::GetScrollBarBeginArrowBrush(int orientation) const
{
    return GetScrollBarDef(orientation).beginArrow.GetBrush();
}

const Brush* WindowImplForKt::GetScrollBarEndArrowBrush(int orientation) const
{
    return GetScrollBarDef(orientation).endArrow.GetBrush();
}

// Builds the bar as one layered item of five layers, from back to front: backdrop, thumb, thumb
// overlay, begin arrow, end arrow. The item is handed to the painter only once all five are added.
void WindowImplForKt::PaintScrollBar(const ScrollBar& scrollBar, bool isDragging, const Rectangle& thumbArea,
                                     const Rectangle& beginArrowArea, const Rectangle& endArrowArea)
{
    const int orientation = scrollBar.GetOrientation();
    const bool isHorizontal = orientation == ScrollBar::HORIZONTAL;
    const int stretchType = isHorizontal ? BrushDrawType::NINE_PART_HORIZONTAL : BrushDrawType::NINE_PART_VERTICAL;
    BrushInfo base;
    base.color = scrollBar.GetAlphaColor();
    base.isEnabled = scrollBar.IsEnabledInTree();
    base.isFocused = scrollBar.HasFocus();
    LayeredItemInfo item;
    // Bars share this id, so their layers must mean the same thing at the same position; keep the
    // number and order of the addLayer calls equal for every bar.
    item.m_UniqueID = SCROLL_BAR_LAYERED_ID;
    auto addLayer = [&](const Brush* pBrush, const Rectangle& area, int drawType)
    {
        BrushInfo info = base;
        info.pBrush = pBrush;
        info.area = area;
        info.drawType = drawType;
        // A missing brush still takes its layer, with -1 for no brush. Skipping it would move the
        // later layers down by one, and this bar's arrows would no longer line up with those of
        // other bars.
        item.AddLayer(LayeredItemInfo::BRUSH, pBrush != nullptr ? g_WindowPainter.AddBrushInfo(info) : -1);
    };
    const ScrollBarDef& def = GetScrollBarDef(orientation);
    addLayer(def.backdrop.GetBrush(), scrollBar.GetRect(), stretchType);
    const Brush* pThumb = GetScrollBarThumbBrush(orientation, isDragging);
    // thumbArea is the part the thumb's content should fill, so the brush is widened by its
    // margins along the scrolling axis. A horizontal thumb from 100 to 140 with margins of 6 and 8
    // is drawn from 94 to 148; its top and bottom stay put.
    Rectangle thumbWithMargins = thumbArea;
    if (pThumb != nullptr)
    {
        const Brush::Margins& margins = pThumb->GetContentMargins();
        if (isHorizontal)
        {
            thumbWithMargins.m_Left -= margins.left;
            thumbWithMargins.m_Right += margins.right;
        }
        else
        {
            thumbWithMargins.m_Top -= margins.top;
            thumbWithMargins.m_Bottom += margins.bottom;
        }
    }
    addLayer(pThumb, thumbWithMargins, stretchType);
    const ScrollBarDef& looks = def;
    // The overlay uses the plain thumbArea, without the margins, and is drawn at its natural size
    // instead of being stretched.
    addLayer(isDragging ? looks.thumbOverlayDragging.GetBrush() : looks.thumbOverlay.GetBrush(), thumbArea,
             BrushDrawType::NATURAL);
    addLayer(looks.beginArrow.GetBrush(), beginArrowArea, BrushDrawType::NATURAL);
    addLayer(looks.endArrow.GetBrush(), endArrowArea, BrushDrawType::NATURAL);
    g_WindowPainter.PaintLayeredItem(item);
    // Debug view: frames the bar, thumb and arrows in different colours and writes minimum,
    // position and maximum, such as 0:25:100.
    if (Window::IsShowWindowAreasOn())
    {
        Window::PaintFocusFrameIfEnabled(scrollBar.GetRect(), Color(0.0f, 0.0f, 140.0f / 255.0f, 1.0f), 2);
        Window::PaintFocusFrameIfEnabled(thumbArea, Color(1.0f, 1.0f, 0.0f, 1.0f), 1);
        Window::PaintFocusFrameIfEnabled(beginArrowArea, Color(0.0f, 128.0f / 255.0f, 0.0f, 1.0f), 1);
        Window::PaintFocusFrameIfEnabled(endArrowArea, Color(1.0f, 0.0f, 0.0f, 1.0f), 1);
        FixedString<64> text;
        String::Format(text.GetStringBuffer(), L"%d:%d:%d", scrollBar.GetMinPosition(), scrollBar.GetPosition(),
                       scrollBar.GetMaxPosition());
        scrollBar.PaintText(text, scrollBar.GetRect(), TextFormat::H_LEFT, FontID::Debugger,
                            Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// Without a backdrop brush there are no margins to take off, so the content fills the whole area.
void WindowImplForKt::GetTextEntryContentArea(Rectangle& out, const Rectangle& area) const
{
    const Brush* pBrush = m_Def.textEntryDef.backdropBrush.GetBrush();
    out = pBrush != nullptr ? pBrush->GetContentArea(area) : area;
}

// Paints backdrop, selection, text and caret in that order, so the selection lies behind the
// letters and the caret on top of them.
void WindowImplForKt::PaintTextEntry(const TextEntry& textEntry)
{
    const float alpha = textEntry.GetAlpha();
    if (textEntry.DrawsBackdrop())
    {
        BrushInfo backdrop;
        backdrop.pBrush = m_Def.textEntryDef.backdropBrush.GetBrush();
        backdrop.area = textEntry.GetRect();
        backdrop.color = textEntry.GetAlphaColor();
        backdrop.drawType = BrushDrawType::NINE_PART;
        backdrop.isEnabled = textEntry.IsEnabledInTree();
        backdrop.isFocused = textEntry.HasFocus();
        if (backdrop.pBrush != nullptr)
        {
            g_WindowPainter.PaintBrush(backdrop);
        }
    }
    const TextEntryRenderInfo info = textEntry.ComputeRenderInfo();
    const Rectangle& selection = info.runAreas[TextEntryRenderInfo::SELECTION];
    // An empty selection has no width and is skipped; otherwise the widening below would still
    // show a sliver.
    if (selection.m_Right > selection.m_Left)
    {
        // Despite the field's name, a positive value makes the area larger: a selection from 50 to
        // 80 with a value of 2 is painted from 48 to 82.
        const int widen = m_Def.textEntryDef.selectionAreaShrinkWidth;
        const Rectangle area(selection.m_Left - widen, selection.m_Top, selection.m_Right + widen, selection.m_Bottom);
        g_WindowPainter.PaintRectangle(area, g_HUDColor.GetTextListSelectionBackdropColor(alpha), PaintBlend::NORMAL);
        g_WindowPainter.PaintOutline(area, g_HUDColor.GetTextListSelectionBorderColor(alpha), 1);
    }
    // The text comes split into runs, the selected part being one of them, each with its own area.
    // All are painted with the same colour and font.
    for (int run = 0; run < TextEntryRenderInfo::RUN_COUNT; ++run)
    {
        if (info.runs[run].IsEmpty())
        {
            continue;
        }
        FontTextInfo text;
        text.text = info.runs[run];
        text.area = info.runAreas[run];
        text.color = textEntry.GetTextColor();
        text.fontId = textEntry.GetFontId();
        text.format.horizontalAlignment = TextFormat::H_LEFT;
        text.format.verticalAlignment = TextFormat::V_CENTER;
        text.format.isNoClip = 0;
        g_WindowPainter.PaintText(text);
    }
    if (info.isCaretShown)
    {
        // caretAlpha blends from fully transparent at 0 to opaque white at 1, which lets the caret
        // fade instead of switching on and off.
        const Color caretColor =
            Color::Lerp(Color(0.0f, 0.0f, 0.0f, 0.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), info.caretAlpha);
        g_WindowPainter.PaintRectangle(info.caretArea, caretColor, PaintBlend::NORMAL);
    }
}

void WindowImplForKt::GetTextListItemTextFormat(TextFormat& out, const TextListItem& item) const
{
    // Reset first, so nothing left in the caller's format survives.
    out = TextFormat();
    out.horizontalAlignment = TextFormat::H_LEFT;
    out.isNoClip = 1;
    if (item.m_IsWordWrap)
    {
        // Wrapped text can take several lines and starts at the top of the item; a single line is
        // centred in its height.
        out.verticalAlignment = TextFormat::V_TOP;
        out.isWrap = 1;
    }
    else
    {
        out.verticalAlignment = TextFormat::V_CENTER;
        out.isWrap = 0;
    }
}

// Paints the selection backdrop, if there is one, and then the text. Selection replaces the item's
// own colour and also its fading, so a selected item stays readable while its fade runs.
void WindowImplForKt::PaintTextListItem(const TextList& list, int index, const Rectangle& area)
{
    const TextListItem& item = list.GetItem(index);
    const bool isSelected = list.IsItemSelected(index);
    if (isSelected)
    {
        BrushInfo backdrop;
        backdrop.pBrush = m_Def.textListDef.itemSelectedBackdropBrush.GetBrush();
        backdrop.area = area;
        backdrop.color = list.GetAlphaColor();
        backdrop.drawType = BrushDrawType::NINE_PART;
        backdrop.isEnabled = list.IsEnabledInTree();
        backdrop.isFocused = list.HasFocus();
        if (backdrop.pBrush != nullptr)
        {
            g_WindowPainter.PaintBrush(backdrop);
        }
    }
    // The highlight is asked for at full alpha because the list's alpha is multiplied in below for
    // both cases; passing it here would apply it twice.
    Color color = isSelected ? g_HUDColor.GetHighlightColor(1.0f) : item.m_Color;
    if (!isSelected && item.m_IsFading)
    {
        color.a *= item.GetFadeAlpha();
    }
    // An unselected item with alpha 0.8, a fade of 0.5 and a list alpha of 0.5 ends at 0.2.
    color.a *= list.GetAlpha();
    FontTextInfo text;
    text.text = item.m_Text.c_str();
    const int offset = m_Def.textListDef.itemTextOffsetFromLeft;
    // The area is moved as a whole and keeps its width: 10 to 210 with an offset of 5 becomes 15
    // to 215.
    text.area = Rectangle(area.m_Left + offset, area.m_Top, area.m_Right + offset, area.m_Bottom);
    text.color = color;
    text.fontId = list.GetFontId();
    GetTextListItemTextFormat(text.format, item);
    g_WindowPainter.PaintText(text);
}

void WindowImplForKt::PaintTextListBackdrop(const TextList& list, const Rectangle& area)
{
    BrushInfo backdrop;
    backdrop.pBrush = m_Def.textListDef.backdropBrush.GetBrush();
    if (backdrop.pBrush == nullptr)
    {
        return;
    }
    backdrop.area = area;
    backdrop.color = list.GetAlphaColor();
    backdrop.drawType = BrushDrawType::NINE_PART;
    backdrop.isEnabled = list.IsEnabledInTree();
    backdrop.isFocused = list.HasFocus();
    g_WindowPainter.PaintBrush(backdrop);
}

// These two values are pushed into the list's scroll bar, whereas brushes and margins are read
// from m_Def whenever they are needed. After the def changes, this has to run again for a list to
// pick them up.
void WindowImplForKt::ApplyTextListDefaults(TextList& list)
{
    list.GetScrollBar().SetWidth(m_Def.textListDef.scrollBarWidth);
    list.GetScrollBar().SetWheelStep(m_Def.textListDef.scrollWheelPositionMovement);
}

// Shrinks the area in place, so it must be called once per fresh area; a second call would take
// the margins off again. An area of 200 by 100 at the origin with margins of 4 top, 6 bottom, 10
// left and 12 right becomes 10 to 188 across and 4 to 94 down. Nothing stops an area smaller than
// its margins from turning inside out.
void WindowImplForKt::GetTextListContentArea(Rectangle& area) const
{
    const TextListDef& def = m_Def.textListDef;
    area.m_Top += def.contentMarginTop;
    area.m_Bottom -= def.contentMarginBottom;
    area.m_Left += def.contentMarginLeft;
    area.m_Right -= def.contentMarginRight;
}

// These margins belong to the backdrop brush and are separate from the contentMargin values of the
// def, which GetTextListContentArea applies.
Brush::Margins WindowImplForKt::GetTextListBackdropContentMargins() const
{
    const Brush* pBrush = m_Def.textListDef.backdropBrush.GetBrush();
    return pBrush != nullptr ? pBrush->GetContentMargins() : Brush::Margins();
}

} // namespace Yarv
