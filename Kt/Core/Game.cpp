// The game's life cycle: its systems created and wired, set-up and shut-down, the update the core
// calls, and games created, started, stopped and released. The rest of the class is spread by
// concern over the files beside it: Game_simulation.cpp (the tick), Game_turns.cpp (lockstep turns),
// Game_network.cpp (what the network asks of the game), Game_saves.cpp (saves and records); the
// adapters that hand parts of the game to its systems are in Game_local.h.

#include "Kt/Core/Game.h"

#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Debug/Profiler.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/GameLoadingSystem.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameStats.h"
#include "Kt/Core/GameSystems.h"
#include "Kt/Core/GameUserInput.h"
#include "Kt/Core/Game_local.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/BrushesChangedCallback.h"
#include "Kt/Debug/ExplosionEffectsChangedCallback.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Debug/GameplayConstantsChangedCallback.h"
#include "Kt/Debug/HUDColorsChangedCallback.h"
#include "Kt/Debug/RenderDataChangedCallbacks.h"
#include "Kt/Debug/StringsChangedCallback.h"
#include "Kt/Debug/WindowDefChangedCallback.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Types/PipCloud.h"
#include "Kt/FrontEnd/FrontEnd.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Galaxy/PathFinder.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/CoronaSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/ExplosionEffectSystem.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Render/Effect/WeaponEffectSpawner.h"
#include "Kt/Render/FarStarRenderer.h"
#include "Kt/Render/FarStarSystem.h"
#include "Kt/Render/LensFlare.h"
#include "Kt/Render/MoveToRenderer.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Kt/Render/PipCloudBrushInfo.h"
#include "Kt/Render/PlanetElevators.h"
#include "Kt/Render/PostProcess.h"
#include "Kt/Render/SkyboxRenderer.h"
#include "Kt/Render/Starscape.h"
#include "Kt/Sound/GameSound.h"
#include "Kt/Sound/MusicSystem.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/BrushAnimationSystem.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"

