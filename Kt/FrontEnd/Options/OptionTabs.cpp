/*
 * Builds the sound, video, effects, interface and cinematic pages of the options screen from
 * constant tables that tie controls to settings. A shared base turns table rows into check boxes
 * and scroll bars, reads their layout and places them through an anchor window, while a page adds
 * its own buttons and lists. A display mode goes through a trial: the apply button changes the
 * device, a dialog asks the player, and accepting stores the selection, while cancelling or
 * waiting too long rebuilds the mode from the settings. The stored size, refresh rate and
 * multisample type must therefore stay untouched until the player accepts.
 */
#include "Kt/FrontEnd/Options/OptionTabs.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/Window/MultiSampleTypeList.h"
#include "Engine/DirectX/Window/RefreshRateList.h"
#include "Engine/DirectX/Window/ResolutionList.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

#include <iterator>

namespace Yarv
{

namespace
{

using Row = OptionTabContentWindow::SettingControlRow;

// A row ties a control to its setting through a window name, the key of the control's block in the
// layout, and a setting index. Row order is the order in which the controls are created and later
// read. A key has to match the layout data, so renaming one here means renaming it there too.
constexpr Row SOUND_CHECK_BOXES[] = {
    {L"stopSoundsWhenWindowLosesFocusCheckBox", L"stopSoundsWhenWindowLosesFocusCheckBox",
     SettingIndex::SoundStopWhenWindowLosesFocus},
    {L"changeMusicVolumeInBattleCheckBox", L"changeMusicVolumeInBattleCheckBox",
     SettingIndex::ChangeMusicVolumeInBattle},
};

constexpr Row SOUND_SCROLL_BARS[] = {
    {L"musicVolumeScrollBar", L"musicVolumeScrollBar", SettingIndex::SoundMusicVolume},
    {L"effectVolumeScrollBar", L"effectVolumeScrollBar", SettingIndex::SoundEffectVolume},
    {L"dialogueVolumeScrollBar", L"dialogueVolumeScrollBar", SettingIndex::SoundDialogueVolume},
    {L"uiVolumeScrollBar", L"uiVolumeScrollBar", SettingIndex::SoundUIVolume},
};

constexpr Row VIDEO_CHECK_BOXES[] = {
    {L"isWindowedCheckBox", L"isWindowedCheckBox", SettingIndex::VideoIsWindowed},
};

constexpr Row VIDEO_SCROLL_BARS[] = {
    {L"gammaScrollBar", L"gammaScrollBar", SettingIndex::Gamma},
};

constexpr Row EFFECT_CHECK_BOXES[] = {
    {L"showAsteroidsCheckBox", L"showAsteroidsCheckBox", SettingIndex::ShowAsteroids},
    {L"showDustCloudsCheckBox", L"showDustCloudsCheckBox", SettingIndex::ShowDustClouds},
    {L"showElevatorsCheckBox", L"showElevatorsCheckBox", SettingIndex::ShowElevators},
    {L"showPlanetRingsCheckBox", L"showPlanetRingsCheckBox", SettingIndex::ShowPlanetRings},
    {L"showDebrisCheckBox", L"showDebrisCheckBox", SettingIndex::ShowDebris},
    {L"useColoredSkyboxesCheckBox", L"useColoredSkyboxesCheckBox", SettingIndex::UseColoredSkybox},
    {L"useDeepSpaceSkyboxesCheckBox", L"useDeepSpaceSkyboxesCheckBox", SettingIndex::UseDeepSpaceSkybox},
    {L"shakeCameraCheckBox", L"shakeCameraCheckBox", SettingIndex::ShakeCamera},
    {L"isPostProcessSceneEnabledCheckBox", L"isPostProcessSceneEnabledCheckBox",
     SettingIndex::IsPostProcessSceneEnabled},
    {L"isShipBrighteningEnabledCheckBox", L"isShipBrighteningEnabledCheckBox", SettingIndex::IsShipBrighteningEnabled},
    {L"showMeshTeamColorCheckBox", L"showMeshTeamColorCheckBox", SettingIndex::ShowMeshTeamColor},
};

constexpr Row EFFECT_SCROLL_BARS[] = {
    {L"exhaustTrailDetailScrollBar", L"exhaustTrailDetailScrollBar", SettingIndex::ExhaustTrailDetail},
};

// The length comes from the class, so one row too many does not compile. One row too few does
// compile and leaves an empty row at the end, which the constructor would still turn into a
// button. Change the constant and the table together.
constexpr Row EFFECT_QUALITY_BUTTONS[EffectOptionsTabContentWindow::QUALITY_BUTTON_COUNT] = {
    {L"planetColorTextureQualityButton", L"planetColorTextureQualityButton",
     SettingIndex::TextureQualityForPlanetColor},
    {L"shipColorTextureQualityButton", L"shipColorTextureQualityButton", SettingIndex::TextureQualityForShipColor},
    {L"shipDataTextureQualityButton", L"shipDataTextureQualityButton", SettingIndex::TextureQualityForShipData},
    {L"shipBumpTextureQualityButton", L"shipBumpTextureQualityButton", SettingIndex::TextureQualityForShipBump},
    {L"moduleColorTextureQualityButton", L"moduleColorTextureQualityButton",
     SettingIndex::TextureQualityForModuleColor},
    {L"moduleDataTextureQualityButton", L"moduleDataTextureQualityButton", SettingIndex::TextureQualityForModuleData},
    {L"moduleBumpTextureQualityButton", L"moduleBumpTextureQualityButton", SettingIndex::TextureQualityForModuleBump},
};

// The strings are keys, not labels: showGavWellCheckBox belongs to the setting ShowGravWell, and
// respelling it here alone would part the check box from its block in the layout.
constexpr Row USER_INTERFACE_CHECK_BOXES[] = {
    {L"showInfoCardsCheckBox", L"showInfoCardsCheckBox", SettingIndex::ShowInfoCards},
    {L"showGavWellCheckBox", L"showGavWellCheckBox", SettingIndex::ShowGravWell},
    {L"showConnectionsCheckBox", L"showConnectionsCheckBox", SettingIndex::ShowConnections},
    {L"showNamesCheckBox", L"showNamesCheckBox", SettingIndex::ShowNames},
    {L"showTeamColorsCheckBox", L"showTeamColorsCheckBox", SettingIndex::ShowTeamColors},
    {L"showMainViewIconsCheckBox", L"showMainViewIconsCheckBox", SettingIndex::ShowMainViewIcons},
    {L"showMeshPlayerOwnerIconAlwaysCheckBox", L"showMeshPlayerOwnerIconAlwaysCheckBox",
     SettingIndex::ShowMeshPlayerOwnerIconAlways},
    {L"showEmpireWindowAlliesCheckBox", L"showEmpireWindowAlliesCheckBox", SettingIndex::ShowEmpireWindowAllies},
    {L"showEmpireWindowBackdropCheckBox", L"showEmpireWindowBackdropCheckBox", SettingIndex::ShowEmpireWindowBackdrop},
    {L"showEmpireWindowFleetsCheckBox", L"showEmpireWindowFleetsCheckBox", SettingIndex::ShowEmpireWindowFleets},
    {L"alwaysShowEmpireWindowFleetsCheckBox", L"alwaysShowEmpireWindowFleetsCheckBox",
     SettingIndex::AlwaysShowEmpireWindowFleets},
    {L"autoPinPlanetsCheckBox", L"autoPinPlanetsCheckBox", SettingIndex::AutoPinPlanets},
    {L"autoPinCapitalShipsCheckBox", L"autoPinCapitalShipsCheckBox", SettingIndex::AutoPinCapitalShips},
    {L"autoPinFrigatesCheckBox", L"autoPinFrigatesCheckBox", SettingIndex::AutoPinFrigates},
    {L"showCargoShipMainViewIconsCheckBox", L"showCargoShipMainViewIconsCheckBox",
     SettingIndex::ShowCargoShipMainViewIcons},
    {L"showTacticalGridCheckBox", L"showTacticalGridCheckBox", SettingIndex::ShowTacticalGrid},
    {L"alwaysAutoPlaceExtractorsCheckBox", L"alwaysAutoPlaceExtractorsCheckBox",
     SettingIndex::AlwaysAutoPlaceExtractors},
    {L"invertCameraHorizontalRotationCheckBox", L"invertCameraHorizontalRotationCheckBox",
     SettingIndex::InvertCameraHorizontalRotation},
    {L"invertCameraVerticalRotationCheckBox", L"invertCameraVerticalRotationCheckBox",
     SettingIndex::InvertCameraVerticalRotation},
    {L"isCameraZoomToCursorCheckBox", L"isCameraZoomToCursorCheckBox", SettingIndex::IsCameraZoomToCursor},
    {L"isCameraFreeRotateEnabledCheckBox", L"isCameraFreeRotateEnabledCheckBox",
     SettingIndex::IsCameraFreeRotateEnabled},
    {L"enableAutoStrafeCheckBox", L"enableAutoStrafeCheckBox", SettingIndex::EnableAutoStrafe},
    // The one control whose window name differs from its layout key.
    {L"showQuickNPCWindow", L"showQuickNPCWindowCheckBox", SettingIndex::ShowQuickNPCWindow},
};

constexpr Row USER_INTERFACE_SCROLL_BARS[] = {
    {L"zoomSensitivityScrollBar", L"zoomSensitivityScrollBar", SettingIndex::ZoomSensitivity},
};

constexpr Row CINEMATIC_CHECK_BOXES[] = {
    {L"showOpeningCinematicCheckBox", L"showOpeningCinematicCheckBox", SettingIndex::ShowOpeningCinematic},
};

} // namespace

void OptionsScreenSharedDef::Load(Archive& archive)
{
    archive.ReadBlock(L"screenCheckBoxDef", screenCheckBoxDef);
    archive.ReadBlock(L"screenScrollBarDef", screenScrollBarDef);
    archive.ReadIntPair(L"anchorOffset", anchorOffset);
}

void OptionsScreenSharedDef::Save(Archive&) const
{
    // Definitions travel one way, from the layout data into the program, so a call that tries to
    // write them is a programming error.
    ASSERT(false);
}

OptionTabContentWindow::OptionTabContentWindow(const wchar_t* name, const wchar_t* layoutName,
                                               const OptionsScreenSharedDef& sharedDef)
    : FixedIconAndTextTabContentWindow(name), m_LayoutName(layoutName), m_SharedDef(sharedDef),
      m_AnchorWindow(L"anchorWindow")
{
    // The anchor is a frame for placing controls; without this it could take cursor input meant
    // for what lies on the page.
    m_AnchorWindow.SetConsumesCursorInput(false);
    AddChild(&m_AnchorWindow);
}

// The windows are linked by plain pointers, and the check boxes and scroll bars die with this
// class's members. Detaching the anchor's children first, then this window's own, leaves no link
// to a destroyed control.
OptionTabContentWindow::~OptionTabContentWindow()
{
    m_AnchorWindow.RemoveAllChildren();
    RemoveAllChildren();
}

void OptionTabContentWindow::RegisterDefs(WindowDefs& windowDefs)
{
    // The registration refers to this object, so UnregisterDefs has to take it back before the
    // object is destroyed.
    windowDefs.Register(*this, this, m_LayoutName);
}

void OptionTabContentWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(*this);
}

