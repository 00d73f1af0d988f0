/*
 * Two buttons that show and change a setting without keeping a copy of it: text and icon are
 * looked up through Settings at each call, so a change made elsewhere shows as well. Each button
 * is its own press callback. The quality button stores the new setting at the press but only marks
 * that something changed; the textures are reloaded when ApplyChange is called.
 */
#include "Kt/Window/SettingScreenButtons.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

void TextureQualitySettingButton::TextureQualityInfo::Load(Archive& archive)
{
    WindowDefRead::ReadStringId(archive, L"text", text.GetText(), 256);
    archive.ReadSingleLine(L"icon", icon);
}

void TextureQualitySettingButton::TextureQualityInfo::Save(Archive&) const
{
    ASSERT(false);
}

TextureQualitySettingButton::TextureQualitySettingButton(const wchar_t* name, int settingIndex)
    : ScreenButton(name, nullptr), m_SettingIndex(settingIndex)
{
    SetCallback(this);
}

void TextureQualitySettingButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    // The setting's value is the index into m_Infos, so QUALITY_NAMES has to stand in the order of
    // those values.
    for (int i = 0; i < QUALITY_COUNT; ++i)
    {
        wchar_t key[64];
        String::Format(key, L"textureQualityInfo-%s", QUALITY_NAMES[i]);
        archive.ReadBlock(key, m_Infos[i]);
    }
}

void TextureQualitySettingButton::Save(Archive&) const
{
    ASSERT(false);
}

const TextureQualitySettingButton::TextureQualityInfo* TextureQualitySettingButton::GetCurrentInfo() const
{
    const int quality = Settings::GetInt(m_SettingIndex);
    // A stored value out of range has no info; GetText and GetIcon then return null.
    return quality >= 0 && quality < QUALITY_COUNT ? &m_Infos[quality] : nullptr;
}

const wchar_t* TextureQualitySettingButton::GetText() const
{
    const TextureQualityInfo* pInfo = GetCurrentInfo();
    return pInfo != nullptr ? g_StringSystem.GetString(pInfo->text) : nullptr;
}

const Brush* TextureQualitySettingButton::GetIcon() const
{
    const TextureQualityInfo* pInfo = GetCurrentInfo();
    return pInfo != nullptr ? pInfo->icon.GetBrush() : nullptr;
}

void TextureQualitySettingButton::OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum pressType)
{
    // CURSOR_BUTTON_1 steps down and any other press steps up, going round at the ends: from 0, a
    // step of -1 gives QUALITY_COUNT - 1.
    const int step = pressType == ButtonPressType::CURSOR_BUTTON_1 ? -1 : 1;
    const int quality = Math::Wrap(Settings::GetInt(m_SettingIndex) + step, 0, QUALITY_COUNT - 1);
    Settings::SetInt(m_SettingIndex, quality);
    Settings::Save();
    m_IsChanged = true;
}

void TextureQualitySettingButton::ApplyChange()
{
    // Several presses before this call lead to one reload. The flag says that a press came, not
    // that the quality differs, so a full round back to the old value still reloads.
    if (!m_IsChanged)
    {
        return;
    }
    m_IsChanged = false;
    g_Core.RequestTextureReload();
}

ToggleScreenShotModeButton::ToggleScreenShotModeButton(const wchar_t* name) : ScreenButton(name, nullptr)
{
    SetCallback(this);
}

void ToggleScreenShotModeButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    archive.ReadSingleLine(L"onIcon", m_OnIcon);
    archive.ReadSingleLine(L"offIcon", m_OffIcon);
    WindowDefRead::ReadStringId(archive, L"onText", m_OnText.GetText(), 256);
    WindowDefRead::ReadStringId(archive, L"offText", m_OffText.GetText(), 256);
}

void ToggleScreenShotModeButton::Save(Archive&) const
{
    ASSERT(false);
}

const wchar_t* ToggleScreenShotModeButton::GetText() const
{
    return g_StringSystem.GetString(Settings::IsScreenShotModeOn() ? m_OnText : m_OffText);
}

const Brush* ToggleScreenShotModeButton::GetIcon() const
{
    return Settings::IsScreenShotModeOn() ? m_OnIcon.GetBrush() : m_OffIcon.GetBrush();
}

void ToggleScreenShotModeButton::OnScreenButtonPressed(ScreenButton& screenButton, ButtonPressType::Enum)
{
    // The constructor made the button its own callback, so no other button is expected here. The
    // press type does not matter: each press toggles.
    ASSERT_TEXT(&screenButton == this, L"screenButton == this");
    Settings::ToggleScreenShotMode();
}

} // namespace Yarv
