/*
 * Checks how Direct3D 9 adapters are enumerated and how the best device settings are chosen,
 * without any graphics hardware. Each enumeration test describes its adapters in a FakeAdapters
 * object, which answers the capability queries from plain lists, and passes it to Enumerate. It
 * then reads the adapter information gathered, or gives FindBestDeviceSettings a request and
 * compares the settings it fills in. Enumerate has to come first, and a test that changes its
 * adapters afterwards enumerates again with a new object. The last test covers the names used for
 * logging.
 */
#include "Engine/DirectX/D3D9Enum.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

using Platform::GfxDeviceType;
using Platform::GfxDisplayMode;
using Platform::GfxFormat;

namespace
{

// Adapters described by a few lists: their modes (any format), desktop mode, device types, and the
// multisample types and depth formats their combinations take. A back buffer goes with an adapter
// format of its colour depth.
class FakeAdapters : public Platform::GfxAdapters
{
public:
    // The defaults describe a working adapter with one hardware device, so a test sets only what
    // it is about. The mode list starts empty, and a test that wants full-screen modes has to fill
    // it.
    struct Adapter
    {
        std::vector<GfxDisplayMode> modes;
        GfxDisplayMode desktop{1024, 768, 60, GfxFormat::X8R8G8B8};
        std::vector<GfxDeviceType> deviceTypes{GfxDeviceType::HAL};
        // Type 0 stands for no multisampling.
        std::vector<int> multiSampleTypes{0};
        std::vector<GfxFormat> depthFormats{GfxFormat::D16, GfxFormat::D24S8};
        bool hasHardwareTransform = true;
    };

    // The position in this list is the adapter number used in the queries. The methods below index
    // it without a range check, so callers must stay below GetAdapterCount.
    std::vector<Adapter> adapters;

    int GetAdapterCount() override { return static_cast<int>(adapters.size()); }
    std::string GetAdapterDescription(int) override { return "fake"; }

    int GetAdapterModeCount(int adapter, GfxFormat format) override
    {
        // Counts through the same filter as EnumAdapterModes, so that every index below this count
        // is valid there.
        return static_cast<int>(ModesOf(adapter, format).size());
    }

    bool EnumAdapterModes(int adapter, GfxFormat format, int mode, GfxDisplayMode& displayMode) override
    {
        // The index counts only modes of the given format. With seven modes of which one is
        // R5G6B5, that one is mode 0 for R5G6B5, wherever it is in the full list.
        const std::vector<GfxDisplayMode> modes = ModesOf(adapter, format);
        if (mode < 0 || mode >= static_cast<int>(modes.size()))
        {
            // An index out of range leaves the caller's mode as it was.
            return false;
        }
        displayMode = modes[static_cast<size_t>(mode)];
        return true;
    }

    bool GetAdapterDisplayMode(int adapter, GfxDisplayMode& displayMode) override
    {
        displayMode = adapters[static_cast<size_t>(adapter)].desktop;
        return true;
    }

    bool GetDeviceCaps(int adapter, GfxDeviceType deviceType, Platform::GfxDeviceCaps& caps) override
    {
        const Adapter& info = adapters[static_cast<size_t>(adapter)];
        // A device type that is not listed fails here, as a missing device would. This is how a
        // test takes a HAL or REF device away from an adapter.
        if (std::find(info.deviceTypes.begin(), info.deviceTypes.end(), deviceType) == info.deviceTypes.end())
        {
            return false;
        }
        // Only these two capabilities are filled in; other fields keep what the caller put there.
        caps.hasHardwareTransformAndLight = info.hasHardwareTransform;
        caps.presentationIntervals = Platform::GfxPresentInterval::ONE;
        return true;
    }

    bool CheckDeviceType(int, GfxDeviceType, GfxFormat adapterFormat, GfxFormat backBufferFormat, bool) override
    {
        // A 32-bit adapter format takes back buffers with or without alpha, and R5G6B5 takes only
        // itself. Any other adapter format, such as A2R10G10B10, takes none, which the test of the
        // window's fallback relies on. The windowed flag is ignored.
        if (adapterFormat == GfxFormat::X8R8G8B8)
        {
            return backBufferFormat == GfxFormat::A8R8G8B8 || backBufferFormat == GfxFormat::X8R8G8B8;
        }
        return adapterFormat == GfxFormat::R5G6B5 && backBufferFormat == GfxFormat::R5G6B5;
    }

    bool CheckDeviceFormat(int adapter, GfxDeviceType, GfxFormat, uint32_t usage, Platform::GfxResourceType,
                           GfxFormat format) override
    {
        // Only questions about depth-stencil use depend on the adapter's list; a format asked
        // about for any other use is accepted.
        if ((usage & Platform::GfxUsage::DEPTHSTENCIL) == 0)
        {
            return true;
        }
        const std::vector<GfxFormat>& formats = adapters[static_cast<size_t>(adapter)].depthFormats;
        return std::find(formats.begin(), formats.end(), format) != formats.end();
    }

