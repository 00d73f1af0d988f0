#pragma once

#include "Engine/Debug/DebugMenu2.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/CursorCoord.h"
#include "Kt/Core/DeveloperChangeRecord.h"
#include "Kt/Debug/SoundDebugMenu.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/SimulationSwitches.h"

#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class Game;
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
    void Update() override;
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
    void Update() override;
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
    void Update() override;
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
    // What Select does, in the game of the players, for the local player.
    void Apply(PlayerSystem& players, bool isForward) const;
    // Every other player in the game comes to think that much better of the player.
    static void Apply(PlayerSystem& players, int playerIndex, float amount);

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
    static void Apply(PlayerSystem& players, int playerIndex, bool isForward);
};

// "Give Quest": every other player in the game sends the local player a quest of its own choosing,
// in place of any it has open with it.
class AIGiveQuestDebugMenuItem : public DebugMenuItem2
{
public:
    AIGiveQuestDebugMenuItem() : DebugMenuItem2(L"Give Quest") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players, int playerIndex);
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
    // The switches on, and the player's gifts when there is one.
    static void Apply(PlayerSystem* pPlayers, int playerIndex);
};

// The player's research subjects all at their top level (pact bonuses excepted), its modifier
// tables rebuilt; the notice says so.
void GivePlayerMaxResearchLevels(IPlayer& player);
// 1000 each of metal and crystal, and 1000 credits, given by the developer menu.
void GivePlayerResources(IPlayer& player);
void GivePlayerCredits(IPlayer& player);

// The developer menu's changes to the running game. They act on this machine's galaxy directly,
// outside the command stream, so a peer could never follow them: while this machine hosts or joins
// a networked game they are refused with a notice, and lockstep stays in step. The game's record
// keeps each change with its tick, and the switches on at its start, so that it plays back as it
// was played; while a record plays back they are refused as its commands are.
namespace DeveloperChange
{
// True, with the notice, while this machine hosts or joins a networked game or plays a record back.
bool IsRefused();
bool IsRefused(Game& game);
// The running galaxy's players when a developer change may act on them; null otherwise (no game,
// or a refused change).
PlayerSystem* GetPlayersToChange();
// The change made on this machine's game (a switch also without one) and kept in its record;
// false, with the notice, when refused.
bool Make(const DeveloperChangeEntry& change);
bool Make(Game& game, const DeveloperChangeEntry& change);
// What a change does to the game of the players, made from the menu or played back from a record.
void Apply(PlayerSystem* pPlayers, const DeveloperChangeEntry& change);
// The developer switches the simulation reads, by their menu names ("AI Disabled" and "AI Always
// Accept Alliances" among them): which are on, one set, and all set to the named ones.
std::vector<std::wstring> GetSwitchesOn();
bool IsSwitchOn(const wchar_t* name);
void SetSwitch(const wchar_t* name, bool isOn);
void SetSwitchesOn(const std::vector<std::wstring>& names);
} // namespace DeveloperChange

// The game's paces and the fleet supply that "Change Galaxy" steps through: j to o.
enum class GalaxyPaceOption
{
    Build,
    Culture,
    IncomeRate,
    Research,
    ShipPhysics,
    FleetSupply,
};

// "Change Build Speed" and its siblings: the running game's option moves one step on (back with the
// Left arrow key), wrapping, and the notice names its new value.
class ChangeGalaxyPaceDebugMenuItem : public DebugMenuItem2
{
public:
    ChangeGalaxyPaceDebugMenuItem(const wchar_t* name, GalaxyPaceOption option) : DebugMenuItem2(name), m_Option(option)
    {
    }

    void Select(bool isForward) override;
    // What Select does to a running game; the value the option now holds.
    static int Apply(PlayerSystem& players, GalaxyPaceOption option, bool isForward);
    // The value the option holds in the game.
    static int GetValue(const PlayerSystem& players, GalaxyPaceOption option);

private:
    GalaxyPaceOption m_Option;
};

