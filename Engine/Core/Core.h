#pragma once

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Debug/Profiler.h"
#include "Engine/Debug/WatchedFiles.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Network/IgnoreSystem.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Network/UPnP.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/GammaRamp.h"
#include "Engine/Render/MoviePlayer.h"
#include "Engine/Time/Timer.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/GamePadInput.h"

namespace Yarv
{

class KeyboardEventInfo;
class EngineSystems;

// The steps of the core's start and shut-down chains.
enum class EngineStep
{
    STRING_SYSTEM,
    DIRECT_INPUT,
    AUDIO_SYSTEM,
    TEXTURE_SYSTEM,
    MESH_SYSTEM,
    PRIM_2D,
    PRIM_3D,
    PIPELINE_EFFECTS,
    FONTS,
    SOUND_SYSTEM,
    BRUSHES,
    GAME_PADS,
    MOVIE_PLAYER,
    GAMMA_RAMP,
    COUNT
};

const wchar_t* GetEngineStepName(EngineStep step);

// The engine's application object: owns the window, the graphics device object, the engine systems
// and the main loop, and knows the game only through its functor.
//
// Three stages: constructed; set up (settings read, log open, the device being made); started
// (from the first tick with a device until shut-down). The start chain brings the engine systems up
// in a fixed order, each step only while every earlier one succeeded; the shut-down chain stops
// them all, and stopping a system that never started does nothing.
class Core : public D3D9RenderCallback
{
public:
    // The game, as the core drives it.
    class Functor
    {
    public:
        virtual ~Functor() = default;
        virtual bool Setup() = 0;
        virtual void Shutdown() = 0;
        virtual void Update(float dt) = 0;
        virtual void Render(bool isWithinForceRender) = 0;

        // The game's hooks in the window procedure and in the update step.
        virtual void OnKeyboardEvent(const KeyboardEventInfo& eventInfo) {}
        virtual void OnCursorMoved(int x, int y) {}
        // A short confirmation of this machine (a screenshot saved), shown to the player.
        virtual void PostNotice(const wchar_t* text) { (void)text; }
        virtual void UpdateMusic() {}
        // True while no peer waits on this machine's steps (no network game): a loop that draws
        // nothing may then wake once for several due steps instead of once a step.
        virtual bool MayRunStepsTogether() const { return false; }
        // After the engine systems were restarted for a changed list of mods: the front end
        // returns to its screen.
        virtual void OnEngineRestarted() {}
        // A file of the root data folder that every data set of the game holds: when the data search
        // path finds none, the game's data is not there and the start fails at once. Null checks
        // nothing.
        virtual const wchar_t* GetRequiredDataFile() const { return nullptr; }
    };

    struct SetupParameters
    {
        bool m_IsAudioSystemEnabled;
        bool m_IsDirectInputEnabled;
        bool m_IsSoundSystemEnabled;
        bool m_IsSettingsEnabled;
        bool m_IsTextureSystemEnabled;
        bool m_IsMeshSystemEnabled;
        bool m_IsPrim2DEnabled;
        bool m_IsPrim3DEnabled;
        bool m_IsPipelineEffectsEnabled;
        bool m_IsFontsEnabled;
        bool m_IsStringSystemEnabled;
        bool m_IsComEnabled;
        bool m_IsBrushSystemEnabled;
        bool m_IsFixedWindowSize;
        int m_FixedWidth;
        int m_FixedHeight;
        // Frames are drawn even on a device whose frames reach no screen (tests of drawing on the
        // null device); off whatever isEnabled says, so that a headless host draws nothing.
        bool m_AreUnseenFramesDrawn;

        explicit SetupParameters(bool isEnabled);
    };

    // One update step of the fixed-step loop, and the most steps one tick may run.
    static constexpr float UPDATE_STEP = 0.01f;
    static constexpr int MAX_UPDATE_STEPS_PER_TICK = 10;
    // The steps one wake runs where no frame is drawn and the game allows it: each wake of the
    // loop costs about as much as a step of a quiet game on a virtual machine, and a headless host
    // has nothing to show between them.
    static constexpr int STEPS_PER_UNDRAWN_WAKE = 5;

    Core();
    ~Core() override;

    bool Setup(const SetupParameters& parameters, Platform::WindowHandle window);
    void Shutdown();
    bool StartUp();
    bool StartUpSystems();
    void ShutDownSystems();
    bool IsStarted() const { return m_IsStarted; }
    // A start that failed (a step of the chain, the game's set-up, the graphics device) was
    // reported and closes the program; the game never runs after it.
    bool HasStartFailed() const { return m_HasStartFailed; }
    bool IsGameRunning() const { return m_IsStarted && !m_HasStartFailed; }
    // The exit code of a program whose start failed.
    static constexpr int EXIT_CODE_START_FAILED = 1;

    void SetFunctor(Functor* pFunctor);
    void RemoveFunctor(Functor* pFunctor);
    Functor* GetFunctor() const { return m_pFunctor; }

    Platform::WindowHandle GetWindowHandle() const { return m_Window; }
    void Quit();
    int GetScreenWidth() const;
    int GetScreenHeight() const;

    // The simulation's stream (seeded by the game, saved with it) and the one for presentation.
    RandomStream& GetDeterministicRandomStream() { return m_DeterministicRandomStream; }
    RandomStream& GetNonDeterministicRandomStream() { return m_NonDeterministicRandomStream; }

