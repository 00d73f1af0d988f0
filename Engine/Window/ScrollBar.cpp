/*
 * Keeps an integer position within a range and converts between it and pixels along the bar. A
 * press is classified by HitTest and either starts a thumb drag or runs one step at once; Update,
 * run by Render, then carries on the drag or the auto-repeat until the cursor button is released.
 * All of these movements end in SetPosition, which notifies the callback, while SetRange adjusts
 * the position silently. GetThumbArea is the common ground of hit testing, dragging and painting.
 */
#include "Engine/Window/ScrollBar.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowImpl.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

ScrollBar::ScrollBar(const wchar_t* name, int orientation) : Window(name), m_Orientation(orientation)
{
    ASSERT(orientation == HORIZONTAL || orientation == VERTICAL);
}

// Fits the old position and thumb range into the new range. The thumb range can only shrink here,
// so after the range grows the owner sets it again, and sets it after the range because
// SetThumbRange is bounded by the current size.
void ScrollBar::SetRange(int minPosition, int maxPosition)
{
    ASSERT(minPosition <= maxPosition);
    m_minPosition = minPosition;
    m_maxPosition = std::max(minPosition, maxPosition);
    m_Position = std::clamp(m_Position, m_minPosition, m_maxPosition);
    m_ThumbRange = std::min(m_ThumbRange, GetPositionRangeSize());
}

void ScrollBar::SetThumbRange(int newThumbRange)
{
    ASSERT(newThumbRange <= GetPositionRangeSize());
    m_ThumbRange = std::clamp(newThumbRange, 0, GetPositionRangeSize());
}

// Accepts anything up to the maximum, although stepping and dragging stop a thumb range earlier.
// The callback runs even when the value did not change.
void ScrollBar::SetPosition(int newPosition)
{
    ASSERT(newPosition >= m_minPosition);
    ASSERT(newPosition <= m_maxPosition);
    m_Position = std::clamp(newPosition, m_minPosition, m_maxPosition);
    if (m_pCallback != nullptr)
    {
        m_pCallback->OnScrollBarPositionChanged(*this);
    }
}

// Pulls a position left beyond the last full page back to it, for instance after the thumb range
// has grown, and notifies.
void ScrollBar::ClampPosition()
{
    SetPosition(std::clamp(m_Position, m_minPosition, GetHighestPosition()));
}

void ScrollBar::ScrollByDelta(float value)
{
    // Truncates toward zero, so a delta of 0.5 does nothing. A positive delta moves toward the
    // minimum: from 100 with a wheel step of 30, a delta of 2 gives 40. The wheel step starts at
    // 0, which leaves the wheel without effect until it is set.
    const int steps = static_cast<int>(value);
    SetPosition(std::clamp(m_Position - steps * m_WheelStep, m_minPosition, GetHighestPosition()));
}

int ScrollBar::GetLineStep() const
{
    // Five percent of the range, at least 1 so that small ranges still move: 200 gives 10, while
    // 15 would round down to 0 and gives 1.
    return std::max(GetPositionRangeSize() * 5 / 100, 1);
}

int ScrollBar::GetPageStep() const
{
    // A page is what one view covers; without a thumb range there is no such size and the line
    // step stands in.
    return m_ThumbRange > 0 ? m_ThumbRange : GetLineStep();
}

void ScrollBar::StepBack(bool isPage)
{
    const int step = isPage ? GetPageStep() : GetLineStep();
    SetPosition(std::clamp(m_Position - step, m_minPosition, std::max(m_minPosition, GetHighestPosition())));
}

void ScrollBar::StepForward(bool isPage)
{
    const int step = isPage ? GetPageStep() : GetLineStep();
    SetPosition(std::clamp(m_Position + step, m_minPosition, std::max(m_minPosition, GetHighestPosition())));
}

// ---- Geometry ----

Rectangle ScrollBar::GetBeginArrowArea() const
{
    // The backdrop brush's content margins double as the arrow sizes, so arrows and track follow
    // from the same brush.
    const Brush::Margins& m = WindowImpl::Get().GetScrollBarBackdropBrush(m_Orientation)->GetContentMargins();
    const Rectangle& area = GetRect();
    if (m_Orientation == HORIZONTAL)
    {
        return Rectangle(area.m_Left, area.m_Top, area.m_Left + m.left, area.m_Bottom);
    }
    return Rectangle(area.m_Left, area.m_Top, area.m_Right, area.m_Top + m.top);
}

