/*
 * Finds out what each graphics adapter can do and picks the settings that come closest to a
 * request. Enumerate builds a tree of adapters, device types and combinations of formats and
 * window mode, where a combination is kept if it has at least one depth format, multisample type
 * and present interval. FindBestDeviceSettings then scores the combinations against the request
 * and fills in the rest from the winner's lists. Enumerate has to run first, on an empty list,
 * since the searches read nothing but that tree. The static helpers turn formats and flags into
 * bit counts, for the scoring, and into names for the log.
 */
#include "Engine/DirectX/D3D9Enum.h"

#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/String/String.h"

#include <algorithm>
#include <climits>

namespace Yarv
{

using Platform::GfxDeviceType;
using Platform::GfxFormat;

namespace
{

// Display modes are asked for by format, so modes in formats outside this list are not found. The
// desktop's own format is added separately.
const GfxFormat ADAPTER_FORMATS[] = {GfxFormat::X8R8G8B8, GfxFormat::X1R5G5B5, GfxFormat::R5G6B5,
                                     GfxFormat::A2R10G10B10};
// The order matters: when two combinations score the same, FindBestDeviceSettings keeps the one
// found first.
const GfxFormat BACK_BUFFER_FORMATS[] = {GfxFormat::A8R8G8B8, GfxFormat::X8R8G8B8, GfxFormat::A2R10G10B10,
                                         GfxFormat::R5G6B5,   GfxFormat::A1R5G5B5, GfxFormat::X1R5G5B5};
// Here too the order breaks ties: of two depth formats equally far from the request, the earlier
// one is taken.
const GfxFormat DEPTH_STENCIL_FORMATS[] = {GfxFormat::D16,   GfxFormat::D15S1,   GfxFormat::D24X8,
                                           GfxFormat::D24S8, GfxFormat::D24X4S4, GfxFormat::D32};
// The null reference device is not among these, so the enumeration does not offer it.
const GfxDeviceType DEVICE_TYPES[] = {GfxDeviceType::HAL, GfxDeviceType::SW, GfxDeviceType::REF};
// Types run from 0 (none) to 16 samples. The name table in GetMultiSampleTypeStringID needs an
// entry for each, so the two must change together.
constexpr int MAX_MULTISAMPLE_TYPE = 16;
// Direct3D 9 allows the intervals of two or more refreshes in full screen only, hence a shorter
// list for windows.
const uint32_t WINDOWED_PRESENT_INTERVALS[] = {
    Platform::GfxPresentInterval::IMMEDIATE, Platform::GfxPresentInterval::DEFAULT, Platform::GfxPresentInterval::ONE};
const uint32_t FULL_SCREEN_PRESENT_INTERVALS[] = {
    Platform::GfxPresentInterval::IMMEDIATE, Platform::GfxPresentInterval::DEFAULT, Platform::GfxPresentInterval::ONE,
    Platform::GfxPresentInterval::TWO,       Platform::GfxPresentInterval::THREE,   Platform::GfxPresentInterval::FOUR};

// Orders by width, height, format and then refresh rate. Equal modes compare false both ways, as
// std::stable_sort requires.
bool IsModeBefore(const Platform::GfxDisplayMode& a, const Platform::GfxDisplayMode& b)
{
    if (a.width != b.width)
    {
        return a.width < b.width;
    }
    if (a.height != b.height)
    {
        return a.height < b.height;
    }
    if (a.format != b.format)
    {
        return static_cast<int>(a.format) < static_cast<int>(b.format);
    }
    return a.refreshRate < b.refreshRate;
}

// Rates an offered color format from 0 to 1. The same format gives 1, another with equal channel
// bits 0.9, and the rest lose the bit difference relative to the wanted bits. Wanting X8R8G8B8 and
// being offered R5G6B5 gives 0.9 - 3/8 = 0.525.
float GetFormatSimilarity(GfxFormat wanted, GfxFormat offered)
{
    if (wanted == offered)
    {
        return 1.0f;
    }
    const int wantedBits = D3D9Enum::GetColorChannelBits(wanted);
    const int offeredBits = D3D9Enum::GetColorChannelBits(offered);
    // Formats without a known channel size, such as depth formats, would otherwise divide by zero.
    if (wantedBits == 0)
    {
        return 0.0f;
    }
    const int difference = wantedBits > offeredBits ? wantedBits - offeredBits : offeredBits - wantedBits;
    const float similarity = 0.9f - static_cast<float>(difference) / static_cast<float>(wantedBits);
    // The result can drop below zero: wanting 5 bits and being offered 10 gives 0.9 - 5/5 = -0.1,
    // which counts as 0.
    return similarity > 0.0f ? similarity : 0.0f;
}

int Absolute(int value)
{
    return value < 0 ? -value : value;
}

} // namespace

// Walks the adapters and collects their display modes, the formats in use and the device types
// with their combinations. The list must be empty beforehand, so a second run needs Clear first.
void D3D9Enum::Enumerate(Platform::GfxAdapters& adapters, const D3D9EnumLimits& limits)
{
    ASSERT_TEXT(m_AdapterInfo.Size() == 0, L"adapterInfo.Size() == 0");
    const int adapterCount = adapters.GetAdapterCount();
    for (int adapter = 0; adapter < adapterCount; ++adapter)
    {
        D3D9AdapterInfo adapterInfo;
        adapterInfo.adapterOrdinal = static_cast<uint32_t>(adapter);
        adapterInfo.identifier = adapters.GetAdapterDescription(adapter);

        // The formats that at least one accepted mode has; combinations are tried for these and
        // for the desktop format.
        DynamicVector<GfxFormat, 1> adapterFormats;
        for (GfxFormat format : ADAPTER_FORMATS)
        {
            const int modeCount = adapters.GetAdapterModeCount(adapter, format);
            for (int mode = 0; mode < modeCount; ++mode)
            {
                Platform::GfxDisplayMode displayMode;
                if (!adapters.EnumAdapterModes(adapter, format, mode, displayMode))
                {
                    // One mode that cannot be read is skipped, and the remaining ones are still
                    // collected.
                    continue;
                }
                // Both ends of each limit are allowed values.
                if (displayMode.width < limits.minWidth || displayMode.height < limits.minHeight ||
                    displayMode.width > limits.maxWidth || displayMode.height > limits.maxHeight ||
                    displayMode.refreshRate < limits.minRefreshRate || displayMode.refreshRate > limits.maxRefreshRate)
                {
                    continue;
                }
                adapterInfo.displayModes.PushBack(displayMode);
                // Many modes share a format; without this check the same combinations would be
                // built repeatedly.
                if (!adapterFormats.Contains(displayMode.format))
                {
                    adapterFormats.PushBack(displayMode.format);
                }
            }
            // After the last format the whole list is in order. The search for the nearest mode
            // relies on that: of two equally near modes, it takes the smaller one.
            std::stable_sort(adapterInfo.displayModes.Begin(), adapterInfo.displayModes.End(), IsModeBefore);
        }
        Platform::GfxDisplayMode desktopMode;
        // A windowed device has to use the desktop's format, so it is needed even when none of its
        // modes passed the limits.
        if (adapters.GetAdapterDisplayMode(adapter, desktopMode) && !adapterFormats.Contains(desktopMode.format))
        {
            adapterFormats.PushBack(desktopMode.format);
        }

        for (GfxDeviceType deviceType : DEVICE_TYPES)
        {
            D3D9AdapterInfo::DeviceInfo deviceInfo;
            deviceInfo.deviceType = deviceType;
            // A device type that reports no capabilities does not exist on this adapter.
            if (!adapters.GetDeviceCaps(adapter, deviceType, deviceInfo.caps))
            {
                continue;
            }
            // Windowed and full screen are gathered into the same list; the windowed flag of a
            // combination tells them apart.
            EnumerateDeviceCombos(adapters, adapterInfo, adapterFormats, deviceInfo, true, limits);
            EnumerateDeviceCombos(adapters, adapterInfo, adapterFormats, deviceInfo, false, limits);
            if (deviceInfo.combos.Size() > 0)
            {
                adapterInfo.deviceInfos.PushBack(deviceInfo);
            }
        }
        // An adapter without any usable device is added as well, so FindAdapterInfo can still find
        // it. It has no combinations to score and cannot win.
        m_AdapterInfo.PushBack(adapterInfo);
    }
}

// Tries the adapter formats against the back buffer formats for one device type and one window
// mode. What passes the device checks gets its depth formats, multisample types and present
// intervals, and is appended to deviceInfo.
void D3D9Enum::EnumerateDeviceCombos(Platform::GfxAdapters& adapters, const D3D9AdapterInfo& adapterInfo,
                                     const DynamicVector<GfxFormat, 1>& adapterFormats,
                                     D3D9AdapterInfo::DeviceInfo& deviceInfo, bool windowed,
                                     const D3D9EnumLimits& limits) const
{
    const int adapter = static_cast<int>(adapterInfo.adapterOrdinal);
    // Full screen needs a display mode to switch to. The search for the nearest mode counts on
    // this: a full-screen combination implies that its adapter has modes.
    if (!windowed && adapterInfo.displayModes.Size() == 0)
    {
        return;
    }
    for (const GfxFormat* pAdapterFormat = adapterFormats.Begin(); pAdapterFormat != adapterFormats.End();
         ++pAdapterFormat)
    {
        const GfxFormat adapterFormat = *pAdapterFormat;
        for (GfxFormat backBufferFormat : BACK_BUFFER_FORMATS)
        {
            if (!adapters.CheckDeviceType(adapter, deviceInfo.deviceType, adapterFormat, backBufferFormat, windowed))
            {
                continue;
            }
            // Applies when the limits ask for it: back buffer formats that cannot blend after the
            // pixel shader are left out.
            if (limits.requirePostPixelShaderBlending &&
                !adapters.CheckDeviceFormat(adapter, deviceInfo.deviceType, adapterFormat,
                                            Platform::GfxUsage::QUERY_POSTPIXELSHADER_BLENDING,
                                            Platform::GfxResourceType::TEXTURE, backBufferFormat))
            {
                continue;
            }
            D3D9AdapterInfo::DeviceCombo combo;
            combo.adapterFormat = adapterFormat;
            combo.backBufferFormat = backBufferFormat;
            combo.windowed = windowed;
            for (GfxFormat depthFormat : DEPTH_STENCIL_FORMATS)
            {
                // Two separate questions: whether the device has the depth format at all, and
                // whether it can be used together with this back buffer format.
                if (adapters.CheckDeviceFormat(adapter, deviceInfo.deviceType, adapterFormat,
                                               Platform::GfxUsage::DEPTHSTENCIL, Platform::GfxResourceType::SURFACE,
                                               depthFormat) &&
                    adapters.CheckDepthStencilMatch(adapter, deviceInfo.deviceType, adapterFormat, backBufferFormat,
                                                    depthFormat))
                {
                    combo.depthStencilFormats.PushBack(depthFormat);
                }
            }
            for (int type = 0; type <= MAX_MULTISAMPLE_TYPE; ++type)
            {
                uint32_t qualityLevels = 0;
                // The number of quality levels is received here and later bounds the quality a
                // request may have.
                if (!adapters.CheckDeviceMultiSampleType(adapter, deviceInfo.deviceType, backBufferFormat, windowed,
                                                         type, &qualityLevels))
                {
                    continue;
                }
                D3D9AdapterInfo::MultiSampleInfo info;
                info.type = type;
                info.qualityLevels = qualityLevels;
                for (const GfxFormat* pDepth = combo.depthStencilFormats.Begin();
                     pDepth != combo.depthStencilFormats.End(); ++pDepth)
                {
                    if (!adapters.CheckDeviceMultiSampleType(adapter, deviceInfo.deviceType, *pDepth, windowed, type,
                                                             nullptr))
                    {
                        // The depth format stays in the combination, as it may work with other
                        // multisample types; the clash is recorded for this type alone.
                        info.conflictingDepthStencilFormats.PushBack(*pDepth);
                    }
                }
                combo.multiSampleInfos.PushBack(info);
            }
            if (windowed)
            {
                for (uint32_t interval : WINDOWED_PRESENT_INTERVALS)
                {
                    // In Direct3D 9 the default interval is zero and has no capability bit, so the
                    // mask test would reject it. It is accepted without asking.
                    if (interval == Platform::GfxPresentInterval::DEFAULT ||
                        (deviceInfo.caps.presentationIntervals & interval) != 0)
                    {
                        combo.presentIntervals.PushBack(interval);
                    }
                }
            }
            else
            {
                for (uint32_t interval : FULL_SCREEN_PRESENT_INTERVALS)
                {
                    if (interval == Platform::GfxPresentInterval::DEFAULT ||
                        (deviceInfo.caps.presentationIntervals & interval) != 0)
                    {
                        combo.presentIntervals.PushBack(interval);
                    }
                }
            }
            // Whoever reads a stored combination can count on none of its three lists being empty.
            if (combo.depthStencilFormats.Size() > 0 && combo.multiSampleInfos.Size() > 0 &&
                combo.presentIntervals.Size() > 0)
            {
                deviceInfo.combos.PushBack(combo);
            }
        }
    }
}

// Scores the combinations and writes the best one into the settings. The weights form ranks: the
// right adapter adds 1000, a hardware device 100, the right window mode 10, and the remaining
// points add up to at most 7. A lower rank therefore cannot outweigh a higher one: 100 + 10 + 7 =
// 117 stays below 1000. With no combination at all it returns false and leaves the settings
// untouched.
bool D3D9Enum::FindBestDeviceSettings(D3D9DeviceSettings& settings, Platform::GfxAdapters& adapters,
                                      const D3D9DeviceRequest& request) const
{
    // Scores start at 0, so the first combination that is rated beats this, and a value still
    // negative at the end means that none was.
    float bestScore = -1.0f;
    const D3D9AdapterInfo* pBestAdapter = nullptr;
    const D3D9AdapterInfo::DeviceInfo* pBestDevice = nullptr;
    const D3D9AdapterInfo::DeviceCombo* pBestCombo = nullptr;

    for (const D3D9AdapterInfo* pAdapter = m_AdapterInfo.Begin(); pAdapter != m_AdapterInfo.End(); ++pAdapter)
    {
        Platform::GfxDisplayMode desktopMode;
        DirectXAssert(adapters.GetAdapterDisplayMode(static_cast<int>(pAdapter->adapterOrdinal), desktopMode),
                      YARV_WIDEN(__FILE__), __LINE__,
                      L"d3d->GetAdapterDisplayMode(iAdapterInfo.adapterOrdinal, &adapterDesktopDisplayMode)");
        for (const D3D9AdapterInfo::DeviceInfo* pDevice = pAdapter->deviceInfos.Begin();
             pDevice != pAdapter->deviceInfos.End(); ++pDevice)
        {
            for (const D3D9AdapterInfo::DeviceCombo* pCombo = pDevice->combos.Begin(); pCombo != pDevice->combos.End();
                 ++pCombo)
            {
                // A window shares the desktop's format. The desktop mode is read now and not taken
                // from the enumeration, because the user may have changed it since.
                if (pCombo->windowed && pCombo->adapterFormat != desktopMode.format)
                {
                    continue;
                }
                float score = 0.0f;
                if (pAdapter->adapterOrdinal == static_cast<uint32_t>(request.adapterOrdinal))
                {
                    score += 1000.0f;
                }
                if (pDevice->deviceType == GfxDeviceType::HAL)
                {
                    score += 100.0f;
                }
                // A preference, not a condition: when the adapter offers just the other window
                // mode, that one is returned.
                if (pCombo->windowed == request.isWindowed)
                {
                    score += 10.0f;
                }
                // The two similarities add at most 2 points, so a near format still earns part of
                // the score.
                score += GetFormatSimilarity(request.adapterFormat, pCombo->adapterFormat);
                score += GetFormatSimilarity(request.backBufferFormat, pCombo->backBufferFormat);
                if (pDevice->caps.hasHardwareTransformAndLight)
                {
                    score += 1.0f;
                }
                // Size and refresh rate earn their points separately and may come from different
                // modes. With 1280 x 1024 at 75 Hz and 640 x 480 at 60 Hz, a request for 1280 x
                // 1024 at 60 Hz gets both.
                if (!request.isWindowed)
                {
                    bool hasSize = false;
                    bool hasRefreshRate = false;
                    for (const Platform::GfxDisplayMode* pMode = pAdapter->displayModes.Begin();
                         pMode != pAdapter->displayModes.End(); ++pMode)
                    {
                        // A mode counts if the combination's adapter format can show it.
                        if (pMode->format != pCombo->adapterFormat)
                        {
                            continue;
                        }
                        hasSize = hasSize || (pMode->width == static_cast<uint32_t>(request.fullScreenWidth) &&
                                              pMode->height == static_cast<uint32_t>(request.fullScreenHeight));
                        hasRefreshRate =
                            hasRefreshRate || pMode->refreshRate == static_cast<uint32_t>(request.refreshRate);
                    }
                    score += hasSize ? 1.0f : 0.0f;
                    score += hasRefreshRate ? 1.0f : 0.0f;
                }
                for (const D3D9AdapterInfo::MultiSampleInfo* pInfo = pCombo->multiSampleInfos.Begin();
                     pInfo != pCombo->multiSampleInfos.End(); ++pInfo)
                {
                    // Looks at the type alone; whether the quality is available is decided after
                    // the winner is known.
                    if (pInfo->type == request.multiSampleType)
                    {
                        score += 1.0f;
                        break;
                    }
                }
                if (pCombo->depthStencilFormats.Contains(request.depthStencilFormat))
                {
                    score += 1.0f;
                }
                // A strict comparison, so the first of several equal combinations stays. This is
                // what gives the order of the format tables its meaning.
                if (score > bestScore)
                {
                    bestScore = score;
                    pBestAdapter = pAdapter;
                    pBestDevice = pDevice;
                    pBestCombo = pCombo;
                }
            }
        }
    }
    if (bestScore < 0.0f)
    {
        return false;
    }

    // From here on the settings are filled from the winner. The caller's device window is not
    // touched.
    settings.adapterOrdinal = pBestAdapter->adapterOrdinal;
    settings.deviceType = pBestDevice->deviceType;
    settings.adapterFormat = pBestCombo->adapterFormat;
    // Vertex processing follows the hardware and is not part of the request. A change of this
    // value between two settings makes ChangeDevice create a new device.
    settings.behaviorFlags = pBestDevice->caps.hasHardwareTransformAndLight
                                 ? Platform::GfxBehavior::HARDWARE_VERTEXPROCESSING
                                 : Platform::GfxBehavior::SOFTWARE_VERTEXPROCESSING;
    Platform::GfxPresentParameters& present = settings.presentParameters;
    present.windowed = pBestCombo->windowed;
    present.backBufferFormat = pBestCombo->backBufferFormat;
    present.backBufferCount = 2;
    // Direct3D 9 permits multisampling with this swap effect alone.
    present.swapEffect = Platform::GfxSwapEffect::DISCARD;
    present.presentationInterval = Platform::GfxPresentInterval::DEFAULT;
    if (pBestCombo->windowed)
    {
        // The windowed size is taken as requested, without checking it against the desktop.
        // ChangeDevice later fits it to what the window system grants.
        present.backBufferWidth = static_cast<uint32_t>(request.windowedWidth);
        present.backBufferHeight = static_cast<uint32_t>(request.windowedHeight);
        // Direct3D 9 requires zero here for a windowed device.
        present.fullScreenRefreshRate = 0;
    }
    else
    {
        ASSERT_TEXT(pBestAdapter->displayModes.Size() > 0, L"adapterInfo.displayModes.Size() > 0");
        // Picks the mode with the smallest sum of differences in refresh rate, height and width.
        // For 1024 x 768 at 60 Hz, a mode of 800 x 600 at 60 Hz is 168 + 224 = 392 away and 1024 x
        // 768 at 75 Hz just 15, so the latter wins.
        int bestDistance = INT_MAX;
        const Platform::GfxDisplayMode* pBestMode = nullptr;
        for (const Platform::GfxDisplayMode* pMode = pBestAdapter->displayModes.Begin();
             pMode != pBestAdapter->displayModes.End(); ++pMode)
        {
            const int distance = Absolute(static_cast<int>(pMode->refreshRate) - request.refreshRate) +
                                 Absolute(static_cast<int>(pMode->height) - request.fullScreenHeight) +
                                 Absolute(static_cast<int>(pMode->width) - request.fullScreenWidth);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                pBestMode = pMode;
            }
        }
        if (pBestMode != nullptr)
        {
            present.backBufferWidth = pBestMode->width;
            present.backBufferHeight = pBestMode->height;
            present.fullScreenRefreshRate = pBestMode->refreshRate;
        }
    }

