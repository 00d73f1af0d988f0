/*
 * Drives UserActionSystem with the keys, clicks and queries a player would give and checks which
 * commands come out and what they do to a running game. The fixture ties three objects together:
 * the actions read the selection and hand each command to a recording environment, which writes it
 * down as text and passes it to the game's command system. The game itself changes when
 * UpdateSimulation runs the due tick, so tests compare the recorded text first and the entities
 * after some ticks. Tests also raise the environment's input poll number by hand.
 */
#include "Kt/Core/UserActionSystem.h"

#include "Engine/Core/Settings.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/ChangePlayerBountyCommand.h"
#include "Kt/Command/Types/MoveToRallyPointCommand.h"
#include "Kt/Command/Types/PingAllyRequestCommand.h"
#include "Kt/Command/Types/PingCommand.h"
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/SelectionFilter.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/AutoAttackRange.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetResources.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{

// Named rather than anonymous: the fixture below holds these types.
namespace UserActionTesting
{

// Joins the ids with commas in list order, so ids 4, 7 and 9 give 4,7,9 and an empty list gives an
// empty text. Because the order is kept, the tests that compare whole commands check the order of
// movers as well.
std::string DescribeIDs(const EntityIDList& ids)
{
    std::string text;
    for (EntityIDList::ConstIterator i = ids.Begin(); i != ids.End(); ++i)
    {
        if (!text.empty())
        {
            text += ',';
        }
        text += std::to_string(*i);
    }
    return text;
}

// An id of -1, found in commands that name no entity, is written like any other number, which is
// why the expected texts contain target=-1 and asteroid=-1.
std::string DescribeEntityID(int id)
{
    return std::to_string(id);
}

// The casts drop the fraction, so an offset of 500, 0, 250.9 reads 500,0,250 and two offsets less
// than a unit apart can read the same. When the offset is not in use the vector is ignored and the
// text is none.
std::string DescribeOffset(bool isUsed, const Vector3& offset)
{
    if (!isUsed)
    {
        return "none";
    }
    return std::to_string(static_cast<int>(offset.x)) + "," + std::to_string(static_cast<int>(offset.y)) + "," +
           std::to_string(static_cast<int>(offset.z));
}

// Narrows the name one character at a time, which keeps ASCII names readable. A null or empty text
// ends the loop at once and gives an empty string.
std::string DescribeName(const EntityDefName& name)
{
    std::string text;
    for (const wchar_t* p = name.GetText(); p != nullptr && *p != 0; ++p)
    {
        text += static_cast<char>(*p);
    }
    return text;
}

// Writes each command as the fields it carries, then sends it through the game's command system.
class RecordingActionEnvironment : public UserActionSystem::Environment
{
public:
    explicit RecordingActionEnvironment(Game& game) : m_Game(game) {}

    // Finds the command's class by trying the casts in turn and notes the fields that matter to
    // the tests. The first match wins, so a command class derived from another one in this chain
    // has to be tried before its base. Whichever branch ran, the command is then sent on.
    void SendCommand(Command& command) override
    {
        if (const auto* pMove = dynamic_cast<const SetCapitalShipsMoveToTargetCommand*>(&command))
        {
            // The flag prints as 1 or 0. With stop=1 the move takes the place of the orders a ship
            // has, and with stop=0, sent while Shift is held, it queues behind them.
            commands.push_back(
                "move sub=" + std::to_string(pMove->subSelectedID) + " movers=" + DescribeIDs(pMove->moverIDs) +
                " target=" + std::to_string(pMove->targetID) + " stop=" + std::to_string(pMove->stopAllOrders));
        }
        else if (const auto* pAttack = dynamic_cast<const SetCapitalShipsAttackTargetCommand*>(&command))
        {
            commands.push_back("attack attackers=" + DescribeIDs(pAttack->attackerIDs) + " targets=" +
                               DescribeIDs(pAttack->targetIDs) + " stop=" + std::to_string(pAttack->m_stopAllOrders));
        }
        else if (const auto* pStop = dynamic_cast<const SetCapitalShipsStopCommand*>(&command))
        {
            commands.push_back("stop movers=" + DescribeIDs(pStop->moverIDs));
        }
        else if (const auto* pAutoCast = dynamic_cast<const SetAbilityAutoCastCommand*>(&command))
        {
            commands.push_back("autocast abilities=" + DescribeIDs(pAutoCast->abilityEntityIDs) +
                               " on=" + std::to_string(pAutoCast->isAutoCastEnabled));
        }
        else if (const auto* pRally = dynamic_cast<const MoveToRallyPointCommand*>(&command))
        {
            // The offset is read through its flag, so a rally at an entity and a cleared rally
            // point both end in offset=none, while a point in a well shows its numbers.
            commands.push_back("rally builder=" + DescribeEntityID(pRally->shipBuilderID) +
                               " player=" + std::to_string(pRally->rallySettingPlayerIndex) +
                               " target=" + DescribeEntityID(pRally->targetID) +
                               " offset=" + DescribeOffset(pRally->useTargetOffset, pRally->targetOffset));
        }
        else if (const auto* pAllyPing = dynamic_cast<const PingAllyRequestCommand*>(&command))
        {
            commands.push_back("allyping ally=" + std::to_string(pAllyPing->requesteePlayerID) +
                               " from=" + std::to_string(pAllyPing->requesterPlayerID) +
                               " target=" + DescribeEntityID(pAllyPing->targetEntityID) +
                               " kind=" + std::to_string(pAllyPing->requestType));
        }
        else if (const auto* pPing = dynamic_cast<const PingCommand*>(&command))
        {
            commands.push_back("ping entity=" + DescribeEntityID(pPing->entityID) +
                               " player=" + std::to_string(pPing->playerID));
        }
        else if (const auto* pModule = dynamic_cast<const AddRemovePlanetModuleCommand*>(&command))
        {
            // assign tells the two ways of placing apart: 1 when the game is to find the place, 0
            // when the player or the asteroid has fixed it.
            commands.push_back(
                "module planet=" + DescribeEntityID(pModule->planetID) + " type=" + DescribeName(pModule->moduleType) +
                " count=" + std::to_string(pModule->count) + " assign=" + std::to_string(pModule->assignPositions) +
                " asteroid=" + DescribeEntityID(pModule->resourceAsteroidID));
        }
        else if (const auto* pUse = dynamic_cast<const SetCapitalShipUseAbilityCommand*>(&command))
        {
            // This text passes true for the offset, so a use without an offset reads 0,0,0 here
            // and not none.
            commands.push_back(
                "ability user=" + DescribeEntityID(pUse->targetterID) + " target=" + DescribeEntityID(pUse->targetID) +
                " type=" + DescribeName(pUse->abilityType) + " offset=" + DescribeOffset(true, pUse->m_offset));
        }
        else if (const auto* pMarket = dynamic_cast<const ChangeMarketCommand*>(&command))
        {
            char value[32];
            // The %g format drops trailing zeros, so 100.0f reads 100 and -0.05f reads -0.05,
            // where std::to_string would give 100.000000. Its six significant digits, sign and
            // exponent fit well within the 32 characters.
            std::snprintf(value, sizeof(value), "%g", static_cast<double>(pMarket->value));
            commands.push_back("market action=" + std::to_string(pMarket->action) +
                               " player=" + std::to_string(pMarket->playerIndex) +
                               " resource=" + std::to_string(pMarket->resource) + " value=" + value);
        }
        else if (const auto* pBounty = dynamic_cast<const ChangePlayerBountyCommand*>(&command))
        {
            // The amount is cut to a whole number, so a delta of 500.0f reads 500.
            commands.push_back("bounty from=" + std::to_string(pBounty->playerChangingBounty) +
                               " on=" + std::to_string(pBounty->bountyPlayerIndex) +
                               " delta=" + std::to_string(static_cast<int>(pBounty->delta)));
        }
        else
        {
            // Commands without a branch above are noted by number alone. A test that expects one
            // builds the same text from its CommandID constant, and a test that only counts
            // commands needs no more than this.
            commands.push_back("command " + std::to_string(command.GetCommandId()));
        }
        // The text is taken before this call, so nothing the command system does to the command
        // can alter the record. Leaving the call out would keep every command from running, and
        // the checks made after the ticks would fail.
        m_Game.GetCommandSystem().SendCommand(command);
    }
    void PlaySound(const wchar_t* name) override
    {
        std::string text;
        for (const wchar_t* p = name; *p != 0; ++p)
        {
            text += static_cast<char>(*p);
        }
        // Sounds are only noted, so a test can tell which key made one and no audio is needed.
        sounds.push_back(text);
    }
    bool IsKeyboardCaptured() const override { return isKeyboardCaptured; }
    void RespondToLatestEvent() override { ++respondCount; }
    void ToggleScreen(HUDScreenKind::Enum screen, int page) override
    {
        // Screen and page are written as enum numbers, so the expected texts in the screen test
        // follow the order of those enums. Page -1 is what a key passes that opens its screen on
        // no particular page.
        screens.push_back("screen " + std::to_string(screen) + " page " + std::to_string(page));
    }
    void ToggleScreenShotMode() override { screens.push_back("screenshot mode"); }
    std::vector<std::string> screens;
    int respondCount = 0;
    std::vector<std::string> sounds;
    bool isKeyboardCaptured = false;
    // Keeps the event's type and drops its text, because the tests check which message was posted
    // and how often.
    void PostGameEvent(GameEventType::Enum type, const wchar_t*) override { messages.push_back(type); }
    bool IsShiftDown() const override { return isShiftDown; }
    // The local player is index 0, which is why the tests create the player's own ships for owner
    // 0 and expect player=0 in the commands.
    int GetLocalPlayerIndex() const override { return 0; }
    bool IsPlayingBackRecord() const override { return false; }
    const Galaxy* GetGalaxy() const override { return &m_Game.GetGalaxy(); }
    // Stands for the number of the current device poll. It changes only when a test raises it, and
    // until then the actions treat further page keys and squadron launches as part of the same
    // poll and ignore them.
    int GetInputUpdateCount() const override { return inputPoll; }
    bool GetBoolSetting(int settingIndex) const override
    {
        // Looks the setting up with find because the method is const and operator[] would have to
        // insert. A setting that no test has set reads as off.
        const auto found = settings.find(settingIndex);
        return found != settings.end() && found->second;
    }

    bool IsDebugMenuOpen() const override { return isDebugMenuOpen; }
    bool isDebugMenuOpen = false;
    std::vector<std::string> commands;
    std::map<int, bool> settings;
    int inputPoll = 0;
    std::vector<GameEventType::Enum> messages;
    bool isShiftDown = false;

private:
    // Not owned. The fixture deletes the environment before the base class takes its game down, so
    // the reference holds for the environment's whole life.
    Game& m_Game;
};

// A running game with a home well, a neighbour joined by a lane, and the local player's selection.
class UserActionTest : public Testing::MovementTest
{
protected:
    // The base class comes first because the environment takes a reference to its game. The
    // environment and the selection are handed to the actions before the listener is attached, so
    // the first selection change finds the actions ready.
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pEnvironment = new RecordingActionEnvironment(m_Game);
        m_Actions.SetEnvironment(m_pEnvironment);
        m_Actions.SetSelection(&m_Selection);
        // Makes the actions hear of each selection change. The tests in which a pending mode or an
        // open page ends on deselecting depend on this link.
        m_Selection.SetListener(&m_Actions);
        m_pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pNeighbour = CreateWell(L"Planet_Barren", Vector3(60000.0f, 0.0f, 0.0f));
        Connect(m_pHome, m_pNeighbour);
    }

    // The order matters: the selection is emptied while the environment and the entities still
    // exist, since the listener reacts to the change. Only then is the listener detached and the
    // environment deleted, and the game goes last.
    void TearDown() override
    {
        m_Selection.SelectOnly(nullptr);
        // Drops the remembered last sub-selected entity as well, so that the selection is not left
        // holding a ship when the base class takes the game down.
        m_Selection.OnEntityReleased(m_Selection.GetLastSubSelectedEntity());
        m_Selection.SetListener(nullptr);
        delete m_pEnvironment;
        MovementTest::TearDown();
    }

    // Puts the ship into the home well on the line y = 2000, so callers give no more than its
    // place along x. A ship for another well has to be made with CreateShip.
    Entity* Ship(const wchar_t* definition, int owner, float x)
    {
        return CreateShip(definition, owner, m_pHome, Vector3(x, 2000.0f, 0.0f));
    }

    // Creates three ships of the local player at x = 0, 1000 and 2000 and adds them in that order,
    // without clearing what was selected before. The returned order is the order of selection,
    // which the expected lists of movers and abilities rely on.
    std::vector<Entity*> SelectThree(const wchar_t* definition)
    {
        std::vector<Entity*> ships;
        for (int i = 0; i < 3; ++i)
        {
            ships.push_back(Ship(definition, 0, 1000.0f * static_cast<float>(i)));
            m_Selection.Add(ships.back());
        }
        return ships;
    }

    static std::string ID(const Entity* pEntity) { return std::to_string(pEntity->GetEntityID()); }

    // The fixture's own selection, separate from the global g_Selection. A check that takes no
    // selection as an argument does not see this one, so the fleet leader test sets the global one
    // instead.
    Selection m_Selection;
    UserActionSystem m_Actions;
    // Owned by the fixture: created in SetUp and deleted in TearDown, while the actions are given
    // just the pointer.
    RecordingActionEnvironment* m_pEnvironment = nullptr;
    Entity* m_pHome = nullptr;
    Entity* m_pNeighbour = nullptr;
};

} // namespace UserActionTesting

