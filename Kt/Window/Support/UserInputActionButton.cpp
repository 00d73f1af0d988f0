#include "Kt/Window/Support/UserInputActionButton.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"

namespace Yarv
{

UserInputActionButton::UserInputActionButton(UserInputID::Enum action, int settingIndex)
    : ScreenWindow(L"UserInputActionButton"), m_Action(action), m_SettingIndex(settingIndex)
{
}

void UserInputActionButton::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadSingleLine(L"onBrush", m_OnBrush);
    archive.ReadSingleLine(L"offBrush", m_OffBrush);
}

void UserInputActionButton::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

bool UserInputActionButton::IsOn(int kind, bool isSettingOn, bool isScuttling, bool isConnectedAsClient,
                                 bool isScreenShotMode)
{
    switch (kind)
    {
        case UserInputActionButtonKind::Scuttle:
            return isSettingOn && !isScuttling;
        case UserInputActionButtonKind::ScreenShotMode:
            return isScreenShotMode;
        case UserInputActionButtonKind::GameSpeed:
            return isSettingOn && !isConnectedAsClient;
        default:
            // Placeholder: the research flag of kind 1 (a subject can be upgraded or lacks only its
            // price) chooses here, with the research component's flag.
            return isSettingOn;
    }
}

const Brush* UserInputActionButton::GetCurrentBrush() const
{
    bool isSettingOn = m_SettingIndex < 0 || !Settings::IsSetup() || Settings::GetBool(m_SettingIndex);
    if (m_Kind == UserInputActionButtonKind::ZoomToCursor && g_DirectInput.IsCtrlDown())
    {
        // Control held turns zoom to cursor the other way, as the camera does.
        isSettingOn = !isSettingOn;
    }
    bool isScuttling = false;
    if (m_Kind == UserInputActionButtonKind::Scuttle)
    {
        const Entity* const pEntity = g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Scuttlers);
        isScuttling = pEntity != nullptr && pEntity->GetIScuttlePtr()->IsScuttled();
    }
    const bool isConnectedAsClient =
        m_Kind == UserInputActionButtonKind::GameSpeed && g_Game.GetNetworkSystem().GetGameClient().IsConnected();
    const bool isScreenShotMode =
        m_Kind == UserInputActionButtonKind::ScreenShotMode && Settings::IsSetup() && Settings::IsScreenShotModeOn();
    return IsOn(m_Kind, isSettingOn, isScuttling, isConnectedAsClient, isScreenShotMode) ? m_OnBrush.GetBrush()
                                                                                         : m_OffBrush.GetBrush();
}

bool UserInputActionButton::OnCursorUp(const CursorCoord&, int)
{
    g_UserActionSystem.Perform(m_Action, false);
    return true;
}

bool UserInputActionButton::OnCursorQuery(const CursorCoord&)
{
    g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(m_Action, -1));
    return true;
}

void UserInputActionButton::Render(const CursorCoord&)
{
    if (const Brush* const pBrush = GetCurrentBrush())
    {
        PaintBrush(pBrush, GetRect());
    }
    // Placeholder: the attention overlays of kinds 1, 2, 3 and 8 pulse here, with the brush
    // animations and the research, NPC, player and relationships screens.
}

} // namespace Yarv
