/*
 * Plays whole generated games through the determinism harness and checks how ships are ordered,
 * paid for, built, launched and named. In each test a script is called with the tick number while
 * the game runs, acts at chosen ticks and writes what it sees into variables owned by the test;
 * the main expectations are checked once the run is over. Those variables are captured by
 * reference, so they must outlive the harness. The first test works through the command system and
 * compares three runs tick by tick, while the others call the home planet's ship builder directly.
 */
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/MoveToRallyPointCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;

// The factory goes up at tick 1 and the order goes out at tick 10. A light frigate takes 25 s at
// the normal pace; the planet steps every 50 ticks with 0.5 s, adding 0.02 each time, and fifty such
// steps fall just short of 1 in single precision, so the fifty-first completes it: 2,500 ticks after
// the first step that built. The save falls in the middle of the build.
constexpr int PRODUCTION_FACTORY_TICK = 1;
// Comes after the factory and the money, so both are in place when the order executes.
constexpr int PRODUCTION_ORDER_TICK = 10;
// Leaves room for the whole build: with a planet step every 50 ticks the first progress comes by
// about tick 60, and the launch 2,500 ticks later, near tick 2,560.
constexpr int PRODUCTION_TICK_COUNT = 3000;
constexpr int PRODUCTION_SAVE_TICK = 1500;
// This is fifty further steps of 50 ticks each. One step more or less moves the launch by 50
// ticks, so a change in how progress is summed shows up in this number.
constexpr int PRODUCTION_TICKS_FROM_FIRST_STEP_TO_LAUNCH = 2500;

// Returns the first planet in the galaxy's list that the player owns, or null when there is none.
// With several planets the list's order decides, so the scripts rely on the player's home being
// the first one found.
Entity* FindProductionHomePlanet(Galaxy& galaxy, int playerIndex)
{
    const EntityList& planets = galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
        {
            return *i;
        }
    }
    return nullptr;
}

// The player's frigates of the type, and the last one in the galaxy's list.
int CountProducedFrigates(Galaxy& galaxy, int playerIndex, const std::wstring& type, Entity** ppLast = nullptr)
{
    int count = 0;
    const EntityList& frigates = galaxy.GetEntityListOfType(EntityType::Frigate);
    for (EntityList::ConstIterator i = frigates.Begin(); i != frigates.End(); ++i)
    {
        // The type is matched by the text of the definition's name, so the caller must pass the
        // full name and not a part of it.
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex &&
            type == (*i)->GetEntityDef()->GetName().GetText())
        {
            ++count;
            // Overwritten at each match, so the last one stays. Without a match the caller's
            // pointer is left as it was, which is why the caller sets it to null first.
            if (ppLast != nullptr)
            {
                *ppLast = *i;
            }
        }
    }
    return count;
}

// What one run saw of the production.
struct ProductionSeen
{
    // The negative starting values mean "not seen yet". The script tests them to record a first
    // sighting only once, and the test can tell an event that never came from one at a real tick.
    std::wstring frigateType;
    int planetID = -1;
    float creditsBeforeOrder = 0.0f;
    float creditsAfterQueuing = -1.0f;
    int firstProgressTick = -1;
    int launchTick = -1;
    int frigatesAtStart = -1;
    int frigatesAtEnd = -1;
    bool isLaunchedTowardsRally = false;
    bool isForgedRequestQueued = false;
};

