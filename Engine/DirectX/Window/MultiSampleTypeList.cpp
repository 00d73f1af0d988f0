/*
 * Fills the list with the multisample types that the applied device combination offers and selects
 * a row from the settings. The type is kept in value0 of its row, from which
 * GetSelectedMultiSampleType reads it back.
 */
#include "Engine/DirectX/Window/MultiSampleTypeList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"

namespace Yarv
{

void MultiSampleTypeList::Fill()
{
    ClearRows();
    const int wantedType = Settings::GetInt(SettingIndex::VideoMultiSampleType);
    const D3D9DeviceSettings& applied = m_D3D9.GetDeviceSettings();
    const Platform::GfxPresentParameters& present = applied.presentParameters;
    const D3D9AdapterInfo::DeviceCombo* pCombo = m_D3D9.GetEnum().FindDeviceCombo(
        applied.adapterOrdinal, applied.deviceType, present.backBufferFormat, present.windowed);
    // Stays -1 when there is no combination or the type never comes up; FinishSelection then takes
    // the last row, if there is one.
    int matchingRow = -1;
    if (pCombo != nullptr)
    {
        for (const D3D9AdapterInfo::MultiSampleInfo* pInfo = pCombo->multiSampleInfos.Begin();
             pInfo != pCombo->multiSampleInfos.End(); ++pInfo)
        {
            const bool isConflicting = pInfo->conflictingDepthStencilFormats.Contains(present.autoDepthStencilFormat);
            if (!isConflicting && pInfo->type <= MAX_LISTED_TYPE)
            {
                AddRow(g_StringSystem.GetString(D3D9Enum::GetMultiSampleTypeStringID(pInfo->type)), pInfo->type, -1);
            }
            if (pInfo->type == wantedType)
            {
                // With types 0, 2 and 4, of which 4 conflicts, a wanted 4 gives row 1, which is
                // type 2.
                matchingRow = GetRowCount() - 1;
            }
        }
    }
    FinishSelection(matchingRow);
}

int MultiSampleTypeList::GetSelectedMultiSampleType() const
{
    ASSERT_TEXT(HasSelectedMultiSampleType(), L"HasSelectedMultiSampleType()");
    // Without a selection the result is 0, after the assert.
    return HasSelectedMultiSampleType() ? GetRow(GetSelectedRow()).value0 : 0;
}

} // namespace Yarv
