/*
 * Keeps a list's selection as a vector of item indices and tells one listener about it. Clicks,
 * arrow keys and picks by index or text go through SetItemSelected and ClearSelection. Both of
 * these end in ReportSelectionChanged, so moving from one line to another reports twice, the first
 * time without the old line. Margins, text format and painting are asked of WindowImpl, while
 * fades and double clicks are timed with WindowTime.
 */
#include "Engine/Window/TextList.h"

#include "Engine/Math/Math.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowImpl.h"

namespace Yarv
{

void TextListItem::StartFadeOut(float delay, float duration)
{
    m_IsFading = true;
    m_FadeStart = static_cast<float>(WindowTime::Now()) + delay;
    m_FadeDuration = duration;
}

float TextListItem::GetFadeAlpha() const
{
    if (!m_IsFading)
    {
        return 1.0f;
    }
    const float now = static_cast<float>(WindowTime::Now());
    // With a delay of 2 and a duration of 4 started at time 10, alpha stays 1 until 12, is 0.5 at
    // 14 and stays 0 from 16 on.
    return Math::InterpolateLinearClamped(1.0f, m_FadeStart, 0.0f, m_FadeStart + m_FadeDuration, now);
}

TextList::TextList(const wchar_t* name, bool hasScrollBar, bool drawsBackdrop, int fontId)
    : ListWindow<TextListItem>(name, hasScrollBar, drawsBackdrop), m_FontId(fontId)
{
    WindowImpl::Get().ApplyTextListDefaults(*this);
}

void TextList::SetCallback(TextListCallback* pCallback)
{
    ASSERT_TEXT(m_pCallback == nullptr, L"callback == NULL");
    m_pCallback = pCallback;
}

// A callback takes the parent's place: the parent hears of changes only while no callback is set.
void TextList::ReportSelectionChanged()
{
    if (m_pCallback != nullptr)
    {
        m_pCallback->OnTextListSelectionChanged(*this);
    }
    else if (HasParent())
    {
        GetParent()->OnChildListSelectionChanged(this);
    }
}

// For an index in range this reports even if nothing changed, for example when the selection is
// already full.
void TextList::SetItemSelected(int iItem, bool isSelected)
{
    ASSERT(iItem >= 0);
    ASSERT(iItem < GetNumItems());
    if (iItem < 0 || iItem >= GetNumItems())
    {
        return;
    }
    const auto found = std::find(m_SelectedItemIndices.begin(), m_SelectedItemIndices.end(), iItem);
    if (isSelected)
    {
        // -1 means no limit.
        const bool isFull = m_MaxSelected != -1 && GetNumSelectedItems() >= m_MaxSelected;
        if (!isFull)
        {
            ASSERT_TEXT(found == m_SelectedItemIndices.end(),
                        L"Algorithm::Find(m_SelectedItemIndices.ConstBegin(), m_SelectedItemIndices.ConstEnd(), "
                        L"iItem) == m_SelectedItemIndices.ConstEnd()");
            if (found == m_SelectedItemIndices.end())
            {
                // New indices go to the back, so GetSelectedItem, which reads the front, gives the
                // line selected longest ago.
                m_SelectedItemIndices.push_back(iItem);
            }
            EnsureItemVisible(iItem);
        }
    }
    else
    {
        ASSERT_TEXT(found != m_SelectedItemIndices.end(), L"i != m_SelectedItemIndices.End()");
        if (found != m_SelectedItemIndices.end())
        {
            m_SelectedItemIndices.erase(found);
        }
    }
    ReportSelectionChanged();
}

bool TextList::IsItemSelected(int iItem) const
{
    return std::find(m_SelectedItemIndices.begin(), m_SelectedItemIndices.end(), iItem) != m_SelectedItemIndices.end();
}

const wchar_t* TextList::GetSelectedItemText() const
{
    const int selected = GetSelectedItem();
    return selected >= 0 && selected < GetNumItems() ? GetItem(selected).m_Text.c_str() : L"";
}

void TextList::ClearSelection()
{
    m_SelectedItemIndices.clear();
    ReportSelectionChanged();
}

void TextList::SetSelectedItem(int index)
{
    ClearSelection();
    if (GetNumItems() > 0)
    {
        SetItemSelected(index >= 0 && index < GetNumItems() ? index : 0, true);
    }
}

void TextList::SelectItemByText(const wchar_t* text)
{
    ClearSelection();
    if (text == nullptr || GetNumItems() == 0)
    {
        return;
    }
    for (int i = 0; i < GetNumItems(); ++i)
    {
        if (String::IsEqual(GetItem(i).m_Text.c_str(), text))
        {
            SetItemSelected(i, true);
            return;
        }
    }
    SetItemSelected(0, true);
}

void TextList::SaveSelection()
{
    ASSERT(m_iSavedSelectedItem == -1);
    if (GetNumSelectedItems() == 1)
    {
        m_iSavedSelectedItem = GetSelectedItem();
        return;
    }
    ASSERT(GetNumSelectedItems() == 0);
}

void TextList::RestoreSelection()
{
    int index = m_iSavedSelectedItem;
    m_iSavedSelectedItem = -1;
    if (GetNumItems() == 0)
    {
        return;
    }
    // The list may have shrunk since the save: a saved index of 5 with three lines left becomes 2.
    if (index >= GetNumItems())
    {
        index = GetNumItems() - 1;
    }
    if (index < 0)
    {
        index = 0;
    }
    if (!IsItemSelected(index))
    {
        SetItemSelected(index, true);
    }
    EnsureItemVisible(index);
}

bool TextList::OnCursorDown(const CursorCoord& position, int button)
{
    // SetFocus asserts that there is a focus window, and a list without a focus parent above it
    // has none.
    if (GetFocusWindow() != nullptr)
    {
        SetFocus();
    }
    return ListWindow<TextListItem>::OnCursorDown(position, button);
}

void TextList::OnItemCursorUp(int index)
{
    const double now = WindowTime::Now();
    const double elapsed = now - m_LastClickTime;
    m_LastClickTime = now;
    // The time runs from the last release on any line, but activation also needs this line to be
    // selected already. Releases at 10.0 and 10.3 on one unselected line select it, then activate
    // it.
    const bool isDoubleClick = elapsed < DOUBLE_CLICK_SECONDS;
    if (IsItemSelected(index))
    {
        if (m_IsMultipleSelection)
        {
            SetItemSelected(index, false);
        }
        if (isDoubleClick && HasParent())
        {
            GetParent()->OnChildListItemActivated(this);
        }
        return;
    }
    if (!m_IsMultipleSelection)
    {
        ClearSelection();
    }
    SetItemSelected(index, true);
}

bool TextList::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    if (GetNumSelectedItems() != 1)
    {
        return false;
    }
    const int selected = GetSelectedItem();
    if (event.GetKey() == Key::UP && selected > 0)
    {
        // The old line goes first, which also frees its place when m_MaxSelected is 1. At either
        // end of the list the key is left unhandled for other windows.
        SetItemSelected(selected, false);
        SetItemSelected(selected - 1, true);
        return true;
    }
    if (event.GetKey() == Key::DOWN && selected < GetNumItems() - 1)
    {
        SetItemSelected(selected, false);
        SetItemSelected(selected + 1, true);
        return true;
    }
    return false;
}

