#pragma once

#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/CursorCoord.h"
#include "Kt/Debug/SoundDebugMenu.h"

namespace Yarv
{

class Window;

// "AI Always Accept Alliances": while on, the computer players accept every pact they are asked to
// decide on, run their treaty pass on every update and break none.
class AIAlwaysAcceptAlliancesDebugMenuItem : public BoolDebugMenuItem
{
public:
    AIAlwaysAcceptAlliancesDebugMenuItem() : BoolDebugMenuItem(L"AI Always Accept Alliances") {}
    ~AIAlwaysAcceptAlliancesDebugMenuItem() override;
    AIAlwaysAcceptAlliancesDebugMenuItem(const AIAlwaysAcceptAlliancesDebugMenuItem&) = delete;
    AIAlwaysAcceptAlliancesDebugMenuItem& operator=(const AIAlwaysAcceptAlliancesDebugMenuItem&) = delete;

    void Select(bool isForward) override;
};

// The game's developer menu: a tree of pages over the game, opened with "ToggleDebugMenu" and
// driven by one character per entry. It holds the developer switches that other parts of the
// game read, and draws the window toolkit's developer read-outs that its "Windows" page turns on.
class GameDebugMenu : public DebugMenu2
{
public:
    GameDebugMenu();

    DebugMenuPage& GetRootPage() { return m_Root; }
    DebugMenuPage& GetWindowsPage() { return m_Windows; }
    DebugMenuPage& GetSoundPage() { return m_Sound; }
    DebugMenuPage& GetChangeAIPage() { return m_ChangeAI; }

    // "Windows" page, in key order a to i.
    BoolDebugMenuItem m_ShowWindowAreas{L"Show Window Areas"};
    BoolDebugMenuItem m_ShowWindowStatus{L"Show Window Status"};
    BoolDebugMenuItem m_ShowWindowOverlay{L"Show Window Overlay"};
    BoolDebugMenuItem m_ShowWindowTabOrder{L"Show Window Tab Order"};
    BoolDebugMenuItem m_ShowBrushesUnderCursor{L"Show Brushes Under Cursor"};
    BoolDebugMenuItem m_ShowBrushesRendered{L"Show Brushes Rendered"};
    BoolDebugMenuItem m_ShowFrontEndStatus{L"Show FrontEnd Status"};
    BoolDebugMenuItem m_ForceEscapeMenuNetworkStatusAction{L"Force Escape Menu Network Status Action"};
    BoolDebugMenuItem m_ForceShowLoadScreen{L"Force Show Load Screen"};

    // "Rendering" page: white lines along the links of the planets' elevators.
    BoolDebugMenuItem m_ShowElevatorConnections{L"Show Elevator Connections"};

    // "Camera" page: the camera may come as close as 1 to what it looks at, and the camera keeps
    // still (its rates still follow the input).
    BoolDebugMenuItem m_MinDistanceDisabled{L"MinDistance Disabled"};
    BoolDebugMenuItem m_LockCamera{L"LockCamera"};

    // "User Input" page: a raised plane shows through its cuts of the well's rings.
    BoolDebugMenuItem m_AlternateZInterface{L"Alternate Z Interface"};

    // "Change AI" page, under "Change Galaxy".
    AIAlwaysAcceptAlliancesDebugMenuItem m_AIAlwaysAcceptAlliances;

    // "Sound" page, in key order a to m.
    BoolDebugMenuItem m_ShowSounds{L"Show Sounds"};
    BoolDebugMenuItem m_ShowMusic{L"Show Music"};
    BoolDebugMenuItem m_ShowValidMusicTracks{L"Show valid music tracks"};
    PlaySoundDebugMenuPage m_PlayEffectSound{*this, L"Play Effect Sound", SoundDebugMenuKind::Effect};
    PlaySoundDebugMenuPage m_PlayWeaponSound{*this, L"Play Weapon Sound", SoundDebugMenuKind::Weapon};
    PlaySoundDebugMenuPage m_PlayDialogueSound{*this, L"Play Dialogue Sound", SoundDebugMenuKind::Dialogue};
    PlaySoundDebugMenuPage m_PlayUISound{*this, L"Play UI Sound", SoundDebugMenuKind::Interface};
    PlaySoundDebugMenuPage m_PlayMusic{*this, L"Play music", SoundDebugMenuKind::Music};
    SkipMusicTrackDebugMenuItem m_SkipToNextTrack;
    PlayAnnouncementDebugMenuItem m_PlayAnnouncement;
    ChangeActivePlayerDebugMenuItem m_ChangeActivePlayer;
    StopAllSoundsDebugMenuItem m_StopAllSounds;
    PlaySoundStressTestDebugMenuItem m_PlayStressTest;

    // The lists the window painter fills during a pass while their switches are on; null while off.
    DebugTextRender::StringInfoVector* GetBrushesUnderCursorList();
    DebugTextRender::StringInfoVector* GetBrushesRenderedList();
    // Before the interface pass: the windows' outlines follow their switch.
    void ApplyWindowSwitches() const;
    // After the interface pass, in a drawn frame: the window tree's status and the brush lists
    // (which are emptied), at the top left and against the right edge.
    void RenderWindowOverlays(const Window& root, const CursorCoord& cursor);
    // In a drawn frame: the audio statistics and the sounds being played while "Show Sounds" is on,
    // the music system's read-out while "Show Music" is on (with the tracks a pick would choose
    // among while "Show valid music tracks" is on too), and a turn of the stress test while it runs.
    void RenderSoundOverlays() const;

private:
    DebugMenuPage m_Root{*this, L"Root"};
    DebugMenuPage m_ChangeGalaxy{*this, L"Change Galaxy"};
    DebugMenuPage m_ChangeAI{*this, L"Change AI"};
    DebugMenuPage m_Overlays{*this, L"Overlays"};
    DebugMenuPage m_EntityInfo{*this, L"Entity Info"};
    DebugMenuPage m_PlayerInfo{*this, L"Player Info"};
    DebugMenuPage m_Rendering{*this, L"Rendering"};
    DebugMenuPage m_Windows{*this, L"Windows"};
    DebugMenuPage m_Camera{*this, L"Camera"};
    DebugMenuPage m_UserInput{*this, L"User Input"};
    DebugMenuPage m_Sound{*this, L"Sound"};
    DebugMenuPage m_Dump{*this, L"Dump"};
    DebugMenuPage m_Settings{*this, L"Settings"};
    DebugMenuPage m_Network{*this, L"Network"};

    DebugTextRender::StringInfoVector m_BrushesUnderCursor;
    DebugTextRender::StringInfoVector m_BrushesRendered;
};

} // namespace Yarv