namespace Yarv
{

Game g_Game;

namespace
{

GameSystems s_DefaultGameSystems;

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

void PrepareGamePathFinder(Galaxy& galaxy)
{
    galaxy.GetPathFinder().PrepareForGame(galaxy.GetEntityListOfType(EntityType::Star).Size() +
                                          galaxy.GetEntityListOfType(EntityType::Planet).Size());
}

Game::Game()
    : m_pSystems(&s_DefaultGameSystems), m_pEntitySystem(new EntitySystem()), m_pEntityPool(new EntityPool()),
      m_pGalaxy(nullptr), m_pCommandSystem(new CommandSystem()), m_pCheckSumSystem(new CheckSumSystem()),
      m_pSaveSystem(new GameSaveSystem()), m_pRecordSystem(nullptr), m_pGameStats(new GameStats()),
      m_pSaveServices(nullptr), m_pGameEventEnvironment(new GameEventGameEnvironment()), m_pGameEventSystem(nullptr),
      m_pGalaxyScenarioDef(new GalaxyScenarioDef()), m_pNameSystem(new NameSystem()),
      m_pNetworkSystem(new NetworkSystem(this)), m_pGameSetup(nullptr), m_pPlayerSetup(new PlayerSetup()),
      m_pPlayerThemesDef(new PlayerThemesDef()), m_pPlayerPicturesDef(new PlayerPicturesDef()),
      m_pBrushAnimationSystem(new BrushAnimationSystem()), m_pHUDIconDef(new HUDIconDef()),
      m_pStarscape(new Starscape()), m_pFarStarSystem(new FarStarSystem()), m_TickTimer(false)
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
    // The simulation's refusals and notices reach the local player through the player system.
    m_pGalaxy->GetPlayerSystem().SetGameEventSystem(m_pGameEventSystem);
    m_pRecordSystem = new GameRecordSystem(*m_pSaveSystem, *m_pCommandSystem, *m_pCheckSumSystem);
    m_pSaveServices = new SaveServices(*this);
    m_pSaveSystem->SetEnvironment(m_pSaveServices);
    m_pSaveSystem->SetRecordSystem(m_pRecordSystem);
    m_pRecordSystem->SetEnvironment(m_pSaveServices);
    m_pAchievements = new Achievements();
    m_pWindowDefs = new WindowDefs();
    m_pDebugMenu = new GameDebugMenu();
    m_pFrontEnd = new FrontEnd(*this);
    m_pMessageWindow = new MessageWindow();
    m_pAchievementsEnvironment = new AchievementsEnvironment(*this);
    m_pAchievements->SetEnvironment(m_pAchievementsEnvironment);
    m_pGalaxy->GetPlayerSystem().SetAchievements(m_pAchievements);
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
    delete m_pStarscape;
    m_pStarscape = nullptr;
    delete m_pFarStarSystem;
    m_pFarStarSystem = nullptr;
    delete m_pPlayerThemesDef;
    m_pPlayerThemesDef = nullptr;
    delete m_pBrushAnimationSystem;
    m_pBrushAnimationSystem = nullptr;
    delete m_pHUDIconDef;
    m_pHUDIconDef = nullptr;
    delete m_pNetworkSystem;
    m_pNetworkSystem = nullptr;
    delete m_pNameSystem;
    m_pNameSystem = nullptr;
    delete m_pGalaxyScenarioDef;
    m_pGalaxyScenarioDef = nullptr;
    m_pGalaxy->GetPlayerSystem().SetAchievements(nullptr);
    delete m_pAchievements;
    delete m_pMessageWindow;
    m_pMessageWindow = nullptr;
    delete m_pFrontEnd;
    m_pFrontEnd = nullptr;
    delete m_pWindowDefs;
    delete m_pDebugMenu;
    m_pDebugMenu = nullptr;
    m_pAchievements = nullptr;
    delete m_pAchievementsEnvironment;
    m_pAchievementsEnvironment = nullptr;
    m_pGalaxy->GetPlayerSystem().SetGameEventSystem(nullptr);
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
    m_pBrushAnimationSystem->Load();
    m_pPlayerThemesDef->Load();
    m_pPlayerPicturesDef->Load();
    g_PostProcess.LoadData();
    m_pGalaxy->GetGeneratorRecord().LoadDefinitions(Settings::GetInt(SettingIndex::MaxAsteroidCount),
                                                    Settings::GetInt(SettingIndex::MaxDustCloudParticleCount));
    m_pCommandSystem->ReserveClumps();
    // A game whose frames reach no screen keeps nothing that only drawing reads.
    m_pGalaxy->GetSpatialSystem().SetIsDrawn(g_Core.IsDrawing());
    UISimulation::SetForceSimulationValuesQuery(&IsUserInterfacePredictionDisabled);
    // A player identity index still unset gets a random value, different on every machine.
    if (Settings::IsSetup())
    {
        GameSetup::ChooseUnsetPlayerIndices(g_Core.GetNonDeterministicRandomStream());
    }
    g_ParticleSimulationDefinitionSystem.SetUp();
    g_UserInputSystem.StartUp();
    m_pUserInputHandler = new GameUserInputHandler(*this);
    g_UserInputSystem.SetHandler(m_pUserInputHandler);
    g_Selection.SetListener(&g_UserActionSystem);
    g_GameplayConstantsSystem.StartUp();
    // This also starts the main camera's controller: it takes the galaxy and sets its projection.
    g_CameraSystem.StartUp(*m_pWindowDefs, *m_pGalaxy);
    // Particles are only drawn: a game that draws nothing makes none, and explosions only play
    // their sounds.
    if (g_Core.IsDrawing())
    {
        g_ParticleSimulationSystem.SetUp();
        ExplosionPresentation::SetPresenter(&g_GameExplosionPresenter);
    }
    g_HUDColor.Reload();
    g_UserActionSystem.LoadPressAmounts();
    StartWindows();
    // Placeholder: the user interface's timer starts here, once a part of the interface reads one.
    MoveToRenderer::StartUp();
    GameSound::StartUp();
    LoadExhaustTrailDef();
    EffectPresentation::StartUp();
    g_MusicSystem.ReloadMusicData();
    g_MusicSystem.SetIsMusicAllowed(true);
    g_GameLoadingSystem.Register(*m_pWindowDefs);
    if (g_Core.GetD3D9() != nullptr)
    {
        // Makes the cursor's pictures at once when the device exists, and again after each reset.
        g_Core.GetD3D9()->AddDeviceChangeCallback(&g_Cursor);
    }
    if (g_Core.IsDrawing())
    {
        g_SkyboxRenderer.StartUp();
        m_pStarscape->Load(g_Core.GetNonDeterministicRandomStream(), true);
        m_pFarStarSystem->Load(g_Core.GetNonDeterministicRandomStream());
        g_CameraSystem.SetPlanetPseudoCameraSpaceMultiplier(m_pFarStarSystem->GetPlanetPseudoCameraSpaceMultiplier());
        g_CoronaSystem.Load();
        g_LensFlare.Load();
        g_PlanetElevatorsData.Load(g_Core.GetNonDeterministicRandomStream());
        g_PostProcess.Register();
    }
    m_pNameSystem->SetUp(g_StringSystem);
    // Before the entity definitions: their explosions pick their alternatives when they are created.
    g_ExplosionEffectSystem.Load();
    m_pEntitySystem->Load();
    m_pEntityPool->StartUp();
    m_pGameEventSystem->LoadData();
    // Read afresh at every set-up: a restart after the mods changed finds the new file.
    *m_pGalaxyScenarioDef = GalaxyScenarioDef();
    m_pGalaxyScenarioDef->LoadFile();
    // Placeholder: the statistics screen is created, set up and hidden here.
    m_pHUDIconDef->StartUp(*m_pWindowDefs);
    g_DetailedInfoCardWindow.StartUp(*m_pWindowDefs);
    // Below the HUD and the message windows, which are drawn over it. Its screens are made only
    // where frames reach a screen (a headless host or test starts them itself when it drives them);
    // after the maps' definition, which the new game's page lists.
    g_MainWindow.AddProxyChild(m_pFrontEnd);
    if (g_Core.IsDrawing())
    {
        m_pFrontEnd->StartUp(*m_pWindowDefs);
    }
    m_pFrontEnd->OnParentRectChanged();
    // Placeholder: the statistics screen joins the root window here.
    // Over the HUD and the front end, whose windows ask it for the card under the cursor.
    if (g_Core.IsDrawing())
    {
        g_MainWindow.AddProxyChild(&g_DetailedInfoCardWindow);
    }
    // Over every other window; only where frames reach a screen, like the front end's screens.
    if (g_Core.IsDrawing())
    {
        m_pMessageWindow->RegisterDefs(*m_pWindowDefs);
    }
    g_TextureSystem.CreateTurbulenceTexture();
    // A player at a window starts at the logos and the main menu; a headless game (a host, a test)
    // and a game started by the setting "AutoStartGame" show no front end.
    m_pFrontEnd->SetIsVisible(false);
    if (g_Core.IsDrawing() && !Settings::GetBool(SettingIndex::AutoStartGame))
    {
        m_pFrontEnd->Show(false);
    }
    RegisterWatchedFiles();
    m_pAchievements->StartUp();
    // Once every definition and constant is read, so that peers compare what this machine loaded.
    m_pGameSetup->GetLocalExeStats().ComputeLocal(g_Core.GetDataFileSystem(), *m_pEntitySystem,
                                                  g_GameplayConstantsSystem,
                                                  NameSystem::CalculatePoolsCheckSum(g_StringSystem, *m_pEntitySystem));
    // The game takes no device-change calls of its own: the main camera's viewport follows the
    // device's at every drawn frame (RenderGalaxy), and the root window the screen (UpdateRootWindowRect).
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
    BrushSystem& brushSystem = g_Core.GetBrushSystem();
    for (int i = 0; i < brushSystem.GetBrushSetCount(); ++i)
    {
        watchedFiles.AddWatchedFile(brushSystem.GetBrushSetFileName(i), BrushesChangedCallback(brushSystem, i));
    }
    FilePath stringFilePath;
    // A file that is not there is not watched; reading the table has told of it.
    if (g_StringSystem.GetLanguageFilePath(stringFilePath, false))
    {
        watchedFiles.AddWatchedFile<StringsChangedCallback>(stringFilePath);
    }
    DataFileSystem::Path constantsFilePath;
    if (g_Core.GetDataFileSystem().FindFile(constantsFilePath, GameplayConstantsSystem::DATA_FOLDER,
                                            GameplayConstantsSystem::FILE_NAME, false))
    {
        watchedFiles.AddWatchedFile<GameplayConstantsChangedCallback>(constantsFilePath);
    }
    DataFileSystem::Path explosionsFilePath;
    if (g_Core.GetDataFileSystem().FindFile(explosionsFilePath, L"GameInfo", ExplosionEffectSystem::FILE_NAME, false))
    {
        watchedFiles.AddWatchedFile<ExplosionEffectsChangedCallback>(explosionsFilePath);
    }
    for (int i = 0; i < m_pWindowDefs->GetFileCount(); ++i)
    {
        // A layout that no data folder holds has nothing to watch.
        const FixedString<256> layoutPath = m_pWindowDefs->GetFilePath(i);
        if (layoutPath.GetText()[0] != 0)
        {
            watchedFiles.AddWatchedFile(layoutPath.GetText(), WindowDefChangedCallback(*m_pWindowDefs, i));
        }
    }
    FilePath colorsFilePath;
    if (HUDColor::FindColorsFile(colorsFilePath))
    {
        watchedFiles.AddWatchedFile<HUDColorsChangedCallback>(colorsFilePath);
    }
    g_ParticleSimulationDefinitionSystem.AddWatchedFiles(watchedFiles);
    // The drawing's own data, read only by a game that draws.
    DataFileSystem::Path renderDataPath;
    if (g_Core.IsDrawing() && g_Core.GetDataFileSystem().FindFile(renderDataPath, PlanetElevatorsData::DATA_FOLDER,
                                                                  PlanetElevatorsData::DATA_FILE_NAME, false))
    {
        watchedFiles.AddWatchedFile<PlanetElevatorsChangedCallback>(renderDataPath);
    }
    if (g_Core.IsDrawing() && g_Core.GetDataFileSystem().FindFile(renderDataPath, WindowDefs::DATA_FOLDER,
                                                                  PipCloudBrushSet::FILE_NAME, false))
    {
        watchedFiles.AddWatchedFile<PipCloudBrushChangedCallback>(renderDataPath);
    }
    watchedFiles.EndAddingWatchedFiles();
}

void Game::UpdateMusic()
{
    if (GameSound::IsAnyoneListening())
    {
        g_MusicSystem.Update(g_TimeSystem.GetUpdateCount());
    }
}

void Game::OnEngineRestarted()
{
    if (m_pFrontEnd->IsStartedUp())
    {
        m_pFrontEnd->ReopenOptionsAfterModChange();
    }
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
    // The galaxy behind the front end goes while the systems that hear of its entities' end are up.
    m_pFrontEnd->Hide();
    GameSound::ShutDown();
    EffectPresentation::ShutDown();
    if (m_pMessageWindow->HasParent())
    {
        m_pMessageWindow->Close();
        m_pMessageWindow->UnregisterDefs(*m_pWindowDefs);
    }
    g_MainWindow.RemoveProxyChild(m_pFrontEnd);
    m_pFrontEnd->ShutDown(*m_pWindowDefs);
    // Placeholder: the statistics screen leaves the root window here.
    if (g_DetailedInfoCardWindow.HasParent())
    {
        g_MainWindow.RemoveProxyChild(&g_DetailedInfoCardWindow);
    }
    g_DetailedInfoCardWindow.ShutDown(*m_pWindowDefs);
    // Placeholder: the statistics screen shuts down here.
    m_pHUDIconDef->ShutDown(*m_pWindowDefs);
    m_pPlayerPicturesDef->Unload();
    m_pPlayerThemesDef->Unload();
    m_pBrushAnimationSystem->Release();
    PlayerLookBrushes::Release();
    m_pNameSystem->Clear();
    if (g_GameLoadingSystem.IsStarted())
    {
        g_GameLoadingSystem.End();
    }
    g_GameLoadingSystem.Unregister(*m_pWindowDefs);
    ShutDownWindows();
    if (ExplosionPresentation::GetPresenter() == &g_GameExplosionPresenter)
    {
        ExplosionPresentation::SetPresenter(nullptr);
    }
    g_ParticleSimulationSystem.ShutDown();
    if (g_SkyboxRenderer.IsStartedUp())
    {
        g_SkyboxRenderer.Shutdown();
    }
    m_pFarStarSystem->ClearPoints();
    g_FarStarRenderer.ShutDown();
    m_pStarscape->Release();
    g_CoronaSystem.Release();
    g_LensFlare.Release();
    g_PlanetElevatorsData.Release();
    MoveToRenderer::ShutDown();
    g_PostProcess.Unregister();
    if (g_Core.GetD3D9() != nullptr)
    {
        g_Core.GetD3D9()->RemoveDeviceChangeCallback(&g_Cursor);
    }
    g_CameraSystem.ShutDown();
    g_GameplayConstantsSystem.ShutDown();
    g_ExplosionEffectSystem.Clear();
    g_UserInputSystem.SetHandler(nullptr);
    g_Selection.SelectOnly(nullptr);
    g_Selection.SetListener(nullptr);
    delete m_pUserInputHandler;
    m_pUserInputHandler = nullptr;
    g_ParticleSimulationDefinitionSystem.ShutDown();
    m_pNetworkSystem->ShutDown();
    m_pCommandSystem->ReleaseClumps();
    UISimulation::SetForceSimulationValuesQuery(nullptr);
    m_pEntityPool->ShutDown();
    m_pEntitySystem->Unload();
    m_pNetworkSystem->GetBroadcastServer().Stop();
    // The front end's search for LAN games stopped with its screens, above.
    g_Core.GetWatchedFiles().ShutDown();
    g_TextureSystem.DestroyTurbulenceTexture();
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
    // While the front end is active its galaxy and starscape update instead of the simulation (its
    // windows update as they draw).
    if (m_pFrontEnd->IsActive() && !m_IsSimulationStarted)
    {
        // Without a game the front end's particles run on its updates: 0.05 s on every fifth.
        g_ParticleSimulationSystem.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, m_FrontEndUpdateCount);
        m_FrontEndUpdateCount = (m_FrontEndUpdateCount + 1) % PARTICLE_UPDATES_PER_QUANTUM;
        if (m_pFrontEnd->HasGalaxy())
        {
            m_pFrontEnd->UpdateGalaxy();
            m_LastTickRealTime = g_TimeSystem.GetRealTime();
            if (g_Core.IsDrawing())
            {
                m_pStarscape->Update(g_Core.GetNonDeterministicRandomStream(), 0.01f);
            }
        }
    }
    const int steps = GetSimulationStepsPerUpdate();
    for (int i = 0; i < steps; ++i)
    {
        UpdateSimulation();
        if (m_IsSimulationStarted && g_Core.IsDrawing())
        {
            m_pStarscape->Update(g_Core.GetNonDeterministicRandomStream(), 0.01f);
        }
    }
    if (steps > 0)
    {
        m_LastTickRealTime = g_TimeSystem.GetRealTime();
    }
    // Placeholder: the developer tools' per-update work stands here, with the developer tools. Changed
    // data files are checked and reloaded by the core right after this update.
}

