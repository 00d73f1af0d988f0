#pragma once

#include "Engine/Render/Prim2D.h"
#include "Engine/Window/WindowPainter.h"

#include <memory>

namespace Yarv
{

// The painter's device in a window: brushes, rectangles and outlines through the 2D primitives,
// texts through the font system's batch, lines through the 2D primitives' lines.
class WindowPainterRenderDevice : public WindowPainterDevice
{
public:
    void BeginMode(Mode mode) override;
    void EndMode(Mode mode) override;
    void DrawRectangle(const RectangleInfo& info) override;
    void DrawRectangleBorder(const RectangleBorderInfo& info) override;
    void DrawLine(const LineInfo& info) override;
    void DrawText(const FontTextInfo& info) override;
    void DrawBrushPart(const BrushPart& part) override;
    // Through the device's viewport, which cuts what lies outside it.
    void BeginClip(const Rectangle& area) override;
    void EndClip() override;

private:
    std::unique_ptr<ViewportChange> m_pClip;
};

extern WindowPainterRenderDevice g_WindowPainterRenderDevice;

} // namespace Yarv
