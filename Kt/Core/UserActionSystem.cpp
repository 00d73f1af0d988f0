/*
 * Turns user input ids into commands, action modes and interface changes. Perform is the way in:
 * it refuses ids that IsBlocked stops, then dispatches by id range or by switch. Orders are not
 * applied to entities here; the selection is filtered, its entity ids are packed into a command,
 * and the environment sends it. Actions that need a target first set a mode in m_ActionState,
 * which OnSelectionChanged drops once the selection no longer supports it. Target methods given a
 * pResult only answer whether the order is valid, and send nothing.
 */
#include "Kt/Core/UserActionSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Kt/Entity/Interfaces/IUnitSound.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FilePath.h"
#include "Engine/Network/GameClient.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/ChangeAutoAttackRangeCommand.h"
#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"
#include "Kt/Command/Types/ChangeSquadRequestCommand.h"
#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"
#include "Kt/Command/Types/MoveToRallyPointCommand.h"
#include "Kt/Command/Types/PingAllyRequestCommand.h"
#include "Kt/Command/Types/PingCommand.h"
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"
#include "Kt/Command/Types/SetShipsRetreatCommand.h"
#include "Kt/Command/Types/ToggleAutoAttackCommand.h"
#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"
#include "Kt/Command/Types/TogglePausedCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilderFactory.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/Support/HUD.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

UserActionSystem g_UserActionSystem;

namespace
{

// The actions that play no button sound: opening screens, the escape action and the camera.
bool IsSilentAction(UserInputID::Enum id)
{
    // Perform plays the button sound for any id missing from this list, so a new screen or camera
    // action has to be added here to stay quiet.
    switch (id)
    {
        case UserInputID::ActionDoEscapeAction:
        case UserInputID::ActionOpenGameMenuScreen:
        case UserInputID::ActionOpenNetworkStatusScreen:
        case UserInputID::ActionOpenPlayerScreen:
        case UserInputID::ActionOpenRelationshipsScreen:
        case UserInputID::ActionOpenResearchScreen:
        case UserInputID::ActionOpenResearchCombatScreen:
        case UserInputID::ActionOpenResearchDefenseScreen:
        case UserInputID::ActionOpenResearchNonCombatScreen:
        case UserInputID::ActionOpenResearchFleetScreen:
        case UserInputID::ActionOpenResearchArtifactScreen:
        case UserInputID::ActionOpenNPCScreen:
        case UserInputID::ActionOpenMarketScreen:
        case UserInputID::ActionOpenPirateScreen:
        case UserInputID::ActionCameraZoomIn:
        case UserInputID::ActionCameraZoomOut:
        case UserInputID::ActionCameraStrafeLeft:
        case UserInputID::ActionCameraStrafeRight:
        case UserInputID::ActionCameraStrafeUp:
        case UserInputID::ActionCameraStrafeDown:
        case UserInputID::ActionCameraZoomInstant0:
        case UserInputID::ActionCameraZoomInstant1:
        case UserInputID::ActionCameraZoomInstant2:
        case UserInputID::ActionCameraZoomInstantWithContext:
        case UserInputID::ActionCameraToggleScreenShotMode:
        case UserInputID::ActionCameraFocus:
            return true;
        default:
            return false;
    }
}

// Gives the position of an id within a block of consecutive ids: the first id is 0, the fourth is
// 3. Nothing is checked, so callers test the range first; an id before the block would give a
// negative slot.
int GetUserActionSlot(UserInputID::Enum id, UserInputID::Enum first)
{
    return static_cast<int>(id) - static_cast<int>(first);
}

// Both ends are included. The test compares enum values, so the order of UserInputID matters: an
// id inserted between two block ends joins that block in each range test and shifts the slots
// after it.
bool IsUserActionInRange(UserInputID::Enum id, UserInputID::Enum first, UserInputID::Enum last)
{
    return id >= first && id <= last;
}

// The research field a research key opens the screen on: -1 for the field shown last.
int GetResearchScreenField(UserInputID::Enum id)
{
    // The numbers do not follow the order of the keys: fleet is 5, artifact is 4, and no key opens
    // 3. The plain research key takes the default branch.
    switch (id)
    {
        case UserInputID::ActionOpenResearchCombatScreen:
            return 0;
        case UserInputID::ActionOpenResearchDefenseScreen:
            return 1;
        case UserInputID::ActionOpenResearchNonCombatScreen:
            return 2;
        case UserInputID::ActionOpenResearchFleetScreen:
            return 5;
        case UserInputID::ActionOpenResearchArtifactScreen:
            return 4;
        default:
            return -1;
    }
}

// The ids a watcher of a recorded game may still use.
bool IsUserActionForPlayback(UserInputID::Enum id)
{
    // IsEnabled refuses any id that fails this test while a record plays. The ranges depend on the
    // enum order, so an id added between two of their ends becomes usable during playback without
    // a change here.
    return id == UserInputID::ActionTogglePaused || id == UserInputID::ActionDoEscapeAction ||
           id == UserInputID::ActionOpenGameMenuScreen ||
           IsUserActionInRange(id, UserInputID::ActionOpenPlayerScreen, UserInputID::ActionOpenNetworkStatusScreen) ||
           IsUserActionInRange(id, UserInputID::ActionCameraZoomIn, UserInputID::ActionCameraStrafeDown) ||
           id == UserInputID::ActionCameraToggleFreeLook || id == UserInputID::ActionCameraToggleZoomToCursor ||
           IsUserActionInRange(id, UserInputID::ActionToggleShowInfoCards, UserInputID::ActionToggleTeamColors) ||
           id == UserInputID::ActionPing;
}

} // namespace

void UserActionSystem::Environment::SendCommand(Command& command)
{
    g_Game.GetCommandSystem().SendCommand(command);
}

// The text is looked up at the moment of posting, so callers hand over a string id and the event
// gets the result of the lookup.
void UserActionSystem::Environment::PostGameEvent(GameEventType::Enum type, const wchar_t* stringID)
{
    g_Game.GetGameEventSystem().AddEvent(GameEvent(type, g_StringSystem.GetString(stringID)));
}

bool UserActionSystem::Environment::IsShiftDown() const
{
    return g_DirectInput.IsShiftDown();
}

int UserActionSystem::Environment::GetLocalPlayerIndex() const
{
    return g_Game.GetActivePlayerIndex();
}

bool UserActionSystem::Environment::GetBoolSetting(int settingIndex) const
{
    return Settings::GetBool(settingIndex);
}

// Null stands for a galaxy that is not started up. Callers that reach into the game world test for
// it, which lets the same keys be pressed while no game runs.
const Galaxy* UserActionSystem::Environment::GetGalaxy() const
{
    const Galaxy& galaxy = g_Game.GetGalaxy();
    return galaxy.IsStartedUp() ? &galaxy : nullptr;
}

bool UserActionSystem::Environment::IsDebugMenuOpen() const
{
    return g_Game.GetDebugMenu().IsOpen();
}

bool UserActionSystem::Environment::IsKeyboardCaptured() const
{
    return g_HUD.IsKeyboardCaptured();
}

void UserActionSystem::Environment::PlaySound(const wchar_t* name)
{
    g_SoundSystem.PlaySoundByName(name);
}

void UserActionSystem::Environment::RespondToLatestEvent()
{
    if (GetGalaxy() != nullptr)
    {
        g_Game.GetGameEventSystem().RespondToLatestEvent();
    }
}

// Fills m_PressAmounts from the NPC screen's window file and tells whether it could be read. Each
// local struct reads a single level of the nested blocks and passes the inner block on, so the
// amounts land straight in m_PressAmounts. Whatever fails, the array ends up holding default
// amounts.
bool UserActionSystem::LoadPressAmounts()
{
    // The blocks of the NPC screen's layout that hold the amounts, read in the layout's order: the
    // pirate tab's bounty rows, then the market tab's shared resource window.
    struct BountyRowDef : public Archivable
    {
        explicit BountyRowDef(ButtonPressAmount& amount) : amount(amount) {}
        void Load(Archive& archive) override { archive.ReadBlock(L"changeBountyButtonPressAmount", amount); }
        // The helper structs exist for reading alone, so a call to Save is a programming error and
        // asserts.
        void Save(Archive&) const override { ASSERT(false); }
        ButtonPressAmount& amount;
    };
    // Reads one named block and hands it to the inner reader. Chained, these spell out a path: the
    // bounty amount is found under pirateContentWindow, bountyWindowDef, changeBountyWindowDef,
    // changeBountyButtonPressAmount.
    struct Nested : public Archivable
    {
        Nested(const wchar_t* key, Archivable& inner) : key(key), inner(inner) {}
        void Load(Archive& archive) override { archive.ReadBlock(key, inner); }
        void Save(Archive&) const override { ASSERT(false); }
        const wchar_t* key;
        Archivable& inner;
    };
    // Takes the whole array because four kinds of amount sit side by side in one block.
    // PressAmountKind is the index, so the array must have an entry for each of the kinds named
    // here.
    struct MarketDef : public Archivable
    {
        explicit MarketDef(ButtonPressAmount* pAmounts) : pAmounts(pAmounts) {}
        void Load(Archive& archive) override
        {
            archive.ReadBlock(L"bucketQuantityButtonPressAmount", pAmounts[PressAmountKind::BucketQuantity]);
            archive.ReadBlock(L"bucketPriceButtonPressAmount", pAmounts[PressAmountKind::BucketPrice]);
            archive.ReadBlock(L"buyButtonPressAmount", pAmounts[PressAmountKind::Buy]);
            archive.ReadBlock(L"sellButtonPressAmount", pAmounts[PressAmountKind::Sell]);
        }
        void Save(Archive&) const override { ASSERT(false); }
        ButtonPressAmount* pAmounts;
    };
    struct ScreenDef : public Archivable
    {
        ScreenDef(Archivable& pirate, Archivable& market) : pirate(pirate), market(market) {}
        void Load(Archive& archive) override
        {
            archive.ReadBlock(L"pirateContentWindow", pirate);
            archive.ReadBlock(L"marketContentWindow", market);
        }
        void Save(Archive&) const override { ASSERT(false); }
        Archivable& pirate;
        Archivable& market;
    };
    // Starting from defaults keeps amounts of an earlier load from mixing with those read now.
    for (ButtonPressAmount& amount : m_PressAmounts)
    {
        amount = ButtonPressAmount();
    }
    // The readers hold references to one another, so they are built from the innermost block
    // outwards, and they have to stay alive until ReadArchivable returns.
    BountyRowDef bountyRow(m_PressAmounts[PressAmountKind::Bounty]);
    Nested bountyWindow(L"changeBountyWindowDef", bountyRow);
    Nested pirate(L"bountyWindowDef", bountyWindow);
    MarketDef sharedResourceWindow(m_PressAmounts);
    Nested market(L"sharedResourceWindowDef", sharedResourceWindow);
    ScreenDef screen(pirate, market);
    FilePath path;
    // The order of the two calls matters: the path is filled in by FindFile, and the short circuit
    // keeps ReadArchivable from running when no file was found.
    if (!g_Core.GetDataFileSystem().FindFile(path, L"Window", L"NPCScreen.window", false) ||
        !g_Core.GetFileArchiveSystem().ReadArchivable(path, screen))
    {
        LOG(L"UserActionSystem: no readable NPCScreen.window; the market and bounty keys trade nothing.\n");
        // A read may fail after some blocks were already taken in. Resetting again avoids a state
        // where some keys trade loaded amounts and others do not.
        for (ButtonPressAmount& amount : m_PressAmounts)
        {
            amount = ButtonPressAmount();
        }
        return false;
    }
    return true;
}