    // Every depth format matches every combination here, so conflicts can come only from
    // CheckDeviceMultiSampleType.
    bool CheckDepthStencilMatch(int, GfxDeviceType, GfxFormat, GfxFormat, GfxFormat) override { return true; }

    bool CheckDeviceMultiSampleType(int adapter, GfxDeviceType, GfxFormat format, bool, int type,
                                    uint32_t* pQualityLevels) override
    {
        const std::vector<int>& types = adapters[static_cast<size_t>(adapter)].multiSampleTypes;
        // The type has to be listed for the adapter, whichever format is asked about. On failure
        // the quality levels are not written.
        if (std::find(types.begin(), types.end(), type) == types.end())
        {
            return false;
        }
        // A 16-bit depth buffer takes no multisampling above two samples.
        if (format == GfxFormat::D16 && type > 2)
        {
            return false;
        }
        // The pointer is optional. One level means that 0 is the only valid quality.
        if (pQualityLevels != nullptr)
        {
            *pQualityLevels = 1;
        }
        return true;
    }

private:
    // Returns copies in the order of the adapter's list, unsorted, so that any sorting seen in the
    // results is the enumeration's own work.
    std::vector<GfxDisplayMode> ModesOf(int adapter, GfxFormat format) const
    {
        std::vector<GfxDisplayMode> modes;
        for (const GfxDisplayMode& mode : adapters[static_cast<size_t>(adapter)].modes)
        {
            if (mode.format == format)
            {
                modes.push_back(mode);
            }
        }
        return modes;
    }
};

// Defaults to the 32-bit format, so a test names a format only where it matters.
GfxDisplayMode Mode(uint32_t width, uint32_t height, uint32_t refreshRate, GfxFormat format = GfxFormat::X8R8G8B8)
{
    return GfxDisplayMode{width, height, refreshRate, format};
}

} // namespace

TEST(D3D9EnumTest, KeepsModesFrom640x480SortedAndListsWhatEachCombinationTakes)
{
    FakeAdapters adapters;
    FakeAdapters::Adapter adapter;
    // Out of order on purpose. Of the two modes that must be dropped, 320 x 200 is too small both
    // ways, while 640 x 400 is wide enough and fails on its height alone.
    adapter.modes = {Mode(1024, 768, 75),
                     Mode(320, 200, 60),
                     Mode(800, 600, 60),
                     Mode(1024, 768, 60),
                     Mode(640, 480, 60),
                     Mode(640, 400, 70),
                     Mode(800, 600, 60, GfxFormat::R5G6B5)};
    adapter.multiSampleTypes = {0, 2, 4};
    adapters.adapters.push_back(adapter);
    D3D9Enum enumeration;
    enumeration.Enumerate(adapters, D3D9EnumLimits());

    ASSERT_EQ(enumeration.GetAdapterCount(), 1);
    const D3D9AdapterInfo& info = enumeration.GetAdapterInfo(0);
    std::vector<std::string> modes;
    for (const GfxDisplayMode* pMode = info.displayModes.Begin(); pMode != info.displayModes.End(); ++pMode)
    {
        // Marks only the 16-bit modes, so the two 800 x 600 entries at 60 Hz can be told apart.
        modes.push_back(std::to_string(pMode->width) + "x" + std::to_string(pMode->height) + "@" +
                        std::to_string(pMode->refreshRate) + (pMode->format == GfxFormat::R5G6B5 ? "/16" : ""));
    }
    // Width, then height, then format (X8R8G8B8 before R5G6B5 in the engine's order), then rate.
    EXPECT_EQ(modes,
              (std::vector<std::string>{"640x480@60", "800x600@60", "800x600@60/16", "1024x768@60", "1024x768@75"}));

    // The fake answers for the HAL device alone, so no other device type is recorded.
    ASSERT_EQ(info.deviceInfos.Size(), 1);
    const D3D9AdapterInfo::DeviceCombo* pCombo =
        enumeration.FindDeviceCombo(0, GfxDeviceType::HAL, GfxFormat::A8R8G8B8, false);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->depthStencilFormats.Size(), 2);
    // The entries follow the types 0, 2 and 4, so index 1 is two samples and index 2 is four.
    ASSERT_EQ(pCombo->multiSampleInfos.Size(), 3);
    // Four samples do not go with the 16-bit depth format.
    EXPECT_TRUE(pCombo->multiSampleInfos[2].conflictingDepthStencilFormats.Contains(GfxFormat::D16));
    // The fake lets D16 go with two samples, as it refuses the format only above that.
    EXPECT_FALSE(pCombo->multiSampleInfos[1].conflictingDepthStencilFormats.Contains(GfxFormat::D16));
    // Full screen offers more presentation intervals than a window does.
    const D3D9AdapterInfo::DeviceCombo* pWindowed =
        enumeration.FindDeviceCombo(0, GfxDeviceType::HAL, GfxFormat::A8R8G8B8, true);
    ASSERT_NE(pWindowed, nullptr);
    EXPECT_EQ(pWindowed->presentIntervals.Size(), 2);
    // The adapter has no REF device, and a combination that was not found is a null pointer.
    EXPECT_EQ(enumeration.FindDeviceCombo(0, GfxDeviceType::REF, GfxFormat::A8R8G8B8, true), nullptr);
}