    // Multisampling stays off unless the loop below finds the requested type with a high enough
    // quality.
    present.multiSampleType = 0;
    present.multiSampleQuality = 0;
    for (const D3D9AdapterInfo::MultiSampleInfo* pInfo = pBestCombo->multiSampleInfos.Begin();
         pInfo != pBestCombo->multiSampleInfos.End(); ++pInfo)
    {
        // Quality counts from zero, so it must be below the number of levels. With 4 levels a
        // quality of 3 is accepted, while 4 turns multisampling off rather than lowering the
        // quality.
        if (pInfo->type == request.multiSampleType &&
            pInfo->qualityLevels > static_cast<uint32_t>(request.multiSampleQuality))
        {
            present.multiSampleType = request.multiSampleType;
            present.multiSampleQuality = static_cast<uint32_t>(request.multiSampleQuality);
            break;
        }
    }

    // Picks the nearest depth format by the differences in stencil and depth bits. For D32, the
    // format D24X8 is 0 + 8 + 1 = 9 away, D24S8 is 8 + 8 + 1 = 17 and D16 is 0 + 16 + 1 = 17, so
    // D24X8 is taken.
    int bestDepthDistance = INT_MAX;
    GfxFormat bestDepthFormat = GfxFormat::UNKNOWN;
    for (const GfxFormat* pDepth = pBestCombo->depthStencilFormats.Begin();
         pDepth != pBestCombo->depthStencilFormats.End(); ++pDepth)
    {
        const int distance = Absolute(GetStencilBits(*pDepth) - GetStencilBits(request.depthStencilFormat)) +
                             Absolute(GetDepthBits(*pDepth) - GetDepthBits(request.depthStencilFormat)) +
                             (*pDepth != request.depthStencilFormat ? 1 : 0);
        if (distance < bestDepthDistance)
        {
            bestDepthDistance = distance;
            bestDepthFormat = *pDepth;
        }
    }
    // Enumerate drops combinations without depth formats, so a format is found for those it
    // stored.
    present.enableAutoDepthStencil = bestDepthFormat != GfxFormat::UNKNOWN;
    present.autoDepthStencilFormat = bestDepthFormat;
    // Lets the depth contents be thrown away after a present, which has a meaning only when the
    // device owns a depth buffer.
    present.flags = present.enableAutoDepthStencil ? Platform::GfxPresentFlag::DISCARD_DEPTHSTENCIL : 0;
    return true;
}