bool UserActionSystem::Environment::IsPlayingBackRecord() const
{
    return g_Game.GetRecordSystem().GetMode() == GameRecordMode::Playing;
}

int UserActionSystem::Environment::GetClientConnectStatus() const
{
    return g_Game.GetNetworkSystem().GetGameClient().GetConnectStatus();
}

bool UserActionSystem::Environment::IsGamePaused() const
{
    return g_Game.IsPaused();
}

void UserActionSystem::Environment::ChangePaused(bool pause)
{
    g_Game.ChangePaused(pause, true);
}

void UserActionSystem::Environment::ChangeGameSpeed(bool faster)
{
    g_Game.ChangeGameSpeed(faster);
}

void UserActionSystem::Environment::ToggleEscapeMenu(int tab)
{
    g_HUD.ToggleEscapeMenu(tab);
}

// The meaning of page depends on the screen: a research field for Research, a tab for NPC (Perform
// passes 0 for pirates and 1 for the market). Player and Relationships ignore it. Perform passes
// -1 when no particular page is asked for.
void UserActionSystem::Environment::ToggleScreen(HUDScreenKind::Enum screen, int page)
{
    switch (screen)
    {
        case HUDScreenKind::Research:
            g_HUD.ToggleResearchScreen(page);
            break;
        case HUDScreenKind::Player:
            g_HUD.TogglePlayerScreen();
            break;
        case HUDScreenKind::NPC:
            g_HUD.ToggleNPCScreen(page);
            break;
        case HUDScreenKind::Relationships:
            g_HUD.ToggleRelationshipsScreen();
            break;
    }
}

void UserActionSystem::Environment::ToggleScreenShotMode()
{
    // Before the settings are set up the key does nothing, so the mode cannot be flipped on
    // settings that are not there yet.
    if (Settings::IsSetup())
    {
        Settings::ToggleScreenShotMode();
    }
}

UserActionSystem::UserActionSystem() = default;

// Null puts the built-in environment back, so m_pEnvironment is not null after a call. The pointer
// is merely stored: the caller keeps the object and must let it outlive its use here, or call
// again with null first.
void UserActionSystem::SetEnvironment(Environment* pEnvironment)
{
    m_pEnvironment = pEnvironment != nullptr ? pEnvironment : &m_DefaultEnvironment;
}

void UserActionSystem::GetEntities(SelectionFilter::Enum filter, EntityList& entities) const
{
    m_pSelection->GetSelectedEntitiesForFilter(filter, entities);
}

// Accepts a null user and an out-of-range slot and answers null for both, so callers can pass on
// the result of a selection query untested. A non-null result has its ability part, which is why
// callers use GetIAbilityPtr() on it without a further test. Slots run from 0 to GetNumAbilities()
// - 1.
Entity* UserActionSystem::GetAbilityInSlot(const Entity* pUser, int slot) const
{
    if (pUser == nullptr || pUser->GetIAbilityContainerPtr() == nullptr || slot < 0 ||
        slot >= IAbilityContainer::GetNumAbilities())
    {
        return nullptr;
    }
    Entity* const pAbility = pUser->GetIAbilityContainerPtr()->GetAbility(slot);
    return pAbility != nullptr && pAbility->GetIAbilityPtr() != nullptr ? pAbility : nullptr;
}

// Combines the reasons to refuse an id. The captured keyboard and the open debug menu hold back
// user input alone; calls made by the program skip both tests but still have to pass availability
// and enablement.
bool UserActionSystem::IsBlocked(UserInputID::Enum id, bool isFromUserInput) const
{
    // A text being typed keeps the keys: only the escape actions still act.
    if (isFromUserInput && m_pEnvironment->IsKeyboardCaptured() && id != UserInputID::ActionDoEscapeAction &&
        id != UserInputID::ActionOpenGameMenuScreen)
    {
        return true;
    }
    // Placeholder: the profiler card and the front end block actions from user input here, once
    // they exist.
    if (isFromUserInput && m_pEnvironment->IsDebugMenuOpen() && !IsWorkingWhileDebugging(id))
    {
        return true;
    }
    // The order is deliberate in effect: the enabled test is asked to show its message, and the
    // short circuit means the player is told a reason just for actions the selection offers at
    // all.
    return !IsAvailable(id, false) || !IsEnabled(id, true);
}

// A list of exceptions: with the debug menu open, a key does nothing unless it is named here.
// Pausing, single stepping and the escape actions stay usable, so the menu can be left again by
// key.
bool UserActionSystem::IsWorkingWhileDebugging(UserInputID::Enum id)
{
    switch (id)
    {
        case UserInputID::ActionDoEscapeAction:
        case UserInputID::ActionOpenGameMenuScreen:
        case UserInputID::DEBUG_ATTEMPT_SINGLESTEP:
        case UserInputID::DEBUG_IGNORESENSORS:
        case UserInputID::DEBUG_TOGGLE_DISABLEMINIMUMDISTANCETOTARGET:
        case UserInputID::DEBUG_TOGGLEPLAYERAI:
        case UserInputID::DebugToggleProfiler:
        case UserInputID::TakeScreenShot:
        case UserInputID::ActionTogglePaused:
            return true;
        default:
            return false;
    }
}

// Answers whether the selection and the game state offer an action; whether it may act right now
// is left to IsEnabled. The fixed groups are tested first, then the ship, production and squadron
// helpers, then the single ids. isPageChecked is handed on to IsOnPage, and IsBlocked passes false
// for it.
bool UserActionSystem::IsAvailable(UserInputID::Enum id, bool isPageChecked) const
{
    if (IsUserActionInRange(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_0, UserInputID::ACTION_CAPITALSHIP_ABILITY_4) ||
        IsUserActionInRange(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0,
                            UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_4))
    {
        // Both blocks map to the same slots, so autocast toggle 2 and ability 2 both look at slot
        // 2. Comparing with ABILITY_4 alone is enough to tell them apart because the id is known
        // to lie in one of the two blocks and the autocast block comes later in the enum.
        const int slot = id <= UserInputID::ACTION_CAPITALSHIP_ABILITY_4
                             ? GetUserActionSlot(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_0)
                             : GetUserActionSlot(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0);
        const Entity* const pAbility =
            GetAbilityInSlot(m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers), slot);
        // An ability that is present but whose level is not valid is not offered. Cooldowns, costs
        // and the like are not asked about here; IsEnabled puts that question to CanUseAbility.
        return IsOnPage(ActionGridState::Default, isPageChecked) && pAbility != nullptr &&
               pAbility->GetIAbilityPtr()->IsLevelValid(UISimulationContext::UI);
    }
    // These ids are available whatever is selected: a hot key group or an owned kind may be chosen
    // from an empty selection, and a click on a grid button leads to an action that is judged when
    // it is performed.
    if (IsUserActionInRange(id, UserInputID::ActionMapHotKeyGroup0, UserInputID::ActionSelectHotKeyGroup9) ||
        IsUserActionInRange(id, UserInputID::LeftClickActionGridButton00, UserInputID::RightClickActionGridButton41) ||
        IsUserActionInRange(id, UserInputID::SelectOwnedColonyShips, UserInputID::SelectPlanetsWithArtifacts) ||
        IsViewToggle(id))
    {
        return true;
    }
    // Each helper reports through isHandled whether the id belongs to its group. A false answer
    // alone would be ambiguous, since it could mean either "not mine" or "mine, but not
    // available"; just the first may fall through to the next helper.
    bool isHandled = false;
    const bool isShipLevelAvailable = IsShipLevelAvailable(id, isPageChecked, isHandled);
    if (isHandled)
    {
        return isShipLevelAvailable;
    }
    const bool isProductionAvailable = IsProductionAvailable(id, isPageChecked, isHandled);
    if (isHandled)
    {
        return isProductionAvailable;
    }
    const bool isSquadronAvailable = IsSquadronAvailable(id, isPageChecked, isHandled);
    if (isHandled)
    {
        return isSquadronAvailable;
    }
    const bool isOnDefault = IsOnPage(ActionGridState::Default, isPageChecked);
    const bool isOnTactics = IsOnPage(ActionGridState::ManageTactics, isPageChecked);
    EntityList entities;
    switch (id)
    {
        case UserInputID::ActionCycleSubSelected:
        case UserInputID::ActionCycleSubSelectedReverse:
        case UserInputID::ActionPing:
        case UserInputID::ActionDoEscapeAction:
        case UserInputID::ActionTogglePaused:
        case UserInputID::ActionOpenGameMenuScreen:
        case UserInputID::ActionOpenNetworkStatusScreen:
        case UserInputID::ActionOpenPlayerScreen:
        case UserInputID::ActionOpenRelationshipsScreen:
        case UserInputID::ActionOpenResearchScreen:
        case UserInputID::ActionOpenResearchCombatScreen:
        case UserInputID::ActionOpenResearchDefenseScreen:
        case UserInputID::ActionOpenResearchNonCombatScreen:
        case UserInputID::ActionOpenResearchFleetScreen:
        case UserInputID::ActionOpenResearchArtifactScreen:
        case UserInputID::ActionOpenNPCScreen:
        case UserInputID::ActionOpenMarketScreen:
        case UserInputID::ActionOpenPirateScreen:
        case UserInputID::ActionCameraToggleScreenShotMode:
            return true;
        case UserInputID::ActionIncreaseGameSpeed:
        case UserInputID::ActionDecreaseGameSpeed:
            // The host sets the pace of a network game.
            return m_pEnvironment->GetClientConnectStatus() != ClientConnectStatus::Connected;
        case UserInputID::ActionCameraFocus:
            return m_pSelection->GetSelectedEntities().Size() > 0;
        // Two kinds of test are used from here on. Some actions look at the sub-selected entity
        // for a filter, others at the full list of selected entities that pass it. The Perform
        // side has to use the same filter, or an offered action would find nothing to order.
        case UserInputID::ACTION_CAPITALSHIP_ATTACK:
            return isOnDefault && m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Attackers) != nullptr;
        case UserInputID::ACTION_CAPITALSHIP_MOVE:
        case UserInputID::ActionToggleGroupHyperspaceShortCut:
            return isOnDefault && m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Movers) != nullptr;
        case UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE:
            GetEntities(SelectionFilter::FleetLeaders, entities);
            return isOnTactics && entities.Size() > 0;
        case UserInputID::ActionToggleAutoJoinFleet:
            GetEntities(SelectionFilter::FleetMembers, entities);
            return isOnTactics && entities.Size() > 0;
        case UserInputID::ACTION_CAPITALSHIP_STOP:
            return isOnDefault && m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Stoppables) != nullptr;
        case UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK:
            GetEntities(SelectionFilter::Attackers, entities);
            return isOnDefault && entities.Size() > 0;
        case UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
            GetEntities(SelectionFilter::TacticsShips, entities);
            return isOnTactics && entities.Size() > 0;
        case UserInputID::ActionRetreat:
            return isOnTactics && m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::TacticsShips) != nullptr;
        // Scuttling and renaming do not ask for a page, so isPageChecked makes no difference to
        // them.
        case UserInputID::ActionToggleScuttle:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Scuttlers) != nullptr;
        case UserInputID::ActionOpenRenameWindow:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Nameables) != nullptr;
        case UserInputID::ActionPingAllyAttack:
        case UserInputID::ActionPingAllyDefend:
        case UserInputID::ActionPingAllyStop:
            return isOnDefault && IsAllyPingAvailable();
        // One mover in the selection is enough to withdraw both rally actions, even when a ship
        // builder is sub-selected.
        case UserInputID::ActionSetRallyPoint:
        case UserInputID::ActionClearRallyPoint:
            GetEntities(SelectionFilter::Movers, entities);
            return isOnDefault &&
                   m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders) != nullptr &&
                   entities.Size() == 0;
        default:
            // Placeholder: the screens, camera and empire-window actions are offered here as
            // the HUD, the screens and the empire window's entity part arrive.
            return false;
    }
}

