/*
 * Keeps a slider and a float setting in step in both directions. A change of the setting moves the
 * thumb through OnSettingChanged, while Render writes the thumb's fraction back on every draw.
 * m_IsWriting joins the two paths: it is true just during that store, so a notification caused by
 * it returns early.
 */
#include "Kt/Window/PercentageSettingScrollBar.h"

#include "Engine/Math/Math.h"

#include <algorithm>

namespace Yarv
{

PercentageSettingScrollBar::PercentageSettingScrollBar(const ScreenScrollBarDef& def, const wchar_t* name,
                                                       int settingIndex)
    : ScreenScrollBar(name, def), m_SettingIndex(settingIndex)
{
    Settings::AddCallback(this);
}

PercentageSettingScrollBar::~PercentageSettingScrollBar()
{
    // Settings was given a raw pointer to this object, so it must be withdrawn before the object
    // dies.
    Settings::RemoveCallback(this);
}

void PercentageSettingScrollBar::OnSettingChanged(int index)
{
    if (m_IsWriting || index != m_SettingIndex || !Settings::IsSetup())
    {
        return;
    }
    // The cast truncates and the clamp bounds the result: 0.756 gives 75, 1.2 gives 100. The next
    // Render then stores 0.75, so the setting settles on whole percents.
    const int percentage = std::clamp(static_cast<int>(Settings::GetFloat(m_SettingIndex) * 100.0f), 0, 100);
    SetRange(0, 100, percentage);
}

float PercentageSettingScrollBar::GetFraction()
{
    const ScrollBar& scrollBar = GetScrollBar();
    const int range = scrollBar.GetMaxPosition() - scrollBar.GetMinPosition();
    if (range <= 0)
    {
        return 0.0f;
    }
    return Math::Clamp(static_cast<float>(scrollBar.GetPosition()) / static_cast<float>(range), 0.0f, 1.0f);
}

void PercentageSettingScrollBar::Render(const CursorCoord& position)
{
    ScreenScrollBar::Render(position);
    if (!Settings::IsSetup())
    {
        return;
    }
    const float fraction = GetFraction();
    m_IsWriting = true;
    Settings::SetFloat(m_SettingIndex, fraction);
    m_IsWriting = false;
}

} // namespace Yarv