// Builds the options for one run, with the script that places the orders and watches the queue.
// The same script serves new and continued games: a game continued from tick 1500 is past ticks 1
// and 10, so it places nothing again and only observes.
Harness::Options MakeProductionOptions(ProductionSeen& production)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    // Only the production's commands change this player's stocks.
    options.isCommanding = false;
    options.script = [&production](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        Entity* const pPlanet = FindProductionHomePlanet(galaxy, playerIndex);
        // A failed ASSERT inside the script returns from this call only. The run goes on with the
        // next tick, and the test is marked as failed.
        ASSERT_NE(pPlanet, nullptr);
        IPlayer& player = *galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
        // The race is read from the player's definition name, and a name without "Sorr" is treated
        // as Halden. The frigate and the factory must both follow this choice.
        const bool isSorr =
            std::wstring(galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetEntityDef()->GetName().GetText())
                .find(L"Sorr") != std::wstring::npos;
        production.frigateType = isSorr ? L"Frigate_Sorr_Light" : L"Frigate_Halden_Light";
        production.planetID = pPlanet->GetEntityID();
        // Counted at the first call of the run, before a launch can have happened. In a continued
        // game that is the first tick after the save, with the frigate still unfinished, so the
        // comparison for the launch holds there too.
        if (production.frigatesAtStart == -1)
        {
            production.frigatesAtStart = CountProducedFrigates(galaxy, playerIndex, production.frigateType);
        }
        if (tick == PRODUCTION_FACTORY_TICK)
        {
            // A finished frigate factory on the home planet, and the money to buy with.
            const EntityDefName factory(isSorr ? L"PlanetModule_Sorr_FrigateFactory"
                                               : L"PlanetModule_Halden_FrigateFactory");
            RandomStream placing;
            GalaxyPosition position;
            ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(pPlanet, factory, placing, position));
            ASSERT_NE(pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, factory, true, true), nullptr);
            // The grants come before the credits are sampled at the order tick, so they do not
            // enter the measured price.
            player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
            player.AddResource(ResourceType::Metal, 5000.0f, ResourceChangeContext::GainedFromQuest);
        }
        if (tick == PRODUCTION_ORDER_TICK)
        {
            // Read before the command is sent. Its counterpart is read at the first tick that
            // shows a request in the queue, so the difference between them is what queuing cost.
            production.creditsBeforeOrder = player.GetResourceAmount(ResourceType::Credits);
            AddFrigateRequestCommand order;
            order.shipBuilderID = pPlanet->GetEntityID();
            order.requestingPlayerIndex = playerIndex;
            order.frigateType = production.frigateType.c_str();
            game.GetCommandSystem().SendCommand(order);
            // A forged order: this machine's player names another as the one who pays and owns.
            AddFrigateRequestCommand forged;
            // Builder and frigate type are the same as in the genuine order, so the named player
            // is the only reason left for dropping it. The index is simply another player's: 1
            // when this player is 0, otherwise 0.
            forged.shipBuilderID = order.shipBuilderID;
            forged.requestingPlayerIndex = playerIndex == 0 ? 1 : 0;
            forged.frigateType = order.frigateType;
            game.GetCommandSystem().SendCommand(forged);
            // Ships from here gather at the planet's star.
            MoveToRallyPointCommand rally;
            rally.shipBuilderID = pPlanet->GetEntityID();
            rally.rallySettingPlayerIndex = playerIndex;
            // The parent of the planet is its star. The rally point is sent in the same tick as
            // the order, long before the launch that has to use it.
            rally.targetID = pPlanet->GetIChildPtr()->GetParent()->GetEntityID();
            game.GetCommandSystem().SendCommand(rally);
        }
        const IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
        // Looks through the whole queue on every tick and keeps the flag once it is set, so a
        // foreign request is noticed even if it stays only briefly.
        for (int i = 0; i < builder.GetNumRequests(); ++i)
        {
            production.isForgedRequestQueued =
                production.isForgedRequestQueued || builder.GetRequest(i).requestingPlayerIndex != playerIndex;
        }
        // An empty queue has no request 0 to read, and the queue is empty both before the order
        // executes and after the launch.
        if (builder.GetNumRequests() > 0)
        {
            if (production.creditsAfterQueuing < 0.0f)
            {
                production.creditsAfterQueuing = player.GetResourceAmount(ResourceType::Credits);
            }
            // Records the tick of the first planet step that did any building, the point from
            // which the 2,500 ticks are counted.
            if (production.firstProgressTick == -1 && builder.GetRequest(0).constructionPercentage > 0.0f)
            {
                production.firstProgressTick = tick;
            }
        }
        Entity* pNewest = nullptr;
        const int frigates = CountProducedFrigates(galaxy, playerIndex, production.frigateType, &pNewest);
        // A count above the starting one means at least one match, so pNewest is set here. It is
        // taken to be the new frigate because it stands last in the list. The order is looked at
        // in the same tick, before the ship could have completed it.
        if (production.launchTick == -1 && frigates > production.frigatesAtStart)
        {
            production.launchTick = tick;
            production.isLaunchedTowardsRally = pNewest->GetIOrderPtr()->HasOrder();
        }
        // Replaced on every tick, so the value left at the end is that of the last tick.
        production.frigatesAtEnd = frigates;
    };
    return options;
}

