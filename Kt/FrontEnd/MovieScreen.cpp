/*
 * Runs the start-up sequence of developer logo, publisher logo, opening cinematic and main menu,
 * one movie to a screen. OnShown chooses a movie, opens it on the shared movie player and
 * registers for its end. The player's callback, a click, a key or a pad button then reaches
 * GoToNextScreen. With intro movies off nothing is opened, and Render moves on by the timer
 * instead. OnHidden closes the player and withdraws the callback.
 */
#include "Kt/FrontEnd/MovieScreen.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Sound/MusicSystem.h"

namespace Yarv
{

// The names are kept as bare pointers, so they must outlive the screen; the screens below pass
// string literals.
MovieScreen::MovieScreen(FrontEnd& frontEnd, const wchar_t* name, const wchar_t* movieName,
                         const wchar_t* alternateMovieName, const wchar_t* fallbackBrushName, int nextScreen,
                         int oneShotSettingIndex)
    : FrontEndScreen(name, frontEnd), m_MovieName(movieName), m_AlternateMovieName(alternateMovieName),
      m_FallbackBrush(fallbackBrushName), m_NextScreen(nextScreen), m_OneShotSettingIndex(oneShotSettingIndex)
{
    SetConsumesCursorInput(true);
}

void MovieScreen::OnShown()
{
    if (g_Core.GetD3D9() != nullptr)
    {
        g_Core.GetD3D9()->ShowCursor(false);
    }
    m_Timer.Start();
    // Leaving here keeps the music flag and the one-shot setting untouched, so a pending cinematic
    // still waits for a showing with movies on.
    if (!Settings::GetBool(SettingIndex::ShowIntroMovies))
    {
        return;
    }
    // No music starts under a movie; the main menu allows it again.
    g_MusicSystem.SetIsMusicAllowed(false);
    m_ChosenMovieName = m_MovieName;
    // The -1 test comes first so that it never reaches Settings as an index. The setting is saved
    // as off before the movie opens, so skipping the movie still uses it up.
    if (m_OneShotSettingIndex != -1 && Settings::GetBool(m_OneShotSettingIndex))
    {
        Settings::SetBool(m_OneShotSettingIndex, false);
        Settings::Save();
        ASSERT_TEXT(m_AlternateMovieName != nullptr, L"alternateMovieName != NULL");
        if (m_AlternateMovieName != nullptr)
        {
            m_ChosenMovieName = m_AlternateMovieName;
        }
    }
    MoviePlayer& player = g_Core.GetMoviePlayer();
    DataFileSystem::Path path;
    if (g_Core.GetDataFileSystem().FindFile(path, L"Movie", m_ChosenMovieName, false))
    {
        player.Open(path);
    }
    // A movie that is missing or could not be opened has ended: the next update moves on.
    player.SetCallback(this);
}

void MovieScreen::OnHidden()
{
    MoviePlayer& player = g_Core.GetMoviePlayer();
    player.Close();
    // The player is shared: a callback set by another screen is left alone.
    if (player.GetCallback() == this)
    {
        player.ClearCallback();
    }
}

bool MovieScreen::OnCursorUp(const CursorCoord&, int)
{
    GoToNextScreen();
    return true;
}

bool MovieScreen::OnKeyboardEvent(const KeyboardEventInfo&)
{
    GoToNextScreen();
    return true;
}

bool MovieScreen::OnGamePadButton(const GamePadEvent&)
{
    GoToNextScreen();
    return true;
}

void MovieScreen::Render(const CursorCoord&)
{
    if (g_Core.GetMoviePlayer().IsOpen())
    {
        return;
    }
    const Rectangle& area = GetRect();
    g_WindowPainter.PaintRectangle(area, ApplyAlpha(Color(NAMED_COLOR_BLACK)), PaintBlend::NORMAL);
    // The picture at its own size in the middle of the screen's box.
    const int left = (area.m_Left + area.m_Right - LOGO_WIDTH) / 2;
    // In a box from (0, 0) to (1024, 768) the picture lands at left (1024 - 480) / 2 = 272 and top
    // (768 - 120) / 2 = 324.
    const int top = (area.m_Top + area.m_Bottom - LOGO_HEIGHT) / 2;
    PaintBrush(m_FallbackBrush.GetBrush(), Rectangle(left, top, left + LOGO_WIDTH, top + LOGO_HEIGHT));
    // Time ends only a showing without movies. With movies on, the callback ends it, even while
    // the fallback picture is on screen.
    if (!Settings::GetBool(SettingIndex::ShowIntroMovies) && m_Timer.GetElapsedTime() > DISPLAY_SECONDS)
    {
        GoToNextScreen();
    }
}

void MovieScreen::GoToNextScreen()
{
    GetFrontEnd().ChangeScreen(m_NextScreen);
}

PublisherLogoScreen::PublisherLogoScreen(FrontEnd& frontEnd)
    : MovieScreen(frontEnd, L"PublisherLogoScreen", L"PelmoraLogo.bik", nullptr, L"PELMORALOGO",
                  FrontEnd::OPENING_CINEMATIC, -1)
{
}

DeveloperLogoScreen::DeveloperLogoScreen(FrontEnd& frontEnd)
    : MovieScreen(frontEnd, L"DeveloperLogoScreen", L"TavrelLogo.bik", nullptr, L"TAVRELLOGO", FrontEnd::PUBLISHER_LOGO,
                  -1)
{
}

// GameLogo.bik is the regular movie; OpeningCinematic.bik takes its place for one showing while
// ShowOpeningCinematic is on.
OpeningCinematicScreen::OpeningCinematicScreen(FrontEnd& frontEnd)
    : MovieScreen(frontEnd, L"OpeningCinematicScreen", L"GameLogo.bik", L"OpeningCinematic.bik", L"GAMELOGO_OPENING",
                  FrontEnd::MAIN_MENU, SettingIndex::ShowOpeningCinematic)
{
}

} // namespace Yarv
