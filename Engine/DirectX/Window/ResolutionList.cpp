/*
 * Lists the screen sizes that the applied adapter offers at the refresh rate of the settings and
 * selects the current one. Width and height travel as value0 and value1 of a row, and the two
 * getters read them back.
 */
#include "Engine/DirectX/Window/ResolutionList.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

void ResolutionList::Fill()
{
    ClearRows();
    const ModeSettings wanted = ReadModeSettings();
    const DynamicVector<Platform::GfxDisplayMode, 1> modes = GetAppliedModes(m_D3D9);
    int matchingRow = -1;
    for (const Platform::GfxDisplayMode* pMode = modes.Begin(); pMode != modes.End(); ++pMode)
    {
        // Both sides must reach their minimum: 1280 x 720 is left out because 720 is below 768.
        // The minimums are cast so that the comparison is between unsigned numbers.
        if (pMode->refreshRate != wanted.refreshRate || pMode->width < static_cast<uint32_t>(MIN_WIDTH) ||
            pMode->height < static_cast<uint32_t>(MIN_HEIGHT))
        {
            continue;
        }
        FixedString<64> text;
        String::Format(text.GetStringBuffer(), L"%d x %d", static_cast<int>(pMode->width),
                       static_cast<int>(pMode->height));
        AddRow(text, static_cast<int>(pMode->width), static_cast<int>(pMode->height));
        if (pMode->width == wanted.width && pMode->height == wanted.height)
        {
            matchingRow = GetRowCount() - 1;
        }
    }
    // When the settings name a size that was filtered out, the last row is selected instead.
    FinishSelection(matchingRow);
}

int ResolutionList::GetSelectedWidth() const
{
    ASSERT_TEXT(HasSelectedResolution(), L"HasSelectedResolution()");
    return HasSelectedResolution() ? GetRow(GetSelectedRow()).value0 : 0;
}

// Like the width, zero when no single row is selected.
int ResolutionList::GetSelectedHeight() const
{
    ASSERT_TEXT(HasSelectedResolution(), L"HasSelectedResolution()");
    return HasSelectedResolution() ? GetRow(GetSelectedRow()).value1 : 0;
}

} // namespace Yarv
