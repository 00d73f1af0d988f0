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
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/Support/BrushAnimationSystem.h"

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

bool UserInputActionButton::IsOn(int kind, const Facts& facts)
{
    switch (kind)
    {
        case UserInputActionButtonKind::Research:
            return facts.isSettingOn && facts.hasAvailableResearch;
        case UserInputActionButtonKind::Scuttle:
            return facts.isSettingOn && !facts.isScuttling;
        case UserInputActionButtonKind::ScreenShotMode:
            return facts.isScreenShotMode;
        case UserInputActionButtonKind::ZoomToCursor:
            return facts.isSettingOn && facts.isZoomToCursorActive;
        case UserInputActionButtonKind::GameSpeed:
            return facts.isSettingOn && !facts.isConnectedAsClient;
        default:
            return facts.isSettingOn;
    }
}

int UserInputActionButton::GetAttentionAnimation(int kind, const Facts& facts)
{
    switch (kind)
    {
        case UserInputActionButtonKind::Research:
            return facts.hasQueuedResearch ? BrushAnimationSystem::ResearchButtonOverlay
                                           : BrushAnimationSystem::Invalid;
        case UserInputActionButtonKind::PirateRaid:
            return facts.isPirateRaidLaunching ? BrushAnimationSystem::OpenNPCWindowButtonOverlay
                                               : BrushAnimationSystem::Invalid;
        case UserInputActionButtonKind::PlayerScreen:
            return facts.isPlayerScreenCalling ? BrushAnimationSystem::OpenPlayersWindowButtonOverlay
                                               : BrushAnimationSystem::Invalid;
        case UserInputActionButtonKind::RelationshipsScreen:
            return facts.isRelationshipsScreenCalling ? BrushAnimationSystem::OpenRelationshipWindowButtonOverlay
                                                      : BrushAnimationSystem::Invalid;
        default:
            return BrushAnimationSystem::Invalid;
    }
}

UserInputActionButton::Facts UserInputActionButton::GatherFacts() const
{
    Facts facts;
    facts.isSettingOn = m_SettingIndex < 0 || !Settings::IsSetup() || Settings::GetBool(m_SettingIndex);
    switch (m_Kind)
    {
        case UserInputActionButtonKind::Research:
            if (g_Game.HasGalaxy())
            {
                PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
                const Entity* const pPlayer = players.GetNormalPlayer(players.GetActivePlayerIndex());
                if (const IPlayer* const pResearch = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr)
                {
                    facts.hasAvailableResearch = pResearch->HasAvailableResearch();
                    for (int field = 0; field < ResearchField::Count; ++field)
                    {
                        facts.hasQueuedResearch |=
                            pResearch->GetQueue(static_cast<ResearchField::Enum>(field)).Size() > 0;
                    }
                }
            }
            break;
        case UserInputActionButtonKind::PirateRaid:
            facts.isPirateRaidLaunching = g_Game.HasGalaxy() && g_Game.GetGalaxy().GetPirateRaidSystem().GetState() ==
                                                                    PirateRaidState::WaitingToLaunch;
            break;
        case UserInputActionButtonKind::PlayerScreen:
            // Placeholder: PlayerScreen::IsAnyTabCalling answers here, with the player screen.
            break;
        case UserInputActionButtonKind::RelationshipsScreen:
            // Placeholder: RelationshipsScreen::IsAnyTabCalling answers here, with the relationships screen.
            break;
        case UserInputActionButtonKind::Scuttle:
        {
            const Entity* const pEntity = g_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Scuttlers);
            facts.isScuttling = pEntity != nullptr && pEntity->GetIScuttlePtr()->IsScuttled();
            break;
        }
        case UserInputActionButtonKind::ScreenShotMode:
            facts.isScreenShotMode = Settings::IsSetup() && Settings::IsScreenShotModeOn();
            break;
        case UserInputActionButtonKind::ZoomToCursor:
            // As the camera reads it: Control held turns the setting round.
            facts.isZoomToCursorActive =
                (Settings::IsSetup() && Settings::GetBool(SettingIndex::IsCameraZoomToCursor)) !=
                g_DirectInput.IsCtrlDown();
            break;
        case UserInputActionButtonKind::GameSpeed:
            facts.isConnectedAsClient = g_Game.GetNetworkSystem().GetGameClient().IsConnected();
            break;
        default:
            break;
    }
    return facts;
}

const Brush* UserInputActionButton::GetCurrentBrush() const
{
    return IsOn(m_Kind, GatherFacts()) ? m_OnBrush.GetBrush() : m_OffBrush.GetBrush();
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
    const Facts facts = GatherFacts();
    if (const Brush* const pBrush = IsOn(m_Kind, facts) ? m_OnBrush.GetBrush() : m_OffBrush.GetBrush())
    {
        PaintBrush(pBrush, GetRect());
    }
    const int animation = GetAttentionAnimation(m_Kind, facts);
    if (animation != BrushAnimationSystem::Invalid)
    {
        if (const Brush* const pOverlay = g_Game.GetBrushAnimationSystem().GetCurrentBrush(animation))
        {
            PaintBrush(pOverlay, GetRect());
        }
    }
}

} // namespace Yarv