// Compares the stored ordinal and returns null for an unknown one. The pointer leads into the
// enumeration's own list, so it must not be used after Clear.
const D3D9AdapterInfo* D3D9Enum::FindAdapterInfo(uint32_t adapterOrdinal) const
{
    for (const D3D9AdapterInfo* pAdapter = m_AdapterInfo.Begin(); pAdapter != m_AdapterInfo.End(); ++pAdapter)
    {
        if (pAdapter->adapterOrdinal == adapterOrdinal)
        {
            return pAdapter;
        }
    }
    return nullptr;
}

// Returns the first combination that fits, or null. The adapter format is not compared, so with
// several adapter formats the one enumerated first decides.
const D3D9AdapterInfo::DeviceCombo* D3D9Enum::FindDeviceCombo(uint32_t adapterOrdinal, GfxDeviceType deviceType,
                                                              GfxFormat backBufferFormat, bool windowed) const
{
    const D3D9AdapterInfo* pAdapter = FindAdapterInfo(adapterOrdinal);
    if (pAdapter == nullptr)
    {
        return nullptr;
    }
    for (const D3D9AdapterInfo::DeviceInfo* pDevice = pAdapter->deviceInfos.Begin();
         pDevice != pAdapter->deviceInfos.End(); ++pDevice)
    {
        if (pDevice->deviceType != deviceType)
        {
            continue;
        }
        for (const D3D9AdapterInfo::DeviceCombo* pCombo = pDevice->combos.Begin(); pCombo != pDevice->combos.End();
             ++pCombo)
        {
            if (pCombo->backBufferFormat == backBufferFormat && pCombo->windowed == windowed)
            {
                return pCombo;
            }
        }
    }
    return nullptr;
}

