#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Command/Types/PingAllyRequestCommand.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/UserInput/UserInputSystem.h"

#include <cstdint>

namespace Yarv
{

class Command;
class Galaxy;
class GalaxyPosition;
class Entity;

// The mode a started action waits in for the player to click its target.
namespace UserActionMode
{
enum Enum : int32_t
{
    None,
    Attack,
    Move,
    UseAbility,
    PlacePlanetModule,
    SetRallyPoint,
    Ping,
    PingAllyAttack,
    PingAllyDefend,
};
} // namespace UserActionMode

// The page of the HUD's action grid; a page id opens it, its close id (and a selection it no longer
// fits) returns to Default.
namespace ActionGridState
{
enum Enum : int32_t
{
    Default,
    ManageSquadrons,
    ManageInternals,
    ManageTactics,
    ManageCapitalShips,
    ManageFrigates0,
    ManageFrigates1,
    ManageModulesOrbit0,
    ManageModulesOrbit1,
    ManageUpgrades,
    ManageStarBaseUpgrades,
    Count,
};
} // namespace ActionGridState

// The amounts of the NPC screen's buttons that the market and bounty keys press.
namespace PressAmountKind
{
enum Enum : int
{
    Buy = 0,
    Sell = 1,
    BucketQuantity = 2,
    BucketPrice = 3,
    Bounty = 4,
    Count = 5
};
} // namespace PressAmountKind

// The in-game screens the screen keys and the top bar's buttons open.
namespace HUDScreenKind
{
enum Enum : int
{
    Research = 0,
    Player = 1,
    NPC = 2,
    Relationships = 3,
};
} // namespace HUDScreenKind

// Turns the user actions (input ids 18 to 316, from keys or buttons) into orders to the selected
// entities. Every order collects its entities with the selection filters, builds one command and
// hands it to the command system, so that the same bytes reach every machine: nothing here
// changes the simulation. Orders given with Shift held queue behind the current orders.
class UserActionSystem : public Selection::Listener
{
public:
    // The action state that a click completes; reset whole whenever a mode starts.
    struct ActionState
    {
        UserActionMode::Enum mode = UserActionMode::None;
        Entity* pAbilityUser = nullptr;
        int abilityIndex = -1;
        // The planet a module is placed at, and the module's type (mode PlacePlanetModule).
        Entity* pPlanet = nullptr;
        EntityDefName moduleType;
    };

    // What the actions reach around them. The default sends through the running game's command
    // system, posts to its game events and reads the global keyboard.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        virtual void SendCommand(Command& command);
        virtual void PostGameEvent(GameEventType::Enum type, const wchar_t* stringID);
        virtual bool IsShiftDown() const;
        virtual int GetLocalPlayerIndex() const;
        // A recorded game plays back: only the watching ids pass.
        virtual bool IsPlayingBackRecord() const;
        // The count of device polls: two page keys in one poll change the page once.
        virtual int GetInputUpdateCount() const;
        // A boolean of the settings table (SettingIndex).
        virtual bool GetBoolSetting(int settingIndex) const;
        // The game's galaxy while a game runs, else null.
        virtual const Galaxy* GetGalaxy() const;
        // The developer menu is open: it has the keys, and only the debugging ids act.
        virtual bool IsDebugMenuOpen() const;
        // The game client's connect status (ClientConnectStatus): single player is Disconnected.
        virtual int GetClientConnectStatus() const;
        // This machine's own pause and speed, in a game without a host.
        virtual bool IsGamePaused() const;
        virtual void ChangePaused(bool pause);
        virtual void ChangeGameSpeed(bool faster);
        // The escape menu shows or hides on the tab (EscapeMenuTabKind).
        virtual void ToggleEscapeMenu(int tab);
        // An in-game screen shows or hides; page: the research field or the NPC screen's tab, -1 for
        // the one shown last.
        virtual void ToggleScreen(HUDScreenKind::Enum screen, int page);
        virtual void ToggleScreenShotMode();
        // A HUD window takes the typed keys: key bindings then reach only the escape actions.
        virtual bool IsKeyboardCaptured() const;
        virtual void PlaySound(const wchar_t* name);
        // Moves the camera to the newest game event or selects its entities.
        virtual void RespondToLatestEvent();
    };

    // The quick-select kinds of the local player's entities, in the order of their keys.
    enum class OwnedKind
    {
        ColonyShips,
        ScoutShips,
        CapitalShips,
        StarBases,
        Envoys,
        PlanetsWithResourceAsteroids,
        PlanetsWithFactories,
        PlanetsWithUpgrades,
        PlanetsWithCivilianSlots,
        PlanetsWithArtifacts,
    };