// A frigate queued by command at a factory's planet is paid for when the command executes, built
// over time by the factory and launched towards the rally point when done, while a forged order
// naming another payer is dropped; two runs agree on every tick, and so does the
// game saved in the middle of the build and continued.
TEST(GameProductionTest, AFrigateQueuedByCommandIsPaidBuiltOverTimeAndLaunchedAlikeInEveryRun)
{
    ProductionSeen first;
    CheckSums firstSums;
    {
        // The inner block destroys this harness and its game before the next run begins. This run
        // has to come first, because it writes the save that the third run continues.
        Harness harness(MakeProductionOptions(first));
        firstSums = harness.RunNewGame(PRODUCTION_TICK_COUNT, PRODUCTION_SAVE_TICK, L"Production");
    }
    // The checks below calculate with this tick, and the -1 of an unseen event would make their
    // results meaningless.
    ASSERT_NE(first.firstProgressTick, -1) << "the request was queued and built";
    // Otherwise the save would hold a request without progress, and the continued game would not
    // show that a half-built ship survives saving.
    ASSERT_LT(first.firstProgressTick, PRODUCTION_SAVE_TICK);
    EXPECT_FALSE(first.isForgedRequestQueued) << "a request naming another payer is dropped";
    // The light frigate costs 300 credits.
    EXPECT_FLOAT_EQ(first.creditsBeforeOrder - first.creditsAfterQueuing, 300.0f);
    EXPECT_EQ(first.launchTick - first.firstProgressTick, PRODUCTION_TICKS_FROM_FIRST_STEP_TO_LAUNCH);
    EXPECT_EQ(first.frigatesAtEnd, first.frigatesAtStart + 1);
    EXPECT_TRUE(first.isLaunchedTowardsRally) << "the new frigate sets out for the rally point at the star";

    ProductionSeen second;
    CheckSums secondSums;
    {
        Harness again(MakeProductionOptions(second));
        // No save is asked for here, so equal sums also show that saving in the first run did not
        // change how the game went on.
        secondSums = again.RunNewGame(PRODUCTION_TICK_COUNT);
    }
    // The result is the index of the first differing tick, and -1 when the two runs agree
    // throughout.
    EXPECT_EQ(FirstDifference(firstSums, secondSums), -1);
    EXPECT_EQ(second.launchTick, first.launchTick);

    ProductionSeen continued;
    CheckSums continuedSums;
    {
        Harness loaded(MakeProductionOptions(continued));
        continuedSums = loaded.ContinueSavedGame(L"Production", PRODUCTION_TICK_COUNT);
    }
    // One sum belongs to each tick, so 3000 - 1500 = 1500 are expected. The length is checked
    // first because the next comparison lines the two lists up by position.
    ASSERT_EQ(continuedSums.size(), static_cast<size_t>(PRODUCTION_TICK_COUNT - PRODUCTION_SAVE_TICK));
    // Drops the first run's sums up to the save, so that its element 1500 is compared with the
    // continued game's element 0.
    EXPECT_EQ(FirstDifference(CheckSums(firstSums.begin() + PRODUCTION_SAVE_TICK, firstSums.end()), continuedSums), -1);
    // The equality also shows that a continued game keeps counting ticks from the save instead of
    // starting again.
    EXPECT_EQ(continued.launchTick, first.launchTick);
}