// Gives the bits of the smallest color channel and ignores alpha: R5G6B5 counts as 5 and R3G3B2 as
// 2. Formats that are not listed give 0, which GetFormatSimilarity treats as unknown.
int D3D9Enum::GetColorChannelBits(GfxFormat format)
{
    switch (format)
    {
        case GfxFormat::A16B16G16R16:
            return 16;
        case GfxFormat::A2B10G10R10:
        case GfxFormat::A2R10G10B10:
            return 10;
        case GfxFormat::R8G8B8:
        case GfxFormat::A8R8G8B8:
        case GfxFormat::X8R8G8B8:
        case GfxFormat::A8B8G8R8:
            return 8;
        case GfxFormat::R5G6B5:
        case GfxFormat::X1R5G5B5:
        case GfxFormat::A1R5G5B5:
            return 5;
        case GfxFormat::A4R4G4B4:
        case GfxFormat::X4R4G4B4:
            return 4;
        case GfxFormat::R3G3B2:
        case GfxFormat::A8R3G3B2:
            return 2;
        default:
            return 0;
    }
}

// Counts the depth bits without stencil or unused bits, so D24S8 and D24X8 both give 24. Together
// with GetStencilBits it measures how far apart two depth formats are.
int D3D9Enum::GetDepthBits(GfxFormat format)
{
    switch (format)
    {
        case GfxFormat::D32:
            return 32;
        case GfxFormat::D24S8:
        case GfxFormat::D24X8:
        case GfxFormat::D24X4S4:
        case GfxFormat::D24FS8:
            return 24;
        case GfxFormat::D16:
        case GfxFormat::D16_LOCKABLE:
            return 16;
        case GfxFormat::D15S1:
            return 15;
        default:
            return 0;
    }
}