void Game::Render(bool)
{
    // The frame's device events first: what they change is drawn in this frame.
    g_UserInputSystem.Update();
    Platform::GfxDevice* pDevice = g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
    if (pDevice == nullptr)
    {
        return;
    }
    pDevice->Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER | Platform::GfxClearFlag::STENCIL,
                   0xFF000000u, 1.0f, 0);
    // While a game starts the loading screen covers the whole frame: the galaxy is not ready to draw.
    if (g_GameLoadingSystem.IsStarted())
    {
        g_GameLoadingSystem.Render(g_Core.GetScreenWidth(), g_Core.GetScreenHeight());
        return;
    }
    if (m_pFrontEnd->IsActive())
    {
        m_pFrontEnd->Update();
    }
    m_IsCursorOverWindow = UpdateWindowCursor();
    // The front end's galaxy is drawn behind its screens the way a game's is.
    const bool isGalaxyDrawn = m_IsGameCreated || m_pFrontEnd->HasGalaxy();
    if (isGalaxyDrawn)
    {
        RenderGalaxy(*pDevice);
    }
    RenderInterface();
    // After the interface pass, whose main-view overlays read the camera's lists of this frame.
    if (isGalaxyDrawn)
    {
        g_CameraSystem.EndFrame();
    }
    // Placeholder: the debug overlay draws the frame rate only while the debug menu's "Show FPS"
    // switch is on, once its "Overlays" page holds it; until then the frame rate always shows.
    g_Core.RenderFpsText();
}

