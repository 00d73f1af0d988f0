#pragma once

#include "Engine/Core/Core.h"
#include "Engine/String/FixedString.h"
#include "Kt/Command/CommandTransport.h"
#include "Kt/Core/NetworkGameServices.h"
#include "Kt/Core/ServerUpdateState.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/ChatFormatter.h"

#include <cstdint>

namespace Yarv
{

class Achievements;
class WindowDefs;
class GameDebugMenu;
class CheckSumSystem;
class CommandSystem;
class Entity;
class EntityPool;
class EntitySystem;
class Galaxy;
class GalaxyScenarioDef;
class GalaxySetup;
class GameRecordSystem;
class GameStats;
class GameSaveSystem;
class GameEventGameEnvironment;
class GameEventSystem;
class GameSetup;
class GameSystems;
class NameSystem;
class NetworkSystem;
class PlayerPicturesDef;
class BrushAnimationSystem;
class HUDIconDef;
class PlayerSetup;
class PlayerThemesDef;
class Starscape;
class FarStarSystem;
class FrontEnd;
class MessageWindow;

namespace GameSaveType
{
enum Enum : int;
}

// The game: one global object that owns every game-side system and that the core drives through
// its functor. It decides each update how many simulation ticks run, fixes the order of the steps
// inside a tick, and creates, starts, stops and releases games.
//
// Three nested states: no game (the front end), a game created, its simulation started. A new game
// goes CreateGame, StartSimulation ... StopSimulation, ReleaseGame; releasing a game stops a
// running simulation itself. Broken preconditions are reported and the code goes on.
//
// The game is what its network system and game setup ask of the rest of the game, and the command
// system's way onto the network: commands go to the host through the game client and from the host
// to every machine through the game server.
class Game : public Core::Functor, public NetworkGameServices, public CommandTransport
{
public:
    // Simulation ticks per update that a single-player game can run at.
    static constexpr int GAME_SPEEDS[] = {1, 2, 4, 6, 8};

    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Setup() override;
    void Shutdown() override;
    // The engine restarted its systems for changed mods: the player returns to the mods tab.
    void OnEngineRestarted() override;
    void Update(float dt) override;
    void UpdateMusic() override;
    // No network game: nobody waits on this machine's turns or ticks.
    bool MayRunStepsTogether() const override;
    void Render(bool isWithinForceRender) override;
    // The main view of a created game, on a device that reaches a screen.
    void RenderGalaxy(Platform::GfxDevice& device);
    // The interface pass: the band box, then the window tree, through the window painter.
    void RenderInterface();
    // Asks the window tree whether a window claims the cursor (hover); false while the band box is
    // shown, which keeps the cursor for the galaxy view.
    bool UpdateWindowCursor();
    // The main view's scene into the current target: normally, or as the glow's bloom source.
    void RenderScene(bool isBloomSource);
    void FocusCameraOnHomePlanet();
    void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) override;
    void OnCursorMoved(int x, int y) override;
    // The entity manifest: without it there is no game to start.
    const wchar_t* GetRequiredDataFile() const override;

    bool IsSetup() const { return m_IsSetup; }

    void CreateGame();
    void ReleaseGame(bool keepStats);
    // A new game: the simulation's random stream starts from randomSeed and the galaxy is built.
    void StartSimulation(int randomSeed);
    // A new game without a tutorial tells the local player where the empire begins.
    void AnnounceGameStart();
    // A saved game, or a record played back, instead of a new galaxy. False, with no simulation
    // started, when it could not be loaded.
    bool StartSimulationFromSave(GameSaveType::Enum saveType, const wchar_t* fileName);
    void StopSimulation(bool keepStats);
    bool IsGameCreated() const { return m_IsGameCreated; }

    // A new game from the setups, the same on every machine given the same seed, straight into
    // the start the start-game command runs (a running game stops first); for tools and tests.
    void GenerateGalaxy(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed);
    // The setting "AutoStartGame": a game on "Random-Small" starts at once, with the local player
    // in seat 0 and a computer player in seat 1, in a window or headless.
    void AutoStartGame();
    static constexpr const wchar_t* AUTO_START_SCENARIO = L"Random-Small";
    // Auto-started games are the same galaxy on every run, so that runs can be compared.
    static constexpr int AUTO_START_SEED = 20261214;
    // The galaxy behind the front end's screens: the game's galaxy, built from the setups while no
    // game is created (false, with nothing started, when a game is or the map is missing), and shut
    // down again before a game starts.
    bool StartFrontEndGalaxy(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed);
    void StopFrontEndGalaxy();