// "Single Step": one more tick runs while the game is paused.
class SingleStepDebugMenuItem : public DebugMenuItem2
{
public:
    SingleStepDebugMenuItem() : DebugMenuItem2(L"Single Step") {}

    void Select(bool isForward) override;
};

// "AutoSingleStepRate": while "Change Galaxy" is the page shown and the rate is above 0, a paused
// game steps once each time that many seconds of real time have passed. Each press adds 0.01 s
// (takes it away with the Left arrow key).
class AutoSingleStepDebugMenuItem : public DebugMenuItem2
{
public:
    AutoSingleStepDebugMenuItem() : DebugMenuItem2(nullptr) {}

    void Select(bool isForward) override;
    void Update() override;
    void GetDynamicText(FixedString<256>& text) const override;
    float GetRate() const { return m_Rate; }
    // One frame at the given real time; true when it asked for a step.
    bool Step(double realTime);

private:
    float m_Rate = 0.0f;
    double m_LastStepTime = 0.0;
};

// An entry of "Change Player" that acts on every player whose normal slot is in use, in index
// order: "Give Resources", "Give Credits", "Give All Research".
class AllPlayersDebugMenuItem : public DebugMenuItem2
{
public:
    // The gifts, by the number a record keeps of them.
    enum class Kind
    {
        Resources = 0,
        Credits = 1,
        AllResearch = 2,
    };

    AllPlayersDebugMenuItem(const wchar_t* name, Kind kind) : DebugMenuItem2(name), m_Kind(kind) {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players, Kind kind);

private:
    Kind m_Kind;
};

// "Change Active Player IsAI": the computer takes the local player's seat over, or hands it back.
class ChangeActivePlayerIsAIDebugMenuItem : public DebugMenuItem2
{
public:
    ChangeActivePlayerIsAIDebugMenuItem() : DebugMenuItem2(L"Change Active Player IsAI") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players, int playerIndex);
};

// "Change Race": the local player becomes a player of the next race the data holds.
class ChangePlayerRaceDebugMenuItem : public DebugMenuItem2
{
public:
    ChangePlayerRaceDebugMenuItem() : DebugMenuItem2(L"Change Race") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players, int playerIndex);
};

// "Change Color", "Change Theme", "Change Picture": the local player's look steps on; the colour
// always forward, the theme and picture back with the Left arrow key.
class ChangePlayerLookDebugMenuItem : public DebugMenuItem2
{
public:
    enum class Look
    {
        Color,
        Theme,
        Picture,
    };

    ChangePlayerLookDebugMenuItem(const wchar_t* name, Look look) : DebugMenuItem2(name), m_Look(look) {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players, int playerIndex, Look look, bool isForward);

private:
    Look m_Look;
};

// The entries of "Change Entity" that act on each selected entity, in selection order, each only
// where the entity has what it needs.
class SelectedEntitiesDebugMenuItem : public DebugMenuItem2
{
public:
    enum class Action
    {
        // A fifth of its hull (a planet: of its health) is taken.
        Damage,
        // Dies, with its death effects.
        Kill,
        // A colonisable planet: unowned, it becomes the local player's at once; another's, it
        // changes hands to the local player; the local player's, it goes to seat 1.
        ColonizePlanet,
        // A capital ship below level 9 goes up one level.
        GiveExperience,
        // Every planet upgrade path but the home one at its last stage.
        GiveAllPlanetUpgrades,
        RemoveAllBuffs,
    };

    SelectedEntitiesDebugMenuItem(const wchar_t* name, Action action) : DebugMenuItem2(name), m_Action(action) {}

    void Select(bool isForward) override;
    // The action on each entity still in the galaxy, in order, for the player (the local one then).
    static void Apply(PlayerSystem& players, int playerIndex, const std::vector<int32_t>& entityIds, Action action);
    static void ApplyToEntity(PlayerSystem& players, int playerIndex, Entity& entity, Action action);

private:
    Action m_Action;
};

