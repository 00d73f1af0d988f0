/*
 * Runs a set of pages of which one is shown at a time. The layout block is read into a
 * TabWindowDef whose areas are relative, and LayOut and Render turn them into screen places from
 * the window's current rect. A press on a tab button goes to the button itself, which calls
 * SetCurrentTab with its index; the close button reports to the tab window, which passes it on to
 * its callback. m_TabButtons and m_CurrentTab are the shared state: a tab's index is its place in
 * the vector, and -1 means no current tab.
 */
#include "Kt/Window/TabWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

const wchar_t* FixedIconAndTextTabContentWindow::GetTabButtonText() const
{
    return WindowDefRead::GetLocalizedText(m_TabButtonText);
}

void FixedIconAndTextTabContentWindow::Load(Archive& archive)
{
    archive.ReadSingleLine(L"tabButtonIcon", m_TabButtonIcon);
    WindowDefRead::ReadStringId(archive, L"tabButtonText", m_TabButtonText.GetText(), 256);
}

void FixedIconAndTextTabContentWindow::Save(Archive&) const
{
    ASSERT(false);
}

// buttonIndicatorArea is measured from a tab button's corner, the other rectangles from the tab
// window's, as Render and GetContentArea apply them.
void TabWindowDef::Load(Archive& archive)
{
    archive.ReadIntPair(L"topLeftOffset", topLeftOffset);
    archive.ReadIntPair(L"buttonTopLeftOffset", buttonTopLeftOffset);
    archive.ReadIntPair(L"buttonSize", buttonSize);
    archive.ReadRect(L"buttonIndicatorArea", buttonIndicatorArea);
    archive.ReadSingleLine(L"buttonIndicatorBackdrop", buttonIndicatorBackdrop);
    WindowDefRead::ReadStringId(archive, L"titleStringId", titleStringId.GetText(), 256);
    WindowDefRead::ReadFontId(archive, L"titleFontId", titleFontId);
    archive.ReadRect(L"titleArea", titleArea);
    archive.ReadRect(L"titleOverlayArea", titleOverlayArea);
    archive.ReadSingleLine(L"titleOverlay", titleOverlay);
    archive.ReadRect(L"buttonsBackdropArea", buttonsBackdropArea);
    archive.ReadRect(L"buttonsBackdropDetailArea", buttonsBackdropDetailArea);
    archive.ReadRect(L"contentArea", contentArea);
    archive.ReadSingleLine(L"buttonsBackdrop", buttonsBackdrop);
    archive.ReadSingleLine(L"buttonsBackdropDetail", buttonsBackdropDetail);
    archive.ReadSingleLine(L"contentBackdrop", contentBackdrop);
    archive.ReadBlock(L"nonActiveButtonInternals", nonActiveButtonInternals);
    archive.ReadBlock(L"activeButtonInternals", activeButtonInternals);
}

// Layout is only read, so a call here trips the assert.
void TabWindowDef::Save(Archive&) const
{
    ASSERT(false);
}

TabWindowButton::TabWindowButton(TabWindow& tabWindow, int index, TabContentWindow* pContent)
    : ScreenButton(L"TabWindowButton", nullptr), m_TabWindow(tabWindow), m_Index(index), m_pContent(pContent)
{
    SetCallback(this);
    // A pointer into the tab window's def, not a copy: a later Load of the def reaches existing
    // buttons, and the tab window must outlive them.
    SetSharedInternals(&tabWindow.GetDef().nonActiveButtonInternals);
    if (m_pContent != nullptr)
    {
        // A page starts out hidden, and so gets one OnTabDeactivated before it was ever activated;
        // overrides must cope with that.
        m_pContent->OnTabDeactivated();
        m_pContent->SetIsVisible(false);
    }
}

const wchar_t* TabWindowButton::GetText() const
{
    return m_pContent != nullptr ? m_pContent->GetTabButtonText() : nullptr;
}

const Brush* TabWindowButton::GetIcon() const
{
    return m_pContent != nullptr ? m_pContent->GetTabButtonIcon() : nullptr;
}

Color TabWindowButton::GetTextColor() const
{
    return m_pContent != nullptr ? m_pContent->GetTabButtonTextColor() : GetAlphaColor();
}

Color TabWindowButton::GetIconColor() const
{
    return m_pContent != nullptr ? m_pContent->GetTabButtonIconColor() : GetAlphaColor();
}

