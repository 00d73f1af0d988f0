#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <functional>
#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

using Determinism::Harness;

constexpr float SQUAD_UPDATE_SECONDS = 0.5f;

// Runs the check on the Halden carrier of the carrier galaxy once it stands in the galaxy.
void WithCarrier(const std::function<void(Game&, Entity&, ISquadOwner&)>& check)
{
    Harness::Options options{4711, 0, Harness::GalaxyKind::Carrier};
    options.isCommanding = false;
    bool isChecked = false;
    options.script = [&](Game& game, int tick)
    {
        if (tick != 1)
        {
            return;
        }
        const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0 && (*it)->GetISquadOwnerPtr() != nullptr)
            {
                check(game, **it, *(*it)->GetISquadOwnerPtr());
                isChecked = true;
                return;
            }
        }
    };
    Harness harness(options);
    harness.RunNewGame(3);
    EXPECT_TRUE(isChecked);
}

// The carrier's level-0 command points are 2; its fourth squad type is empty.
TEST(SquadOwnerTest, RequestsStopAtTheCommandPointsAndAtUnavailableTypes)
{
    WithCarrier(
        [](Game&, Entity&, ISquadOwner& hangar)
        {
            ASSERT_EQ(hangar.GetCommandPoints(), 2);
            const UISimulationContext sim = UISimulationContext::Simulation;
            EXPECT_EQ(hangar.GetCanAddSquadRequest(3, false, sim), CanAddSquadRequest::SquadTypeUnavailable);
            EXPECT_EQ(hangar.GetCanAddSquadRequest(-1, false, sim), CanAddSquadRequest::SquadTypeUnavailable);
            EXPECT_EQ(hangar.GetCanAddSquadRequest(0, false, sim), CanAddSquadRequest::CanAdd);
            hangar.AddSquadRequest(0);
            // The local player's unsent request counts in the interface's view only.
            hangar.GetPendingSquadRequests(1).AddPending(1);
            EXPECT_EQ(hangar.GetCanAddSquadRequest(2, false, sim), CanAddSquadRequest::CanAdd);
            EXPECT_EQ(hangar.GetCanAddSquadRequest(2, false, UISimulationContext::UI),
                      CanAddSquadRequest::NotEnoughCommandPoints);
            hangar.GetPendingSquadRequests(1).RemoveOldest();
            hangar.AddSquadRequest(1);
            EXPECT_EQ(hangar.GetCanAddSquadRequest(0, false, sim), CanAddSquadRequest::NotEnoughCommandPoints);
            EXPECT_FALSE(hangar.CanRemoveSquadRequest(2, sim));
            EXPECT_TRUE(hangar.CanRemoveSquadRequest(1, sim));
        });
}

