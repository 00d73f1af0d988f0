#include "Kt/Core/Game.h"

#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Command/Types/SimulationUpdatedCommand.h"
#include "Kt/Command/Types/TogglePausedMessageCommand.h"
#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"
#include "Kt/Command/Types/UpdatePlayerClientInfoCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameStats.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Core/RecordSystem.h"
#include "Kt/Core/SavedGameSystem.h"
#include "Kt/Debug/GameplayConstantsChangedCallback.h"
#include "Kt/Debug/StringsChangedCallback.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Player/PlayerPictureSystem.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Player/PlayerThemeSystem.h"

namespace Yarv
{

Game g_Game;

namespace
{

GameSystems s_DefaultGameSystems;

constexpr float TICK_SECONDS = 0.01f;
// The particle clock moves in steps of this many ticks.
constexpr int PARTICLE_CLOCK_PERIOD = 5;

const wchar_t* const TICK_STEP_NAMES[] = {
    L"Record",     L"Commands", L"Tutorial",      L"Galaxy",    L"CheckSum", L"Statistics",
    L"GameEvents", L"AutoSave", L"ParticleClock", L"Starscape", L"Time",
};
static_assert(sizeof(TICK_STEP_NAMES) / sizeof(TICK_STEP_NAMES[0]) == static_cast<int>(SimulationTickStep::COUNT));

int GetIntSetting(int index, int fallback)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : fallback;
}

// The stand-in mesh that replaces every mesh under the setting "MeshMock": its size, and points
// named as the hangar and weapon code look for them (weapon points are "Weapon-" and the index of
// the weapon among the owner's three).
constexpr float MOCK_MESH_RADIUS = 100.0f;
const wchar_t* const MOCK_MESH_POINT_NAMES[] = {L"Hangar", L"Weapon-0", L"Weapon-1", L"Weapon-2"};

void SetUpMockMeshPoints()
{
    DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1> pointNames;
    for (const wchar_t* name : MOCK_MESH_POINT_NAMES)
    {
        pointNames.PushBack(name);
    }
    g_MeshSystem.SetMock(MOCK_MESH_RADIUS, pointNames);
}

bool IsUserInterfacePredictionDisabled()
{
    return g_Game.GetCommandSystem().IsUserInterfacePredictionDisabled();
}

} // namespace

// What the command system asks of the game: the local player, the migration and the turns.
class Game::CommandEnvironment : public CommandSystem::Environment
{
public:
    explicit CommandEnvironment(Game& game) : m_Game(game) {}

    int GetActivePlayerIndex() const override { return m_Game.GetActivePlayerIndex(); }
    bool IsPlayingBackRecord() const override { return m_Game.IsPlayingBackRecord(); }
    bool IsServerMigrating() const override { return m_Game.GetNetworkSystem().IsMigrating(); }
    int GetReleasedTicksNotRun() const override { return m_Game.m_ServerUpdateState.ticksQueued; }
    void OnHostTurnExecuted() override { m_Game.AddReleasedTicks(); }
    bool HasServerMigrationStarted() const override { return m_Game.GetNetworkSystem().GetMigration().hasStarted; }
    Game* GetGame() const override { return &m_Game; }

private:
    Game& m_Game;
};

// What the checksums read of the game. The galaxy's own checksum, its breakdown and the save body
// join here with the galaxy's save block.
class Game::CheckSumSource : public CheckSumSystem::Source
{
public:
    explicit CheckSumSource(Game& game) : m_Game(game) {}

    int32_t GetRandomStreamState() const override { return g_Core.GetDeterministicRandomStream().GetState(); }
    int GetActivePlayerIndex() const override { return m_Game.GetActivePlayerIndex(); }
    bool IsPlayingBackRecord() const override { return m_Game.IsPlayingBackRecord(); }
    void PostHudNotice(const wchar_t* text) const override { m_Game.PostNotice(text); }
    bool IsSecondInstance() const override { return g_Core.IsDuplicateInstance(); }
    // No machine runs a tick the host has not sent in a turn; the host's own simulation may be
    // behind its clients'.
    int32_t GetLastReportableTick() const override
    {
        const int32_t tick = g_TimeSystem.GetTick();
        const int32_t sent = m_Game.m_ServerUpdateState.totalSentTicks;
        return sent > tick ? sent : tick;
    }

    CheckSum GetGalaxyCheckSum(const Galaxy* galaxy, bool isFull) const override
    {
        return galaxy != nullptr ? CheckSum(galaxy->GetCheckSum(isFull)) : CheckSum();
    }
    void GetGalaxyCheckSumBreakdown(const Galaxy* galaxy, CheckSum (&totals)[4]) const override
    {
        if (galaxy != nullptr)
        {
            galaxy->GetCheckSumBreakdown(totals);
        }
    }
    void PrintGalaxyCheckSum(const Galaxy* galaxy, File& file) const override
    {
        if (galaxy != nullptr)
        {
            galaxy->PrintCheckSum(file);
        }
    }
    void SaveGameBody(const Galaxy* galaxy, Archive& archive) const override
    {
        if (galaxy == nullptr || galaxy->GetGame() == nullptr)
        {
            return;
        }
        GameSaveSystem& saves = galaxy->GetGame()->GetSaveSystem();
        // Snapshots of different machines compare equal only without what is local to each.
        saves.SetArchivingLocalState(false);
        saves.WriteSaveBody(archive, *galaxy);
        saves.SetArchivingLocalState(true);
    }

private:
    Game& m_Game;
};

struct Game::SaveServices : public GameSaveSystem::Environment, public GameRecordSystem::Environment
{
    explicit SaveServices(Game& game) : m_Game(game) {}

    bool IsClientConnected() const override { return m_Game.IsClientConnected(); }
    GameEventSystem* GetGameEventSystem() const override { return &m_Game.GetGameEventSystem(); }
    void PostHudNotice(const wchar_t* text) const override { LOG(L"Game: %s\n", text); }
    void ShowFileError(const wchar_t* textId, const wchar_t* path) const override
    {
        // The message window "IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR" shows the text here.
        LOG(L"Game: %s [%s]\n", textId, path);
    }
    void SaveEventSnapshot(const wchar_t* name, const wchar_t* event, const Galaxy& galaxy) const override
    {
        m_Game.GetCheckSumSystem().SaveEventSnapshot(name, event, &galaxy);
    }
    void WriteStatistics(Archive& archive, bool isFull) const override
    {
        if (isFull)
        {
            m_Game.GetGameStats().SaveAll(archive);
        }
        else
        {
            m_Game.GetGameStats().SaveMostRecent(archive);
        }
    }
    void ReadStatistics(Archive& archive, bool isFull) const override
    {
        if (isFull)
        {
            m_Game.GetGameStats().LoadAll(archive);
        }
        else
        {
            m_Game.GetGameStats().LoadMostRecent(archive);
        }
    }

