#pragma once

#include "Engine/Render/Color.h"
#include "Engine/Window/ListWindow.h"

#include <string>
#include <vector>

namespace Yarv
{

class TextList;

// One line of a text list, with two numbers and a pointer free for the owner (a file or player
// index), word wrap and a fade-out.
class TextListItem : public ListWindowItem
{
public:
    TextListItem() = default;
    TextListItem(const wchar_t* text, bool isWordWrap) : m_Text(text), m_IsWordWrap(isWordWrap) {}
    TextListItem(const wchar_t* text, const Color& color, bool isWordWrap)
        : m_Text(text), m_Color(color), m_IsWordWrap(isWordWrap)
    {
    }
    TextListItem(const wchar_t* text, int userValue) : m_Text(text), m_UserValue0(userValue) {}
    TextListItem(const wchar_t* text, int userValue0, int userValue1)
        : m_Text(text), m_UserValue0(userValue0), m_UserValue1(userValue1)
    {
    }
    TextListItem(const wchar_t* text, void* pUserData) : m_Text(text), m_pUserData(pUserData) {}

    void StartFadeOut(float delay, float duration);
    // 1 when not fading; falls linearly to 0 over the duration.
    float GetFadeAlpha() const;

    std::wstring m_Text;
    Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_UserValue0 = -1;
    int m_UserValue1 = -1;
    void* m_pUserData = nullptr;
    bool m_IsWordWrap = false;
    bool m_IsFading = false;
    float m_FadeStart = -1.0f;
    float m_FadeDuration = -1.0f;
};

class TextListCallback
{
public:
    virtual ~TextListCallback() = default;
    virtual void OnTextListSelectionChanged(TextList& list) = 0;
};

// The scrolling list of text lines with a selection. A line is selected when the cursor is
// released over it; releasing over the selected line again within half a second activates it
// (the parent's OnChildListItemActivated). Up and Down step the selection. Its look comes from
// the window implementation.
class TextList : public ListWindow<TextListItem>
{
public:
    static constexpr double DOUBLE_CLICK_SECONDS = 0.5;

    TextList(const wchar_t* name, bool hasScrollBar, bool drawsBackdrop, int fontId);

    void SetCallback(TextListCallback* pCallback);
    void SetWithoutContentMargins(bool isWithout) { m_IsWithoutContentMargins = isWithout; }
    int GetFontId() const { return m_FontId; }
    int GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(int lineSpacing)
    {
        m_LineSpacing = lineSpacing;
        InvalidateLayout();
    }

    void SetItemSelected(int iItem, bool isSelected);
    bool IsItemSelected(int iItem) const;
    int GetNumSelectedItems() const { return static_cast<int>(m_SelectedItemIndices.size()); }
    int GetSelectedItem() const { return m_SelectedItemIndices.empty() ? -1 : m_SelectedItemIndices.front(); }
    const wchar_t* GetSelectedItemText() const;
    void ClearSelection();
    void SetSelectedItem(int index);
    void SelectItemByText(const wchar_t* text);
    void SaveSelection();
    void RestoreSelection();

    bool OnCursorDown(const CursorCoord& position, int button) override;
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
    void Render(const CursorCoord& position) override;
    void AddToFocusWindow() override;

protected:
    void OnItemCursorUp(int index) override;
    void OnItemRender(int index, const Rectangle& area) override;
    void OnItemRemoved(int) override { ClearSelection(); }
    void OnAllItemsRemoved() override { ClearSelection(); }
    int GetItemHeight(int index, int width) override;
    void GetContentArea(Rectangle& area) const override;
    Brush::Margins GetScrollBarMargins() const override;

private:
    void ReportSelectionChanged();

    TextListCallback* m_pCallback = nullptr;
    int m_FontId;
    std::vector<int> m_SelectedItemIndices;
    int m_iSavedSelectedItem = -1;
    int m_MaxSelected = -1;
    bool m_IsMultipleSelection = false;
    bool m_IsWithoutContentMargins = false;
    double m_LastClickTime = 0.0;
    int m_LineSpacing = 0;
};

} // namespace Yarv
