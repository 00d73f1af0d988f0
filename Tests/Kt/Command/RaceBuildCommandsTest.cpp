/*
 * Checks build and research commands in two ways: as bytes arriving from a peer, and as
 * predictions shown to the local player. The fixture generates a galaxy, equips the home planet of
 * seat 0 and gives that seat money, so a request can fail only for the reason under test. Commands
 * are filled in by hand, then saved, rebuilt and executed through the shared peer helper, or
 * predicted and reverted directly on the galaxy. Each case reads its counts, stocks and checksum
 * before it sends a command, because the cases run one after another in the same galaxy and
 * earlier requests stay in place.
 */
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Command/Types/AddCapitalShipRequestCommand.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/AddResearchUpgradeCommand.h"
#include "Kt/Command/Types/RemoveCapitalShipRequestCommand.h"
#include "Kt/Command/Types/RemoveFrigateRequestCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Command/PeerCommand.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Yarv
{
namespace
{

// A generated game of two races, the human (seat 0) at its home planet with a frigate factory and a
// capital ship factory of its race and the money for anything; the computer player
// (seat 1) is of the other race. Commands arrive as a peer's bytes stamped with the human's seat.
class RaceBuildCommandsTest : public ::testing::Test
{
protected:
    // The seat whose index is stamped on the commands and also written into their payloads, so the
    // two agree throughout.
    static constexpr int SENDER = 0;

    // Runs in dependent steps: the galaxy must exist before a home planet can be found, and the
    // planet before factories can be placed on it. A fatal check that fails here keeps the test
    // body from running, while TearDown still runs.
    void SetUp() override
    {
        m_Game.Setup();
        m_Game.CreateGame();
        Determinism::Harness::SetUpGalaxy(m_Game, Determinism::Harness::GalaxyKind::Generated, 4711);
        Galaxy& galaxy = m_Game.GetGalaxy();
        const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
        // The null test in the loop condition ends the search at the first planet of the sender.
        // Without it the next planet of another owner would set the pointer back to null.
        for (EntityList::ConstIterator i = planets.Begin(); i != planets.End() && m_pHome == nullptr; ++i)
        {
            // Yields null for a planet of another owner, so the loop goes on and the check below
            // catches a galaxy in which the sender owns none.
            m_pHome = IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == SENDER ? *i : nullptr;
        }
        ASSERT_NE(m_pHome, nullptr);
        for (const PlanetModuleRoleType::Enum role :
             {PlanetModuleRoleType::FRIGATEFACTORY, PlanetModuleRoleType::CAPITALSHIPFACTORY})
        {
            // Takes the first entry of the role's list, so the race must have at least one module
            // type for each of the two roles.
            const EntityDefName factory = Own().GetPlanetModulesOfRole(role)[0];
            RandomStream placing;
            GalaxyPosition position;
            // The position is searched anew for each factory, so the second search runs with the
            // first factory already standing on the planet.
            ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(m_pHome, factory, placing, position));
            ASSERT_NE(m_pHome->GetIPlanetPtr()->modules.AddModule(position, nullptr, factory, true, true), nullptr);
        }
        // Prices are made up of all three resources, so each is raised; a shortage of one could
        // otherwise stop a request that should succeed.
        for (const ResourceType::Enum resource : {ResourceType::Credits, ResourceType::Metal, ResourceType::Crystal})
        {
            Sender().AddResource(resource, 20000.0f, ResourceChangeContext::GainedFromQuest);
        }
        // A player's first capital ship is free: this one has had it, so every build here is paid.
        // It starts with as many capital ships as it may hold; one goes to make room for another.
        Sender().SetHasBuiltFirstCapitalShip(true);
        // The order matters: the ship is released, the flush carries the release out, and only
        // then are the slots counted again from the ships that are left.
        const EntityList& ships = Sender().GetOwnedCapitalShips();
        ASSERT_GT(ships.Size(), 0);
        galaxy.ReleaseEntity(*ships.Begin());
        galaxy.FlushReleasedEntities();
        Sender().RecalculateShipSlots();
    }

    // The game is released before it is shut down. The time system is global and outlives the
    // fixture, so its clock is put back to zero for the next test in the process.
    void TearDown() override
    {
        m_Game.ReleaseGame(false);
        m_Game.Shutdown();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    // The index must be a seat taken in this game, since both pointers on the way are used without
    // a null check.
    IPlayer& PlayerAt(int index)
    {
        return *m_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr();
    }
    IPlayer& Sender() { return PlayerAt(SENDER); }
    const PlayerDefEntities& Own() { return Sender().GetDef().entities; }
    const PlayerDefEntities& Foreign() { return PlayerAt(1).GetDef().entities; }

    // Returns the three amounts by value, so a price kept from before a command stays as it was
    // while the player's stocks move on.
    Price Stocks()
    {
        return Price(Sender().GetResourceAmount(ResourceType::Credits), Sender().GetResourceAmount(ResourceType::Metal),
                     Sender().GetResourceAmount(ResourceType::Crystal));
    }

    // Hides the shared helper of the same name, which is why the call is qualified. A fatal check
    // that fails in the helper ends only the helper, and the test goes on to its own expectations.
    void ExecuteFromPeer(const Command& sent) { Testing::ExecuteFromPeer(sent, SENDER, m_Game.GetGalaxy()); }

    // The harness's settings and data for the game below.
    Determinism::Harness m_Harness{{}};
    // Declared after the harness, so it is constructed after it and destroyed before it.
    Game m_Game;
    // Has to start as null, because the search in SetUp runs only while it is.
    Entity* m_pHome = nullptr;
};

// The race's research subject of the type that can take a level now, as the research screen shows
// it; the one at the same place in the other race's list is the forged one.
int FindUpgradableSubject(IPlayer& player, const EntityDefNameDynamicVector& types)
{
    // The outer loop walks the types, so the result is the lowest position in the type list
    // whatever the order of the player's subjects. If the type at 0 is locked and those at 1 and 2
    // can be upgraded, the result is 1.
    const EntityList& subjects = player.GetResearchSubjects();
    for (int index = 0; index < types.Size(); ++index)
    {
        for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
        {
            // Name and status must both match. The status is asked of the simulation, the state in
            // which the command will execute.
            if ((*i)->GetEntityDef()->GetName() == types[index] &&
                (*i)->GetIResearchSubjectPtr()->GetUpgradeStatus(false, false, UISimulationContext::Simulation) ==
                    IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                return index;
            }
        }
    }
    // Tells the caller that no subject can take a level now; it must be checked before it is used
    // as an index.
    return -1;
}

// Every command that names a type to build or research: one naming a type of the other race is
// dropped before anything is paid, leaving the whole galaxy as it was, while the same command naming
// the sender's own type of the same place in its lists builds or queues it and pays for it.
TEST_F(RaceBuildCommandsTest, ACommandNamingAnotherRacesTypeIsDroppedBeforeAnythingIsPaid)
{
    // The index is chosen for the sender's list but is used on the other race's list too, so that
    // list must reach at least as far.
    const int researchIndex = FindUpgradableSubject(Sender(), Own().GetResearchSubjects());
    ASSERT_GE(researchIndex, 0) << "the race has research to queue at the start";
    // A local copy of the member, so the lambdas below can capture the pointer by value.
    Entity* const pHome = m_pHome;
    IPlayer& sender = Sender();
    const struct
    {
        const char* name;
        EntityDefName ownType;
        EntityDefName foreignType;
        // Builds a new command at each call, so the attempt with the foreign type and the one with
        // the own type share no state.
        std::function<std::unique_ptr<Command>(const EntityDefName& type)> make;
        // What the command adds to when it executes.
        std::function<int()> count;
    } cases[] = {
        {"capital ship request", Own().GetCapitalShipInfo()[0], Foreign().GetCapitalShipInfo()[0],
         [pHome](const EntityDefName& type)
         {
             auto pCommand = std::make_unique<AddCapitalShipRequestCommand>();
             pCommand->shipBuilderID = pHome->GetEntityID();
             pCommand->requestingPlayerIndex = SENDER;
             pCommand->capitalShipType = type;
             return pCommand;
         },
         [pHome] { return pHome->GetIShipBuilderPtr()->GetNumRequests(); }},
        {"planet module", Own().GetPlanetModulesOfRole(PlanetModuleRoleType::RESEARCHNONCOMBAT)[0],
         Foreign().GetPlanetModulesOfRole(PlanetModuleRoleType::RESEARCHNONCOMBAT)[0],
         [pHome](const EntityDefName& type)
         {
             auto pCommand = std::make_unique<AddRemovePlanetModuleCommand>();
             pCommand->planetID = pHome->GetEntityID();
             pCommand->pos = ISpatial::GetEntityPosition(pHome);
             pCommand->moduleType = type;
             // One module is asked for, which matches the rise of exactly one that the loop
             // expects from every case.
             pCommand->count = 1;
             pCommand->assignPositions = true;
             return pCommand;
         },
         [pHome] { return pHome->GetIPlanetPtr()->modules.GetAllModules().Size(); }},
        {"frigate request", Own().GetFrigatePage(0)[0], Foreign().GetFrigatePage(0)[0],
         [pHome](const EntityDefName& type)
         {
             // This case counts requests on the same builder as the capital ship case. If that one
             // took the count from 0 to 1, this one starts at 1 and must end at 2.
             auto pCommand = std::make_unique<AddFrigateRequestCommand>();
             pCommand->shipBuilderID = pHome->GetEntityID();
             pCommand->requestingPlayerIndex = SENDER;
             pCommand->frigateType = type;
             return pCommand;
         },
         [pHome] { return pHome->GetIShipBuilderPtr()->GetNumRequests(); }},
        {"research level", Own().GetResearchSubjects()[researchIndex], Foreign().GetResearchSubjects()[researchIndex],
         [](const EntityDefName& type)
         {
             auto pCommand = std::make_unique<AddResearchUpgradeCommand>();
             pCommand->playerIndex = SENDER;
             pCommand->researchSubjectType = type;
             return pCommand;
         },
         [&sender]
         {
             // Adds up the queued levels of all the sender's subjects, so a level that landed on a
             // subject other than the named one would show as well.
             int queued = 0;
             const EntityList& subjects = sender.GetResearchSubjects();
             for (EntityList::ConstIterator i = subjects.Begin(); i != subjects.End(); ++i)
             {
                 queued += (*i)->GetIResearchSubjectPtr()->GetQueuedLevels(UISimulationContext::Simulation);
             }
             return queued;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // If both races listed the same type here, the first half of the case would expect a type
        // the sender may build to be refused.
        ASSERT_NE(c.ownType, c.foreignType) << "the two races list types of their own";
        const int countBefore = c.count();
        const Price stocksBefore = Stocks();
        // Taken right before the command is sent. It covers state that the count and the stocks
        // don't show.
        const int32_t checkSumBefore = m_Game.GetGalaxy().GetCheckSum(true);
        ExecuteFromPeer(*c.make(c.foreignType));
        EXPECT_EQ(c.count(), countBefore) << "nothing of the other race's type is built or queued";
        EXPECT_FLOAT_EQ(Stocks().credits, stocksBefore.credits);
        EXPECT_FLOAT_EQ(Stocks().metal, stocksBefore.metal);
        EXPECT_FLOAT_EQ(Stocks().crystal, stocksBefore.crystal);
        EXPECT_EQ(m_Game.GetGalaxy().GetCheckSum(true), checkSumBefore) << "the galaxy is as it was";

        // Same builder, player and fields as before, with only the type changed, so the type alone
        // accounts for the different outcome.
        ExecuteFromPeer(*c.make(c.ownType));
        EXPECT_EQ(c.count(), countBefore + 1) << "the race's own type is built or queued";
        // The stocks from before the refused command still serve as the baseline, since that
        // command left them unchanged. Only a drop is required, not a particular price.
        EXPECT_LT(Stocks().credits, stocksBefore.credits) << "and paid for";
    }
}

// A ship request the local player sends shows at once on its machine: the builder counts it, the
// stocks show the price paid, the supply and slots it takes; the simulation is untouched until it
// executes, and the revert then takes every predicted entry back. A cancel predicts the refund.
TEST_F(RaceBuildCommandsTest, AShipRequestSentShowsAtOnceOnlyInTheLocalPlayersView)
{
    Galaxy& galaxy = m_Game.GetGalaxy();
    // Makes the sender the local player before anything is predicted, as it is that player's view
    // the test reads.
    galaxy.GetPlayerSystem().SetActivePlayerIndex(SENDER);
    IShipBuilder& builder = *m_pHome->GetIShipBuilderPtr();
    struct Case
    {
        const char* name;
        EntityDefName type;
        bool isCapitalShip;
    };
    const Case cases[] = {
        {"capital ship", Own().GetCapitalShipInfo()[0], true},
        {"frigate", Own().GetFrigatePage(0)[0], false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Asks the builder for requests of this one type by this player. The context selects the
        // view: Simulation for what has executed, UI for that plus what is predicted.
        const auto count = [&](UISimulationContext context)
        {
            return c.isCapitalShip ? builder.GetNumCapitalShipRequests(c.type, SENDER, context)
                                   : builder.GetNumFrigateRequests(c.type, SENDER, context);
        };
        std::unique_ptr<Command> pAdd;
        std::unique_ptr<Command> pRemove;
        if (c.isCapitalShip)
        {
            auto pAddShip = std::make_unique<AddCapitalShipRequestCommand>();
            auto pRemoveShip = std::make_unique<RemoveCapitalShipRequestCommand>();
            // Both commands are filled through their common base, so the cancel names the same
            // builder, player and type as the request. The casts give the braced list a single
            // element type, which the loop needs.
            for (CapitalShipRequestCommandBase* pCommand :
                 {static_cast<CapitalShipRequestCommandBase*>(pAddShip.get()),
                  static_cast<CapitalShipRequestCommandBase*>(pRemoveShip.get())})
            {
                pCommand->shipBuilderID = m_pHome->GetEntityID();
                pCommand->requestingPlayerIndex = SENDER;
                pCommand->capitalShipType = c.type;
            }
            pAdd = std::move(pAddShip);
            pRemove = std::move(pRemoveShip);
        }
        else
        {
            auto pAddShip = std::make_unique<AddFrigateRequestCommand>();
            auto pRemoveShip = std::make_unique<RemoveFrigateRequestCommand>();
            for (FrigateRequestCommandBase* pCommand : {static_cast<FrigateRequestCommandBase*>(pAddShip.get()),
                                                        static_cast<FrigateRequestCommandBase*>(pRemoveShip.get())})
            {
                pCommand->shipBuilderID = m_pHome->GetEntityID();
                pCommand->requestingPlayerIndex = SENDER;
                pCommand->frigateType = c.type;
            }
            pAdd = std::move(pAddShip);
            pRemove = std::move(pRemoveShip);
        }
        // The price call takes a capital ship type and a frigate type side by side; the one that
        // doesn't apply is passed as a default name.
        const Price price = builder.GetShipPrice(c.isCapitalShip ? c.type : EntityDefName(),
                                                 c.isCapitalShip ? EntityDefName() : c.type, SENDER, false);
        // With a price of zero the stocks would be the same before and after, and the expectations
        // below would hold without any payment.
        ASSERT_GT(price.credits, 0.0f);
        const float supply = IShipBuilder::GetShipSupplyCost(c.type, SENDER, c.isCapitalShip);
        ASSERT_GT(supply, 0.0f);
        // Read from the simulation but later compared with the UI view too, which works because no
        // prediction is pending when a case starts.
        const int countBefore = count(UISimulationContext::Simulation);
        const Price stocksBefore = Sender().GetResources(UISimulationContext::UI);
        const float supplyBefore = Sender().GetSupplySlotsUsedByShips(UISimulationContext::UI);
        const int slotsBefore = Sender().GetUsedCapitalShipSlots(UISimulationContext::UI);
        const int32_t checkSumBefore = galaxy.GetCheckSum(true);

        // With no such request queued, the UI now counts 1 and the simulation still 0.
        pAdd->Predict(&galaxy);
        EXPECT_EQ(count(UISimulationContext::UI), countBefore + 1);
        EXPECT_EQ(count(UISimulationContext::Simulation), countBefore);
        EXPECT_FLOAT_EQ(Sender().GetResources(UISimulationContext::UI).credits, stocksBefore.credits - price.credits);
        EXPECT_FLOAT_EQ(Sender().GetResources(UISimulationContext::UI).metal, stocksBefore.metal - price.metal);
        EXPECT_FLOAT_EQ(Sender().GetSupplySlotsUsedByShips(UISimulationContext::UI), supplyBefore + supply);
        // Only a capital ship takes a capital ship slot; a frigate must leave the number as it
        // was.
        EXPECT_EQ(Sender().GetUsedCapitalShipSlots(UISimulationContext::UI), slotsBefore + (c.isCapitalShip ? 1 : 0));
        EXPECT_EQ(galaxy.GetCheckSum(true), checkSumBefore) << "a prediction never reaches the simulation";

        // Brings count, credits, supply and slots in the UI back to their baselines, which also
        // clears the way for executing the same command below.
        pAdd->RevertPrediction(&galaxy);
        EXPECT_EQ(count(UISimulationContext::UI), countBefore);
        EXPECT_FLOAT_EQ(Sender().GetResources(UISimulationContext::UI).credits, stocksBefore.credits);
        EXPECT_FLOAT_EQ(Sender().GetSupplySlotsUsedByShips(UISimulationContext::UI), supplyBefore);
        EXPECT_EQ(Sender().GetUsedCapitalShipSlots(UISimulationContext::UI), slotsBefore);

        // Once queued, a cancel predicts its refund and the freed supply.
        ExecuteFromPeer(*pAdd);
        // The bytes come from the command that was predicted and reverted, so neither step may
        // have spoiled its payload.
        ASSERT_EQ(count(UISimulationContext::Simulation), countBefore + 1);
        // Read after the request has executed and with nothing predicted, so the price is already
        // missing from these stocks.
        const Price queuedStocks = Sender().GetResources(UISimulationContext::UI);
        pRemove->Predict(&galaxy);
        EXPECT_EQ(count(UISimulationContext::UI), countBefore);
        // The refund is the full price: if 500 credits were paid, the UI shows 500 more than while
        // the ship was queued.
        EXPECT_FLOAT_EQ(Sender().GetResources(UISimulationContext::UI).credits, queuedStocks.credits + price.credits);
        pRemove->RevertPrediction(&galaxy);
        // Executed only after its prediction is reverted, the same order as for the request.
        ExecuteFromPeer(*pRemove);
        EXPECT_EQ(count(UISimulationContext::UI), countBefore);
        // Request and cancel together cost nothing, so the next case starts with the same credits.
        EXPECT_FLOAT_EQ(Sender().GetResources(UISimulationContext::UI).credits, stocksBefore.credits);
    }
}

} // namespace
} // namespace Yarv