TEST(D3D9EnumTest, AWindowNeedsTheDesktopFormatElseFullScreenIsTaken)
{
    FakeAdapters adapters;
    FakeAdapters::Adapter adapter;
    adapter.modes = {Mode(1024, 768, 60)};
    // A desktop in a format no back buffer goes with: no windowed combination is usable.
    adapter.desktop = Mode(1280, 1024, 60, GfxFormat::A2R10G10B10);
    adapters.adapters.push_back(adapter);
    D3D9Enum enumeration;
    enumeration.Enumerate(adapters, D3D9EnumLimits());

    // The request keeps its default of asking for a window; only the size of that window is set.
    D3D9DeviceRequest request;
    request.windowedWidth = 800;
    request.windowedHeight = 600;
    D3D9DeviceSettings settings;
    ASSERT_TRUE(enumeration.FindBestDeviceSettings(settings, adapters, request));
    // With no windowed combination to choose, the search still succeeds and goes full screen. The
    // width is then that of the adapter's one mode, 1024, and not the 800 asked for.
    EXPECT_FALSE(settings.presentParameters.windowed);
    EXPECT_EQ(settings.presentParameters.backBufferWidth, 1024u);

    // With the desktop in the adapter's format the window is taken, at the requested size.
    adapters.adapters[0].desktop = Mode(1280, 1024, 60);
    // A new enumeration takes in the changed desktop; the request stays the same.
    D3D9Enum windowedEnumeration;
    windowedEnumeration.Enumerate(adapters, D3D9EnumLimits());
    ASSERT_TRUE(windowedEnumeration.FindBestDeviceSettings(settings, adapters, request));
    EXPECT_TRUE(settings.presentParameters.windowed);
    EXPECT_EQ(settings.presentParameters.backBufferWidth, 800u);
    // A window has no refresh rate of its own, so the field is 0.
    EXPECT_EQ(settings.presentParameters.fullScreenRefreshRate, 0u);
    // Follows from the fake's hasHardwareTransform, which is true by default.
    EXPECT_EQ(settings.behaviorFlags, Platform::GfxBehavior::HARDWARE_VERTEXPROCESSING);
}