    UserActionSystem();

    // Runs the action when the gate lets it; false when blocked.
    bool Perform(UserInputID::Enum id, bool isFromUserInput);
    bool IsBlocked(UserInputID::Enum id, bool isFromUserInput) const;
    // The ids a player's keys still reach while a developer menu is open.
    static bool IsWorkingWhileDebugging(UserInputID::Enum id);
    bool IsAvailable(UserInputID::Enum id, bool isPageChecked) const;
    bool IsEnabled(UserInputID::Enum id, bool isMessageShown) const;
    void OnSelectionChanged() override;

    // The local player's entities of the kind, in its lists' order; empty without a game.
    void GetOwnedEntitiesOfKind(OwnedKind kind, EntityList& entities) const;
    // Selects exactly the local player's entities of the kind.
    void SelectOwnedEntities(OwnedKind kind);

    // The action grid's page.
    ActionGridState::Enum GetActionGridState() const { return m_ActionGridState; }
    void SetActionGridState(ActionGridState::Enum state);
    bool IsActionGridStateValid(ActionGridState::Enum state) const;

    // The action state (held here until the in-game user interface owns it).
    const ActionState& GetActionState() const { return m_ActionState; }
    void SetActionMode(UserActionMode::Enum mode);
    void SetActionModeUseAbility(Entity* pUser, int abilityIndex);
    void SetActionModePlacePlanetModule(Entity* pPlanet, const EntityDefName& moduleType);
    // The entity leaves the galaxy: a mode waiting on it ends.
    void ForgetEntity(const Entity* pEntity);

    // Orders that wait for a target; with a result, only whether the click would be accepted is
    // stored, and nothing is sent, posted or played.
    void AttackTarget(Entity* pTarget, bool* pResult = nullptr);
    void AttackTargets(const EntityList& targets);
    void MoveToTarget(Entity* pTarget, bool* pResult = nullptr);
    void MoveToPoint(Entity* pTarget, const Vector3& offset);
    void Ping(Entity* pTarget, bool* pResult = nullptr);
    // The sub-selected ship builder sends its new ships to the target; null clears the rally point.
    void SetRallyPoint(Entity* pTarget, bool* pResult = nullptr);
    void SetRallyPointAtPoint(Entity* pTarget, const Vector3& offset);
    // A right click sets a rally point when a ship factory without weapons leads the selection.
    bool CanSetRallyPointByRightClick() const;
    // Asks the owner of the sub-selected entity to attack or defend the target's gravity well, or to
    // stop doing so (no target). The cursor accepts a well of nobody's, an enemy's well to attack and
    // a friend's well to defend.
    void RequestAllyPing(Entity* pTarget, AllyPingRequest::Enum request, bool* pResult = nullptr);

    // Orders given at once.
    void Stop();
    void Retreat();
    void ToggleAutoAttack();
    void ChangeAutoAttackRange();
    void ChangeCohesionRange();
    void ToggleAutoJoinFleet();
    // Grouped hyperspace jumps go off when every formation member already jumps with its group.
    void ToggleGroupHyperspace();
    void ToggleScuttle();
    // Single player pauses here at once; a network game asks every machine through a command.
    void TogglePause();
    // Squadrons of a squad type slot for every selected squad owner; a request press asks the build
    // count per press, and launching or docking is sent at most once per input poll.
    void AddSquadRequest(int slot);
    void RemoveSquadRequest(int slot);
    void LaunchOrDockAllSquads(int slot, bool isLaunch);
    void LaunchOrDockSquads(bool isLaunch);
    // How many formation members move with their group: 0 none, 1 some, 2 all.
    int GetGroupMoveState() const;
    // The auto-attack range the selected tactics ships share: -1 no entity, 0 mixed, 1 all none,
    // 2 all local area, 3 all gravity well.
    int GetAutoAttackRangeState() const;
    // The cohesion range the selected fleet leaders' fleets share: -1 no entity, 0 mixed, 1 all none,
    // 2 all near, 3 all far.
    int GetCohesionRangeState() const;
    // How many selected attackers attack on their own: 0 none (or no attacker), 1 some, 2 all.
    int GetAutoAttackState() const;
    // How many selected movers are under a move order: 0 none, 1 some, 2 all.
    int GetMoveOrderState() const;
    // The sub-selected attacker's, fleet member's and capital ship's switches; false without one.
    bool IsSubSelectedAutoAttackOn() const;
    bool IsSubSelectedAutoJoinFleetOn() const;
    bool IsSubSelectedAutoSpendOn() const;
    // The string ids of the states above; null for a value without a text.
    static const wchar_t* AutoAttackRangeStateToStringID(int state);
    static const wchar_t* CohesionRangeStateToStringID(int state);
    static const wchar_t* GroupMoveStateToStringID(int state);
    static const wchar_t* AutoAttackStateToStringID(int state);

