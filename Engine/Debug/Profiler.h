#pragma once

namespace Yarv
{

// Timing scopes of the frame. The core opens the root at set-up and closes it at shut-down; no
// scope may stay open between ticks.
class Profiler
{
public:
    void CreateRoot();
    void DestroyTree();
    bool IsRoot() const { return m_OpenScopeCount == 0; }
    void Tick() { ++m_FrameCount; }
    int GetFrameCount() const { return m_FrameCount; }

private:
    bool m_HasRoot = false;
    int m_OpenScopeCount = 0;
    int m_FrameCount = 0;
};

extern Profiler g_profiler;

// The profiler's debug window.
class ProfilerCard
{
public:
    void Hide() { m_IsVisible = false; }
    bool IsVisible() const { return m_IsVisible; }

private:
    bool m_IsVisible = false;
};

} // namespace Yarv
