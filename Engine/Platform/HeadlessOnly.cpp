// Built in place of the SDL2, OpenGL and gateway backends when the program is made without them
// (YARV_WITH_SDL off): a build for machines that only ever run headless, such as the determinism
// runner built for other processors, links none of those libraries. Each backend answers as one
// whose device is not there: no window opens, no graphics device is made, no gateway maps a port.

#include "Engine/Platform/GfxDevice.h"
#include "Engine/Platform/PortMapping.h"
#include "Engine/Platform/WindowBackend_local.h"

namespace Yarv::Platform
{

WindowBackend* CreateSdlWindowBackend()
{
    return nullptr;
}

GfxDevice* CreateGLGfxDevice(WindowHandle, const GfxDeviceParameters&)
{
    return nullptr;
}

namespace PortMapping
{

Result AddTcpMapping(int, const char*, int)
{
    return Result::NOT_AVAILABLE;
}

bool RemoveTcpMapping(int)
{
    return false;
}

} // namespace PortMapping

} // namespace Yarv::Platform