void Game::FocusCameraOnHomePlanet()
{
    const PlayerSystem& players = m_pGalaxy->GetPlayerSystem();
    const int playerIndex = GetActivePlayerIndex();
    if (playerIndex < 0 || playerIndex >= players.GetPlayerCount())
    {
        return;
    }
    const Entity* const pPlayer = players.GetAnyPlayer(playerIndex);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pIPlayer != nullptr && pIPlayer->GetHomePlanet() != nullptr)
    {
        g_CameraSystem.GetMainCameraController().FocusOnEntity(pIPlayer->GetHomePlanet());
        m_IsCameraFocusPending = false;
    }
}

namespace
{

// The glow draws the game's scene twice a frame through this.
class GameSceneCallback : public PostProcessRenderSceneCallback
{
public:
    explicit GameSceneCallback(Game& game) : m_Game(game) {}
    void Render(bool isBloomSource) override { m_Game.RenderScene(isBloomSource); }

private:
    Game& m_Game;
};

} // namespace

void Game::RenderScene(bool isBloomSource)
{
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    g_SkyboxRenderer.Render(isBloomSource);
    // The bloom source leaves out what must not glow: the starscape, the move-to lines, the icons,
    // the overlays and the lens flare.
    if (!isBloomSource)
    {
        m_pStarscape->Render(camera);
        MoveToRenderer::RenderPre();
        g_FarStarRenderer.Render(static_cast<int>(CameraID::MainView),
                                 g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber(), camera,
                                 *m_pGalaxy, *m_pFarStarSystem);
        g_CameraSystem.RenderEarlyIcons(CameraID::MainView);
    }
    g_CameraSystem.RenderEntityMeshes(CameraID::MainView, isBloomSource);
    if (!isBloomSource)
    {
        g_CameraSystem.RenderPlanets(CameraID::MainView, *m_pGalaxy, g_TimeSystem.GetRealTime());
        g_CameraSystem.RenderLateIcons(CameraID::MainView);
    }
    {
        const ProfilerScope scope(L"Effects");
        g_CameraSystem.RenderExhaustTrails(CameraID::MainView);
        g_EffectSystem.Render();
        g_ParticleSimulationSystem.Render(camera);
    }
    if (!isBloomSource)
    {
        g_LensFlare.Render(*m_pGalaxy, g_CameraSystem.GetVisibilitySystem(CameraID::MainView),
                           static_cast<int>(camera.GetViewport().width), static_cast<int>(camera.GetViewport().height));
        MoveToRenderer::RenderPost();
    }
}