// Each control sits behind a unique_ptr, so the address given to AddControl stays the same when
// the vector grows. Its key goes into a second vector at the same index, and Load relies on that:
// m_CheckBoxKeys[1] names the block for m_CheckBoxes[1]. The two vectors must grow together. A
// further call appends after the rows already there, and a count of 0 adds nothing.
void OptionTabContentWindow::AddCheckBoxes(const SettingControlRow* pRows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_CheckBoxes.push_back(std::make_unique<BoolSettingCheckBox>(pRows[i].windowName, m_SharedDef.screenCheckBoxDef,
                                                                     pRows[i].settingIndex));
        m_CheckBoxKeys.push_back(pRows[i].layoutKey);
        AddControl(*m_CheckBoxes.back());
    }
}

void OptionTabContentWindow::AddScrollBars(const SettingControlRow* pRows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Keeps the same pairing of control and key as the check boxes. Mind the argument order:
        // the definition comes before the name here, the other way round from BoolSettingCheckBox.
        m_ScrollBars.push_back(std::make_unique<PercentageSettingScrollBar>(
            m_SharedDef.screenScrollBarDef, pRows[i].windowName, pRows[i].settingIndex));
        m_ScrollBarKeys.push_back(pRows[i].layoutKey);
        AddControl(*m_ScrollBars.back());
    }
}