using UserActionTesting::UserActionTest;

TEST_F(UserActionTest, AMoveOverThreeSelectedShipsSendsOneCommandAndTheirOrdersChange)
{
    const std::vector<Entity*> ships = SelectThree(L"CapitalShip_Halden_Battleship");
    ASSERT_EQ(m_Selection.GetSelectedEntities().Size(), 3);

    m_Actions.MoveToTarget(m_pNeighbour);

    const std::string movers = ID(ships[0]) + "," + ID(ships[1]) + "," + ID(ships[2]);
    // Comparing the whole list proves two things at once: the text is right, and there is one
    // command for all three ships and not one for each. The movers stand in the order of their
    // selection.
    EXPECT_EQ(m_pEnvironment->commands,
              (std::vector<std::string>{"move sub=" + ID(m_Selection.GetSubSelectedEntity()) + " movers=" + movers +
                                        " target=" + ID(m_pNeighbour) + " stop=1"}));
    EXPECT_TRUE(m_pEnvironment->messages.empty());
    for (const Entity* pShip : ships)
    {
        // The simulation has not run yet, so an order found here would mean that the action had
        // changed a ship directly and not through its command.
        EXPECT_TRUE(OrderTypes(pShip).empty()) << "the input changes nothing itself";
    }
    // The command runs at the tick its clump is due, a few ticks on.
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    for (const Entity* pShip : ships)
    {
        EXPECT_FALSE(OrderTypes(pShip).empty()) << "the command executed gives every ship its order";
    }
}

// The expected lists are compared in order, so the two battleships must also come out in the order
// they were created. Scout, colony ship and envoy are all frigates, which shows that each key goes
// by the exact kind and not by the ship class.
TEST_F(UserActionTest, SelectOwnedKeysSelectExactlyTheLocalPlayersEntitiesOfTheirKind)
{
    Entity* const pScout = Ship(L"Frigate_Halden_Scout", 0, 0.0f);
    Entity* const pColony = Ship(L"Frigate_Halden_Colony", 0, 500.0f);
    Entity* const pEnvoy = Ship(L"Frigate_Halden_Envoy", 0, 1000.0f);
    Entity* const pBattleship = Ship(L"CapitalShip_Halden_Battleship", 0, 1500.0f);
    Entity* const pOtherBattleship = Ship(L"CapitalShip_Halden_Battleship", 0, 2000.0f);
    // Another player's ships of every kind stay out.
    Ship(L"Frigate_Halden_Scout", 1, 2500.0f);
    Ship(L"CapitalShip_Halden_Battleship", 1, 3000.0f);
    struct Case
    {
        UserInputID::Enum id;
        std::vector<Entity*> selected;
    };
    // The star base case has nothing to find. Its key must still be available and still succeed,
    // and it leaves an empty selection behind, not the planet that was selected before it.
    const Case cases[] = {
        {UserInputID::SelectOwnedColonyShips, {pColony}},
        {UserInputID::SelectOwnedScoutShips, {pScout}},
        {UserInputID::SelectOwnedCapitalShips, {pBattleship, pOtherBattleship}},
        {UserInputID::SelectOwnedStarbases, {}},
        {UserInputID::SelectOwnedEnvoys, {pEnvoy}},
    };
    for (const Case& c : cases)
    {
        // Whatever was selected before is replaced, not added to.
        m_Selection.SelectOnly(m_pHome);
        // Asserted, not merely expected: if the key were refused, the comparison below would only
        // be looking at the planet from the line above.
        ASSERT_TRUE(m_Actions.IsAvailable(c.id, true)) << "id " << static_cast<int>(c.id);
        ASSERT_TRUE(m_Actions.Perform(c.id, true)) << "id " << static_cast<int>(c.id);
        std::vector<Entity*> selected;
        const EntityList& list = m_Selection.GetSelectedEntities();
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            selected.push_back(*i);
        }
        EXPECT_EQ(selected, c.selected) << "id " << static_cast<int>(c.id);
    }
    EXPECT_TRUE(m_pEnvironment->commands.empty()) << "selecting sends nothing";
}

// Gives both kinds of move, at an entity and at a point in a well, first without Shift and then
// with it. The recorded text names the well a point belongs to but not the point, so the two
// commands of a round differ only in their target.
TEST_F(UserActionTest, ShiftQueuesAnOrderBehindTheCurrentOnes)
{
    Entity* const pShip = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    m_Selection.Add(pShip);
    struct Case
    {
        bool isShiftDown;
        const char* stop;
    };
    for (const Case& c : {Case{false, "1"}, Case{true, "0"}})
    {
        // The records of the round before are dropped, so each round compares exactly its own two
        // commands.
        m_pEnvironment->commands.clear();
        m_pEnvironment->isShiftDown = c.isShiftDown;
        m_Actions.MoveToTarget(m_pNeighbour);
        m_Actions.MoveToPoint(m_pHome, Vector3(500.0f, 0.0f, 0.0f));
        const std::string order = "move sub=" + ID(pShip) + " movers=" + ID(pShip) + " target=";
        EXPECT_EQ(m_pEnvironment->commands, (std::vector<std::string>{order + ID(m_pNeighbour) + " stop=" + c.stop,
                                                                      order + ID(m_pHome) + " stop=" + c.stop}));
    }
}

// AttackTarget is used in two ways here. Given a flag to fill, it only answers whether the target
// would do; without one it acts, and posts a message when the target is refused.
TEST_F(UserActionTest, ARefusedTargetTellsTheFirstAttackersReasonOnceAndOnlyOnAClick)
{
    // Three attackers would each refuse the target for the same reason. The single message
    // expected below shows that it is not repeated for each ship.
    SelectThree(L"Frigate_Halden_Light");
    Entity* const pOwn = Ship(L"CapitalShip_Halden_Battleship", 0, 5000.0f);

    // The cursor asks quietly.
    bool isAccepted = true;
    // The flag starts out true, so a false afterwards must have been written by the call.
    m_Actions.AttackTarget(pOwn, &isAccepted);
    EXPECT_FALSE(isAccepted);
    EXPECT_TRUE(m_pEnvironment->messages.empty());

    m_Actions.AttackTarget(pOwn);
    EXPECT_EQ(m_pEnvironment->messages,
              (std::vector<GameEventType::Enum>{GameEventType::AttackTargetInvalidAsNotEnemy}));

    // Light frigates carry nothing to bomb a planet with.
    m_pEnvironment->messages.clear();
    m_Actions.AttackTarget(m_pNeighbour);
    EXPECT_EQ(m_pEnvironment->messages,
              (std::vector<GameEventType::Enum>{GameEventType::AttackTargetInvalidAsNoWeaponsToBombPlanet}));
    EXPECT_TRUE(m_pEnvironment->commands.empty());

    struct Case
    {
        int reason;
        GameEventType::Enum message;
    };
    // Reasons 1 and 7 share the message that gives no reason, and the other five have one each.
    // They are passed in directly, without building a situation in the game for each.
    const Case cases[] = {
        {1, GameEventType::AttackTargetInvalidWithNoReason},
        {3, GameEventType::AttackTargetInvalidAsNotDamagableDueToBuffs},
        {7, GameEventType::AttackTargetInvalidWithNoReason},
        {8, GameEventType::AttackTargetInvalidAsCantFireAtFighters},
        {9, GameEventType::AttackTargetInvalidAsCantMoveAndTargetNotInRange},
        {10, GameEventType::AttackTargetInvalidAsCantMoveToTarget},
        {11, GameEventType::AttackTargetInvalidAsCanOnlyAttackStructures},
    };
    for (const Case& c : cases)
    {
        m_pEnvironment->messages.clear();
        m_Actions.PostAttackTargetInvalidMessage(c.reason);
        EXPECT_EQ(m_pEnvironment->messages, (std::vector<GameEventType::Enum>{c.message})) << c.reason;
    }
}