// Answers whether an offered action may act now. Groups are asked in turn until one claims the id.
// With isMessageShown the checks may tell the player why not, so callers that merely draw a state
// should pass false.
bool UserActionSystem::IsEnabled(UserInputID::Enum id, bool isMessageShown) const
{
    // Placed before the group checks, so during playback a refused id shows no message and no
    // ability or production rule is consulted.
    if (m_pEnvironment->IsPlayingBackRecord() && !IsUserActionForPlayback(id))
    {
        return false;
    }
    // Just the ability ids themselves are tested for use. The autocast toggles fall through, so
    // autocast can be switched while the ability itself cannot be used.
    if (IsUserActionInRange(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_0, UserInputID::ACTION_CAPITALSHIP_ABILITY_4))
    {
        const Entity* const pAbility =
            GetAbilityInSlot(m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers),
                             GetUserActionSlot(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_0));
        return pAbility != nullptr &&
               pAbility->GetIAbilityPtr()->CanUseAbility(false, isMessageShown, UISimulationContext::UI);
    }
    bool isHandled = false;
    const bool isShipLevelEnabled = IsShipLevelEnabled(id, isMessageShown, isHandled);
    if (isHandled)
    {
        return isShipLevelEnabled;
    }
    const bool isSquadronEnabled = IsSquadronEnabled(id, isMessageShown, isHandled);
    if (isHandled)
    {
        return isSquadronEnabled;
    }
    // The last helper's answer stands whatever it reports in isHandled, so it also decides every
    // id that no group has claimed.
    return IsProductionEnabled(id, isMessageShown, isHandled);
}

// Returns false for an id outside the user action range or a blocked one. True means the id was
// dispatched, not that anything changed: a method called below may still find no fitting entity
// and send nothing.
bool UserActionSystem::Perform(UserInputID::Enum id, bool isFromUserInput)
{
    if (id < UserInputID::FIRST_USER_ACTION || id > UserInputID::LAST_USER_ACTION || IsBlocked(id, isFromUserInput))
    {
        return false;
    }
    if (IsUserActionInRange(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_0, UserInputID::ACTION_CAPITALSHIP_ABILITY_4))
    {
        UseAbility(GetUserActionSlot(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_0));
    }
    else if (IsUserActionInRange(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0,
                                 UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_4))
    {
        ToggleAbilityAutoCast(GetUserActionSlot(id, UserInputID::ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0));
    }
    else if (IsUserActionInRange(id, UserInputID::ActionMapHotKeyGroup0, UserInputID::ActionMapHotKeyGroup9))
    {
        // Hot key groups belong to the local interface, so no command is sent from here for them.
        g_UserInterface.MapHotKeyGroup(GetUserActionSlot(id, UserInputID::ActionMapHotKeyGroup0));
    }
    else if (IsUserActionInRange(id, UserInputID::ActionSelectHotKeyGroup0, UserInputID::ActionSelectHotKeyGroup9))
    {
        g_UserInterface.SelectHotKeyGroup(GetUserActionSlot(id, UserInputID::ActionSelectHotKeyGroup0));
    }
    else if (IsUserActionInRange(id, UserInputID::LeftClickActionGridButton00,
                                 UserInputID::RightClickActionGridButton41))
    {
        // Ten keys a button: the first five the columns of row 0, the next five those of row 1.
        const bool isLeft = id <= UserInputID::LeftClickActionGridButton41;
        // The slot is counted from the start of the block the click belongs to, so left and right
        // clicks on one button give the same slot.
        const int slot = GetUserActionSlot(id, isLeft ? UserInputID::LeftClickActionGridButton00
                                                      : UserInputID::RightClickActionGridButton00);
        if (BottomWindow* const pBottomWindow = g_HUD.GetBottomWindow())
        {
            // Slot 7 gives column 7 % 5 = 2 and row 7 / 5 = 1. Slot 9 gives column 4, row 1, the
            // button whose id ends in 41.
            pBottomWindow->ClickActionGridButton(slot % 5, slot / 5, isLeft);
        }
    }
    else if (IsUserActionInRange(id, UserInputID::SelectOwnedColonyShips, UserInputID::SelectPlanetsWithArtifacts))
    {
        // The slot is cast directly, so the values of OwnedKind have to run in the same order as
        // the ids from SelectOwnedColonyShips on. Reordering either enum alone makes the keys
        // select the wrong kind.
        SelectOwnedEntities(static_cast<OwnedKind>(GetUserActionSlot(id, UserInputID::SelectOwnedColonyShips)));
    }
    else
    {
        switch (id)
        {
            case UserInputID::ActionCameraFocus:
                g_UserInterface.FocusCameraOnSelection();
                break;
            case UserInputID::ActionDoEscapeAction:
                // The HUD receives this system as well, so it can act on the current mode. The
                // first argument is true when the action was started by the program rather than by
                // a key.
                g_HUD.DoEscapeAction(!isFromUserInput, *this);
                break;
            case UserInputID::ActionTogglePaused:
                TogglePause();
                break;
            case UserInputID::ActionIncreaseGameSpeed:
            case UserInputID::ActionDecreaseGameSpeed:
                m_pEnvironment->ChangeGameSpeed(id == UserInputID::ActionIncreaseGameSpeed);
                break;
            case UserInputID::ActionOpenGameMenuScreen:
                m_pEnvironment->ToggleEscapeMenu(0);
                break;
            case UserInputID::ActionOpenNetworkStatusScreen:
                // Opens the same menu as the game menu key, on tab 3 instead of tab 0.
                m_pEnvironment->ToggleEscapeMenu(3);
                break;
            case UserInputID::ActionOpenPlayerScreen:
                m_pEnvironment->ToggleScreen(HUDScreenKind::Player, -1);
                break;
            case UserInputID::ActionOpenRelationshipsScreen:
                m_pEnvironment->ToggleScreen(HUDScreenKind::Relationships, -1);
                break;
            case UserInputID::ActionOpenResearchScreen:
            case UserInputID::ActionOpenResearchCombatScreen:
            case UserInputID::ActionOpenResearchDefenseScreen:
            case UserInputID::ActionOpenResearchNonCombatScreen:
            case UserInputID::ActionOpenResearchFleetScreen:
            case UserInputID::ActionOpenResearchArtifactScreen:
                m_pEnvironment->ToggleScreen(HUDScreenKind::Research, GetResearchScreenField(id));
                break;
            case UserInputID::ActionOpenNPCScreen:
                m_pEnvironment->ToggleScreen(HUDScreenKind::NPC, -1);
                break;
            case UserInputID::ActionOpenMarketScreen:
                m_pEnvironment->ToggleScreen(HUDScreenKind::NPC, 1);
                break;
            case UserInputID::ActionOpenPirateScreen:
                m_pEnvironment->ToggleScreen(HUDScreenKind::NPC, 0);
                break;
            case UserInputID::ActionCameraToggleScreenShotMode:
                m_pEnvironment->ToggleScreenShotMode();
                break;
            case UserInputID::ActionCycleSubSelected:
            case UserInputID::ActionCycleSubSelectedReverse:
                g_Selection.CycleSubSelectedEntity(id == UserInputID::ActionCycleSubSelected);
                break;
            case UserInputID::ActionPing:
                SetActionMode(UserActionMode::Ping);
                break;
            case UserInputID::ActionPingAllyAttack:
                SetActionMode(UserActionMode::PingAllyAttack);
                break;
            case UserInputID::ActionPingAllyDefend:
                SetActionMode(UserActionMode::PingAllyDefend);
                break;
            case UserInputID::ActionPingAllyStop:
                // A stop request needs no target, so it is sent at once. The attack and defend
                // requests set a mode and wait until a target is picked.
                RequestAllyPing(nullptr, AllyPingRequest::Stop);
                break;
            case UserInputID::ActionSetRallyPoint:
                SetActionMode(UserActionMode::SetRallyPoint);
                break;
            case UserInputID::ActionClearRallyPoint:
                // Null is the way to clear: SendRallyPoint turns it into target id -1.
                SetRallyPoint(nullptr);
                break;
            case UserInputID::ACTION_CAPITALSHIP_ATTACK:
                SetActionMode(UserActionMode::Attack);
                break;
            case UserInputID::ACTION_CAPITALSHIP_MOVE:
                // SetActionMode builds a fresh state, so pressing the move key again while already
                // in move mode leaves the current state as it is.
                if (m_ActionState.mode != UserActionMode::Move)
                {
                    SetActionMode(UserActionMode::Move);
                }
                break;
            case UserInputID::ACTION_CAPITALSHIP_STOP:
                Stop();
                break;
            case UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK:
                ToggleAutoAttack();
                break;
            case UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
                ChangeAutoAttackRange();
                break;
            case UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE:
                ChangeCohesionRange();
                break;
            case UserInputID::ActionToggleAutoJoinFleet:
                ToggleAutoJoinFleet();
                break;
            case UserInputID::ActionToggleGroupHyperspaceShortCut:
                ToggleGroupHyperspace();
                break;
            case UserInputID::ActionRetreat:
                Retreat();
                break;
            case UserInputID::ActionToggleScuttle:
                ToggleScuttle();
                break;
            case UserInputID::ActionOpenRenameWindow:
                g_HUD.ToggleRenameWindow(m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Nameables));
                break;
            default:
                // The chain stops at the first helper that claims the id. PerformSquadron returns
                // true for its own ids even when nothing was sent, and the others are relied on to
                // do the same; PerformProduction takes what is left.
                if (!PerformShipLevel(id) && !PerformViewToggle(id) && !PerformSquadron(id))
                {
                    PerformProduction(id);
                }
                break;
        }
    }
    // Reached for each id that was dispatched, including one whose method found nothing to do,
    // such as a grid click without a bottom window.
    if (!IsSilentAction(id))
    {
        g_SoundSystem.PlayUISound(UISoundType::ButtonPress);
    }
    // Placeholder: the tutorial hears of the id.
    return true;
}

// Without a connection the pause flips at once on this machine. Connected, nothing changes here
// until the command comes back and is executed. In any other connection state, such as while
// connecting, the key is ignored, because neither way would fit.
void UserActionSystem::TogglePause()
{
    switch (m_pEnvironment->GetClientConnectStatus())
    {
        case ClientConnectStatus::Disconnected:
            m_pEnvironment->ChangePaused(!m_pEnvironment->IsGamePaused());
            break;
        case ClientConnectStatus::Connected:
        {
            // Every machine pauses at the command's tick; the host counts the player's pauses.
            TogglePausedCommand command;
            command.playerIndex = m_pEnvironment->GetLocalPlayerIndex();
            m_pEnvironment->SendCommand(command);
            break;
        }
        default:
            break;
    }
}