// Searches this page's rows from the front, so the first match wins if two rows share a setting.
// The page keeps ownership of the result, and null means that it has no check box for that
// setting.
BoolSettingCheckBox* OptionTabContentWindow::FindCheckBox(int settingIndex)
{
    for (size_t i = 0; i < m_CheckBoxes.size(); ++i)
    {
        if (m_CheckBoxes[i]->GetSettingIndex() == settingIndex)
        {
            return m_CheckBoxes[i].get();
        }
    }
    return nullptr;
}

PercentageSettingScrollBar* OptionTabContentWindow::FindScrollBar(int settingIndex)
{
    for (const std::unique_ptr<PercentageSettingScrollBar>& pScrollBar : m_ScrollBars)
    {
        if (pScrollBar->GetSettingIndex() == settingIndex)
        {
            return pScrollBar.get();
        }
    }
    return nullptr;
}

// Reads in a fixed order: the base window, the page's own controls, the check boxes, the scroll
// bars, then whatever the page keeps for the end, such as the texture quality buttons. A page with
// extra controls overrides one of the two hooks instead of this method, and so keeps the final
// placement step.
void OptionTabContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    LoadOwnControls(archive);
    for (size_t i = 0; i < m_CheckBoxes.size(); ++i)
    {
        archive.ReadBlock(m_CheckBoxKeys[i], *m_CheckBoxes[i]);
    }
    for (size_t i = 0; i < m_ScrollBars.size(); ++i)
    {
        archive.ReadBlock(m_ScrollBarKeys[i], *m_ScrollBars[i]);
    }
    LoadTrailingControls(archive);
    // Placement comes last because it uses values that were just read; the video page's list
    // areas, for example, are filled in by LoadOwnControls.
    OnRectChanged();
}