void Game::RenderGalaxy(Platform::GfxDevice& device)
{
    const Platform::GfxViewport& deviceViewport = device.GetViewport();
    const Platform::GfxViewport& cameraViewport = g_CameraSystem.GetGalaxyCamera(CameraID::MainView).GetViewport();
    if (deviceViewport.width != cameraViewport.width || deviceViewport.height != cameraViewport.height)
    {
        g_CameraSystem.SetViewport(CameraID::MainView, deviceViewport);
    }
    if (m_IsCameraFocusPending)
    {
        FocusCameraOnHomePlanet();
    }
    // Frames come between ticks: what moves is drawn that far past its last sample.
    const float secondsSinceTick = static_cast<float>(g_TimeSystem.GetRealTime() - m_LastTickRealTime);
    g_CameraSystem.Update(*m_pGalaxy, g_TimeSystem.GetTick(), secondsSinceTick);
    {
        const ProfilerScope scope(L"Effects");
        // The particles step by the game time their clock gathered since the last frame.
        g_ParticleSimulationSystem.Update();
        // The effects run on the simulation time since the last frame: they stand still in a pause.
        g_EffectSystem.UpdateToTick(g_TimeSystem.GetTick());
    }
    // Picking reads what the camera draws in this frame, before its lists are let go.
    // The window tree had the cursor first (Render): a window that claims it hides the galaxy's hover.
    // The galaxy behind the front end is only looked at.
    if (m_IsGameCreated)
    {
        g_UserInterface.Update();
        if (!m_IsCursorOverWindow)
        {
            g_UserInterface.UpdateCursorQuery();
        }
        g_UserInterface.UpdateCursorKind();
    }
    g_CameraSystem.SetDeviceViewport(CameraID::MainView);
    if (g_PostProcess.IsEnabled())
    {
        GameSceneCallback callback(*this);
        g_PostProcess.Render(callback);
    }
    else
    {
        RenderScene(false);
    }
}