    Game& m_Game;
};

// The path finder's open list holds every star and planet of the game without growing mid-search.
static void PreparePathFinder(Galaxy& galaxy)
{
    galaxy.GetPathFinder().PrepareForGame(galaxy.GetEntityListOfType(EntityType::Star).Size() +
                                          galaxy.GetEntityListOfType(EntityType::Planet).Size());
}

const wchar_t* GetSimulationTickStepName(SimulationTickStep step)
{
    const int index = static_cast<int>(step);
    return index >= 0 && index < static_cast<int>(SimulationTickStep::COUNT) ? TICK_STEP_NAMES[index] : L"Invalid";
}

void GameSystems::RunTickStep(Game& game, SimulationTickStep step)
{
    switch (step)
    {
        case SimulationTickStep::RECORD:
            game.GetRecordSystem().UpdateTick();
            break;
        case SimulationTickStep::COMMANDS:
            // Ends with the flushes of the galaxy's created and released entities.
            game.GetCommandSystem().ExecuteDueCommands();
            break;
        case SimulationTickStep::TUTORIAL:
            // The galaxy's tutorial updates here.
            break;
        case SimulationTickStep::GALAXY:
            game.GetGalaxy().Update();
            break;
        case SimulationTickStep::CHECKSUM:
            game.GetCheckSumSystem().CacheCheckSum(&game.GetGalaxy(), false);
            game.GetCheckSumSystem().SaveTickSnapshot(&game.GetGalaxy());
            game.GetCheckSumSystem().LogTick(&game.GetGalaxy());
            break;
        case SimulationTickStep::STATISTICS:
            game.GetGameStats().Update(game.GetGalaxy().GetPlayerSystem(), g_TimeSystem.GetTick());
            break;
        case SimulationTickStep::GAME_EVENTS:
            game.GetGameEventSystem().Update();
            break;
        case SimulationTickStep::AUTOSAVE:
            game.GetSaveSystem().CheckAutoSave(game.GetGalaxy());
            break;
        case SimulationTickStep::PARTICLE_CLOCK:
            // The particle clock advances by 0.05 s here.
            break;
        case SimulationTickStep::STARSCAPE:
            // The game's starscape advances by 0.01 s here.
            break;
        case SimulationTickStep::TIME:
            g_TimeSystem.Tick();
            break;
        case SimulationTickStep::COUNT:
            break;
    }
}

Game::Game()
    : m_pSystems(&s_DefaultGameSystems), m_pEntitySystem(new EntitySystem()), m_pEntityPool(new EntityPool()),
      m_pGalaxy(nullptr), m_pCommandSystem(new CommandSystem()), m_pCheckSumSystem(new CheckSumSystem()),
      m_pSaveSystem(new GameSaveSystem()), m_pRecordSystem(nullptr), m_pGameStats(new GameStats()),
      m_pSaveServices(nullptr), m_pGameEventEnvironment(new GameEventGameEnvironment()), m_pGameEventSystem(nullptr),
      m_pGalaxyScenarioDef(new GalaxyScenarioDef()), m_pNameSystem(new NameSystem()),
      m_pNetworkSystem(new NetworkSystem(this)), m_pGameSetup(nullptr), m_pPlayerSetup(new PlayerSetup()),
      m_pPlayerThemesDef(new PlayerThemesDef()), m_pPlayerPicturesDef(new PlayerPicturesDef()), m_TickTimer(false)
{
    m_pCommandEnvironment = new CommandEnvironment(*this);
    m_pCheckSumSource = new CheckSumSource(*this);
    m_pCommandSystem->SetEnvironment(m_pCommandEnvironment);
    m_pGameSetup = new GameSetup(*m_pNetworkSystem, *this);
    m_pGameSetup->SetGame(this);
    m_pCommandSystem->SetTransport(this);
    m_pGalaxy = new Galaxy(*m_pEntityPool);
    m_pGalaxy->SetGame(this);
    m_pCommandSystem->SetCheckSumSystem(m_pCheckSumSystem);
    m_pCheckSumSystem->SetCommandSystem(m_pCommandSystem);
    m_pCheckSumSystem->SetSource(m_pCheckSumSource);
    m_pGameEventSystem = new GameEventSystem(*m_pGameEventEnvironment);
    m_pRecordSystem = new GameRecordSystem(*m_pSaveSystem, *m_pCommandSystem, *m_pCheckSumSystem);
    m_pSaveServices = new SaveServices(*this);
    m_pSaveSystem->SetEnvironment(m_pSaveServices);
    m_pSaveSystem->SetRecordSystem(m_pRecordSystem);
    m_pRecordSystem->SetEnvironment(m_pSaveServices);
}

Game::~Game()
{
    ASSERT(!m_IsGameCreated);
    ASSERT_TEXT(!m_IsSimulationStarted, L"!isSimulationStarted");
    m_pCommandSystem->SetTransport(nullptr);
    delete m_pGameSetup;
    m_pGameSetup = nullptr;
    delete m_pPlayerSetup;
    m_pPlayerSetup = nullptr;
    delete m_pPlayerPicturesDef;
    m_pPlayerPicturesDef = nullptr;
    delete m_pPlayerThemesDef;
    m_pPlayerThemesDef = nullptr;
    delete m_pNetworkSystem;
    m_pNetworkSystem = nullptr;
    delete m_pNameSystem;
    m_pNameSystem = nullptr;
    delete m_pGalaxyScenarioDef;
    m_pGalaxyScenarioDef = nullptr;
    delete m_pGameEventSystem;
    m_pGameEventSystem = nullptr;
    delete m_pGameEventEnvironment;
    m_pGameEventEnvironment = nullptr;
    m_pCheckSumSystem->SetSource(nullptr);
    m_pCommandSystem->SetEnvironment(nullptr);
    delete m_pRecordSystem;
    delete m_pGameStats;
    delete m_pSaveSystem;
    delete m_pSaveServices;
    delete m_pCheckSumSystem;
    delete m_pCommandSystem;
    delete m_pCheckSumSource;
    delete m_pCommandEnvironment;
    delete m_pGalaxy;
    m_pGalaxy = nullptr;
    delete m_pEntityPool;
    m_pEntityPool = nullptr;
    delete m_pEntitySystem;
    m_pEntitySystem = nullptr;
}