void TabWindowButton::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum)
{
    m_TabWindow.SetCurrentTab(m_Index);
}

TabWindow::TabWindow(TabWindowCallback& callback, int maxTabs)
    : Window(L"tabWindow"), m_Callback(callback), m_MaxTabs(static_cast<size_t>(maxTabs)),
      m_CloseButton(L"closeButton", this)
{
    SetConsumesCursorInput(false);
    m_TabButtons.reserve(m_MaxTabs);
    AddChild(&m_CloseButton);
}

TabWindow::~TabWindow()
{
    RemoveAllTabs();
    RemoveAllChildren();
}

// Appends a tab at the next index. A null page still takes an index and a place in the column:
// adding A, null, C gives C index 2 and leaves a gap at the second place.
void TabWindow::AddTab(TabContentWindow* pContent)
{
    ASSERT(m_TabButtons.size() < m_MaxTabs);
    if (m_TabButtons.size() >= m_MaxTabs)
    {
        return;
    }
    const int index = static_cast<int>(m_TabButtons.size());
    TabWindowButton* pButton = new TabWindowButton(*this, index, pContent);
    m_TabButtons.push_back(pButton);
    pButton->SetButtonRect(GetButtonArea(index));
    if (pContent == nullptr)
    {
        // The empty slot's button is never made a child; RemoveAllTabs checks the parent for this
        // reason.
        pButton->SetIsVisible(false);
        return;
    }
    AddChild(pButton);
    AddChild(pContent);
    pContent->SetRect(GetContentArea());
    pContent->SetIsVisible(false);
    if (m_CurrentTab == -1)
    {
        // This can call the page's OnTabActivated before AddTab returns, so the page is already a
        // child with its rect set.
        SetCurrentTab(0);
    }
}

// Detaches the pages without deleting them and deletes the buttons. The pages must still be alive,
// the destructor included, because their methods are called here.
void TabWindow::RemoveAllTabs()
{
    // Must come first: it tells the current page that it is deactivated and resets the index while
    // the buttons still exist.
    SetCurrentTab(-1);
    for (TabWindowButton* pButton : m_TabButtons)
    {
        if (pButton->GetContent() != nullptr && pButton->GetContent()->GetParent() == this)
        {
            RemoveChild(pButton->GetContent());
        }
        if (pButton->GetParent() == this)
        {
            RemoveChild(pButton);
        }
        delete pButton;
    }
    m_TabButtons.clear();
}

// Takes -1 for no tab up to the last index, and ignores other values. Choosing the current tab
// again is not skipped: its page gets OnTabDeactivated, then OnTabActivated. IsTabAvailable isn't
// asked here; it acts through IsWindowEnabled.
void TabWindow::SetCurrentTab(int index)
{
    if (index < -1 || index >= GetTabCount())
    {
        return;
    }
    if (m_CurrentTab != -1)
    {
        TabWindowButton& old = GetTabButton(m_CurrentTab);
        old.SetSharedInternals(&m_Def.nonActiveButtonInternals);
        if (old.GetContent() != nullptr)
        {
            old.GetContent()->OnTabDeactivated();
            old.GetContent()->SetIsVisible(false);
        }
    }
    // Changed between the two notifications, so GetCurrentContent gives the old page during
    // OnTabDeactivated and the new one during OnTabActivated.
    m_CurrentTab = index;
    if (m_CurrentTab != -1)
    {
        RefreshCurrentTab();
    }
}

// Pages are compared by address; the selection stays as it was when the page isn't among the tabs.
void TabWindow::SelectTabByContent(const TabContentWindow* pContent)
{
    for (int i = 0; i < GetTabCount(); ++i)
    {
        if (GetTabButton(i).GetContent() == pContent)
        {
            SetCurrentTab(i);
            return;
        }
    }
}

// Also callable on its own, in which case the page gets OnTabActivated again with no
// OnTabDeactivated before it.
void TabWindow::RefreshCurrentTab()
{
    if (m_CurrentTab == -1)
    {
        return;
    }
    TabWindowButton& button = GetTabButton(m_CurrentTab);
    button.SetFocus();
    button.SetSharedInternals(&m_Def.activeButtonInternals);
    if (button.GetContent() != nullptr)
    {
        button.GetContent()->OnTabActivated();
        button.GetContent()->SetIsVisible(true);
    }
}

TabContentWindow* TabWindow::GetCurrentContent() const
{
    return m_CurrentTab != -1 ? m_TabButtons[static_cast<size_t>(m_CurrentTab)]->GetContent() : nullptr;
}