void Game::OnKeyboardEvent(const KeyboardEventInfo& eventInfo)
{
    // The key bindings read the devices each frame (g_UserInputSystem); the typed key goes to the
    // debug menu while it is open, else to the window tree.
    if (!m_pDebugMenu->OnKeyboardEvent(eventInfo))
    {
        Window::HandleKeyboardEvent(&g_MainWindow, eventInfo);
    }
}

void Game::OnCursorMoved(int x, int y)
{
    g_Cursor.SetPosition(x, y);
}

const wchar_t* Game::GetRequiredDataFile() const
{
    return EntitySystem::MANIFEST_NAME;
}

void Game::CreateGame()
{
    LOG(L"Game: CreateGame.\n");
    ASSERT(!m_IsGameCreated);
    // A game takes the galaxy over from the front end, which is hidden by now; a tool that creates
    // a game while the front end shows lets its galaxy go here.
    if (m_pFrontEnd->HasGalaxy())
    {
        m_pFrontEnd->Hide();
    }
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
    // Placeholder: the game setup is reset here, once it is said what a reset clears (only that it
    // happens when a game is released is given).
    // A game let go before its first update takes its loading screen with it.
    if (g_GameLoadingSystem.IsStarted())
    {
        g_GameLoadingSystem.End();
    }
    if (m_IsSimulationStarted)
    {
        StopSimulation(keepStats);
    }
    m_pCommandSystem->Reset();
    g_EffectSystem.Clear();
    m_pGameEventSystem->Reset();
}

