/*
 * Turns the painter's flushed items into calls on the global 2D primitives and font system. The
 * painter opens a mode, draws items that fit it, then closes the same mode, so each batch start
 * here is matched by its stop. Lines open and close their own batch instead. The only state held
 * here is the current clip, which lives from BeginClip to EndClip.
 */
#include "Engine/Window/WindowPainterRenderDevice.h"

#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Prim2D.h"

namespace Yarv
{

WindowPainterRenderDevice g_WindowPainterRenderDevice;

namespace
{

Prim2D::TextureCoords ToPrim2DCoords(const BrushQuad& quad)
{
    Prim2D::TextureCoords coords;
    for (int i = 0; i < 4; ++i)
    {
        coords.u[i] = quad.u[i];
        coords.v[i] = quad.v[i];
    }
    return coords;
}

} // namespace

void WindowPainterRenderDevice::BeginClip(const Rectangle& area)
{
    m_pClip = std::make_unique<ViewportChange>(area.m_Left, area.m_Top, area.m_Right, area.m_Bottom);
    // An area with nothing on the screen changes nothing; nothing of a list shows there anyway.
    if (!m_pClip->Start())
    {
        // Dropping the failed change leaves a null pointer, which tells EndClip that there is no
        // viewport to restore.
        m_pClip.reset();
    }
}

void WindowPainterRenderDevice::EndClip()
{
    if (m_pClip != nullptr)
    {
        m_pClip->Stop();
        m_pClip.reset();
    }
}

void WindowPainterRenderDevice::BeginMode(Mode mode)
{
    switch (mode)
    {
        case Mode::FONT:
            g_FontSystem.StartRendering();
            break;
        case Mode::PRIM2D:
            g_Prim2D.Start(PipelineEffectID::PRIM_2D);
            break;
        case Mode::PRIM2D_ADDITIVE:
            g_Prim2D.Start(PipelineEffectID::PRIM_2D_ADDITIVE);
            break;
        case Mode::NONE:
            break;
    }
}

void WindowPainterRenderDevice::EndMode(Mode mode)
{
    switch (mode)
    {
        case Mode::FONT:
            g_FontSystem.StopRendering();
            break;
        // Both blends share one batch object and differ only in the effect given to Start, so
        // changing blend means stopping and starting again.
        case Mode::PRIM2D:
        case Mode::PRIM2D_ADDITIVE:
            g_Prim2D.Stop();
            break;
        case Mode::NONE:
            break;
    }
}

void WindowPainterRenderDevice::DrawRectangle(const RectangleInfo& info)
{
    // Brush parts drawn earlier in the same batch leave their texture set; without this the fill
    // would be drawn with it.
    g_Prim2D.SetTextureIfChanged(nullptr);
    g_Prim2D.RenderRectangle(info.area, info.color);
}

void WindowPainterRenderDevice::DrawRectangleBorder(const RectangleBorderInfo& info)
{
    g_Prim2D.SetTextureIfChanged(nullptr);
    g_Prim2D.RenderRectangleOutline(info.area, info.thickness, info.color);
}

void WindowPainterRenderDevice::DrawLine(const LineInfo& info)
{
    Prim2D::LineCoords points;
    points.Resize(info.pointCount, false);
    for (int i = 0; i < info.pointCount; ++i)
    {
        // The cast drops the fraction toward zero: 10.9 becomes 10 and -0.5 becomes 0.
        points.PushBack(Point{static_cast<int>(info.points[i][0]), static_cast<int>(info.points[i][1])});
    }
    g_Prim2D.BeginLines();
    g_Prim2D.RenderLines(points, info.color);
    g_Prim2D.EndLines();
}

void WindowPainterRenderDevice::DrawText(const FontTextInfo& info)
{
    const Font* pFont = g_FontSystem.GetFont(static_cast<FontID::Enum>(info.fontId));
    // A text whose font id yields no font is skipped silently.
    if (pFont != nullptr)
    {
        pFont->RenderText(info.format, info.area, info.color, info.text);
    }
}

void WindowPainterRenderDevice::DrawBrushPart(const BrushPart& part)
{
    g_Prim2D.SetTextureIfChanged(part.pTexture);
    if (part.hasRotation)
    {
        // Depth comes before color here, but after it in the unrotated call below.
        g_Prim2D.RenderRotatedRectangle(part.area, part.depth, part.color, ToPrim2DCoords(part.quad), part.rotation);
        return;
    }
    g_Prim2D.RenderTexturedRectangle(part.area, part.color, part.depth, ToPrim2DCoords(part.quad));
}

} // namespace Yarv