// The last argument of the filter call switches the control rule on. Without it only the kind of
// entity counts, and with it the local player must also be able to command the entity.
TEST_F(UserActionTest, FiltersAndTheControlRuleSplitTheSelection)
{
    Entity* const pOwn = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    Entity* const pEnemy = Ship(L"CapitalShip_Halden_Battleship", 1, 3000.0f);
    Entity* const pFrigate = Ship(L"Frigate_Halden_Light", 0, 6000.0f);
    struct Case
    {
        const Entity* pEntity;
        SelectionFilter::Enum filter;
        bool withoutRule;
        bool withRule;
    };
    // The enemy battleship shows the difference: it is a capital ship, so it passes without the
    // rule and fails with it. The home planet fails the rule too, since this test gives it no
    // owner. A null entity fits no filter, not even Any.
    const Case cases[] = {
        {pOwn, SelectionFilter::CapitalShips, true, true},       {pEnemy, SelectionFilter::CapitalShips, true, false},
        {pEnemy, SelectionFilter::Attackers, true, false},       {pOwn, SelectionFilter::Movers, true, true},
        {pFrigate, SelectionFilter::CapitalShips, false, false}, {pFrigate, SelectionFilter::Frigates, true, true},
        {m_pHome, SelectionFilter::Planets, true, false},        {m_pHome, SelectionFilter::Movers, false, false},
        {nullptr, SelectionFilter::Any, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsEntityInSelectionFilter(c.pEntity, nullptr, c.filter, false), c.withoutRule) << c.filter;
        EXPECT_EQ(IsEntityInSelectionFilter(c.pEntity, nullptr, c.filter, true), c.withRule) << c.filter;
    }

    // The enemy is added first, so taking the first entry of the selection by mistake would give
    // the wrong ship below.
    m_Selection.Add(pEnemy);
    m_Selection.Add(pOwn);
    EntityList attackers;
    m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Attackers, attackers);
    // Asserted because the next line dereferences Begin, which an empty list does not allow.
    ASSERT_EQ(attackers.Size(), 1);
    EXPECT_EQ(*attackers.Begin(), pOwn);

    // A player who has lost commands nothing.
    GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr()->SetHasLost(true);
    EXPECT_FALSE(IsEntityInSelectionFilter(pOwn, nullptr, SelectionFilter::CapitalShips, true));
    // The list still holds the ship from the call above, so a size of 0 also shows that the call
    // empties the list before it fills it.
    m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Any, attackers);
    EXPECT_EQ(attackers.Size(), 0);
}

// An attack given to a fleet through its selected combat leader leaves the fleet's support ships
// out; without the leader in the selection they attack like any ship.
TEST_F(UserActionTest, AFleetsSupportShipsStayOutOfAttacksGivenThroughItsSelectedCombatLeader)
{
    Entity* const pLeader = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    Entity* const pSiege = Ship(L"Frigate_Halden_Siege", 0, 1000.0f);
    Entity* const pLight = Ship(L"Frigate_Halden_Light", 0, 2000.0f);
    Entity* const pLoneSiege = Ship(L"Frigate_Halden_Siege", 0, 3000.0f);
    // The ship named first is meant to lead. The assertion on the leader below makes sure of it,
    // because the whole test turns on who leads.
    ASSERT_NE(IFleet::CreateFleet({pLeader, pSiege, pLight}), nullptr);
    // The fleet is newly created as well, so the queue of created entities is flushed before
    // anything asks a ship about its fleet.
    GetGalaxy().FlushCreatedEntities();
    ASSERT_EQ(IFleetMember::GetEntityFleetLeader(pSiege), pLeader);
    ASSERT_TRUE(IsEntityInSelectionFilter(pSiege, nullptr, SelectionFilter::Attackers, true));

    // The filter call takes no selection, so the leader has to be in the global one. The test
    // empties it again at its end, or a later test would find a ship there whose game is gone.
    g_Selection.SelectOnly(pLeader);
    // Four things together keep the siege frigate out: its leader is selected, it belongs to that
    // fleet, the filter asks for attackers, and the control rule is on. The checks after it change
    // one thing each: the rule is off, the filter is Movers, the ship is a light frigate, or the
    // siege frigate has no fleet.
    EXPECT_FALSE(IsEntityInSelectionFilter(pSiege, nullptr, SelectionFilter::Attackers, true));
    EXPECT_TRUE(IsEntityInSelectionFilter(pSiege, nullptr, SelectionFilter::Attackers, false));
    EXPECT_TRUE(IsEntityInSelectionFilter(pSiege, nullptr, SelectionFilter::Movers, true));
    EXPECT_TRUE(IsEntityInSelectionFilter(pLight, nullptr, SelectionFilter::Attackers, true));
    EXPECT_TRUE(IsEntityInSelectionFilter(pLoneSiege, nullptr, SelectionFilter::Attackers, true));
    g_Selection.SelectOnly(nullptr);
}

// Under the squad owners, a selected planet brings its own hangar modules along, right after it,
// though the planet holds no squads itself; another player's hangar there stays out.
TEST_F(UserActionTest, ASelectedPlanetBringsItsHangarsAmongTheSquadOwners)
{
    // The planet must be the local player's before its modules are added, since the hangar counts
    // only as the player's own.
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    PlanetModules& modules = m_pHome->GetIPlanetPtr()->modules;
    const GalaxyPosition centre = ISpatial::GetEntityPosition(m_pHome);
    Entity* const pHangar = modules.AddModule(centre + Vector3(3000.0f, 0.0f, 0.0f), nullptr,
                                              EntityDefName(L"PlanetModule_Halden_HangarDefense"), true, true);
    // The factory is the counterexample among the player's own modules: it owns no squads and must
    // not be listed.
    Entity* const pFactory = modules.AddModule(centre + Vector3(-3000.0f, 0.0f, 0.0f), nullptr,
                                               EntityDefName(L"PlanetModule_Halden_FrigateFactory"), true, true);
    Entity* const pForeign = modules.AddModule(centre + Vector3(0.0f, 0.0f, 3000.0f), nullptr,
                                               EntityDefName(L"PlanetModule_Sorr_HangarDefense"), true, true);
    ASSERT_NE(pHangar, nullptr);
    ASSERT_NE(pFactory, nullptr);
    ASSERT_NE(pForeign, nullptr);
    // Ownership changes only after the module has been added to the player's planet, which leaves
    // a hangar of player 1 standing among the player's own modules.
    pForeign->GetIPlayerOwnedPtr()->SetPlayerIndex(1, false);
    GetGalaxy().FlushCreatedEntities();
    Entity* const pCarrier = Ship(L"CapitalShip_Halden_Carrier", 0, 0.0f);

    m_Selection.Add(m_pHome);
    m_Selection.Add(pCarrier);
    EntityList owners;
    m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::SquadOwners, owners);
    // Copied into a vector, because gtest can compare and print that as a whole.
    std::vector<Entity*> listed;
    for (auto it = owners.Begin(); it != owners.End(); ++it)
    {
        listed.push_back(*it);
    }
    // In selection order, the hangar standing where its planet stands.
    std::vector<Entity*> expected;
    const EntityList& selected = m_Selection.GetSelectedEntities();
    for (auto it = selected.Begin(); it != selected.End(); ++it)
    {
        // The expectation follows the selection's own order and puts the hangar in the planet's
        // place. A planet and a carrier therefore become a hangar and a carrier, with neither the
        // factory nor the other player's hangar.
        expected.push_back(*it == m_pHome ? pHangar : *it);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), 2u) << "the planet's own hangar and the carrier";
}

// Takes the ability in slot 0 of each ship and expects one command that names all three, not one
// command for each ship.
TEST_F(UserActionTest, AutoCastTogglesTheSameAbilityOnEverySelectedShip)
{
    const std::vector<Entity*> ships = SelectThree(L"Frigate_Halden_Support");
    std::string abilities;
    for (const Entity* pShip : ships)
    {
        const Entity* const pAbility = pShip->GetIAbilityContainerPtr()->GetAbility(0);
        ASSERT_NE(pAbility, nullptr);
        if (!abilities.empty())
        {
            abilities += ',';
        }
        abilities += ID(pAbility);
    }
    m_Actions.ToggleAbilityAutoCast(0);
    ASSERT_EQ(m_pEnvironment->commands.size(), 1u);
    // The text is compared up to the on= field. Its value depends on how the ability's switch
    // stood before, which this test does not set.
    EXPECT_EQ(m_pEnvironment->commands[0].substr(0, m_pEnvironment->commands[0].find(" on=")),
              "autocast abilities=" + abilities);
}

TEST_F(UserActionTest, StopEndsAPendingModeAndDeselectingTheMoversDropsTheMoveMode)
{
    Entity* const pShip = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    m_Selection.Add(pShip);
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ATTACK, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Attack);
    // Stop does two things at once here: it sends its command and it ends the attack mode that was
    // waiting for a target. Starting the mode sent nothing, so the stop is the only command
    // recorded.
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_STOP, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    EXPECT_EQ(m_pEnvironment->commands, (std::vector<std::string>{"stop movers=" + ID(pShip)}));

    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_MOVE, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Move);
    // No key is pressed between these two checks. The mode ends because the selection tells its
    // listener, the actions, that the last ship able to move has gone.
    m_Selection.Remove(pShip);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    // With nothing selected the order is not offered: the key does nothing.
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_MOVE, true));
    // The same holds for an action that needs several ships: with an empty selection the key
    // reports false.
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ActionCreateFleet, true));
}

// While the developer menu is open a player's keys reach only the debugging ids; the actions
// themselves stay available to the game.
TEST_F(UserActionTest, AnOpenDebugMenuKeepsThePlayersKeysFromTheActions)
{
    Entity* const pShip = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    m_Selection.Add(pShip);
    m_pEnvironment->isDebugMenuOpen = true;
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_STOP, true));
    EXPECT_TRUE(m_pEnvironment->commands.empty());
    EXPECT_TRUE(UserActionSystem::IsWorkingWhileDebugging(UserInputID::ActionTogglePaused));
    EXPECT_FALSE(UserActionSystem::IsWorkingWhileDebugging(UserInputID::ACTION_CAPITALSHIP_STOP));
    // The second argument tells a key press from a call by the game itself. Passed as false, the
    // stop goes through although the menu is still open.
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_STOP, false));
    m_pEnvironment->isDebugMenuOpen = false;
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_STOP, true));
    // Of the three stops tried, the key press under the open menu left nothing. The two texts come
    // from the game's own call and from the key press after the menu was closed.
    EXPECT_EQ(m_pEnvironment->commands,
              (std::vector<std::string>{"stop movers=" + ID(pShip), "stop movers=" + ID(pShip)}));
}

} // namespace Yarv

namespace Yarv
{

// The second argument of IsAvailable says whether the page of the action grid counts. With true
// the upgrade is offered only on its own page, and with false it is available wherever the player
// is in the grid.
TEST_F(UserActionTest, PlanetPagesOpenOncePerPollAndFallBackWhenTheSelectionNoLongerFits)
{
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    m_Selection.Add(m_pHome);
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionPlanetUpgradePopulation, true)) << "not on the default page";
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionPlanetUpgradePopulation, false)) << "a key works on any page";

    EXPECT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetOpenUpgradeManagement, true));
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::ManageUpgrades);
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionPlanetUpgradePopulation, true));
    // A second page key in the same device poll changes nothing.
    m_Actions.Perform(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, true);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::ManageUpgrades);
    // A new poll is what lets the same key work now that was ignored a line earlier. No other
    // state changes between the two presses.
    ++m_pEnvironment->inputPoll;
    m_Actions.Perform(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, true);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::ManageModulesOrbit0);
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionPlanetCloseUpgradeManagement, false) == false);

    // Frigate build keys work only while a frigate page is open, whatever the page check says.
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0, false));

    // Clearing the selection removes the planet that the page belongs to, so the grid falls back
    // to its default page without a page key or a new poll.
    m_Selection.SelectOnly(nullptr);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::Default);
    EXPECT_TRUE(m_pEnvironment->commands.empty());
}

