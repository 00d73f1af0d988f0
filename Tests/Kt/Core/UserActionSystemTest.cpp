#include "Kt/Core/UserActionSystem.h"

#include "Kt/Command/CommandID.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/SelectionFilter.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

// Named rather than anonymous: the fixture below holds these types.
namespace UserActionTesting
{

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

// Writes each command as the fields it carries, then sends it through the game's command system.
class RecordingActionEnvironment : public UserActionSystem::Environment
{
public:
    explicit RecordingActionEnvironment(Game& game) : m_Game(game) {}

    void SendCommand(Command& command) override
    {
        if (const auto* pMove = dynamic_cast<const SetCapitalShipsMoveToTargetCommand*>(&command))
        {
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
        else
        {
            commands.push_back("command " + std::to_string(command.GetCommandId()));
        }
        m_Game.GetCommandSystem().SendCommand(command);
    }
    void PostGameEvent(GameEventType::Enum type, const wchar_t*) override { messages.push_back(type); }
    bool IsShiftDown() const override { return isShiftDown; }
    int GetLocalPlayerIndex() const override { return 0; }
    bool IsPlayingBackRecord() const override { return false; }
    int GetInputUpdateCount() const override { return inputPoll; }

    std::vector<std::string> commands;
    int inputPoll = 0;
    std::vector<GameEventType::Enum> messages;
    bool isShiftDown = false;

private:
    Game& m_Game;
};

// A running game with a home well, a neighbour joined by a lane, and the local player's selection.
class UserActionTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pEnvironment = new RecordingActionEnvironment(m_Game);
        m_Actions.SetEnvironment(m_pEnvironment);
        m_Actions.SetSelection(&m_Selection);
        m_Selection.SetListener(&m_Actions);
        m_pHome = CreateWell(L"Planet_Barren", Vector3(0.0f, 0.0f, 0.0f));
        m_pNeighbour = CreateWell(L"Planet_Barren", Vector3(60000.0f, 0.0f, 0.0f));
        Connect(m_pHome, m_pNeighbour);
    }

    void TearDown() override
    {
        m_Selection.SelectOnly(nullptr);
        m_Selection.OnEntityReleased(m_Selection.GetLastSubSelectedEntity());
        m_Selection.SetListener(nullptr);
        delete m_pEnvironment;
        MovementTest::TearDown();
    }

    Entity* Ship(const wchar_t* definition, int owner, float x)
    {
        return CreateShip(definition, owner, m_pHome, Vector3(x, 2000.0f, 0.0f));
    }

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

    Selection m_Selection;
    UserActionSystem m_Actions;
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
    EXPECT_EQ(m_pEnvironment->commands,
              (std::vector<std::string>{"move sub=" + ID(m_Selection.GetSubSelectedEntity()) + " movers=" + movers +
                                        " target=" + ID(m_pNeighbour) + " stop=1"}));
    EXPECT_TRUE(m_pEnvironment->messages.empty());
    for (const Entity* pShip : ships)
    {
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
        m_pEnvironment->commands.clear();
        m_pEnvironment->isShiftDown = c.isShiftDown;
        m_Actions.MoveToTarget(m_pNeighbour);
        m_Actions.MoveToPoint(m_pHome, Vector3(500.0f, 0.0f, 0.0f));
        const std::string order = "move sub=" + ID(pShip) + " movers=" + ID(pShip) + " target=";
        EXPECT_EQ(m_pEnvironment->commands, (std::vector<std::string>{order + ID(m_pNeighbour) + " stop=" + c.stop,
                                                                      order + ID(m_pHome) + " stop=" + c.stop}));
    }
}

