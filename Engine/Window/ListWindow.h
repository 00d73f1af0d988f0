/*
 * Stacks items of differing heights in one column of pixels and scrolls it by an offset kept in
 * the embedded scroll bar, even when no bar is shown. Adding or removing items or changing the
 * rectangle only marks the layout dirty; the next call that needs positions runs UpdateLayout,
 * which asks the derived class for the heights, records the tops and sets the bar's range. Hit
 * testing, drawing and EnsureItemVisible all work from those tops. A derived class must supply
 * GetItemHeight, and T must be copyable and carry an m_Height.
 */
#pragma once

#include "Engine/Debug/Report.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

// One line of a list window: it says how tall it is in a given width.
class ListWindowItem
{
public:
    virtual ~ListWindowItem() = default;
    // In pixels, written by UpdateLayout, so it is stale while the layout is dirty.
    int m_Height = 0;
};

// A window with a vertical list of items of varying height, an optional internal vertical scroll
// bar ("InternalScrollBar"), and per-item cursor events and drawing. Items outside the item area
// are not drawn; the position of the scroll bar is the pixel offset of the first shown row.
template <typename T>
class ListWindow : public Window, public ScrollBarCallback
{
public:
    static constexpr int MAX_ITEMS = 10000;

    ListWindow(const wchar_t* name, bool hasScrollBar, bool drawsBackdrop)
        : Window(name), m_ScrollBar(L"InternalScrollBar", ScrollBar::VERTICAL), m_HasScrollBar(hasScrollBar),
          m_DrawsBackdrop(drawsBackdrop)
    {
        // Set even without a visible bar, because the wheel and EnsureItemVisible move the
        // position in m_ScrollBar either way.
        m_ScrollBar.SetCallback(this);
        if (m_HasScrollBar)
        {
            AddChild(&m_ScrollBar);
        }
    }

    ~ListWindow() override
    {
        // The bar is a member and is destroyed before the Window base, so it has to leave the
        // child list while it still exists.
        if (m_HasScrollBar)
        {
            RemoveChild(&m_ScrollBar);
        }
    }

    // On from construction: the items are drawn under the item area only.
    void SetIsClipped(bool isClipped) { m_IsClipped = isClipped; }
    bool IsClipped() const { return m_IsClipped; }

    // False, with nothing added, beyond MAX_ITEMS.
    bool AddItem(const T& item)
    {
        if (static_cast<int>(m_Items.size()) >= MAX_ITEMS)
        {
            return false;
        }
        m_Items.push_back(item);
        m_IsLayoutDirty = true;
        return true;
    }

    void RemoveItem(int index)
    {
        if (index < 0 || index >= GetNumItems())
        {
            ASSERT(false);
            return;
        }
        m_Items.erase(m_Items.begin() + index);
        m_IsLayoutDirty = true;
        // The hook runs after the erase: index names the item that is gone, and the items behind
        // it have already moved down by one.
        OnItemRemoved(index);
    }

    void RemoveAllItems()
    {
        m_Items.clear();
        m_IsLayoutDirty = true;
        OnAllItemsRemoved();
    }

    int GetNumItems() const { return static_cast<int>(m_Items.size()); }
    // The index is not checked here, and the reference lasts only until the vector next grows or
    // loses items.
    T& GetItem(int index) { return m_Items[static_cast<size_t>(index)]; }
    const T& GetItem(int index) const { return m_Items[static_cast<size_t>(index)]; }
    ScrollBar& GetScrollBar() { return m_ScrollBar; }
    const ScrollBar& GetScrollBar() const { return m_ScrollBar; }
    bool HasScrollBar() const { return m_HasScrollBar; }
    bool DrawsBackdrop() const { return m_DrawsBackdrop; }

