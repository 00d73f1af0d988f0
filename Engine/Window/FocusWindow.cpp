/*
 * Keeps a list of controls with the index of the focused one, and routes keys to it.
 * HandleKeyboardEvent tries Tab stepping, the callback, the focused control and the callback
 * again, stopping at the first that takes the key. The windows are not owned here.
 */
#include "Engine/Window/FocusWindow.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/Window.h"

#include <algorithm>

namespace Yarv
{

// Controls must have been taken out with RemoveFocusChild before this runs.
FocusWindow::~FocusWindow()
{
    ASSERT_TEXT(m_FocusChildren.size() == 0, L"focusChildren.Size() == 0");
}

void FocusWindow::SetFocusParent(Window* pWindow)
{
    ASSERT_TEXT(m_pFocusParent == nullptr, L"focusParent == NULL");
    m_pFocusParent = pWindow;
    pWindow->SetFocusWindow(this);
}

void FocusWindow::AddFocusChild(Window* pWindow)
{
    m_FocusChildren.push_back(pWindow);
    pWindow->SetFocusWindow(this);
}

void FocusWindow::RemoveFocusChild(Window* pWindow)
{
    const auto found = std::find(m_FocusChildren.begin(), m_FocusChildren.end(), pWindow);
    if (found == m_FocusChildren.end())
    {
        // The focus parent is not in the list, so removing it changes nothing here.
        ASSERT_TEXT(pWindow == m_pFocusParent, L"window == focusParent");
        return;
    }
    m_FocusChildren.erase(found);
}

Window* FocusWindow::GetFocusedChild() const
{
    const int count = static_cast<int>(m_FocusChildren.size());
    if (count == 0)
    {
        return nullptr;
    }
    // In C++ the remainder of a negative number is not positive, so count is added: index -1 of 4
    // gives 3. An index past the end wraps too.
    const int index = ((m_FocusedChildIndex % count) + count) % count;
    Window* pChild = m_FocusChildren[static_cast<size_t>(index)];
    return pChild->IsEnabledInTree() && pChild->IsVisibleInTree() ? pChild : nullptr;
}

void FocusWindow::SetFocusedChild(Window* pWindow)
{
    const auto found = std::find(m_FocusChildren.begin(), m_FocusChildren.end(), pWindow);
    m_FocusedChildIndex = found != m_FocusChildren.end() ? static_cast<int>(found - m_FocusChildren.begin()) : -1;
    ASSERT_TEXT(m_FocusedChildIndex != -1, L"focusedChildIndex != -1");
}

void FocusWindow::MoveFocus(bool isForward)
{
    const int count = static_cast<int>(m_FocusChildren.size());
    if (count == 0)
    {
        return;
    }
    const int step = isForward ? 1 : -1;
    // At most count steps, so the search ends even when no control can take keys.
    for (int i = 0; i < count; ++i)
    {
        m_FocusedChildIndex = Math::Wrap(m_FocusedChildIndex + step, 0, count - 1);
        const Window* pFocused = GetFocusedChild();
        if (pFocused != nullptr)
        {
            LOG(L"%s focus child is now: %s\n", m_pFocusParent != nullptr ? m_pFocusParent->GetName() : L"",
                pFocused->GetName());
            return;
        }
    }
}

bool FocusWindow::HandleKeyboardEvent(Window* pAskingWindow, const KeyboardEventInfo& event)
{
    // Controls in the list hold this focus window too, but only the parent's keys are routed.
    if (pAskingWindow != m_pFocusParent)
    {
        return false;
    }
    // Tab is used up even if no control could take the focus; where cycling is refused, it goes on
    // like other keys.
    if (event.GetKey() == Key::TAB && (m_pCallback == nullptr || m_pCallback->IsFocusCycleAllowed()))
    {
        MoveFocus(!event.IsShiftDown());
        return true;
    }
    if (m_pCallback != nullptr && m_pCallback->OnKeyboardEventBeforeFocusedChild(event))
    {
        return true;
    }
    Window* pFocused = GetFocusedChild();
    if (pFocused != nullptr && Window::HandleKeyboardEvent(pFocused, event))
    {
        return true;
    }
    return m_pCallback != nullptr && m_pCallback->OnKeyboardEventAfterFocusedChild(event);
}

} // namespace Yarv