    // Abilities of the sub-selected ability user.
    void UseAbility(int slot);
    void UseAbilityOnTarget(Entity* pUser, int slot, Entity* pTarget, bool* pResult = nullptr);
    // At the offset from the target (the gravity well the point lies in).
    void UseAbilityAtPoint(Entity* pUser, int slot, Entity* pTarget, const Vector3& offset);
    void ToggleAbilityAutoCast(int slot);
    // The levels of the sub-selected capital ship: a point into an ability, the automatic spending
    // of points, and the next level bought or its purchase cancelled.
    void IncreaseAbilityLevel(int slot);
    void ToggleAutoSpendAbilityPoints();
    void ChangePurchaseNextLevel(bool isIncrease);

    // Production, upgrades and the market, for the sub-selected builder, planet or star base and the
    // local player. A ship or module press asks the build count per press (more with Shift).
    void ChangeShipRequest(UserInputID::Enum id, bool isCapitalShip, bool isAdd);
    // Placed at once when the settings say so (the simulation then chooses the places), else the
    // placement mode waits for the player to click a place or a resource asteroid.
    void BuildPlanetModule(int slot);
    void PlaceModuleOnResourceAsteroid(Entity* pPlanet, const EntityDefName& moduleType, Entity* pAsteroid,
                                       bool* pResult = nullptr);
    // Sent only when the module type needs a place and may be built at this one.
    void PlaceModuleAtPosition(Entity* pPlanet, const EntityDefName& moduleType, const GalaxyPosition& position);
    void CancelPlanetModule(int slot);
    // The local player's extractor on the sub-selected resource asteroid, ordered at the asteroid's
    // planet; the cancel scuttles the asteroid's extractor, built or not.
    void BuildExtractor();
    void CancelExtractor();
    void ChangePlanetUpgrade(int path, bool isIncrease);
    void ChangeStarBaseUpgrade(int upgradeIndex, bool isIncrease);
    void MarketTrade(int resource, bool isBuy);
    void ChangeMarketBucket(int resource, bool isPrice, bool isIncrease);
    void CreateFleet();
    void DisbandFleet();
    // The type a build slot names on the current page; invalid when none.
    EntityDefName GetCapitalShipSlotType(int slot) const;
    EntityDefName GetFrigateSlotType(int slot) const;
    EntityDefName GetPlanetModuleSlotType(int slot) const;
    // The local player's race's extractor for the sub-selected resource asteroid; invalid when none.
    EntityDefName GetExtractorType() const;
    int GetBuildCountPerButtonPress() const;
    // The amounts one press of a market or bounty key (or button) buys, sells, moves a bucket by or
    // raises a bounty by; the large amount while Shift is held.
    ButtonPressAmount& GetPressAmount(PressAmountKind::Enum kind) { return m_PressAmounts[kind]; }
    const ButtonPressAmount& GetPressAmount(PressAmountKind::Enum kind) const { return m_PressAmounts[kind]; }
    // Reads the amounts from the NPC screen's layout ("NPCScreen.window"); false, with every amount
    // 0, when the file is missing or unreadable.
    bool LoadPressAmounts();
    // The enemy a press of the bounty key raises the bounty on; -1 for none.
    int FindHighestBountyEnemy() const;
    // Sends the bounty raise on the player; nothing for -1.
    void IncreaseBountyForPlayer(int playerIndex);

    // Target checks; only a click (messages on) tells the player why a target is refused.
    bool CheckAttackTarget(const Entity* pAttacker, const Entity* pTarget, bool isSameWellRequired,
                           bool isMessageShown) const;
    bool CanAnyAttackTarget(const EntityList& attackers, const Entity* pTarget, bool isSameWellRequired,
                            bool isMessageShown) const;
    bool CanAnyMoveToTarget(const EntityList& movers, const Entity* pTarget, bool isMessageShown) const;
    // The ability in the user's slot; null for an empty slot or a user without abilities.
    Entity* GetAbilityInSlot(const Entity* pUser, int slot) const;
    bool CanUseAbilityOnTarget(const Entity* pUser, const Entity* pTarget, int slot) const;
    bool CanUseAbilityAtPoint(const Entity* pUser, Entity* pTarget, const Vector3& offset, int slot) const;
    // The ability in the slot takes one entity as its target and may be used on this one now.
    bool CanRightClickAbilityTarget(const Entity* pUser, int slot, const Entity* pTarget) const;
    void PostAttackTargetInvalidMessage(int reason) const;