void OptionTabContentWindow::OnRectChanged()
{
    // With the window's corner at 100, 50 and a shared offset of 10, 20, the anchor's corner lands
    // at 110, 70.
    m_AnchorWindow.SetRect(OffsetArea(GetRect(), m_SharedDef.anchorOffset.x, m_SharedDef.anchorOffset.y));
}

SoundOptionsTabContentWindow::SoundOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef)
    : OptionTabContentWindow(L"SoundOptionsTabContentWindow", LAYOUT_NAME, sharedDef),
      m_ResetButton(L"resetButton", this)
{
    AddControl(m_ResetButton);
    AddCheckBoxes(SOUND_CHECK_BOXES, static_cast<int>(std::size(SOUND_CHECK_BOXES)));
    AddScrollBars(SOUND_SCROLL_BARS, static_cast<int>(std::size(SOUND_SCROLL_BARS)));
}

SoundOptionsTabContentWindow::~SoundOptionsTabContentWindow()
{
    // The reset button is a member of this class and is gone by the time the base destructor runs,
    // so the controls have to be detached here rather than left to the base.
    RemoveControls();
}

void SoundOptionsTabContentWindow::LoadOwnControls(Archive& archive)
{
    archive.ReadBlock(L"resetButton", m_ResetButton);
}

void SoundOptionsTabContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_ResetButton)
    {
        // Restores the sound group alone and writes the file at once, unlike the video page, where
        // the write waits until the options close.
        Settings::SetDefaults(Settings::GROUP_SOUND);
        Settings::Save();
    }
}

// The page builds this dialog as one of its members and passes itself in while still under
// construction, so the reference may be stored here but not yet used.
ConfirmVideoChangesDialogWindow::ConfirmVideoChangesDialogWindow(VideoOptionsTabContentWindow& videoTab)
    : DialogWindow(L"ConfirmVideoChangesDialogWindow", BUTTONS_BOTH), m_VideoTab(videoTab), m_Label(L"label")
{
    AddChild(&m_Label);
}

ConfirmVideoChangesDialogWindow::~ConfirmVideoChangesDialogWindow()
{
    RemoveChild(&m_Label);
}

const wchar_t* ConfirmVideoChangesDialogWindow::GetTitle() const
{
    // The layout supplies a string id rather than the text itself, and the id is looked up again
    // at each call.
    return g_StringSystem.GetString(m_TitleText.GetText());
}

void ConfirmVideoChangesDialogWindow::OnOpened()
{
    // Starts the countdown that Render checks; opening the dialog again starts it afresh.
    m_OpenedTime = g_TimeSystem.GetRealTime();
}

bool ConfirmVideoChangesDialogWindow::OnAccept()
{
    m_VideoTab.AcceptChanges();
    return true;
}

bool ConfirmVideoChangesDialogWindow::OnCancel()
{
    // The page has the lists and the device, so it does the undoing. The dialog contributes the
    // one thing the page can no longer find out after the switch: whether the display was windowed
    // before the trial.
    m_VideoTab.CancelChanges(m_PreviousIsWindowed);
    return true;
}

// Drawing doubles as the timer, so an unreadable display mode goes away without any input. If the
// dialog opened at time 50, the first draw later than 50 + TIME_OUT_SECONDS cancels the trial. The
// IsOpen test keeps a closed dialog from cancelling by its old opening time.
void ConfirmVideoChangesDialogWindow::Render(const CursorCoord& position)
{
    DialogWindow::Render(position);
    if (IsOpen() && g_TimeSystem.GetRealTime() - m_OpenedTime > TIME_OUT_SECONDS)
    {
        LOG(L"Options: the new display mode was not confirmed in %g seconds: the stored mode returns.\n",
            TIME_OUT_SECONDS);
        // OnCancel restores the display mode but does not close the dialog by itself, so a
        // time-out needs both calls.
        OnCancel();
        Close();
    }
}

