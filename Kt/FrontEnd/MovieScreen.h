#pragma once

#include "Engine/Render/MoviePlayer.h"
#include "Engine/Time/Timer.h"
#include "Engine/Window/Brush.h"
#include "Kt/FrontEnd/FrontEndScreen.h"

namespace Yarv
{

// A screen that plays one movie and then opens the next screen; a click, a key or a game-pad
// button skips it. A movie that is missing or cannot be played ends at once. While no movie plays
// the screen shows its fallback picture on black, for its display time when intro movies are off.
class MovieScreen : public FrontEndScreen, public MoviePlayerCallback
{
public:
    static constexpr float DISPLAY_SECONDS = 10.0f;
    // The fallback pictures' size in the 1024 x 768 box.
    static constexpr int LOGO_WIDTH = 480;
    static constexpr int LOGO_HEIGHT = 120;

    // oneShotSettingIndex: a bool setting that, while on, selects the alternate movie once (it is
    // turned off and saved as the movie starts); -1 for none.
    MovieScreen(FrontEnd& frontEnd, const wchar_t* name, const wchar_t* movieName, const wchar_t* alternateMovieName,
                const wchar_t* fallbackBrushName, int nextScreen, int oneShotSettingIndex);

    void PlayOpenSound() override {}
    void OnShown() override;
    void OnHidden() override;
    bool OnCursorUp(const CursorCoord&, int) override;
    bool OnKeyboardEvent(const KeyboardEventInfo&) override;
    bool OnGamePadButton(const GamePadEvent&) override;
    void Render(const CursorCoord& position) override;
    void OnMovieFinished() override { GoToNextScreen(); }

    int GetNextScreen() const { return m_NextScreen; }
    const wchar_t* GetMovieName() const { return m_MovieName; }
    const wchar_t* GetAlternateMovieName() const { return m_AlternateMovieName; }
    // The movie the last showing chose (empty before the first).
    const wchar_t* GetChosenMovieName() const { return m_ChosenMovieName; }

private:
    void GoToNextScreen();

    const wchar_t* m_MovieName;
    const wchar_t* m_AlternateMovieName;
    BrushRef m_FallbackBrush;
    int m_NextScreen;
    int m_OneShotSettingIndex;
    const wchar_t* m_ChosenMovieName = L"";
    Timer<0> m_Timer;
};

class PublisherLogoScreen : public MovieScreen
{
public:
    explicit PublisherLogoScreen(FrontEnd& frontEnd);
};

class DeveloperLogoScreen : public MovieScreen
{
public:
    explicit DeveloperLogoScreen(FrontEnd& frontEnd);
};

class OpeningCinematicScreen : public MovieScreen
{
public:
    explicit OpeningCinematicScreen(FrontEnd& frontEnd);
};

} // namespace Yarv
