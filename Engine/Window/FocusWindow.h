#pragma once

#include <cstddef>
#include <vector>

namespace Yarv
{

class KeyboardEventInfo;
class Window;

// What the owner of a focus window answers: whether Tab moves the focus, and the keys before and
// after the focused control saw them (a dialog accepts on Enter and cancels on Escape after it).
class FocusWindowCallback
{
public:
    virtual ~FocusWindowCallback() = default;
    virtual bool IsFocusCycleAllowed() { return true; }
    virtual bool OnKeyboardEventBeforeFocusedChild(const KeyboardEventInfo&) { return false; }
    virtual bool OnKeyboardEventAfterFocusedChild(const KeyboardEventInfo&) { return false; }
};

// Which of a group of controls gets the keyboard. The window that owns it is its focus parent;
// controls join it, in tree order, when they are added below that parent. Tab and Shift+Tab step
// through the controls that are enabled and visible; a hidden or disabled focused control keeps
// its place and simply gets no keys until it is back.
class FocusWindow
{
public:
    FocusWindow() = default;
    virtual ~FocusWindow();

    FocusWindow(const FocusWindow&) = delete;
    FocusWindow& operator=(const FocusWindow&) = delete;

    void SetCallback(FocusWindowCallback* pCallback) { m_pCallback = pCallback; }
    void SetFocusParent(Window* pWindow);
    Window* GetFocusParent() const { return m_pFocusParent; }

    void AddFocusChild(Window* pWindow);
    void RemoveFocusChild(Window* pWindow);
    int GetFocusChildCount() const { return static_cast<int>(m_FocusChildren.size()); }
    Window* GetFocusChild(int index) const { return m_FocusChildren[static_cast<size_t>(index)]; }
    int GetFocusedChildIndex() const { return m_FocusedChildIndex; }

    // Null when the list is empty or the focused control is disabled or hidden in its tree.
    Window* GetFocusedChild() const;
    void SetFocusedChild(Window* pWindow);
    void MoveFocus(bool isForward);

    bool HandleKeyboardEvent(Window* pAskingWindow, const KeyboardEventInfo& event);

private:
    FocusWindowCallback* m_pCallback = nullptr;
    Window* m_pFocusParent = nullptr;
    std::vector<Window*> m_FocusChildren;
    int m_FocusedChildIndex = 0;
};

} // namespace Yarv