void Game::SetSystems(GameSystems* pSystems)
{
    m_pSystems = pSystems != nullptr ? pSystems : &s_DefaultGameSystems;
}

bool Game::Setup()
{
    m_IsSetup = true;
    if (Settings::GetBool(SettingIndex::MeshMock))
    {
        SetUpMockMeshPoints();
        m_IsMeshMockSetUp = true;
    }
    // The brush animations load here.
    m_pPlayerThemesDef->Load();
    m_pPlayerPicturesDef->Load();
    // The pip-cloud brushes, exhaust trail and post-process data load here.
    m_pGalaxy->GetGeneratorRecord().LoadDefinitions(Settings::GetInt(SettingIndex::MaxAsteroidCount),
                                                    Settings::GetInt(SettingIndex::MaxDustCloudParticleCount));
    m_pCommandSystem->ReserveClumps();
    UISimulation::SetForceSimulationValuesQuery(&IsUserInterfacePredictionDisabled);
    // A player identity index still unset gets a random value, different on every machine.
    if (Settings::IsSetup())
    {
        GameSetup::ChooseUnsetPlayerIndices(g_Core.GetNonDeterministicRandomStream());
    }
    // The particle definitions and the user-input ids start here.
    g_GameplayConstantsSystem.StartUp();
    // The camera system, the particle system and the HUD colour table start here.
    // The window implementation, the front end and the HUD start here.
    // The user interface's timer, the cursor, the skybox, the loading screen, the move-to renderer,
    // the music, the starscape, the lens flare, the far stars, the coronas and the planet elevators
    // start here.
    // The main camera's controller starts here.
    m_pNameSystem->SetUp(g_StringSystem);
    // The explosion effects start here.
    m_pEntitySystem->Load();
    m_pEntityPool->StartUp();
    m_pGameEventSystem->LoadData();
    // Read afresh at every set-up: a restart after the mods changed finds the new file.
    *m_pGalaxyScenarioDef = GalaxyScenarioDef();
    m_pGalaxyScenarioDef->LoadFile();
    // The statistics screen is created, set up and hidden here.
    // The HUD icons register and the detailed info card starts here.
    // The front end, the HUD's window, the statistics screen and the info card join the root window
    // here.
    // The message window starts and the turbulence texture is created here.
    // The front end is activated here.
    RegisterWatchedFiles();
    // The achievements start here.
    // Once every definition and constant is read, so that peers compare what this machine loaded.
    m_pGameSetup->GetLocalExeStats().ComputeLocal(g_Core.GetDataFileSystem(), *m_pEntitySystem,
                                                  g_GameplayConstantsSystem);
    // The game registers for device changes here.
    if (Settings::GetBool(SettingIndex::AutoStartGame))
    {
        AutoStartGame();
    }
    return true;
}

void Game::RegisterWatchedFiles()
{
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    watchedFiles.StartUp();
    if (!watchedFiles.IsEnabled())
    {
        return;
    }
    watchedFiles.RemoveAllWatchedFiles();
    watchedFiles.BeginAddingWatchedFiles();
    FilePath stringFilePath;
    if (g_StringSystem.GetLanguageFilePath(stringFilePath))
    {
        watchedFiles.AddWatchedFile<StringsChangedCallback>(stringFilePath);
    }
    DataFileSystem::Path constantsFilePath;
    if (g_Core.GetDataFileSystem().FindFile(constantsFilePath, GameplayConstantsSystem::DATA_FOLDER,
                                            GameplayConstantsSystem::FILE_NAME, false))
    {
        watchedFiles.AddWatchedFile<GameplayConstantsChangedCallback>(constantsFilePath);
    }
    watchedFiles.EndAddingWatchedFiles();
}

void Game::Shutdown()
{
    // The chain stops the game whether or not it started; only a started game has work to undo.
    if (!m_IsSetup)
    {
        return;
    }
    if (m_IsGameCreated)
    {
        ReleaseGame(false);
    }
    // The front end is deactivated and the four root-window children leave here.
    // The statistics screen shuts down here.
    // The presentation systems that set-up started shut down and their data unloads here.
    m_pPlayerPicturesDef->Unload();
    m_pPlayerThemesDef->Unload();
    m_pNameSystem->Clear();
    // The loading screen, the message window, the skybox, the cursor, the window implementation,
    // the HUD, the front end, the particle system and the camera system shut down here.
    g_GameplayConstantsSystem.ShutDown();
    // The particle definitions shut down here.
    m_pNetworkSystem->ShutDown();
    m_pCommandSystem->ReleaseClumps();
    UISimulation::SetForceSimulationValuesQuery(nullptr);
    m_pEntityPool->ShutDown();
    m_pEntitySystem->Unload();
    m_pNetworkSystem->GetBroadcastServer().Stop();
    // The LAN broadcast client of the front end's game list stops here.
    g_Core.GetWatchedFiles().ShutDown();
    // The game unregisters from device changes here.
    if (m_IsMeshMockSetUp)
    {
        g_MeshSystem.ClearMock();
        m_IsMeshMockSetUp = false;
    }
    m_IsSetup = false;
}

void Game::Update(float)
{
    m_pNetworkSystem->Update();
    // While the front end is active, it and its starscape update here instead of the simulation.
    const int steps = GetSimulationStepsPerUpdate();
    for (int i = 0; i < steps; ++i)
    {
        UpdateSimulation();
    }
    // The developer tools' per-update work stands here; the core then reloads changed data files.
}

void Game::Render(bool) {}

void Game::OnKeyboardEvent(const KeyboardEventInfo&) {}

void Game::OnCursorMoved(int, int) {}

int Game::GetSimulationStepsPerUpdate() const
{
    // A network game runs one step per update whatever the speed.
    return IsClientConnected() ? 1 : m_GameSpeed;
}

void Game::UpdateSimulation()
{
    if (!m_IsSimulationStarted)
    {
        return;
    }
    m_pNetworkSystem->SimulationTick();
    // The achievements' update stands here.
    if (m_pNetworkSystem->IsMigrating())
    {
        UpdateMigrationSimulation();
        return;
    }
    if (IsServerSetup())
    {
        UpdateServerTurn();
    }
    if (IsClientConnected())
    {
        UpdateClientSimulation();
    }
    else
    {
        UpdateSinglePlayerSimulation();
    }
}