    // Not owned; null restores the default.
    void SetEnvironment(Environment* pEnvironment);
    // The selection the actions read (the global one unless a test sets another).
    void SetSelection(Selection* pSelection) { m_pSelection = pSelection != nullptr ? pSelection : &g_Selection; }
    const Selection& GetSelection() const { return *m_pSelection; }

private:
    bool GetStopAllOrders() const { return !m_pEnvironment->IsShiftDown(); }
    void GetEntities(SelectionFilter::Enum filter, EntityList& entities) const;
    // Commands carry their entities as ascending ids, each once.
    static void FillEntityIDs(const EntityList& entities, EntityIDList& ids);
    // The filter's entities become the command's ids; a command with none is sent only when asked.
    void SendForFilter(SelectionFilter::Enum filter, Command& command, EntityIDList& ids, bool isSentWhenEmpty);
    void SendAbilityUse(Entity* pUser, const Entity* pAbilityEntity, Entity* pTarget, const Vector3& offset);
    // Asks for one module of the type at the planet: at the position, or on the asteroid when one is
    // given; with assignPositions the simulation picks the spot.
    void SendSinglePlanetModuleBuild(const Entity& planet, const EntityDefName& moduleType,
                                     const GalaxyPosition& position, const Entity* pAsteroid, bool assignPositions);
    void SendRallyPoint(Entity* pTarget, bool useOffset, const Vector3& offset);
    // Module constructors of an unfinished module's planet leave the movers and are each sent to
    // build it with their construction ability; a sub-selected one stops being named.
    void HelpBuildModuleTarget(EntityList& movers, Entity* pTarget, const Entity*& pSubSelected);
    // The sub-selected entity belongs to a player at peace with the local player, not to it.
    bool IsAllyPingAvailable() const;

    bool IsProductionAvailable(UserInputID::Enum id, bool isPageChecked, bool& isHandled) const;
    bool IsProductionEnabled(UserInputID::Enum id, bool isMessageShown, bool& isHandled) const;
    bool PerformProduction(UserInputID::Enum id);
    // The view settings flipped by a key (and kept in the settings file at once).
    static bool IsViewToggle(UserInputID::Enum id);
    static bool PerformViewToggle(UserInputID::Enum id);
    Entity* GetLevelledCapitalShip() const;
    bool IsShipLevelAvailable(UserInputID::Enum id, bool isPageChecked, bool& isHandled) const;
    bool IsShipLevelEnabled(UserInputID::Enum id, bool isMessageShown, bool& isHandled) const;
    bool PerformShipLevel(UserInputID::Enum id);
    bool IsSquadronAvailable(UserInputID::Enum id, bool isPageChecked, bool& isHandled) const;
    bool IsSquadronEnabled(UserInputID::Enum id, bool isMessageShown, bool& isHandled) const;
    bool PerformSquadron(UserInputID::Enum id);
    void SendSquadRequests(int slot, int delta);
    bool IsFirstSquadOrderOfPoll();
    bool IsOnPage(ActionGridState::Enum page, bool isPageChecked) const
    {
        return !isPageChecked || m_ActionGridState == page;
    }
    void SetPageOncePerPoll(ActionGridState::Enum state);
    int GetLocalPlayerIndex() const { return m_pEnvironment->GetLocalPlayerIndex(); }

    ActionState m_ActionState;
    ActionGridState::Enum m_ActionGridState = ActionGridState::Default;
    int m_LastPageToggleInputFrame = -1;
    int m_LastSquadOrderInputFrame = -1;
    // Placeholder: the NPC screen owns the press amounts, read with its whole layout; they stand here
    // until it exists.
    ButtonPressAmount m_PressAmounts[PressAmountKind::Count];
    Environment m_DefaultEnvironment;
    Environment* m_pEnvironment = &m_DefaultEnvironment;
    Selection* m_pSelection = &g_Selection;
};

extern UserActionSystem g_UserActionSystem;

} // namespace Yarv
