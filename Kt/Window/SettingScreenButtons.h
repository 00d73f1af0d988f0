#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Kt/Window/ScreenButton.h"

namespace Yarv
{

// A button bound to an integer texture quality setting (0 Low, 1 Medium, 2 High, 3 Highest): it
// shows the current quality's text and icon and steps the quality on a press, up with the primary
// button and down with the second one, wrapping round. A press saves the settings file at once;
// the textures are reloaded only when the owner applies the change.
class TextureQualitySettingButton : public ScreenButton, public ScreenButtonCallback
{
public:
    static constexpr int QUALITY_COUNT = 4;
    static constexpr const wchar_t* QUALITY_NAMES[QUALITY_COUNT] = {L"Low", L"Medium", L"High", L"Highest"};

    struct TextureQualityInfo : public Archivable
    {
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedString<256> text;
        BrushRef icon;
    };

    TextureQualitySettingButton(const wchar_t* name, int settingIndex);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

    int GetSettingIndex() const { return m_SettingIndex; }
    bool IsChanged() const { return m_IsChanged; }
    void MarkChanged() { m_IsChanged = true; }
    // Asks the core to reload every file texture with the new qualities, once per change.
    void ApplyChange();

private:
    // The entry of the current setting; null when the stored value is out of range.
    const TextureQualityInfo* GetCurrentInfo() const;

    int m_SettingIndex;
    FixedArray<TextureQualityInfo, QUALITY_COUNT> m_Infos;
    bool m_IsChanged = false;
};

// Switches screenshot mode (the display settings that hide the interface) on and off; its icon and
// text say which state is on.
class ToggleScreenShotModeButton : public ScreenButton, public ScreenButtonCallback
{
public:
    explicit ToggleScreenShotModeButton(const wchar_t* name);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

private:
    BrushRef m_OnIcon;
    BrushRef m_OffIcon;
    FixedString<256> m_OnText;
    FixedString<256> m_OffText;
};

} // namespace Yarv
