#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Debug/DebugTextRender.h"

#include <cstdint>

namespace Yarv
{

class KeyboardEventInfo;
class Profiler;

// What one frame measured of a node, or the largest such of a window of frames. The larger of two
// samples has more ticks; on equal ticks the one already held stays.
struct ProfilerSample
{
    int64_t ticks = 0;
    int calls = 0;
    uint32_t extra = 0;

    void Clear()
    {
        ticks = 0;
        calls = 0;
    }
    void KeepLarger(const ProfilerSample& other)
    {
        if (other.ticks > ticks)
        {
            *this = other;
        }
    }
};

// A named timing node. Children are kept as a list of siblings from the first child.
class ProfilerNode
{
public:
    ProfilerNode(Profiler* pOwner, const wchar_t* name, ProfilerNode* pParent);
    ~ProfilerNode();
    ProfilerNode(const ProfilerNode&) = delete;
    ProfilerNode& operator=(const ProfilerNode&) = delete;

    const wchar_t* GetName() const { return m_Name; }
    ProfilerNode* GetParent() const { return m_pParent; }
    ProfilerNode* GetFirstChild() const { return m_pFirstChild; }
    ProfilerNode* GetNextSibling() const { return m_pNextSibling; }
    int GetChildCount() const;
    ProfilerNode* GetChild(int index) const;
    // The child of that name, made on first use (the profiler's measuring side).
    ProfilerNode* FindOrAddChild(const wchar_t* name);

    // Every tick: the frame's sample rolls into the window's and the all-time maximum; with the
    // window flag the window's maximum becomes the last window's. Children and later siblings
    // follow; the frame sample is cleared last.
    void Tick(bool isWindowComplete);

    ProfilerSample m_FrameSample;
    ProfilerSample m_WindowMaximum;
    ProfilerSample m_LastWindowMaximum;
    ProfilerSample m_WorstSample;
    // The nodes below this one as the destruction rule keeps them (children's children and deeper).
    int recursiveChildrenCount = 0;

private:
    Profiler* m_pOwner;
    const wchar_t* m_Name;
    ProfilerNode* m_pParent;
    ProfilerNode* m_pFirstChild = nullptr;
    ProfilerNode* m_pNextSibling = nullptr;
};

// A tree of named timing nodes under one root, whose per-frame samples roll into a maximum over
// windows of 100 frames and an all-time maximum. The core opens the root at set-up and destroys the
// tree at shut-down, ticks it at the end of every frame of the started core, and asserts that no
// measurement stays open between frames. Measurements are opened and closed under the current node
// with ProfilerScope.
class Profiler
{
public:
    static constexpr int WINDOW_FRAMES = 100;

    void CreateRoot();
    void DestroyTree();
    ProfilerNode* GetRoot() const { return m_pRoot; }
    ProfilerNode* GetCurrent() const { return m_pCurrent; }
    bool IsRoot() const { return m_pCurrent == m_pRoot; }
    void Tick();
    int GetFrameCounter() const { return m_FrameCounter; }

    // The measuring side: a named measurement under the current node (the node made on first use),
    // and its end, which adds the elapsed ticks and one call to the node's frame sample.
    void BeginScope(const wchar_t* name);
    void EndScope();

    static int64_t GetTicks();
    // ticks * 1000 / frequency in 64-bit integer arithmetic, truncated toward zero.
    static int64_t TicksToMilliseconds(int64_t ticks);

private:
    struct OpenScope
    {
        ProfilerNode* pNode;
        int64_t startTicks;
    };

    ProfilerNode* m_pRoot = nullptr;
    ProfilerNode* m_pCurrent = nullptr;
    int m_FrameCounter = 0;
    DynamicVector<OpenScope, 1> m_OpenScopes;
};

extern Profiler g_profiler;

// Times the rest of the enclosing block as a node of the name under the current one.
class ProfilerScope
{
public:
    explicit ProfilerScope(const wchar_t* name) { g_profiler.BeginScope(name); }
    ~ProfilerScope() { g_profiler.EndScope(); }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;
};

// The keys that pick one of up to 62 entries: 'a' to 'z', 'A' to 'Z', '0' to '9'.
class DebugKeyTable
{
public:
    DebugKeyTable();
    // The key of a position, a blank for positions without one.
    wchar_t KeyForIndex(int index) const;
    // The position of a key, or -1.
    int IndexForKey(wchar_t key) const;

private:
    FixedVector<wchar_t, 100> m_Keys;
};

// The profiler's debug window: one level of the tree at a time, with the children's times, shares
// and call ratios and their worst times. ',' goes up a level; a child's key enters it when it has
// children of its own.
class ProfilerCard
{
public:
    static constexpr int MAX_WORST_TIMES = 6;

    void SetShown(bool isShown);
    void Hide() { SetShown(false); }
    // The tree is going away: the shown node is forgotten (the next show starts at the new root).
    void ForgetNodes();
    bool IsVisible() const { return m_IsVisible; }
    const ProfilerNode* GetShownNode() const { return m_pShownNode; }
    void ShowNodeForTesting(const ProfilerNode* pNode) { m_pShownNode = pNode; }
    // Every keyboard event is taken; only characters act.
    bool OnKeyboardEvent(const KeyboardEventInfo& eventInfo);
    void OnCharacter(wchar_t character);

    // The lines of the shown node.
    void BuildLines(DebugTextRender::StringInfoVector& list);
    // Drawn as one column at (10, 10).
    void Render();

private:
    const ProfilerNode* m_pShownNode = nullptr;
    bool m_IsVisible = false;
    DynamicVector<const ProfilerNode*, 1> m_WorstTimes;
};

} // namespace Yarv