void TabWindow::Load(Archive& archive)
{
    m_Def.Load(archive);
    archive.ReadBlock(L"closeButton", m_CloseButton);
    // Tabs may have been added before the def was read, so their places are worked out again from
    // the new sizes.
    LayOut();
}

void TabWindow::Save(Archive&) const
{
    ASSERT(false);
}

// Stacks the buttons downwards with no space between. With the window at (100, 50), an offset of
// (10, 20) and a button size of 40 by 30, index 2 gets left 110, top 50 + 20 + 60 = 130, right 150
// and bottom 160.
Rectangle TabWindow::GetButtonArea(int index) const
{
    const Rectangle& area = GetRect();
    const int left = area.m_Left + m_Def.buttonTopLeftOffset.x;
    const int top = area.m_Top + m_Def.buttonTopLeftOffset.y + index * m_Def.buttonSize.y;
    return Rectangle(left, top, left + m_Def.buttonSize.x, top + m_Def.buttonSize.y);
}

Rectangle TabWindow::GetContentArea() const
{
    return OffsetArea(m_Def.contentArea, GetRect().m_Left, GetRect().m_Top);
}

void TabWindow::LayOut()
{
    for (int i = 0; i < GetTabCount(); ++i)
    {
        TabWindowButton& button = GetTabButton(i);
        button.SetButtonRect(GetButtonArea(i));
        if (button.GetContent() != nullptr)
        {
            button.GetContent()->SetRect(GetContentArea());
        }
    }
}

// Only the top left corner is offset; the right and bottom edges stay on the parent's, so the
// window covers what remains of it.
void TabWindow::OnParentRectChanged()
{
    if (HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        const int left = parent.m_Left + m_Def.topLeftOffset.x;
        const int top = parent.m_Top + m_Def.topLeftOffset.y;
        SetRect(Rectangle(left, top, parent.m_Right, parent.m_Bottom));
    }
}

void TabWindow::OnRectChanged()
{
    LayOut();
}

// Paints from back to front: the button column's backdrops, the page's backdrop, the title, its
// overlay, then the indicators. A changed order would let a backdrop cover the title.
void TabWindow::Render(const CursorCoord&)
{
    const Rectangle& area = GetRect();
    PaintBrushStretched(*this, m_Def.buttonsBackdrop.GetBrush(),
                        OffsetArea(m_Def.buttonsBackdropArea, area.m_Left, area.m_Top));
    PaintBrushStretched(*this, m_Def.buttonsBackdropDetail.GetBrush(),
                        OffsetArea(m_Def.buttonsBackdropDetailArea, area.m_Left, area.m_Top));
    if (GetCurrentContent() != nullptr)
    {
        PaintBrushStretched(*this, m_Def.contentBackdrop.GetBrush(), GetCurrentContent()->GetRect());
    }
    if (const wchar_t* title = WindowDefRead::GetLocalizedText(m_Def.titleStringId))
    {
        PaintText(title, OffsetArea(m_Def.titleArea, area.m_Left, area.m_Top), TextFormat::H_LEFT, true,
                  m_Def.titleFontId, ApplyAlpha(Color(NAMED_COLOR_WHITE)));
    }
    PaintBrush(m_Def.titleOverlay.GetBrush(), OffsetArea(m_Def.titleOverlayArea, area.m_Left, area.m_Top));
    for (int i = 0; i < GetTabCount(); ++i)
    {
        const Rectangle& button = GetTabButton(i).GetRect();
        PaintBrush(m_Def.buttonIndicatorBackdrop.GetBrush(),
                   OffsetArea(m_Def.buttonIndicatorArea, button.m_Left, button.m_Top));
    }
}

void TabWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    // Tab buttons are their own callbacks, so the close button is the one expected here.
    ASSERT_TEXT(&button == &m_CloseButton, L"screenButton == &closeButton");
    m_Callback.OnCloseButtonPressed();
}

// Disables the tab button of an empty slot or of a page that isn't available; children that aren't
// tab buttons, such as the close button and the pages, stay enabled.
bool TabWindow::IsWindowEnabled(const Window* pChild) const
{
    for (const TabWindowButton* pButton : m_TabButtons)
    {
        if (pButton == pChild)
        {
            return pButton->GetContent() != nullptr && pButton->GetContent()->IsTabAvailable();
        }
    }
    return true;
}

} // namespace Yarv
