#pragma once

#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/Window.h"

#include <vector>

namespace Yarv
{

// The owner that draws a frame when the device can show one.
class D3D9RenderCallback
{
public:
    virtual ~D3D9RenderCallback() = default;
    virtual void OnRender(bool isWithinForceRender) = 0;
};

// Told when the device is created, lost, reset and destroyed, so that device resources are made
// and released at the right moments.
class D3D9DeviceChangeCallback
{
public:
    virtual ~D3D9DeviceChangeCallback() = default;
    virtual void OnCreateDevice() {}
    virtual void OnResetDevice() {}
    virtual void OnLostDevice() {}
    virtual void OnDestroyDevice() {}
};

// The video settings the device is made with: the platform device's own record.
using D3D9VideoSettings = Platform::GfxDeviceParameters;

struct D3D9DisplaySettings
{
    int width = 0;
    int height = 0;
    bool isWindowed = true;
};

// The graphics device object: creates the device for the game window, presents one frame per core
// tick through its render callback, follows the window's state, and loses and resets the device.
class D3D9
{
public:
    // Consecutive failed creations after which the device is given up (about a second of tries).
    static constexpr int MAX_DEVICE_CREATION_ATTEMPTS = 20;
    static constexpr int WAIT_MILLISECONDS = 50;

    D3D9(Platform::WindowHandle window, D3D9RenderCallback* pRenderCallback);
    ~D3D9();

    void ChangeDeviceSettings(const D3D9VideoSettings& settings);
    void Present();
    void ForceRender();
    bool HandleWindowMessage(uint32_t message, Platform::WindowParameter wParam);

    Platform::GfxDevice* GetDevice() const { return m_pDevice; }
    D3D9DisplaySettings GetCurrentDisplaySettings() const;
    const D3D9VideoSettings& GetVideoSettings() const { return m_VideoSettings; }
    void Shutdown();

    void AddDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback);
    void RemoveDeviceChangeCallback(D3D9DeviceChangeCallback* pCallback);

    bool IsMinimized() const { return m_IsMinimized; }
    bool IsDeviceLost() const { return m_IsDeviceLost; }
    // True once a device could not be created for MAX_DEVICE_CREATION_ATTEMPTS tries in a row.
    bool HasDeviceCreationFailed() const { return m_FailedCreationCount >= MAX_DEVICE_CREATION_ATTEMPTS; }

private:
    struct InternalState
    {
        bool isWithinForceRender = false;
    };

    bool CreateDevice();
    void ResetDevice();
    void DestroyDevice();
    void RenderFrame(bool isWithinForceRender);
    void ApplyWindowSettings();

    Platform::WindowHandle m_Window;
    D3D9RenderCallback* m_pRenderCallback;
    Platform::GfxDevice* m_pDevice = nullptr;
    D3D9VideoSettings m_VideoSettings;
    std::vector<D3D9DeviceChangeCallback*> m_DeviceChangeCallbacks;
    InternalState internalState;
    bool m_HasSettings = false;
    bool m_IsMinimized = false;
    bool m_IsInSizeMove = false;
    bool m_IsInMenuLoop = false;
    bool m_IsDeviceLost = false;
    int m_FailedCreationCount = 0;
};

} // namespace Yarv
