#include "Engine/DirectX/Window/VideoOptionList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

VideoOptionList::VideoOptionList(const wchar_t* windowName) : m_WindowName(windowName)
{
    String::Format(m_TextListName.GetStringBuffer(), L"%s_TextList", windowName);
}

void VideoOptionList::SelectRow(int index)
{
    ASSERT_TEXT(index >= 0, L"iItem >= 0");
    ASSERT(index < m_Rows.Size());
    if (index >= 0 && index < m_Rows.Size())
    {
        m_SelectedRow = index;
    }
}

VideoOptionList::ModeSettings VideoOptionList::ReadModeSettings()
{
    return ModeSettings{static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoFullScreenWidth)),
                        static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoFullScreenHeight)),
                        static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoRefreshRate))};
}

DynamicVector<Platform::GfxDisplayMode, 1> VideoOptionList::GetAppliedModes(const D3D9& d3d9)
{
    DynamicVector<Platform::GfxDisplayMode, 1> modes;
    const D3D9DeviceSettings& applied = d3d9.GetDeviceSettings();
    const D3D9AdapterInfo* pAdapter = d3d9.GetEnum().FindAdapterInfo(applied.adapterOrdinal);
    if (pAdapter == nullptr)
    {
        return modes;
    }
    for (const Platform::GfxDisplayMode* pMode = pAdapter->displayModes.Begin(); pMode != pAdapter->displayModes.End();
         ++pMode)
    {
        if (pMode->format == applied.adapterFormat)
        {
            modes.PushBack(*pMode);
        }
    }
    return modes;
}

void VideoOptionList::ClearRows()
{
    m_Rows.Clear();
    m_SelectedRow = -1;
}

void VideoOptionList::AddRow(const wchar_t* text, int value0, int value1)
{
    Row row;
    row.text = text;
    row.value0 = value0;
    row.value1 = value1;
    m_Rows.PushBack(row);
}

void VideoOptionList::FinishSelection(int matchingRow)
{
    if (matchingRow < 0)
    {
        matchingRow = m_Rows.Size() - 1;
    }
    if (matchingRow >= 0)
    {
        // Selected and scrolled into view.
        SelectRow(matchingRow);
    }
}

} // namespace Yarv
