#pragma once

#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/CursorCoord.h"
#include "Kt/Debug/SoundDebugMenu.h"
#include "Kt/Galaxy/SimulationSwitches.h"

namespace Yarv
{

class IPlayer;
class PlayerSystem;
class Selection;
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

// "AI Disabled": while on, the computer players' update does nothing; they drop their missions and
// leave their ships to themselves.
class AIDisabledDebugMenuItem : public BoolDebugMenuItem
{
public:
    AIDisabledDebugMenuItem() : BoolDebugMenuItem(L"AI Disabled") {}
    ~AIDisabledDebugMenuItem() override;
    AIDisabledDebugMenuItem(const AIDisabledDebugMenuItem&) = delete;
    AIDisabledDebugMenuItem& operator=(const AIDisabledDebugMenuItem&) = delete;

    void Select(bool isForward) override;
};

// "Auto Cast Disabled": while on, no ability is cast automatically, a computer player's neither.
class AutoCastDisabledDebugMenuItem : public BoolDebugMenuItem
{
public:
    AutoCastDisabledDebugMenuItem() : BoolDebugMenuItem(L"Auto Cast Disabled") {}
    ~AutoCastDisabledDebugMenuItem() override;
    AutoCastDisabledDebugMenuItem(const AutoCastDisabledDebugMenuItem&) = delete;
    AutoCastDisabledDebugMenuItem& operator=(const AutoCastDisabledDebugMenuItem&) = delete;

    void Select(bool isForward) override;
};

// A switch of the running galaxy (saved with the game): "Damage Disabled", "Weapons Disabled",
// "Auto Attack Disabled". The entry shows the galaxy's switch; without a galaxy it does nothing.
class SimulationSwitchDebugMenuItem : public BoolDebugMenuItem
{
public:
    explicit SimulationSwitchDebugMenuItem(SimulationSwitches::Switch which)
        : BoolDebugMenuItem(SimulationSwitches::GetName(which)), m_Switch(which)
    {
    }

    void Select(bool isForward) override;
    void Update() override;
    // Flips the galaxy's switch.
    void Apply(SimulationSwitches& switches);

private:
    SimulationSwitches::Switch m_Switch;
};

// "Auto Attack Disabled": while on, nothing attacks on its own.
class AutoAttackDisabledDebugMenuItem : public SimulationSwitchDebugMenuItem
{
public:
    AutoAttackDisabledDebugMenuItem() : SimulationSwitchDebugMenuItem(SimulationSwitches::Switch::AutoAttackDisabled) {}
};

// A switch of the "Overrides" page that the simulation reads by its menu name
// (PlanetContext::IsDeveloperToggleOn): "Hyperspace Disabled", "Instant Build Times", "Instant
// Ability Cooldowns", "No Slot Restrictions", "Infinite AntiMatter", "Max Planet Population". The
// entry shows the switch as it stands: a new game clears "No Slot Restrictions".
class DeveloperToggleDebugMenuItem : public BoolDebugMenuItem
{
public:
    explicit DeveloperToggleDebugMenuItem(const wchar_t* label) : BoolDebugMenuItem(label) {}
    ~DeveloperToggleDebugMenuItem() override;
    DeveloperToggleDebugMenuItem(const DeveloperToggleDebugMenuItem&) = delete;
    DeveloperToggleDebugMenuItem& operator=(const DeveloperToggleDebugMenuItem&) = delete;

    void Select(bool isForward) override;
    void Update() override;
};

// "All Entities Detected": while on, the sensor system counts every entity as detected by every
// player. Each use also marks every gravity well of the running galaxy detected for the ten seats.
class ForceAllEntitiesDetectedDebugMenuItem : public DeveloperToggleDebugMenuItem
{
public:
    ForceAllEntitiesDetectedDebugMenuItem() : DeveloperToggleDebugMenuItem(L"All Entities Detected") {}

    void Select(bool isForward) override;
};

// "Give Relationship" (amount 0.1) and "Take Relationship" (-0.1): every other player in the game
// comes to think that much better (worse) of the local player, through its diplomatic actions; the
// Left arrow key turns the sign round.
class AIChangeRelationshipDebugMenuItem : public DebugMenuItem2
{
public:
    AIChangeRelationshipDebugMenuItem(const wchar_t* name, float amount) : DebugMenuItem2(name), m_Amount(amount) {}

    void Select(bool isForward) override;
    // What Select does, in the game of the players.
    void Apply(PlayerSystem& players, bool isForward) const;

private:
    float m_Amount;
};

// "Give Envoy Bonus": the local player and every other player in the game each add 0.5 (-0.5 with the
// Left arrow key) to their envoy regard of the other.
class AIGiveEnvoyBonusDebugMenuItem : public DebugMenuItem2
{
public:
    AIGiveEnvoyBonusDebugMenuItem() : DebugMenuItem2(L"Give Envoy Bonus") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players, bool isForward);
};

// "Give Quest": every other player in the game sends the local player a quest of its own choosing,
// in place of any it has open with it.
class AIGiveQuestDebugMenuItem : public DebugMenuItem2
{
public:
    AIGiveQuestDebugMenuItem() : DebugMenuItem2(L"Give Quest") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players);
};

