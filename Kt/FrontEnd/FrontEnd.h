#pragma once

#include "Engine/Time/TimeGate.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class FrontEndScreen;
class Galaxy;
class Game;
class WindowDefs;

// Everything the player sees outside a game: the logos, the main menu and the setup screens. One
// window owned by the game, it shows exactly one screen at a time and switches between them with a
// short fade: the current screen fades out (and takes no input meanwhile), then the requested one
// is shown and fades in. The game starts it at set-up, shows it when no game is played, hides it
// when a game starts and shows it again when the game ends.
//
// Behind the screens a small galaxy runs (while the setting "Kt_CREATE_GALAXY_FOR_FRONTEND" is on):
// the game's own galaxy, started with the map "FrontEnd" while no game is played and shut down when
// one starts, so that the scene the game draws and the camera that looks at it serve both. The
// camera turns slowly about a different planet of its star for each screen. Nothing of it reaches a
// game: every game seeds the simulation's random stream and restarts the galaxy and the clock.
class FrontEnd : public Window
{
public:
    enum ScreenId : int
    {
        NO_SCREEN = -1,
        PUBLISHER_LOGO = 0,
        DEVELOPER_LOGO = 1,
        OPENING_CINEMATIC = 2,
        MAIN_MENU = 3,
        SINGLE_PLAYER_SETUP = 4,
        SINGLE_PLAYER_LOBBY = 5,
        MULTIPLAYER_SETUP = 6,
        MULTIPLAYER_LOBBY = 7,
        OPTIONS = 8,
        ONLINE_LOGIN = 9,
        ONLINE_LOBBY = 10,
        ONLINE_GAME_LOBBY = 11,
        SCREEN_COUNT = 12,
    };

    // The fade moves at this rate per second of real time: a whole fade takes a sixth of a second.
    static constexpr float FADE_RATE = 6.0f;
    // The map of the galaxy behind the screens, found by name among the built-in maps.
    static constexpr const wchar_t* GALAXY_SCENARIO_NAME = L"FrontEnd";
    // The galaxy behind the screens looks the same at every start.
    static constexpr int GALAXY_RANDOM_SEED = 1013;

    explicit FrontEnd(Game& game);
    ~FrontEnd() override;

    void StartUp(WindowDefs& windowDefs);
    void ShutDown(WindowDefs& windowDefs);
    bool IsStartedUp() const { return m_IsStartedUp; }

    // The program's start passes false and the logos lead to the main menu; returning from a game
    // passes true and then asks for its own screen.
    void Show(bool keepScreen);
    void Hide();
    void ChangeScreen(int id);
    // Once per drawn frame: the fade, and the switch once the fade-out is over.
    void Update();

    bool IsActive() const { return m_CurrentScreen != NO_SCREEN || m_ScreenToOpen != NO_SCREEN; }
    bool IsShowingMovie() const;
    int GetCurrentScreen() const { return m_CurrentScreen; }
    int GetScreenToOpen() const { return m_ScreenToOpen; }
    FrontEndScreen* GetScreen(int id) const;
    float GetFadeValue() const { return m_ChangeScreenTimeGate.GetValue(); }
    void OnMainMenuReached();
    // After the engine restarted for changed mods: the options screen on its mods tab.
    void ReopenOptionsAfterModChange();

    Game& GetGame() const { return m_Game; }

    // The galaxy behind the screens; null when there is none.
    Galaxy* GetGalaxy() const;
    bool HasGalaxy() const { return m_HasGalaxy; }
    // One update of the galaxy behind the screens, while no game runs: its tick, then the clock's.
    // Nothing without a galaxy.
    void UpdateGalaxy();

    bool IsWindowEnabled(const Window* pChild) const override;
    void OnParentRectChanged() override;

private:
    static bool IsScreenId(int id) { return id >= 0 && id < SCREEN_COUNT; }
    // Built once, on the first switch past the logos; released when the front end hides.
    void BuildGalaxy();
    void ReleaseGalaxy();
    // The camera goes to the child of the galaxy's first star that belongs to the screen.
    void PointCameraForScreen(int id, bool isSmooth);

    Game& m_Game;
    FrontEndScreen* m_pScreens[SCREEN_COUNT] = {};
    TimeGate m_ChangeScreenTimeGate;
    int m_CurrentScreen = NO_SCREEN;
    int m_ScreenToOpen = NO_SCREEN;
    bool m_IsStartedUp = false;
    bool m_IsFirstMainMenu = true;
    bool m_HasGalaxy = false;
};

} // namespace Yarv