TEST_F(UserActionTest, ProductionFleetAndMarketKeysSendCommandsThatExecuteForTheLocalPlayer)
{
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr();
    // Gives the player plenty of each resource, so that no key in this test is refused for its
    // price.
    for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
    }
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    m_Selection.Add(m_pHome);
    // One poll allows one page change, so the number is raised before each of the three page keys.
    // Without that, the close and the module page would be ignored and the module key would not
    // find its page.
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetOpenUpgradeManagement, true));
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetUpgradePopulation, true));
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetCloseUpgradeManagement, true));
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, true));
    ASSERT_TRUE(m_Actions.GetPlanetModuleSlotType(0).IsValid()) << "the race's first orbit module";
    // With this setting on, the module key sends its command at once. Otherwise it would start the
    // placement mode and wait for a click, and no module would be built here.
    m_pEnvironment->settings[SettingIndex::IsAutoPlaceModuleActive] = true;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetBuildPlanetModule0, true));
    // A plain press of the sell key trades the small amount, so it is fixed here for the sale to
    // have a size.
    m_Actions.GetPressAmount(PressAmountKind::Sell).smallAmount = 100.0f;
    const float metalBefore = player.GetResourceAmount(ResourceType::Metal);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionSellMetal, true));

    m_Selection.SelectOnly(nullptr);
    const std::vector<Entity*> ships = SelectThree(L"CapitalShip_Halden_Battleship");
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionCreateFleet, true));
    // Seven keys were pressed but only four commands went out, because opening and closing a page
    // changes just the interface.
    EXPECT_EQ(m_pEnvironment->commands.size(), 4u) << "upgrade, module, market and fleet: one command each";
    // Commands are due a few ticks after they are sent, and ten ticks are enough for all four to
    // run.
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    const Entity* const pFleet = ships[0]->GetIFleetMemberPtr()->GetFleet();
    ASSERT_NE(pFleet, nullptr) << "the fleet command executed for the local player";
    for (const Entity* pShip : ships)
    {
        EXPECT_EQ(pShip->GetIFleetMemberPtr()->GetFleet(), pFleet);
    }
    EXPECT_LT(player.GetResourceAmount(ResourceType::Metal), metalBefore) << "the metal was sold";
    EXPECT_EQ(m_pHome->GetIPlanetPtr()->modules.GetAllModules().Size(), 1) << "the module is placed by the simulation";
    // Asks for the simulation's own count, which covers what the executed command has queued, so 1
    // means that the upgrade arrived there exactly once.
    EXPECT_EQ(m_pHome->GetIPlanetPtr()
                  ->GetPlanetUpgrade()
                  .GetPath(PlanetUpgradePathType::Population)
                  ->GetQueuedStageCount(UISimulationContext::Simulation),
              1);

    // The three ships are still selected, so the key finds their fleet without another selection.
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDisbandFleet, true));
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(ships[0]->GetIFleetMemberPtr()->GetFleet(), nullptr);
}

// The build-extractor key on a free metal asteroid of the local player's planet orders the race's
// metal extractor there, which the simulation stands on that asteroid; the cancel key then scuttles
// it. An asteroid of a planet the player does not own offers neither key.
TEST_F(UserActionTest, ExtractorKeysBuildTheRacesExtractorOnTheSelectedAsteroidAndScuttleIt)
{
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr();
    for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
    }
    PlanetResourceAsteroidSetupInfo setup;
    // A minimum and maximum of one give each planet exactly one asteroid, so taking the first of
    // its list below is not a matter of chance.
    setup.extractionRate = 1.0f;
    setup.minCount = 1;
    setup.maxCount = 1;
    // The neighbour gets an asteroid as well, though nobody owns that planet. It serves as the
    // case that must be refused.
    for (Entity* pWell : {m_pHome, m_pNeighbour})
    {
        ASSERT_EQ(pWell->GetIPlanetPtr()->GetPlanetResources().SpawnAsteroids(1, L"ResourceAsteroidMetal", setup, 0.0f,
                                                                              false),
                  1);
    }
    GetGalaxy().FlushCreatedEntities();
    // Only the home planet gets an owner, so the two asteroids differ for the player in nothing
    // but whose planet they belong to.
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    Entity* const pAsteroid = *m_pHome->GetIPlanetPtr()->GetPlanetResources().GetResourceAsteroids().Begin();
    Entity* const pForeignAsteroid =
        *m_pNeighbour->GetIPlanetPtr()->GetPlanetResources().GetResourceAsteroids().Begin();

    m_Selection.Add(pForeignAsteroid);
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionBuildResourceAsteroidExtractor, true))
        << "the neighbour's asteroid is nobody's";
    EXPECT_FALSE(m_Actions.IsEnabled(UserInputID::ActionBuildResourceAsteroidExtractor, false));
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionCancelBuildResourceAsteroidExtractor, true));

    m_Selection.SelectOnly(pAsteroid);
    EXPECT_STREQ(m_Actions.GetExtractorType().GetText(), L"PLANETMODULE_TECHORBITALMETALEXTRACTOR");
    // The cancel is offered beside the build, as the grid's right action, but does nothing yet.
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionCancelBuildResourceAsteroidExtractor, true));
    EXPECT_FALSE(m_Actions.IsEnabled(UserInputID::ActionCancelBuildResourceAsteroidExtractor, false))
        << "no extractor stands there";
    ASSERT_TRUE(m_Actions.IsAvailable(UserInputID::ActionBuildResourceAsteroidExtractor, true));
    ASSERT_TRUE(m_Actions.IsEnabled(UserInputID::ActionBuildResourceAsteroidExtractor, false));
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionBuildResourceAsteroidExtractor, true));
    ASSERT_EQ(m_pEnvironment->commands.size(), 1u);
    // Only the asteroid is selected, yet the command names its planet as the builder. assign is 0
    // because the asteroid fixes the place and no spot has to be searched for.
    EXPECT_EQ(m_pEnvironment->commands[0], "module planet=" + ID(m_pHome) +
                                               " type=PLANETMODULE_TECHORBITALMETALEXTRACTOR count=1 assign=0"
                                               " asteroid=" +
                                               ID(pAsteroid));
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    // The extractor did not exist when the key was pressed, so it is looked up through its
    // asteroid after the command has run. The checks that follow confirm the link in both
    // directions.
    Entity* const pExtractor = pAsteroid->GetIResourceAsteroidPtr()->GetExtractor();
    ASSERT_NE(pExtractor, nullptr) << "the command executed for the local player";
    EXPECT_EQ(pExtractor->GetIPlanetModulePtr()->GetResourceAsteroid(), pAsteroid);
    EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pExtractor), 0);
    // The asteroid holds one extractor, so the build key turns off as soon as one stands there,
    // even though it is still unbuilt.
    EXPECT_FALSE(m_Actions.IsEnabled(UserInputID::ActionBuildResourceAsteroidExtractor, false)) << "taken";

    ASSERT_TRUE(m_Actions.IsAvailable(UserInputID::ActionCancelBuildResourceAsteroidExtractor, true));
    ASSERT_TRUE(m_Actions.IsEnabled(UserInputID::ActionCancelBuildResourceAsteroidExtractor, false));
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionCancelBuildResourceAsteroidExtractor, true));
    // The second command is the cancel. The first is still the build, as the list is not cleared
    // in this test.
    EXPECT_EQ(m_pEnvironment->commands.size(), 2u);
    // Unbuilt, it goes at the next module step and leaves the asteroid free again.
    const int extractorID = pExtractor->GetEntityID();
    // The id was taken beforehand because the extractor may no longer exist after these ticks, so
    // its pointer is not used again.
    for (int tick = 0; tick < 100; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    const Entity* const pGone = GetGalaxy().GetEntityByID(extractorID);
    // Two outcomes count as scuttled: the id no longer finds an entity, or it finds one that is
    // already dead but not yet removed.
    EXPECT_TRUE(pGone == nullptr || IDamage::IsEntityDead(pGone)) << "the unfinished extractor is scuttled";
    EXPECT_EQ(pAsteroid->GetIResourceAsteroidPtr()->GetExtractor(), nullptr);
}

TEST_F(UserActionTest, FleetTacticsAndGroupHyperspaceKeysChangeTheSelectedShipsThroughCommands)
{
    const std::vector<Entity*> ships = SelectThree(L"CapitalShip_Halden_Battleship");
    // Ten ticks carry the game past the tick at which the commands sent so far are due. Each step
    // of the test waits this way before it reads the ships.
    auto runTicks = [this]()
    {
        for (int tick = 0; tick < 10; ++tick)
        {
            m_Game.UpdateSimulation();
        }
    };
    // Without a fleet there are no fleet leaders: the cohesion key is not offered and sends nothing.
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, true));
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionCreateFleet, true));
    runTicks();
    const Entity* const pFleet = ships[0]->GetIFleetMemberPtr()->GetFleet();
    ASSERT_NE(pFleet, nullptr);
    // The old values are kept because a key only changes what is set. The test asks for a
    // difference and so does not depend on the defaults of a new fleet or ship.
    const CohesionRange::Enum rangeBefore = pFleet->GetIFleetPtr()->GetCohesionRange();
    const bool isAutoJoinBefore = ships[1]->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled();

    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, true));
    // Both keys are pressed before any tick runs, so the two commands wait together and take
    // effect during the same run of ticks.
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionToggleAutoJoinFleet, true));
    runTicks();
    EXPECT_NE(pFleet->GetIFleetPtr()->GetCohesionRange(), rangeBefore);
    for (const Entity* pShip : ships)
    {
        EXPECT_NE(pShip->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled(), isAutoJoinBefore);
    }

    // Group hyperspace: on for all while some are off, then off once all are on.
    ships[0]->GetIFormationMemberPtr()->SetMoveWithFormation(true);
    ships[1]->GetIFormationMemberPtr()->SetMoveWithFormation(false);
    ships[2]->GetIFormationMemberPtr()->SetMoveWithFormation(false);
    // The state counts the selected ships that move as a group: 0 for none, 1 for some and 2 for
    // all. With one of three set it is 1. The first press then turns the other two on, which gives
    // 2, and the second press turns all of them off, which gives 0.
    EXPECT_EQ(m_Actions.GetGroupMoveState(), 1);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionToggleGroupHyperspaceShortCut, true));
    runTicks();
    EXPECT_EQ(m_Actions.GetGroupMoveState(), 2);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionToggleGroupHyperspaceShortCut, true));
    runTicks();
    EXPECT_EQ(m_Actions.GetGroupMoveState(), 0);
}

