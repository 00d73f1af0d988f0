/*
 * Answers adapter queries from constants for the headless backend, and hands out the adapters
 * object that fits the running backend. NullGfxAdapters keeps no state: its queries accept adapter
 * 0 alone, and those that take a device type accept HAL alone. Its answers have to agree with each
 * other, because a caller combines modes, back buffer formats and depth formats from separate
 * calls. GetGfxAdapters makes each backend's object on first request and returns the same one
 * afterwards.
 */
#include "Engine/Platform/GfxAdapters.h"

#include "Engine/Platform/Window.h"

#include <memory>

namespace Yarv::Platform
{

namespace
{

// One adapter with the modes of a common monitor, a hardware device type, and two multisample
// types beside none, so that every list the engine builds from it has something to show.
class NullGfxAdapters : public GfxAdapters
{
public:
    int GetAdapterCount() override { return 1; }
    std::string GetAdapterDescription(int adapter) override { return adapter == 0 ? "Null adapter" : ""; }

    // Both display formats share the one table, so each reports 8 modes; other formats report 0.
    int GetAdapterModeCount(int adapter, GfxFormat format) override
    {
        if (adapter != 0 || (format != GfxFormat::X8R8G8B8 && format != GfxFormat::R5G6B5))
        {
            return 0;
        }
        return static_cast<int>(sizeof(MODES) / sizeof(MODES[0]));
    }

    bool EnumAdapterModes(int adapter, GfxFormat format, int mode, GfxDisplayMode& displayMode) override
    {
        // The count also checks adapter and format: it is 0 for a bad one, which refuses every
        // index.
        if (mode < 0 || mode >= GetAdapterModeCount(adapter, format))
        {
            return false;
        }
        displayMode = MODES[mode];
        // The table leaves the format UNKNOWN, so the requested one is filled in. Mode 3 asked for
        // with R5G6B5 comes back as 1024x768 at 75 in R5G6B5.
        displayMode.format = format;
        return true;
    }

    bool GetAdapterDisplayMode(int adapter, GfxDisplayMode& displayMode) override
    {
        if (adapter != 0)
        {
            return false;
        }
        // The same size and rate as the last table entry, so the desktop mode can also be found by
        // enumeration.
        displayMode.width = 1920;
        displayMode.height = 1080;
        displayMode.refreshRate = 60;
        displayMode.format = GfxFormat::X8R8G8B8;
        return true;
    }

    bool GetDeviceCaps(int adapter, GfxDeviceType deviceType, GfxDeviceCaps& caps) override
    {
        if (adapter != 0 || deviceType != GfxDeviceType::HAL)
        {
            return false;
        }
        caps.hasHardwareTransformAndLight = true;
        caps.presentationIntervals = GfxPresentInterval::IMMEDIATE | GfxPresentInterval::ONE;
        return true;
    }

    bool CheckDeviceType(int adapter, GfxDeviceType deviceType, GfxFormat adapterFormat, GfxFormat backBufferFormat,
                         bool isWindowed) override
    {
        if (adapter != 0 || deviceType != GfxDeviceType::HAL)
        {
            return false;
        }
        // A window shares the desktop's format, which GetAdapterDisplayMode reports as X8R8G8B8.
        // R5G6B5 is therefore possible in full screen only, and there with an R5G6B5 back buffer.
        if (isWindowed && adapterFormat != GfxFormat::X8R8G8B8)
        {
            return false;
        }
        if (adapterFormat == GfxFormat::X8R8G8B8)
        {
            return backBufferFormat == GfxFormat::A8R8G8B8 || backBufferFormat == GfxFormat::X8R8G8B8;
        }
        return adapterFormat == GfxFormat::R5G6B5 && backBufferFormat == GfxFormat::R5G6B5;
    }

    bool CheckDeviceFormat(int adapter, GfxDeviceType deviceType, GfxFormat, uint32_t usage, GfxResourceType,
                           GfxFormat format) override
    {
        if (adapter != 0 || deviceType != GfxDeviceType::HAL)
        {
            return false;
        }
        // The format is looked at for depth-stencil use alone; with that bit clear, any format is
        // accepted.
        if ((usage & GfxUsage::DEPTHSTENCIL) != 0)
        {
            return format == GfxFormat::D16 || format == GfxFormat::D24S8 || format == GfxFormat::D24X8 ||
                   format == GfxFormat::D32;
        }
        return true;
    }

    // The three formats are ignored: every pairing matches. Whether a format is usable at all is
    // decided by CheckDeviceType and CheckDeviceFormat.
    bool CheckDepthStencilMatch(int adapter, GfxDeviceType deviceType, GfxFormat, GfxFormat, GfxFormat) override
    {
        return adapter == 0 && deviceType == GfxDeviceType::HAL;
    }

    bool CheckDeviceMultiSampleType(int adapter, GfxDeviceType deviceType, GfxFormat, bool, int multiSampleType,
                                    uint32_t* pQualityLevels) override
    {
        if (adapter != 0 || deviceType != GfxDeviceType::HAL ||
            (multiSampleType != 0 && multiSampleType != 2 && multiSampleType != 4))
        {
            return false;
        }
        // One quality level means that 0 is the single valid quality index. A refused type leaves
        // the caller's value as it was.
        if (pQualityLevels != nullptr)
        {
            *pQualityLevels = 1;
        }
        return true;
    }

private:
    // The position in this table is the mode index callers pass to EnumAdapterModes. The count
    // follows from the array size, so entries can be added without another change.
    static constexpr GfxDisplayMode MODES[] = {
        {640, 480, 60, GfxFormat::UNKNOWN},  {800, 600, 60, GfxFormat::UNKNOWN},   {1024, 768, 60, GfxFormat::UNKNOWN},
        {1024, 768, 75, GfxFormat::UNKNOWN}, {1280, 720, 60, GfxFormat::UNKNOWN},  {1280, 1024, 60, GfxFormat::UNKNOWN},
        {1600, 900, 60, GfxFormat::UNKNOWN}, {1920, 1080, 60, GfxFormat::UNKNOWN},
    };
};

} // namespace

GfxAdapters* CreateNullGfxAdapters()
{
    return new NullGfxAdapters;
}

// The backend is asked on each call, so the answer follows a change of backend while the object of
// the other one stays alive. The statics own both objects until the program exits; callers must
// not delete the result.
GfxAdapters& GetGfxAdapters()
{
    static std::unique_ptr<GfxAdapters> s_pNull;
    static std::unique_ptr<GfxAdapters> s_pSdl;
    if (GetBackend() == Backend::SDL)
    {
        if (!s_pSdl)
        {
            s_pSdl.reset(CreateSdlGfxAdapters());
        }
        return *s_pSdl;
    }
    if (!s_pNull)
    {
        s_pNull.reset(CreateNullGfxAdapters());
    }
    return *s_pNull;
}

} // namespace Yarv::Platform