void Game::FillSeats(ServerUpdateState::Seats& seats)
{
    for (int slot = 0; slot < ServerUpdateState::PLAYER_COUNT; ++slot)
    {
        const int networkId = GetSlotNetworkId(slot);
        const bool hasNetworkPlayer = networkId != GameProtocol::INVALID_PLAYER_ID;
        seats[slot].isConnectedHuman = hasNetworkPlayer && GetSlotStatus(slot) == SLOT_HUMAN;
        seats[slot].latency = hasNetworkPlayer ? m_pNetworkSystem->GetGameServer().GetPlayerLatency(networkId) : 0.0f;
    }
}

void Game::UpdateServerTurn()
{
    ServerUpdateState::Seats seats;
    FillSeats(seats);
    ServerUpdateState& state = m_ServerUpdateState;
    state.isAnyPlayerLagging = ServerUpdateState::RunLagTest(
        m_PlayerSimulations, seats, GetActivePlayerIndex(),
        GetIntSetting(SettingIndex::LaggingPlayersToleranceForDropping, 500), state.isAnyPlayerLagging);

    const double now = g_TimeSystem.GetRealTime();
    if (now > state.nextClientInfoTime)
    {
        for (int slot = 0; slot < ServerUpdateState::PLAYER_COUNT; ++slot)
        {
            const int networkId = GetSlotNetworkId(slot);
            if (networkId == GameProtocol::INVALID_PLAYER_ID)
            {
                continue;
            }
            const PlayerSimulation& player = m_PlayerSimulations[slot];
            UpdatePlayerClientInfoCommand command;
            command.playerIndex = slot;
            command.clientInfo.averageTickUpdateTime = player.simulationUpdateTime;
            command.clientInfo.isLagging = player.isLagging;
            command.clientInfo.isMigrating = m_pNetworkSystem->IsPlayerMigrating(networkId);
            command.clientInfo.latency = seats[slot].latency;
            command.clientInfo.lastKnownTick = player.lastKnownTick;
            // The player's user-action statistic fills userActionCount here.
            command.clientInfo.userActionCount = player.clientInfo.userActionCount;
            m_pCommandSystem->SendCommand(command);
        }
        state.nextClientInfoTime = now + ServerUpdateState::CLIENT_INFO_PERIOD_SECONDS;
    }

    const int target = ServerUpdateState::GetHostTurnTickTarget(m_PlayerSimulations, seats);
    if (!m_IsMultiPlayerPaused && state.ticksQueued <= target && !state.isAnyPlayerLagging)
    {
        m_pCommandSystem->SendHostTurn();
        state.totalSentTicks += ServerUpdateState::TURN_TICKS;
    }
}

int Game::GetHostTurnTickTarget()
{
    ServerUpdateState::Seats seats;
    FillSeats(seats);
    return ServerUpdateState::GetHostTurnTickTarget(m_PlayerSimulations, seats);
}

void Game::UpdateClientSimulation()
{
    ServerUpdateState& state = m_ServerUpdateState;
    const int ticks = ServerUpdateState::GetClientTicksPerUpdate(state.ticksQueued);
    if (ticks == 0)
    {
        ++state.waitCounter;
        if (state.waitCounter > ServerUpdateState::WAIT_NOTICE_UPDATES && !state.isWaitNoticeShown)
        {
            ShowNetworkStatusPage();
            state.isEscapeMenuOpenedByWait = true;
            state.isWaitNoticeShown = true;
        }
        state.history.Add(ServerUpdateState::HISTORY_WAITED);
    }
    else
    {
        if (state.isEscapeMenuOpenedByWait)
        {
            // The escape menu that the wait opened is hidden here.
            state.isEscapeMenuOpenedByWait = false;
        }
        state.hasRunTick = true;
        state.waitCounter = 0;
        state.history.Add(ticks == 1 ? ServerUpdateState::HISTORY_ONE_TICK : ServerUpdateState::HISTORY_TWO_TICKS);
    }
    state.ticksQueued -= ticks;
    ASSERT_TEXT(state.ticksQueued >= 0, L"serverUpdateTicksQueued >= 0");
    for (int i = 0; i < ticks; ++i)
    {
        RunClientTick();
    }
}

void Game::RunClientTick()
{
    const int tick = g_TimeSystem.GetTick();
    const int playerIndex = GetActivePlayerIndex();
    if (tick % ServerUpdateState::REPORT_PERIOD_TICKS == 0 && PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        SimulationUpdatedCommand report;
        report.playerIndex = playerIndex;
        report.gameTimeTick = tick;
        report.checkSum = m_pCheckSumSystem->GetCachedCheckSum();
        report.simulationUpdateTime = m_TickTimeHistory.GetAverage();
        // The local player's user-action statistic fills userActionCount here.
        report.userActionCount = 0.0f;
        m_pCommandSystem->SendCommand(report);
    }
    m_TickTimeHistory.tickStartTime = g_TimeSystem.GetRealTime();
    SimulationTick();
    m_TickTimeHistory.Add(static_cast<float>(g_TimeSystem.GetRealTime() - m_TickTimeHistory.tickStartTime));
}

void Game::UpdateMigrationSimulation()
{
    if (m_ServerUpdateState.ticksQueued > 0)
    {
        LOG(L"doing migration simulation update.\n");
        --m_ServerUpdateState.ticksQueued;
        SimulationTick();
    }
}

void Game::AddReleasedTicks()
{
    m_ServerUpdateState.AddReleasedTicks();
}

void Game::ReportClientTick(int playerIndex, int tick, float updateTime)
{
    if (PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        m_PlayerSimulations[playerIndex].ReportTick(g_TimeSystem.GetTick(), tick, updateTime);
    }
}

void Game::ResetTurnState()
{
    m_ServerUpdateState.Reset();
    m_TickTimeHistory.Clear();
    for (int i = 0; i < ServerUpdateState::PLAYER_COUNT; ++i)
    {
        m_PlayerSimulations[i].Reset();
    }
}

int Game::GetActivePlayerIndex() const
{
    if (m_IsGameCreated)
    {
        const int playerIndex = m_pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
        if (playerIndex != -1)
        {
            return playerIndex;
        }
    }
    // A game started without a lobby (tests, tools) plays as the first seat.
    const int slot = GetLocalSlot();
    return slot == -1 && !IsClientConnected() ? 0 : slot;
}