// "Kill All Pirates": every entity of the factions that are not normal players dies without its
// death effects, and their planets are left to nobody.
class KillAllPiratesDebugMenuItem : public DebugMenuItem2
{
public:
    KillAllPiratesDebugMenuItem() : DebugMenuItem2(L"Kill All Pirates") {}

    void Select(bool isForward) override;
    static void Apply(PlayerSystem& players);
};

// "Spawn Pirate Raid": the pirates' next step (their raid) comes now.
class SpawnPirateRaidDebugMenuItem : public DebugMenuItem2
{
public:
    SpawnPirateRaidDebugMenuItem() : DebugMenuItem2(L"Spawn Pirate Raid") {}

    void Select(bool isForward) override;
};

// Whom a spawned ship is for: a given seat, a seat drawn anew on every spawn (from the engine's
// second random stream, never the simulation's), or the local player.
struct DebugPlayerChoice
{
    enum Mode
    {
        GivenPlayer = 0,
        RandomPlayer = 1,
        ActivePlayer = 2,
    };

    int mode = ActivePlayer;
    int playerIndex = -1;

    // The seat it stands for now; -1 for the local player (the caller's to find).
    int Resolve() const;
    void GetText(const PlayerSystem* pPlayers, FixedString<256>& text) const;
};

// The ship kinds of the spawn pages.
enum class SpawnShipKind
{
    CapitalShip = 0,
    Frigate = 1,
};

// One ship definition of a race: spawns it for the choice's player at the gravity well of the
// sub-selected entity.
class SpawnShipDebugMenuItem : public DebugMenuItem2
{
public:
    SpawnShipDebugMenuItem(const DebugPlayerChoice& choice, SpawnShipKind kind, const EntityDefName& shipName)
        : DebugMenuItem2(nullptr), m_Choice(choice), m_Kind(kind), m_ShipName(shipName)
    {
    }

    void Select(bool isForward) override;
    void GetDynamicText(FixedString<256>& text) const override;
    // The change that spawns the ship for the player at the sub-selected entity's well, the player
    // chosen now; kind Invalid, with the notice "Need orbit body selected to spawn ...", without one.
    DeveloperChangeEntry MakeChange(const PlayerSystem& players, const Selection& selection) const;
    // A ship of the definition for the player at the well; a frigate's well is then detected by the
    // viewer. Null when the well has no ship builder or the player is no seat.
    static Entity* Spawn(PlayerSystem& players, Entity* pWell, const EntityDefName& shipName, SpawnShipKind kind,
                         int playerIndex, int viewerIndex);

private:
    DebugPlayerChoice m_Choice;
    SpawnShipKind m_Kind;
    EntityDefName m_ShipName;
};

// A race's capital ships or frigates.
class SpawnShipSelectShipDefNamePage : public DebugMenuPage
{
public:
    SpawnShipSelectShipDefNamePage(DebugMenu2& menu, const DebugPlayerChoice& choice, SpawnShipKind kind,
                                   const EntityDefName& race);

    void GetDynamicText(FixedString<256>& text) const override;
    void GetDynamicTitle(FixedString<256>& title) const override;

private:
    DebugPlayerChoice m_Choice;
    SpawnShipKind m_Kind;
    std::wstring m_RaceDisplayName;
    std::vector<std::unique_ptr<SpawnShipDebugMenuItem>> m_Items;
};

// "CapitalShip" or "Frigate": one page per race, the lobby's races first.
class SpawnShipSelectPlayerRacePage : public DebugMenuPage
{
public:
    SpawnShipSelectPlayerRacePage(DebugMenu2& menu, const DebugPlayerChoice& choice, SpawnShipKind kind);

    void GetDynamicText(FixedString<256>& text) const override;
    void GetDynamicTitle(FixedString<256>& title) const override;

private:
    DebugPlayerChoice m_Choice;
    SpawnShipKind m_Kind;
    std::vector<std::unique_ptr<SpawnShipSelectShipDefNamePage>> m_Pages;
};