void Game::StartGameFromSetups(int randomSeed, const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup)
{
    if (m_IsSimulationStarted)
    {
        LOG(L"Game: a start-game command while a game runs: ignored.\n");
        return;
    }
    const double startTime = g_TimeSystem.GetRealTime();
    // Placeholder: the online service's chat channel is left and a timer starts here.
    m_pFrontEnd->Hide();
    *m_pPlayerSetup = playerSetup;
    const int localSlot = GetLocalSlot();
    const bool hasLocalSlot = localSlot >= 0 && localSlot < PlayerSetup::SLOT_COUNT;
    g_GameLoadingSystem.Begin(hasLocalSlot ? m_pPlayerSetup->GetSlot(localSlot).actualRace.GetText() : L"",
                              *m_pEntitySystem, g_Core.GetNonDeterministicRandomStream());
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
    // Placeholder: two developer menu toggles are switched off here, once the developer tools say which.
    // The meshes the entity definitions named without reading are read now, in a headless game as in
    // a drawn one, so that both see the same mesh data.
    g_MeshSystem.LoadAllMeshData();
    if (galaxySetup.savedGameType != GalaxySetup::SAVED_GAME_TYPE_INVALID)
    {
        // Every machine loads the saved game or plays the record the setup names (a name from a
        // peer passes the save system's bare-name check first).
        const GameSaveType::Enum saveType = static_cast<GameSaveType::Enum>(galaxySetup.savedGameType);
        if (!StartSimulationFromSave(saveType, galaxySetup.savedGameFileName) && !m_IsSimulationStarted)
        {
            LOG(L"Game: the saved game '%s' could not be loaded: back to the front end.\n",
                galaxySetup.savedGameFileName.GetText());
            ReleaseGame(false);
            ShowFrontEndScreen(GameSetup::SCREEN_SINGLE_PLAYER_SETUP);
            return;
        }
        m_pNetworkSystem->GetBroadcastServer().Stop();
    }
    else
    {
        StartSimulation(randomSeed);
    }
    // Every mesh the new game drew in is made ready to draw now, each one a step of the loading bar.
    // The textures with a quality setting that these meshes ask for load on the background loader's
    // thread, so the game starts before they are all read; a mesh drawn before its textures arrive
    // takes them at once.
    g_TextureSystem.GetBackgroundLoader().SetIsAccepting(true);
    g_MeshSystem.CreateAllRenderInfo(&g_GameLoadingSystem);
    g_TextureSystem.GetBackgroundLoader().SetIsAccepting(false);
    LogGeneratedGalaxy(randomSeed);
    if (GetActivePlayerIndex() != -1)
    {
        // The galaxy is generated on the first tick: the first frame after it frames the home planet.
        m_IsCameraFocusPending = true;
        g_HUD.OnGameStarted();
        // Placeholder: the local player's first planet is selected, "LastUsedPlayerDefName" is stored
        // and the tutorial script is built here.
    }
    m_pCheckSumSystem->OpenSyncLog();
    // A connected machine ends the loading screen at once; otherwise the galaxy's first update does.
    if (m_pNetworkSystem->GetGameClient().IsConnected() && g_GameLoadingSystem.IsStarted())
    {
        g_GameLoadingSystem.End();
    }
    LOG(L"StartGame took %.2f seconds.\n", g_TimeSystem.GetRealTime() - startTime);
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
    // A saved or recorded game does not come here: StartGameFromSetups loads it instead.
    PrepareGamePathFinder(*m_pGalaxy);
    PipCloud::AssignPlanetTypeIndices(m_pGalaxy->GetEntityListOfType(EntityType::Planet));
    g_HUD.RefreshPlayerScreens();
    // Placeholder: the pirate screen is given its player here, with the NPC screen.
    // Placeholder: every planet resolves its pip-cloud definition again here.
    // The options chosen in the lobby are the ones the galaxy plays by (a saved or recorded game
    // keeps its own: it does not come here).
    m_pGalaxy->GetGalaxySetup().gameOptions = m_pGameSetup->GetGalaxySetup().gameOptions;
    m_pRecordSystem->StartRecord(*m_pGalaxy);
    // The watch list that set-up began is built anew: files read since are watched too.
    if (g_Core.GetWatchedFiles().IsEnabled())
    {
        RegisterWatchedFiles();
    }
    m_IsSimulationStarted = true;
    AnnounceGameStart();
}

