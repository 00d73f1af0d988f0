// The game's interface pass and the window toolkit's place in the game's start and end.
#include "Kt/Core/Game.h"

#include "Engine/Core/Core.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowPainterRenderDevice.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/WindowImplForKt.h"

namespace Yarv
{

namespace
{

CursorCoord GetWindowCursor()
{
    return CursorCoord{g_Cursor.GetX(), g_Cursor.GetY()};
}

} // namespace

void Game::StartWindows()
{
    WindowImpl::SetCreator(&WindowImplForKt::Create);
    WindowImpl::Get().LoadDefs(*m_pWindowDefs);
    // A headless game keeps no HUD windows: nothing would draw them.
    if (g_Core.IsDrawing())
    {
        g_HUD.StartUp(*m_pWindowDefs);
        g_MainWindow.AddProxyChild(&g_HUD);
    }
    // A game that draws paints through the device; a headless one keeps the painter's recording.
    g_WindowPainter.SetDevice(g_Core.IsDrawing() ? &g_WindowPainterRenderDevice : nullptr);
    UpdateRootWindowRect();
    m_AreWindowsStarted = true;
}

void Game::ShutDownWindows()
{
    if (!m_AreWindowsStarted)
    {
        return;
    }
    m_AreWindowsStarted = false;
    if (g_HUD.IsStartedUp())
    {
        g_MainWindow.RemoveProxyChild(&g_HUD);
        g_HUD.ShutDown(*m_pWindowDefs);
    }
    WindowImpl::Get().UnloadDefs(*m_pWindowDefs);
    WindowImpl::Destroy();
    g_WindowPainter.SetDevice(nullptr);
}

void Game::UpdateRootWindowRect()
{
    const Rectangle screen(0, 0, g_Core.GetScreenWidth(), g_Core.GetScreenHeight());
    const Rectangle& root = g_MainWindow.GetRect();
    if (root.m_Right != screen.m_Right || root.m_Bottom != screen.m_Bottom || root.m_Left != 0 || root.m_Top != 0)
    {
        g_MainWindow.SetRect(screen);
    }
}

bool Game::UpdateWindowCursor()
{
    // The card shows only while something under the cursor asks for it in this frame's query.
    g_DetailedInfoCardWindow.Hide();
    g_UserInterface.SetEntityUnderCursorForHUD(nullptr);
    // The band box keeps the cursor for the galaxy view while it is drawn.
    if (m_IsGameCreated && g_UserInterface.IsBandBoxActive())
    {
        return false;
    }
    UpdateRootWindowRect();
    const bool isOverWindow = g_MainWindow.HandleCursorQuery(GetWindowCursor());
    g_SoundSystem.UpdateHoverSound();
    return isOverWindow;
}

void Game::RenderInterface()
{
    const CursorCoord cursor = GetWindowCursor();
    m_pDebugMenu->ApplyWindowSwitches();
    DebugTextRender::StringInfoVector* pBrushesUnderCursor = m_pDebugMenu->GetBrushesUnderCursorList();
    DebugTextRender::StringInfoVector* pBrushesRendered = m_pDebugMenu->GetBrushesRenderedList();
    g_WindowPainter.BeginRender(cursor, g_Cursor.IsButton0Down(), pBrushesUnderCursor, pBrushesRendered);
    if (m_IsGameCreated && g_UserInterface.IsBandBoxActive())
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        g_UserInterface.GetBandBoxRect(left, top, right, bottom);
        BrushInfo info;
        // The local player's race draws the box with its HUD skin's band box brush.
        info.pBrush = HUDSkinBrush::GetBrush(HUDSkinBrushType::Bandbox);
        info.area = Rectangle(left, top, right, bottom);
        info.drawType = BrushDrawType::NINE_PART;
        if (info.pBrush != nullptr)
        {
            g_WindowPainter.PaintBrush(info);
        }
        else
        {
            g_WindowPainter.PaintOutline(info.area, Color(1.0f, 1.0f, 1.0f, 1.0f), 1);
        }
    }
    // Between the band box and the window tree: the bars, names and overlay icons of the main view.
    if (m_IsGameCreated && g_CameraSystem.IsCameraActive(CameraID::MainView))
    {
        g_CameraSystem.RenderOverlays(CameraID::MainView);
    }
    // Placeholder: the user interface's own overlay draws here, after the main view's overlays.
    g_WindowPainter.EndRender();
    g_WindowPainter.BeginRender(cursor, g_Cursor.IsButton0Down(), pBrushesUnderCursor, pBrushesRendered);
    g_HUD.Update();
    g_HUD.RenderFogOfWarOverlay();
    Window::Render(&g_MainWindow, cursor);
    g_WindowPainter.EndRender();
    m_pDebugMenu->RenderWindowOverlays(g_MainWindow, cursor);
    m_pDebugMenu->RenderSoundOverlays();
    m_pDebugMenu->RenderEffectOverlays();
    m_pDebugMenu->RenderPlayerOverlays();
    m_pDebugMenu->Render();
}

} // namespace Yarv
