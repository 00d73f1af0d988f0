/*
 * Brings the engine up and down, runs the main loop and passes window messages on to the engine's
 * parts and the game. Setup comes first and asks for a graphics device; RunMessagePump then calls
 * Tick whenever no message waits, and the first Tick that finds a device runs StartUp. After that,
 * Tick turns elapsed real time into fixed steps of Update, while OnRender draws the game with the
 * simulation's random stream locked. A failed start is kept in m_HasStartFailed, which stops the
 * steps and sets the exit code once the window is destroyed. Engine parts are started and stopped
 * through m_pSystems, so another EngineSystems can stand in for the default one.
 */
#include "Engine/Core/Core.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/KeyboardEventInfo.h"

#include <cstdint>

namespace Yarv
{

// WindowProc and DeliverKey work on this object rather than on one handed to them, so window
// messages reach this Core and no other.
Core g_Core;

namespace
{

// Defined after g_Core, whose constructor stores this address before this object has been built.
// That works because the constructor only takes the address and calls nothing through it.
EngineSystems s_DefaultEngineSystems;

// The drain's per-file notice: nothing beyond the files' own callbacks is needed.
class CustomCheckWatchedFilesCallback : public CheckWatchedFilesCallback
{
public:
    void Notify(const wchar_t*) override {}
};

// The start chain: each step runs while every earlier one succeeded and its switch is on.
struct ChainStep
{
    EngineStep step;
    // A pointer to a member, so the table can name a switch without having a Core. StartUpSystems
    // applies it to m_SetupParameters and so reads the switches given to the last Setup.
    bool Core::SetupParameters::*pIsEnabled;
};

// Run from top to bottom, so a system must stand below the ones it needs. A switched-off step is
// passed over without breaking the chain; a failed one stops everything after it. Brushes, game
// pads, the movie player and the gamma ramp are not listed because StartUpSystems starts them even
// when the chain has failed.
const ChainStep START_CHAIN[] = {
    {EngineStep::STRING_SYSTEM, &Core::SetupParameters::m_IsStringSystemEnabled},
    {EngineStep::DIRECT_INPUT, &Core::SetupParameters::m_IsDirectInputEnabled},
    {EngineStep::AUDIO_SYSTEM, &Core::SetupParameters::m_IsAudioSystemEnabled},
    {EngineStep::TEXTURE_SYSTEM, &Core::SetupParameters::m_IsTextureSystemEnabled},
    {EngineStep::MESH_SYSTEM, &Core::SetupParameters::m_IsMeshSystemEnabled},
    {EngineStep::PRIM_2D, &Core::SetupParameters::m_IsPrim2DEnabled},
    {EngineStep::PRIM_3D, &Core::SetupParameters::m_IsPrim3DEnabled},
    {EngineStep::PIPELINE_EFFECTS, &Core::SetupParameters::m_IsPipelineEffectsEnabled},
    {EngineStep::FONTS, &Core::SetupParameters::m_IsFontsEnabled},
    {EngineStep::SOUND_SYSTEM, &Core::SetupParameters::m_IsSoundSystemEnabled},
};

// The shut-down chain, whatever the switches say. The game's own shut-down runs after the movie
// player's.
const EngineStep SHUT_DOWN_CHAIN_BEFORE_GAME[] = {EngineStep::GAMMA_RAMP, EngineStep::GAME_PADS,
                                                  EngineStep::MOVIE_PLAYER};
// START_CHAIN backwards, with the brushes put first and one exception: the sound system goes down
// after the textures instead of before the fonts. It still goes before the audio system, which was
// started ahead of it.
const EngineStep SHUT_DOWN_CHAIN_AFTER_GAME[] = {
    EngineStep::BRUSHES,      EngineStep::FONTS,        EngineStep::PIPELINE_EFFECTS, EngineStep::PRIM_3D,
    EngineStep::PRIM_2D,      EngineStep::MESH_SYSTEM,  EngineStep::TEXTURE_SYSTEM,   EngineStep::SOUND_SYSTEM,
    EngineStep::AUDIO_SYSTEM, EngineStep::DIRECT_INPUT, EngineStep::STRING_SYSTEM,
};

// The fixed step as the loop's real-time clock counts it. The clock is a double, so a host that runs
// for days still tells one step from the next; exactly one step's worth of time runs no step yet.
constexpr double UPDATE_STEP_SECONDS = 0.01;
// A step in whole milliseconds: the pump waits at most the steps it waits for and a millisecond
// past them.
constexpr int STEP_MILLISECONDS = 10;

// The absolute value of a fresh reading of the millisecond clock, never 0 (the stream's seed must be
// positive).
int SeedFromClock()
{
    // As a signed 32-bit number the reading turns negative once it passes 0x7FFFFFFF, after about
    // 24.8 days of milliseconds; hence the absolute value below.
    const int32_t milliseconds = static_cast<int32_t>(Platform::GetMilliseconds());
    // Widened before the sign is turned: the lowest 32-bit value has no positive counterpart in 32
    // bits. A reading of -5 gives 5, and -2147483648 gives 2147483648, which the next line
    // replaces by 1 because it does not fit an int.
    const int64_t magnitude = milliseconds < 0 ? -static_cast<int64_t>(milliseconds) : milliseconds;
    return magnitude == 0 || magnitude > 0x7FFFFFFF ? 1 : static_cast<int>(magnitude);
}

} // namespace

// Gives the words that ReportFailedStep puts after "Failed to start the", so each name must read
// well there. The switch has no default, which lets a compiler that checks enum switches point at
// a newly added step; COUNT ends up as "unknown".
const wchar_t* GetEngineStepName(EngineStep step)
{
    switch (step)
    {
        case EngineStep::STRING_SYSTEM:
            return L"string system";
        case EngineStep::DIRECT_INPUT:
            return L"input devices";
        case EngineStep::AUDIO_SYSTEM:
            return L"audio system";
        case EngineStep::TEXTURE_SYSTEM:
            return L"texture system";
        case EngineStep::MESH_SYSTEM:
            return L"mesh system";
        case EngineStep::PRIM_2D:
            return L"2D primitives";
        case EngineStep::PRIM_3D:
            return L"3D primitives";
        case EngineStep::PIPELINE_EFFECTS:
            return L"pipeline effects";
        case EngineStep::FONTS:
            return L"font system";
        case EngineStep::SOUND_SYSTEM:
            return L"sound system";
        case EngineStep::BRUSHES:
            return L"brushes";
        case EngineStep::GAME_PADS:
            return L"game pads";
        case EngineStep::MOVIE_PLAYER:
            return L"movie player";
        case EngineStep::GAMMA_RAMP:
            return L"gamma ramp";
        case EngineStep::COUNT:
            break;
    }
    return L"unknown";
}

// Sets all the subsystem switches at once, so a caller can begin with everything or nothing and
// change single ones. The fixed window size and the drawing of unseen frames start off either way.
Core::SetupParameters::SetupParameters(bool isEnabled)
    : m_IsAudioSystemEnabled(isEnabled), m_IsDirectInputEnabled(isEnabled), m_IsSoundSystemEnabled(isEnabled),
      m_IsSettingsEnabled(isEnabled), m_IsTextureSystemEnabled(isEnabled), m_IsMeshSystemEnabled(isEnabled),
      m_IsPrim2DEnabled(isEnabled), m_IsPrim3DEnabled(isEnabled), m_IsPipelineEffectsEnabled(isEnabled),
      m_IsFontsEnabled(isEnabled), m_IsStringSystemEnabled(isEnabled), m_IsComEnabled(isEnabled),
      m_IsBrushSystemEnabled(isEnabled), m_IsFixedWindowSize(false), m_FixedWidth(0), m_FixedHeight(0),
      m_AreUnseenFramesDrawn(false)
{
}

// m_pSystems is never null: it begins at the default systems, and SetEngineSystems puts them back
// when given null. The code below calls through it unchecked.
Core::Core() : m_SetupParameters(false), m_FpsTimer(false), m_pSystems(&s_DefaultEngineSystems) {}

Core::~Core()
{
    // Shutdown clears m_IsStarted, so a Core that was started must be shut down before it is
    // destroyed. Shutdown also leaves m_pD3D9 null; the delete below has work to do only for a
    // Core that was set up and not shut down.
    ASSERT(!m_IsStarted);
    ASSERT(m_NumLockDeterministicRandomStream == 0);
    m_Window = nullptr;
    delete m_pD3D9;
    m_pD3D9 = nullptr;
}

// Must run before the message pump. The result speaks for the settings alone: a device that cannot
// be created shows up later, in Tick.
bool Core::Setup(const SetupParameters& parameters, Platform::WindowHandle window)
{
    g_profiler.CreateRoot();
    m_SetupParameters = parameters;
    m_Window = window;
    m_HasStartFailed = false;

    // Both streams start from the millisecond clock; the game seeds the simulation's own stream
    // again when it creates a game.
    m_DeterministicRandomStream.Seed(SeedFromClock());
    m_NonDeterministicRandomStream.Seed(SeedFromClock());

    // The program has no component model to initialise: the COM switch stands for nothing here.

    bool result = true;
    // A failed settings setup does not stop the rest; the failure is returned at the end and the
    // caller decides. The log switch is read only after this, since its value comes from the
    // settings.
    if (m_SetupParameters.m_IsSettingsEnabled)
    {
        result = Settings::Setup();
    }

    if (Settings::GetBool(SettingIndex::LogOutput))
    {
        Report::OpenLogFile(Platform::GetProcessId());
    }

    g_TextureSystem.GetBackgroundLoader().StartUp(window);
    // The sockets report to the window: without this no network game can be hosted or joined.
    m_SocketSystem.Setup(window);

    m_pD3D9 = new D3D9(window, this);
    m_pD3D9->SetUnseenFramesDrawn(m_SetupParameters.m_AreUnseenFramesDrawn);

    // BuildVideoSettings takes the windowed size from these two members and not from the settings,
    // so they must be filled before the request is built.
    m_WindowWidth = Settings::GetInt(SettingIndex::VideoWindowedWidth);
    m_WindowHeight = Settings::GetInt(SettingIndex::VideoWindowedHeight);

    D3D9DeviceRequest request;
    BuildVideoSettings(request);
    // The fixed size goes into this one request. m_WindowWidth and m_WindowHeight keep the
    // settings' size until UpdateWindowSizeFromClientArea reads the real window.
    if (m_SetupParameters.m_IsFixedWindowSize)
    {
        request.isWindowed = true;
        request.windowedWidth = m_SetupParameters.m_FixedWidth;
        request.windowedHeight = m_SetupParameters.m_FixedHeight;
    }
    m_pD3D9->ChangeDeviceSettings(request);

    m_FpsTimer.Start();
    return result;
}

// Also serves a Core that was set up but never started, which is why the settings and the graphics
// object are tested first. The order matters: the systems go down while m_pD3D9 still exists, and
// the last log line is written before the log file closes.
void Core::Shutdown()
{
    m_UPnP.Shutdown();
    m_ProfilerCard.Hide();
    ShutDownSystems();
    m_SocketSystem.Shutdown();
    m_WatchedFiles.ShutDown();
    m_IgnoreSystem.Clear();
    m_DataFileSystem.Clear();
    g_TextureSystem.GetBackgroundLoader().Shutdown();
    if (Settings::IsSetup())
    {
        Settings::Shutdown();
    }
    if (m_pD3D9 != nullptr)
    {
        m_pD3D9->Shutdown();
        delete m_pD3D9;
        m_pD3D9 = nullptr;
    }
    LOG(L"Core shut down after %d update steps.\n", g_TimeSystem.GetUpdateCount());
    Report::CloseLogFile();
    m_IsStarted = false;
    m_HasStartFailed = false;
    // The profiler card lets go of its nodes before the tree that holds them is destroyed. Setup
    // makes a new root with CreateRoot.
    m_ProfilerCard.ForgetNodes();
    g_profiler.DestroyTree();
}

// Called by Tick once a graphics device exists. True from a repeated call only says that StartUp
// has run before; whether that run succeeded is kept in m_HasStartFailed.
bool Core::StartUp()
{
    if (m_IsStarted)
    {
        return true;
    }
    // Set before the work rather than after it, so that a failed start is not tried again at the
    // next Tick.
    m_IsStarted = true;
    // HasGameData searches through this file system, so it has to be set up first. The check in
    // turn precedes all the other systems, so missing data gives one message and not a row of
    // failures.
    m_DataFileSystem.Setup();
    if (!HasGameData())
    {
        FailStart();
        return false;
    }
    m_IgnoreSystem.Load();
    if (!StartUpSystems())
    {
        return false;
    }
    // A server host's scripts (and our program tests) wait for this line rather than guess.
    LOG(L"Core started: the game runs.\n");
    return true;
}

bool Core::StartUpSystems()
{
    // The graphics device may have changed the floating-point control: the simulation needs its own.
    Platform::SetDeterministicFloatingPointControl();

    bool ok = true;
    // Once a step fails, ok stays false and the rest of the chain is passed over, so one failure
    // gives one report. If the texture system fails, for example, the steps from meshes to sound
    // do not run and the game's Setup is not called, but the brushes, game pads, movie player and
    // gamma ramp still start.
    for (const ChainStep& chainStep : START_CHAIN)
    {
        if (!ok || !(m_SetupParameters.*chainStep.pIsEnabled))
        {
            continue;
        }
        ok = m_pSystems->StartUp(*this, chainStep.step);
        if (!ok)
        {
            ReportFailedStep(GetEngineStepName(chainStep.step));
        }
    }

    // The result is not looked at: brushes that fail to start do not stop the game.
    if (m_SetupParameters.m_IsBrushSystemEnabled)
    {
        m_pSystems->StartUp(*this, EngineStep::BRUSHES);
    }

    // Interface sounds stay off while the game sets itself up. The matching call below is reached
    // after a failure too, so they are not left off.
    m_pSystems->SetInterfaceSoundsEnabled(false);

    if (m_pFunctor != nullptr && ok)
    {
        ok = m_pFunctor->Setup();
        if (!ok)
        {
            ReportFailedStep(L"game");
        }
    }

    m_pSystems->StartUp(*this, EngineStep::GAME_PADS);
    m_pSystems->StartUp(*this, EngineStep::MOVIE_PLAYER);
    m_pSystems->StartUp(*this, EngineStep::GAMMA_RAMP);

    m_pSystems->SetInterfaceSoundsEnabled(true);
    if (!ok)
    {
        // Reached after every step has had its turn. The failed step has already been named by
        // ReportFailedStep, so only the closing is left to do.
        FailStart();
    }
    return ok;
}

// False too while there is no graphics object or no device yet, so callers need not test for
// either.
bool Core::IsDrawing() const
{
    const Platform::GfxDevice* const pDevice = m_pD3D9 != nullptr ? m_pD3D9->GetDevice() : nullptr;
    return pDevice != nullptr && pDevice->IsShown();
}

// With no functor, or a functor that names no required file, there is nothing to look for and the
// start goes on.
bool Core::HasGameData() const
{
    const wchar_t* const requiredFile = m_pFunctor != nullptr ? m_pFunctor->GetRequiredDataFile() : nullptr;
    DataFileSystem::Path path;
    if (requiredFile == nullptr || m_DataFileSystem.FindFile(path, L"", requiredFile, false))
    {
        return true;
    }
    // One report, which says where the data was sought: nothing after it could start without it.
    Report::ErrorBox(L"The game's data was not found: no '%s' in %s. Install the data beside the program, or name "
                     L"its folder in the settings \"PrimaryPath\" or \"SecondaryPath\".\n",
                     requiredFile, m_DataFileSystem.DescribeSearchPath().c_str());
    return false;
}

void Core::FailStart()
{
    // The game never runs on a half-started engine: the program ends, with a failure exit code.
    m_HasStartFailed = true;
    // The flag above must be set before this call: WindowProc reads it at DESTROY to choose the
    // exit code, and the window may be gone by the time Quit returns.
    Quit();
}

void Core::ReportFailedStep(const wchar_t* stepName)
{
    // Never silently: a game that will not come up must say why before the program ends.
    LOG(L"Start-up failed: the %s did not start.\n", stepName);
    Report::ErrorBox(L"Failed to start the %s.\n", stepName);
}

// Runs the whole of both chains, and the game's Shutdown between them, even after a start that
// failed halfway. Each of them must therefore accept being shut down without having been started.
// A null m_pD3D9 means Setup has not run or Shutdown already has, so a second Shutdown does not
// repeat the chains.
void Core::ShutDownSystems()
{
    if (m_pD3D9 == nullptr)
    {
        return;
    }
    for (EngineStep step : SHUT_DOWN_CHAIN_BEFORE_GAME)
    {
        m_pSystems->ShutDown(*this, step);
    }
    if (m_pFunctor != nullptr)
    {
        m_pFunctor->Shutdown();
    }
    for (EngineStep step : SHUT_DOWN_CHAIN_AFTER_GAME)
    {
        m_pSystems->ShutDown(*this, step);
    }
}

// One functor at a time: the current one must be removed before another is set. Core does not
// delete it, so it has to live until RemoveFunctor, which must be given the same pointer.
void Core::SetFunctor(Functor* pFunctor)
{
    ASSERT(m_pFunctor == NULL);
    m_pFunctor = pFunctor;
}

void Core::RemoveFunctor(Functor* pFunctor)
{
    ASSERT(m_pFunctor == pFunctor);
    m_pFunctor = nullptr;
}

void Core::Quit()
{
    // Only asks the window to close. CLOSE has no case of its own in WindowProc; the default
    // procedure destroys the window, DESTROY posts the quit message, and that ends RunMessagePump.
    Platform::SendMessage(m_Window, Platform::WindowMessage::CLOSE, 0, 0);
}

// 0 before Setup and after Shutdown, so a caller that divides by the size must test it.
// GetScreenHeight does the same.
int Core::GetScreenWidth() const
{
    return m_pD3D9 != nullptr ? m_pD3D9->GetCurrentDisplaySettings().width : 0;
}

int Core::GetScreenHeight() const
{
    return m_pD3D9 != nullptr ? m_pD3D9->GetCurrentDisplaySettings().height : 0;
}

// A count and not a flag, so locks may nest: after two calls with true the stream is free only
// after two with false. Each true needs its false, or the destructor's assertion fails.
void Core::LockDeterministicRandomStream(bool lock)
{
    m_NumLockDeterministicRandomStream += lock ? 1 : -1;
}

void Core::BuildVideoSettings(D3D9DeviceRequest& request) const
{
    request.isWindowed = Settings::GetBool(SettingIndex::VideoIsWindowed);
    request.adapterOrdinal = Settings::GetInt(SettingIndex::VideoAdapterOrdinal);
    request.fullScreenWidth = Settings::GetInt(SettingIndex::VideoFullScreenWidth);
    request.fullScreenHeight = Settings::GetInt(SettingIndex::VideoFullScreenHeight);
    request.refreshRate = Settings::GetInt(SettingIndex::VideoRefreshRate);
    request.windowedWidth = m_WindowWidth;
    request.windowedHeight = m_WindowHeight;
    request.multiSampleType = Settings::GetInt(SettingIndex::VideoMultiSampleType);
}

void Core::UpdateWindowSizeFromClientArea()
{
    Platform::GetWindowClientSize(m_Window, m_WindowWidth, m_WindowHeight);
}

void Core::ToggleFullScreen()
{
    if (m_pD3D9 == nullptr)
    {
        return;
    }
    D3D9DeviceRequest settings;
    BuildVideoSettings(settings);
    // Turns round what the device shows now, not what the settings say. The settings themselves
    // are not changed here.
    settings.isWindowed = !m_pD3D9->GetCurrentDisplaySettings().isWindowed;
    if (!settings.isWindowed)
    {
        // Going full screen: remember the window's size for the way back.
        UpdateWindowSizeFromClientArea();
        // The request was filled before the window was measured and still holds the older size, so
        // both values are copied in again.
        settings.windowedWidth = m_WindowWidth;
        settings.windowedHeight = m_WindowHeight;
    }
    m_pD3D9->ChangeDeviceSettings(settings);
}

void Core::RestoreFullScreenVideo()
{
    if (m_pD3D9 == nullptr || m_pD3D9->GetCurrentDisplaySettings().isWindowed)
    {
        return;
    }
    D3D9DeviceRequest settings;
    BuildVideoSettings(settings);
    m_pD3D9->ChangeDeviceSettings(settings);
}

// Waiting messages go first: Tick runs only when the queue is empty. The value returned is the
// code given to PostQuitMessage, which becomes the program's exit code.
int Core::RunMessagePump()
{
    Platform::Message message;
    for (;;)
    {
        if (Platform::PeekMessage(message))
        {
            Platform::TranslateMessage(message);
            Platform::DispatchMessage(message);
            if (message.message == Platform::WindowMessage::QUIT)
            {
                return static_cast<int>(message.wParam);
            }
        }
        else
        {
            Tick();
            Platform::WaitForMessages(GetMillisecondsUntilNextStep());
        }
    }
}

void Core::Tick()
{
    ASSERT(g_profiler.IsRoot());
    // A frame of the sockets: each may read its budget again (a peer sending without pause is read
    // a frame's worth at a time, between the game's frames).
    m_SocketSystem.BeginFrame();

    // Comes before the start check, so it is called while the engine is still waiting for its
    // device and also after a failed start.
    if (m_pD3D9 != nullptr)
    {
        m_pD3D9->RenderFrame();
    }

    // The Tick that starts the engine runs no update step; the steps begin with the next one.
    // Until a device appears or its creation has failed for good, each Tick simply returns here.
    if (!m_IsStarted)
    {
        if (m_pD3D9 != nullptr && m_pD3D9->GetDevice() != nullptr)
        {
            StartUp();
        }
        else if (m_pD3D9 != nullptr && m_pD3D9->HasDeviceCreationFailed() && !m_HasReportedDeviceFailure)
        {
            // Waiting on would leave a black window forever: say so and close.
            m_HasReportedDeviceFailure = true;
            LOG(L"Failed to create the graphics device after %d attempts.\n", D3D9::MAX_DEVICE_CREATION_ATTEMPTS);
            Report::ErrorBox(L"Failed to create the graphics device.\n");
            FailStart();
        }
        return;
    }
    if (m_HasStartFailed)
    {
        return;
    }

    // Read once for the whole loop, so time spent inside Update is left for the next Tick and not
    // chased in this one.
    const double now = g_TimeSystem.GetRealTime();
    int stepCount = 0;
    // Time short of a full step is carried over. With the update clock at 5.000 and now at 5.025,
    // two steps run, the clock stands at 5.020 and the remaining 0.005 waits for the next Tick.
    while (now - m_UpdateClock > UPDATE_STEP_SECONDS)
    {
        if (stepCount == MAX_UPDATE_STEPS_PER_TICK)
        {
            // At the limit the time still owed is dropped by moving the clock to the present. A
            // machine too slow for the steps then runs the game slower instead of falling further
            // behind with every Tick.
            m_UpdateClock = g_TimeSystem.GetRealTime();
            break;
        }
        m_UpdateClock += UPDATE_STEP_SECONDS;
        Update(UPDATE_STEP);
        ++stepCount;
    }

    g_profiler.Tick();
}

int Core::GetMillisecondsUntilNextStep() const
{
    if (!IsGameRunning())
    {
        // No waiting while the game is not running: the pump goes straight back to its messages
        // and to Tick.
        return 0;
    }
    // A step runs once strictly more than one step's time has passed: wake just after the last of
    // the steps this wake is for.
    const int stepCount = AreStepsRunTogether() ? STEPS_PER_UNDRAWN_WAKE : 1;
    // With the clock at 5.000, one step to wait for and real time at 5.0035, 0.0065 seconds
    // remain. That is cut to 6 milliseconds and raised to 7, so the wake falls after the step is
    // due and not just before it.
    const double remaining = m_UpdateClock + stepCount * UPDATE_STEP_SECONDS - g_TimeSystem.GetRealTime();
    if (remaining < 0.0)
    {
        return 0;
    }
    const int milliseconds = static_cast<int>(remaining * 1000.0) + 1;
    // Caps the wait at 11 milliseconds for one step, should the update clock stand ahead of real
    // time.
    const int longest = stepCount * STEP_MILLISECONDS + 1;
    return milliseconds < longest ? milliseconds : longest;
}

// Lets the pump sleep through several steps while nothing is shown; Tick then catches up on them
// in one go. The game must allow it, and frames must not be wanted for an unseen window.
// STEPS_PER_UNDRAWN_WAKE must not exceed MAX_UPDATE_STEPS_PER_TICK, or Tick would drop the
// difference at each wake.
bool Core::AreStepsRunTogether() const
{
    if (m_pFunctor == nullptr || !m_pFunctor->MayRunStepsTogether() || m_pD3D9 == nullptr ||
        m_pD3D9->AreUnseenFramesDrawn())
    {
        return false;
    }
    const Platform::GfxDevice* pDevice = m_pD3D9->GetDevice();
    return pDevice != nullptr && !pDevice->IsShown();
}

void Core::Update(float dt)
{
    m_DataFileSystem.Update();
    if (!IsGameRunning())
    {
        return;
    }
    // Set again for each step, because drawing and other calls between two steps may have changed
    // it.
    Platform::SetDeterministicFloatingPointControl();
    if (m_pFunctor != nullptr)
    {
        m_pFunctor->Update(dt);
    }
    g_SoundSystem.Update(dt);
    if (m_pFunctor != nullptr)
    {
        m_pFunctor->UpdateMusic();
    }
    g_TimeSystem.CountUpdate();
    m_UPnP.UpdateStatus();

    // Data files edited while the game runs are reloaded here, between two steps.
    CustomCheckWatchedFilesCallback checkCallback;
    m_WatchedFiles.CheckWatchedFiles(checkCallback);
}

void Core::OnRender(bool isWithinForceRender)
{
    if (m_IsTextureReloadRequested)
    {
        // Cleared before the reload, so a request made while the textures reload is kept for the
        // next frame.
        m_IsTextureReloadRequested = false;
        g_TextureSystem.ReloadTextures();
    }

    // Held for the whole frame. Frames and update steps come in no fixed ratio, so a number taken
    // from the simulation's stream while drawing would make its results depend on the frame rate.
    // A return added between here and the unlock would leave the stream locked.
    LockDeterministicRandomStream(true);

    // Finished background loads are collected about twice a second and not every frame. The time
    // is read again afterwards, so the half second counts from the end of the collecting.
    if (g_TimeSystem.GetRealTime() - m_TextureCollectTime > 0.5)
    {
        g_TextureSystem.GetBackgroundLoader().CollectFinished();
        m_TextureCollectTime = g_TimeSystem.GetRealTime();
    }

    const float elapsed = m_FpsTimer.IsValid() ? m_FpsTimer.GetElapsedTime() : 0.0f;
    // The rate is an average over a little more than a second: 90 frames in 1.25 seconds give 72.
    // The frame that closes one interval is counted in the next.
    if (elapsed > 1.0f)
    {
        m_FramesPerSecond = static_cast<float>(m_FrameCount) / elapsed;
        m_FrameCount = 0;
        m_FpsTimer.Start();
    }
    ++m_FrameCount;

    if (m_pFunctor != nullptr && IsGameRunning())
    {
        m_pFunctor->Render(isWithinForceRender);
    }

    LockDeterministicRandomStream(false);
}

namespace
{

// The keys that KEYDOWN delivers by themselves.
Key::Type GetKeyDownKey(Platform::WindowParameter virtualKey, bool& isMapped)
{
    isMapped = true;
    switch (static_cast<int>(virtualKey))
    {
        case Platform::VirtualKey::UP:
            return Key::UP;
        case Platform::VirtualKey::DOWN:
            return Key::DOWN;
        case Platform::VirtualKey::LEFT:
            return Key::LEFT;
        case Platform::VirtualKey::RIGHT:
            return Key::RIGHT;
        case Platform::VirtualKey::DELETE_KEY:
            return Key::DELETE_KEY;
        case Platform::VirtualKey::HOME:
            return Key::HOME;
        case Platform::VirtualKey::END:
            return Key::END;
        case Platform::VirtualKey::F3:
            return Key::F3;
        default:
            // isMapped is the real answer here; the CHARCODE returned with it is only a filler
            // that WindowProc ignores. Keys that also produce a CHAR message, such as Backspace or
            // Tab, must stay out of this switch or they would be delivered twice.
            isMapped = false;
            return Key::CHARCODE;
    }
}

void DeliverKey(Key::Type key, wchar_t character, Platform::WindowLongParameter lParam)
{
    // The low bits of lParam hold the message's repeat count; the event carries the lowest four of
    // them.
    const KeyboardEventInfo eventInfo(key, character, static_cast<int>(lParam & 0xF));
    if (g_Core.GetFunctor() != nullptr)
    {
        g_Core.GetFunctor()->OnKeyboardEvent(eventInfo);
    }
}

void HandleCharacter(Platform::WindowParameter wParam, Platform::WindowLongParameter lParam)
{
    const wchar_t character = static_cast<wchar_t>(wParam);
    const wchar_t NONE = KeyboardEventInfo::INVALID_CHARCODE();
    // With Control held, a letter arrives as its place in the alphabet: X as 24, C as 3, V as 22.
    // The other codes are dropped, since Ctrl+H would otherwise pass for Backspace (8) and Ctrl+M
    // for Return (13).
    if (Platform::IsKeyDown(Platform::VirtualKey::CONTROL))
    {
        switch (character)
        {
            case 24:
                DeliverKey(Key::CUT, NONE, lParam);
                break;
            case 3:
                DeliverKey(Key::COPY, NONE, lParam);
                break;
            case 22:
                DeliverKey(Key::PASTE, NONE, lParam);
                break;
            default:
                break;
        }
        return;
    }
    // These codes go out as named keys without a character. Space is among them, so a text field
    // must handle Key::SPACE itself and not wait for a CHARCODE event.
    switch (character)
    {
        case 8:
            DeliverKey(Key::BACKSPACE, NONE, lParam);
            break;
        case 9:
            DeliverKey(Key::TAB, NONE, lParam);
            break;
        case 10:
            DeliverKey(Key::LINEFEED, NONE, lParam);
            break;
        case 13:
            DeliverKey(Key::RETURN, NONE, lParam);
            break;
        case 27:
            DeliverKey(Key::ESCAPE, NONE, lParam);
            break;
        case 32:
            DeliverKey(Key::SPACE, NONE, lParam);
            break;
        default:
            // A character outside the 16-bit range the key event carries would read as "none".
            if (character != NONE && static_cast<uint32_t>(character) <= 0xFFFFu)
            {
                DeliverKey(Key::CHARCODE, character, lParam);
            }
            break;
    }
}

} // namespace

Platform::WindowResult Core::WindowProc(Platform::WindowHandle window, uint32_t message,
                                        Platform::WindowParameter wParam, Platform::WindowLongParameter lParam)
{
    bool isHandled = false;

    // The sockets are shown each message and have no say in whether it counts as handled.
    g_Core.m_SocketSystem.HandleWindowMessage(message, wParam, lParam);

    if (g_Core.m_pD3D9 != nullptr)
    {
        // The answer only decides whether the default procedure is called at the end; the switch
        // below runs in either case.
        isHandled = g_Core.m_pD3D9->HandleWindowMessage(message, wParam);
    }

    switch (message)
    {
        case Platform::WindowMessage::DESTROY:
            Platform::PostQuitMessage(g_Core.m_HasStartFailed ? EXIT_CODE_START_FAILED : 0);
            isHandled = true;
            break;
        case Platform::WindowMessage::SIZE:
            // Other kinds of size change say nothing about this window being minimized or
            // restored, so the sound system is not told of them.
            if (wParam == Platform::SizeKind::MINIMIZED)
            {
                g_SoundSystem.OnWindowMinimized(true);
            }
            else if (wParam == Platform::SizeKind::RESTORED || wParam == Platform::SizeKind::MAXIMIZED)
            {
                g_SoundSystem.OnWindowMinimized(false);
            }
            break;
        case Platform::WindowMessage::ACTIVATE:
            if (wParam != 0)
            {
                // DirectInput devices can be lost when the window loses the focus and have to be
                // acquired again when it returns.
                g_DirectInput.Acquire();
                g_SoundSystem.OnWindowActivated(true);
            }
            else
            {
                g_SoundSystem.OnWindowActivated(false);
            }
            break;
        case Platform::WindowMessage::ACTIVATEAPP:
            g_Core.m_GamePadInput.SetApplicationActive(wParam);
            break;
        case Platform::WindowMessage::KEYDOWN:
        {
            bool isMapped = false;
            const Key::Type key = GetKeyDownKey(wParam, isMapped);
            if (isMapped)
            {
                DeliverKey(key, KeyboardEventInfo::INVALID_CHARCODE(), lParam);
            }
            break;
        }
        case Platform::WindowMessage::CHAR:
            HandleCharacter(wParam, lParam);
            break;
        case Platform::WindowMessage::SYSKEYDOWN:
        case Platform::WindowMessage::SYSKEYUP:
            // Alt and F10 never reach the system menu, and Alt+F4 does not close the game.
            isHandled = true;
            break;
        case Platform::WindowMessage::MOUSEMOVE:
        {
            // Two kinds of coordinates are in use here: the device's cursor takes the position on
            // the screen, while the game gets the position within the window, taken from lParam.
            int x = 0;
            int y = 0;
            Platform::GetCursorScreenPosition(x, y);
            if (g_Core.m_pD3D9 != nullptr && g_Core.m_pD3D9->GetDevice() != nullptr)
            {
                g_Core.m_pD3D9->GetDevice()->SetCursorPosition(x, y);
            }
            // The pointer's place in the window comes with the motion, as two signed 16-bit halves (left
            // of or above the window while a held button keeps the pointer). It is where the pointer
            // is, however it got there: moved, warped by a tool, placed by a tablet or a remote desktop.
            const int clientX = static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFFu);
            // The cast to 16 bits restores the sign: an upper half of 0xFFF6 becomes -10, ten
            // pixels above the window, and not 65526.
            const int clientY = static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFFu);
            if (g_Core.m_pFunctor != nullptr)
            {
                g_Core.m_pFunctor->OnCursorMoved(clientX, clientY);
            }
            break;
        }
        default:
            break;
    }

    if (!isHandled)
    {
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    return 0;
}