    bool IsPaused() const;
    // Pause requests nest: each pause needs its own unpause, and the count never goes below 0.
    void ChangePaused(bool pause, bool showNotice);
    // While paused, lets one more tick run.
    void RequestSingleStep();
    void SetIsMultiPlayerPaused(bool isPaused) { m_IsMultiPlayerPaused = isPaused; }
    bool IsMultiPlayerPaused() const { return m_IsMultiPlayerPaused; }
    // On the host, a player's pause request: a pause runs until any player asks again, and each
    // player may pause the game "MultiPlayerMaxPauseCount" times.
    void ToggleIsMultiPlayerPaused(int playerIndex);
    int GetPausesUsed(int playerIndex) const;

    // One entry up or down the list of speeds, clamped to it; a speed off the list stays.
    void ChangeGameSpeed(bool faster);
    int GetGameSpeed() const { return m_GameSpeed; }
    int GetSimulationStepsPerUpdate() const;

    // One simulation step of an update, and the tick it runs.
    void UpdateSimulation();
    void SimulationTick();

    // Lockstep turns. The host releases ticks in turns; every connected machine runs them at a
    // pace that keeps it close behind, and reports its progress and checksum.
    void UpdateServerTurn();
    void UpdateClientSimulation();
    void UpdateMigrationSimulation();
    // A host turn executed on this machine.
    void AddReleasedTicks();
    int GetHostTurnTickTarget();
    // On the host, a player's progress report.
    void ReportClientTick(int playerIndex, int tick, float updateTime);
    ServerUpdateState& GetServerUpdateState() { return m_ServerUpdateState; }
    const TickTimeHistory& GetTickTimeHistory() const { return m_TickTimeHistory; }
    // What this machine knows of a player's machine; index 0 to 9.
    PlayerSimulation& GetPlayerSimulation(int playerIndex) { return m_PlayerSimulations[playerIndex]; }
    // The local player: the galaxy's once a game runs, else this machine's seat.
    int GetActivePlayerIndex() const;

    // The start-game command on every machine: the game is created and its simulation started
    // from the host's setups.
    void StartGameFromSetups(int randomSeed, const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup);
    // The save command: every machine saves the game under a bare file name, with the save type of
    // the current game, once the command's tick is over. False when the save is refused.
    bool SaveGame(const wchar_t* fileName);
    // A recorded game plays back: no command of this machine enters the simulation.
    bool IsPlayingBackRecord() const;
    // The host's lobby changed its setup (its game options): every client hears the whole lobby
    // again. Nothing while no lobby is hosted.
    void ResendLobbyToClients();
    // The lobby screen shows the game setup as it now is (a client, once the host's setup arrived).
    void ShowLobbyGameSetup();
    // Chat messages shown on this machine, for the network overlay.
    int GetShownChatMessageCount() const { return m_ShownChatMessageCount; }
    // The name of the last save asked of this machine, empty before any.
    const wchar_t* GetLastSavedGameName() const;

    // Simulated seconds since the last drawn frame.
    float GetSimulatedSeconds() const { return m_SimulatedSeconds; }

