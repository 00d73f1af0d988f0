/*
 * Describes the machine's displays as adapters by querying SDL anew on each call, with nothing
 * cached. Mode queries translate SDL's pixel formats to the engine's through ToFormat and filter
 * by the result, so counting and enumerating have to apply the same test. The capability and
 * format checks return fixed answers once the adapter index is within the current display count
 * and the device type is HAL. SDL's video subsystem must be running, otherwise there are no
 * adapters and these checks fail.
 */
#include "Engine/Platform/GfxAdapters.h"

#include <SDL.h>

namespace Yarv::Platform
{

namespace
{

// Several 32-bit layouts fold into X8R8G8B8, so their channel order is lost and their modes appear
// together in one list. A layout without a counterpart becomes UNKNOWN.
GfxFormat ToFormat(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_BGR888:
            return GfxFormat::X8R8G8B8;
        case SDL_PIXELFORMAT_RGB565:
            return GfxFormat::R5G6B5;
        case SDL_PIXELFORMAT_RGB555:
            return GfxFormat::X1R5G5B5;
        case SDL_PIXELFORMAT_ARGB2101010:
            return GfxFormat::A2R10G10B10;
        default:
            return GfxFormat::UNKNOWN;
    }
}

// The displays SDL knows, each one adapter with one device type: the OpenGL context, which
// transforms in hardware and presents at once or on the display's refresh. Its default frame
// buffer has 24 bits of depth and 8 of stencil and no multisampling.
class SdlGfxAdapters : public GfxAdapters
{
public:
    int GetAdapterCount() override
    {
        const int count = SDL_GetNumVideoDisplays();
        // SDL reports an error as a negative number; turning it into 0 makes the range checks
        // below refuse every adapter.
        return count > 0 ? count : 0;
    }

    std::string GetAdapterDescription(int adapter) override
    {
        const char* pName = SDL_GetDisplayName(adapter);
        return pName != nullptr ? pName : "";
    }

    int GetAdapterModeCount(int adapter, GfxFormat format) override
    {
        int count = 0;
        // Negative on error, for example for a bad adapter index, in which case the loop does not
        // run and the count is 0.
        const int modeCount = SDL_GetNumDisplayModes(adapter);
        for (int i = 0; i < modeCount; ++i)
        {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(adapter, i, &mode) == 0 && ToFormat(mode.format) == format)
            {
                ++count;
            }
        }
        return count;
    }

    // The index counts matching modes only, in SDL's order, and so runs from 0 to
    // GetAdapterModeCount - 1 for the same format. Outside that range the result is false and
    // displayMode is not written.
    bool EnumAdapterModes(int adapter, GfxFormat format, int index, GfxDisplayMode& displayMode) override
    {
        const int modeCount = SDL_GetNumDisplayModes(adapter);
        for (int i = 0; i < modeCount; ++i)
        {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(adapter, i, &mode) != 0 || ToFormat(mode.format) != format)
            {
                continue;
            }
            // Counts down over the matches. With formats X8R8G8B8, R5G6B5, X8R8G8B8 and index 1,
            // the first match lowers it to 0, the second mode is skipped, and the third is
            // returned.
            if (index-- == 0)
            {
                displayMode.width = static_cast<uint32_t>(mode.w);
                displayMode.height = static_cast<uint32_t>(mode.h);
                // SDL gives 0 when the rate is not known; 60 stands in, so callers never see a
                // zero rate.
                displayMode.refreshRate = static_cast<uint32_t>(mode.refresh_rate > 0 ? mode.refresh_rate : 60);
                displayMode.format = format;
                return true;
            }
        }
        return false;
    }

    bool GetAdapterDisplayMode(int adapter, GfxDisplayMode& displayMode) override
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(adapter, &mode) != 0)
        {
            return false;
        }
        displayMode.width = static_cast<uint32_t>(mode.w);
        displayMode.height = static_cast<uint32_t>(mode.h);
        displayMode.refreshRate = static_cast<uint32_t>(mode.refresh_rate > 0 ? mode.refresh_rate : 60);
        displayMode.format = ToFormat(mode.format);
        // The desktop needs a usable format even when its layout has no counterpart, as
        // CheckDeviceType accepts no adapter format but X8R8G8B8.
        if (displayMode.format == GfxFormat::UNKNOWN)
        {
            displayMode.format = GfxFormat::X8R8G8B8;
        }
        return true;
    }

    bool GetDeviceCaps(int adapter, GfxDeviceType deviceType, GfxDeviceCaps& caps) override
    {
        // The display count is read again here, so an index that was valid earlier fails once its
        // display is gone.
        if (adapter < 0 || adapter >= GetAdapterCount() || deviceType != GfxDeviceType::HAL)
        {
            return false;
        }
        caps.hasHardwareTransformAndLight = true;
        caps.presentationIntervals = GfxPresentInterval::IMMEDIATE | GfxPresentInterval::ONE;
        return true;
    }

    // The windowed flag makes no difference here: 16-bit formats are refused for windows and full
    // screen alike.
    bool CheckDeviceType(int adapter, GfxDeviceType deviceType, GfxFormat adapterFormat, GfxFormat backBufferFormat,
                         bool) override
    {
        if (adapter < 0 || adapter >= GetAdapterCount() || deviceType != GfxDeviceType::HAL)
        {
            return false;
        }
        return adapterFormat == GfxFormat::X8R8G8B8 &&
               (backBufferFormat == GfxFormat::A8R8G8B8 || backBufferFormat == GfxFormat::X8R8G8B8);
    }

    bool CheckDeviceFormat(int adapter, GfxDeviceType deviceType, GfxFormat, uint32_t usage, GfxResourceType,
                           GfxFormat format) override
    {
        if (adapter < 0 || adapter >= GetAdapterCount() || deviceType != GfxDeviceType::HAL)
        {
            return false;
        }
        if ((usage & GfxUsage::DEPTHSTENCIL) != 0)
        {
            // D32 is left out, unlike in the headless backend. Without the depth-stencil bit any
            // format passes.
            return format == GfxFormat::D24S8 || format == GfxFormat::D24X8 || format == GfxFormat::D16;
        }
        return true;
    }

    // Any combination of formats matches; just the adapter and device type are checked.
    bool CheckDepthStencilMatch(int adapter, GfxDeviceType deviceType, GfxFormat, GfxFormat, GfxFormat) override
    {
        return adapter >= 0 && adapter < GetAdapterCount() && deviceType == GfxDeviceType::HAL;
    }

    bool CheckDeviceMultiSampleType(int adapter, GfxDeviceType deviceType, GfxFormat, bool, int multiSampleType,
                                    uint32_t* pQualityLevels) override
    {
        // Type 0, no multisampling, is the one type offered. It has a single quality level,
        // written when the caller asks for it.
        if (adapter < 0 || adapter >= GetAdapterCount() || deviceType != GfxDeviceType::HAL || multiSampleType != 0)
        {
            return false;
        }
        if (pQualityLevels != nullptr)
        {
            *pQualityLevels = 1;
        }
        return true;
    }
};

} // namespace

// The caller owns the object; GetGfxAdapters keeps it in a unique_ptr.
GfxAdapters* CreateSdlGfxAdapters()
{
    return new SdlGfxAdapters;
}

} // namespace Yarv::Platform