void Core::RenderFpsText()
{
    DebugTextRender::StringInfoVector list;
    DebugTextRender::AddWhiteString(list, L"FPS: %.2f", m_FramesPerSecond);
    DebugTextRender::RenderList(5, 5, list, DebugTextRender::ALIGN_TOP_LEFT);
}

// Null brings back the default systems. The object is not owned and must outlive its use. Change
// it before StartUp or after Shutdown; otherwise one object would start the systems and another
// would shut them down.
void Core::SetEngineSystems(EngineSystems* pSystems)
{
    m_pSystems = pSystems != nullptr ? pSystems : &s_DefaultEngineSystems;
}

void Core::ResetLoopClocks()
{
    // From 0 the next Tick sees all the real time so far as owed. If that is more than the limit
    // allows, it runs the largest permitted number of steps and then moves the clock to the
    // present.
    m_UpdateClock = 0.0;
    m_TextureCollectTime = 0.0;
    m_FrameCount = 0;
    m_FramesPerSecond = 0.0f;
}

// Hands each step to its system and returns that system's own result, which StartUpSystems uses to
// go on or stop. Brushes, game pads, movie player and gamma ramp report true whatever happens, and
// COUNT gives false.
bool EngineSystems::StartUp(Core& core, EngineStep step)
{
    switch (step)
    {
        case EngineStep::STRING_SYSTEM:
            return g_StringSystem.Setup();
        case EngineStep::DIRECT_INPUT:
            return g_DirectInput.Setup(core.GetWindowHandle());
        case EngineStep::AUDIO_SYSTEM:
            return g_AudioSystem.Setup(core.GetWindowHandle());
        case EngineStep::TEXTURE_SYSTEM:
            return g_TextureSystem.Setup();
        case EngineStep::MESH_SYSTEM:
            return g_MeshSystem.Setup();
        case EngineStep::PRIM_2D:
            return g_Prim2D.Setup();
        case EngineStep::PRIM_3D:
            return g_Prim3D.Setup();
        case EngineStep::PIPELINE_EFFECTS:
            return g_PipelineEffectSystem.Setup();
        case EngineStep::FONTS:
            return g_FontSystem.Setup();
        case EngineStep::SOUND_SYSTEM:
            return g_SoundSystem.Setup();
        case EngineStep::BRUSHES:
            core.GetBrushSystem().Load();
            return true;
        case EngineStep::GAME_PADS:
            core.GetGamePadInput().Probe();
            return true;
        case EngineStep::MOVIE_PLAYER:
            // Without a graphics object there is nothing to register with, yet the step still
            // counts as started. The gamma ramp below follows the same rule.
            if (core.GetD3D9() != nullptr)
            {
                core.GetMoviePlayer().Register(*core.GetD3D9());
            }
            return true;
        case EngineStep::GAMMA_RAMP:
            if (core.GetD3D9() != nullptr)
            {
                core.GetGammaRamp().StartUp(*core.GetD3D9());
            }
            return true;
        case EngineStep::COUNT:
            break;
    }
    return false;
}