Rectangle ScrollBar::GetEndArrowArea() const
{
    const Brush::Margins& m = WindowImpl::Get().GetScrollBarBackdropBrush(m_Orientation)->GetContentMargins();
    const Rectangle& area = GetRect();
    if (m_Orientation == HORIZONTAL)
    {
        return Rectangle(area.m_Right - m.right, area.m_Top, area.m_Right, area.m_Bottom);
    }
    return Rectangle(area.m_Left, area.m_Bottom - m.bottom, area.m_Right, area.m_Bottom);
}

Rectangle ScrollBar::GetTrackArea() const
{
    return WindowImpl::Get().GetScrollBarBackdropBrush(m_Orientation)->GetContentArea(GetRect());
}

// For a track from 20 to 220, a range of 400 and a thumb range of 100, the length is 200 * 100 /
// 400 = 50. At position 150 the thumb starts at 20 + 150 * 150 / 300 = 95, and at the highest
// position, 300, it starts at 170 and ends with the track.
Rectangle ScrollBar::GetThumbArea() const
{
    const Rectangle track = GetTrackArea();
    const int range = GetPositionRangeSize();
    // Everything fits, so the thumb fills the track. Returning here also keeps the divisors below
    // from being zero.
    if (range <= m_ThumbRange)
    {
        return track;
    }
    const bool isHorizontal = m_Orientation == HORIZONTAL;
    const int trackStart = isHorizontal ? track.m_Left : track.m_Top;
    const int trackEnd = isHorizontal ? track.m_Right : track.m_Bottom;
    const Brush* pOverlay = WindowImpl::Get().GetScrollBarThumbOverlayBrush(m_Orientation, false);
    int shortest = 0;
    if (pOverlay != nullptr)
    {
        const Rectangle& box = pOverlay->GetStateArea(BrushState::NORMAL);
        // The overlay's normal image sets the shortest thumb, which is what gives a bar with a
        // thumb range of 0 a visible one.
        shortest = isHorizontal ? box.m_Right - box.m_Left : box.m_Bottom - box.m_Top;
    }
    const int trackLength = trackEnd - trackStart;
    const int length =
        std::max(static_cast<int>(std::ceil(static_cast<double>(trackLength) * m_ThumbRange / range)), shortest);
    // The product is formed in 64 bits, since track pixels times a large position could overflow
    // an int.
    const int start = trackStart + static_cast<int>(static_cast<int64_t>(trackEnd - length - trackStart) *
                                                    (m_Position - m_minPosition) / (range - m_ThumbRange));
    Rectangle thumb = track;
    if (isHorizontal)
    {
        thumb.m_Left = start;
        thumb.m_Right = start + length;
    }
    else
    {
        thumb.m_Top = start;
        thumb.m_Bottom = start + length;
    }
    ASSERT(thumb.m_Right - thumb.m_Left >= 0);
    ASSERT(thumb.m_Bottom - thumb.m_Top >= 0);
    return thumb;
}

// Looks only along the bar's axis, so a cursor that drifts sideways stays on its part. With the
// thumb at 95 to 145 and the track at 20 to 220, 10 is the begin arrow, 60 the track before the
// thumb, 145 still the thumb and 230 the end arrow.
ScrollBar::Part ScrollBar::HitTest(const CursorCoord& position) const
{
    const bool isHorizontal = m_Orientation == HORIZONTAL;
    const int coordinate = isHorizontal ? position.x : position.y;
    const Rectangle thumb = GetThumbArea();
    const int thumbStart = isHorizontal ? thumb.m_Left : thumb.m_Top;
    const int thumbEnd = isHorizontal ? thumb.m_Right : thumb.m_Bottom;
    if (coordinate < thumbStart)
    {
        const Rectangle begin = GetBeginArrowArea();
        return coordinate <= (isHorizontal ? begin.m_Right : begin.m_Bottom) ? BEGIN_ARROW : TRACK_BEFORE_THUMB;
    }
    if (coordinate > thumbEnd)
    {
        const Rectangle end = GetEndArrowArea();
        return coordinate >= (isHorizontal ? end.m_Left : end.m_Top) ? END_ARROW : TRACK_AFTER_THUMB;
    }
    return THUMB;
}

// ---- Events ----

void ScrollBar::RunPartAction(Part part)
{
    switch (part)
    {
        case BEGIN_ARROW:
            StepBack(false);
            break;
        case END_ARROW:
            StepForward(false);
            break;
        case TRACK_BEFORE_THUMB:
            StepBack(true);
            break;
        case TRACK_AFTER_THUMB:
            StepForward(true);
            break;
        default:
            break;
    }
}

