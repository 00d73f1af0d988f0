#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class GameEvent;
class WindowDefs;

// The message of the newest game event (attack warnings, finished builds, alliance news), one line
// above the bottom bar, fading out in game time: a paused game keeps it. It holds no state but its
// layout "GameEventWindow.window"; the event is looked up every frame, so a newer one replaces the
// line at once and starts its own fade.
class GameEventWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"GameEventWindow";

    struct AreaDef : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        // Relative to a reference rectangle: centred and shifted by offsetFromLeft, its top edge
        // offsetFromBottom above the reference's bottom.
        Rectangle GetArea(const Rectangle& reference) const;

        int offsetFromLeft = 0;
        int offsetFromBottom = 0;
        IntSize size;
    };

    GameEventWindow();

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void Render(const CursorCoord& cursor) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

    // 1 while the event is younger than the visible time, then falling to 0 over the fade time.
    static float GetFade(float elapsed, float visibleTime, float fadeTime);
    // The newest event of every category and its fade; null, with fade 1, when there is none.
    const GameEvent* GetShownEvent(float& fade) const;
    // Where the line stands: the floating area over the display, or, when an open screen reaches
    // below the floating line's top, the embedded area over that screen.
    Rectangle ComputeArea(const Rectangle& display, bool isScreenOpen, const Rectangle& screenArea) const;

private:
    int m_FontId = -1;
    float m_MessageVisibleTime = 0.0f;
    float m_MessageFadeTime = 0.0f;
    AreaDef m_FloatingAreaDef;
    AreaDef m_EmbeddedAreaDef;
};

} // namespace Yarv
