#pragma once

#include "Engine/Window/Window.h"

namespace Yarv
{

class ScrollBar;

class ScrollBarCallback
{
public:
    virtual ~ScrollBarCallback() = default;
    virtual void OnScrollBarPositionChanged(ScrollBar& scrollBar) = 0;
};

// A horizontal or vertical bar with an arrow at each end, a track and a thumb, holding an integer
// position in [minimum, maximum]; clicks, the wheel and Up/Down keep it within [minimum, maximum -
// thumb range], the page one view covers. Clicks on the arrows and the track step once, then repeat
// after 0.4 s every 0.02 s while the button is held over the same part; a dragged thumb keeps the
// fraction of a step the cursor has not yet made up. Its geometry comes from the window
// implementation's brushes, its drawing from the implementation.
class ScrollBar : public Window
{
public:
    enum Orientation : int
    {
        HORIZONTAL = 0,
        VERTICAL = 1,
    };

    enum Part : int
    {
        NONE = -1,
        BEGIN_ARROW = 0,
        END_ARROW = 1,
        THUMB = 2,
        TRACK_BEFORE_THUMB = 3,
        TRACK_AFTER_THUMB = 4,
    };

    static constexpr double REPEAT_DELAY_SECONDS = 0.4;
    static constexpr double REPEAT_INTERVAL_SECONDS = 0.02;
    static constexpr int MAX_REPEATS_PER_FRAME = 11;

    ScrollBar(const wchar_t* name, int orientation);

    void SetCallback(ScrollBarCallback* pCallback) { m_pCallback = pCallback; }
    void SetRange(int minPosition, int maxPosition);
    void SetThumbRange(int newThumbRange);
    void SetPosition(int newPosition);
    void ClampPosition();
    void ScrollByDelta(float value);
    void StepBack(bool isPage);
    void StepForward(bool isPage);
    void SetWidth(int width) { m_Width = width; }
    void SetWheelStep(int wheelStep) { m_WheelStep = wheelStep; }

    int GetPosition() const { return m_Position; }
    int GetMinPosition() const { return m_minPosition; }
    int GetMaxPosition() const { return m_maxPosition; }
    int GetThumbRange() const { return m_ThumbRange; }
    int GetPositionRangeSize() const { return m_maxPosition - m_minPosition; }
    int GetOrientation() const { return m_Orientation; }
    int GetWidth() const { return m_Width; }
    int GetWheelStep() const { return m_WheelStep; }
    bool IsDragging() const { return m_IsDragging; }
    float GetDragRemainder() const { return m_DragRemainder; }

    Rectangle GetBeginArrowArea() const;
    Rectangle GetEndArrowArea() const;
    Rectangle GetTrackArea() const;
    Rectangle GetThumbArea() const;
    Part HitTest(const CursorCoord& position) const;

    bool OnCursorDown(const CursorCoord& position, int button) override;
    void OnAnyCursorUp(const CursorCoord& position, int button) override;
    bool OnScrollWheelMoved(const CursorCoord& position, float value) override;
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
    void Render(const CursorCoord& position) override;
    void AddToFocusWindow() override;

    // The continuous behaviour of a frame (drag, auto-repeat) without drawing; Render runs it.
    void Update(const CursorCoord& position);

private:
    int GetLineStep() const;
    int GetPageStep() const;
    int GetHighestPosition() const { return m_maxPosition - m_ThumbRange; }
    void RunPartAction(Part part);

    ScrollBarCallback* m_pCallback = nullptr;
    int m_Orientation;
    int m_Width = 0;
    int m_WheelStep = 0;
    int m_minPosition = 0;
    int m_maxPosition = 0;
    int m_Position = 0;
    int m_ThumbRange = 0;
    bool m_IsDragging = false;
    CursorCoord m_DragAnchor;
    float m_DragRemainder = 0.0f;
    Part m_PressedPart = NONE;
    double m_PressTime = 0.0;
    double m_LastRepeatTime = 0.0;
};

} // namespace Yarv