// One player choice: the two ship kinds' race pages.
class SpawnEntitySelectEntityTypePage : public DebugMenuPage
{
public:
    SpawnEntitySelectEntityTypePage(DebugMenu2& menu, const DebugPlayerChoice& choice);

    void GetDynamicText(FixedString<256>& text) const override;
    void GetDynamicTitle(FixedString<256>& title) const override;
    void GetTextColor(Color& color) const override;
    const DebugPlayerChoice& GetChoice() const { return m_Choice; }

private:
    DebugPlayerChoice m_Choice;
    SpawnShipSelectPlayerRacePage m_CapitalShips;
    SpawnShipSelectPlayerRacePage m_Frigates;
};

// "Spawn Entity": opened, it lists "Active Player", "Random Player" and every seat in use then.
class SpawnEntityRootPage : public DebugMenuPage
{
public:
    explicit SpawnEntityRootPage(DebugMenu2& menu) : DebugMenuPage(menu, L"Spawn Entity"), m_pMenu(&menu) {}

    void Select(bool isForward) override;
    // The choices for the players of the game (none without one).
    void Rebuild(const PlayerSystem* pPlayers);

private:
    DebugMenu2* m_pMenu;
    std::vector<std::unique_ptr<SpawnEntitySelectEntityTypePage>> m_Pages;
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
    DebugMenuPage& GetOverridesPage() { return m_Overrides; }
    DebugMenuPage& GetChangeGalaxyPage() { return m_ChangeGalaxy; }
    DebugMenuPage& GetChangeEntityPage() { return m_ChangeEntity; }
    DebugMenuPage& GetChangePlayerPage() { return m_ChangePlayer; }
    DebugMenuPage& GetPlayerInfoPage() { return m_PlayerInfo; }
    SpawnEntityRootPage& GetSpawnEntityPage() { return m_SpawnEntity; }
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

    // "Change Galaxy" page, in key order: a "Setup Quick Play", b "Overrides", c "Change Entity", d
    // "Change Player", e "Change AI", f "Spawn Entity", then g to o.
    SetupQuickPlayDebugMenuItem m_SetupQuickPlay;
    SingleStepDebugMenuItem m_SingleStep;
    AutoSingleStepDebugMenuItem m_AutoSingleStep;
    // Read by the game after each single step: the frame of the step is saved as a screenshot.
    BoolDebugMenuItem m_TakeScreenShotOnSingleStep{L"Take ScreenShot On SingleStep"};
    ChangeGalaxyPaceDebugMenuItem m_ChangeBuildSpeed{L"Change Build Speed", GalaxyPaceOption::Build};
    ChangeGalaxyPaceDebugMenuItem m_ChangeCultureSpeed{L"Change Culture Speed", GalaxyPaceOption::Culture};
    ChangeGalaxyPaceDebugMenuItem m_ChangeIncomeRateSpeed{L"Change Income Rate Speed", GalaxyPaceOption::IncomeRate};
    ChangeGalaxyPaceDebugMenuItem m_ChangeResearchSpeed{L"Change Research Speed", GalaxyPaceOption::Research};
    ChangeGalaxyPaceDebugMenuItem m_ChangeShipPhysicsSpeed{L"Change Ship Physics Speed", GalaxyPaceOption::ShipPhysics};
    ChangeGalaxyPaceDebugMenuItem m_ChangeFleetSupplyScalar{L"Change Fleet Supply Scalar",
                                                            GalaxyPaceOption::FleetSupply};