void Game::ToggleIsMultiPlayerPaused(int playerIndex)
{
    if (m_pCheckSumSystem->IsSyncLogOpen())
    {
        wchar_t line[64];
        String::Format(StringBuffer(line, 64), L"ToggleIsMultiPlayerPaused: GameTimeTick:%d\n", g_TimeSystem.GetTick());
        m_pCheckSumSystem->WriteToSyncLog(line);
    }
    ASSERT_TEXT(IsServerSetup(), L"g_Game.networkSystem->GetGameServer().IsSetup()");
    if (!IsServerSetup() || !PlayerSystem::IsNormalPlayerIndex(playerIndex))
    {
        return;
    }
    TogglePausedMessageCommand message;
    message.playerIndex = playerIndex;
    if (m_IsMultiPlayerPaused)
    {
        m_IsMultiPlayerPaused = false;
        message.isPaused = false;
        message.remainingPauseCount = 0;
    }
    else
    {
        const int remaining = GetIntSetting(SettingIndex::MultiPlayerMaxPauseCount, 10) - m_PausesUsed[playerIndex];
        if (remaining <= 0)
        {
            LOG(L"Game: player %d has used all %d pauses: the pause is refused.\n", playerIndex,
                m_PausesUsed[playerIndex]);
            return;
        }
        ++m_PausesUsed[playerIndex];
        m_IsMultiPlayerPaused = true;
        message.isPaused = true;
        message.remainingPauseCount = remaining;
    }
    m_pCommandSystem->SendCommand(message);
}

void Game::StartGameFromSetups(int randomSeed, const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup)
{
    if (m_IsSimulationStarted)
    {
        LOG(L"Game: a start-game command while a game runs: ignored.\n");
        return;
    }
    const double startTime = g_TimeSystem.GetRealTime();
    // The online service's chat channel is left, a timer starts and the front end leaves its
    // screens here; then the loading screen starts with the picture of the local player's slot.
    *m_pPlayerSetup = playerSetup;
    m_pGameSetup->GetGalaxySetup() = galaxySetup;
    if (!m_IsGameCreated)
    {
        CreateGame();
    }
    m_pGalaxy->GetPlayerSystem().SetPlayerSetup(playerSetup);
    m_pGalaxy->GetPlayerSystem().SetGameOptions(galaxySetup.gameOptions);
    m_pGalaxy->GetPlayerSystem().SetActivePlayerIndex(GetLocalSlot());
    // The galaxy builds itself from this setup when the simulation starts.
    m_pGalaxy->GetGalaxySetup() = galaxySetup;
    // Two developer menu toggles are switched off and the listed meshes load here.
    StartSimulation(randomSeed);
    LogGeneratedGalaxy(randomSeed);
    if (GetActivePlayerIndex() != -1)
    {
        // The local player's first planet is selected and the camera focused on it, the HUD shows,
        // "LastUsedPlayerDefName" is stored and the tutorial script is built here.
    }
    m_pCheckSumSystem->OpenSyncLog();
    // A connected client ends the loading screen at once; otherwise the galaxy's first update does.
    LOG(L"StartGame took %.2f seconds.\n", g_TimeSystem.GetRealTime() - startTime);
    LOG(L"- Loading Meshes: %.2f\n", 0.0);
    LOG(L"- Creating Mesh RenderInfo: %.2f\n", 0.0);
    LOG(L"- Loading Textures: %.2f\n", 0.0);
}

bool Game::IsPlayingBackRecord() const
{
    return m_pRecordSystem->GetMode() == GameRecordMode::Playing;
}

bool Game::SaveGame(const wchar_t* fileName)
{
    if (fileName == nullptr || !GameSetup::IsBareFileName(fileName))
    {
        LOG(L"Game: a save under a name that is no bare file name: refused.\n");
        return false;
    }
    if (!m_IsSimulationStarted)
    {
        return false;
    }
    m_LastSavedGameName = fileName;
    // A save holds the state between ticks: the command's tick finishes first, then the save is
    // written under the current game's save type.
    m_IsSavePending = true;
    return true;
}

const wchar_t* Game::GetLastSavedGameName() const
{
    return m_LastSavedGameName.GetText();
}

void Game::SendLobbyToClients()
{
    // The host's settings first: a client checks its own identity against them before it takes
    // the seats.
    ChangeClientPlayerSetupTypeCommand setupType;
    setupType.hostPlayerSetupType = m_pPlayerSetup->type;
    setupType.hostExeInfo =
        HostExeInfo(m_pGameSetup->GetLocalExeStats(), m_pGameSetup->GetGalaxySetup().savedGameFileName.GetText());
    setupType.gameOptions = m_pGameSetup->GetGalaxySetup().gameOptions;
    m_pCommandSystem->SendCommand(setupType);
    for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
    {
        SendLobbySlot(slot);
    }
}

void Game::SendLobbySlot(int slot)
{
    ChangePlayerSetupSlotCommand command;
    command.playerIndex = slot;
    command.slot = m_pPlayerSetup->GetSlot(slot);
    m_pCommandSystem->SendCommand(command);
}

int Game::GetPausesUsed(int playerIndex) const
{
    return PlayerSystem::IsNormalPlayerIndex(playerIndex) ? m_PausesUsed[playerIndex] : 0;
}

void Game::UpdateSinglePlayerSimulation()
{
    bool isRunning = true;
    if (IsPaused())
    {
        isRunning = false;
        if (m_SingleStepCount > 0)
        {
            isRunning = true;
            --m_SingleStepCount;
            // The debug menu's screenshot-per-step option is read here.
        }
    }
    // A played-back record whose ticks are used up runs no tick.
    if (m_pRecordSystem->GetMode() == GameRecordMode::Playing && !m_pRecordSystem->CanPlaybackAdvance())
    {
        isRunning = false;
    }
    if (isRunning)
    {
        // An escape menu that the client wait opened is hidden again here.
        SimulationTick();
        if (m_ServerUpdateState.ticksQueued > 0)
        {
            --m_ServerUpdateState.ticksQueued;
        }
        m_pCommandSystem->FlushPendingCommands();
    }
    // The per-step screenshot is taken here.
}