// The best settings by the fixed score, and from them the nearest mode, multisampling and depth.
TEST(D3D9EnumTest, BestSettingsFollowTheScore)
{
    FakeAdapters adapters;
    FakeAdapters::Adapter adapter;
    adapter.modes = {Mode(800, 600, 60), Mode(1024, 768, 60), Mode(1024, 768, 75)};
    adapter.multiSampleTypes = {0, 2, 4};
    adapter.depthFormats = {GfxFormat::D16, GfxFormat::D24X8, GfxFormat::D24S8};
    adapters.adapters.push_back(adapter);
    adapters.adapters.push_back(adapter);
    // Sets up the conflict: adapter 0 has the hardware device, while adapter 1, the one requested,
    // has only the reference device.
    adapters.adapters[1].deviceTypes = {GfxDeviceType::REF};
    D3D9Enum enumeration;
    enumeration.Enumerate(adapters, D3D9EnumLimits());

    D3D9DeviceRequest request;
    request.isWindowed = false;
    request.adapterOrdinal = 1;
    // No mode has this size, so the nearest one has to be found.
    request.fullScreenWidth = 1000;
    request.fullScreenHeight = 700;
    request.refreshRate = 60;
    request.multiSampleType = 8;
    D3D9DeviceSettings settings;
    ASSERT_TRUE(enumeration.FindBestDeviceSettings(settings, adapters, request));
    // The requested adapter (1000) outweighs a hardware device (100).
    EXPECT_EQ(settings.adapterOrdinal, 1u);
    EXPECT_EQ(settings.deviceType, GfxDeviceType::REF);
    EXPECT_EQ(settings.adapterFormat, GfxFormat::X8R8G8B8);
    // Both A8R8G8B8 and X8R8G8B8 go with this adapter format; the one with alpha is taken.
    EXPECT_EQ(settings.presentParameters.backBufferFormat, GfxFormat::A8R8G8B8);
    // |60 - 60| + |768 - 700| + |1024 - 1000| = 92 beats 300 (800 x 600) and 107 (75 Hz).
    EXPECT_EQ(settings.presentParameters.backBufferWidth, 1024u);
    EXPECT_EQ(settings.presentParameters.backBufferHeight, 768u);
    EXPECT_EQ(settings.presentParameters.fullScreenRefreshRate, 60u);
    // Eight samples are not offered: none.
    EXPECT_EQ(settings.presentParameters.multiSampleType, 0);
    // D32 wanted: D24X8 is 0 + 8 + 1 = 9 away, D24S8 8 + 8 + 1 = 17, D16 0 + 16 + 1 = 17.
    EXPECT_EQ(settings.presentParameters.autoDepthStencilFormat, GfxFormat::D24X8);
    EXPECT_TRUE(settings.presentParameters.enableAutoDepthStencil);
    EXPECT_EQ(settings.presentParameters.flags, Platform::GfxPresentFlag::DISCARD_DEPTHSTENCIL);
    EXPECT_EQ(settings.presentParameters.backBufferCount, 2u);
    EXPECT_EQ(settings.presentParameters.swapEffect, Platform::GfxSwapEffect::DISCARD);

    // Four samples are offered with quality 0 below the one level there is.
    request.multiSampleType = 4;
    // Reuses the settings object, so the search has to replace the type 0 left by the first call.
    ASSERT_TRUE(enumeration.FindBestDeviceSettings(settings, adapters, request));
    EXPECT_EQ(settings.presentParameters.multiSampleType, 4);

    // On equal scores the first combination found wins: adapter 0 of two equal ones.
    adapters.adapters[1].deviceTypes = {GfxDeviceType::HAL};
    D3D9Enum equalEnumeration;
    equalEnumeration.Enumerate(adapters, D3D9EnumLimits());
    // Neither adapter has this number, so neither gains the points for being the requested one,
    // and with the same device type they score alike.
    request.adapterOrdinal = 5;
    ASSERT_TRUE(equalEnumeration.FindBestDeviceSettings(settings, adapters, request));
    EXPECT_EQ(settings.adapterOrdinal, 0u);
}

TEST(D3D9EnumTest, NoUsableCombinationLeavesTheSettingsAlone)
{
    FakeAdapters adapters;
    adapters.adapters.push_back(FakeAdapters::Adapter());
    // Without device types every capability query fails. The adapter is still counted but has no
    // combination to offer.
    adapters.adapters[0].deviceTypes.clear();
    D3D9Enum enumeration;
    enumeration.Enumerate(adapters, D3D9EnumLimits());
    EXPECT_EQ(enumeration.GetAdapterCount(), 1);
    D3D9DeviceSettings settings;
    // A value the search would not produce with a single adapter, so finding it unchanged shows
    // that a failed search writes nothing here.
    settings.adapterOrdinal = 7;
    EXPECT_FALSE(enumeration.FindBestDeviceSettings(settings, adapters, D3D9DeviceRequest()));
    EXPECT_EQ(settings.adapterOrdinal, 7u);
}

TEST(D3D9EnumTest, NamesInTheLog)
{
    EXPECT_STREQ(D3D9Enum::GetFormatName(GfxFormat::A8R8G8B8), L"A8R8G8B8");
    EXPECT_STREQ(D3D9Enum::GetFormatName(GfxFormat::DXT5), L"DXT5");
    // L8 is a real format that has no name in this lookup, so it gives the same placeholder as an
    // unknown one.
    EXPECT_STREQ(D3D9Enum::GetFormatName(GfxFormat::L8), L"???");
    EXPECT_STREQ(D3D9Enum::GetDeviceTypeName(GfxDeviceType::SW), L"SW");
    wchar_t text[256];
    D3D9Enum::GetBehaviorFlagsText(
        Platform::GfxBehavior::SOFTWARE_VERTEXPROCESSING | Platform::GfxBehavior::MULTITHREADED, text, 256);
    // The names come in the function's own order, not in that of the expression above. Each one is
    // followed by a space, the last included.
    EXPECT_STREQ(text, L"MULTITHREADED SOFTWARE_VERTEXPROCESSING ");
    EXPECT_STREQ(D3D9Enum::GetMultiSampleTypeStringID(2), L"IDSMultisampleTwoSamples");
    // Direct3D 9 multisample types end at 16, so 17 lies just past the range and gives the
    // placeholder.
    EXPECT_STREQ(D3D9Enum::GetMultiSampleTypeStringID(17), L"???");
}

} // namespace Yarv