    // "Change Entity" page, in key order a to h.
    SelectedEntitiesDebugMenuItem m_DamageEntity{L"Damage", SelectedEntitiesDebugMenuItem::Action::Damage};
    SelectedEntitiesDebugMenuItem m_KillEntity{L"Kill", SelectedEntitiesDebugMenuItem::Action::Kill};
    KillAllPiratesDebugMenuItem m_KillAllPirates;
    SpawnPirateRaidDebugMenuItem m_SpawnPirateRaid;
    SelectedEntitiesDebugMenuItem m_ColonizePlanet{L"Colonize Planet",
                                                   SelectedEntitiesDebugMenuItem::Action::ColonizePlanet};
    SelectedEntitiesDebugMenuItem m_GiveExperience{L"Give Experience",
                                                   SelectedEntitiesDebugMenuItem::Action::GiveExperience};
    SelectedEntitiesDebugMenuItem m_GiveAllPlanetUpgrades{L"Give All Planet Upgrades",
                                                          SelectedEntitiesDebugMenuItem::Action::GiveAllPlanetUpgrades};
    SelectedEntitiesDebugMenuItem m_RemoveAllBuffs{L"Remove all buffs",
                                                   SelectedEntitiesDebugMenuItem::Action::RemoveAllBuffs};

    // "Change Player" page, in key order a to i ("Change Active Player" is the "Sound" page's entry).
    ChangeActivePlayerIsAIDebugMenuItem m_ChangeActivePlayerIsAI;
    ChangePlayerRaceDebugMenuItem m_ChangeRace;
    ChangePlayerLookDebugMenuItem m_ChangeColor{L"Change Color", ChangePlayerLookDebugMenuItem::Look::Color};
    ChangePlayerLookDebugMenuItem m_ChangeTheme{L"Change Theme", ChangePlayerLookDebugMenuItem::Look::Theme};
    ChangePlayerLookDebugMenuItem m_ChangePicture{L"Change Picture", ChangePlayerLookDebugMenuItem::Look::Picture};
    AllPlayersDebugMenuItem m_GiveResources{L"Give Resources", AllPlayersDebugMenuItem::Kind::Resources};
    AllPlayersDebugMenuItem m_GiveCredits{L"Give Credits", AllPlayersDebugMenuItem::Kind::Credits};
    AllPlayersDebugMenuItem m_GiveAllResearch{L"Give All Research", AllPlayersDebugMenuItem::Kind::AllResearch};

    // "Player Info" page, in key order a to i: the displays of the player the developer looks at.
    BoolDebugMenuItem m_ShowMissionQueue{L"Show Mission Queue"};
    BoolDebugMenuItem m_ShowFleetComparison{L"Show Fleet Comparison"};
    BoolDebugMenuItem m_ShowCombatState{L"Show Combat State"};
    BoolDebugMenuItem m_ShowEconomy{L"Show Economy"};
    BoolDebugMenuItem m_ShowSpending{L"Show Spending"};
    BoolDebugMenuItem m_ShowBuildLists{L"Show Build Lists"};
    BoolDebugMenuItem m_ShowResearch{L"Show Research"};
    BoolDebugMenuItem m_ShowDiplomacyAI{L"Show Diplomacy AI"};
    BoolDebugMenuItem m_ShowPirates{L"Show Pirates"};

    // "Change AI" page, under "Change Galaxy", in key order a to i.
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
    // In a drawn frame: the displays of the "Player Info" page that are on, for the owner of the
    // sub-selected entity. They read the players and draw; they change nothing.
    void RenderPlayerOverlays() const;
    // The lines of those displays for one player, as they are drawn: the mission queue, the combat
    // state, the spending, the build lists and the diplomacy, each while its switch is on.
    void BuildPlayerOverlayLines(const IPlayer& player, DebugTextRender::StringInfoVector& missions,
                                 DebugTextRender::StringInfoVector& planners,
                                 DebugTextRender::StringInfoVector& diplomacy) const;

private:
    DebugMenuPage m_Root{*this, L"Root"};
    DebugMenuPage m_ChangeGalaxy{*this, L"Change Galaxy"};
    DebugMenuPage m_ChangeEntity{*this, L"Change Entity"};
    DebugMenuPage m_ChangePlayer{*this, L"Change Player"};
    DebugMenuPage m_ChangeAI{*this, L"Change AI"};
    SpawnEntityRootPage m_SpawnEntity{*this};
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
