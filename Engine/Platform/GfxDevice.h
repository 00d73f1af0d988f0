#pragma once

#include "Engine/Platform/Window.h"

#include <cstdint>

// The graphics device under the engine's D3D9 object: OpenGL 3.3 core on the SDL backend, a null
// device on the headless one. The null device accepts every call, keeps every resource it is given
// and counts what it was asked to draw, so everything above it runs without a GPU.

namespace Yarv::Platform
{

struct GfxDeviceParameters
{
    bool isWindowed = true;
    int adapterOrdinal = 0;
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
    int refreshRate = 0;
    int windowedWidth = 640;
    int windowedHeight = 480;
    int multiSampleType = 0;
    bool isVerticalSyncOn = true;
};

enum class GfxDeviceState
{
    OK,
    LOST,      // not usable now, nor resettable yet
    NOT_RESET, // lost, and may be reset now
};

class GfxDevice
{
public:
    // A device for the window on the running backend, or null when none can be made now.
    static GfxDevice* Create(WindowHandle window, const GfxDeviceParameters& parameters);

    virtual ~GfxDevice() = default;

    virtual GfxDeviceState GetState() = 0;
    virtual bool Reset(const GfxDeviceParameters& parameters) = 0;

    virtual bool BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void Clear(uint32_t argbColor, float depth, int stencil) = 0;
    // Shows the frame; false when the device was lost doing it.
    virtual bool Present() = 0;

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void SetCursorPosition(int x, int y) = 0;

    // A line naming the device, for the log.
    virtual const char* GetDescription() = 0;
    // Whether the frames it draws reach a screen: the null device's reach no one, so that what only
    // drawing reads need not be kept up for it.
    virtual bool IsShown() const { return true; }

    int GetPresentCount() const { return m_PresentCount; }
    int GetClearCount() const { return m_ClearCount; }
    int GetDrawCallCount() const { return m_DrawCallCount; }

    // Test support: the device behaves as if the system took it away.
    void SimulateLost(bool isResettable)
    {
        m_SimulatedState = isResettable ? GfxDeviceState::NOT_RESET : GfxDeviceState::LOST;
    }

protected:
    int m_PresentCount = 0;
    int m_ClearCount = 0;
    int m_DrawCallCount = 0;
    GfxDeviceState m_SimulatedState = GfxDeviceState::OK;
};

GfxDevice* CreateNullGfxDevice(WindowHandle window, const GfxDeviceParameters& parameters);
GfxDevice* CreateGLGfxDevice(WindowHandle window, const GfxDeviceParameters& parameters);

// Test support: make device creation fail on the running backend (simulates a machine without a
// usable graphics device).
void SetGfxDeviceCreationFailsForTesting(bool fails);

} // namespace Yarv::Platform
