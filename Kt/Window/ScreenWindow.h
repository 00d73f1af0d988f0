#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class Brush;

// A game window whose only layout key is its "area", an offset rectangle inside its parent: it
// follows its parent's rectangle until code places it (SetPosition), and draws nothing itself.
class ScreenWindow : public Window, public Archivable
{
public:
    explicit ScreenWindow(const wchar_t* name) : Window(name) {}

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetPosition(const Point& origin);
    void OnParentRectChanged() override;

    const Rectangle& GetArea() const { return m_Area; }
    bool FollowsParent() const { return m_FollowsParent; }

protected:
    Rectangle m_Area;
    bool m_FollowsParent = true;
};

// The area moved by an origin.
Rectangle OffsetArea(const Rectangle& area, int x, int y);

// The brush stretched over the area (its corners and edges kept whole), in the window's alpha:
// backdrops and panels, where Window::PaintBrush draws a picture at its own size.
void PaintBrushStretched(const Window& window, const Brush* pBrush, const Rectangle& area);

} // namespace Yarv