// An interceptor takes 12 s: 24 updates of half a second. A bomber squad of 4 places costs 60
// antimatter, paid as 15 when each fighter is started.
TEST(SquadOwnerTest, FightersTakeTheirBuildTimeAndPayTheirShareOfTheSquadsAntimatter)
{
    WithCarrier(
        [](Game&, Entity& carrier, ISquadOwner& hangar)
        {
            hangar.AddSquadRequest(0);
            hangar.AddSquadRequest(1);
            IAntiMatterPool& pool = *carrier.GetIAntiMatterPoolPtr();
            pool.AddAntiMatter(100.0f);
            const float before = pool.GetCurrentAntiMatter();
            ASSERT_GE(before, 30.0f);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 2);
            const ISquad& interceptors = *(*hangar.GetSquadTypeInfo(0).squads.Begin())->GetISquadPtr();
            const ISquad& bombers = *(*hangar.GetSquadTypeInfo(1).squads.Begin())->GetISquadPtr();
            EXPECT_EQ(bombers.GetMaxNumFighters(), 4);
            EXPECT_FLOAT_EQ(pool.GetCurrentAntiMatter(), before - 15.0f);
            for (int update = 2; update < 24; ++update)
            {
                hangar.Update(SQUAD_UPDATE_SECONDS);
            }
            EXPECT_EQ(interceptors.GetFighters().Size(), 0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            EXPECT_EQ(interceptors.GetFighters().Size(), 1);
            EXPECT_EQ(interceptors.GetFighterConstructionProgress(), 0.0f);
            // Each is counted under its definition's class as well as the general one.
            const PlayerStats& stats = IPlayerOwned::GetEntityPlayerOwner(&carrier)->GetIPlayerPtr()->GetPlayerStats();
            const PlayerEntityCountKind::Enum built = PlayerEntityCountKind::Built;
            EXPECT_EQ(stats.GetEntityCount(built, PlayerEntityCountType::SquadCombat), 1);
            EXPECT_EQ(stats.GetEntityCount(built, PlayerEntityCountType::SquadBomber), 1);
            EXPECT_EQ(stats.GetEntityCount(built, PlayerEntityCountType::AllSquads), 2);
            EXPECT_EQ(stats.GetEntityCount(built, PlayerEntityCountType::FighterCombat), 1);
            EXPECT_EQ(stats.GetEntityCount(built, PlayerEntityCountType::AllFighters), 1);
        });
}

// Lowering the requests from 2 to 1 starts scuttling one squad; raising them back cancels it.
TEST(SquadOwnerTest, SurplusSquadsScuttleAndARaisedRequestCancelsTheScuttling)
{
    WithCarrier(
        [](Game&, Entity&, ISquadOwner& hangar)
        {
            hangar.AddSquadRequest(0);
            hangar.AddSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            EXPECT_EQ(hangar.GetSquadTypeInfo(0).squads.Size(), 1);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(hangar.GetSquadTypeInfo(0).squads.Size(), 2);
            auto countScuttling = [&hangar]()
            {
                int scuttling = 0;
                const EntityList& squads = hangar.GetSquadTypeInfo(0).squads;
                for (auto it = squads.Begin(); it != squads.End(); ++it)
                {
                    scuttling += (*it)->GetIScuttlePtr()->IsScuttled() ? 1 : 0;
                }
                return scuttling;
            };
            hangar.RemoveSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            EXPECT_EQ(countScuttling(), 1);
            hangar.AddSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            EXPECT_EQ(countScuttling(), 1) << "the surplus pass runs only while squads exceed requests";
            hangar.RemoveSquadRequest(0);
            hangar.RemoveSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            EXPECT_EQ(countScuttling(), 2);
        });
}

// Selecting a fighter selects its squad and sub-selects it; the squad leaving the selection takes
// its fighters along.
TEST(SquadOwnerTest, AFighterSelectsItsSquadAndTheSquadTakesItsFightersOut)
{
    WithCarrier(
        [](Game&, Entity&, ISquadOwner& hangar)
        {
            hangar.AddSquadRequest(0);
            for (int update = 0; update < 25; ++update)
            {
                hangar.Update(SQUAD_UPDATE_SECONDS);
            }
            Entity* const pSquad = *hangar.GetSquadTypeInfo(0).squads.Begin();
            ASSERT_EQ(pSquad->GetISquadPtr()->GetFighters().Size(), 1);
            Entity* const pFighter = *pSquad->GetISquadPtr()->GetFighters().Begin();
            g_Selection.SelectOnly(pFighter);
            EXPECT_EQ(g_Selection.GetSelectedEntities().Size(), 2);
            EXPECT_EQ(g_Selection.GetSubSelectedEntity(), pSquad);
            g_Selection.Remove(pSquad);
            EXPECT_EQ(g_Selection.GetSelectedEntities().Size(), 0);
            EXPECT_EQ(g_Selection.GetSubSelectedEntity(), nullptr);
            g_Selection.SelectOnly(nullptr);
        });
}

} // namespace
} // namespace Yarv