TEST_F(UserActionTest, ARefusedTargetTellsTheFirstAttackersReasonOnceAndOnlyOnAClick)
{
    SelectThree(L"Frigate_Halden_Light");
    Entity* const pOwn = Ship(L"CapitalShip_Halden_Battleship", 0, 5000.0f);

    // The cursor asks quietly.
    bool isAccepted = true;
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

    m_Selection.Add(pEnemy);
    m_Selection.Add(pOwn);
    EntityList attackers;
    m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Attackers, attackers);
    ASSERT_EQ(attackers.Size(), 1);
    EXPECT_EQ(*attackers.Begin(), pOwn);

    // A player who has lost commands nothing.
    GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr()->SetHasLost(true);
    EXPECT_FALSE(IsEntityInSelectionFilter(pOwn, nullptr, SelectionFilter::CapitalShips, true));
    m_Selection.GetSelectedEntitiesForFilter(SelectionFilter::Any, attackers);
    EXPECT_EQ(attackers.Size(), 0);
}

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
    EXPECT_EQ(m_pEnvironment->commands[0].substr(0, m_pEnvironment->commands[0].find(" on=")),
              "autocast abilities=" + abilities);
}

TEST_F(UserActionTest, StopEndsAPendingModeAndDeselectingTheMoversDropsTheMoveMode)
{
    Entity* const pShip = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    m_Selection.Add(pShip);
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ATTACK, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Attack);
    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_STOP, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    EXPECT_EQ(m_pEnvironment->commands, (std::vector<std::string>{"stop movers=" + ID(pShip)}));

    EXPECT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_MOVE, true));
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::Move);
    m_Selection.Remove(pShip);
    EXPECT_EQ(m_Actions.GetActionState().mode, UserActionMode::None);
    // With nothing selected the order is not offered: the key does nothing.
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_MOVE, true));
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ActionCreateFleet, true));
}

} // namespace Yarv

namespace Yarv
{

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
    ++m_pEnvironment->inputPoll;
    m_Actions.Perform(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, true);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::ManageModulesOrbit0);
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionPlanetCloseUpgradeManagement, false) == false);

    // Frigate build keys work only while a frigate page is open, whatever the page check says.
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ACTION_PLANET_BUILD_FRIGATE_0, false));

    m_Selection.SelectOnly(nullptr);
    EXPECT_EQ(m_Actions.GetActionGridState(), ActionGridState::Default);
    EXPECT_TRUE(m_pEnvironment->commands.empty());
}

TEST_F(UserActionTest, ProductionFleetAndMarketKeysSendCommandsThatExecuteForTheLocalPlayer)
{
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr();
    for (ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
    {
        player.AddResource(resource, 100000.0f, ResourceChangeContext::GainedFromDebug);
    }
    m_pHome->GetIPlayerOwnedPtr()->SetPlayerIndex(0, true);
    m_Selection.Add(m_pHome);
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetOpenUpgradeManagement, true));
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetUpgradePopulation, true));
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetCloseUpgradeManagement, true));
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, true));
    ASSERT_TRUE(m_Actions.GetPlanetModuleSlotType(0).IsValid()) << "the race's first orbit module";
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionPlanetBuildPlanetModule0, true));
    m_Actions.GetMarketAmount(false).smallAmount = 100.0f;
    const float metalBefore = player.GetResourceAmount(ResourceType::Metal);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionSellMetal, true));

    m_Selection.SelectOnly(nullptr);
    const std::vector<Entity*> ships = SelectThree(L"CapitalShip_Halden_Battleship");
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionCreateFleet, true));
    EXPECT_EQ(m_pEnvironment->commands.size(), 4u) << "upgrade, module, market and fleet: one command each";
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
    EXPECT_EQ(m_pHome->GetIPlanetPtr()
                  ->GetPlanetUpgrade()
                  .GetPath(PlanetUpgradePathType::Population)
                  ->GetQueuedStageCount(UISimulationContext::Simulation),
              1);

    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionDisbandFleet, true));
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(ships[0]->GetIFleetMemberPtr()->GetFleet(), nullptr);
}