// The tactics buttons draw their state from these queries. Switches are set directly on the ships
// at first, so the counting is tested apart from the commands.
TEST_F(UserActionTest, TacticsStateQueriesCountTheSelectionAndShowASentToggleAtOnce)
{
    // Nothing selected: no range state, no attacker on its own.
    EXPECT_EQ(m_Actions.GetAutoAttackRangeState(), -1);
    EXPECT_EQ(m_Actions.GetCohesionRangeState(), -1);
    EXPECT_EQ(m_Actions.GetAutoAttackState(), 0);

    const std::vector<Entity*> ships = SelectThree(L"CapitalShip_Halden_Battleship");
    for (Entity* pShip : ships)
    {
        pShip->GetIAttackerPtr()->SetAutoAttackRange(AutoAttackRange::GravityWell);
        pShip->GetIAttackerPtr()->SetAutoAttackEnabled(true);
    }
    // 3 is the state in which all ships use the gravity well range, the same number that the state
    // text test looks up. The 2 for auto attack means that all three have it on.
    EXPECT_EQ(m_Actions.GetAutoAttackRangeState(), 3);
    EXPECT_EQ(m_Actions.GetAutoAttackState(), 2);
    ships[2]->GetIAttackerPtr()->SetAutoAttackRange(AutoAttackRange::None);
    ships[1]->GetIAttackerPtr()->SetAutoAttackEnabled(false);
    // Mixed ranges give 0, while -1 is kept for a selection with no attacker at all. A caller must
    // therefore not read 0 as nothing selected.
    EXPECT_EQ(m_Actions.GetAutoAttackRangeState(), 0) << "one ship holds its position: mixed";
    EXPECT_EQ(m_Actions.GetAutoAttackState(), 1);
    ships[0]->GetIAttackerPtr()->SetAutoAttackEnabled(false);
    ships[2]->GetIAttackerPtr()->SetAutoAttackEnabled(false);
    // Three ships on gave 2, two of three gave 1, and now none gives 0, so each value of the state
    // has been seen once.
    EXPECT_EQ(m_Actions.GetAutoAttackState(), 0);
    // The sub-selected ship is the first: its own switch, whatever the others say.
    ASSERT_EQ(m_Selection.GetSubSelectedEntity(), ships[0]);
    ships[1]->GetIAttackerPtr()->SetAutoAttackEnabled(true);
    // Ship 1 attacks on its own but ship 0 does not, so a query that looked at the whole selection
    // would answer true here.
    EXPECT_FALSE(m_Actions.IsSubSelectedAutoAttackOn());

    // A toggle shows in the interface's view as soon as it is sent, before its command runs.
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOATTACK, true));
    EXPECT_TRUE(m_Actions.IsSubSelectedAutoAttackOn());
    // The two views differ until the command has run: the interface already counts the toggle that
    // was sent, and the simulation still holds the old value. No tick may run between the key and
    // this check.
    EXPECT_FALSE(ships[0]->GetIAttackerPtr()->IsAutoAttackEnabled(UISimulationContext::Simulation));

    EXPECT_FALSE(m_Actions.IsSubSelectedAutoSpendOn());
    // Toggled on the ship itself and not through the key, because only the query is under test
    // here. The key and its command have their own test further down.
    ships[0]->GetICapitalShipPtr()->ToggleAutoSpendAbilityPoints();
    EXPECT_TRUE(m_Actions.IsSubSelectedAutoSpendOn());

    // No ship is under a move order until the move to a point of their own well runs; then all three are.
    EXPECT_EQ(m_Actions.GetMoveOrderState(), 0);
    // The point lies 20000 units out, while the ships stand within about 3000 of the centre, so
    // they are still under way after ten ticks.
    m_Actions.MoveToPoint(m_pHome, Vector3(20000.0f, 0.0f, 0.0f));
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(m_Actions.GetMoveOrderState(), 2);
}

// The lookups are static and take a plain number, so no game or fixture is needed. One table
// covers all four of them through a function pointer.
TEST(UserActionStateTextTest, EachStateHasItsTextAndOtherValuesNone)
{
    struct Case
    {
        const wchar_t* (*lookUp)(int);
        int state;
        const wchar_t* text;
    };
    // The null cases sit just outside a range on either side: -1, which the range queries return
    // when nothing fits, and the number after the last state, such as 3 for the group move. A
    // caller has to expect null and show nothing.
    const Case cases[] = {
        {&UserActionSystem::AutoAttackRangeStateToStringID, 0, L"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_MIXED"},
        {&UserActionSystem::AutoAttackRangeStateToStringID, 3, L"IDS_CAPITALSHIPAUTOATTACKRANGESTATE_ALLGRAVITYWELL"},
        {&UserActionSystem::AutoAttackRangeStateToStringID, -1, nullptr},
        {&UserActionSystem::AutoAttackRangeStateToStringID, 4, nullptr},
        {&UserActionSystem::CohesionRangeStateToStringID, 2, L"IDS_FLEETCOHESIONRANGESTATE_ALLNEAR"},
        {&UserActionSystem::CohesionRangeStateToStringID, -1, nullptr},
        {&UserActionSystem::GroupMoveStateToStringID, 0, L"IDS_GROUPMOVESTATE_NONE_GROUPED"},
        {&UserActionSystem::GroupMoveStateToStringID, 2, L"IDS_GROUPMOVESTATE_ALL_GROUPED"},
        {&UserActionSystem::GroupMoveStateToStringID, 3, nullptr},
        {&UserActionSystem::AutoAttackStateToStringID, 1, L"IDS_AUTOATTACKSTATE_SOME"},
        {&UserActionSystem::AutoAttackStateToStringID, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        const wchar_t* const text = c.lookUp(c.state);
        if (c.text == nullptr)
        {
            EXPECT_EQ(text, nullptr) << "state " << c.state;
        }
        else
        {
            // Asserted so that a missing text stops here, with the state in the message.
            ASSERT_NE(text, nullptr) << "state " << c.state;
            EXPECT_STREQ(text, c.text);
        }
    }
}

// Both things that Escape can leave are set up at once, an open page and a pending ping. Each
// press can then be seen to take away exactly one of them, and the third press finds neither.
TEST_F(UserActionTest, EscapeLeavesThePendingModeThenTheGridPageThenDoesNothing)
{
    m_Selection.Add(Ship(L"CapitalShip_Halden_Carrier", 0, 0.0f));
    // The page is set directly and not by its key, so no input poll is used up and the test needs
    // no change of the poll number.
    m_Actions.SetActionGridState(ActionGridState::ManageSquadrons);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPing, true));
    ASSERT_EQ(m_Actions.GetActionState().mode, UserActionMode::Ping);
    // A window's escape button only toggles the escape menu: the mode and the page stay.
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDoEscapeAction, false));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Ping);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::ManageSquadrons);

    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDoEscapeAction, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None) << "the first Escape leaves the mode";
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::ManageSquadrons) << "and only that";
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDoEscapeAction, true));
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::Default) << "the second goes back to the main page";
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDoEscapeAction, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::Default);
    EXPECT_TRUE(m_pEnvironment->commands.empty()) << "Escape sends nothing";
}

TEST_F(UserActionTest, SquadronKeysRequestSquadsForTheSelectedCarrierAndLaunchOncePerPoll)
{
    Entity* const pCarrier = Ship(L"CapitalShip_Halden_Carrier", 0, 0.0f);
    m_Selection.Add(pCarrier);
    // The reference stays valid throughout the test, because the carrier lives until the fixture
    // is taken down.
    const ISquadOwner& owner = *pCarrier->GetISquadOwnerPtr();
    ASSERT_TRUE(owner.IsSquadTypeValid(0)) << "the carrier builds squads of its first type";
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionSquadOwnerBuild0, true)) << "only on the squadron page";
    m_Actions.SetActionGridState(ActionGridState::ManageSquadrons);
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionSquadOwnerBuild0, true));
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionSquadOwnerDockAll0, true)) << "no squads yet";

    // Read from the simulation and not from the interface's view, so the count changes only once a
    // command has run.
    const int requestedBefore = owner.GetSquadTypeInfo(0).GetNumRequested(UISimulationContext::Simulation);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionSquadOwnerBuild0, true));
    EXPECT_EQ(m_pEnvironment->commands.size(), 1u) << "one request per press";
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(owner.GetSquadTypeInfo(0).GetNumRequested(UISimulationContext::Simulation), requestedBefore + 1);
    m_pEnvironment->isShiftDown = true;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionSquadOwnerRemove0, true));
    // One command from the build press and five from the press with Shift make six. The list has
    // not been cleared in between.
    EXPECT_EQ(m_pEnvironment->commands.size(), 6u) << "Shift sends buildCountLargePerButtonPress (5)";
    m_pEnvironment->isShiftDown = false;
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(owner.GetSquadTypeInfo(0).GetNumRequested(UISimulationContext::Simulation), requestedBefore)
        << "one added, then removed again (removals stop at none)";

    // Two launch presses in one input poll send one order; the next poll sends again.
    m_pEnvironment->commands.clear();
    m_Actions.LaunchOrDockAllSquads(0, true);
    // The second argument differs between the two calls, and still the second one is dropped: the
    // limit is one order per poll, whichever of the two is asked for.
    m_Actions.LaunchOrDockAllSquads(0, false);
    EXPECT_EQ(m_pEnvironment->commands.size(), 1u);
    ++m_pEnvironment->inputPoll;
    m_Actions.LaunchOrDockAllSquads(0, false);
    EXPECT_EQ(m_pEnvironment->commands.size(), 2u);
}

TEST_F(UserActionTest, LevelKeysOfTheSubSelectedCapitalShipChangeItThroughCommands)
{
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr();
    // Only credits are added. The levels bought in this test are paid for with ability points,
    // which the ship receives further down.
    player.AddResource(ResourceType::Credits, 100000.0f, ResourceChangeContext::GainedFromDebug);
    Entity* const pShip = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    ICapitalShip& ship = *pShip->GetICapitalShipPtr();
    // Slot 1 is the ability that the key ending in UPGRADE_1 raises, so the key and this reference
    // have to stay in step.
    const IAbility& ability = *pShip->GetIAbilityContainerPtr()->GetAbility(1)->GetIAbilityPtr();
    const bool isAutoSpendBefore = ship.IsAutoSpendAbilityPointsEnabled();
    m_Selection.Add(pShip);

    // The level page's keys wait for the page; the automatic spending is offered on every page.
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, true));
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, true));
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));
    // Refused although its page is open, so the refusal comes from the ship's state and not from
    // the page.
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL, true))
        << "nothing bought yet to cancel";
    // Without a point nothing is learnt; the built ship's point buys the first level of its repair
    // field through a command, and the point is spoken for at once: a second press is refused.
    ASSERT_EQ(ability.GetLevel(UISimulationContext::Simulation), -1);
    // At this point the ship has no ability point yet and its ability stands at -1, not learnt.
    // The press must fail and send nothing, which the single command expected below confirms.
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, true));
    // Brings the ship into the state of one that has just been built, which gives it the ability
    // point the next press spends.
    ship.InitializeBuiltShip(0);
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, true));
    EXPECT_EQ(m_pEnvironment->commands,
              (std::vector<std::string>{"command " + std::to_string(CommandID::INCREASE_CAPITAL_ABILITY_LEVEL)}));
    EXPECT_EQ(ability.GetLevel(UISimulationContext::Simulation), -1) << "the key changes nothing itself";
    // The poll number is raised so that the refusal below can only come from the spent point and
    // not from a second press in the same poll.
    ++m_pEnvironment->inputPoll;
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, true));
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    // Levels count from 0, so the first level learnt reads 0 where an ability not learnt reads -1.
    EXPECT_EQ(ability.GetLevel(UISimulationContext::Simulation), 0);
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::UI), 0);
    m_pEnvironment->commands.clear();

    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, true));
    // This command has no branch of its own in the recorder, so its number is all the text holds.
    // The effect is checked on the ship after the ticks.
    EXPECT_EQ(m_pEnvironment->commands,
              (std::vector<std::string>{"command " + std::to_string(CommandID::TOGGLE_CAPITAL_SHIP_ITEM)}));
    EXPECT_EQ(ship.IsAutoSpendAbilityPointsEnabled(), isAutoSpendBefore) << "the key changes nothing itself";
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_NE(ship.IsAutoSpendAbilityPointsEnabled(), isAutoSpendBefore);

    // Another player's ship is nobody's to level from here.
    m_Selection.SelectOnly(nullptr);
    m_Selection.Add(Ship(L"CapitalShip_Halden_Battleship", 1, 3000.0f));
    // Asked with the page left out of account, so that the owner is the only thing left to refuse
    // it.
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, false));
}

} // namespace Yarv

