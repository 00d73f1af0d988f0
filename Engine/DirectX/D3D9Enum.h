#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DirectX/D3D9DeviceSettings.h"
#include "Engine/Platform/GfxAdapters.h"

#include <string>

namespace Yarv
{

// What one display adapter can do: its display modes within the limits, its device types, and for
// each device type the combinations of adapter format, back buffer format and windowed flag that
// work, each with its depth-stencil formats, multisample types and presentation intervals.
struct D3D9AdapterInfo
{
    struct MultiSampleInfo
    {
        int type = 0;
        uint32_t qualityLevels = 0;
        FixedVector<Platform::GfxFormat, 10> conflictingDepthStencilFormats;
    };

    struct DeviceCombo
    {
        Platform::GfxFormat adapterFormat = Platform::GfxFormat::UNKNOWN;
        Platform::GfxFormat backBufferFormat = Platform::GfxFormat::UNKNOWN;
        bool windowed = false;
        FixedVector<Platform::GfxFormat, 10> depthStencilFormats;
        FixedVector<MultiSampleInfo, 20> multiSampleInfos;
        FixedVector<uint32_t, 10> presentIntervals;
    };

    struct DeviceInfo
    {
        Platform::GfxDeviceType deviceType = Platform::GfxDeviceType::HAL;
        Platform::GfxDeviceCaps caps;
        DynamicVector<DeviceCombo, 1> combos;
    };

    uint32_t adapterOrdinal = 0;
    std::string identifier;
    // Sorted by width, then height, then format, then refresh rate.
    DynamicVector<Platform::GfxDisplayMode, 1> displayModes;
    FixedVector<DeviceInfo, 3> deviceInfos;
};

// The bounds of the modes kept (inclusive) and whether back buffer formats must blend after the
// pixel shader.
struct D3D9EnumLimits
{
    uint32_t minWidth = 640;
    uint32_t minHeight = 480;
    uint32_t maxWidth = 0xFFFFFFFFu;
    uint32_t maxHeight = 0xFFFFFFFFu;
    uint32_t minRefreshRate = 0;
    uint32_t maxRefreshRate = 0xFFFFFFFFu;
    bool requirePostPixelShaderBlending = true;
};

// The list of what every adapter can do, filled once when the device owner is made, and the choice
// of the settings that best match a request by a fixed score.
class D3D9Enum
{
public:
    void Enumerate(Platform::GfxAdapters& adapters, const D3D9EnumLimits& limits);
    void Clear() { m_AdapterInfo.Clear(); }

    // The best settings for the request, or false (settings untouched) when no combination is usable.
    bool FindBestDeviceSettings(D3D9DeviceSettings& settings, Platform::GfxAdapters& adapters,
                                const D3D9DeviceRequest& request) const;
    const D3D9AdapterInfo* FindAdapterInfo(uint32_t adapterOrdinal) const;
    const D3D9AdapterInfo::DeviceCombo* FindDeviceCombo(uint32_t adapterOrdinal, Platform::GfxDeviceType deviceType,
                                                        Platform::GfxFormat backBufferFormat, bool windowed) const;
    int GetAdapterCount() const { return m_AdapterInfo.Size(); }
    const D3D9AdapterInfo& GetAdapterInfo(int index) const { return m_AdapterInfo[index]; }

    // Bits of the colour channels, of depth and of stencil of a format; 0 where it has none.
    static int GetColorChannelBits(Platform::GfxFormat format);
    static int GetDepthBits(Platform::GfxFormat format);
    static int GetStencilBits(Platform::GfxFormat format);

    // The texts the logs use.
    static const wchar_t* GetFormatName(Platform::GfxFormat format);
    static const wchar_t* GetDeviceTypeName(Platform::GfxDeviceType deviceType);
    static void GetBehaviorFlagsText(uint32_t behaviorFlags, wchar_t* pBuffer, int bufferSize);
    // The string id that names a multisample type, "???" for none.
    static const wchar_t* GetMultiSampleTypeStringID(int multiSampleType);

private:
    void EnumerateDeviceCombos(Platform::GfxAdapters& adapters, const D3D9AdapterInfo& adapterInfo,
                               const DynamicVector<Platform::GfxFormat, 1>& adapterFormats,
                               D3D9AdapterInfo::DeviceInfo& deviceInfo, bool windowed,
                               const D3D9EnumLimits& limits) const;

    DynamicVector<D3D9AdapterInfo, 1> m_AdapterInfo;
};

} // namespace Yarv