    Galaxy& GetGalaxy() { return *m_pGalaxy; }
    bool HasGalaxy() const { return m_pGalaxy != nullptr; }
    CommandSystem& GetCommandSystem() { return *m_pCommandSystem; }
    CheckSumSystem& GetCheckSumSystem() { return *m_pCheckSumSystem; }
    GameSaveSystem& GetSaveSystem() { return *m_pSaveSystem; }
    GameRecordSystem& GetRecordSystem() { return *m_pRecordSystem; }
    EntityPool& GetEntityPool() { return *m_pEntityPool; }
    GameEventSystem& GetGameEventSystem() { return *m_pGameEventSystem; }
    GameStats& GetGameStats() { return *m_pGameStats; }
    // The achievements of the person at this machine; they read the game and never change it.
    Achievements& GetAchievements() { return *m_pAchievements; }
    // The layout files of every configurable window, and the defs and windows read from them.
    WindowDefs& GetWindowDefs() { return *m_pWindowDefs; }
    // The developer menu and its switches; it takes the keyboard before the windows while open.
    GameDebugMenu& GetDebugMenu() { return *m_pDebugMenu; }
    const GalaxyScenarioDef& GetGalaxyScenarioDef() const { return *m_pGalaxyScenarioDef; }
    NetworkSystem& GetNetworkSystem() { return *m_pNetworkSystem; }
    GameSetup& GetGameSetup() { return *m_pGameSetup; }
    NameSystem& GetNameSystem() { return *m_pNameSystem; }
    const ChatFormatter& GetChatFormatter() const { return m_ChatFormatter; }
    // The lobby's seats of the game being set up or played.
    PlayerSetup& GetPlayerSetup() { return *m_pPlayerSetup; }
    // The players' emblems and portraits, loaded at set-up.
    const PlayerThemesDef& GetPlayerThemesDef() const { return *m_pPlayerThemesDef; }
    const PlayerPicturesDef& GetPlayerPicturesDef() const { return *m_pPlayerPicturesDef; }
    BrushAnimationSystem& GetBrushAnimationSystem() { return *m_pBrushAnimationSystem; }
    HUDIconDef& GetHUDIconDef() { return *m_pHUDIconDef; }
    // Filled at set-up only where frames reach a screen.
    const FarStarSystem& GetFarStarSystem() const { return *m_pFarStarSystem; }
    // The screens outside a game: logos, main menu, single-player setup and lobby.
    FrontEnd& GetFrontEnd() { return *m_pFrontEnd; }
    const EntitySystem& GetEntitySystem() const { return *m_pEntitySystem; }

    // An entity leaves the galaxy (released or dead): everything of the game that holds it lets
    // it go.
    void OnEntityReleased(Entity* pEntity);

    // The systems a tick calls; null puts the game's own back.
    void SetSystems(GameSystems* pSystems);

    // NetworkGameServices.
    void ReceiveGameData(const void* data, int size, int senderPlayerNetworkId, bool isFromClient) override;
    void SendUpdateGameServerMigrationCommand(const GameServerMigration& migration) override;
    void SendInGamePlayerDisconnectedCommand(int slot) override;
    bool IsSimulationStarted() const override { return m_IsSimulationStarted; }
    bool IsFrontEndActive() const override;
    int GetLocalSlot() const override;
    int GetSlotStatus(int slot) const override;
    int GetSlotNetworkId(int slot) const override;
    void SetSlotNetworkId(int slot, int playerNetworkId) override;
    const wchar_t* GetSlotName(int slot) const override;
    bool AssignSlotToJoiningPlayer(const wchar_t* name, bool flag) override;
    void FillJoinedPlayerSlot(int playerNetworkId, const wchar_t* name, bool flag, int themeIndex, int pictureIndex,
                              int colorIndex) override;
    void FreeSlotOfPlayer(int playerNetworkId) override;
    void ResetPlayerSetup() override;
    void TakeOverPlayer(int slot) override;
    void PostNotice(const wchar_t* text) override;
    void ShowNetworkStatusPage() override;
    void ShowMessage(const wchar_t* titleId, const wchar_t* textId) override;
    // A message whose text is already made (a file's name in it); also a line in the log.
    void ShowMessageText(const wchar_t* titleId, const wchar_t* text);
    MessageWindow& GetMessageWindow() { return *m_pMessageWindow; }
    void ShowFrontEndScreen(int screen) override;
    void ShowChatMessage(const wchar_t* sender, const wchar_t* text) override;
    // An in-game chat line of a player, addressed to this machine's player.
    void ShowPlayerChatMessage(int messageType, int senderIndex, const wchar_t* text, const bool* pRecipients);
    void ShowGameInfo() override;
    void FormatString(wchar_t* buffer, int bufferSize, const wchar_t* stringId, const wchar_t* argument) override;