// The list is cleared first, so it is empty and not stale whenever there is no galaxy, no normal
// player for the local index or no player part.
void UserActionSystem::GetOwnedEntitiesOfKind(OwnedKind kind, EntityList& entities) const
{
    entities.Clear();
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    const Entity* const pPlayerEntity =
        pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetNormalPlayer(GetLocalPlayerIndex()) : nullptr;
    const IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    switch (kind)
    {
        case OwnedKind::ColonyShips:
            // Frigates are looked up by role, while the capital ship and star base cases below
            // copy a list the player already keeps.
            pPlayer->GetOwnedFrigatesWithRole(FrigateRoleType::Colony, entities);
            break;
        case OwnedKind::ScoutShips:
            pPlayer->GetOwnedFrigatesWithRole(FrigateRoleType::Scout, entities);
            break;
        case OwnedKind::CapitalShips:
            entities = pPlayer->GetOwnedCapitalShips();
            break;
        case OwnedKind::StarBases:
            entities = pPlayer->GetOwnedStarBases();
            break;
        case OwnedKind::Envoys:
            pPlayer->GetOwnedFrigatesWithRole(FrigateRoleType::Envoy, entities);
            break;
        default:
            // Placeholder: the empire window's lists of the player's planets with resource asteroids,
            // factories, upgrades, civilian slots and artifacts answer here, with the empire window.
            break;
    }
}

// Replaces the selection instead of adding to it. The entities are collected before the selection
// is touched, then added one at a time in the order of the list.
void UserActionSystem::SelectOwnedEntities(OwnedKind kind)
{
    EntityList entities;
    GetOwnedEntitiesOfKind(kind, entities);
    m_pSelection->SelectOnly(nullptr);
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        m_pSelection->Add(*i);
    }
}

// Brings the state that depends on the selection back in line with it, in three steps: the pending
// mode, the page of the action grid, then the squadron page. It has to run after the selection has
// changed, since each step queries the new one.
void UserActionSystem::OnSelectionChanged()
{
    EntityList entities;
    bool isDropped = false;
    switch (m_ActionState.mode)
    {
        case UserActionMode::Attack:
            GetEntities(SelectionFilter::Attackers, entities);
            isDropped = entities.Size() == 0;
            break;
        case UserActionMode::Move:
            GetEntities(SelectionFilter::Movers, entities);
            isDropped = entities.Size() == 0;
            break;
        case UserActionMode::UseAbility:
            // The mode stores a slot number, which has a meaning for one user alone. If another
            // ability user becomes sub-selected, the same slot could hold a different ability, so
            // the mode ends even though the old user may still be selected.
            isDropped = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers) !=
                        m_ActionState.pAbilityUser;
            break;
        case UserActionMode::PlacePlanetModule:
            // Same rule as for abilities: the placement belongs to the planet stored when the mode
            // began, so another sub-selected builder ends it.
            isDropped =
                m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders) != m_ActionState.pPlanet;
            break;
        case UserActionMode::SetRallyPoint:
            isDropped = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders) == nullptr;
            break;
        case UserActionMode::PingAllyAttack:
        case UserActionMode::PingAllyDefend:
            // One id answers for both modes, because IsAvailable treats the attack and defend
            // pings in the same case.
            isDropped = !IsAvailable(UserInputID::ActionPingAllyAttack, false);
            break;
        // Neither of these depends on what is selected, so they outlive any change.
        case UserActionMode::None:
        case UserActionMode::Ping:
            break;
        default:
            // Each mode needs a decision here. A new mode without a case asserts and would
            // otherwise stay active on a selection that cannot carry it out.
            ASSERT(false);
            break;
    }
    if (isDropped)
    {
        SetActionMode(UserActionMode::None);
    }
    // A page that made sense for the old selection may have nothing to show for the new one, so it
    // falls back to the default page.
    if (!IsActionGridStateValid(m_ActionGridState))
    {
        SetActionGridState(ActionGridState::Default);
    }
    // Selecting a hangar module opens its squadrons at once.
    const Entity* const pSquadOwner = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::SquadOwners);
    // Comes after the validity check so that the squadron page wins over the fallback to the
    // default page. A squad owner that is not a planet module, such as a ship, leaves the page
    // alone.
    if (pSquadOwner != nullptr && pSquadOwner->GetIPlanetModulePtr() != nullptr)
    {
        SetActionGridState(ActionGridState::ManageSquadrons);
    }
}

// Replaces the whole state rather than the mode alone, so that the ability user, planet or module
// type of the previous mode does not linger in the new one.
void UserActionSystem::SetActionMode(UserActionMode::Enum mode)
{
    m_ActionState = ActionState();
    m_ActionState.mode = mode;
}

void UserActionSystem::SetActionModeUseAbility(Entity* pUser, int abilityIndex)
{
    // Has to be the first step: it resets the state, and would wipe the user and the slot if it
    // came after them.
    SetActionMode(UserActionMode::UseAbility);
    m_ActionState.pAbilityUser = pUser;
    m_ActionState.abilityIndex = abilityIndex;
}

void UserActionSystem::SetActionModePlacePlanetModule(Entity* pPlanet, const EntityDefName& moduleType)
{
    // Resets the state first, so the planet and the module type are set afterwards.
    SetActionMode(UserActionMode::PlacePlanetModule);
    m_ActionState.pPlanet = pPlanet;
    m_ActionState.moduleType = moduleType;
}

// Ends the current mode if it points at the given entity, so m_ActionState does not keep a pointer
// to something that is going away. The null test matters: a null argument would equal any unset
// pointer and cancel an unrelated mode.
void UserActionSystem::ForgetEntity(const Entity* pEntity)
{
    if (pEntity != nullptr && (m_ActionState.pAbilityUser == pEntity || m_ActionState.pPlanet == pEntity))
    {
        m_ActionState = ActionState();
    }
}

// Orders the selected attackers onto one target, or with pResult merely reports whether the order
// would be valid. A planet gets a second command, a move for the ships that cannot bomb it.
void UserActionSystem::AttackTarget(Entity* pTarget, bool* pResult)
{
    ASSERT_TEXT(pTarget != nullptr, L"target != NULL");
    if (pTarget == nullptr)
    {
        return;
    }
    EntityList attackers;
    GetEntities(SelectionFilter::Attackers, attackers);
    // Passing pResult == nullptr as the message flag keeps a question silent; just a real order
    // tells the player why it failed.
    const bool isValid = CanAnyAttackTarget(attackers, pTarget, false, pResult == nullptr);
    if (pResult != nullptr)
    {
        *pResult = isValid;
        return;
    }
    if (!isValid)
    {
        return;
    }
    SetCapitalShipsAttackTargetCommand attack;
    // One able attacker makes the order valid, yet all selected attackers go into the command,
    // including those that failed the check.
    FillEntityIDs(attackers, attack.attackerIDs);
    attack.targetIDs.PushBack(pTarget->GetEntityID());
    attack.m_stopAllOrders = GetStopAllOrders();
    m_pEnvironment->SendCommand(attack);
    const Entity* const pSubSelected = m_pSelection->GetSubSelectedEntity();
    // The sub-selected ship speaks if it is one of the attackers, otherwise the first attacker
    // does. Begin() can be read because a valid result means the list has at least one entry.
    IUnitSound::PlayForLocalPlayer(pSubSelected != nullptr && attackers.Contains(const_cast<Entity*>(pSubSelected))
                                       ? pSubSelected
                                       : *attackers.Begin(),
                                   UnitSoundType::ONATTACKORDERISSUED);
    if (pTarget->GetIPlanetPtr() == nullptr)
    {
        return;
    }
    // Ships that cannot bomb the planet fly to it with the others.
    EntityList movers;
    GetEntities(SelectionFilter::Movers, movers);
    EntityList followers;
    for (EntityList::ConstIterator iMover = movers.Begin(); iMover != movers.End(); ++iMover)
    {
        Entity* const pMover = *iMover;
        const Entity* const pWell = IChild::GetEntityOrbitBody(pMover);
        // Left out are ships that already orbit the planet, which have nowhere to go, and ships
        // that pass the attack check, which the attack command moves by itself. The check runs
        // without messages, since a failure is expected here.
        if (pWell != pTarget && !CheckAttackTarget(pMover, pTarget, false, false))
        {
            followers.PushBack(pMover);
        }
    }
    SetCapitalShipsMoveToTargetCommand move;
    move.subSelectedID = -1;
    FillEntityIDs(followers, move.moverIDs);
    move.targetID = pTarget->GetEntityID();
    move.stopAllOrders = GetStopAllOrders();
    m_pEnvironment->SendCommand(move);
}

// Orders an attack on a group of targets. Unlike AttackTarget it shows no message, plays no sound
// and sends no followers to planets. Without attackers or without a single valid target nothing is
// sent.
void UserActionSystem::AttackTargets(const EntityList& targets)
{
    EntityList attackers;
    GetEntities(SelectionFilter::Attackers, attackers);
    if (attackers.Size() == 0)
    {
        return;
    }
    EntityList kept;
    for (EntityList::ConstIterator iTarget = targets.Begin(); iTarget != targets.End(); ++iTarget)
    {
        Entity* const pTarget = *iTarget;
        // A target is kept as soon as one attacker can attack it. Of three targets of which just
        // the second can be attacked, the command carries one id.
        if (CanAnyAttackTarget(attackers, pTarget, false, false))
        {
            kept.PushBack(pTarget);
        }
    }
    if (kept.Size() == 0)
    {
        return;
    }
    SetCapitalShipsAttackTargetCommand attack;
    FillEntityIDs(attackers, attack.attackerIDs);
    // The targets keep the order in which they were given, while FillEntityIDs sorts the
    // attackers.
    for (EntityList::ConstIterator iTarget = kept.Begin(); iTarget != kept.End(); ++iTarget)
    {
        const Entity* const pTarget = *iTarget;
        attack.targetIDs.PushBack(pTarget->GetEntityID());
    }
    attack.m_stopAllOrders = GetStopAllOrders();
    m_pEnvironment->SendCommand(attack);
}

// Orders the selected movers to a target, or with pResult merely answers whether at least one of
// them can go. On an unfinished planet module, constructors at the same planet are first split off
// to help build it, and the rest get the move.
void UserActionSystem::MoveToTarget(Entity* pTarget, bool* pResult)
{
    EntityList movers;
    GetEntities(SelectionFilter::Movers, movers);
    const bool isValid = CanAnyMoveToTarget(movers, pTarget, pResult == nullptr);
    if (pResult != nullptr)
    {
        *pResult = isValid;
        return;
    }
    if (!isValid)
    {
        return;
    }
    // Not a constant pointer, because the next call sets it to null when the sub-selected ship
    // leaves the list of movers.
    const Entity* pSubSelected = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Movers);
    HelpBuildModuleTarget(movers, pTarget, pSubSelected);
    // Empty now if all movers were sent to build. Their orders are already out, so there is
    // nothing left to move or to acknowledge.
    if (movers.Size() == 0)
    {
        return;
    }
    SetCapitalShipsMoveToTargetCommand move;
    // With -1 the command names no leading ship, which also happens when the sub-selected ship
    // went off to build.
    move.subSelectedID = pSubSelected != nullptr ? pSubSelected->GetEntityID() : -1;
    FillEntityIDs(movers, move.moverIDs);
    move.targetID = pTarget->GetEntityID();
    move.stopAllOrders = GetStopAllOrders();
    m_pEnvironment->SendCommand(move);
    IUnitSound::PlayForLocalPlayer(pSubSelected != nullptr ? pSubSelected : *movers.Begin(),
                                   UnitSoundType::ONGENERALORDERISSUED);
}