// Formats without stencil give 0, as do color formats, so differences can be taken without a
// special case.
int D3D9Enum::GetStencilBits(GfxFormat format)
{
    switch (format)
    {
        case GfxFormat::D24S8:
        case GfxFormat::D24FS8:
            return 8;
        case GfxFormat::D24X4S4:
            return 4;
        case GfxFormat::D15S1:
            return 1;
        default:
            return 0;
    }
}

// Returns string literals, which the caller must not free. An unlisted format gives question marks
// instead of null, so the result can go straight into a log line.
const wchar_t* D3D9Enum::GetFormatName(GfxFormat format)
{
    switch (format)
    {
        case GfxFormat::R8G8B8:
            return L"R8G8B8";
        case GfxFormat::A8R8G8B8:
            return L"A8R8G8B8";
        case GfxFormat::X8R8G8B8:
            return L"X8R8G8B8";
        case GfxFormat::R5G6B5:
            return L"R5G6B5";
        case GfxFormat::X1R5G5B5:
            return L"X1R5G5B5";
        case GfxFormat::A1R5G5B5:
            return L"A1R5G5B5";
        case GfxFormat::A4R4G4B4:
            return L"A4R4G4B4";
        case GfxFormat::R3G3B2:
            return L"R3G3B2";
        case GfxFormat::A8R3G3B2:
            return L"A8R3G3B2";
        case GfxFormat::X4R4G4B4:
            return L"X4R4G4B4";
        case GfxFormat::A2B10G10R10:
            return L"A2B10G10R10";
        case GfxFormat::A8B8G8R8:
            return L"A8B8G8R8";
        case GfxFormat::A2R10G10B10:
            return L"A2R10G10B10";
        case GfxFormat::A16B16G16R16:
            return L"A16B16G16R16";
        case GfxFormat::D16_LOCKABLE:
            return L"D16_LOCKABLE";
        case GfxFormat::D32:
            return L"D32";
        case GfxFormat::D15S1:
            return L"D15S1";
        case GfxFormat::D24S8:
            return L"D24S8";
        case GfxFormat::D24X8:
            return L"D24X8";
        case GfxFormat::D24X4S4:
            return L"D24X4S4";
        case GfxFormat::D16:
            return L"D16";
        case GfxFormat::D32F_LOCKABLE:
            return L"D32F_LOCKABLE";
        case GfxFormat::D24FS8:
            return L"D24FS8";
        case GfxFormat::DXT1:
            return L"DXT1";
        case GfxFormat::DXT2:
            return L"DXT2";
        case GfxFormat::DXT3:
            return L"DXT3";
        case GfxFormat::DXT4:
            return L"DXT4";
        case GfxFormat::DXT5:
            return L"DXT5";
        default:
            return L"???";
    }
}

