#include "Kt/Debug/GameDebugMenu.h"

#include "Engine/Window/Window.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Sound/MusicSystem.h"

#include <initializer_list>

namespace Yarv
{

AIAlwaysAcceptAlliancesDebugMenuItem::~AIAlwaysAcceptAlliancesDebugMenuItem()
{
    if (GetValue())
    {
        PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(false);
    }
}

void AIAlwaysAcceptAlliancesDebugMenuItem::Select(bool isForward)
{
    BoolDebugMenuItem::Select(isForward);
    PlayerDiplomacyAI::SetAlwaysAcceptAlliancesOn(GetValue());
}

GameDebugMenu::GameDebugMenu()
{
    m_Root.SetTakesOpenerAsParent(false);
    for (DebugMenuPage* pPage : {&m_ChangeGalaxy, &m_Overlays, &m_EntityInfo, &m_PlayerInfo, &m_Rendering, &m_Windows,
                                 &m_Camera, &m_UserInput, &m_Sound, &m_Dump, &m_Settings, &m_Network})
    {
        m_Root.AddItem(pPage);
    }
    // Placeholder: the other entries of "Change Galaxy" and "Change AI" ("AI Disabled", "Auto Cast
    // Disabled", "Auto Attack Disabled", the relationship, envoy, quest and taunt actions) join with
    // the developer tools, ahead of this one in key order.
    m_ChangeGalaxy.AddItem(&m_ChangeAI);
    m_ChangeAI.AddItem(&m_AIAlwaysAcceptAlliances);
    // Placeholder: the entries of the other pages (the galaxy, entity, player, rendering, camera,
    // input, dump, settings and network switches and actions) join with the developer tools.
    // Placeholder: "Show Window Overlay", "Show Window Tab Order", "Show FrontEnd Status", "Force
    // Escape Menu Network Status Action" and "Force Show Load Screen" are read by the developer
    // overlay, the front end, the escape menu and the loading screen, with those.
    for (BoolDebugMenuItem* pItem :
         {&m_ShowWindowAreas, &m_ShowWindowStatus, &m_ShowWindowOverlay, &m_ShowWindowTabOrder,
          &m_ShowBrushesUnderCursor, &m_ShowBrushesRendered, &m_ShowFrontEndStatus,
          &m_ForceEscapeMenuNetworkStatusAction, &m_ForceShowLoadScreen})
    {
        m_Windows.AddItem(pItem);
    }
    m_Rendering.AddItem(&m_ShowElevatorConnections);
    m_Camera.AddItem(&m_MinDistanceDisabled);
    m_Camera.AddItem(&m_LockCamera);
    m_UserInput.AddItem(&m_AlternateZInterface);
    for (DebugMenuItem2* pItem : std::initializer_list<DebugMenuItem2*>{
             &m_ShowSounds, &m_ShowMusic, &m_ShowValidMusicTracks, &m_PlayEffectSound, &m_PlayWeaponSound,
             &m_PlayDialogueSound, &m_PlayUISound, &m_PlayMusic, &m_SkipToNextTrack, &m_PlayAnnouncement,
             &m_ChangeActivePlayer, &m_StopAllSounds, &m_PlayStressTest})
    {
        m_Sound.AddItem(pItem);
    }
    SelectPage(&m_Root);
}

DebugTextRender::StringInfoVector* GameDebugMenu::GetBrushesUnderCursorList()
{
    return m_ShowBrushesUnderCursor.GetValue() ? &m_BrushesUnderCursor : nullptr;
}

DebugTextRender::StringInfoVector* GameDebugMenu::GetBrushesRenderedList()
{
    return m_ShowBrushesRendered.GetValue() ? &m_BrushesRendered : nullptr;
}

void GameDebugMenu::ApplyWindowSwitches() const
{
    Window::SetShowWindowAreas(m_ShowWindowAreas.GetValue());
}

void GameDebugMenu::RenderWindowOverlays(const Window& root, const CursorCoord& cursor)
{
    if (m_ShowWindowStatus.GetValue())
    {
        DebugTextRender::StringInfoVector status;
        Window::PrintTree(&root, status, cursor);
        DebugTextRender::RenderList(0, 0, status, DebugTextRender::ALIGN_TOP_LEFT);
    }
    if (m_ShowBrushesRendered.GetValue())
    {
        DebugTextRender::RenderList(0, 100, m_BrushesRendered, DebugTextRender::ALIGN_RIGHT);
    }
    if (m_ShowBrushesUnderCursor.GetValue())
    {
        DebugTextRender::RenderList(0, 0, m_BrushesUnderCursor, DebugTextRender::ALIGN_RIGHT);
    }
    m_BrushesRendered.Clear();
    m_BrushesUnderCursor.Clear();
}

void GameDebugMenu::RenderSoundOverlays() const
{
    m_PlayStressTest.Run();
    if (m_ShowSounds.GetValue())
    {
        DebugTextRender::StringInfoVector lines;
        SoundDebugText::BuildSoundLines(lines);
        DebugTextRender::RenderList(5, 5, lines, DebugTextRender::ALIGN_TOP_LEFT);
    }
    if (m_ShowMusic.GetValue())
    {
        g_MusicSystem.DrawDebugInfo(m_ShowValidMusicTracks.GetValue());
    }
}

} // namespace Yarv
