#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Time/TimeGate.h"
#include "Engine/Window/Window.h"

#include <cstdint>

namespace Yarv
{

class BottomWindow;
class ChatWindow;
class GameEventWindow;
class QuickMarketWindow;
class TopWindow;
class Entity;
class GalaxyPosition;
class UserActionSystem;
class WindowDefs;

// The one object that owns the in-game interface: a window named "HUD" over the whole screen that
// holds every HUD window as a child, and the entry through which the simulation and the input
// layer talk to them. It lives across games: started once with the game object, shown when a game
// starts, hidden when it ends. A headless game never starts it; its hooks then do nothing.
class HUD : public Window, public Archivable
{
public:
    HUD();
    ~HUD() override;
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // Creates the HUD windows, adds them as children in drawing order and registers their layouts.
    void StartUp(WindowDefs& defs);
    // Unregisters the layouts and deletes the windows; nothing unless started.
    void ShutDown(WindowDefs& defs);
    bool IsStartedUp() const { return m_IsStartedUp; }
    // A game has started: the HUD shows, fresh.
    void OnGameStarted();
    // The game is left: the HUD hides.
    void OnGameEnded();
    void Reset();

    BottomWindow* GetBottomWindow() const { return m_pBottomWindow; }
    TopWindow* GetTopWindow() const { return m_pTopWindow; }
    ChatWindow* GetChatWindow() const { return m_pChatWindow; }
    GameEventWindow* GetGameEventWindow() const { return m_pGameEventWindow; }
    QuickMarketWindow* GetQuickMarketWindow() const { return m_pQuickMarketWindow; }

    // Whether a HUD window takes the typed keys (text entries, the rename window): key bindings
    // then only reach the escape actions.
    bool IsKeyboardCaptured() const;
    bool IsAnyScreenVisible() const;
    void CloseScreens(bool alsoEscapeMenu);
    // From a window button it toggles the escape menu; from a key binding it closes the topmost open
    // thing and stops, or does nothing when nothing is open.
    void DoEscapeAction(bool isFromButton);
    // The same for the action system that performs the escape (the game's, or a test's).
    void DoEscapeAction(bool isFromButton, UserActionSystem& actions);

    // Over the galaxy view and under the windows, every frame: the race's fog washes in over two
    // seconds while the camera is near a planet it draws that the local player does not see, and
    // washes out again over two seconds when it leaves or sees the planet.
    void RenderFogOfWarOverlay();
    float GetFogFade() const { return m_FogFade.GetValue(); }
    // Whether the camera stands in the well of an undetected planet it draws this frame.
    static bool IsCameraInUndetectedPlanetWell(const Entity* pBody, const GalaxyPosition& cameraPosition,
                                               uint32_t frameNumber, bool isVisibleToActivePlayer);

    // Short confirmations of this machine (paused, game speed, screenshots, saves, debug switches):
    // a line of the chat window, and of the log.
    void PostNotice(const wchar_t* text);
    // A player's chat line, as its command executes on this machine; recipients holds ten flags.
    void ShowPlayerChatMessage(int messageType, int senderIndex, const wchar_t* text, const bool* pRecipients);

    // Hooks of the selection, the commands and the entities.
    void OnSelectionChanged();
    void RebuildActionGrid();
    void OnEntityReleased(const Entity& entity);
    void OnEntityOwnerChanged(const Entity& entity);
    void OnPlayerLost(const Entity& playerEntity);

    // The window part: the HUD never takes the cursor itself and always covers its parent.
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }
    bool OnCursorQuery(const CursorCoord&) override { return false; }
    bool OnScrollWheelMoved(const CursorCoord&, float) override { return false; }
    void OnParentRectChanged() override;

    // The saved block "hud": the empire window's state.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    bool m_IsStartedUp = false;
    BottomWindow* m_pBottomWindow = nullptr;
    TopWindow* m_pTopWindow = nullptr;
    QuickMarketWindow* m_pQuickMarketWindow = nullptr;
    ChatWindow* m_pChatWindow = nullptr;
    GameEventWindow* m_pGameEventWindow = nullptr;
    TimeGate m_FogFade;
};

extern HUD g_HUD;

} // namespace Yarv