namespace Yarv
{

namespace UserActionTesting
{

// Player 1 is the local player's friend (a mutual cease-fire), player 2 its enemy. The home planet
// is the local player's, with a friend's battleship and a mine layer of its own above it.
class UserActionTargetTest : public UserActionTest
{
protected:
    // The base class creates the wells, the environment and the game that everything below uses,
    // so it runs first. The friendship is in place before any test selects or targets something of
    // player 1.
    void SetUp() override
    {
        UserActionTest::SetUp();
        MakeFriends(0, 1);
        m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
        m_pFriendShip = Ship(L"CapitalShip_Halden_Battleship", 1, 3000.0f);
        m_pMineLayer = Ship(L"Frigate_Halden_MineLayer", 0, 6000.0f);
        // Fills the mine layer's pool so that its mine field is not refused for want of
        // antimatter.
        m_pMineLayer->GetIAntiMatterPoolPtr()->AddAntiMatter(1000.0f);
        IPlayer& player = *GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
        for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
        {
            player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
        }
    }

    // Each player keeps its own status towards the other, so the cease-fire is set on both sides.
    // Set on one side alone, it would not be mutual.
    void MakeFriends(int a, int b)
    {
        PlayerSystem& players = GetGalaxy().GetPlayerSystem();
        players.GetNormalPlayer(a)->GetIPlayerPtr()->GetStatus(b, AllianceType::CeaseFire)->SetIsAllied(true, 0.0f);
        players.GetNormalPlayer(b)->GetIPlayerPtr()->GetStatus(a, AllianceType::CeaseFire)->SetIsAllied(true, 0.0f);
    }

    // Clears the records after the selection has changed, so that a case compares only what its
    // own action sent or posted.
    void SelectOnly(Entity* pEntity)
    {
        m_Selection.SelectOnly(pEntity);
        m_pEnvironment->commands.clear();
        m_pEnvironment->messages.clear();
    }

    // The slot of the mine layer's mine field, which takes a place in space.
    int MineFieldSlot() const
    {
        // Returns the first slot whose ability is aimed at a place and skips empty slots, which
        // hold null. Without such an ability the result is -1, which the caller has to check
        // before using it as a slot.
        for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
        {
            const Entity* const pAbility = m_pMineLayer->GetIAbilityContainerPtr()->GetAbility(slot);
            if (pAbility != nullptr && pAbility->GetIAbilityPtr()->NeedsPositionTarget())
            {
                return slot;
            }
        }
        return -1;
    }

    // The first module of the home planet's first orbit page.
    EntityDefName FirstOrbitModuleType()
    {
        // The page key would be ignored if another one had been pressed in this poll, so the
        // number goes up first. The function leaves the home planet selected and its orbit page
        // open, and tests build on that.
        ++m_pEnvironment->inputPoll;
        m_Selection.SelectOnly(m_pHome);
        // EXPECT is used because the function returns a value, and gtest's ASSERT macros work only
        // in functions that return void.
        EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, true));
        const EntityDefName type = m_Actions.GetPlanetModuleSlotType(0);
        EXPECT_TRUE(type.IsValid());
        return type;
    }

    // A spot halfway across the first orbit module's placement band, off the home planet's x axis.
    GalaxyPosition ModuleSpot(const EntityDefName& type) const
    {
        const PlanetModules& modules = m_pHome->GetIPlanetPtr()->modules;
        // The middle of the band is the spot furthest from both limits: with a near distance of
        // 2000 and a far one of 6000 it would be 4000. The position is then taken along the z
        // axis.
        const float distance = (modules.GetNearPlacementDistance(type) + modules.GetFarPlacementDistance(type)) / 2.0f;
        return ISpatial::GetEntityPosition(m_pHome) + Vector3(0.0f, 0.0f, distance);
    }

    // A module of the first orbit type placed at its spot for free and not yet built.
    Entity* PlaceUnbuiltModule()
    {
        // Goes straight to the planet's modules and not through a command, so the module is there
        // after the flush without any tick and nothing is recorded. Finding the type changes the
        // selection, so a test has to select its own entities afterwards.
        const EntityDefName type = FirstOrbitModuleType();
        Entity* const pModule =
            m_pHome->GetIPlanetPtr()->modules.CreateModule(ModuleSpot(type), nullptr, type, false, false, false, true);
        GetGalaxy().FlushCreatedEntities();
        return pModule;
    }

    Entity* m_pFriendShip = nullptr;
    Entity* m_pMineLayer = nullptr;
};

} // namespace UserActionTesting

using UserActionTesting::DescribeName;
using UserActionTesting::DescribeOffset;
using UserActionTesting::UserActionTargetTest;

TEST_F(UserActionTargetTest, EachTargetedActionIsSentAsItsCommandAndChangesNothingItself)
{
    const int mineSlot = MineFieldSlot();
    ASSERT_GE(mineSlot, 0) << "the mine layer lays its field at a place";
    const IAbility& mineField = *m_pMineLayer->GetIAbilityContainerPtr()->GetAbility(mineSlot)->GetIAbilityPtr();
    // These two checks make sure that the mine field can be used now and at this place. Otherwise
    // an empty command list in the cases below could have causes that have nothing to do with the
    // actions.
    ASSERT_EQ(mineField.GetCanUseAbilityStatus(false, false, UISimulationContext::UI), CanUseAbilityStatus::CANUSE);
    ASSERT_TRUE(
        mineField.CanTargetPosition(false, m_pHome, Vector3(0.0f, 0.0f, 3000.0f), false, UISimulationContext::UI));
    const EntityDefName moduleType = FirstOrbitModuleType();
    const std::string home = ID(m_pHome);
    const std::string neighbour = ID(m_pNeighbour);
    const std::string mineLayer = ID(m_pMineLayer);
    // Measured once, before the cases run. No tick passes until they are all done, so the layer
    // has not moved when its own case compares the offset.
    const Vector3 mineLayerOffset = ISpatial::GetVectorBetween(m_pHome, m_pMineLayer);
    struct Case
    {
        const char* name;
        Entity* pSelected;
        // A std::function and not a plain function pointer, because the actions capture the
        // fixture and the locals above.
        std::function<void()> action;
        std::vector<std::string> commands;
    };
    // The texts show what each action makes of its target. A ship named as the target of an attack
    // request becomes the well it is in, here the home planet, and clearing or stopping sends -1
    // for no target. The module refused is placed at the planet's centre, at distance 0, which
    // lies inside the near limit of the band.
    const Case cases[] = {
        {"rally at an entity",
         m_pHome,
         [&] { m_Actions.SetRallyPoint(m_pNeighbour); },
         {"rally builder=" + home + " player=0 target=" + neighbour + " offset=none"}},
        {"rally at a point in a well",
         m_pHome,
         [&] { m_Actions.SetRallyPointAtPoint(m_pHome, Vector3(500.0f, 0.0f, 250.0f)); },
         {"rally builder=" + home + " player=0 target=" + home + " offset=500,0,250"}},
        {"the clear key clears the rally point",
         m_pHome,
         [&] { ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionClearRallyPoint, true)); },
         {"rally builder=" + home + " player=0 target=-1 offset=none"}},
        {"ping", m_pHome, [&] { m_Actions.Ping(m_pNeighbour); }, {"ping entity=" + neighbour + " player=0"}},
        {"a friend is asked to attack the target's well",
         m_pFriendShip,
         [&] { m_Actions.RequestAllyPing(m_pMineLayer, AllyPingRequest::Attack); },
         {"allyping ally=1 from=0 target=" + home + " kind=0"}},
        {"a friend is asked to defend a well",
         m_pFriendShip,
         [&] { m_Actions.RequestAllyPing(m_pNeighbour, AllyPingRequest::Defend); },
         {"allyping ally=1 from=0 target=" + neighbour + " kind=1"}},
        {"the stop key withdraws the request",
         m_pFriendShip,
         [&] { ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPingAllyStop, true)); },
         {"allyping ally=1 from=0 target=-1 kind=2"}},
        {"a module placed at a free spot of its band",
         m_pHome,
         [&] { m_Actions.PlaceModuleAtPosition(m_pHome, moduleType, ModuleSpot(moduleType)); },
         {"module planet=" + home + " type=" + DescribeName(moduleType) + " count=1 assign=0 asteroid=-1"}},
        {"a module placed outside its band is not sent",
         m_pHome,
         [&]
         { m_Actions.PlaceModuleAtPosition(m_pHome, moduleType, ISpatial::GetEntityPosition(m_pHome) + Vector3()); },
         {}},
        {"a mine field at a point of the well",
         m_pMineLayer,
         [&] { m_Actions.UseAbilityAtPoint(m_pMineLayer, mineSlot, m_pHome, Vector3(0.0f, 0.0f, 3000.0f)); },
         {"ability user=" + mineLayer + " target=" + home + " type=Ability_Halden_MineField offset=0,0,3000"}},
        {"a mine field onto its own layer is laid where the layer stands",
         m_pMineLayer,
         [&] { m_Actions.UseAbilityOnTarget(m_pMineLayer, mineSlot, m_pMineLayer); },
         {"ability user=" + mineLayer + " target=" + home +
          " type=Ability_Halden_MineField offset=" + DescribeOffset(true, mineLayerOffset)}},
    };
    for (const Case& c : cases)
    {
        SelectOnly(c.pSelected);
        c.action();
        // The whole list is compared, so an action that sent its command twice would fail, as
        // would the refused placement if it sent anything.
        EXPECT_EQ(m_pEnvironment->commands, c.commands) << c.name;
    }
    // No tick has run since the first case, so the commands are still waiting and the planet has
    // neither a rally target nor a module.
    EXPECT_EQ(m_pHome->GetIShipBuilderPtr()->GetRallyTarget(0), nullptr) << "the actions change nothing themselves";
    EXPECT_EQ(m_pHome->GetIPlanetPtr()->modules.GetAllModules().Size(), 0);

    // Executed, the commands act for the local player: the last rally point sent (cleared) and the
    // placed module.
    SelectOnly(m_pHome);
    m_Actions.SetRallyPoint(m_pNeighbour);
    // These ticks also run what the cases above have left waiting. Commands take effect in the
    // order sent, so the rally point just set replaces the cleared one, and the single placement
    // that was accepted gives one module.
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(m_pHome->GetIShipBuilderPtr()->GetRallyTarget(0), m_pNeighbour);
    EXPECT_EQ(m_pHome->GetIPlanetPtr()->modules.GetAllModules().Size(), 1) << "placed where the player chose";
}