// Takes constructors out of movers and sends each an order to use its construction ability on the
// target. Nothing happens unless the target is a planet module still being built on a known
// planet. Both movers and pSubSelected are changed for the caller, and pTarget must not be null.
void UserActionSystem::HelpBuildModuleTarget(EntityList& movers, Entity* pTarget, const Entity*& pSubSelected)
{
    const IPlanetModule* const pModule = pTarget->GetIPlanetModulePtr();
    const IBuildOverTime* const pBuild = pTarget->GetIBuildOverTimePtr();
    if (pModule == nullptr || pBuild == nullptr || pBuild->IsConstructionFinished())
    {
        return;
    }
    const Entity* const pPlanet = pModule->GetPlanet();
    if (pPlanet == nullptr)
    {
        return;
    }
    // The header has no increment: a kept mover advances the iterator by hand, and for a removed
    // one Erase returns the next position. Advancing in the header as well would skip the entry
    // after each removal.
    for (EntityList::Iterator iMover = movers.Begin(); iMover != movers.End();)
    {
        Entity* const pMover = *iMover;
        const IChild* const pChild = pMover->GetIChildPtr();
        // A constructor at another planet stays in the list and simply flies to the target like
        // any other ship.
        if (!IModuleConstructor::IsEntityModuleConstructor(pMover) || pChild == nullptr ||
            pChild->GetPlanet() != pPlanet)
        {
            ++iMover;
            continue;
        }
        iMover = movers.Erase(iMover);
        // The move command should not name a leading ship that is no longer among its movers.
        if (pMover == pSubSelected)
        {
            pSubSelected = nullptr;
        }
        const Entity* const pAbility = IModuleConstructor::GetConstructionAbility(pMover);
        if (pAbility == nullptr)
        {
            ASSERT_TEXT(false, L"constructionAbility != NULL");
            continue;
        }
        // The command has room for one user, so each constructor gets its own.
        SetCapitalShipUseAbilityCommand use;
        use.targetterID = pMover->GetEntityID();
        use.targetID = pTarget->GetEntityID();
        use.abilityType = pAbility->GetEntityDef()->GetName();
        use.m_stopAllOrders = GetStopAllOrders();
        m_pEnvironment->SendCommand(use);
    }
}

// Sends the movers to a point given as an offset from pTarget. Nothing is checked about whether
// they can get there, and no unit sound is played; an empty list of movers or a null target ends
// the call quietly.
void UserActionSystem::MoveToPoint(Entity* pTarget, const Vector3& offset)
{
    EntityList movers;
    GetEntities(SelectionFilter::Movers, movers);
    if (movers.Size() == 0 || pTarget == nullptr)
    {
        return;
    }
    const Entity* const pSubSelected = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Movers);
    SetCapitalShipsMoveToTargetCommand move;
    move.subSelectedID = pSubSelected != nullptr ? pSubSelected->GetEntityID() : -1;
    FillEntityIDs(movers, move.moverIDs);
    move.targetID = pTarget->GetEntityID();
    move.useTargetOffset = true;
    move.targetOffset = offset;
    move.stopAllOrders = GetStopAllOrders();
    m_pEnvironment->SendCommand(move);
}

void UserActionSystem::Ping(Entity* pTarget, bool* pResult)
{
    // Any spot may be pinged, so the question is answered with true without a look at the target.
    if (pResult != nullptr)
    {
        *pResult = true;
        return;
    }
    PingCommand ping;
    // A ping may go without an entity; -1 then stands for none.
    ping.entityID = pTarget != nullptr ? pTarget->GetEntityID() : -1;
    ping.playerID = m_pEnvironment->GetLocalPlayerIndex();
    m_pEnvironment->SendCommand(ping);
}

// Each target is reported as valid, and null is a legal target too: it clears the rally point.
void UserActionSystem::SetRallyPoint(Entity* pTarget, bool* pResult)
{
    if (pResult != nullptr)
    {
        *pResult = true;
        return;
    }
    SendRallyPoint(pTarget, false, Vector3());
}

void UserActionSystem::SetRallyPointAtPoint(Entity* pTarget, const Vector3& offset)
{
    SendRallyPoint(pTarget, true, offset);
}

// Common end of the rally methods. Just the sub-selected ship builder gets the new point; other
// selected builders keep theirs. The sound is played on sending, before the command has been
// executed.
void UserActionSystem::SendRallyPoint(Entity* pTarget, bool useOffset, const Vector3& offset)
{
    const Entity* const pBuilder = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders);
    if (pBuilder == nullptr)
    {
        return;
    }
    MoveToRallyPointCommand rally;
    rally.shipBuilderID = pBuilder->GetEntityID();
    rally.rallySettingPlayerIndex = GetLocalPlayerIndex();
    rally.targetID = pTarget != nullptr ? pTarget->GetEntityID() : -1;
    rally.useTargetOffset = useOffset;
    // Without an offset in use the field is set to a default vector, so whatever the caller passed
    // does not travel with the command.
    rally.targetOffset = useOffset ? offset : Vector3();
    m_pEnvironment->SendCommand(rally);
    g_SoundSystem.PlaySoundByName(L"UI_COMMON_SETRALLY");
}

// Decides whether a right click may mean "set the rally point". A ship builder must be selected,
// and the first selected entity must itself have a factory part and carry no weapons; with a
// single weapon the answer is already false.
bool UserActionSystem::CanSetRallyPointByRightClick() const
{
    if (m_pSelection->GetFirstEntityForFilter(SelectionFilter::ShipBuilders) == nullptr)
    {
        return false;
    }
    const Entity* const pLead = m_pSelection->GetFirstEntityForFilter(SelectionFilter::Any);
    if (pLead == nullptr || pLead->GetIShipBuilderFactoryPtr() == nullptr)
    {
        return false;
    }
    const IWeaponOwner* const pWeapons = pLead->GetIWeaponOwnerPtr();
    return pWeapons == nullptr || pWeapons->GetNumWeapons() == 0;
}

// Pings to an ally are offered when the sub-selected entity belongs to a player the local player
// is at peace with. pLocalPlayer is found only if pOwned is not null, so the return line can use
// pOwned without testing it again.
bool UserActionSystem::IsAllyPingAvailable() const
{
    const Entity* const pSubSelected = m_pSelection->GetSubSelectedEntity();
    const IPlayerOwned* const pOwned = pSubSelected != nullptr ? pSubSelected->GetIPlayerOwnedPtr() : nullptr;
    const Entity* const pLocalPlayer =
        pOwned != nullptr ? IPlayerOwned::GetPlayerFromIndex(GetLocalPlayerIndex(), pSubSelected) : nullptr;
    return pLocalPlayer != nullptr && pLocalPlayer->GetIPlayerPtr()->IsAtPeaceWithOther(pOwned->GetPlayerIndex());
}

// Asks the owner of the sub-selected entity to attack or defend a place, or to stop. The target is
// first raised to the body it orbits, so clicking a ship names the place it is at. With pResult
// the call just judges the target.
void UserActionSystem::RequestAllyPing(Entity* pTarget, AllyPingRequest::Enum request, bool* pResult)
{
    Entity* const pBody = pTarget != nullptr ? IChild::GetEntityOrbitBody(pTarget) : nullptr;
    const IPlayerOwned* const pBodyOwned = pBody != nullptr ? pBody->GetIPlayerOwnedPtr() : nullptr;
    const int bodyOwner = pBodyOwned != nullptr ? pBodyOwned->GetPlayerIndex() : -1;
    if (pResult != nullptr)
    {
        const Entity* const pLocalPlayer =
            pBody != nullptr ? IPlayerOwned::GetPlayerFromIndex(GetLocalPlayerIndex(), pBody) : nullptr;
        // A body without an owner is accepted for any request, and so is a null target, since
        // bodyOwner is -1 in both cases. Stop has no target to judge.
        if (bodyOwner == -1 || request == AllyPingRequest::Stop)
        {
            *pResult = true;
        }
        else if (pLocalPlayer == nullptr)
        {
            *pResult = false;
        }
        else
        {
            // An attack request needs a body owned by an enemy of the local player; the remaining
            // request needs an owner at peace. If player 3 is an enemy, his planet is valid for an
            // attack request.
            const IPlayer& localPlayer = *pLocalPlayer->GetIPlayerPtr();
            *pResult = request == AllyPingRequest::Attack ? localPlayer.IsEnemyPlayerIndex(bodyOwner)
                                                          : localPlayer.IsAtPeaceWith(bodyOwner);
        }
        return;
    }
    const Entity* const pAlly = m_pSelection->GetSubSelectedEntity();
    const IPlayerOwned* const pAllyOwned = pAlly != nullptr ? pAlly->GetIPlayerOwnedPtr() : nullptr;
    PingAllyRequestCommand ping;
    // The receiver comes from the selection and not from the target, so the ally has to be
    // sub-selected still when the target is picked.
    ping.requesteePlayerID = pAllyOwned != nullptr ? pAllyOwned->GetPlayerIndex() : -1;
    ping.requesterPlayerID = GetLocalPlayerIndex();
    ping.targetEntityID = pBody != nullptr ? pBody->GetEntityID() : -1;
    ping.requestType = request;
    m_pEnvironment->SendCommand(ping);
}

// Writes the ids in ascending order and once each, so 7, 3, 7 becomes 3, 7. The command content
// then depends on which entities are selected and not on the order they were selected in.
void UserActionSystem::FillEntityIDs(const EntityList& entities, EntityIDList& ids)
{
    std::vector<int> sorted;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        sorted.push_back((*i)->GetEntityID());
    }
    std::sort(sorted.begin(), sorted.end());
    // std::unique removes neighbouring equals alone, so the sort has to come first.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Old entries go first; the ids replace the list instead of extending it.
    ids.Clear();
    for (int id : sorted)
    {
        ids.PushBack(id);
    }
}

// Fills a command's id list from the selection and sends it. ids has to be a member of the very
// command passed in, because the list is written first and the command is sent afterwards.
// isSentWhenEmpty decides whether a command without entities still goes out.
void UserActionSystem::SendForFilter(SelectionFilter::Enum filter, Command& command, EntityIDList& ids,
                                     bool isSentWhenEmpty)
{
    EntityList entities;
    GetEntities(filter, entities);
    if (entities.Size() == 0 && !isSentWhenEmpty)
    {
        return;
    }
    FillEntityIDs(entities, ids);
    m_pEnvironment->SendCommand(command);
}

// Besides sending the stop it leaves the current mode, so an attack or move that still waited for
// a target is given up too.
void UserActionSystem::Stop()
{
    SetCapitalShipsStopCommand stop;
    SendForFilter(SelectionFilter::Stoppables, stop, stop.moverIDs, true);
    SetActionMode(UserActionMode::None);
}

void UserActionSystem::Retreat()
{
    SetShipsRetreatCommand retreat;
    SendForFilter(SelectionFilter::TacticsShips, retreat, retreat.moverIDs, true);
}

void UserActionSystem::ToggleAutoAttack()
{
    // No wanted state is written into the command, unlike in ToggleGroupHyperspace, which works
    // one out from the selection. The same holds for the range and fleet toggles below.
    ToggleAutoAttackCommand toggle;
    SendForFilter(SelectionFilter::Attackers, toggle, toggle.entityIDs, false);
}