bool Game::StartFrontEndGalaxy(const GalaxySetup& galaxySetup, const PlayerSetup& playerSetup, int randomSeed)
{
    if (m_IsGameCreated || m_IsSimulationStarted || m_pGalaxy->IsStartedUp())
    {
        return false;
    }
    if (!GalaxyScenarioFileSystem::DoesScenarioFileExist(galaxySetup.scenarioFileName,
                                                         galaxySetup.scenarioFileLocation))
    {
        LOG(L"Game: the front end's map '%s' is missing: no galaxy behind the screens.\n",
            galaxySetup.scenarioFileName.GetText());
        return false;
    }
    // Every game seeds the stream again, or takes it from its save: nothing drawn here reaches one.
    g_Core.GetDeterministicRandomStream().Seed(randomSeed);
    g_TimeSystem.SetGameTime(0, 0.0);
    m_pGalaxy->GetPlayerSystem().SetPlayerSetup(playerSetup);
    m_pGalaxy->GetPlayerSystem().SetGameOptions(galaxySetup.gameOptions);
    // Nobody plays it: everything in it is in sight.
    m_pGalaxy->GetPlayerSystem().SetActivePlayerIndex(-1);
    m_pGalaxy->GetGalaxySetup() = galaxySetup;
    g_MeshSystem.LoadAllMeshData();
    m_pGalaxy->StartNewGame();
    m_pGalaxy->GetSensorSystem().UpdateDetection();
    PrepareGamePathFinder(*m_pGalaxy);
    PipCloud::AssignPlanetTypeIndices(m_pGalaxy->GetEntityListOfType(EntityType::Planet));
    if (g_Core.IsDrawing())
    {
        g_MeshSystem.CreateAllRenderInfo(nullptr);
    }
    LOG(L"Game: the galaxy behind the front end is '%s', %d entities.\n", galaxySetup.scenarioFileName.GetText(),
        m_pGalaxy->GetNextEntityID());
    return true;
}

void Game::StopFrontEndGalaxy()
{
    if (m_IsGameCreated || !m_pGalaxy->IsStartedUp())
    {
        return;
    }
    // No effect or event outlives the galaxy it came from.
    g_EffectSystem.Clear();
    m_pGalaxy->ShutDown(false);
    m_pGameEventSystem->Reset();
    g_TimeSystem.SetGameTime(0, 0.0);
}

void Game::AnnounceGameStart()
{
    const Entity* const pActive = m_pGalaxy->GetPlayerSystem().GetActivePlayer();
    Entity* const pHome = pActive != nullptr ? pActive->GetIPlayerPtr()->GetHomePlanet() : nullptr;
    // A saved game, a record or a tutorial tells its own start.
    const GalaxySetup& setup = m_pGalaxy->GetGalaxySetup();
    if (setup.savedGameType != GalaxySetup::SAVED_GAME_TYPE_INVALID || setup.tutorialType != -1 || pHome == nullptr)
    {
        return;
    }
    m_pGameEventSystem->AddEvent(GameEvent(
        GameEventType::GameStart, GameEventText::Lookup(L"IDS_GAMEMESSAGE_GAMESTART"),
        GameEventText::Format(L"IDS_GAMEMESSAGE_GAMESTARTDETAILS", GameEventText::EntityName(pHome)).GetText(), pHome));
}

void Game::StopSimulation(bool keepStats)
{
    LOG(L"Game: StopSimulation.\n");
    m_IsSavePending = false;
    // Placeholder: the player screen's per-player tabs are cleared here.
    m_pGameStats->OnSimulationStopped(keepStats, m_pGalaxy->GetPlayerSystem());
    m_pRecordSystem->Stop(*m_pGalaxy);
    // Placeholder: the HUD's entity tree is reset here.
    g_HUD.OnGameEnded();
    g_DetailedInfoCardWindow.Hide();
    // No effect may outlive the entities it draws from.
    g_EffectSystem.Clear();
    m_pGalaxy->ShutDown(keepStats);
    m_pCheckSumSystem->Reset();
    ASSERT_TEXT(m_IsSimulationStarted, L"isSimulationStarted");
    m_IsSimulationStarted = false;
    ResetTurnState();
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
        LOG(L"Game: player %d '%s' (%s), %d planets, home planet '%s'.\n", p,
            g_StringSystem.Localize(pIPlayer->GetName().c_str()), pPlayer->GetEntityDef()->GetName().GetText(),
            pIPlayer->GetOwnedPlanets().Size(),
            pHomeName != nullptr ? g_StringSystem.Localize(pHomeName->GetName()) : L"");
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

void Game::OnEntityReleased(Entity* pEntity)
{
    g_DetailedInfoCardWindow.HideIfTarget(pEntity);
    g_HUD.OnEntityReleased(*pEntity);
    g_Selection.OnEntityReleased(pEntity);
    g_UserInterface.ForgetEntity(pEntity);
    g_CameraSystem.ForgetEntity(pEntity);
    g_EffectSystem.OnEntityRemoved(*pEntity, true);
    m_pGameEventSystem->OnEntityReleased(pEntity);
}

} // namespace Yarv