// Nothing still being built takes orders: a placed module and a deployed star base are commanded
// only to be scuttled, for their squadrons, or as star bases until they are finished, then under
// every filter.
TEST_F(UserActionTargetTest, AStructureStillBeingBuiltIsCommandedOnlyToBeScuttledOrForItsSquadrons)
{
    Entity* const pModule = PlaceUnbuiltModule();
    ASSERT_NE(pModule, nullptr);
    Entity* const pConstructor = Ship(L"Frigate_Halden_Constructor", 0, 1000.0f);
    // The constructor has just been created and the star base is made from it, so it is flushed
    // into the game first. The star base gets its own flush for the same reason.
    GetGalaxy().FlushCreatedEntities();
    Entity* const pStarBase = IStarBase::CreateFromConstructor(*pConstructor, EntityDefName(L"StarBase_Halden"));
    ASSERT_NE(pStarBase, nullptr);
    GetGalaxy().FlushCreatedEntities();
    struct Case
    {
        SelectionFilter::Enum filter;
        bool whileBuilding;
    };
    // Five filters are closed while the structure is being built and three are open. The list
    // names the filter only, because the rule does not ask whether the structure is of that kind.
    const Case cases[] = {
        {SelectionFilter::Any, false},          {SelectionFilter::Attackers, false},
        {SelectionFilter::AbilityUsers, false}, {SelectionFilter::Stoppables, false},
        {SelectionFilter::ShipBuilders, false}, {SelectionFilter::Scuttlers, true},
        {SelectionFilter::SquadOwners, true},   {SelectionFilter::StarBases, true},
    };
    // Runs the same table over the module and the star base, because both are built over time and
    // must follow the same rule.
    for (Entity* pStructure : {pModule, pStarBase})
    {
        IBuildOverTime& build = *pStructure->GetIBuildOverTimePtr();
        ASSERT_FALSE(build.IsConstructionFinished());
        ASSERT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pStructure), 0);
        for (const Case& c : cases)
        {
            EXPECT_EQ(CanLocalPlayerControlEntity(pStructure, c.filter), c.whileBuilding)
                << ID(pStructure) << " " << c.filter;
        }
        // Selected while unbuilt, it is offered for scuttling and nothing else.
        SelectOnly(pStructure);
        EntityList entities;
        m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Scuttlers, entities);
        EXPECT_EQ(entities.Size(), 1) << ID(pStructure);
        m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Any, entities);
        EXPECT_EQ(entities.Size(), 0) << ID(pStructure);

        // Finishes the structure without ticks, so nothing else in the game moves on between the
        // two passes over the table.
        build.FinishConstructionAtOnce(0);
        for (const Case& c : cases)
        {
            // Now each filter passes, even one that does not suit the structure, such as
            // ShipBuilders for a star base, because only the right to command it is asked here and
            // not its kind.
            EXPECT_TRUE(CanLocalPlayerControlEntity(pStructure, c.filter)) << ID(pStructure) << " " << c.filter;
        }
        m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Any, entities);
        EXPECT_EQ(entities.Size(), 1) << ID(pStructure);
    }
}

// Moving onto a module still being built sends its planet's own constructors to build it with their
// construction ability, each by its own command, and the other movers, a constructor serving another
// planet among them, fly to it. A finished module is only flown to.
TEST_F(UserActionTargetTest, ConstructorsOfItsPlanetBuildAnUnfinishedModuleTheSelectionIsMovedOnto)
{
    Entity* const pModule = PlaceUnbuiltModule();
    ASSERT_NE(pModule, nullptr);
    Entity* const pBuilderA = Ship(L"Frigate_Halden_Constructor", 0, 1000.0f);
    Entity* const pBuilderB = Ship(L"Frigate_Halden_Constructor", 0, 2000.0f);
    // This constructor stands in the neighbour's well. It could build, as the assertion below
    // shows, but the module belongs to the home planet, so it only flies there like the
    // battleship.
    Entity* const pAway = CreateShip(L"Frigate_Halden_Constructor", 0, m_pNeighbour, Vector3(1000.0f, 2000.0f, 0.0f));
    Entity* const pBattleship = Ship(L"CapitalShip_Halden_Battleship", 0, 3000.0f);
    GetGalaxy().FlushCreatedEntities();
    ASSERT_TRUE(IModuleConstructor::IsEntityModuleConstructor(pAway));
    // Taken from the first constructor and used for the second as well, since both are ships of
    // the same definition.
    const Entity* const pAbility = IModuleConstructor::GetConstructionAbility(pBuilderA);
    ASSERT_NE(pAbility, nullptr);
    const std::string module = ID(pModule);
    // The module itself is the target and no offset is added to it, so the zero vector gives
    // offset=0,0,0.
    const std::string use = " target=" + module + " type=" + DescribeName(pAbility->GetEntityDef()->GetName()) +
                            " offset=" + DescribeOffset(true, Vector3());
    // Used before each of the two moves, because it also clears the records. The sub-selected ship
    // is set by hand, so that the sub= field in the texts does not depend on how the selection
    // would choose one.
    const auto selectAll = [&]
    {
        SelectOnly(pBuilderA);
        for (Entity* pShip : {pBuilderB, pAway, pBattleship})
        {
            m_Selection.Add(pShip);
        }
        m_Selection.SetSubSelectedEntity(pBuilderA);
        ASSERT_EQ(m_Selection.GetSubSelectedEntityForFilter(SelectionFilter::Movers), pBuilderA);
    };

    selectAll();
    m_Actions.MoveToTarget(pModule);
    // The constructors' own commands come first and the move for the rest comes last. The
    // sub-selected ship is a constructor that is no longer among the movers, so the move carries
    // sub=-1.
    const std::vector<std::string> whileBuilding = {
        "ability user=" + ID(pBuilderA) + use,
        "ability user=" + ID(pBuilderB) + use,
        "move sub=-1 movers=" + ID(pAway) + "," + ID(pBattleship) + " target=" + module + " stop=1",
    };
    EXPECT_EQ(m_pEnvironment->commands, whileBuilding);

    // Executed, the constructors go to build it and the others fly there.
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(IOrder::GetCurrentOrderType(pBuilderA), OrderType::USETARGETABILITY);
    EXPECT_EQ(IOrder::GetCurrentOrderType(pBuilderB), OrderType::USETARGETABILITY);
    // Two checks for the battleship: it must not be building, and it must not be idle either, so
    // it did receive the move.
    EXPECT_NE(IOrder::GetCurrentOrderType(pBattleship), OrderType::USETARGETABILITY);
    EXPECT_NE(IOrder::GetCurrentOrderType(pBattleship), OrderType::NONE);

    pModule->GetIBuildOverTimePtr()->FinishConstructionAtOnce(0);
    selectAll();
    m_Actions.MoveToTarget(pModule);
    // With nothing left to build there is one move for all four ships in the order of selection,
    // and the sub-selected constructor is named again because it is one of them.
    const std::vector<std::string> whenFinished = {
        "move sub=" + ID(pBuilderA) + " movers=" + ID(pBuilderA) + "," + ID(pBuilderB) + "," + ID(pAway) + "," +
            ID(pBattleship) + " target=" + module + " stop=1",
    };
    EXPECT_EQ(m_pEnvironment->commands, whenFinished);
}

TEST_F(UserActionTargetTest, TheCursorAsksTheNewTargetChecksQuietly)
{
    // The two new wells give the table an enemy's planet and a friend's one, beside the unowned
    // neighbour and the player's own home.
    Entity* const pEnemyWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 60000.0f));
    pEnemyWell->GetIPlayerOwnedPtr()->SetPlayerIndex(2, true);
    Entity* const pFriendWell = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, -60000.0f));
    pFriendWell->GetIPlayerOwnedPtr()->SetPlayerIndex(1, true);
    SelectOnly(m_pFriendShip);
    struct Case
    {
        Entity* pTarget;
        AllyPingRequest::Enum request;
        bool isAccepted;
    };
    // An attack may be asked for on an unowned or enemy well but not on the player's own or a
    // friend's. A defence is the reverse for owned wells: the enemy's is refused. The unowned
    // neighbour takes both, and a request to stop is accepted even on a target that cannot be
    // defended.
    const Case cases[] = {
        {m_pNeighbour, AllyPingRequest::Attack, true},  {m_pNeighbour, AllyPingRequest::Defend, true},
        {pEnemyWell, AllyPingRequest::Attack, true},    {pEnemyWell, AllyPingRequest::Defend, false},
        {pFriendWell, AllyPingRequest::Attack, false},  {pFriendWell, AllyPingRequest::Defend, true},
        {m_pHome, AllyPingRequest::Attack, false},      {m_pHome, AllyPingRequest::Defend, true},
        {m_pFriendShip, AllyPingRequest::Defend, true}, {pEnemyWell, AllyPingRequest::Stop, true},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected answer, so a call that left the flag alone would
        // fail in each case.
        bool isAccepted = !c.isAccepted;
        m_Actions.RequestAllyPing(c.pTarget, c.request, &isAccepted);
        EXPECT_EQ(isAccepted, c.isAccepted) << ID(c.pTarget) << " request " << c.request;
    }
    // Rally points and pings take any target.
    bool isAccepted = false;
    m_Actions.SetRallyPoint(pEnemyWell, &isAccepted);
    EXPECT_TRUE(isAccepted);
    isAccepted = false;
    m_Actions.Ping(pEnemyWell, &isAccepted);
    EXPECT_TRUE(isAccepted);
    EXPECT_TRUE(m_pEnvironment->commands.empty()) << "the cursor sends nothing";
    EXPECT_TRUE(m_pEnvironment->messages.empty()) << "and tells nothing";
}