    // CommandTransport.
    bool IsClientConnected() const override;
    bool IsServerSetup() const override;
    void SendToHost(const unsigned char* bytes, int size) override;
    void SendToAll(const unsigned char* bytes, int size) override;

private:
    // One log line of what the start generated: map, seed, players, bodies and the galaxy checksum.
    void LogGeneratedGalaxy(int randomSeed) const;
    void UpdateSinglePlayerSimulation();
    void RunClientTick();
    void FillSeats(ServerUpdateState::Seats& seats);
    // The host tells every client its settings and the lobby's seats.
    void SendLobbyToClients();
    void SendLobbySlot(int slot);
    void ResetTurnState();
    // Data files that reload when they change while the game runs.
    void RegisterWatchedFiles();
    // The window toolkit: the game's look of the controls, the root window's size, the painter's
    // device. Started by set-up, ended by shut-down.
    void StartWindows();
    void ShutDownWindows();
    void UpdateRootWindowRect();

    bool m_IsSetup = false;
    // Set-up turned the meshes' mock mode on, and shut-down turns it off again.
    bool m_IsMeshMockSetUp = false;
    GameSystems* m_pSystems;
    EntitySystem* m_pEntitySystem;
    EntityPool* m_pEntityPool;

    bool m_IsGameCreated = false;
    // Real time of the latest simulation tick, for drawing between ticks.
    double m_LastTickRealTime = 0.0;
    // The front end's updates counted round the particles' quantum (five updates).
    static constexpr int PARTICLE_UPDATES_PER_QUANTUM = 5;
    int m_FrontEndUpdateCount = 0;
    bool m_IsCameraFocusPending = false;
    bool m_IsSimulationStarted = false;
    int32_t m_PauseCount = 0;
    int32_t m_SingleStepCount = 0;
    int32_t m_ScreenshotCounter = 0;
    int32_t m_PauseTick = 0;
    bool m_IsMultiPlayerPaused = false;
    FixedArray<int32_t, ServerUpdateState::PLAYER_COUNT> m_PausesUsed;
    ServerUpdateState m_ServerUpdateState;
    TickTimeHistory m_TickTimeHistory;
    ServerUpdateState::Players m_PlayerSimulations;
    // What the command system and the checksums ask of this game.
    class CommandEnvironment;
    class CheckSumSource;
    class AchievementsEnvironment;
    CommandEnvironment* m_pCommandEnvironment = nullptr;
    CheckSumSource* m_pCheckSumSource = nullptr;
    AchievementsEnvironment* m_pAchievementsEnvironment = nullptr;
    Achievements* m_pAchievements = nullptr;
    WindowDefs* m_pWindowDefs = nullptr;
    GameDebugMenu* m_pDebugMenu = nullptr;
    bool m_AreWindowsStarted = false;
    bool m_IsCursorOverWindow = false;
    // What the input ids reach of this game; lives from set-up to shut-down.
    UserInputSystem::Handler* m_pUserInputHandler = nullptr;
    int32_t m_GameSpeed = 1;
    Galaxy* m_pGalaxy;
    CommandSystem* m_pCommandSystem;
    CheckSumSystem* m_pCheckSumSystem;
    GameSaveSystem* m_pSaveSystem;
    GameRecordSystem* m_pRecordSystem;
    GameStats* m_pGameStats;
    // What the save and record systems read and tell of this game.
    struct SaveServices;
    SaveServices* m_pSaveServices;
    GameEventGameEnvironment* m_pGameEventEnvironment;
    GameEventSystem* m_pGameEventSystem;
    GalaxyScenarioDef* m_pGalaxyScenarioDef;
    NameSystem* m_pNameSystem;
    ChatFormatter m_ChatFormatter;
    NetworkSystem* m_pNetworkSystem;
    GameSetup* m_pGameSetup;
    PlayerSetup* m_pPlayerSetup;
    PlayerThemesDef* m_pPlayerThemesDef;
    PlayerPicturesDef* m_pPlayerPicturesDef;
    BrushAnimationSystem* m_pBrushAnimationSystem;
    HUDIconDef* m_pHUDIconDef;
    Starscape* m_pStarscape;
    FarStarSystem* m_pFarStarSystem;
    FrontEnd* m_pFrontEnd = nullptr;
    MessageWindow* m_pMessageWindow = nullptr;
    FixedString<260> m_LastSavedGameName;
    // A save command's save is written once its tick is over.
    bool m_IsSavePending = false;
    int32_t m_ShownChatMessageCount = 0;
    Timer<0> m_TickTimer;
    float m_SimulatedSeconds = 0.0f;
};

extern Game g_Game;

} // namespace Yarv