void ConfirmVideoChangesDialogWindow::Load(Archive& archive)
{
    DialogWindow::Load(archive);
    // The id is written straight into the buffer of m_TitleText, so the limit of 256 must not
    // exceed that buffer's size.
    WindowDefRead::ReadStringId(archive, L"titleText", m_TitleText.GetText(), 256);
    archive.ReadBlock(L"label", m_Label);
    OnRectChanged();
}

void ConfirmVideoChangesDialogWindow::OnRectChanged()
{
    m_Label.SetRect(GetContentArea());
}

// The device pointer is taken once, here, and may be null. The three lists exist together or not
// at all, and just when there was a device, so a test of m_pResolutionList elsewhere answers for
// the other two lists and for m_pD3D9.
VideoOptionsTabContentWindow::VideoOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef)
    : OptionTabContentWindow(L"VideoOptionsTabContentWindow", LAYOUT_NAME, sharedDef), m_pD3D9(g_Core.GetD3D9()),
      m_ResetButton(L"resetButton", this), m_ApplyButton(L"applyChangesButton", this),
      m_ResolutionListLabel(L"resolutionListLabel"), m_RefreshRateListLabel(L"refreshRateListLabel"),
      m_MultiSampleTypeListLabel(L"multiSampleTypeListLabel"), m_ConfirmDialog(*this)
{
    AddControl(m_ResetButton);
    AddControl(m_ApplyButton);
    AddControl(m_ResolutionListLabel);
    AddControl(m_RefreshRateListLabel);
    AddControl(m_MultiSampleTypeListLabel);
    AddCheckBoxes(VIDEO_CHECK_BOXES, static_cast<int>(std::size(VIDEO_CHECK_BOXES)));
    AddScrollBars(VIDEO_SCROLL_BARS, static_cast<int>(std::size(VIDEO_SCROLL_BARS)));
    m_ApplyButton.SetIsWindowEnabledCallback(this);
    // The lists show what the device offers: a game without a device has none to show.
    if (m_pD3D9 != nullptr)
    {
        m_pResolutionList = std::make_unique<ResolutionList>(*m_pD3D9);
        m_pRefreshRateList = std::make_unique<RefreshRateList>(*m_pD3D9);
        m_pMultiSampleTypeList = std::make_unique<MultiSampleTypeList>(*m_pD3D9);
        // The casts give the three entries one type; a braced list of three different pointer
        // types could not be looped over.
        for (VideoOptionList* pList : {static_cast<VideoOptionList*>(m_pResolutionList.get()),
                                       static_cast<VideoOptionList*>(m_pRefreshRateList.get()),
                                       static_cast<VideoOptionList*>(m_pMultiSampleTypeList.get())})
        {
            AddControl(*pList);
            m_pD3D9->AddDeviceChangeCallback(pList);
        }
    }
    // Comes after the lists are made, because a setting announced from now on refills them.
    Settings::AddCallback(this);
}

// Undoes what the constructor set up: the controls, the settings callback and the device
// callbacks. The lists are members and are destroyed right after this body, so a registration left
// behind would point to a dead object.
VideoOptionsTabContentWindow::~VideoOptionsTabContentWindow()
{
    RemoveControls();
    Settings::RemoveCallback(this);
    // The device may have been destroyed or replaced since the constructor stored it. Comparing
    // the two pointers finds that out without touching the old device; if they differ, there is
    // nothing left to unregister from.
    if (m_pD3D9 != nullptr && g_Core.GetD3D9() == m_pD3D9)
    {
        m_pD3D9->RemoveDeviceChangeCallback(m_pResolutionList.get());
        m_pD3D9->RemoveDeviceChangeCallback(m_pRefreshRateList.get());
        m_pD3D9->RemoveDeviceChangeCallback(m_pMultiSampleTypeList.get());
    }
}

void VideoOptionsTabContentWindow::LoadOwnControls(Archive& archive)
{
    // The areas are kept relative to the anchor and are read even when there are no lists to
    // place, so loading takes the same path with or without a device.
    archive.ReadRect(L"resolutionListArea", m_ResolutionListArea);
    archive.ReadRect(L"refreshRateListArea", m_RefreshRateListArea);
    archive.ReadRect(L"multiSampleTypeListArea", m_MultiSampleTypeListArea);
    archive.ReadBlock(L"resetButton", m_ResetButton);
    archive.ReadBlock(L"applyChangesButton", m_ApplyButton);
    archive.ReadBlock(L"resolutionListLabel", m_ResolutionListLabel);
    archive.ReadBlock(L"refreshRateListLabel", m_RefreshRateListLabel);
    archive.ReadBlock(L"multiSampleTypeListLabel", m_MultiSampleTypeListLabel);
}

