#pragma once

#include "Engine/Platform/GfxTypes.h"

namespace Yarv
{

// The settings a device is made with, as applied; compared and copied as a whole. Before the first
// change: adapter 0, a hardware device, an R8G8B8 adapter format, software vertex processing, and
// presentation parameters all zero but the copy swap effect and the windowed flag.
struct D3D9DeviceSettings
{
    uint32_t adapterOrdinal = 0;
    Platform::GfxDeviceType deviceType = Platform::GfxDeviceType::HAL;
    Platform::GfxFormat adapterFormat = Platform::GfxFormat::R8G8B8;
    uint32_t behaviorFlags = Platform::GfxBehavior::SOFTWARE_VERTEXPROCESSING;
    Platform::GfxPresentParameters presentParameters = GetDefaultPresentParameters();

    bool operator==(const D3D9DeviceSettings& other) const = default;

    static Platform::GfxPresentParameters GetDefaultPresentParameters()
    {
        Platform::GfxPresentParameters parameters;
        parameters.swapEffect = Platform::GfxSwapEffect::COPY;
        parameters.windowed = true;
        return parameters;
    }
};

// What the user wants of the device; the enumeration turns it into the best settings the machine
// supports. Built by the core from the settings table and by the options screen.
struct D3D9DeviceRequest
{
    bool isWindowed = true;
    int adapterOrdinal = 0;
    Platform::GfxFormat adapterFormat = Platform::GfxFormat::X8R8G8B8;
    Platform::GfxFormat backBufferFormat = Platform::GfxFormat::A8R8G8B8;
    Platform::GfxFormat depthStencilFormat = Platform::GfxFormat::D32;
    int fullScreenWidth = 640;
    int fullScreenHeight = 480;
    int refreshRate = 60;
    int windowedWidth = 640;
    int windowedHeight = 480;
    int multiSampleType = 0;
    int multiSampleQuality = 0;
    // Nothing asks for it: the game leaves the cursor free in full screen.
    bool confineCursorInFullScreen = false;
};

} // namespace Yarv