const wchar_t* D3D9Enum::GetDeviceTypeName(GfxDeviceType deviceType)
{
    switch (deviceType)
    {
        case GfxDeviceType::HAL:
            return L"HAL";
        case GfxDeviceType::NULLREF:
            return L"NULLREF";
        case GfxDeviceType::REF:
            return L"REF";
        case GfxDeviceType::SW:
            return L"SW";
    }
    // Reached for a value outside the enumeration, so the caller gets printable text in that case
    // too.
    return L"???";
}

// Writes the names of the set flags in table order, each followed by a space, so the text ends
// with one: software processing with multithreading gives "MULTITHREADED SOFTWARE_VERTEXPROCESSING
// ". Bits without a table entry are left out.
void D3D9Enum::GetBehaviorFlagsText(uint32_t behaviorFlags, wchar_t* pBuffer, int bufferSize)
{
    struct FlagName
    {
        uint32_t flag;
        const wchar_t* name;
    };
    static const FlagName FLAG_NAMES[] = {
        {Platform::GfxBehavior::ADAPTERGROUP_DEVICE, L"ADAPTERGROUP_DEVICE "},
        {Platform::GfxBehavior::DISABLE_DRIVER_MANAGEMENT, L"DISABLE_DRIVER_MANAGEMENT "},
        {Platform::GfxBehavior::DISABLE_DRIVER_MANAGEMENT_EX, L"DISABLE_DRIVER_MANAGEMENT_EX "},
        {Platform::GfxBehavior::FPU_PRESERVE, L"FPU_PRESERVE "},
        {Platform::GfxBehavior::HARDWARE_VERTEXPROCESSING, L"HARDWARE_VERTEXPROCESSING "},
        {Platform::GfxBehavior::MIXED_VERTEXPROCESSING, L"MIXED_VERTEXPROCESSING "},
        {Platform::GfxBehavior::MULTITHREADED, L"MULTITHREADED "},
        {Platform::GfxBehavior::NOWINDOWCHANGES, L"NOWINDOWCHANGES "},
        {Platform::GfxBehavior::PUREDEVICE, L"PUREDEVICE "},
        {Platform::GfxBehavior::SOFTWARE_VERTEXPROCESSING, L"SOFTWARE_VERTEXPROCESSING "},
    };
    // Nothing can be written without room for at least the terminating zero.
    if (pBuffer == nullptr || bufferSize <= 0)
    {
        return;
    }
    // The names are appended, so the buffer has to start as an empty string; it stays empty when
    // no flag is set.
    pBuffer[0] = 0;
    const StringBuffer buffer(pBuffer, bufferSize);
    for (const FlagName& flagName : FLAG_NAMES)
    {
        if ((behaviorFlags & flagName.flag) != 0)
        {
            String::Append(buffer, flagName.name);
        }
    }
}