TEST_F(UserActionTargetTest, TargetModesStartFromTheirKeysAndEndWhenTheSelectionNoLongerFits)
{
    // Placement: at once when the settings say so, else the mode waits for a click.
    const EntityDefName moduleType = FirstOrbitModuleType();
    struct PlacementCase
    {
        bool isAutoPlaceOn;
        bool isAlwaysAutoPlaceExtractorsOn;
        bool isSentAtOnce;
    };
    // The first case has the extractor setting on and still waits for a click. That setting alone
    // does not place this orbit module, and only the general one does.
    for (const PlacementCase& c :
         {PlacementCase{false, true, false}, PlacementCase{false, false, false}, PlacementCase{true, false, true}})
    {
        // The mode and the records are reset because a case that waits leaves its mode behind, and
        // the next one would otherwise find it.
        m_Actions.SetActionMode(UserActionMode::None);
        m_pEnvironment->commands.clear();
        // Both settings are written in each round, as the map keeps its values from one case to
        // the next.
        m_pEnvironment->settings[SettingIndex::IsAutoPlaceModuleActive] = c.isAutoPlaceOn;
        m_pEnvironment->settings[SettingIndex::AlwaysAutoPlaceExtractors] = c.isAlwaysAutoPlaceExtractorsOn;
        ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetBuildPlanetModule0, true));
        const std::string name = "auto " + std::to_string(c.isAutoPlaceOn) + " extractors " +
                                 std::to_string(c.isAlwaysAutoPlaceExtractorsOn);
        if (c.isSentAtOnce)
        {
            // assign=1 leaves the choice of the place to the game. In the case with a click,
            // tested above, the player's spot goes along and assign is 0.
            EXPECT_EQ(m_pEnvironment->commands,
                      (std::vector<std::string>{"module planet=" + ID(m_pHome) + " type=" + DescribeName(moduleType) +
                                                " count=1 assign=1 asteroid=-1"}))
                << name;
            EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None) << name;
        }
        else
        {
            EXPECT_TRUE(m_pEnvironment->commands.empty()) << name;
            EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::PlacePlanetModule) << name;
            // The mode remembers the planet and the module type, which the later click needs to
            // place the module.
            EXPECT_EQ(m_Actions.GetActionState().pPlanet, m_pHome) << name;
            EXPECT_EQ(m_Actions.GetActionState().moduleType, moduleType) << name;
        }
    }
    // The neighbour is a planet too, so the mode checks for the planet it was started from and not
    // for just any planet in the selection.
    m_Selection.SelectOnly(m_pNeighbour);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None) << "another planet ends the placement";

    // Rally points: offered for a builder without movers beside it; the mode ends with the builder.
    SelectOnly(m_pHome);
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionSetRallyPoint, true));
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionSetRallyPoint, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::SetRallyPoint);
    m_Selection.Add(m_pMineLayer);
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionSetRallyPoint, false)) << "a mover takes the right click";
    // The mode survived adding the mine layer, because the planet was still selected then. It ends
    // here, when the planet leaves.
    m_Selection.SelectOnly(m_pMineLayer);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None) << "no builder, no rally point";

    // Ally pings: offered for a friend's entity only, and they end when it leaves the selection.
    struct PingCase
    {
        Entity* pSelected;
        bool isOffered;
    };
    Entity* const pEnemyShip = Ship(L"CapitalShip_Halden_Battleship", 2, 9000.0f);
    // Only the friend's ship offers the keys. The local player's own ship, an enemy's ship and an
    // empty selection each fail for a reason of their own, so all three are tried with all three
    // keys.
    for (const PingCase& c : {PingCase{m_pFriendShip, true}, PingCase{m_pMineLayer, false}, PingCase{pEnemyShip, false},
                              PingCase{nullptr, false}})
    {
        SelectOnly(c.pSelected);
        for (UserInputID::Enum id :
             {UserInputID::ActionPingAllyAttack, UserInputID::ActionPingAllyDefend, UserInputID::ActionPingAllyStop})
        {
            // The empty case has a null pointer, so the failure text picks a word for it and does
            // not ask it for an id.
            EXPECT_EQ(m_Actions.IsAvailable(id, true), c.isOffered) << (c.pSelected ? ID(c.pSelected) : "none");
        }
    }
    SelectOnly(m_pFriendShip);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPingAllyDefend, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::PingAllyDefend);
    // The mine layer belongs to the local player, so the selection no longer holds anyone to ask
    // and the mode ends.
    m_Selection.SelectOnly(m_pMineLayer);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    EXPECT_TRUE(m_pEnvironment->commands.empty()) << "starting a mode sends nothing";
}

// The market keys need no selection: with nothing selected they trade what one press of the NPC
// screen's buttons trades, the large amount with Shift, for the local player; a sale drops coins.
// While the chat entry has the keyboard, typed keys trade nothing.
TEST_F(UserActionTest, MarketKeysTradeThePressAmountsForTheLocalPlayerWithNothingSelected)
{
    // The amounts are set by hand so that the expected texts do not depend on the game's data.
    // Each kind has its own pair, and only the buy tested with Shift needs a large amount here.
    m_Actions.GetPressAmount(PressAmountKind::Buy).smallAmount = 100.0f;
    m_Actions.GetPressAmount(PressAmountKind::Buy).largeAmount = 1000.0f;
    m_Actions.GetPressAmount(PressAmountKind::Sell).smallAmount = 50.0f;
    m_Actions.GetPressAmount(PressAmountKind::BucketPrice).smallAmount = 0.05f;
    m_Selection.SelectOnly(nullptr);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionBuyMetal, true));
    m_pEnvironment->isShiftDown = true;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionBuyCrystal, true));
    m_pEnvironment->isShiftDown = false;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionSellMetal, true));
    // The amount set for the price is positive, and the decrease key sends it with the sign
    // turned, so 0.05 goes out as -0.05.
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDecreaseMarketBucketPriceCrystal, true));
    m_pEnvironment->isKeyboardCaptured = true;
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ActionBuyMetal, true)) << "the chat entry has the keys";
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ActionBuyMetal, false)) << "a button press is no typed key";
    m_pEnvironment->isKeyboardCaptured = false;
    // In these texts action 3 buys, 2 sells and 1 changes the price, while resource 1 is metal and
    // 2 is crystal. The buy refused during typing left no text, so the fifth entry is the one made
    // as a button press.
    EXPECT_EQ(m_pEnvironment->commands, (std::vector<std::string>{"market action=3 player=0 resource=1 value=100",
                                                                  "market action=3 player=0 resource=2 value=1000",
                                                                  "market action=2 player=0 resource=1 value=50",
                                                                  "market action=1 player=0 resource=2 value=-0.05",
                                                                  "market action=3 player=0 resource=1 value=100"}));
    // Five commands went out but only one sound was played, because the buys and the price change
    // make none.
    EXPECT_EQ(m_pEnvironment->sounds, (std::vector<std::string>{"EFFECT_COINDROP"}));

    // The buys execute at their tick: the metal grows by at least the 200 bought.
    IPlayer& player = *m_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr();
    // The credits come after the commands were sent and before the first tick, since the price of
    // a purchase is needed only when its command runs.
    player.AddResource(ResourceType::Credits, 100000.0f, ResourceChangeContext::GainedFromDebug);
    const float metalBefore = player.GetResourceAmount(ResourceType::Metal);
    const float creditsBefore = player.GetResourceAmount(ResourceType::Credits);
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    // Two purchases of 100 and one sale of 50 leave at least 150 more metal. The comparison is a
    // lower bound, because the ticks may bring in some metal of their own.
    EXPECT_GE(player.GetResourceAmount(ResourceType::Metal), metalBefore + 200.0f - 50.0f);
    EXPECT_LT(player.GetResourceAmount(ResourceType::Credits), creditsBefore);
}

// The respond key answers the newest game event; the bounty key raises nothing in a game without
// pirates, and the bounty of a named player goes out from the local player by one press.
TEST_F(UserActionTest, RespondAndBountyKeysAct)
{
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_RESPOND_TO_GALAXYEVENT, true));
    EXPECT_EQ(m_pEnvironment->respondCount, 1);
    m_Actions.GetPressAmount(PressAmountKind::Bounty).smallAmount = 100.0f;
    m_Actions.GetPressAmount(PressAmountKind::Bounty).largeAmount = 500.0f;
    ASSERT_EQ(m_Game.GetGalaxy().GetPlayerSystem().GetPirateRaiderPlayer(), nullptr) << "a game without pirates";
    EXPECT_EQ(m_Actions.FindHighestBountyEnemy(), -1);
    // The key counts as handled even when it finds no enemy to raise the bounty on, so true here
    // does not mean that a command was sent.
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionIncreaseBountyOnHighestEnemy, true));
    EXPECT_TRUE(m_pEnvironment->commands.empty());
    // -1 is what the search for the highest enemy returns when it finds none, so its result can be
    // passed on without a check.
    m_Actions.IncreaseBountyForPlayer(-1);
    EXPECT_TRUE(m_pEnvironment->commands.empty());
    m_pEnvironment->isShiftDown = true;
    // With Shift held the press raises the bounty by the large amount, so the delta is 500 and not
    // 100.
    m_Actions.IncreaseBountyForPlayer(1);
    EXPECT_EQ(m_pEnvironment->commands, (std::vector<std::string>{"bounty from=0 on=1 delta=500"}));
}

// The screen keys and the top bar's buttons toggle their screen on the research field or NPC tab their
// key names, with nothing selected; the screenshot key turns screenshot mode over.
TEST_F(UserActionTest, ScreenKeysToggleTheirScreenOnTheirPage)
{
    // The first number is the screen and the second its page. Keys that name only a screen pass
    // page -1, and several keys share a screen: six lead to screen 0, each with a page value of
    // its own.
    const std::pair<UserInputID::Enum, const char*> cases[] = {
        {UserInputID::ActionOpenResearchScreen, "screen 0 page -1"},
        {UserInputID::ActionOpenResearchCombatScreen, "screen 0 page 0"},
        {UserInputID::ActionOpenResearchDefenseScreen, "screen 0 page 1"},
        {UserInputID::ActionOpenResearchNonCombatScreen, "screen 0 page 2"},
        {UserInputID::ActionOpenResearchFleetScreen, "screen 0 page 5"},
        {UserInputID::ActionOpenResearchArtifactScreen, "screen 0 page 4"},
        {UserInputID::ActionOpenPlayerScreen, "screen 1 page -1"},
        {UserInputID::ActionOpenNPCScreen, "screen 2 page -1"},
        {UserInputID::ActionOpenMarketScreen, "screen 2 page 1"},
        {UserInputID::ActionOpenPirateScreen, "screen 2 page 0"},
        {UserInputID::ActionOpenRelationshipsScreen, "screen 3 page -1"},
        {UserInputID::ActionCameraToggleScreenShotMode, "screenshot mode"},
    };
    for (const auto& [id, expected] : cases)
    {
        SCOPED_TRACE(expected);
        // The list is cleared for each key, because the comparison below expects the records of
        // this key and nothing else.
        m_pEnvironment->screens.clear();
        // From a key and from a button alike.
        ASSERT_TRUE(m_Actions.Perform(id, true));
        ASSERT_TRUE(m_Actions.Perform(id, false));
        // Two equal entries, one from the key and one from the button. The second press is a new
        // toggle and is not held back, although the poll number has not changed.
        EXPECT_EQ(m_pEnvironment->screens, (std::vector<std::string>{expected, expected}));
    }
    EXPECT_TRUE(m_pEnvironment->commands.empty());
}

} // namespace Yarv