void UserActionSystem::ChangeAutoAttackRange()
{
    ChangeAutoAttackRangeCommand change;
    SendForFilter(SelectionFilter::TacticsShips, change, change.entityIDs, false);
}

void UserActionSystem::ChangeCohesionRange()
{
    ChangeCohesionRangeCommand change;
    SendForFilter(SelectionFilter::FleetLeaders, change, change.entityIDs, false);
}

void UserActionSystem::ToggleAutoJoinFleet()
{
    ToggleAutoJoinFleetCommand toggle;
    SendForFilter(SelectionFilter::FleetMembers, toggle, toggle.entityIDs, false);
}

namespace
{

// The squads of a squad type slot of the owners, and whether any of them is docked.
int CountUserActionSquads(const EntityList& owners, int slot, bool& isAnyDocked)
{
    // Owners for which the slot is not valid add nothing. Two owners with 2 and 3 squads give 5,
    // and one docked squad among them is enough to set isAnyDocked. Docked means a current order
    // of DOCK; AUTODOCK does not count.
    int count = 0;
    isAnyDocked = false;
    std::vector<Entity*> squads;
    for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
    {
        const ISquadOwner* const pOwner = (*i)->GetISquadOwnerPtr();
        if (pOwner == nullptr || !pOwner->IsSquadTypeValid(slot))
        {
            continue;
        }
        // The vector is shared by all passes and emptied here, so that its size below is the
        // number of this owner's squads alone.
        squads.clear();
        pOwner->GetSquads(slot, squads);
        count += static_cast<int>(squads.size());
        for (const Entity* pSquad : squads)
        {
            isAnyDocked = isAnyDocked || IOrder::GetCurrentOrderType(pSquad) == OrderType::DOCK;
        }
    }
    return count;
}

} // namespace

// isHandled starts as true and is taken back at the very end, so each earlier return counts as an
// answer about one of this group's ids, a refusal included.
bool UserActionSystem::IsSquadronAvailable(UserInputID::Enum id, bool isPageChecked, bool& isHandled) const
{
    isHandled = true;
    EntityList owners;
    GetEntities(SelectionFilter::SquadOwners, owners);
    const bool isOnSquadrons = IsOnPage(ActionGridState::ManageSquadrons, isPageChecked);
    if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerBuild0, UserInputID::ActionSquadOwnerRemove3))
    {
        // The build and remove blocks follow each other with four ids each, so the remainder gives
        // the same slot for both: the third remove id is at offset 6, and 6 % 4 is 2. It depends
        // on SQUAD_TYPE_COUNT being the length of a block.
        const int slot = GetUserActionSlot(id, UserInputID::ActionSquadOwnerBuild0) % ISquadOwner::SQUAD_TYPE_COUNT;
        for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
        {
            // One owner with a valid squad type in the slot is enough to offer the button for the
            // group.
            if ((*i)->GetISquadOwnerPtr() != nullptr && (*i)->GetISquadOwnerPtr()->IsSquadTypeValid(slot))
            {
                return isOnSquadrons;
            }
        }
        return false;
    }
    if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerLaunchAll0, UserInputID::ActionSquadOwnerDockAll3))
    {
        const bool isLaunch = id <= UserInputID::ActionSquadOwnerLaunchAll3;
        const int slot = GetUserActionSlot(id, UserInputID::ActionSquadOwnerLaunchAll0) % ISquadOwner::SQUAD_TYPE_COUNT;
        bool isAnyDocked = false;
        // Launch is offered if any squad is docked, dock if none is, so a slot shows one of the
        // two at a time. Of 3 squads with 1 docked, launch is offered and dock is not. The count
        // must be evaluated first, because it sets isAnyDocked for the comparison.
        return isOnSquadrons && CountUserActionSquads(owners, slot, isAnyDocked) > 0 && isAnyDocked == isLaunch;
    }
    if (id == UserInputID::ActionSquadLaunch || id == UserInputID::ActionSquadDock)
    {
        const Entity* const pSquad = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Squads);
        // These two ids order single squads and are withdrawn as soon as a squad owner is in the
        // selection, where the slot actions apply instead.
        if (owners.Size() > 0 || pSquad == nullptr || pSquad->GetISquadPtr() == nullptr ||
            pSquad->GetISquadPtr()->GetOwner() == nullptr)
        {
            return false;
        }
        const int order = IOrder::GetCurrentOrderType(pSquad);
        // The two conditions are not exact opposites: a squad with an AUTODOCK order is offered
        // neither launch nor dock.
        const bool isOffered = id == UserInputID::ActionSquadLaunch
                                   ? order == OrderType::DOCK
                                   : order != OrderType::DOCK && order != OrderType::AUTODOCK;
        return IsOnPage(ActionGridState::Default, isPageChecked) && isOffered;
    }
    isHandled = false;
    return false;
}

// Covers building and the launch and dock of whole slots. Removing requests and ordering single
// squads are not claimed here, so IsEnabled goes on to the production check for them.
bool UserActionSystem::IsSquadronEnabled(UserInputID::Enum id, bool isMessageShown, bool& isHandled) const
{
    isHandled = true;
    EntityList owners;
    GetEntities(SelectionFilter::SquadOwners, owners);
    if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerBuild0, UserInputID::ActionSquadOwnerBuild3))
    {
        const int slot = GetUserActionSlot(id, UserInputID::ActionSquadOwnerBuild0);
        for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
        {
            const ISquadOwner* const pOwner = (*i)->GetISquadOwnerPtr();
            // A slot can be built as long as one owner can take another request; the search ends
            // at the first that can.
            if (pOwner != nullptr && pOwner->IsSquadTypeValid(slot) &&
                pOwner->GetCanAddSquadRequest(slot, isMessageShown, UISimulationContext::UI) ==
                    CanAddSquadRequest::CanAdd)
            {
                return true;
            }
        }
        return false;
    }
    if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerLaunchAll0, UserInputID::ActionSquadOwnerDockAll3))
    {
        // Just the first owner is asked, and its answer stands for the whole group. An empty list
        // means no.
        const Entity* const pFirst = owners.Size() > 0 ? *owners.Begin() : nullptr;
        return pFirst != nullptr && pFirst->GetISquadOwnerPtr() != nullptr &&
               pFirst->GetISquadOwnerPtr()->CanLaunchSquads(isMessageShown);
    }
    isHandled = false;
    return true;
}

// The return value tells whether the id belongs to this group, not whether an order went out.
// Perform uses it to decide if the production handler should see the id.
bool UserActionSystem::PerformSquadron(UserInputID::Enum id)
{
    if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerBuild0, UserInputID::ActionSquadOwnerBuild3))
    {
        AddSquadRequest(GetUserActionSlot(id, UserInputID::ActionSquadOwnerBuild0));
    }
    else if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerRemove0, UserInputID::ActionSquadOwnerRemove3))
    {
        RemoveSquadRequest(GetUserActionSlot(id, UserInputID::ActionSquadOwnerRemove0));
    }
    else if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerLaunchAll0, UserInputID::ActionSquadOwnerLaunchAll3))
    {
        LaunchOrDockAllSquads(GetUserActionSlot(id, UserInputID::ActionSquadOwnerLaunchAll0), true);
    }
    else if (IsUserActionInRange(id, UserInputID::ActionSquadOwnerDockAll0, UserInputID::ActionSquadOwnerDockAll3))
    {
        LaunchOrDockAllSquads(GetUserActionSlot(id, UserInputID::ActionSquadOwnerDockAll0), false);
    }
    else if (id == UserInputID::ActionSquadLaunch || id == UserInputID::ActionSquadDock)
    {
        LaunchOrDockSquads(id == UserInputID::ActionSquadLaunch);
    }
    else
    {
        return false;
    }
    return true;
}

// The change is sent as single steps: with a count of 5, five commands with a delta of 1 or -1 go
// out. Each names all selected squad owners, so the request applies to every one of them per step.
void UserActionSystem::SendSquadRequests(int slot, int delta)
{
    const int count = GetBuildCountPerButtonPress();
    for (int i = 0; i < count; ++i)
    {
        ChangeSquadRequestCommand change;
        change.squadTypeIndex = slot;
        change.delta = delta;
        SendForFilter(SelectionFilter::SquadOwners, change, change.squadOwnerIDs, true);
    }
}

void UserActionSystem::AddSquadRequest(int slot)
{
    SendSquadRequests(slot, 1);
}

void UserActionSystem::RemoveSquadRequest(int slot)
{
    SendSquadRequests(slot, -1);
}

// Lets one squad order through per input poll. The poll number is remembered on success, so a
// second call in the same poll answers false: if 40 is stored and the count is 41, the first call
// passes and stores 41, the next one fails. Calling it uses up the poll, so it must not serve as a
// mere query.
bool UserActionSystem::IsFirstSquadOrderOfPoll()
{
    const int poll = m_pEnvironment->GetInputUpdateCount();
    if (poll == m_LastSquadOrderInputFrame)
    {
        return false;
    }
    m_LastSquadOrderInputFrame = poll;
    return true;
}

void UserActionSystem::LaunchOrDockAllSquads(int slot, bool isLaunch)
{
    // After a launch the offered action turns from launch to dock. Without this guard, two ids
    // triggered in one poll could both send an order, the second undoing the first.
    if (!IsFirstSquadOrderOfPoll())
    {
        return;
    }
    LaunchOrDockSquadCommand order;
    order.squadTypeIndex = slot;
    order.isLaunch = isLaunch;
    order.m_stopAllOrders = GetStopAllOrders();
    // The ids in the command are those of the squad owners, and the slot picks which of their
    // squads are meant.
    SendForFilter(SelectionFilter::SquadOwners, order, order.entityIDs, true);
}

void UserActionSystem::LaunchOrDockSquads(bool isLaunch)
{
    if (!IsFirstSquadOrderOfPoll())
    {
        return;
    }
    LaunchOrDockSquadCommand order;
    // Here the ids are the squads themselves, so there is no slot to name and the index is -1.
    order.squadTypeIndex = -1;
    order.isLaunch = isLaunch;
    order.m_stopAllOrders = GetStopAllOrders();
    SendForFilter(SelectionFilter::Squads, order, order.entityIDs, true);
}

namespace
{

// The HUD's state of a selection: 0 when no entity of the list counts, 2 when all do, else 1.
template <typename IsCounted>
int GetCountState(const EntityList& entities, IsCounted isCounted)
{
    int counted = 0;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        counted += isCounted(**i) ? 1 : 0;
    }
    // Testing for 0 first settles the empty list: both numbers are 0 there, and the second test
    // alone would report that all count. With 2 of 3 counted the result is 1.
    return counted == 0 ? 0 : counted == entities.Size() ? 2 : 1;
}

// The HUD's state of a value the entities of a list share: -1 while no entity has one (the value's
// reader answers -1), then 1 + the value while every entity that has one has the same, 0 once two
// differ.
template <typename ValueOf>
int GetSharedValueState(const EntityList& entities, ValueOf valueOf)
{
    int state = -1;
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        const int value = valueOf(**i);
        if (value < 0)
        {
            continue;
        }
        // Values 1, 1 lead from -1 to 2 and stay at 2; values 1, 2 lead to 2 and then to 0. Mixed
        // is final: 0 can equal 1 + value for a value of -1 alone, and those are skipped above.
        state = state == -1 || state == 1 + value ? 1 + value : 0;
    }
    return state;
}

} // namespace

