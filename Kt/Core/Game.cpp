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
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Debug/GameplayConstantsChangedCallback.h"
#include "Kt/Debug/StringsChangedCallback.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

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

// What the checksums read of the game. The galaxy's own checksum, its breakdown and the save body
// join here with the galaxy's save block.
class GameCheckSumSource : public CheckSumSystem::Source
{
public:
    int32_t GetRandomStreamState() const override { return g_Core.GetDeterministicRandomStream().GetState(); }
};

GameCheckSumSource s_GameCheckSumSource;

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
            // The record system records or plays back this tick here.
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
            // The game statistics take their samples here.
            break;
        case SimulationTickStep::GAME_EVENTS:
            game.GetGameEventSystem().Update();
            break;
        case SimulationTickStep::AUTOSAVE:
            // The autosave check stands here.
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
      m_pGameEventEnvironment(new GameEventGameEnvironment()), m_pGameEventSystem(nullptr),
      m_pGalaxyScenarioDef(new GalaxyScenarioDef()), m_pNameSystem(new NameSystem()),
      m_pNetworkSystem(new NetworkSystem(this)), m_pGameSetup(nullptr), m_pPlayerSetup(new PlayerSetup()),
      m_TickTimer(false)
{
    m_pGameSetup = new GameSetup(*m_pNetworkSystem, *this);
    m_pCommandSystem->SetTransport(this);
    m_pGalaxy = new Galaxy(*m_pEntityPool);
    m_pGalaxy->SetGame(this);
    m_pCommandSystem->SetCheckSumSystem(m_pCheckSumSystem);
    m_pCheckSumSystem->SetCommandSystem(m_pCommandSystem);
    m_pCheckSumSystem->SetSource(&s_GameCheckSumSource);
    m_pGameEventSystem = new GameEventSystem(*m_pGameEventEnvironment);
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
    delete m_pCheckSumSystem;
    delete m_pCommandSystem;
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
    // The brush animations, player themes and pictures, pip-cloud brushes, exhaust trail and
    // post-process data load here.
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
    // This machine's version text and checksums are computed here.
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
    // A migrating game runs its released ticks here instead.
    // The host's turn stands here.
    // A connected game client runs the ticks that the host released here instead.
    UpdateSinglePlayerSimulation();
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
    // A played-back record whose ticks are used up runs no tick here.
    if (isRunning)
    {
        // An escape menu that the client wait opened is hidden again here.
        SimulationTick();
        // One released tick of the server update state is taken here.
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
    m_SimulatedSeconds += TICK_SECONDS;
}

void Game::CreateGame()
{
    LOG(L"Game: CreateGame.\n");
    ASSERT(!m_IsGameCreated);
    m_IsGameCreated = true;
    g_RandomStream.Seed(RandomStream::DEFAULT_SEED);
    m_pCommandSystem->SetGalaxy(m_pGalaxy);
    // The autosave skip is armed here.
}

void Game::ReleaseGame(bool keepStats)
{
    LOG(L"Game: ReleaseGame.\n");
    ASSERT(m_IsGameCreated);
    m_IsGameCreated = false;
    m_PauseCount = 0;
    m_SingleStepCount = 0;
    m_IsMultiPlayerPaused = false;
    m_PausesUsed = 0;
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
    // The statistics are reset here.
    g_Core.GetDeterministicRandomStream().Seed(randomSeed);
    m_pGalaxy->StartNewGame();
    // A saved or recorded game starts the galaxy and loads the save here instead, and hands its
    // human players back from computer control.
    // The path finder is prepared, the HUD's player screens refreshed and the pirate screen given
    // its player here.
    // Every planet resolves its pip-cloud definition again here.
    // Unless a record plays back, the game options go to the galaxy's setup and recording starts
    // here.
    // Pending textures load and every entity's mesh is prepared here.
    // The data files in use are registered for watching here.
    m_IsSimulationStarted = true;
    // A new game without a tutorial announces its start at the home planet here.
}

void Game::GenerateGalaxy(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed)
{
    if (!m_IsGameCreated)
    {
        CreateGame();
    }
    if (m_IsSimulationStarted)
    {
        StopSimulation(false);
    }
    *m_pPlayerSetup = playerSetup;
    m_pGalaxy->GetGalaxySetup() = galaxySetup;
    m_pGalaxy->GetPlayerSystem().SetPlayerSetup(playerSetup);
    m_pGalaxy->GetPlayerSystem().SetGameOptions(galaxySetup.gameOptions);
    StartSimulation(randomSeed);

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
        galaxy.GetEntityListOfType(EntityType::PlanetBonus).Size(), galaxy.GetNextEntityID(),
        GalaxyGeneratorRecord::GetDumpCheckSum(galaxy));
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
    // The start-game command's execution calls GenerateGalaxy once it is in; until then the
    // automatic start calls it directly.
    GenerateGalaxy(galaxySetup, playerSetup, AUTO_START_SEED);
}

void Game::StopSimulation(bool keepStats)
{
    LOG(L"Game: StopSimulation.\n");
    // The player screen's per-player tabs are cleared, the statistics finish and recording or
    // playback stops here.
    // The HUD's entity tree is reset here.
    m_pGalaxy->ShutDown(keepStats);
    m_pCheckSumSystem->Reset();
    ASSERT_TEXT(m_IsSimulationStarted, L"isSimulationStarted");
    m_IsSimulationStarted = false;
    // The server update state and the tick-time history are reset here.
}

bool Game::IsPaused() const
{
    // A connected game client answers with the multiplayer pause flag here instead.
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
    // Placeholder: the host's settings and every seat go to the clients with the setup commands here.
}

void Game::FreeSlotOfPlayer(int playerNetworkId)
{
    m_pPlayerSetup->OnPlayerLeft(playerNetworkId);
    // Placeholder: the freed seat goes to the clients with a setup command here.
}

void Game::ResetPlayerSetup()
{
    m_pPlayerSetup->Reset();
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