// The queue's rules, seen at the builder itself: two finished factories build the first two of
// three requests side by side; a cancelled request refunds its unbuilt part and a share of the built
// part at the salvage rate (0.4); a foreign planet's factories serve nobody else, and requests whose
// factories are all gone are cancelled with their refund at the next step.
TEST(GameProductionTest, TheQueueBuildsOneRequestPerFactoryAndRefundsWhatIsCancelled)
{
    // The starting values differ from the expected results wherever a step of the script could be
    // missed: the status begins as Ok though a refusal is expected, and the counts and progress
    // begin at -1.
    struct Seen
    {
        CanRequestShipStatus::Enum foreignStatus = CanRequestShipStatus::Ok;
        float queuedCost = 0.0f;
        float slotsQueued = 0.0f;
        float slotPerFrigate = 0.0f;
        float progress[3] = {-1.0f, -1.0f, -1.0f};
        float refundUnstarted = 0.0f;
        float refundStarted = 0.0f;
        int requestsAfterFactoriesDied = -1;
        float refundOrphaned = 0.0f;
        float slotsAtEnd = -1.0f;
        int stepTick = -1;
    } seen;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    // Filled at tick 1 and used once, when the factories are destroyed. The pointers are not
    // followed after that.
    std::vector<Entity*> factories;
    options.script = [&seen, &factories](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        Entity* const pPlanet = FindProductionHomePlanet(galaxy, playerIndex);
        Entity* const pForeign = FindProductionHomePlanet(galaxy, playerIndex == 0 ? 1 : 0);
        ASSERT_NE(pForeign, nullptr);
        IPlayer& player = *galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
        const bool isSorr =
            std::wstring(galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetEntityDef()->GetName().GetText())
                .find(L"Sorr") != std::wstring::npos;
        const EntityDefName frigate(isSorr ? L"Frigate_Sorr_Light" : L"Frigate_Halden_Light");
        // The slots one light frigate takes up, which differ by race: three requests need 15 for
        // Sorr and 12 for Halden.
        seen.slotPerFrigate = isSorr ? 5.0f : 4.0f;
        IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
        const auto credits = [&player] { return player.GetResourceAmount(ResourceType::Credits); };
        if (tick == 1)
        {
            const EntityDefName factory(isSorr ? L"PlanetModule_Sorr_FrigateFactory"
                                               : L"PlanetModule_Halden_FrigateFactory");
            RandomStream placing;
            for (int i = 0; i < 2; ++i)
            {
                GalaxyPosition position;
                ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(pPlanet, factory, placing, position));
                factories.push_back(
                    pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, factory, true, true));
                ASSERT_NE(factories.back(), nullptr);
            }
            player.AddResource(ResourceType::Credits, 5000.0f, ResourceChangeContext::GainedFromQuest);
            player.AddResource(ResourceType::Metal, 5000.0f, ResourceChangeContext::GainedFromQuest);
            // Asked when the player's own two factories already stand, so the refusal shows that
            // they do not count at another player's planet.
            seen.foreignStatus = pForeign->GetIShipBuilderPtr()->GetCanRequestShipStatusForFrigate(
                frigate, playerIndex, false, false, false, UISimulationContext::Simulation);
            const float before = credits();
            for (int i = 0; i < 3; ++i)
            {
                // Asked again before each request, because every request already queued has taken
                // its credits and slots.
                ASSERT_EQ(builder.GetCanRequestShipStatusForFrigate(frigate, playerIndex, false, false, false,
                                                                    UISimulationContext::Simulation),
                          CanRequestShipStatus::Ok);
                builder.AddFrigateRequest(frigate, playerIndex);
            }
            seen.queuedCost = before - credits();
            seen.slotsQueued = builder.GetSlotsUsedByFrigates(playerIndex);
            // Leaves the queue to the planet's regular steps, so the progress seen later comes
            // from the running game.
            return;
        }
        // Holds for one tick only, the first that shows progress. Checking for three requests
        // first makes reading request 0 valid.
        if (seen.stepTick == -1 && builder.GetNumRequests() == 3 && builder.GetRequest(0).constructionPercentage > 0.0f)
        {
            seen.stepTick = tick;
            // The progress has to be copied before the removals below shorten the queue. One step
            // of 0.5 s in a build of 25 s gives 0.5 / 25 = 0.02.
            for (int i = 0; i < 3; ++i)
            {
                seen.progress[i] = builder.GetRequest(i).constructionPercentage;
            }
            float before = credits();
            // Names only type and player, so the builder picks the request. The refunds tell which
            // it was: the full 300 belongs to the waiting one, and 296.4 at the next removal to
            // one with 0.02 built.
            builder.RemoveFrigateRequest(frigate, playerIndex);
            seen.refundUnstarted = credits() - before;
            before = credits();
            builder.RemoveFrigateRequest(frigate, playerIndex);
            seen.refundStarted = credits() - before;
            // The next production step finds no factory of the player at all.
            for (Entity* pFactory : factories)
            {
                pFactory->GetIDamagePtr()->Kill();
            }
            before = credits();
            // Stepped by hand instead of waiting up to 50 ticks for the planet's own step. Nothing
            // else runs between the two readings of the credits, so the difference is the refund
            // alone. The last request still has only 0.02 built, as no factory is left to advance
            // it.
            builder.UpdateShipBuilder(0.5f);
            seen.refundOrphaned = credits() - before;
            seen.requestsAfterFactoriesDied = builder.GetNumRequests();
            seen.slotsAtEnd = builder.GetSlotsUsedByFrigates(playerIndex);
        }
    };
    Harness harness(options);
    harness.RunNewGame(200);
    EXPECT_EQ(seen.foreignStatus, CanRequestShipStatus::NoFrigateFactories);
    EXPECT_FLOAT_EQ(seen.queuedCost, 900.0f);
    EXPECT_FLOAT_EQ(seen.slotsQueued, 3.0f * seen.slotPerFrigate);
    // Without this tick the values below were never recorded and would only report their starting
    // values.
    ASSERT_NE(seen.stepTick, -1);
    EXPECT_FLOAT_EQ(seen.progress[0], 0.02f);
    EXPECT_FLOAT_EQ(seen.progress[1], 0.02f);
    EXPECT_FLOAT_EQ(seen.progress[2], 0.0f);
    // 300 back for the unstarted one; 300 x 0.98 + 300 x 0.02 x 0.4 for each started one.
    EXPECT_FLOAT_EQ(seen.refundUnstarted, 300.0f);
    // This is 294 + 2.4. It is the difference of two single-precision stocks in the thousands,
    // which carries rounding, so a small tolerance is allowed.
    EXPECT_NEAR(seen.refundStarted, 296.4f, 0.01f);
    EXPECT_EQ(seen.requestsAfterFactoriesDied, 0);
    EXPECT_NEAR(seen.refundOrphaned, 296.4f, 0.01f);
    EXPECT_FLOAT_EQ(seen.slotsAtEnd, 0.0f);
}