bool ScrollBar::OnCursorDown(const CursorCoord& position, int)
{
    m_PressedPart = HitTest(position);
    m_PressTime = WindowTime::Now();
    m_LastRepeatTime = m_PressTime;
    if (m_PressedPart == THUMB)
    {
        m_IsDragging = true;
        m_DragAnchor = position;
        m_DragRemainder = 0.0f;
    }
    else
    {
        // The first step comes with the press itself; Update adds the repeats.
        RunPartAction(m_PressedPart);
    }
    return true;
}

// Ends drag and repeat alike without looking at where the cursor is.
void ScrollBar::OnAnyCursorUp(const CursorCoord&, int)
{
    m_PressedPart = NONE;
    m_IsDragging = false;
}

bool ScrollBar::OnScrollWheelMoved(const CursorCoord&, float value)
{
    ScrollByDelta(value);
    return true;
}

bool ScrollBar::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    // Without focus the key is left unhandled for others. With it, Up and Down move by a page in
    // either orientation.
    if (!HasFocus())
    {
        return false;
    }
    if (event.GetKey() == Key::UP)
    {
        StepBack(true);
        return true;
    }
    if (event.GetKey() == Key::DOWN)
    {
        StepForward(true);
        return true;
    }
    return false;
}

void ScrollBar::Update(const CursorCoord& position)
{
    const int range = GetPositionRangeSize();
    if (m_IsDragging)
    {
        if (GetRect().m_Bottom - GetRect().m_Top > 0 && range > 0)
        {
            const bool isHorizontal = m_Orientation == HORIZONTAL;
            const Rectangle track = GetTrackArea();
            const Rectangle thumb = GetThumbArea();
            const int trackLength = isHorizontal ? track.m_Right - track.m_Left : track.m_Bottom - track.m_Top;
            const int thumbLength = isHorizontal ? thumb.m_Right - thumb.m_Left : thumb.m_Bottom - thumb.m_Top;
            // Cursor movement since the previous frame, as the anchor is moved up to the cursor at
            // the end of each drag frame.
            const int delta = isHorizontal ? position.x - m_DragAnchor.x : position.y - m_DragAnchor.y;
            const int travel = trackLength - thumbLength;
            const int scrollable = range - m_ThumbRange;
            if (travel > 0 && scrollable > 0)
            {
                // The remainder is a share of the thumb's travel, not pixels. With a travel of 150
                // and 30 scrollable positions, 8 pixels make 1.6 steps: one is taken and 0.6 / 30
                // = 0.02 is carried over. Without the carry, slow drags would lose their movement.
                const float fraction = static_cast<float>(delta) / static_cast<float>(travel);
                const float total = m_DragRemainder + fraction;
                // Floor rather than truncation keeps the carried remainder from going negative
                // when dragging backward: -0.2 steps becomes one step back with 0.8 of a step
                // carried.
                const int steps = static_cast<int>(std::floor(static_cast<float>(scrollable) * total));
                SetPosition(std::clamp(m_Position + steps, m_minPosition, GetHighestPosition()));
                m_DragRemainder =
                    steps != 0 ? total - static_cast<float>(steps) / static_cast<float>(scrollable) : total;
            }
            m_DragAnchor = position;
        }
        return;
    }
    const double now = WindowTime::Now();
    // Holding the track pages only until the thumb reaches the cursor, because HitTest then no
    // longer returns the pressed part.
    if (m_PressedPart == NONE || m_PressedPart == THUMB || HitTest(position) != m_PressedPart)
    {
        // Off the pressed part the repetition pauses; the delay counts from the press.
        if (m_PressedPart != NONE && now - m_PressTime < REPEAT_DELAY_SECONDS)
        {
            m_LastRepeatTime = now;
        }
        return;
    }
    if (now - m_PressTime < REPEAT_DELAY_SECONDS)
    {
        m_LastRepeatTime = now;
        return;
    }
    int actions = 0;
    // Catches up on the time since the last repeat: a frame of 0.05 s at an interval of 0.02 s
    // runs three actions. At the cap the backlog is dropped, so a long frame cannot send the
    // position racing.
    while (m_LastRepeatTime < now)
    {
        RunPartAction(m_PressedPart);
        m_LastRepeatTime += REPEAT_INTERVAL_SECONDS;
        if (++actions >= MAX_REPEATS_PER_FRAME)
        {
            m_LastRepeatTime = now;
            break;
        }
    }
}

void ScrollBar::Render(const CursorCoord& position)
{
    // Runs before the areas are computed so the thumb is painted at this frame's position.
    Update(position);
    WindowImpl::Get().PaintScrollBar(*this, m_IsDragging, GetThumbArea(), GetBeginArrowArea(), GetEndArrowArea());
}

void ScrollBar::AddToFocusWindow()
{
    if (HasParent())
    {
        AddToNearestFocusWindow(GetParent(), this);
    }
}

} // namespace Yarv
