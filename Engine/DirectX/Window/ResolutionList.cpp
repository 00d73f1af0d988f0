#include "Engine/DirectX/Window/ResolutionList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

void ResolutionList::Fill()
{
    ClearRows();
    const uint32_t refreshRate = static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoRefreshRate));
    const uint32_t width = static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoFullScreenWidth));
    const uint32_t height = static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoFullScreenHeight));
    const D3D9DeviceSettings& applied = m_D3D9.GetDeviceSettings();
    const D3D9AdapterInfo* pAdapter = m_D3D9.GetEnum().FindAdapterInfo(applied.adapterOrdinal);
    int matchingRow = -1;
    if (pAdapter != nullptr)
    {
        for (const Platform::GfxDisplayMode* pMode = pAdapter->displayModes.Begin();
             pMode != pAdapter->displayModes.End(); ++pMode)
        {
            if (pMode->format != applied.adapterFormat || pMode->refreshRate != refreshRate ||
                pMode->width < static_cast<uint32_t>(MIN_WIDTH) || pMode->height < static_cast<uint32_t>(MIN_HEIGHT))
            {
                continue;
            }
            FixedString<64> text;
            String::Format(text.GetStringBuffer(), L"%d x %d", static_cast<int>(pMode->width),
                           static_cast<int>(pMode->height));
            AddRow(text, static_cast<int>(pMode->width), static_cast<int>(pMode->height));
            if (pMode->width == width && pMode->height == height)
            {
                matchingRow = GetRowCount() - 1;
            }
        }
    }
    FinishSelection(matchingRow);
}

int ResolutionList::GetSelectedWidth() const
{
    ASSERT_TEXT(HasSelectedResolution(), L"HasSelectedResolution()");
    return HasSelectedResolution() ? GetRow(GetSelectedRow()).value0 : 0;
}

int ResolutionList::GetSelectedHeight() const
{
    ASSERT_TEXT(HasSelectedResolution(), L"HasSelectedResolution()");
    return HasSelectedResolution() ? GetRow(GetSelectedRow()).value1 : 0;
}

} // namespace Yarv
