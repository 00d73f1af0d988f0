#pragma once

#include "Engine/Platform/GfxTypes.h"

#include <string>

// What the display adapters of the machine can do, asked the way the engine's enumeration asks:
// adapters, their display modes per format, device types with their capabilities, and checks of
// format combinations. The SDL backend answers from the displays and the OpenGL context it can
// make; the headless backend answers for one adapter with a fixed set of modes.

namespace Yarv::Platform
{

namespace GfxUsage
{
constexpr uint32_t RENDERTARGET = 0x00000001;
constexpr uint32_t DEPTHSTENCIL = 0x00000002;
constexpr uint32_t QUERY_POSTPIXELSHADER_BLENDING = 0x00080000;
} // namespace GfxUsage

enum class GfxResourceType
{
    SURFACE = 1,
    TEXTURE = 3,
};

struct GfxDeviceCaps
{
    bool hasHardwareTransformAndLight = false;
    // GfxPresentInterval flags.
    uint32_t presentationIntervals = 0;
};

class GfxAdapters
{
public:
    virtual ~GfxAdapters() = default;

    virtual int GetAdapterCount() = 0;
    virtual std::string GetAdapterDescription(int adapter) = 0;
    virtual int GetAdapterModeCount(int adapter, GfxFormat format) = 0;
    virtual bool EnumAdapterModes(int adapter, GfxFormat format, int mode, GfxDisplayMode& displayMode) = 0;
    // The desktop's mode.
    virtual bool GetAdapterDisplayMode(int adapter, GfxDisplayMode& displayMode) = 0;
    virtual bool GetDeviceCaps(int adapter, GfxDeviceType deviceType, GfxDeviceCaps& caps) = 0;
    virtual bool CheckDeviceType(int adapter, GfxDeviceType deviceType, GfxFormat adapterFormat,
                                 GfxFormat backBufferFormat, bool isWindowed) = 0;
    virtual bool CheckDeviceFormat(int adapter, GfxDeviceType deviceType, GfxFormat adapterFormat, uint32_t usage,
                                   GfxResourceType resourceType, GfxFormat format) = 0;
    virtual bool CheckDepthStencilMatch(int adapter, GfxDeviceType deviceType, GfxFormat adapterFormat,
                                        GfxFormat renderTargetFormat, GfxFormat depthStencilFormat) = 0;
    // With the quality levels the type offers when pQualityLevels is given.
    virtual bool CheckDeviceMultiSampleType(int adapter, GfxDeviceType deviceType, GfxFormat surfaceFormat,
                                            bool isWindowed, int multiSampleType, uint32_t* pQualityLevels) = 0;
};

// The adapters of the running backend (the object lives until the backend shuts down).
GfxAdapters& GetGfxAdapters();
GfxAdapters* CreateNullGfxAdapters();
GfxAdapters* CreateSdlGfxAdapters();

} // namespace Yarv::Platform
