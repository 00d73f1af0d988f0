#pragma once

#include "Engine/Core/Settings.h"
#include "Kt/Window/ScreenScrollBar.h"

namespace Yarv
{

// A scroll bar bound to a float setting that holds a fraction of 1: the thumb stands at the
// setting's percentage (0 to 100), and while the bar is drawn the setting follows the thumb, so a
// volume or the gamma changes as the player drags. The store it makes itself is not echoed back.
class PercentageSettingScrollBar : public ScreenScrollBar, public SettingsCallback
{
public:
    PercentageSettingScrollBar(const ScreenScrollBarDef& def, const wchar_t* name, int settingIndex);
    ~PercentageSettingScrollBar() override;

    PercentageSettingScrollBar(const PercentageSettingScrollBar&) = delete;
    PercentageSettingScrollBar& operator=(const PercentageSettingScrollBar&) = delete;

    int GetSettingIndex() const { return m_SettingIndex; }
    // The thumb's position as a fraction of the range, clamped to 0..1.
    float GetFraction();

    void OnSettingChanged(int index) override;
    void Render(const CursorCoord& position) override;

private:
    int m_SettingIndex;
    bool m_IsWriting = false;
};

} // namespace Yarv