// Answers 0, 1 or 2 for none, some or all of the selected formation members moving as a group.
// ToggleGroupHyperspace bases its new state on it.
int UserActionSystem::GetGroupMoveState() const
{
    EntityList members;
    GetEntities(SelectionFilter::FormationMembers, members);
    return GetCountState(members,
                         [](const Entity& entity)
                         {
                             const IFormationMember* const pMember = entity.GetIFormationMemberPtr();
                             return pMember != nullptr && pMember->IsMovingWithFormation();
                         });
}

int UserActionSystem::GetAutoAttackRangeState() const
{
    EntityList ships;
    GetEntities(SelectionFilter::TacticsShips, ships);
    return GetSharedValueState(ships,
                               [](const Entity& entity)
                               {
                                   const IAttacker* const pAttacker = entity.GetIAttackerPtr();
                                   const AutoAttackRange::Enum range =
                                       pAttacker != nullptr ? pAttacker->GetAutoAttackRange(UISimulationContext::UI)
                                                            : AutoAttackRange::Invalid;
                                   // Ships without a valid range are turned into -1, which the
                                   // shared state skips, so they do not make the group look mixed.
                                   return range != AutoAttackRange::Invalid ? static_cast<int>(range) : -1;
                               });
}

int UserActionSystem::GetCohesionRangeState() const
{
    EntityList leaders;
    GetEntities(SelectionFilter::FleetLeaders, leaders);
    return GetSharedValueState(leaders,
                               [](const Entity& entity)
                               {
                                   const IFleetMember* const pMember = entity.GetIFleetMemberPtr();
                                   // The range belongs to the fleet and is reached through its
                                   // leader. A leader whose fleet is missing counts as having no
                                   // value instead of as a difference.
                                   const Entity* const pFleet = pMember != nullptr ? pMember->GetFleet() : nullptr;
                                   const CohesionRange::Enum range =
                                       pFleet != nullptr && pFleet->GetIFleetPtr() != nullptr
                                           ? pFleet->GetIFleetPtr()->GetCohesionRange(UISimulationContext::UI)
                                           : CohesionRange::Invalid;
                                   return range != CohesionRange::Invalid ? static_cast<int>(range) : -1;
                               });
}

// Uses the same 0, 1, 2 scale as the group move state. An entity without an attacker part counts
// as switched off, so it can turn "all" into "some".
int UserActionSystem::GetAutoAttackState() const
{
    EntityList attackers;
    GetEntities(SelectionFilter::Attackers, attackers);
    return GetCountState(attackers,
                         [](const Entity& entity)
                         {
                             const IAttacker* const pAttacker = entity.GetIAttackerPtr();
                             return pAttacker != nullptr && pAttacker->IsAutoAttackEnabled(UISimulationContext::UI);
                         });
}

int UserActionSystem::GetMoveOrderState() const
{
    EntityList movers;
    GetEntities(SelectionFilter::Movers, movers);
    // Callers have to make sure that a mover is selected, for example by asking whether the move
    // action is available. An empty list would otherwise read as "nobody is moving".
    ASSERT(movers.Size() > 0);
    return GetCountState(movers,
                         [](const Entity& entity)
                         {
                             const int order = IOrder::GetCurrentOrderType(&entity);
                             return order == OrderType::MOVETOLERANCE || order == OrderType::MOVEARBITRARY;
                         });
}

// Reports the sub-selected ship alone, where GetAutoAttackState sums up the group. An attacker
// must be sub-selected; the null tests behind the assertion answer false if there is none.
bool UserActionSystem::IsSubSelectedAutoAttackOn() const
{
    const Entity* const pShip = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Attackers);
    ASSERT(pShip != nullptr);
    const IAttacker* const pAttacker = pShip != nullptr ? pShip->GetIAttackerPtr() : nullptr;
    return pAttacker != nullptr && pAttacker->IsAutoAttackEnabled(UISimulationContext::UI);
}

bool UserActionSystem::IsSubSelectedAutoJoinFleetOn() const
{
    const Entity* const pFleetMember = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::FleetMembers);
    // A fleet member is a precondition here, in the same way as the attacker in the method above.
    ASSERT(pFleetMember != nullptr);
    const IFleetMember* const pMember = pFleetMember != nullptr ? pFleetMember->GetIFleetMemberPtr() : nullptr;
    return pMember != nullptr && pMember->IsAutoJoinFleetEnabled(UISimulationContext::UI);
}

bool UserActionSystem::IsSubSelectedAutoSpendOn() const
{
    const Entity* const pCapitalShip = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips);
    ASSERT(pCapitalShip != nullptr);
    const ICapitalShip* const pPart = pCapitalShip != nullptr ? pCapitalShip->GetICapitalShipPtr() : nullptr;
    return pPart != nullptr && pPart->IsAutoSpendAbilityPointsEnabled();
}

const wchar_t* UserActionSystem::AutoAttackRangeStateToStringID(int state)
{
    // Indexed by a shared value state: 0 is mixed, and 1 + value follows the order of
    // AutoAttackRange. Value 0 gives state 1, the ALLNONE text. State -1, when no ship has a
    // range, yields null, so callers need a test. A new range needs both a new text and a higher
    // bound.
    static const wchar_t* const TEXTS[] = {
        L"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_MIXED", L"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLNONE",
        L"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLLOCALAREA", L"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLGRAVITYWELL"};
    return state >= 0 && state < 4 ? TEXTS[state] : nullptr;
}

const wchar_t* UserActionSystem::CohesionRangeStateToStringID(int state)
{
    // Same layout as the attack range texts, in the order of CohesionRange after the mixed entry.
    static const wchar_t* const TEXTS[] = {L"IDS_FLEETCOHESIONRANGESTATE_MIXED", L"IDS_FLEETCOHESIONRANGESTATE_ALLNONE",
                                           L"IDS_FLEETCOHESIONRANGESTATE_ALLNEAR",
                                           L"IDS_FLEETCOHESIONRANGESTATE_ALLFAR"};
    return state >= 0 && state < 4 ? TEXTS[state] : nullptr;
}

const wchar_t* UserActionSystem::GroupMoveStateToStringID(int state)
{
    // Indexed by a count state, so there are three texts and no mixed entry at the front: 0 none,
    // 1 some, 2 all.
    static const wchar_t* const TEXTS[] = {L"IDS_GROUPMOVESTATE_NONE_GROUPED", L"IDS_GROUPMOVESTATE_SOME_GROUPED",
                                           L"IDS_GROUPMOVESTATE_ALL_GROUPED"};
    return state >= 0 && state < 3 ? TEXTS[state] : nullptr;
}

const wchar_t* UserActionSystem::AutoAttackStateToStringID(int state)
{
    static const wchar_t* const TEXTS[] = {L"IDS_AUTOATTACKSTATE_NONE", L"IDS_AUTOATTACKSTATE_SOME",
                                           L"IDS_AUTOATTACKSTATE_ALL"};
    return state >= 0 && state < 3 ? TEXTS[state] : nullptr;
}

void UserActionSystem::ToggleGroupHyperspace()
{
    SetGroupHyperspaceStateCommand set;
    // A group in which some ships already move together is switched on as a whole; just state 2,
    // where all do, switches off. The wanted state travels in the command, so all members end up
    // equal.
    set.isEnabled = GetGroupMoveState() != 2;
    SendForFilter(SelectionFilter::FormationMembers, set, set.entityIDs, true);
}

// Acts on the sub-selected entity alone, however many that could be scuttled are selected.
void UserActionSystem::ToggleScuttle()
{
    const Entity* const pScuttler = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Scuttlers);
    if (pScuttler == nullptr)
    {
        return;
    }
    ToggleScuttleCapitalShipCommand toggle;
    toggle.entityID = pScuttler->GetEntityID();
    m_pEnvironment->SendCommand(toggle);
}

// Starts an ability. One that needs an entity or a position enters the UseAbility mode and sends
// nothing yet; the rest go out at once.
void UserActionSystem::UseAbility(int slot)
{
    Entity* const pUser = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers);
    const Entity* const pAbilityEntity = GetAbilityInSlot(pUser, slot);
    if (pAbilityEntity == nullptr)
    {
        return;
    }
    const IAbility& ability = *pAbilityEntity->GetIAbilityPtr();
    // Asked again without a message, because IsEnabled has already shown one where needed, and the
    // method keeps its own guard for other ways in.
    if (!ability.CanUseAbility(false, false, UISimulationContext::UI))
    {
        return;
    }
    if (ability.NeedsSingleTarget() || ability.NeedsPositionTarget())
    {
        // The user and slot are stored with the mode, so the later target click orders the ship
        // that was sub-selected now.
        SetActionModeUseAbility(pUser, slot);
        return;
    }
    SetCapitalShipUseAbilityCommand use;
    use.targetterID = pUser->GetEntityID();
    // No target is needed on this path, which the command expresses as -1.
    use.targetID = -1;
    use.abilityType = pAbilityEntity->GetEntityDef()->GetName();
    use.m_stopAllOrders = GetStopAllOrders();
    use.m_offset = Vector3();
    m_pEnvironment->SendCommand(use);
}

// Completes an ability order on an entity, or with pResult answers whether it would be valid.
// Nothing is shown to the player when the target does not fit.
void UserActionSystem::UseAbilityOnTarget(Entity* pUser, int slot, Entity* pTarget, bool* pResult)
{
    const bool isValid = CanUseAbilityOnTarget(pUser, pTarget, slot);
    if (pResult != nullptr)
    {
        *pResult = isValid;
        return;
    }
    if (!isValid)
    {
        return;
    }
    // Cannot be null here: isValid was worked out from the same user and slot, and it requires the
    // ability and the target to exist.
    const Entity* const pAbilityEntity = GetAbilityInSlot(pUser, slot);
    Vector3 offset;
    if (pAbilityEntity->GetIAbilityPtr()->NeedsPositionTarget() && pTarget == pUser)
    {
        // Ordered onto itself, a position ability takes the spot where the user stands in its well.
        Entity* const pWell = IChild::GetEntityOrbitBody(pUser);
        // Without a well the order keeps the user as its target, with a default offset.
        if (pWell != nullptr)
        {
            offset = ISpatial::GetVectorBetween(pWell, pUser);
            pTarget = pWell;
        }
    }
    SendAbilityUse(pUser, pAbilityEntity, pTarget, offset);
}

// Takes a position as an offset from pTarget. It has no question form; CanUseAbilityAtPoint serves
// for that.
void UserActionSystem::UseAbilityAtPoint(Entity* pUser, int slot, Entity* pTarget, const Vector3& offset)
{
    if (!CanUseAbilityAtPoint(pUser, pTarget, offset, slot))
    {
        return;
    }
    SendAbilityUse(pUser, GetAbilityInSlot(pUser, slot), pTarget, offset);
}