void Game::SimulationTick()
{
    m_TickTimer.Start();
    const int tick = g_TimeSystem.GetTick();
    for (int i = 0; i < static_cast<int>(SimulationTickStep::COUNT); ++i)
    {
        const SimulationTickStep step = static_cast<SimulationTickStep>(i);
        if (step == SimulationTickStep::PARTICLE_CLOCK && tick % PARTICLE_CLOCK_PERIOD != 0)
        {
            continue;
        }
        m_pSystems->RunTickStep(*this, step);
    }
    // A save holds the state between ticks: the autosave asked for in this tick is written now.
    m_pSaveSystem->WritePendingSave(*m_pGalaxy);
    if (m_IsSavePending)
    {
        m_IsSavePending = false;
        m_pSaveSystem->Save(m_pSaveSystem->GetSaveType(false), m_LastSavedGameName.GetText(), *m_pGalaxy, true);
    }
    m_SimulatedSeconds += TICK_SECONDS;
}

void Game::CreateGame()
{
    LOG(L"Game: CreateGame.\n");
    ASSERT(!m_IsGameCreated);
    m_IsGameCreated = true;
    g_RandomStream.Seed(RandomStream::DEFAULT_SEED);
    m_pCommandSystem->SetGalaxy(m_pGalaxy);
    m_pSaveSystem->ArmAutoSaveSkip();
}

void Game::ReleaseGame(bool keepStats)
{
    LOG(L"Game: ReleaseGame.\n");
    ASSERT(m_IsGameCreated);
    m_IsGameCreated = false;
    m_PauseCount = 0;
    m_SingleStepCount = 0;
    m_IsMultiPlayerPaused = false;
    for (int i = 0; i < ServerUpdateState::PLAYER_COUNT; ++i)
    {
        m_PausesUsed[i] = 0;
    }
    // The game setup is reset here.
    if (m_IsSimulationStarted)
    {
        StopSimulation(keepStats);
    }
    m_pCommandSystem->Reset();
    // All effects are released here.
    m_pGameEventSystem->Reset();
}

void Game::StartSimulation(int randomSeed)
{
    m_pNetworkSystem->GetBroadcastServer().Stop();
    ASSERT(m_IsGameCreated);
    ASSERT_TEXT(!m_IsSimulationStarted, L"!isSimulationStarted");
    Math::EnsureDeterministicFloatingPointMode();
    g_TimeSystem.SetGameTime(0, 0.0);
    m_GameSpeed = 1;
    m_pGameStats->Reset();
    g_Core.GetDeterministicRandomStream().Seed(randomSeed);
    m_pGalaxy->StartNewGame();
    // A saved or recorded game starts the galaxy and loads the save here instead, and hands its
    // human players back from computer control.
    PreparePathFinder(*m_pGalaxy);
    // The HUD's player screens are refreshed and the pirate screen given its player here.
    // Every planet resolves its pip-cloud definition again here.
    // The game options go to the galaxy's setup here.
    m_pRecordSystem->StartRecord(*m_pGalaxy);
    // Pending textures load and every entity's mesh is prepared here.
    // The data files in use are registered for watching here.
    m_IsSimulationStarted = true;
    // A new game without a tutorial announces its start at the home planet here.
}

bool Game::StartSimulationFromSave(GameSaveType::Enum saveType, const wchar_t* fileName)
{
    ASSERT(m_IsGameCreated);
    ASSERT_TEXT(!m_IsSimulationStarted, L"!isSimulationStarted");
    Math::EnsureDeterministicFloatingPointMode();
    g_TimeSystem.SetGameTime(0, 0.0);
    m_GameSpeed = 1;
    m_pGameStats->Reset();
    m_pGalaxy->StartUp();
    const bool isRecord = GameSaveType::IsRecorded(saveType);
    const bool isLoaded = m_pSaveSystem->Load(saveType, fileName, *m_pGalaxy);
    // The start command's seats go on in a loaded game; a record has no lobby and replays the
    // seats it was recorded with.
    m_pGalaxy->GetPlayerSystem().SetPlayerSetup(isRecord ? m_pSaveSystem->GetReadPlayerSetup() : *m_pPlayerSetup);
    if (!isLoaded)
    {
        // What was read of a refused file has no owner to release it: it all goes here, the
        // players' references first, so that nothing is released twice.
        m_pGalaxy->GetPlayerSystem().Clear(false);
        for (int entityType = 0; entityType < EntityType::Count; ++entityType)
        {
            m_pGalaxy->ReleaseAllEntitiesOfType(static_cast<EntityType::Enum>(entityType));
        }
        m_pGalaxy->ShutDown(false);
        g_TimeSystem.SetGameTime(0, 0.0);
        // A save that cannot be loaded starts nothing; a record that cannot be played still starts,
        // on an empty galaxy with no tick to play.
        if (!isRecord)
        {
            return false;
        }
        m_pGalaxy->StartUp();
        m_IsSimulationStarted = true;
        return false;
    }
    PreparePathFinder(*m_pGalaxy);
    // The human players of the save are handed back from computer control and the HUD's player
    // screens refreshed here.
    if (!isRecord)
    {
        m_pRecordSystem->StartRecord(*m_pGalaxy);
    }
    m_IsSimulationStarted = true;
    return isLoaded;
}

void Game::GenerateGalaxy(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed)
{
    if (m_IsSimulationStarted)
    {
        StopSimulation(false);
    }
    StartGameFromSetups(randomSeed, galaxySetup, playerSetup);
}

void Game::LogGeneratedGalaxy(int randomSeed) const
{
    const GalaxySetup& galaxySetup = m_pGalaxy->GetGalaxySetup();
    const Galaxy& galaxy = *m_pGalaxy;
    const PlayerSystem& playerSystem = galaxy.GetPlayerSystem();
    int moduleCount = 0;
    for (int type = EntityType::PlanetModuleHangarDefense; type <= EntityType::PlanetModuleWeaponDefense; ++type)
    {
        moduleCount += galaxy.GetEntityListOfType(static_cast<EntityType::Enum>(type)).Size();
    }
    LOG(L"Game: generated '%s' with seed %d: %d players (%d seated), %d stars, %d planets, %d lanes, %d planet "
        L"modules, %d capital ships, %d frigates, %d planet bonuses, %d entities; galaxy checksum %d.\n",
        galaxySetup.useRandomScenario ? L"(random)" : galaxySetup.scenarioFileName.GetText(), randomSeed,
        playerSystem.GetPlayerCount(), playerSystem.CountInUseNormalSlots(),
        galaxy.GetEntityListOfType(EntityType::Star).Size(), galaxy.GetEntityListOfType(EntityType::Planet).Size(),
        galaxy.GetEntityListOfType(EntityType::PlanetConnection).Size(), moduleCount,
        galaxy.GetEntityListOfType(EntityType::CapitalShip).Size(),
        galaxy.GetEntityListOfType(EntityType::Frigate).Size(),
        galaxy.GetEntityListOfType(EntityType::PlanetBonus).Size(), galaxy.GetNextEntityID(), galaxy.GetCheckSum(true));
    for (int p = 0; p < playerSystem.GetPlayerCount(); ++p)
    {
        const Entity* const pPlayer = playerSystem.GetAnyPlayer(p);
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer == nullptr || (pIPlayer->IsNormalPlayer() && !playerSystem.IsNormalPlayerSlotInUse(p)))
        {
            continue;
        }
        const Entity* const pHome = pIPlayer->GetHomePlanet();
        const IName* const pHomeName = pHome != nullptr ? pHome->GetINamePtr() : nullptr;
        LOG(L"Game: player %d '%s' (%s), %d planets, home planet '%s'.\n", p, pIPlayer->GetName().c_str(),
            pPlayer->GetEntityDef()->GetName().GetText(), pIPlayer->GetOwnedPlanets().Size(),
            pHomeName != nullptr ? pHomeName->GetName() : L"");
    }
}

