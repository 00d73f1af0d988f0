#include "Engine/Platform/GfxDevice.h"

namespace Yarv::Platform
{

namespace
{

class NullGfxDevice : public GfxDevice
{
public:
    GfxDeviceState GetState() override { return m_SimulatedState; }

    bool Reset(const GfxDeviceParameters&) override
    {
        if (m_SimulatedState == GfxDeviceState::LOST)
        {
            return false;
        }
        m_SimulatedState = GfxDeviceState::OK;
        return true;
    }

    bool BeginFrame() override { return m_SimulatedState == GfxDeviceState::OK; }
    void EndFrame() override {}
    void Clear(uint32_t, float, int) override { ++m_ClearCount; }

    bool Present() override
    {
        if (m_SimulatedState != GfxDeviceState::OK)
        {
            return false;
        }
        ++m_PresentCount;
        return true;
    }

    void SetViewport(int, int, int, int) override {}
    void SetCursorPosition(int, int) override {}
    const char* GetDescription() override { return "null device"; }
    bool IsShown() const override { return false; }
};

} // namespace

GfxDevice* CreateNullGfxDevice(WindowHandle, const GfxDeviceParameters&)
{
    return new NullGfxDevice;
}

} // namespace Yarv::Platform