// "Send Taunt": the owner of the sub-selected entity crows at the local player about a hostile fleet
// that arrived ("planet name param" stands for the planet).
class AIForceSendHostileFleetArrivedTauntDebugMenuItem : public DebugMenuItem2
{
public:
    AIForceSendHostileFleetArrivedTauntDebugMenuItem() : DebugMenuItem2(L"Send Taunt") {}

    void Select(bool isForward) override;
    static void Apply(const PlayerSystem& players, const Selection& selection);
};

// "Setup Quick Play": builds, upgrades, casts and slots no longer wait or limit (the switches
// "Instant Build Times", "Infinite AntiMatter", "Instant Ability Cooldowns" and "No Slot
// Restrictions" turn on), and the local player, when there is one, gets every research at its top
// level and a million each of credits, metal and crystal.
class SetupQuickPlayDebugMenuItem : public DebugMenuItem2
{
public:
    SetupQuickPlayDebugMenuItem() : DebugMenuItem2(L"Setup Quick Play") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem* pPlayers);
};

// The player's research subjects all at their top level (pact bonuses excepted), its modifier
// tables rebuilt; the notice says so.
void GivePlayerMaxResearchLevels(IPlayer& player);
// 1000 each of metal and crystal, and 1000 credits, given by the developer menu.
void GivePlayerResources(IPlayer& player);
void GivePlayerCredits(IPlayer& player);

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
    DebugMenuPage& GetOverridesPage() { return m_Overrides; }
    // The key of the player AI's switch flips "AI Disabled" without the menu; true when it is now on.
    bool ToggleAIDisabled();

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

    // "Overlays" page: the effect pools' counts and the particle system's page.
    BoolDebugMenuItem m_ShowEffectStats{L"Show Effect Stats"};
    BoolDebugMenuItem m_ShowParticleStats{L"Show Particle Stats"};

    // "Entity Info" page: a selected entity's shield bubble is drawn whether or not a buff shows it.
    BoolDebugMenuItem m_ShowEntityShield{L"Show Entity Shield"};
    // "Rendering" page: white lines along the links of the planets' elevators.
    BoolDebugMenuItem m_ShowElevatorConnections{L"Show Elevator Connections"};

    // "Camera" page: the camera may come as close as 1 to what it looks at, and the camera keeps
    // still (its rates still follow the input).
    BoolDebugMenuItem m_MinDistanceDisabled{L"MinDistance Disabled"};
    BoolDebugMenuItem m_LockCamera{L"LockCamera"};

    // "User Input" page: a raised plane shows through its cuts of the well's rings.
    BoolDebugMenuItem m_AlternateZInterface{L"Alternate Z Interface"};

    // "Change AI" page, under "Change Galaxy", in key order a to i.
    SetupQuickPlayDebugMenuItem m_SetupQuickPlay;
    ForceAllEntitiesDetectedDebugMenuItem m_AllEntitiesDetected;
    SimulationSwitchDebugMenuItem m_DamageDisabled{SimulationSwitches::Switch::DamageDisabled};
    DeveloperToggleDebugMenuItem m_HyperspaceDisabled{L"Hyperspace Disabled"};
    DeveloperToggleDebugMenuItem m_InstantBuildTimes{L"Instant Build Times"};
    DeveloperToggleDebugMenuItem m_InstantAbilityCooldowns{L"Instant Ability Cooldowns"};
    DeveloperToggleDebugMenuItem m_NoSlotRestrictions{L"No Slot Restrictions"};
    DeveloperToggleDebugMenuItem m_InfiniteAntiMatter{L"Infinite AntiMatter"};
    DeveloperToggleDebugMenuItem m_MaxPlanetPopulation{L"Max Planet Population"};
    SimulationSwitchDebugMenuItem m_WeaponsDisabled{SimulationSwitches::Switch::WeaponsDisabled};

    AIDisabledDebugMenuItem m_AIDisabled;
    AutoCastDisabledDebugMenuItem m_AutoCastDisabled;
    AutoAttackDisabledDebugMenuItem m_AutoAttackDisabled;
    AIAlwaysAcceptAlliancesDebugMenuItem m_AIAlwaysAcceptAlliances;
    AIChangeRelationshipDebugMenuItem m_GiveRelationship{L"Give Relationship", 0.1f};
    AIChangeRelationshipDebugMenuItem m_TakeRelationship{L"Take Relationship", -0.1f};
    AIGiveEnvoyBonusDebugMenuItem m_GiveEnvoyBonus;
    AIGiveQuestDebugMenuItem m_GiveQuest;
    AIForceSendHostileFleetArrivedTauntDebugMenuItem m_SendTaunt;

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
    // In a drawn frame: the effect pools while "Show Effect Stats" is on, the particle page while
    // "Show Particle Stats" is on, then the particle statistics move on to the next frame.
    void RenderEffectOverlays() const;

private:
    DebugMenuPage m_Root{*this, L"Root"};
    DebugMenuPage m_ChangeGalaxy{*this, L"Change Galaxy"};
    DebugMenuPage m_ChangeAI{*this, L"Change AI"};
    DebugMenuPage m_Overrides{*this, L"Overrides"};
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