void Game::AutoStartGame()
{
    GalaxySetup galaxySetup;
    galaxySetup.scenarioFileName = AUTO_START_SCENARIO;
    galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
    PlayerSetup playerSetup;
    playerSetup.type = PlayerSetupType::SinglePlayerSkirmish;
    const EntityDefNameDynamicVector& races = m_pEntitySystem->GetSelectablePlayerEntityDefNames().Size() > 0
                                                  ? m_pEntitySystem->GetSelectablePlayerEntityDefNames()
                                                  : m_pEntitySystem->GetPlayerEntityDefNames();
    for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
    {
        PlayerSetupSlot& slot = playerSetup.GetSlot(i);
        slot.status = i == 0 ? PlayerSetupSlotStatus::Human
                             : (i == 1 ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Closed);
        if (slot.IsInUse() && races.Size() > 0)
        {
            slot.actualRace = races[i % races.Size()];
            slot.raceIfNotRandom = slot.actualRace;
            slot.isRaceRandom = false;
        }
    }
    playerSetup.GetSlot(0).name.AssignTruncated(Settings::GetString(SettingIndex::PlayerName));
    playerSetup.GetSlot(1).name = L"Computer";
    LOG(L"Game: AutoStartGame starts '%s'.\n", AUTO_START_SCENARIO);
    // As the front end starts a game: through the start-game command, so that a single-player and
    // a network game start down one path.
    m_pGameSetup->StartGameWithSetups(galaxySetup, playerSetup, AUTO_START_SEED);
}

void Game::StopSimulation(bool keepStats)
{
    LOG(L"Game: StopSimulation.\n");
    m_IsSavePending = false;
    // The player screen's per-player tabs are cleared here.
    m_pGameStats->OnSimulationStopped(keepStats, m_pGalaxy->GetPlayerSystem());
    m_pRecordSystem->Stop(*m_pGalaxy);
    // The HUD's entity tree is reset here.
    m_pGalaxy->ShutDown(keepStats);
    m_pCheckSumSystem->Reset();
    ASSERT_TEXT(m_IsSimulationStarted, L"isSimulationStarted");
    m_IsSimulationStarted = false;
    ResetTurnState();
}

bool Game::IsPaused() const
{
    if (IsClientConnected())
    {
        return m_IsMultiPlayerPaused;
    }
    return m_PauseCount > 0;
}

void Game::ChangePaused(bool pause, bool showNotice)
{
    m_PauseCount += pause ? 1 : -1;
    if (m_PauseCount < 0)
    {
        m_PauseCount = 0;
    }
    if (showNotice)
    {
        // The HUD shows "IDSPaused" or "IDSUnpaused" here.
        m_ScreenshotCounter = 0;
        m_PauseTick = g_TimeSystem.GetTick();
    }
}

void Game::RequestSingleStep()
{
    if (IsPaused())
    {
        ++m_SingleStepCount;
    }
}

void Game::ChangeGameSpeed(bool faster)
{
    constexpr int speedCount = static_cast<int>(sizeof(GAME_SPEEDS) / sizeof(GAME_SPEEDS[0]));
    int index = 0;
    while (index < speedCount && GAME_SPEEDS[index] != m_GameSpeed)
    {
        ++index;
    }
    if (index == speedCount)
    {
        return;
    }
    const int newIndex = faster ? (index + 1 < speedCount ? index + 1 : index) : (index > 0 ? index - 1 : index);
    if (GAME_SPEEDS[newIndex] != m_GameSpeed)
    {
        m_GameSpeed = GAME_SPEEDS[newIndex];
        // The HUD shows "IDS_CHANGEGAMESPEED" with the new speed here.
    }
}

void Game::ReceiveGameData(const void* data, int size, int senderPlayerNetworkId, bool isFromClient)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(data);
    if (!isFromClient)
    {
        m_pCommandSystem->ReceiveCommandData(bytes, size, CommandLink::FromHost());
        return;
    }
    // A connection speaks for the player that joined on it; the host's own client speaks for the host.
    const bool isHostOwnClient = senderPlayerNetworkId == m_pNetworkSystem->GetGameClient().GetPlayerNetworkId();
    int playerIndex = -1;
    for (int slot = 0; slot < SLOT_COUNT && playerIndex == -1; ++slot)
    {
        if (GetSlotNetworkId(slot) == senderPlayerNetworkId)
        {
            playerIndex = slot;
        }
    }
    if (isHostOwnClient)
    {
        playerIndex = GetLocalSlot();
    }
    else if (playerIndex == -1)
    {
        LOG(L"Game: game data from player %d, who holds no player slot: dropped.\n", senderPlayerNetworkId);
        return;
    }
    m_pCommandSystem->ReceiveCommandData(bytes, size, CommandLink::FromClient(playerIndex, isHostOwnClient));
}

void Game::SendUpdateGameServerMigrationCommand(const GameServerMigration& migration)
{
    UpdateGameServerMigrationCommand command;
    command.migration = migration;
    m_pCommandSystem->SendCommand(command);
}

void Game::SendInGamePlayerDisconnectedCommand(int slot)
{
    InGamePlayerDisconnectedCommand command;
    command.playerIndex = slot;
    command.isForSurrender = false;
    m_pCommandSystem->SendCommand(command);
}

bool Game::IsFrontEndActive() const
{
    // Stands for the front end's own state: it shows whenever no simulation runs.
    return !m_IsSimulationStarted;
}

