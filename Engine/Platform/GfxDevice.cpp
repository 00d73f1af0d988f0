#include "Engine/Platform/GfxDevice.h"

#include <atomic>

namespace Yarv::Platform
{

namespace
{
std::atomic<bool> s_CreationFails{false};
}

GfxDevice* GfxDevice::Create(WindowHandle window, const GfxDeviceParameters& parameters)
{
    if (s_CreationFails.load())
    {
        return nullptr;
    }
    if (GetBackend() == Backend::SDL)
    {
        return CreateGLGfxDevice(window, parameters);
    }
    return CreateNullGfxDevice(window, parameters);
}

void SetGfxDeviceCreationFailsForTesting(bool fails)
{
    s_CreationFails.store(fails);
}

} // namespace Yarv::Platform