void VideoOptionsTabContentWindow::OnRectChanged()
{
    // The anchor has to move first, because the list positions below are worked out from its new
    // rectangle.
    OptionTabContentWindow::OnRectChanged();
    if (m_pResolutionList == nullptr)
    {
        return;
    }
    const Rectangle& anchor = GetAnchorWindow().GetRect();
    // Turns an area relative to the anchor into a screen position: with the anchor's corner at
    // 110, 70, an area that starts at 20, 30 starts at 130, 100.
    m_pResolutionList->SetArea(OffsetArea(m_ResolutionListArea, anchor.m_Left, anchor.m_Top));
    m_pRefreshRateList->SetArea(OffsetArea(m_RefreshRateListArea, anchor.m_Left, anchor.m_Top));
    m_pMultiSampleTypeList->SetArea(OffsetArea(m_MultiSampleTypeListArea, anchor.m_Left, anchor.m_Top));
}

// Keeps the lists in step with settings changed elsewhere, such as by a reset to defaults. Changes
// that come without a device, or while the settings are not set up, are ignored. The windowed flag
// is not handled here because no list shows it.
void VideoOptionsTabContentWindow::OnSettingChanged(int index)
{
    if (m_pResolutionList == nullptr || !Settings::IsSetup())
    {
        return;
    }
    switch (index)
    {
        case SettingIndex::VideoRefreshRate:
            m_pRefreshRateList->Fill();
            break;
        case SettingIndex::VideoMultiSampleType:
            m_pMultiSampleTypeList->Fill();
            break;
        // Width and height are two settings but one entry in the list, so a change of either
        // refills it.
        case SettingIndex::VideoFullScreenWidth:
        case SettingIndex::VideoFullScreenHeight:
            m_pResolutionList->Fill();
            break;
        default:
            break;
    }
}

// True when there is a device and each of the three lists has an entry selected. The null test has
// to come first, since the calls after it go through the list pointers.
bool VideoOptionsTabContentWindow::HaveSelections() const
{
    return m_pResolutionList != nullptr && m_pResolutionList->HasSelectedResolution() &&
           m_pRefreshRateList->HasSelectedRefreshRate() && m_pMultiSampleTypeList->HasSelectedMultiSampleType();
}

// Decides whether there is anything to apply; without a full selection the answer is no. The size
// and refresh rate are compared with the stored settings, but the windowed flag and multisample
// type with what the device uses now. The flag needs this because its check box stores it at once,
// so the setting already has the new value. Ticking the box in full screen gives true against the
// device's false, and so counts as a difference even if the lists are unchanged.
bool VideoOptionsTabContentWindow::DoesSelectionDiffer() const
{
    if (!HaveSelections())
    {
        return false;
    }
    const D3D9DeviceSettings& applied = m_pD3D9->GetDeviceSettings();
    return Settings::GetBool(SettingIndex::VideoIsWindowed) != m_pD3D9->GetCurrentDisplaySettings().isWindowed ||
           m_pResolutionList->GetSelectedWidth() != Settings::GetInt(SettingIndex::VideoFullScreenWidth) ||
           m_pResolutionList->GetSelectedHeight() != Settings::GetInt(SettingIndex::VideoFullScreenHeight) ||
           m_pRefreshRateList->GetSelectedRefreshRate() != Settings::GetInt(SettingIndex::VideoRefreshRate) ||
           m_pMultiSampleTypeList->GetSelectedMultiSampleType() != applied.presentParameters.multiSampleType;
}

bool VideoOptionsTabContentWindow::IsWindowEnabled(const Window* pChild) const
{
    // Reached through the callback set in the constructor; the button is available just while
    // ApplyChanges would have something to do.
    if (pChild == &m_ApplyButton)
    {
        return HaveSelections() && DoesSelectionDiffer();
    }
    return true;
}

void VideoOptionsTabContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_ResetButton)
    {
        // The file is written when the options close; the display keeps its mode until applied. The
        // lists pick the defaults even where a value did not change (and so was not announced).
        Settings::SetDefaults(Settings::GROUP_VIDEO);
        if (m_pResolutionList != nullptr)
        {
            m_pResolutionList->Fill();
            m_pRefreshRateList->Fill();
            m_pMultiSampleTypeList->Fill();
        }
    }
    else if (&button == &m_ApplyButton)
    {
        ApplyChanges();
    }
}