TEST_F(UserActionTest, FleetTacticsAndGroupHyperspaceKeysChangeTheSelectedShipsThroughCommands)
{
    const std::vector<Entity*> ships = SelectThree(L"CapitalShip_Halden_Battleship");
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
    const CohesionRange::Enum rangeBefore = pFleet->GetIFleetPtr()->GetCohesionRange();
    const bool isAutoJoinBefore = ships[1]->GetIFleetMemberPtr()->IsAutoJoinFleetEnabled();

    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, true));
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
    EXPECT_EQ(m_Actions.GetGroupMoveState(), 1);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionToggleGroupHyperspaceShortCut, true));
    runTicks();
    EXPECT_EQ(m_Actions.GetGroupMoveState(), 2);
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ActionToggleGroupHyperspaceShortCut, true));
    runTicks();
    EXPECT_EQ(m_Actions.GetGroupMoveState(), 0);
}

TEST_F(UserActionTest, SquadronKeysRequestSquadsForTheSelectedCarrierAndLaunchOncePerPoll)
{
    Entity* const pCarrier = Ship(L"CapitalShip_Halden_Carrier", 0, 0.0f);
    m_Selection.Add(pCarrier);
    const ISquadOwner& owner = *pCarrier->GetISquadOwnerPtr();
    ASSERT_TRUE(owner.IsSquadTypeValid(0)) << "the carrier builds squads of its first type";
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionSquadOwnerBuild0, true)) << "only on the squadron page";
    m_Actions.SetActionGridState(ActionGridState::ManageSquadrons);
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ActionSquadOwnerBuild0, true));
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ActionSquadOwnerDockAll0, true)) << "no squads yet";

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
    m_Actions.LaunchOrDockAllSquads(0, false);
    EXPECT_EQ(m_pEnvironment->commands.size(), 1u);
    ++m_pEnvironment->inputPoll;
    m_Actions.LaunchOrDockAllSquads(0, false);
    EXPECT_EQ(m_pEnvironment->commands.size(), 2u);
}

TEST_F(UserActionTest, LevelKeysOfTheSubSelectedCapitalShipChangeItThroughCommands)
{
    IPlayer& player = *GetGalaxy().GetPlayerSystem().GetActivePlayer()->GetIPlayerPtr();
    player.AddResource(ResourceType::Credits, 100000.0f, ResourceChangeContext::GainedFromDebug);
    Entity* const pShip = Ship(L"CapitalShip_Halden_Battleship", 0, 0.0f);
    ICapitalShip& ship = *pShip->GetICapitalShipPtr();
    const IAbility& ability = *pShip->GetIAbilityContainerPtr()->GetAbility(1)->GetIAbilityPtr();
    const bool isAutoSpendBefore = ship.IsAutoSpendAbilityPointsEnabled();
    m_Selection.Add(pShip);

    // The level page's keys wait for the page; the automatic spending is offered on every page.
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, true));
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, true));
    EXPECT_TRUE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0, true));
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL, true))
        << "nothing bought yet to cancel";
    // Without a point nothing is learnt; the built ship's point buys the first level of its repair
    // field through a command, and the point is spoken for at once: a second press is refused.
    ASSERT_EQ(ability.GetLevel(UISimulationContext::Simulation), -1);
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, true));
    ship.InitializeBuiltShip(0);
    ++m_pEnvironment->inputPoll;
    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, true));
    EXPECT_EQ(m_pEnvironment->commands,
              (std::vector<std::string>{"command " + std::to_string(CommandID::INCREASE_CAPITAL_ABILITY_LEVEL)}));
    EXPECT_EQ(ability.GetLevel(UISimulationContext::Simulation), -1) << "the key changes nothing itself";
    ++m_pEnvironment->inputPoll;
    EXPECT_FALSE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_1, true));
    for (int tick = 0; tick < 10; ++tick)
    {
        m_Game.UpdateSimulation();
    }
    EXPECT_EQ(ability.GetLevel(UISimulationContext::Simulation), 0);
    EXPECT_EQ(ship.GetUnspentAbilityPoints(UISimulationContext::UI), 0);
    m_pEnvironment->commands.clear();

    ASSERT_TRUE(m_Actions.Perform(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, true));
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
    EXPECT_FALSE(m_Actions.IsAvailable(UserInputID::ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS, false));
}

} // namespace Yarv
