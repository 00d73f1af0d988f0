/*
 * Lists the refresh rates that the applied adapter offers at the width and height of the settings.
 * The list depends on the size in the settings, not on the row picked in the resolution list.
 */
#include "Engine/DirectX/Window/RefreshRateList.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"

namespace Yarv
{

void RefreshRateList::Fill()
{
    ClearRows();
    const ModeSettings wanted = ReadModeSettings();
    const DynamicVector<Platform::GfxDisplayMode, 1> modes = GetAppliedModes(m_D3D9);
    int matchingRow = -1;
    for (const Platform::GfxDisplayMode* pMode = modes.Begin(); pMode != modes.End(); ++pMode)
    {
        if (pMode->width != wanted.width || pMode->height != wanted.height)
        {
            continue;
        }
        FixedString<64> text;
        String::Format(text.GetStringBuffer(), g_StringSystem.GetString(L"IDSOptionsScreenHertz"),
                       static_cast<int>(pMode->refreshRate));
        AddRow(text, static_cast<int>(pMode->refreshRate), -1);
        // With rates 50, 60 and 75 at the wanted size, a setting of 60 selects row 1; a setting of
        // 100 matches none and ends on 75.
        if (pMode->refreshRate == wanted.refreshRate)
        {
            matchingRow = GetRowCount() - 1;
        }
    }
    FinishSelection(matchingRow);
}

int RefreshRateList::GetSelectedRefreshRate() const
{
    ASSERT_TEXT(HasSelectedRefreshRate(), L"HasSelectedRefreshRate()");
    // Zero stands for no selection.
    return HasSelectedRefreshRate() ? GetRow(GetSelectedRow()).value0 : 0;
}

} // namespace Yarv
