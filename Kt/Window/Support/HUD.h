#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Time/TimeGate.h"
#include "Engine/Window/Window.h"

#include <cstdint>

namespace Yarv
{

class BottomWindow;
class ChangeNameWindow;
class ScuttleWindow;
class ChatWindow;
class GameEventWindow;
class QuickMarketWindow;
class TopWindow;
class Entity;
class EscapeMenuScreen;
class GameOverWindow;
class GalaxyPosition;
class MarketScreenInfoCard;
class PlaybackWindow;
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
    EscapeMenuScreen* GetEscapeMenu() const { return m_pEscapeMenu; }
    GameOverWindow* GetGameOverWindow() const { return m_pGameOverWindow; }
    PlaybackWindow* GetPlaybackWindow() const { return m_pPlaybackWindow; }

    // The escape menu on a tab (EscapeMenuTabKind; -1 keeps the last one), after the other screens
    // close; toggling hides it when it is shown.
    void OpenEscapeMenu(int tab);
    void ToggleEscapeMenu(int tab);
    // The in-game screens, shown over the galaxy (after the others close) or hidden when shown: the
    // research screen on a field and the NPC screen on a tab (-1 keeps the last one).
    void ToggleResearchScreen(int field);
    void TogglePlayerScreen();
    void ToggleNPCScreen(int tab);
    void ToggleRelationshipsScreen();
    // The game has ended for the local player: the game over dialog opens (not while a record
    // plays back, where nobody plays).
    void ShowGameOverWindow();
    // Whether the game over dialog is up, and whether it tells of a victory.
    bool IsGameOverShown(bool& hasWon) const;
    // Every drawn frame, before the windows draw: which windows the game's state shows.
    void Update();
    ChangeNameWindow* GetChangeNameWindow() const { return m_pChangeNameWindow; }

    // Closes the rename window when it is open, else opens it on the entity.
    void ToggleRenameWindow(Entity* pEntity);
    bool IsRenameWindowOpen() const;
    // The rename window opened or closed: the actions it blocked or freed are offered again.
    void OnRenameWindowToggled();
    TopWindow* GetTopWindow() const { return m_pTopWindow; }
    ChatWindow* GetChatWindow() const { return m_pChatWindow; }
    GameEventWindow* GetGameEventWindow() const { return m_pGameEventWindow; }
    QuickMarketWindow* GetQuickMarketWindow() const { return m_pQuickMarketWindow; }
    // The card of the buttons that trade on the market.
    MarketScreenInfoCard* GetMarketScreenInfoCard() const { return m_pMarketScreenInfoCard; }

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
    // The capital ship's unspent ability points changed: its upgrade page closes once none is left.
    void OnAbilityPointsChanged(const Entity& capitalShip);
    // Whose view is shown changed, or what a player may do (a new view, a started or loaded game, a
    // player's defeat, a race change): the action grid and the player screens are built again for
    // the active player.
    void RefreshPlayerScreens();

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
    PlaybackWindow* m_pPlaybackWindow = nullptr;
    EscapeMenuScreen* m_pEscapeMenu = nullptr;
    GameOverWindow* m_pGameOverWindow = nullptr;
    // The record played back has ended and the menu was offered for it.
    bool m_IsRecordEndShown = false;
    ScuttleWindow* m_pScuttleWindow = nullptr;
    ChangeNameWindow* m_pChangeNameWindow = nullptr;
    TopWindow* m_pTopWindow = nullptr;
    QuickMarketWindow* m_pQuickMarketWindow = nullptr;
    MarketScreenInfoCard* m_pMarketScreenInfoCard = nullptr;
    ChatWindow* m_pChatWindow = nullptr;
    GameEventWindow* m_pGameEventWindow = nullptr;
    TimeGate m_FogFade;
};

extern HUD g_HUD;

} // namespace Yarv