// A finished capital ship joins its player's record of the capital ship types built, by its
// definition's manifest index; a frigate finished in the same step does not.
TEST(GameProductionTest, AFinishedCapitalShipJoinsThePlayersRecordOfBuiltTypesAndAFrigateDoesNot)
{
    // Both statuses start as Count, which is not Ok, so a script that never got that far cannot
    // pass.
    struct Seen
    {
        CanRequestShipStatus::Enum capitalStatus = CanRequestShipStatus::Count;
        CanRequestShipStatus::Enum frigateStatus = CanRequestShipStatus::Count;
        std::vector<int32_t> before;
        std::vector<int32_t> after;
        int requestsLeft = -1;
        int32_t capitalIndex = -1;
    } seen;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    options.script = [&seen](Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        if (tick == 1)
        {
            // The starting fleet gives up its capital ship slots.
            const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
            for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
            {
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
                {
                    (*i)->GetIDamagePtr()->Kill();
                }
            }
            return;
        }
        // The work is done in this single tick, well after the starting ships were killed, so the
        // game has had time to deal with their loss.
        if (tick != 150)
        {
            return;
        }
        Entity* const pPlanet = FindProductionHomePlanet(galaxy, playerIndex);
        ASSERT_NE(pPlanet, nullptr);
        IPlayer& player = *galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
        const std::wstring race =
            galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetEntityDef()->GetName().GetText();
        const bool isSorr = race.find(L"Sorr") != std::wstring::npos;
        const EntityDefName capital(isSorr ? L"CapitalShip_Sorr_Battleship" : L"CapitalShip_Halden_Battleship");
        const EntityDefName frigate(isSorr ? L"Frigate_Sorr_Light" : L"Frigate_Halden_Light");
        // One factory of each kind, so that both ships can be built side by side in the same step.
        const EntityDefName factories[2] = {
            EntityDefName(isSorr ? L"PlanetModule_Sorr_CapitalFactory" : L"PlanetModule_Halden_CapitalFactory"),
            EntityDefName(isSorr ? L"PlanetModule_Sorr_FrigateFactory" : L"PlanetModule_Halden_FrigateFactory")};
        RandomStream placing;
        for (const EntityDefName& factory : factories)
        {
            GalaxyPosition position;
            ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(pPlanet, factory, placing, position));
            ASSERT_NE(pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, factory, true, true), nullptr);
        }
        // Fills every kind of stock, so that no price can be the reason for a refusal.
        for (int resource = 0; resource < ResourceType::Count; ++resource)
        {
            player.AddResource(static_cast<ResourceType::Enum>(resource), 10000.0f,
                               ResourceChangeContext::GainedFromQuest);
        }
        IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
        seen.capitalStatus = builder.GetCanRequestShipStatusForCapitalShip(capital, playerIndex, false, false, false,
                                                                           UISimulationContext::Simulation);
        seen.frigateStatus = builder.GetCanRequestShipStatusForFrigate(frigate, playerIndex, false, false, false,
                                                                       UISimulationContext::Simulation);
        // Nothing is queued after a refusal. The statuses are already recorded, and the asserts
        // after the run then show which one was not Ok.
        if (seen.capitalStatus != CanRequestShipStatus::Ok || seen.frigateStatus != CanRequestShipStatus::Ok)
        {
            return;
        }
        builder.AddCapitalShipRequest(capital, playerIndex);
        builder.AddFrigateRequest(frigate, playerIndex);
        // Refers to the player's live list, which grows during the step. That is why its contents
        // are copied before and after.
        const PlayerStats::ShipsBuiltList& built = player.GetPlayerStats().GetShipsBuilt();
        seen.before.assign(built.Begin(), built.End());
        // One step long enough for both builds.
        builder.UpdateShipBuilder(1000.0f);
        seen.after.assign(built.Begin(), built.End());
        seen.requestsLeft = builder.GetNumRequests();
        seen.capitalIndex = capital.GetIndex();
    };
    Harness harness(options);
    harness.RunNewGame(152);
    ASSERT_EQ(seen.capitalStatus, CanRequestShipStatus::Ok);
    ASSERT_EQ(seen.frigateStatus, CanRequestShipStatus::Ok);
    // An empty queue shows that the frigate was finished too. Without this, its absence from the
    // record would prove nothing.
    EXPECT_EQ(seen.requestsLeft, 0);
    ASSERT_NE(seen.capitalIndex, -1);
    // The record must keep its old entries in order and gain exactly one at the end. An entry for
    // the frigate would make it longer and fail the comparison.
    std::vector<int32_t> expected = seen.before;
    expected.push_back(seen.capitalIndex);
    EXPECT_EQ(seen.after, expected);
}