// Takes down one system per call; the order lies in the two shut-down chains and not in the order
// of these cases. A step added to StartUp needs its case here and its place in a chain.
void EngineSystems::ShutDown(Core& core, EngineStep step)
{
    switch (step)
    {
        case EngineStep::STRING_SYSTEM:
            g_StringSystem.ShutDown();
            break;
        case EngineStep::DIRECT_INPUT:
            g_DirectInput.ShutDown();
            break;
        case EngineStep::AUDIO_SYSTEM:
            g_AudioSystem.ShutDown();
            break;
        case EngineStep::TEXTURE_SYSTEM:
            g_TextureSystem.ShutDown();
            break;
        case EngineStep::MESH_SYSTEM:
            g_MeshSystem.ShutDown();
            break;
        case EngineStep::PRIM_2D:
            g_Prim2D.ShutDown();
            break;
        case EngineStep::PRIM_3D:
            g_Prim3D.ShutDown();
            break;
        case EngineStep::PIPELINE_EFFECTS:
            g_PipelineEffectSystem.ShutDown();
            break;
        case EngineStep::FONTS:
            g_FontSystem.ShutDown();
            break;
        case EngineStep::SOUND_SYSTEM:
            g_SoundSystem.ShutDown();
            break;
        case EngineStep::BRUSHES:
            core.GetBrushSystem().Unload();
            break;
        case EngineStep::GAME_PADS:
            core.GetGamePadInput().ShutDown();
            break;
        case EngineStep::MOVIE_PLAYER:
            core.GetMoviePlayer().ShutDown();
            break;
        case EngineStep::GAMMA_RAMP:
            core.GetGammaRamp().ShutDown();
            break;
        case EngineStep::COUNT:
            break;
    }
}

// StartUpSystems calls this even when the sound system is switched off or did not start, so it
// must not rely on that system's Setup having run.
void EngineSystems::SetInterfaceSoundsEnabled(bool isEnabled)
{
    g_SoundSystem.SetInterfaceSoundsEnabled(isEnabled);
}

} // namespace Yarv
