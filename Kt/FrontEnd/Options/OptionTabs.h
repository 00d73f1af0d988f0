#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/PercentageSettingScrollBar.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenCheckBox.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/SettingScreenButtons.h"
#include "Kt/Window/TabWindow.h"

#include <memory>
#include <vector>

namespace Yarv
{

class D3D9;
class MultiSampleTypeList;
class RefreshRateList;
class ResolutionList;
class WindowDefs;

// The look every option tab shares: one check box look, one scroll bar look, and how far the tab's
// controls stand from its top-left corner. The options screen and the escape menu each hold one.
class OptionsScreenSharedDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    ScreenCheckBoxDef screenCheckBoxDef;
    ScreenScrollBarDef screenScrollBarDef;
    Point anchorOffset;
};

// The base of the tabs that edit settings: the controls are children of an anchor window that
// covers the tab moved by the shared "anchorOffset", and lay themselves out inside it. A tab's
// check boxes and scroll bars come from its table of settings (window name, layout key, setting);
// the layout file holds the tab's own keys, its buttons, then one block per check box and per
// scroll bar in table order.
class OptionTabContentWindow : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
{
public:
    struct SettingControlRow
    {
        const wchar_t* windowName;
        const wchar_t* layoutKey;
        int settingIndex;
    };

    OptionTabContentWindow(const wchar_t* name, const wchar_t* layoutName, const OptionsScreenSharedDef& sharedDef);
    ~OptionTabContentWindow() override;

    OptionTabContentWindow(const OptionTabContentWindow&) = delete;
    OptionTabContentWindow& operator=(const OptionTabContentWindow&) = delete;

    const wchar_t* GetLayoutName() const { return m_LayoutName; }
    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);

    void Load(Archive& archive) override;
    void OnRectChanged() override;
    void OnScreenButtonPressed(ScreenButton&, ButtonPressType::Enum) override {}

    Window& GetAnchorWindow() { return m_AnchorWindow; }
    BoolSettingCheckBox* FindCheckBox(int settingIndex);
    PercentageSettingScrollBar* FindScrollBar(int settingIndex);
    int GetCheckBoxCount() const { return static_cast<int>(m_CheckBoxes.size()); }
    BoolSettingCheckBox& GetCheckBox(int index) { return *m_CheckBoxes[static_cast<size_t>(index)]; }

protected:
    void AddCheckBoxes(const SettingControlRow* pRows, int count);
    void AddScrollBars(const SettingControlRow* pRows, int count);
    void AddControl(Window& control) { m_AnchorWindow.AddChild(&control); }
    // Every tab's destructor takes its controls off the anchor before its members go.
    void RemoveControls() { m_AnchorWindow.RemoveAllChildren(); }
    // The tab's keys between its tab keys and its check boxes (its buttons, lists, labels).
    virtual void LoadOwnControls(Archive&) {}
    // The tab's keys after its scroll bars.
    virtual void LoadTrailingControls(Archive&) {}
    const OptionsScreenSharedDef& GetSharedDef() const { return m_SharedDef; }

private:
    const wchar_t* m_LayoutName;
    const OptionsScreenSharedDef& m_SharedDef;
    Window m_AnchorWindow;
    std::vector<const wchar_t*> m_CheckBoxKeys;
    std::vector<std::unique_ptr<BoolSettingCheckBox>> m_CheckBoxes;
    std::vector<const wchar_t*> m_ScrollBarKeys;
    std::vector<std::unique_ptr<PercentageSettingScrollBar>> m_ScrollBars;
};

// Volumes and the sound switches; its reset restores the sound group and saves at once.
class SoundOptionsTabContentWindow : public OptionTabContentWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"SoundOptionsTabContent";

    explicit SoundOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef);
    ~SoundOptionsTabContentWindow() override;

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    ScreenButton& GetResetButton() { return m_ResetButton; }

protected:
    void LoadOwnControls(Archive& archive) override;

private:
    FixedIconAndTextScreenButton m_ResetButton;
};

class VideoOptionsTabContentWindow;

// Asks the player to keep a new display mode. Left unanswered for 15 seconds of real time it falls
// back to the stored mode, so a mode the screen cannot show undoes itself.
class ConfirmVideoChangesDialogWindow : public DialogWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"ConfirmVideoChangesDialog";
    static constexpr double TIME_OUT_SECONDS = 15.0;

    explicit ConfirmVideoChangesDialogWindow(VideoOptionsTabContentWindow& videoTab);
    ~ConfirmVideoChangesDialogWindow() override;

    void SetPreviousIsWindowed(bool isWindowed) { m_PreviousIsWindowed = isWindowed; }
    const wchar_t* GetTitle() const override;
    bool GetIsAcceptButtonEnabled() const override { return true; }
    bool OnAccept() override;
    bool OnCancel() override;
    void OnOpened() override;
    void Load(Archive& archive) override;
    void OnRectChanged() override;
    void Render(const CursorCoord& position) override;

