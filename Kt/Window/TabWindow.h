#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"
#include "Kt/Window/ScreenButton.h"

#include <vector>

namespace Yarv
{

class TabWindow;

// One page of a tab window: it says whether it may be chosen and what its tab button shows, and is
// told when it becomes the current page and when it stops being it.
class TabContentWindow : public Window
{
public:
    explicit TabContentWindow(const wchar_t* name) : Window(name) { SetConsumesCursorInput(false); }

    virtual bool IsTabAvailable() const { return true; }
    virtual const Brush* GetTabButtonIcon() const = 0;
    virtual const wchar_t* GetTabButtonText() const = 0;
    virtual Color GetTabButtonIconColor() const { return GetAlphaColor(); }
    virtual Color GetTabButtonTextColor() const { return GetAlphaColor(); }
    virtual void OnTabActivated() {}
    virtual void OnTabDeactivated() {}
};

// A page whose tab icon and text come from its layout block ("tabButtonIcon", "tabButtonText").
class FixedIconAndTextTabContentWindow : public TabContentWindow, public Archivable
{
public:
    explicit FixedIconAndTextTabContentWindow(const wchar_t* name) : TabContentWindow(name) {}

    const Brush* GetTabButtonIcon() const override { return m_TabButtonIcon.GetBrush(); }
    const wchar_t* GetTabButtonText() const override;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    BrushRef m_TabButtonIcon;
    FixedString<256> m_TabButtonText;
};

// The look and places of a tab window, read from its owner's layout block.
class TabWindowDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    Point topLeftOffset;
    Point buttonTopLeftOffset;
    Point buttonSize;
    Rectangle buttonIndicatorArea;
    BrushRef buttonIndicatorBackdrop;
    FixedString<256> titleStringId;
    int titleFontId = -1;
    Rectangle titleArea;
    Rectangle titleOverlayArea;
    BrushRef titleOverlay;
    Rectangle buttonsBackdropArea;
    Rectangle buttonsBackdropDetailArea;
    Rectangle contentArea;
    BrushRef buttonsBackdrop;
    BrushRef buttonsBackdropDetail;
    BrushRef contentBackdrop;
    ScreenButtonInternals nonActiveButtonInternals{false};
    ScreenButtonInternals activeButtonInternals{false};
};

class TabWindowCallback
{
public:
    virtual ~TabWindowCallback() = default;
    virtual void OnCloseButtonPressed() = 0;
};

// The button of one page; it shows the page's icon and text and makes the page current.
class TabWindowButton : public ScreenButton, public ScreenButtonCallback
{
public:
    TabWindowButton(TabWindow& tabWindow, int index, TabContentWindow* pContent);

    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override;
    Color GetTextColor() const override;
    Color GetIconColor() const override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    TabContentWindow* GetContent() const { return m_pContent; }

private:
    TabWindow& m_TabWindow;
    int m_Index;
    TabContentWindow* m_pContent;
};

// Shows one of several pages at a time, with a column of tab buttons, a title, backdrops and a
// close button; tells its owner only when the close button is pressed. The pages belong to the
// owner; the tab window makes and owns their buttons.
class TabWindow : public Window, public Archivable, public ScreenButtonCallback
{
public:
    TabWindow(TabWindowCallback& callback, int maxTabs);
    ~TabWindow() override;

    void AddTab(TabContentWindow* pContent);
    void RemoveAllTabs();
    void SetCurrentTab(int index);
    void SelectTabByContent(const TabContentWindow* pContent);
    void RefreshCurrentTab();
    TabContentWindow* GetCurrentContent() const;
    int GetCurrentTabIndex() const { return m_CurrentTab; }
    bool IsCurrentTab(int index) const { return m_CurrentTab == index; }
    int GetTabCount() const { return static_cast<int>(m_TabButtons.size()); }
    TabWindowButton& GetTabButton(int index) { return *m_TabButtons[static_cast<size_t>(index)]; }
    ScreenButton& GetCloseButton() { return m_CloseButton; }
    const TabWindowDef& GetDef() const { return m_Def; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void OnParentRectChanged() override;
    void OnRectChanged() override;
    void Render(const CursorCoord& position) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

private:
    Rectangle GetButtonArea(int index) const;
    Rectangle GetContentArea() const;
    void LayOut();

    TabWindowCallback& m_Callback;
    TabWindowDef m_Def;
    std::vector<TabWindowButton*> m_TabButtons;
    size_t m_MaxTabs;
    int m_CurrentTab = -1;
    FixedIconAndTextScreenButton m_CloseButton;
};

} // namespace Yarv