// Capital ships take their race's names in turn, as string ids that each machine shows in its own
// language: those of the starting fleet as well as those launched later. A player who has not had
// a capital ship yet gets its first one marked as such, and only that one.
TEST(GameProductionTest, CapitalShipsTakeTheRacesNamesInTurnAndOnlyTheFirstIsMarked)
{
    std::vector<std::wstring> names;
    std::vector<bool> isMarked;
    std::wstring prefix;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Generated};
    options.isCommanding = false;
    options.script = [&](Game& game, int tick)
    {
        if (tick != 50)
        {
            return;
        }
        Galaxy& galaxy = game.GetGalaxy();
        const int playerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        IPlayer& player = *galaxy.GetPlayerSystem().GetNormalPlayer(playerIndex)->GetIPlayerPtr();
        prefix = player.GetDef().randomCapitalShipNamePrefix;
        const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
        for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex)
            {
                // The starting fleet's names go in first, so the launched ships are compared with
                // them as well as with each other.
                names.push_back((*i)->GetINamePtr()->GetName());
            }
        }
        // Upper case here, because the prefix is part of a string id and not a definition name
        // such as those searched for "Sorr" elsewhere.
        const bool isSorr = prefix.find(L"SORR") != std::wstring::npos;
        IShipBuilder& builder = *FindProductionHomePlanet(galaxy, playerIndex)->GetIShipBuilderPtr();
        // Makes the player count as one who has had no capital ship, although the starting fleet
        // is there, so the first of the two launches should be marked.
        player.SetHasBuiltFirstCapitalShip(false);
        for (int i = 0; i < 2; ++i)
        {
            // Launches straight from the builder, without a request in the queue or any building
            // time.
            Entity* const pShip = builder.LaunchShip(
                EntityDefName(isSorr ? L"CapitalShip_Sorr_Battleship" : L"CapitalShip_Halden_Battleship"), playerIndex,
                nullptr, false);
            ASSERT_NE(pShip, nullptr);
            names.push_back(pShip->GetINamePtr()->GetName());
            isMarked.push_back(pShip->GetICapitalShipPtr()->IsKing());
        }
    };
    Harness harness(options);
    harness.RunNewGame(60);
    // Every string starts with an empty prefix, so without this the check of the names below could
    // not fail.
    ASSERT_FALSE(prefix.empty());
    ASSERT_GE(names.size(), 4u) << "the starting fleet's two and the two launched";
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the name begins with the prefix.
        EXPECT_EQ(names[i].rfind(prefix, 0), 0u) << i;
        // Compares each name with all earlier ones, so every pair is checked once: four names give
        // six pairs.
        for (size_t j = 0; j < i; ++j)
        {
            EXPECT_NE(names[i], names[j]) << i << " " << j;
        }
    }
    EXPECT_EQ(isMarked, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace Yarv
