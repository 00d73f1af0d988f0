#include "Engine/Core/Settings.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Window/Support/HUD.h"

namespace Yarv
{

namespace
{

struct ViewToggle
{
    UserInputID::Enum id;
    SettingIndex::Type setting;
};

// The camera reads its free rotation and zoom-to-cursor settings every frame, so flipping them is
// all it needs.
constexpr ViewToggle VIEW_TOGGLES[] = {
    {UserInputID::ActionCameraToggleFreeLook, SettingIndex::IsCameraFreeRotateEnabled},
    {UserInputID::ActionCameraToggleZoomToCursor, SettingIndex::IsCameraZoomToCursor},
    {UserInputID::ActionToggleShowInfoCards, SettingIndex::ShowInfoCards},
    {UserInputID::ActionToggleIsAutoPlaceModuleActive, SettingIndex::IsAutoPlaceModuleActive},
    {UserInputID::ActionToggleShowConnections, SettingIndex::ShowConnections},
    {UserInputID::ActionToggleShowNames, SettingIndex::ShowNames},
    {UserInputID::ActionToggleEmpireWindowStacked, SettingIndex::IsEmpireWindowStacked},
    {UserInputID::ActionToggleShowMainViewIcons, SettingIndex::ShowMainViewIcons},
    {UserInputID::ActionToggleTeamColors, SettingIndex::ShowTeamColors},
};

const ViewToggle* FindViewToggle(UserInputID::Enum id)
{
    for (const ViewToggle& toggle : VIEW_TOGGLES)
    {
        if (toggle.id == id)
        {
            return &toggle;
        }
    }
    return nullptr;
}

} // namespace

bool UserActionSystem::IsViewToggle(UserInputID::Enum id)
{
    return FindViewToggle(id) != nullptr;
}

bool UserActionSystem::PerformViewToggle(UserInputID::Enum id)
{
    const ViewToggle* const pToggle = FindViewToggle(id);
    if (pToggle == nullptr)
    {
        return false;
    }
    if (!Settings::IsSetup())
    {
        return true;
    }
    Settings::ToggleBool(pToggle->setting);
    // A view choice outlives the game: it is kept at once, not only at a clean exit.
    Settings::Save();
    if (id == UserInputID::ActionToggleIsAutoPlaceModuleActive)
    {
        // Its placement buttons change.
        g_HUD.RebuildActionGrid();
    }
    return true;
}

} // namespace Yarv
