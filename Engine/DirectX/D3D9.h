#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DirectX/D3D9DeviceSettings.h"
#include "Engine/DirectX/D3D9Enum.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/Window.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// The owner that draws a frame when the device can show one.
class D3D9RenderCallback
{
public:
    virtual ~D3D9RenderCallback() = default;
    virtual void OnRender(bool isWithinForceRender) = 0;
};

// Told, in registration order, when the device is created, destroyed, reset and lost. Objects in
// managed memory are made on create and freed on destroy; objects that a reset throws away
// (dynamic buffers, render targets, effect state) are made on reset and freed on lost.
class D3D9DeviceChangeCallback
{
public:
    virtual ~D3D9DeviceChangeCallback() = default;
    virtual void OnCreateDevice() {}
    virtual void OnDestroyDevice() {}
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
};

// The back buffer as the device made it; zero while no device exists.
struct D3D9SurfaceDesc
{
    Platform::GfxFormat format = Platform::GfxFormat::UNKNOWN;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct D3D9DisplaySettings
{
    int width = 0;
    int height = 0;
    bool isWindowed = true;
};

// The one graphics device of the program and the window's full-screen and windowed states. The core
// makes it at set-up, hands it every window message, has it draw one frame per tick and destroys it
// at shut-down. Callers never give settings directly: a D3D9DeviceRequest says what the user wants
// and the enumeration picks the best settings the machine has for it. Every other drawing system
// reaches the device through GetDevice and learns of its changes only as a device-change callback.
//
// No device -> (request, created) -> ready -> (present fails, or lost on create or reset) -> lost
// -> (resettable again, reset) -> ready. A device that cannot be made is tried again on every
// frame for MAX_DEVICE_CREATION_ATTEMPTS frames; then the core gives up and says so.
class D3D9
{
public:
    static constexpr int MAX_DEVICE_CHANGE_CALLBACKS = 20;
    static constexpr int MAX_DEVICE_CREATION_ATTEMPTS = 20;
    static constexpr int WAIT_MILLISECONDS = 50;

    D3D9(Platform::WindowHandle window, D3D9RenderCallback* pRenderCallback);
    ~D3D9();
    D3D9(const D3D9&) = delete;
    D3D9& operator=(const D3D9&) = delete;

    Platform::GfxDevice* GetDevice() const { return d3dDevice; }
    const D3D9DeviceSettings& GetDeviceSettings() const { return m_DeviceSettings; }
    const D3D9SurfaceDesc& GetBackBufferDesc() const { return internalState.backBufferDesc; }
    const D3D9Enum& GetEnum() const { return m_Enum; }
    // The back buffer's size and the windowed flag of the applied settings.
    D3D9DisplaySettings GetCurrentDisplaySettings() const;

    // Stores the request and processes it at once.
    void ChangeDeviceSettings(const D3D9DeviceRequest& request);
    // True when the message was consumed (only the cursor message can be).
    bool HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam);
    // Once per core tick.
    void RenderFrame();
    // One frame at once, from inside other work (loading screens, saves).
    void ForceRender();
    // Whether frames are drawn on a device whose frames reach no screen (the null device). Off by
    // default: a headless host draws nothing (no camera step, no visibility lists, no frame-rate
    // text); tests of the drawing code on the null device turn it on.
    void SetUnseenFramesDrawn(bool areDrawn) { m_AreUnseenFramesDrawn = areDrawn; }
    bool AreUnseenFramesDrawn() const { return m_AreUnseenFramesDrawn; }
    // Destroys the device (as the destructor does).
    void Shutdown();

    void AddDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback);
    void RemoveDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback);
    int GetDeviceChangeCallbackCount() const { return m_DeviceChangeCallbacks.Size(); }

    void ShowCursor(bool isShown);
    // The next drawn frame is saved, to the next free "ScreenShot_<n>.bmp" or to the given name
    // (".bmp" added), in the per-user "ScreenShot" folder.
    void RequestScreenShot();
    void RequestScreenShot(const wchar_t* fileName);
    bool IsScreenShotRequested() const { return screenshot.isRequested; }
    // The file of the last screenshot written, empty before one.
    const wchar_t* GetLastScreenShotPath() const { return m_LastScreenShotPath; }

    bool IsMinimized() const { return internalState.isMinimized; }
    bool IsDeviceLost() const { return internalState.isDeviceLost; }
    bool HasDeviceCreationFailed() const { return m_FailedCreationCount >= MAX_DEVICE_CREATION_ATTEMPTS; }
    bool IsWithinForceRender() const { return internalState.isWithinForceRender; }
    bool IsCursorConfined() const { return m_IsCursorConfined; }

private:
    struct InternalState
    {
        bool isMinimized = false;
        bool isActive = true;
        bool isSizingOrMoving = false;
        bool isInMenuLoop = false;
        int changingDeviceCount = 0;
        bool isDeviceLost = false;
        bool areDeviceObjectsCreated = false;
        bool areDeviceObjectsReset = false;
        D3D9SurfaceDesc backBufferDesc;
        bool isWithinForceRender = false;
    };

    // The window as it was before going full screen.
    struct SavedWindowState
    {
        bool isSaved = false;
        int clientWidth = 0;
        int clientHeight = 0;
    };

    struct ScreenShotRequest
    {
        bool isRequested = false;
        bool hasFileName = false;
        FixedString<260> fileName;
    };

    void ProcessPendingRequest();
    bool ChangeDevice(const D3D9DeviceSettings& newSettings, bool force);
    bool CreateDevice();
    // True when reset or lost while resetting (which is no failure); false on any other failure.
    bool ResetDevice();
    void DestroyDevice();
    void CacheBackBufferDesc();
    void ApplyCursorConfinement();
    void CheckWindowSize();
    void SaveScreenShot();
    void LogDeviceSettings(const D3D9DeviceSettings& settings) const;

    Platform::WindowHandle m_Window;
    Platform::GfxDevice* d3dDevice = nullptr;
    SavedWindowState m_SavedWindowState;
    InternalState internalState;
    D3D9Enum m_Enum;
    D3D9DeviceSettings m_DeviceSettings;
    bool confineCursor = false;
    bool m_IsCursorConfined = false;
    D3D9RenderCallback* m_pRenderCallback;
    FixedVector<D3D9DeviceChangeCallback*, MAX_DEVICE_CHANGE_CALLBACKS> m_DeviceChangeCallbacks;
    bool isCursorManaged = true;
    bool showCursor = false;
    ScreenShotRequest screenshot;
    bool m_HasPendingRequest = false;
    D3D9DeviceRequest m_PendingRequest;
    bool m_AreUnseenFramesDrawn = false;

    int m_FailedCreationCount = 0;
    // Numbers probed for unnamed screenshots run on from the last one of the run.
    int m_ScreenShotNumber = 0;
    FixedString<1024> m_LastScreenShotPath;
};

} // namespace Yarv