namespace
{

bool IsSlotIndex(int slot)
{
    return slot >= 0 && slot < PlayerSetup::SLOT_COUNT;
}

} // namespace

// The network side asks by the status numbers of its own interface, which are the slots' own.
static_assert(NetworkGameServices::SLOT_COUNT == PlayerSetup::SLOT_COUNT);
static_assert(static_cast<int>(PlayerSetupSlotStatus::Available) == NetworkGameServices::SLOT_AVAILABLE &&
              static_cast<int>(PlayerSetupSlotStatus::AvailableForFriend) ==
                  NetworkGameServices::SLOT_AVAILABLE_FOR_FRIEND &&
              static_cast<int>(PlayerSetupSlotStatus::Human) == NetworkGameServices::SLOT_HUMAN &&
              static_cast<int>(PlayerSetupSlotStatus::AI) == NetworkGameServices::SLOT_AI &&
              static_cast<int>(PlayerSetupSlotStatus::Closed) == NetworkGameServices::SLOT_CLOSED);

int Game::GetLocalSlot() const
{
    // In a running game the seat is the local player's, whatever the connection does (a client
    // that lost its host still knows who it is while it migrates).
    if (m_IsSimulationStarted && m_pGalaxy->GetPlayerSystem().GetActivePlayerIndex() != -1)
    {
        return m_pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
    }
    // Connected, this machine is the seat of its network player, and has none before it joined;
    // alone, any human seat.
    const GameClient& client = m_pNetworkSystem->GetGameClient();
    if (!client.IsConnected())
    {
        return m_pPlayerSetup->FindSlotOfLocalPlayer(GameProtocol::INVALID_PLAYER_ID);
    }
    const int32_t playerNetworkId = client.GetPlayerNetworkId();
    return playerNetworkId != GameProtocol::INVALID_PLAYER_ID ? m_pPlayerSetup->FindSlotOfLocalPlayer(playerNetworkId)
                                                              : -1;
}

int Game::GetSlotStatus(int slot) const
{
    return IsSlotIndex(slot) ? static_cast<int>(m_pPlayerSetup->GetSlot(slot).status) : SLOT_CLOSED;
}

int Game::GetSlotNetworkId(int slot) const
{
    return IsSlotIndex(slot) ? m_pPlayerSetup->GetSlot(slot).networkPlayerID : GameProtocol::INVALID_PLAYER_ID;
}

const wchar_t* Game::GetSlotName(int slot) const
{
    return IsSlotIndex(slot) ? m_pPlayerSetup->GetSlot(slot).name.GetText() : L"";
}

void Game::SetSlotNetworkId(int slot, int playerNetworkId)
{
    if (IsSlotIndex(slot))
    {
        m_pPlayerSetup->GetSlot(slot).networkPlayerID = playerNetworkId;
    }
}

bool Game::AssignSlotToJoiningPlayer(const wchar_t* name, bool flag)
{
    // The seat itself is taken once the join completes; here the host only checks there is one.
    return m_pPlayerSetup->FindSlotForJoiningPlayer(name, flag) != -1;
}

void Game::FillJoinedPlayerSlot(int playerNetworkId, const wchar_t* name, bool flag, int themeIndex, int pictureIndex,
                                int colorIndex)
{
    // The seat was found when the join was accepted, but the lobby may have closed it since: then
    // the player stays seatless and speaks for nobody.
    if (m_pPlayerSetup->FindSlotForJoiningPlayer(name, flag) == -1)
    {
        LOG(L"Game: player %d (%s) joined, but no seat is open any more.\n", playerNetworkId, name);
        return;
    }
    m_pPlayerSetup->OnPlayerJoined(name, flag, playerNetworkId, themeIndex, pictureIndex, colorIndex);
    if (!m_IsSimulationStarted && IsServerSetup())
    {
        SendLobbyToClients();
    }
}

void Game::FreeSlotOfPlayer(int playerNetworkId)
{
    const int slot = m_pPlayerSetup->OnPlayerLeft(playerNetworkId);
    if (!m_IsSimulationStarted && IsServerSetup() && slot >= 0 && slot < PlayerSetup::SLOT_COUNT)
    {
        SendLobbySlot(slot);
    }
}

void Game::ResetPlayerSetup()
{
    m_pPlayerSetup->Reset(g_Core.GetNonDeterministicRandomStream());
}

void Game::TakeOverPlayer(int slot)
{
    LOG(L"Game: a computer player takes over the player of slot %d here.\n", slot);
}

void Game::PostNotice(const wchar_t* text)
{
    LOG(L"Game: the HUD's chat list shows \"%s\" here.\n", text);
}

void Game::ShowNetworkStatusPage()
{
    LOG(L"Game: the escape menu's network status page opens here.\n");
}

void Game::ShowMessage(const wchar_t* titleId, const wchar_t* textId)
{
    LOG(L"Game: the message window shows %s: %s here.\n", titleId, textId);
}

void Game::ShowFrontEndScreen(int screen)
{
    LOG(L"Game: the front end shows its screen %d here.\n", screen);
}

void Game::ShowChatMessage(const wchar_t* sender, const wchar_t* text)
{
    ++m_ShownChatMessageCount;
    LOG(L"Game: the chat lists show \"%s: %s\" here.\n", sender, text);
}

void Game::ShowGameInfo()
{
    LOG(L"Game: the multiplayer setup screen shows the joined game's information here.\n");
}

void Game::FormatString(wchar_t* buffer, int bufferSize, const wchar_t* stringId, const wchar_t* argument)
{
    String::Format(StringBuffer(buffer, bufferSize), g_StringSystem.GetString(stringId), argument);
}

bool Game::IsClientConnected() const
{
    return m_pNetworkSystem->GetGameClient().IsConnected();
}

bool Game::IsServerSetup() const
{
    return m_pNetworkSystem->GetGameServer().IsSetup();
}

void Game::SendToHost(const unsigned char* bytes, int size)
{
    m_pNetworkSystem->GetGameClient().SendGameData(bytes, size);
}

void Game::SendToAll(const unsigned char* bytes, int size)
{
    m_pNetworkSystem->GetGameServer().BroadcastGameData(bytes, size);
}

void Game::OnEntityReleased(Entity* pEntity)
{
    // The HUD, the detailed info card, the user interface, the selection and the camera system
    // forget the entity here, in that order.
    m_pGameEventSystem->OnEntityReleased(pEntity);
}

} // namespace Yarv
