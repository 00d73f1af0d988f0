/*
 * Measures named, nested stretches of code into a tree of nodes and turns one level of that tree
 * into text lines for the screen. BeginScope moves the current node down to a child and stacks its
 * start time; EndScope adds the elapsed time to that node's frame sample and moves back up. A tick
 * per frame folds the frame samples into window and all-time maxima, which the card reads when it
 * builds its lines. The root has to be created before scopes record anything, and the card has to
 * forget its node when the tree is destroyed.
 */
#include "Engine/Debug/Profiler.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"
#include "Engine/Window/KeyboardEventInfo.h"

#include <algorithm>

namespace Yarv
{

// The open-scope stack and the current node are changed without a lock, so scopes on this object
// must be opened and closed on one thread.
Profiler g_profiler;

namespace
{
// The counter is the platform's monotonic clock in nanoseconds.
constexpr int64_t TICKS_PER_SECOND = 1000000000;
} // namespace

ProfilerNode::ProfilerNode(Profiler* pOwner, const wchar_t* name, ProfilerNode* pParent)
    : m_pOwner(pOwner), m_Name(name), m_pParent(pParent)
{
}

// Deletes the whole subtree and the later siblings too, so a delete on the root frees the tree.
// Parents are still inside their own destructor body while children go, which keeps the walk up
// the parent links valid.
ProfilerNode::~ProfilerNode()
{
    if (m_pParent != nullptr)
    {
        // Starts at the grandparent, mirroring FindOrAddChild: a node is never counted by its
        // direct parent. With root, A under it and B under A, the root's count is 1, for B alone.
        for (ProfilerNode* pNode = m_pParent->m_pParent; pNode != nullptr; pNode = pNode->m_pParent)
        {
            --pNode->recursiveChildrenCount;
        }
    }
    delete m_pFirstChild;
    m_pFirstChild = nullptr;
    delete m_pNextSibling;
    m_pNextSibling = nullptr;
    // Holds only if each increment made in FindOrAddChild has been undone by the descendants
    // deleted above.
    ASSERT(recursiveChildrenCount == 0);
}

int ProfilerNode::GetChildCount() const
{
    int count = 0;
    for (const ProfilerNode* pChild = m_pFirstChild; pChild != nullptr; pChild = pChild->m_pNextSibling)
    {
        ++count;
    }
    return count;
}

ProfilerNode* ProfilerNode::GetChild(int index) const
{
    ProfilerNode* pChild = m_pFirstChild;
    for (int i = 0; i < index && pChild != nullptr; ++i)
    {
        pChild = pChild->m_pNextSibling;
    }
    return index >= 0 ? pChild : nullptr;
}

// The node keeps the name pointer and not a copy, so the text must outlive the tree; string
// literals do.
ProfilerNode* ProfilerNode::FindOrAddChild(const wchar_t* name)
{
    ProfilerNode* pLast = nullptr;
    for (ProfilerNode* pChild = m_pFirstChild; pChild != nullptr; pChild = pChild->m_pNextSibling)
    {
        // The pointer test settles the usual case of the same literal without comparing
        // characters; equal texts at different addresses still share one node.
        if (pChild->m_Name == name || String::IsEqual(pChild->m_Name, name))
        {
            return pChild;
        }
        pLast = pChild;
    }
    ProfilerNode* pNode = new ProfilerNode(m_pOwner, name, this);
    if (pLast != nullptr)
    {
        // New nodes go to the end, so the position of an existing child, and with it its key on
        // the card, does not change.
        pLast->m_pNextSibling = pNode;
    }
    else
    {
        m_pFirstChild = pNode;
    }
    // Counted as the destruction rule will take it away again.
    for (ProfilerNode* pAncestor = m_pParent; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
    {
        ++pAncestor->recursiveChildrenCount;
    }
    return pNode;
}

void ProfilerNode::Tick(bool isWindowComplete)
{
    m_WindowMaximum.KeepLarger(m_FrameSample);
    m_WorstSample.KeepLarger(m_FrameSample);
    // The current frame is already merged above, so it belongs to the window being closed. The
    // closed maximum then stays unchanged until the next window ends.
    if (isWindowComplete)
    {
        m_LastWindowMaximum = m_WindowMaximum;
        m_WindowMaximum.Clear();
    }
    if (m_pFirstChild != nullptr)
    {
        m_pFirstChild->Tick(isWindowComplete);
    }
    if (m_pNextSibling != nullptr)
    {
        m_pNextSibling->Tick(isWindowComplete);
    }
    m_FrameSample.Clear();
}

void Profiler::CreateRoot()
{
    if (m_pRoot != nullptr)
    {
        DestroyTree();
    }
    m_pRoot = new ProfilerNode(this, L"Root", nullptr);
    m_pCurrent = m_pRoot;
    m_OpenScopes.Clear();
}

void Profiler::DestroyTree()
{
    delete m_pRoot;
    m_pRoot = nullptr;
    m_pCurrent = nullptr;
    // The open scopes point at deleted nodes. With the stack empty, an EndScope still to come
    // returns without touching them.
    m_OpenScopes.Clear();
}

void Profiler::Tick()
{
    // Tested before the increment: the first tick, at counter 0, closes a window of one frame, and
    // the next closes at counter 100 after 100 more frames.
    const bool isWindowComplete = m_FrameCounter % WINDOW_FRAMES == 0;
    ++m_FrameCounter;
    if (m_pRoot != nullptr)
    {
        m_pRoot->Tick(isWindowComplete);
    }
}

void Profiler::BeginScope(const wchar_t* name)
{
    // Without a tree nothing is stacked, and the matching EndScope then finds an empty stack and
    // returns as well.
    if (m_pCurrent == nullptr)
    {
        return;
    }
    // The search is under the current node, so a scope opened inside one of the same name becomes
    // its child and not the same node again.
    m_pCurrent = m_pCurrent->FindOrAddChild(name);
    m_OpenScopes.PushBack(OpenScope{m_pCurrent, GetTicks()});
}

void Profiler::EndScope()
{
    if (m_OpenScopes.Size() == 0)
    {
        return;
    }
    OpenScope scope;
    m_OpenScopes.PopBack(scope);
    // Adds up within the frame: two runs of 3 ms under the same node leave one sample of 6 ms and
    // 2 calls.
    scope.pNode->m_FrameSample.ticks += GetTicks() - scope.startTicks;
    ++scope.pNode->m_FrameSample.calls;
    m_pCurrent = scope.pNode->GetParent();
}

int64_t Profiler::GetTicks()
{
    return Platform::GetNanoseconds();
}

int64_t Profiler::TicksToMilliseconds(int64_t ticks)
{
    // Multiplying before dividing keeps the part below a second: 1999999 ticks give 1, where
    // dividing first would give 0.
    return ticks * 1000 / TICKS_PER_SECOND;
}

// The order of the loops fixes the positions: 'a' is 0, 'z' 25, 'A' 26, 'Z' 51, '0' 52 and '9' 61.
DebugKeyTable::DebugKeyTable()
{
    for (wchar_t key = L'a'; key <= L'z'; ++key)
    {
        m_Keys.PushBack(key);
    }
    for (wchar_t key = L'A'; key <= L'Z'; ++key)
    {
        m_Keys.PushBack(key);
    }
    for (wchar_t key = L'0'; key <= L'9'; ++key)
    {
        m_Keys.PushBack(key);
    }
}

wchar_t DebugKeyTable::KeyForIndex(int index) const
{
    return index >= 0 && index < m_Keys.Size() ? m_Keys[index] : L' ';
}

int DebugKeyTable::IndexForKey(wchar_t key) const
{
    for (int i = 0; i < m_Keys.Size(); ++i)
    {
        if (m_Keys[i] == key)
        {
            return i;
        }
    }
    return -1;
}

void ProfilerCard::SetShown(bool isShown)
{
    if (isShown)
    {
        // The node survives hiding, so showing the card again returns to the level last viewed.
        if (m_pShownNode == nullptr)
        {
            m_pShownNode = g_profiler.GetRoot();
        }
        // Placeholder: the card is added as a top-level window of the main window (and removed on
        // hiding), once the window toolkit exists; until then its owner renders it.
        m_IsVisible = true;
        return;
    }
    m_IsVisible = false;
}

// The card holds a plain pointer into the tree. Visibility is left as it is, but BuildLines adds
// nothing until SetShown(true) picks up a root again.
void ProfilerCard::ForgetNodes()
{
    m_pShownNode = nullptr;
}

bool ProfilerCard::OnKeyboardEvent(const KeyboardEventInfo& eventInfo)
{
    if (eventInfo.GetKey() == Key::CHARCODE)
    {
        OnCharacter(eventInfo.GetCharCode());
    }
    return true;
}

void ProfilerCard::OnCharacter(wchar_t character)
{
    if (m_pShownNode == nullptr)
    {
        return;
    }
    if (character == L',')
    {
        if (m_pShownNode->GetParent() != nullptr)
        {
            m_pShownNode = m_pShownNode->GetParent();
        }
        return;
    }
    const DebugKeyTable keys;
    const int index = keys.IndexForKey(character);
    // The position counts leaf children too, just as the row index in BuildLines does, so a key
    // leads to the row it is printed on.
    const ProfilerNode* pChild = index >= 0 ? m_pShownNode->GetChild(index) : nullptr;
    if (pChild != nullptr && pChild->GetFirstChild() != nullptr)
    {
        m_pShownNode = pChild;
    }
}

void ProfilerCard::BuildLines(DebugTextRender::StringInfoVector& list)
{
    const ProfilerNode* pNode = m_pShownNode;
    if (pNode == nullptr)
    {
        return;
    }
    FixedString<256> title;
    if (pNode->GetParent() == nullptr)
    {
        // Both titles are 44 characters wide (4 + 6 + 34 here, 4 + 40 below), as are the prefix,
        // blank and name of a child's row, so the columns line up.
        String::Format(title.GetStringBuffer(), L"%-4d nodes%-34s", pNode->recursiveChildrenCount, L"");
    }
    else
    {
        String::Format(title.GetStringBuffer(), L"[%c] %-40s", L'<', pNode->GetName());
    }
    // The doubled percent sign is inside an argument, so the first formatting copies it and the
    // second pass makes it one.
    DebugTextRender::AddColoredString(list, Color(NAMED_COLOR_IVORY), L"%s %-8s %-8s %-8s", title.GetText(),
                                      L"time(ms)", L"time(%%)", L"callCount");
    DebugTextRender::AddWhiteString(list, L"");

    const int64_t parentMilliseconds = Profiler::TicksToMilliseconds(pNode->m_LastWindowMaximum.ticks);
    const int parentCalls = pNode->m_LastWindowMaximum.calls;
    const DebugKeyTable keys;
    int index = 0;
    for (const ProfilerNode* pChild = pNode->GetFirstChild(); pChild != nullptr;
         pChild = pChild->GetNextSibling(), ++index)
    {
        const uint32_t milliseconds =
            static_cast<uint32_t>(Profiler::TicksToMilliseconds(pChild->m_LastWindowMaximum.ticks));
        // Works on whole milliseconds, so a parent below 1 ms gives a share of 0 instead of a
        // division by zero. Each node's maximum may come from a different frame, so the shares can
        // total more than 1.
        const float share =
            parentMilliseconds != 0 ? static_cast<float>(milliseconds) / static_cast<float>(parentMilliseconds) : 0.0f;
        // The calls are those of the slowest frame in the window, not the highest call count: 30
        // calls under a parent with 10 give 3.0.
        const float callRatio =
            parentCalls > 0 ? static_cast<float>(pChild->m_LastWindowMaximum.calls) / static_cast<float>(parentCalls)
                            : 0.0f;
        FixedString<16> prefix;
        if (pChild->GetFirstChild() != nullptr)
        {
            String::Format(prefix.GetStringBuffer(), L"[%c]", keys.KeyForIndex(index));
        }
        else
        {
            prefix = L"   ";
        }
        // The limits themselves fall to the lower colour: 7 of 10 ms is red, 5 of 10 is yellow and
        // 2 of 10 is white.
        const Color color = share > 0.5f   ? Color(NAMED_COLOR_RED)
                            : share > 0.2f ? Color(NAMED_COLOR_YELLOW)
                                           : Color(NAMED_COLOR_WHITE);
        DebugTextRender::AddColoredString(list, color, L"%s %-40s %-8d %-8.0f %-8.1f", prefix.GetText(),
                                          pChild->GetName(), static_cast<int>(milliseconds), share * 100.0f, callRatio);
    }

    // Refilled on every build, so pointers left from an earlier level or tree are dropped before
    // use.
    m_WorstTimes.Clear();
    for (const ProfilerNode* pChild = pNode->GetFirstChild(); pChild != nullptr; pChild = pChild->GetNextSibling())
    {
        m_WorstTimes.PushBack(pChild);
    }
    // Compares ticks, so rows that print the same milliseconds are still ordered by time; exact
    // ties keep the order in which the nodes were made.
    std::stable_sort(m_WorstTimes.Begin(), m_WorstTimes.End(),
                     [](const ProfilerNode* pA, const ProfilerNode* pB)
                     { return pA->m_WorstSample.ticks > pB->m_WorstSample.ticks; });
    DebugTextRender::AddWhiteString(list, L"");
    DebugTextRender::AddWhiteString(list, L"Worst Times");
    DebugTextRender::AddWhiteString(list, L"");
    for (int i = 0; i < m_WorstTimes.Size(); ++i)
    {
        const ProfilerNode* pChild = m_WorstTimes[i];
        DebugTextRender::AddWhiteString(
            list, L"%-6dms %3d call(s) [%s]",
            static_cast<int>(static_cast<uint32_t>(Profiler::TicksToMilliseconds(pChild->m_WorstSample.ticks))),
            pChild->m_WorstSample.calls, pChild->GetName());
        if (i + 1 == MAX_WORST_TIMES)
        {
            DebugTextRender::AddWhiteString(list, L"...");
            break;
        }
    }
}

// Visibility is not tested here; that is left to the caller.
void ProfilerCard::Render()
{
    DebugTextRender::StringInfoVector list;
    BuildLines(list);
    DebugTextRender::RenderList(10, 10, list, DebugTextRender::ALIGN_TOP_LEFT);
}

} // namespace Yarv