// Shared last step of the two targeted orders. It uses pUser, pAbilityEntity and pTarget without
// testing them, so callers have to pass their CanUse check first.
void UserActionSystem::SendAbilityUse(Entity* pUser, const Entity* pAbilityEntity, Entity* pTarget,
                                      const Vector3& offset)
{
    SetCapitalShipUseAbilityCommand use;
    use.targetterID = pUser->GetEntityID();
    use.targetID = pTarget->GetEntityID();
    use.abilityType = pAbilityEntity->GetEntityDef()->GetName();
    use.m_stopAllOrders = GetStopAllOrders();
    use.m_offset = offset;
    m_pEnvironment->SendCommand(use);
    const IAbility* const pAbility = pAbilityEntity->GetIAbilityPtr();
    if (pAbility != nullptr)
    {
        // The acknowledgement is taken from the ability's definition, so different abilities can
        // have the same ship answer differently.
        IUnitSound::PlayForLocalPlayer(pUser, pAbility->GetDefinition().m_orderAcknowledgementType);
    }
}

// Switches autocast for the sub-selected user's ability and for the same ability of the other
// selected users. The sub-selected one sets the direction: if it is on and two others are off, all
// three are switched off.
void UserActionSystem::ToggleAbilityAutoCast(int slot)
{
    const Entity* const pUser = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers);
    const Entity* const pAbilityEntity = GetAbilityInSlot(pUser, slot);
    if (pAbilityEntity == nullptr || !pAbilityEntity->GetIAbilityPtr()->IsAutoCastAvailable())
    {
        return;
    }
    const EntityDef* const pDef = pAbilityEntity->GetEntityDef();
    EntityList users;
    GetEntities(SelectionFilter::AbilityUsers, users);
    EntityList abilities;
    for (EntityList::ConstIterator iOther = users.Begin(); iOther != users.End(); ++iOther)
    {
        const Entity* const pOther = *iOther;
        Entity* const pOtherAbility = GetAbilityInSlot(pOther, slot);
        // The same slot can hold another ability on a different kind of ship, so the definitions
        // have to match before an ability is included.
        if (pOtherAbility != nullptr && pOtherAbility->GetEntityDef() == pDef)
        {
            abilities.PushBack(pOtherAbility);
        }
    }
    ASSERT_TEXT(abilities.Size() > 0, L"abilityIDs.Size() > 0");
    SetAbilityAutoCastCommand toggle;
    // The ids are those of the ability entities, not of the ships that own them.
    FillEntityIDs(abilities, toggle.abilityEntityIDs);
    toggle.isAutoCastEnabled = !pAbilityEntity->GetIAbilityPtr()->IsAutoCastEnabled(UISimulationContext::UI);
    m_pEnvironment->SendCommand(toggle);
}

// Judges one attacker against one target. A planet is a matter of bombing and everything else a
// matter of the attacker's own status, so the two paths have separate reasons. With isMessageShown
// the reason found first is posted.
bool UserActionSystem::CheckAttackTarget(const Entity* pAttacker, const Entity* pTarget, bool isSameWellRequired,
                                         bool isMessageShown) const
{
    // Optional rule that both must orbit the same body; the attack orders in these methods pass
    // false, so ships may be sent to another well.
    if (isSameWellRequired && IChild::GetEntityOrbitBody(pAttacker) != IChild::GetEntityOrbitBody(pTarget))
    {
        if (isMessageShown)
        {
            m_pEnvironment->PostGameEvent(GameEventType::AttackTargetInvalidAsMustBeInSameOrbitWell,
                                          L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASMUSTBEINSAMEORBITWELL");
        }
        return false;
    }
    if (pTarget->GetIPlanetPtr() == nullptr)
    {
        const IAttacker* const pAttackerPart = pAttacker->GetIAttackerPtr();
        // An entity without an attacker part gets NotDamagable, a reason that has a row in the
        // message table, so a message can still be posted for it.
        const int reason =
            pAttackerPart != nullptr ? pAttackerPart->GetAttackTargetStatus(pTarget) : AttackTargetStatus::NotDamagable;
        if (reason != AttackTargetStatus::CanAttack)
        {
            if (isMessageShown)
            {
                PostAttackTargetInvalidMessage(reason);
            }
            return false;
        }
        return true;
    }
    // Asked before the target is examined, so a ship without bombing weapons is told about its
    // weapons rather than about the planet.
    if (!IBombPlanet::CanEntityBomb(pAttacker))
    {
        if (isMessageShown)
        {
            m_pEnvironment->PostGameEvent(GameEventType::AttackTargetInvalidAsNoWeaponsToBombPlanet,
                                          L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOWEAPONSTOBOMBPLANET");
        }
        return false;
    }
    if (!IBombPlanet::IsValidTarget(pAttacker, pTarget, false, false))
    {
        if (isMessageShown)
        {
            m_pEnvironment->PostGameEvent(GameEventType::AttackTargetInvalidAsPlanetCantBeBombed,
                                          L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASPLANETCANTBEBOMBED");
        }
        return false;
    }
    return true;
}

// True as soon as one attacker passes. The first round is silent, because a failure of one ship is
// no news while another may still succeed.
bool UserActionSystem::CanAnyAttackTarget(const EntityList& attackers, const Entity* pTarget, bool isSameWellRequired,
                                          bool isMessageShown) const
{
    for (EntityList::ConstIterator iAttacker = attackers.Begin(); iAttacker != attackers.End(); ++iAttacker)
    {
        const Entity* const pAttacker = *iAttacker;
        if (CheckAttackTarget(pAttacker, pTarget, isSameWellRequired, false))
        {
            return true;
        }
    }
    if (isMessageShown && attackers.Size() > 0)
    {
        // The player reads the first attacker's reason, once.
        const bool verifyCantAttack = CheckAttackTarget(*attackers.Begin(), pTarget, isSameWellRequired, true);
        // The repeated check has to fail as it did in the loop; it is made again just for its
        // message.
        ASSERT_TEXT(!verifyCantAttack, L"verifyCantAttack");
    }
    return false;
}

// Tells whether at least one mover can reach the target. The loop does not stop at the first
// success, since it also counts the movers that cannot travel at all.
bool UserActionSystem::CanAnyMoveToTarget(const EntityList& movers, const Entity* pTarget, bool isMessageShown) const
{
    bool isAnyAble = false;
    bool isMessageStillShown = isMessageShown;
    int cannotTravelCount = 0;
    for (EntityList::ConstIterator iMover = movers.Begin(); iMover != movers.End(); ++iMover)
    {
        const Entity* const pMover = *iMover;
        const IMove* const pMove = pMover->GetIMovePtr();
        // An entity without a move part gets status 1, so it is counted with those that cannot
        // travel.
        const int status = pMove != nullptr ? pMove->GetMoveTargetStatus(pTarget, isMessageStillShown, true) : 1;
        if (status == 0 || status == 6)
        {
            isAnyAble = true;
            continue;
        }
        // From the first refusal on the remaining movers are asked silently, so a large group does
        // not post one message per ship.
        isMessageStillShown = false;
        cannotTravelCount += status == 1 ? 1 : 0;
    }
    // The general message needs all movers to have status 1. With statuses 1, 0, 1 the count is 2
    // of 3, so it is not posted and the result is true.
    if (isMessageShown && cannotTravelCount == movers.Size())
    {
        m_pEnvironment->PostGameEvent(GameEventType::MoveCannotTravelBetweenPlanets,
                                      L"IDS_GAMEMESSAGE_MOVECANNOTTRAVELBETWEENPLANETS");
    }
    return isAnyAble;
}

// The target is judged first, then whether the ability can be used at all. Both are asked without
// messages, so the method can be called repeatedly for a mere question. A missing ability or
// target gives false.
bool UserActionSystem::CanUseAbilityOnTarget(const Entity* pUser, const Entity* pTarget, int slot) const
{
    const Entity* const pAbilityEntity = GetAbilityInSlot(pUser, slot);
    if (pAbilityEntity == nullptr || pTarget == nullptr)
    {
        return false;
    }
    const IAbility& ability = *pAbilityEntity->GetIAbilityPtr();
    return ability.CanTargetEntity(pTarget, true, false, false, false) &&
           ability.CanUseAbility(false, false, UISimulationContext::UI);
}

// Counterpart for positions: pTarget is the entity the offset is measured from, and it is required
// even though a point is aimed at.
bool UserActionSystem::CanUseAbilityAtPoint(const Entity* pUser, Entity* pTarget, const Vector3& offset, int slot) const
{
    const Entity* const pAbilityEntity = GetAbilityInSlot(pUser, slot);
    if (pAbilityEntity == nullptr || pTarget == nullptr)
    {
        return false;
    }
    const IAbility& ability = *pAbilityEntity->GetIAbilityPtr();
    return ability.CanTargetPosition(false, pTarget, offset, false, UISimulationContext::UI) &&
           ability.CanUseAbility(false, false, UISimulationContext::UI);
}

// Limited to abilities that take a single entity. One that needs just a position answers false
// here, even for a target that UseAbilityOnTarget would accept.
bool UserActionSystem::CanRightClickAbilityTarget(const Entity* pUser, int slot, const Entity* pTarget) const
{
    const Entity* const pAbilityEntity = GetAbilityInSlot(pUser, slot);
    return pAbilityEntity != nullptr && pAbilityEntity->GetIAbilityPtr()->NeedsSingleTarget() &&
           CanUseAbilityOnTarget(pUser, pTarget, slot);
}

// Translates an attack status into an event and its text. Several statuses share the message
// without a reason. CanAttack has no row, so calling this for a possible attack asserts.
void UserActionSystem::PostAttackTargetInvalidMessage(int reason) const
{
    struct AttackTargetMessage
    {
        int reason;
        GameEventType::Enum type;
        const wchar_t* stringID;
    };
    static const AttackTargetMessage MESSAGES[] = {
        {1, GameEventType::AttackTargetInvalidWithNoReason, L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON"},
        {AttackTargetStatus::NotDamagable, GameEventType::AttackTargetInvalidWithNoReason,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON"},
        {AttackTargetStatus::TargetDead, GameEventType::AttackTargetInvalidWithNoReason,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON"},
        {AttackTargetStatus::SquadEmpty, GameEventType::AttackTargetInvalidWithNoReason,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON"},
        {AttackTargetStatus::NotDetected, GameEventType::AttackTargetInvalidWithNoReason,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDWITHNOREASON"},
        {AttackTargetStatus::NotDamagableDueToBuffs, GameEventType::AttackTargetInvalidAsNotDamagableDueToBuffs,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTDAMAGABLEDUETOBUFFS"},
        {AttackTargetStatus::NotEnemy, GameEventType::AttackTargetInvalidAsNotEnemy,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTENEMY"},
        {AttackTargetStatus::CantFireAtFighters, GameEventType::AttackTargetInvalidAsCantFireAtFighters,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTFIREATFIGHTERS"},
        {AttackTargetStatus::CantMoveAndTargetNotInRange,
         GameEventType::AttackTargetInvalidAsCantMoveAndTargetNotInRange,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVEANDTARGETNOTINRANGE"},
        {AttackTargetStatus::CantMoveToTarget, GameEventType::AttackTargetInvalidAsCantMoveToTarget,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANTMOVETOTARGET"},
        {AttackTargetStatus::CanOnlyAttackStructures, GameEventType::AttackTargetInvalidAsCanOnlyAttackStructures,
         L"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASCANONLYATTACKSTRUCTURES"},
    };
    // The first matching row ends the search, so a status should appear once.
    for (const AttackTargetMessage& message : MESSAGES)
    {
        if (message.reason == reason)
        {
            m_pEnvironment->PostGameEvent(message.type, message.stringID);
            return;
        }
    }
    // Reached by a status without a row: each new AttackTargetStatus that can refuse an attack
    // needs an entry above.
    ASSERT(false);
}

} // namespace Yarv