void TextList::Render(const CursorCoord&)
{
    if (!DrawsBackdrop())
    {
        return;
    }
    Rectangle area = GetItemArea();
    if (HasScrollBar())
    {
        // The backdrop reaches under the scroll bar too, so the item area is widened by the bar's
        // width.
        area.m_Right += GetScrollBar().GetWidth();
    }
    WindowImpl::Get().PaintTextListBackdrop(*this, area);
}

void TextList::AddToFocusWindow()
{
    if (HasParent())
    {
        AddToNearestFocusWindow(GetParent(), this);
    }
}

void TextList::OnItemRender(int index, const Rectangle& area)
{
    WindowImpl::Get().PaintTextListItem(*this, index, area);
}

int TextList::GetItemHeight(int index, int width)
{
    const TextListItem& item = GetItem(index);
    TextFormat format;
    WindowImpl::Get().GetTextListItemTextFormat(format, item);
    const Font* pFont = g_FontSystem.GetFont(static_cast<FontID::Enum>(m_FontId));
    int height = 0;
    if (pFont != nullptr)
    {
        const int textWidth = width - WindowImpl::Get().GetTextListItemTextOffsetFromLeft();
        // Only wrapped text needs measuring against the width. An empty wrapped line still takes
        // one line height, and without a font just the line spacing is left.
        height = item.m_IsWordWrap && !item.m_Text.empty()
                     ? pFont->GetTextHeight(textWidth, format, item.m_Text.c_str())
                     : pFont->GetLineHeight(format);
    }
    return height + m_LineSpacing;
}

void TextList::GetContentArea(Rectangle& area) const
{
    if (!m_IsWithoutContentMargins)
    {
        WindowImpl::Get().GetTextListContentArea(area);
    }
}

Brush::Margins TextList::GetScrollBarMargins() const
{
    return WindowImpl::Get().GetTextListBackdropContentMargins();
}

} // namespace Yarv