private:
    VideoOptionsTabContentWindow& m_VideoTab;
    FixedString<256> m_TitleText;
    FixedTextScreenLabel m_Label;
    bool m_PreviousIsWindowed = true;
    double m_OpenedTime = 0.0;
};

// The display mode (windowed, resolution, refresh rate, multisampling) and the gamma. The mode takes
// effect only through the apply button and the confirmation dialog; the lists follow the stored
// settings.
class VideoOptionsTabContentWindow : public OptionTabContentWindow, public SettingsCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"VideoOptionsTabContent";

    explicit VideoOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef);
    ~VideoOptionsTabContentWindow() override;

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    void OnSettingChanged(int index) override;
    void OnRectChanged() override;

    // True unless the windowed box and the three lists' picks equal the display in use.
    bool DoesSelectionDiffer() const;
    // Builds the picked mode, applies it and opens the confirmation dialog; nothing when the pick
    // equals the display.
    void ApplyChanges();
    // The dialog's answers.
    void AcceptChanges();
    void CancelChanges(bool previousIsWindowed);

    ScreenButton& GetResetButton() { return m_ResetButton; }
    ScreenButton& GetApplyButton() { return m_ApplyButton; }
    BoolSettingCheckBox& GetIsWindowedCheckBox() { return *FindCheckBox(SettingIndex::VideoIsWindowed); }
    ConfirmVideoChangesDialogWindow& GetConfirmDialog() { return m_ConfirmDialog; }
    ResolutionList* GetResolutionList() { return m_pResolutionList.get(); }
    RefreshRateList* GetRefreshRateList() { return m_pRefreshRateList.get(); }
    MultiSampleTypeList* GetMultiSampleTypeList() { return m_pMultiSampleTypeList.get(); }

protected:
    void LoadOwnControls(Archive& archive) override;

private:
    bool HaveSelections() const;

    D3D9* m_pD3D9;
    Rectangle m_ResolutionListArea;
    Rectangle m_RefreshRateListArea;
    Rectangle m_MultiSampleTypeListArea;
    std::unique_ptr<ResolutionList> m_pResolutionList;
    std::unique_ptr<RefreshRateList> m_pRefreshRateList;
    std::unique_ptr<MultiSampleTypeList> m_pMultiSampleTypeList;
    FixedIconAndTextScreenButton m_ResetButton;
    FixedIconAndTextScreenButton m_ApplyButton;
    FixedTextScreenLabel m_ResolutionListLabel;
    FixedTextScreenLabel m_RefreshRateListLabel;
    FixedTextScreenLabel m_MultiSampleTypeListLabel;
    ConfirmVideoChangesDialogWindow m_ConfirmDialog;
};

// The scene's effects and the texture qualities; its apply button reloads the textures once after
// a quality changed.
class EffectOptionsTabContentWindow : public OptionTabContentWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"EffectOptionsTabContent";
    static constexpr int QUALITY_BUTTON_COUNT = 7;

    explicit EffectOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef);
    ~EffectOptionsTabContentWindow() override;

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    ScreenButton& GetResetButton() { return m_ResetButton; }
    ScreenButton& GetApplyButton() { return m_ApplyButton; }
    TextureQualitySettingButton& GetQualityButton(int index) { return *m_QualityButtons[static_cast<size_t>(index)]; }

protected:
    void LoadOwnControls(Archive& archive) override;
    void LoadTrailingControls(Archive& archive) override;

private:
    FixedIconAndTextScreenButton m_ResetButton;
    FixedIconAndTextScreenButton m_ApplyButton;
    std::vector<std::unique_ptr<TextureQualitySettingButton>> m_QualityButtons;
};

// The interface switches, the camera's handling and screenshot mode.
class UserInterfaceOptionsTabContentWindow : public OptionTabContentWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"UserInterfaceOptionsTabContent";

    explicit UserInterfaceOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef);
    ~UserInterfaceOptionsTabContentWindow() override;

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    ScreenButton& GetResetButton() { return m_ResetButton; }

protected:
    void LoadOwnControls(Archive& archive) override;

private:
    FixedIconAndTextScreenButton m_ResetButton;
    ToggleScreenShotModeButton m_ToggleScreenShotModeButton;
};

// Whether the opening cinematic plays at the next start.
class CinematicOptionsTabContentWindow : public OptionTabContentWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"CinematicOptionsTabContent";

    explicit CinematicOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef);
    ~CinematicOptionsTabContentWindow() override { RemoveControls(); }
};

} // namespace Yarv
