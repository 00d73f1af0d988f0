/*
 * Paints the text of the newest game event as one line over the display and fades it out as game
 * time passes. The layout supplies the font, the two times and two areas. Each frame, Render
 * places the window relative to its parent first, then asks for the event and its opacity, and
 * paints only if something is left to see.
 */
#include "Kt/Window/HUDWindows/GameEventWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/WindowDefRead.h"

#include <algorithm>

namespace Yarv
{

void GameEventWindow::AreaDef::Load(Archive& archive)
{
    archive.ReadInt(L"offsetFromLeft", offsetFromLeft);
    archive.ReadInt(L"offsetFromBottom", offsetFromBottom);
    archive.ReadIntPair(L"size", size);
}

void GameEventWindow::AreaDef::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

Rectangle GameEventWindow::AreaDef::GetArea(const Rectangle& reference) const
{
    // The offset moves the area from the centre: in a reference from 0 to 1000, a width of 400 and
    // an offset of 10 give left 310.
    const int left = reference.m_Left + (reference.m_Right - reference.m_Left) / 2 - size.width / 2 + offsetFromLeft;
    // The offset runs up to the area's top edge, so it must be at least the height for the area to
    // stay inside the reference.
    const int top = reference.m_Bottom - offsetFromBottom;
    return Rectangle(left, top, left + size.width, top + size.height);
}

GameEventWindow::GameEventWindow() : Window(L"GameEventWindow")
{
    SetConsumesCursorInput(false);
}

void GameEventWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void GameEventWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

void GameEventWindow::Load(Archive& archive)
{
    WindowDefRead::ReadFontId(archive, L"fontId", m_FontId);
    archive.ReadFloat(L"messageVisibleTime", m_MessageVisibleTime);
    archive.ReadFloat(L"messageFadeTime", m_MessageFadeTime);
    archive.ReadBlock(L"floatingAreaDef", m_FloatingAreaDef);
    archive.ReadBlock(L"embeddedAreaDef", m_EmbeddedAreaDef);
}

void GameEventWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// With 5 seconds visible and 2 of fading, an event 6 seconds old gives 0.5, and from 7 seconds on
// it gives 0.
float GameEventWindow::GetFade(float elapsed, float visibleTime, float fadeTime)
{
    if (elapsed <= visibleTime)
    {
        return 1.0f;
    }
    // Avoids dividing by zero; the text then vanishes at once.
    if (fadeTime <= 0.0f)
    {
        return 0.0f;
    }
    return std::max(0.0f, 1.0f - (elapsed - visibleTime) / fadeTime);
}

const GameEvent* GameEventWindow::GetShownEvent(float& fade) const
{
    // Set before any return, so a null result comes with 1 and callers must test the pointer too.
    fade = 1.0f;
    if (!g_Game.HasGalaxy())
    {
        return nullptr;
    }
    const GameEvent* const pEvent = g_Game.GetGameEventSystem().GetNewestEvent();
    if (pEvent != nullptr)
    {
        fade = GetFade(g_TimeSystem.GetGameTime() - pEvent->gameTime, m_MessageVisibleTime, m_MessageFadeTime);
    }
    return pEvent;
}

Rectangle GameEventWindow::ComputeArea(const Rectangle& display, bool isScreenOpen, const Rectangle& screenArea) const
{
    const Rectangle floating = m_FloatingAreaDef.GetArea(display);
    // Y grows downwards, so this asks whether the open screen reaches below the floating area's
    // top edge. With that edge at 740, a screen ending at 700 leaves the message floating.
    if (isScreenOpen && screenArea.m_Bottom > floating.m_Top)
    {
        return m_EmbeddedAreaDef.GetArea(screenArea);
    }
    return floating;
}

void GameEventWindow::Render(const CursorCoord&)
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& display = GetParent()->GetRect();
    // Placeholder: an open full screen gives its own area here, with the in-game screens.
    SetRect(ComputeArea(display, g_HUD.IsAnyScreenVisible(), display));
    float fade = 1.0f;
    const GameEvent* const pEvent = GetShownEvent(fade);
    if (pEvent == nullptr || fade <= 0.0f)
    {
        return;
    }
    PaintText(pEvent->contextString.GetText(), GetRect(), TextFormat::H_LEFT, true, m_FontId,
              Color(NAMED_COLOR_WHITE, fade));
}

} // namespace Yarv