    // The area items are laid out in: the content area, less the scroll bar.
    Rectangle GetItemArea() const
    {
        Rectangle area = GetRect();
        GetContentArea(area);
        if (m_HasScrollBar)
        {
            // The width is taken off even while the bar is hidden, so item heights that depend on
            // the width do not change when the bar appears.
            area.m_Right -= m_ScrollBar.GetWidth();
        }
        return area;
    }

    // The item's area on the screen at the current scroll position.
    Rectangle GetItemRect(int index)
    {
        UpdateLayout();
        const Rectangle itemArea = GetItemArea();
        // With the item area starting at 100, an item top of 50 and a scroll position of 25, the
        // item is placed at 125.
        const int top = itemArea.m_Top + m_ItemTops[static_cast<size_t>(index)] - m_ScrollBar.GetPosition();
        return Rectangle(itemArea.m_Left, top, itemArea.m_Right, top + GetItem(index).m_Height);
    }

    int GetItemIndexAt(const CursorCoord& position)
    {
        UpdateLayout();
        const Rectangle itemArea = GetItemArea();
        if (!itemArea.IsPointInside(position.x, position.y))
        {
            return -1;
        }
        for (int i = 0; i < GetNumItems(); ++i)
        {
            const Rectangle rect = GetItemRect(i);
            // The bottom edge is exclusive, so a pixel where two items meet belongs to the lower
            // one and an item of height 0 is never hit.
            if (position.y >= rect.m_Top && position.y < rect.m_Bottom)
            {
                return i;
            }
        }
        return -1;
    }

    // Scrolls by the least distance that brings the item into view, and ignores an index out of
    // range. In a view 50 high at position 0, an item from 50 to 75 ends below 50, so the position
    // becomes 75 - 50 = 25. An item already in view keeps the position, though SetPosition still
    // notifies.
    void EnsureItemVisible(int index)
    {
        if (index < 0 || index >= GetNumItems())
        {
            return;
        }
        UpdateLayout();
        const Rectangle itemArea = GetItemArea();
        const int viewHeight = itemArea.m_Bottom - itemArea.m_Top;
        const int top = m_ItemTops[static_cast<size_t>(index)];
        const int bottom = top + GetItem(index).m_Height;
        int position = m_ScrollBar.GetPosition();
        if (top < position)
        {
            position = top;
        }
        else if (bottom > position + viewHeight)
        {
            position = bottom - viewHeight;
        }
        m_ScrollBar.SetPosition(std::clamp(position, m_ScrollBar.GetMinPosition(), m_ScrollBar.GetMaxPosition()));
    }

    void OnRectChanged() override
    {
        m_IsLayoutDirty = true;
        PlaceScrollBar();
    }

    bool OnCursorDown(const CursorCoord& position, int button) override
    {
        const int index = GetItemIndexAt(position);
        if (index >= 0)
        {
            OnItemCursorDown(index);
        }
        // The answer does not depend on whether an item was hit.
        return ConsumesCursorInput();
    }

    bool OnCursorUp(const CursorCoord& position, int button) override
    {
        const int index = GetItemIndexAt(position);
        if (index >= 0)
        {
            OnItemCursorUp(index);
        }
        return ConsumesCursorInput();
    }

    bool OnScrollWheelMoved(const CursorCoord&, float value) override
    {
        m_ScrollBar.ScrollByDelta(value);
        return true;
    }

    // Nothing to do: GetItemRect reads the position afresh on each call, so scrolling needs no new
    // layout.
    void OnScrollBarPositionChanged(ScrollBar&) override {}