    void LockDeterministicRandomStream(bool lock);
    bool IsDeterministicRandomStreamLocked() const { return m_NumLockDeterministicRandomStream > 0; }

    void BuildVideoSettings(D3D9DeviceRequest& request) const;
    void UpdateWindowSizeFromClientArea();
    void ToggleFullScreen();
    void RestoreFullScreenVideo();

    // The main loop.
    int RunMessagePump();
    void Tick();
    // How long the pump may wait after a tick before the next update step is due (0 while the
    // game does not run: the device's present paces the start), or the next STEPS_PER_UNDRAWN_WAKE
    // steps where AreStepsRunTogether.
    int GetMillisecondsUntilNextStep() const;
    // No frame is drawn (the device reaches no screen) and the game has no peer waiting on it.
    bool AreStepsRunTogether() const;
    void Update(float dt);
    void OnRender(bool isWithinForceRender) override;
    static Platform::WindowResult WindowProc(Platform::WindowHandle window, uint32_t message,
                                             Platform::WindowParameter wParam, Platform::WindowLongParameter lParam);
    void RenderFpsText();

    D3D9* GetD3D9() const { return m_pD3D9; }
    // Whether drawn frames reach a screen: false without a graphics device and with the headless
    // one. What only drawing reads may then go unkept.
    bool IsDrawing() const;
    FileArchiveSystem& GetFileArchiveSystem() { return m_FileArchiveSystem; }
    SocketSystem& GetSocketSystem() { return m_SocketSystem; }
    BrushSystem& GetBrushSystem() { return m_BrushSystem; }
    DataFileSystem& GetDataFileSystem() { return m_DataFileSystem; }
    IgnoreSystem& GetIgnoreSystem() { return m_IgnoreSystem; }
    ProfilerCard& GetProfilerCard() { return m_ProfilerCard; }
    GamePadInput& GetGamePadInput() { return m_GamePadInput; }
    MoviePlayer& GetMoviePlayer() { return m_MoviePlayer; }
    UPnP& GetUPnP() { return m_UPnP; }
    GammaRamp& GetGammaRamp() { return m_GammaRamp; }
    // The game registers its data files here; the update step reloads the changed ones.
    WatchedFiles& GetWatchedFiles() { return m_WatchedFiles; }

    bool IsDuplicateInstance() const { return m_IsDuplicateInstance; }
    void SetIsDuplicateInstance(bool isDuplicate) { m_IsDuplicateInstance = isDuplicate; }
    void RequestTextureReload() { m_IsTextureReloadRequested = true; }
    bool IsTextureReloadRequested() const { return m_IsTextureReloadRequested; }
    float GetFramesPerSecond() const { return m_FramesPerSecond; }
    double GetUpdateClock() const { return m_UpdateClock; }
    int GetWindowWidth() const { return m_WindowWidth; }
    int GetWindowHeight() const { return m_WindowHeight; }

    // The engine systems the chains start and stop; tests put recording ones in their place.
    void SetEngineSystems(EngineSystems* pSystems);
    EngineSystems& GetEngineSystems() { return *m_pSystems; }

    // Forgets the main loop's clocks (tests that run the loop on a clock of their own).
    void ResetLoopClocks();

private:
    void ReportFailedStep(const wchar_t* stepName);
    // False, after its report, when the game's required data file is found nowhere.
    bool HasGameData() const;
    void FailStart();

    FileArchiveSystem m_FileArchiveSystem;
    SocketSystem m_SocketSystem;
    BrushSystem m_BrushSystem;
    DataFileSystem m_DataFileSystem;
    IgnoreSystem m_IgnoreSystem;
    bool m_IsDuplicateInstance = false;
    ProfilerCard m_ProfilerCard;
    GamePadInput m_GamePadInput;
    MoviePlayer m_MoviePlayer;
    D3D9* m_pD3D9 = nullptr;
    bool m_IsTextureReloadRequested = false;
    UPnP m_UPnP;
    GammaRamp m_GammaRamp;
    SetupParameters m_SetupParameters;
    bool m_IsStarted = false;
    bool m_HasStartFailed = false;
    Platform::WindowHandle m_Window = nullptr;
    int m_NumLockDeterministicRandomStream = 0;
    RandomStream m_DeterministicRandomStream;
    RandomStream m_NonDeterministicRandomStream;
    Timer<0> m_FpsTimer;
    int m_FrameCount = 0;
    float m_FramesPerSecond = 0.0f;
    Functor* m_pFunctor = nullptr;
    int m_WindowWidth = 640;
    int m_WindowHeight = 480;

    // The main loop's clocks, in real seconds.
    double m_UpdateClock = 0.0;
    double m_TextureCollectTime = 0.0;

    EngineSystems* m_pSystems;
    bool m_HasReportedDeviceFailure = false;
    WatchedFiles m_WatchedFiles;
};

// The systems behind the chains' steps. The default one starts and stops the engine's own systems.
class EngineSystems
{
public:
    virtual ~EngineSystems() = default;
    virtual bool StartUp(Core& core, EngineStep step);
    virtual void ShutDown(Core& core, EngineStep step);
    virtual void SetInterfaceSoundsEnabled(bool isEnabled);
};

extern Core g_Core;

} // namespace Yarv
