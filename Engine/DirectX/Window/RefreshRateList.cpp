#include "Engine/DirectX/Window/RefreshRateList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"

namespace Yarv
{

void RefreshRateList::Fill()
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
            if (pMode->format != applied.adapterFormat || pMode->width != width || pMode->height != height)
            {
                continue;
            }
            FixedString<64> text;
            String::Format(text.GetStringBuffer(), g_StringSystem.GetString(L"IDSOptionsScreenHertz"),
                           static_cast<int>(pMode->refreshRate));
            AddRow(text, static_cast<int>(pMode->refreshRate), -1);
            if (pMode->refreshRate == refreshRate)
            {
                matchingRow = GetRowCount() - 1;
            }
        }
    }
    FinishSelection(matchingRow);
}

int RefreshRateList::GetSelectedRefreshRate() const
{
    ASSERT_TEXT(HasSelectedRefreshRate(), L"HasSelectedRefreshRate()");
    return HasSelectedRefreshRate() ? GetRow(GetSelectedRow()).value0 : 0;
}

} // namespace Yarv