    void PostRender(const CursorCoord&) override
    {
        UpdateLayout();
        const Rectangle itemArea = GetItemArea();
        // Clipped, the items queued so far are drawn first and the items themselves under the item
        // area alone, so a row cut by its edges shows its visible part; unclipped, such a row is
        // left out rather than drawn past the edge.
        if (m_IsClipped)
        {
            g_WindowPainter.BeginClip(itemArea);
        }
        for (int i = 0; i < GetNumItems(); ++i)
        {
            const Rectangle rect = GetItemRect(i);
            if (rect.m_Bottom <= itemArea.m_Top || rect.m_Top >= itemArea.m_Bottom)
            {
                continue;
            }
            // One pixel of overhang is tolerated at the bottom, none at the top.
            if (!m_IsClipped && (rect.m_Top < itemArea.m_Top || rect.m_Bottom > itemArea.m_Bottom + 1))
            {
                continue;
            }
            OnItemRender(i, rect);
        }
        if (m_IsClipped)
        {
            g_WindowPainter.EndClip();
        }
        // Painted after EndClip, so the item clip does not apply to the frame.
        PaintFocusFrameIfEnabled(itemArea, Color(1.0f, 1.0f, 0.0f, 1.0f), 1);
    }

protected:
    virtual void OnItemCursorDown(int) {}
    virtual void OnItemCursorUp(int) {}
    virtual void OnItemRender(int, const Rectangle&) {}
    virtual void OnItemRemoved(int) {}
    virtual void OnAllItemsRemoved() {}
    // Called for every item on each layout pass, with the item area's width in pixels.
    virtual int GetItemHeight(int index, int width) = 0;
    // An override shrinks the given window rectangle in place to leave room for borders.
    virtual void GetContentArea(Rectangle&) const {}
    virtual Brush::Margins GetScrollBarMargins() const { return Brush::Margins(); }

    // For changes the list cannot notice itself, such as an edit made through GetItem that alters
    // an item's height.
    void InvalidateLayout() { m_IsLayoutDirty = true; }

    // Items 20, 30 and 25 high get the tops 0, 20 and 50 and a total of 75; in a view 50 high the
    // scrollable range is 25, and at position 25 the last item ends exactly at the bottom edge.
    void UpdateLayout()
    {
        if (!m_IsLayoutDirty)
        {
            return;
        }
        // Cleared before the heights are asked for, so a GetItemHeight that queries the layout
        // does not recurse into this method.
        m_IsLayoutDirty = false;
        const Rectangle itemArea = GetItemArea();
        const int width = itemArea.m_Right - itemArea.m_Left;
        m_ItemTops.resize(m_Items.size());
        int top = 0;
        for (int i = 0; i < GetNumItems(); ++i)
        {
            m_ItemTops[static_cast<size_t>(i)] = top;
            GetItem(i).m_Height = GetItemHeight(i, width);
            top += GetItem(i).m_Height;
        }
        const int viewHeight = itemArea.m_Bottom - itemArea.m_Top;
        const int total = top;
        const int scrollable = std::max(total - viewHeight, 0);
        m_ScrollBar.SetRange(0, scrollable);
        if (m_ScrollBar.GetPosition() > scrollable)
        {
            m_ScrollBar.SetPosition(scrollable);
        }
        // A list that fits its view hides the bar.
        m_ScrollBar.SetIsVisible(m_HasScrollBar && scrollable > 0);
    }

    // Positions the bar from the window's own rectangle and the bar margins, not from the content
    // area. It runs on a rectangle change, so a bar width or margin set later takes effect only
    // when it runs again.
    void PlaceScrollBar()
    {
        if (!m_HasScrollBar)
        {
            return;
        }
        const Brush::Margins margins = GetScrollBarMargins();
        const Rectangle& area = GetRect();
        m_ScrollBar.SetRect(Rectangle(area.m_Right - margins.right - m_ScrollBar.GetWidth(), area.m_Top + margins.top,
                                      area.m_Right - margins.right, area.m_Bottom - margins.bottom));
    }

private:
    ScrollBar m_ScrollBar;
    bool m_HasScrollBar;
    bool m_DrawsBackdrop;
    bool m_IsClipped = true;
    std::vector<T> m_Items;
    // Offsets from the top of the unscrolled list, parallel to m_Items once the layout is up to
    // date.
    std::vector<int> m_ItemTops;
    bool m_IsLayoutDirty = true;
};

} // namespace Yarv