// Starts the trial of the selected mode without storing it. The first test also covers a game
// without a device, because no lists means no difference, so m_pD3D9 can be used freely below it.
void VideoOptionsTabContentWindow::ApplyChanges()
{
    if (!DoesSelectionDiffer())
    {
        return;
    }
    const bool isWindowedNow = m_pD3D9->GetCurrentDisplaySettings().isWindowed;
    // Has to be noted before ChangeDeviceSettings, while the device still reports the old mode.
    // The setting cannot serve here, as the check box has already overwritten it.
    m_ConfirmDialog.SetPreviousIsWindowed(isWindowedNow);
    if (isWindowedNow)
    {
        // Taken while the display is still windowed: after a switch to full screen the client area
        // would no longer show the size of the player's window.
        g_Core.UpdateWindowSizeFromClientArea();
    }
    D3D9DeviceRequest request;
    // Fills the request from the stored settings first, then the selection replaces the fields
    // under trial. In the other order the stored values would overwrite the selection.
    g_Core.BuildVideoSettings(request);
    request.isWindowed = Settings::GetBool(SettingIndex::VideoIsWindowed);
    request.fullScreenWidth = m_pResolutionList->GetSelectedWidth();
    request.fullScreenHeight = m_pResolutionList->GetSelectedHeight();
    request.refreshRate = m_pRefreshRateList->GetSelectedRefreshRate();
    request.multiSampleType = m_pMultiSampleTypeList->GetSelectedMultiSampleType();
    LOG(L"Options: trying the display mode %d x %d at %d Hz, %s, multisample type %d.\n", request.fullScreenWidth,
        request.fullScreenHeight, request.refreshRate, request.isWindowed ? L"windowed" : L"full screen",
        request.multiSampleType);
    m_pD3D9->ChangeDeviceSettings(request);
    m_ConfirmDialog.Open();
}

// Makes the trial permanent by storing what the lists have selected. The selections are tested
// again because the lists also listen for device changes, and the device was changed since the
// apply button was pressed.
void VideoOptionsTabContentWindow::AcceptChanges()
{
    if (HaveSelections())
    {
        // Read whole before storing: each store makes its list pick again from the settings.
        const int width = m_pResolutionList->GetSelectedWidth();
        const int height = m_pResolutionList->GetSelectedHeight();
        const int refreshRate = m_pRefreshRateList->GetSelectedRefreshRate();
        const int multiSampleType = m_pMultiSampleTypeList->GetSelectedMultiSampleType();
        // The windowed flag was stored by its check box already.
        Settings::SetInt(SettingIndex::VideoFullScreenWidth, width);
        Settings::SetInt(SettingIndex::VideoFullScreenHeight, height);
        Settings::SetInt(SettingIndex::VideoRefreshRate, refreshRate);
        Settings::SetInt(SettingIndex::VideoMultiSampleType, multiSampleType);
    }
    // Runs even without a full selection, so that the windowed flag set by the check box still
    // reaches the file.
    Settings::Save();
}

// Goes back to the mode from before the trial. The size, refresh rate and multisample type were
// not stored during the trial, so the settings still describe the old mode; the windowed flag is
// the exception and is put back first.
void VideoOptionsTabContentWindow::CancelChanges(bool previousIsWindowed)
{
    // In full screen, ticking the windowed box stores true while previousIsWindowed is false, so
    // false is written back. If the flag was not part of the change, the file is left alone.
    if (Settings::GetBool(SettingIndex::VideoIsWindowed) != previousIsWindowed)
    {
        Settings::SetBool(SettingIndex::VideoIsWindowed, previousIsWindowed);
        Settings::Save();
    }
    if (m_pD3D9 == nullptr)
    {
        return;
    }
    D3D9DeviceRequest request;
    // Must follow the restored flag, because the request is built from the settings; built
    // earlier, it would ask for the windowed state that was just rejected.
    g_Core.BuildVideoSettings(request);
    m_pD3D9->ChangeDeviceSettings(request);
    // The lists pick the stored values again.
    m_pResolutionList->Fill();
    m_pRefreshRateList->Fill();
    m_pMultiSampleTypeList->Fill();
}

EffectOptionsTabContentWindow::EffectOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef)
    : OptionTabContentWindow(L"EffectOptionsTabContentWindow", LAYOUT_NAME, sharedDef),
      m_ResetButton(L"resetButton", this), m_ApplyButton(L"applyChangesButton", this)
{
    AddControl(m_ResetButton);
    AddControl(m_ApplyButton);
    AddCheckBoxes(EFFECT_CHECK_BOXES, static_cast<int>(std::size(EFFECT_CHECK_BOXES)));
    AddScrollBars(EFFECT_SCROLL_BARS, static_cast<int>(std::size(EFFECT_SCROLL_BARS)));
    // Creates the buttons in table order, which LoadTrailingControls counts on when it uses one
    // index for both the table and the buttons.
    for (const Row& row : EFFECT_QUALITY_BUTTONS)
    {
        m_QualityButtons.push_back(std::make_unique<TextureQualitySettingButton>(row.windowName, row.settingIndex));
        AddControl(*m_QualityButtons.back());
    }
    // Without this the apply button would not ask this page whether any texture quality is waiting
    // to be applied.
    m_ApplyButton.SetIsWindowEnabledCallback(this);
}