// Returns the identifier of a text, not the text itself. The type is the index: 0 is none, 1
// nonmaskable, and from 2 on it equals the number of samples.
const wchar_t* D3D9Enum::GetMultiSampleTypeStringID(int multiSampleType)
{
    static const wchar_t* const STRING_IDS[] = {
        L"IDSMultisampleNone",           L"IDSMultisampleNonmaskable",     L"IDSMultisampleTwoSamples",
        L"IDSMultisampleThreeSamples",   L"IDSMultisampleFourSamples",     L"IDSMultisampleFiveSamples",
        L"IDSMultisampleSixSamples",     L"IDSMultisampleSevenSamples",    L"IDSMultisampleEightSamples",
        L"IDSMultisampleNineSamples",    L"IDSMultisampleTenSamples",      L"IDSMultisampleElevenSamples",
        L"IDSMultisampleTwelveSamples",  L"IDSMultisampleThirteenSamples", L"IDSMultisampleFourteenSamples",
        L"IDSMultisampleFifteenSamples", L"IDSMultisampleSixteenSamples",
    };
    // The table has 17 entries, for 0 to 16; other values would read outside it.
    if (multiSampleType < 0 || multiSampleType > MAX_MULTISAMPLE_TYPE)
    {
        return L"???";
    }
    return STRING_IDS[multiSampleType];
}

} // namespace Yarv