EffectOptionsTabContentWindow::~EffectOptionsTabContentWindow()
{
    RemoveControls();
}

void EffectOptionsTabContentWindow::LoadOwnControls(Archive& archive)
{
    archive.ReadBlock(L"resetButton", m_ResetButton);
    archive.ReadBlock(L"applyChangesButton", m_ApplyButton);
}

// Runs after the shared rows have been read. Button i takes its key from table row i, so the
// buttons must not be reordered or removed after construction.
void EffectOptionsTabContentWindow::LoadTrailingControls(Archive& archive)
{
    for (size_t i = 0; i < m_QualityButtons.size(); ++i)
    {
        archive.ReadBlock(EFFECT_QUALITY_BUTTONS[i].layoutKey, *m_QualityButtons[i]);
    }
}

// The apply button is available as soon as one quality button reports a change; the other controls
// are not restricted.
bool EffectOptionsTabContentWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild != &m_ApplyButton)
    {
        return true;
    }
    for (const std::unique_ptr<TextureQualitySettingButton>& pButton : m_QualityButtons)
    {
        if (pButton->IsChanged())
        {
            return true;
        }
    }
    return false;
}

void EffectOptionsTabContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_ResetButton)
    {
        Settings::SetDefaults(Settings::GROUP_EFFECTS);
        Settings::Save();
        // The defaults are now stored but not yet applied to the textures. Marking the quality
        // buttons, even those whose value stayed the same, makes the apply button available for
        // that second step.
        for (const std::unique_ptr<TextureQualitySettingButton>& pButton : m_QualityButtons)
        {
            pButton->MarkChanged();
        }
    }
    else if (&button == &m_ApplyButton)
    {
        // Goes through the whole set and leaves it to each button to deal with its own change.
        for (const std::unique_ptr<TextureQualitySettingButton>& pButton : m_QualityButtons)
        {
            pButton->ApplyChange();
        }
    }
}

UserInterfaceOptionsTabContentWindow::UserInterfaceOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef)
    : OptionTabContentWindow(L"UserInterfaceOptionsTabContentWindow", LAYOUT_NAME, sharedDef),
      m_ResetButton(L"resetButton", this), m_ToggleScreenShotModeButton(L"toggleScreenShotModeButton")
{
    AddControl(m_ResetButton);
    AddControl(m_ToggleScreenShotModeButton);
    AddCheckBoxes(USER_INTERFACE_CHECK_BOXES, static_cast<int>(std::size(USER_INTERFACE_CHECK_BOXES)));
    AddScrollBars(USER_INTERFACE_SCROLL_BARS, static_cast<int>(std::size(USER_INTERFACE_SCROLL_BARS)));
}

UserInterfaceOptionsTabContentWindow::~UserInterfaceOptionsTabContentWindow()
{
    // Both buttons belong to this class, so they have to leave the page before they are destroyed,
    // ahead of the base destructor.
    RemoveControls();
}

void UserInterfaceOptionsTabContentWindow::LoadOwnControls(Archive& archive)
{
    archive.ReadBlock(L"resetButton", m_ResetButton);
    archive.ReadBlock(L"toggleScreenShotModeButton", m_ToggleScreenShotModeButton);
}

void UserInterfaceOptionsTabContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_ResetButton)
    {
        // Resets the whole interface group, which is wider than the check boxes suggest: the zoom
        // sensitivity on this page is a scroll bar.
        Settings::SetDefaults(Settings::GROUP_USER_INTERFACE);
        Settings::Save();
    }
}

// This page adds no controls of its own type: its check box comes from the table and is owned,
// loaded and detached by the base class, so no loading hook is needed here.
CinematicOptionsTabContentWindow::CinematicOptionsTabContentWindow(const OptionsScreenSharedDef& sharedDef)
    : OptionTabContentWindow(L"CinematicOptionsTabContentWindow", LAYOUT_NAME, sharedDef)
{
    AddCheckBoxes(CINEMATIC_CHECK_BOXES, static_cast<int>(std::size(CINEMATIC_CHECK_BOXES)));
}

} // namespace Yarv
