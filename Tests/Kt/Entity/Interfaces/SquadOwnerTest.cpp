#include "Engine/DataStructures/UISimulationContext.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFighter.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/FleetInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Tests/Kt/Entity/Interfaces/CarrierGameFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::WithCarrier;

constexpr float SQUAD_UPDATE_SECONDS = 0.5f;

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

// Illusion fighters are shared out over the carrier's squads in list order, the first ones taking
// the remainder. A carrier without squads first gets one of its second type; when that type cannot
// be requested it makes neither the squad nor any fighter.
TEST(SquadOwnerTest, IllusionFightersAreSharedOverTheSquadsAndNeedOneThatCanBeMade)
{
    auto countSquadIllusions = [](const Entity* pSquad)
    {
        int illusions = 0;
        const EntityList& fighters = pSquad->GetISquadPtr()->GetFighters();
        for (auto it = fighters.Begin(); it != fighters.End(); ++it)
        {
            illusions += (*it)->GetIFighterPtr()->IsIllusion() ? 1 : 0;
        }
        return illusions;
    };
    WithCarrier(
        [&](Game&, Entity&, ISquadOwner& hangar)
        {
            for (int type : {0, 2, 0})
            {
                ASSERT_NE(hangar.CreateSquad(type), nullptr);
            }
            hangar.CreateIllusionFighters(11, 30.0f);
            std::vector<int> shares;
            for (auto it = hangar.GetAllSquads().Begin(); it != hangar.GetAllSquads().End(); ++it)
            {
                shares.push_back(countSquadIllusions(*it));
                EXPECT_EQ((*it)->GetISquadPtr()->GetNumRealFighters(), 0) << "illusions fill no place";
            }
            EXPECT_EQ(shares, (std::vector<int>{4, 4, 3}));
        });
    WithCarrier(
        [&](Game&, Entity&, ISquadOwner& hangar)
        {
            hangar.CreateIllusionFighters(5, 30.0f);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 1);
            EXPECT_EQ(hangar.GetSquadTypeInfo(1).squads.Size(), 1);
            EXPECT_EQ(hangar.GetSquadTypeInfo(1).GetNumRequested(UISimulationContext::Simulation), 1);
            EXPECT_EQ(countSquadIllusions(*hangar.GetAllSquads().Begin()), 5);
        });
    WithCarrier(
        [&](Game&, Entity&, ISquadOwner& hangar)
        {
            // Both command points are taken by requests not yet built, so no squad can be added.
            hangar.AddSquadRequest(0);
            hangar.AddSquadRequest(0);
            Testing::ExpectedReports reports;
            hangar.CreateIllusionFighters(11, 30.0f);
            EXPECT_EQ(reports.GetCount(), 1);
            EXPECT_EQ(hangar.GetAllSquads().Size(), 0);
            EXPECT_EQ(hangar.GetSquadTypeInfo(1).GetNumRequested(UISimulationContext::Simulation), 0);
        });
}

// A temporary squad is its carrier's player's, full of illusions made from its own fighter, named
// by the carrier as its illusion owner but held in none of its hangars; its illusions take no
// decay although it has no carrier.
TEST(SquadOwnerTest, ATemporarySquadIsFullOfIllusionsNamedByItsCarrierButOutsideItsHangars)
{
    WithCarrier(
        [](Game&, Entity& carrier, ISquadOwner& hangar)
        {
            Entity* const pSquad = hangar.CreateTemporarySquad(hangar.GetSquadTypeDefName(0), 30.0f);
            ASSERT_NE(pSquad, nullptr);
            ISquad& squad = *pSquad->GetISquadPtr();
            EXPECT_EQ(hangar.GetAllSquads().Size(), 0);
            EXPECT_EQ(squad.GetOwner(), nullptr);
            EXPECT_EQ(squad.GetIllusionOwner(), &carrier);
            EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(pSquad),
                      IPlayerOwned::GetEntityPlayerOwnerIndex(&carrier));
            ASSERT_GT(squad.GetMaxNumFighters(), 0);
            EXPECT_EQ(squad.GetFighters().Size(), squad.GetMaxNumFighters());
            std::vector<float> hulls;
            for (auto it = squad.GetFighters().Begin(); it != squad.GetFighters().End(); ++it)
            {
                EXPECT_TRUE((*it)->GetIFighterPtr()->IsIllusion());
                EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(*it),
                          IPlayerOwned::GetEntityPlayerOwnerIndex(&carrier));
                hulls.push_back((*it)->GetIDamagePtr()->GetCurrentHullPoints());
            }
            squad.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(squad.GetFighters().Size(), static_cast<int>(hulls.size()));
            size_t index = 0;
            for (auto it = squad.GetFighters().Begin(); it != squad.GetFighters().End(); ++it, ++index)
            {
                EXPECT_EQ((*it)->GetIDamagePtr()->GetCurrentHullPoints(), hulls[index]);
            }
        });
}

// The camera sent to a squad follows its first fighter out (the squad itself while all are in), a
// camera following a fighter into its hangar goes on with the carrier, and one following a fighter
// that dies lets it go.
TEST(SquadOwnerTest, TheCameraFollowsASquadsFighterOutAndItsCarrierOnceItDocks)
{
    WithCarrier(
        [](Game&, Entity& carrier, ISquadOwner& hangar)
        {
            ASSERT_TRUE(g_CameraSystem.IsCameraEnabled(CameraID::MainView));
            CameraController& camera = g_CameraSystem.GetMainCameraController();
            hangar.AddSquadRequest(0);
            for (int update = 0; update < 25; ++update)
            {
                hangar.Update(SQUAD_UPDATE_SECONDS);
            }
            Entity* const pSquad = *hangar.GetSquadTypeInfo(0).squads.Begin();
            ASSERT_EQ(pSquad->GetISquadPtr()->GetFighters().Size(), 1);
            Entity* const pFighter = *pSquad->GetISquadPtr()->GetFighters().Begin();
            ASSERT_TRUE(pFighter->GetIFighterPtr()->IsDocked());
            camera.SetZoomTarget(pSquad);
            EXPECT_EQ(camera.GetZoomTarget(), pSquad) << "all in: the squad stands for itself";

            pFighter->GetIFighterPtr()->SetDocked(false);
            camera.SetZoomTarget(pSquad);
            EXPECT_EQ(camera.GetZoomTarget(), pFighter);
            pFighter->GetIFighterPtr()->SetDocked(true);
            EXPECT_EQ(camera.GetZoomTarget(), &carrier);

            // A fighter that dies under the camera's eye is let go at once.
            pFighter->GetIFighterPtr()->SetDocked(false);
            camera.SetZoomTarget(pSquad);
            ASSERT_EQ(camera.GetZoomTarget(), pFighter);
            pFighter->GetIDamagePtr()->Kill();
            EXPECT_EQ(camera.GetZoomTarget(), nullptr);
            camera.SetZoomTarget(nullptr);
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

// The carrier's order AI sends out again a squad that docked by itself, but not while the carrier
// turns to charge a jump, and calls home a squad far out when a jump is ahead; a squad told to dock
// at a carrier that is gone launches instead.
TEST(SquadOwnerTest, AutoDockedSquadsRelaunchUnlessAJumpIsAheadAndOrphansDockedLaunch)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            hangar.AddSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 1);
            Entity& squad = **hangar.GetAllSquads().Begin();
            IOrder& squadOrders = *squad.GetIOrderPtr();
            IOrder& carrierOrders = *carrier.GetIOrderPtr();

            squadOrders.PushAutoDockOrder();
            ASSERT_EQ(squadOrders.GetCurrentOrderType(), OrderType::AUTODOCK);
            Entity* const pStar = *game.GetGalaxy().GetEntityListOfType(EntityType::Star).Begin();
            carrier.GetIMovePtr()->RotateToCharge(pStar);
            carrierOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::AUTODOCK) << "a jump is ahead";
            carrier.GetIMovePtr()->Stop();
            carrierOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::LAUNCH);

            // A squad with a fighter out stands in the carrier's well; one all in stands nowhere.
            Entity* const pFighter = hangar.CreateFighter(&squad);
            ASSERT_NE(pFighter, nullptr);
            pFighter->GetIFighterPtr()->SetDocked(false);
            squad.GetISquadPtr()->Update(SQUAD_UPDATE_SECONDS);

            // Its lead fighter far out, the squad is called home as soon as a jump is ahead.
            GalaxyBasis far = ISpatial::GetEntityBasis(&carrier);
            far.position = far.position + Vector3(0.0f, 0.0f, 60000.0f);
            pFighter->GetISpatialModificationPtr()->SetSpatialBasis(far);
            squadOrders.ClearOrders();
            carrierOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::NONE) << "no jump ahead";
            carrier.GetIMovePtr()->RotateToCharge(pStar);
            carrierOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::AUTODOCK);
            carrier.GetIMovePtr()->Stop();

            squadOrders.PushDockOrder(IOrder::Clear);
            squadOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::DOCK) << "its carrier is there";
            hangar.ReleaseSquads();
            // (Auto-attack would send it at the enemy frigate in the well instead.)
            squad.GetIAttackerPtr()->SetAutoAttackEnabled(false);
            squadOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::LAUNCH);
        });
}

// An idle squad stands where its first fighter out is and walks back once that fighter strays more
// than four squad radii (4 x 200) from where the squad was left, but not while it is still fighting.
TEST(SquadOwnerTest, AnIdleSquadWalksBackOnlyOnceItsFirstFighterOutIsDoneFighting)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            hangar.AddSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 1);
            Entity& squad = **hangar.GetAllSquads().Begin();
            ISquad& squadPart = *squad.GetISquadPtr();
            Entity* const pFighter = hangar.CreateFighter(&squad);
            ASSERT_NE(pFighter, nullptr);
            pFighter->GetIFighterPtr()->SetDocked(false);
            auto placeFighter = [&](float z)
            {
                GalaxyBasis basis = ISpatial::GetEntityBasis(&carrier);
                basis.position = basis.position + Vector3(0.0f, 0.0f, z);
                pFighter->GetISpatialModificationPtr()->SetSpatialBasis(basis);
                squadPart.UpdateLastKnownBasis();
            };
            placeFighter(500.0f);
            squadPart.Update(SQUAD_UPDATE_SECONDS);
            squad.GetIAttackerPtr()->SetAutoAttackEnabled(false);
            IOrder& squadOrders = *squad.GetIOrderPtr();
            squadOrders.ClearOrders();
            squadOrders.RecordPreAutoActionPosition();

            Entity* const pEnemy = *game.GetGalaxy().GetEntityListOfType(EntityType::Frigate).Begin();
            pFighter->GetIAttackerPtr()->SetUserTarget(pEnemy);
            placeFighter(2500.0f);
            squadOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::NONE) << "still fighting";

            pFighter->GetIAttackerPtr()->ClearUserTarget();
            placeFighter(1200.0f);
            squadOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::NONE) << "700 away: within its leash";
            placeFighter(2500.0f);
            squadOrders.SlowAIUpdate();
            EXPECT_EQ(squadOrders.GetCurrentOrderType(), OrderType::MOVEARBITRARYAUTO);
        });
}

// Fighters cannot jump: a carrier entering transit stows every squad, and one with all its fighters
// in stands where its carrier is, in transit its destination. On arrival only the squads that went
// home for the jump are sent out again.
TEST(SquadOwnerTest, AJumpingCarrierStowsItsSquadsAndRelaunchesOnlyThoseThatDockedForTheJump)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            hangar.AddSquadRequest(0);
            hangar.AddSquadRequest(1);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 2);
            Entity& recalled = **hangar.GetSquadTypeInfo(0).squads.Begin();
            Entity& stayed = **hangar.GetSquadTypeInfo(1).squads.Begin();
            Entity* const pStar = IChild::GetEntityOrbitBody(&carrier);
            for (Entity* pSquad : {&recalled, &stayed})
            {
                Entity* const pFighter = hangar.CreateFighter(pSquad);
                ASSERT_NE(pFighter, nullptr);
                pFighter->GetIFighterPtr()->SetDocked(false);
                pSquad->GetISquadPtr()->Update(SQUAD_UPDATE_SECONDS);
                ASSERT_EQ(pSquad->GetIChildPtr()->GetParent(), pStar);
            }
            recalled.GetIOrderPtr()->PushAutoDockOrder();
            stayed.GetIOrderPtr()->ClearOrders();

            const EntityList& planets = game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
            ASSERT_GT(planets.Size(), 0);
            Entity* const pDestination = *planets.Begin();
            carrier.GetIMovePtr()->HyperspaceToPosition(pDestination, pStar, true, false);
            IHyperspace& jump = *carrier.GetIHyperspacePtr();
            jump.BeginHyperspace(IHyperspace::BEGIN_WORMHOLE);
            jump.Update(0.01f);
            ASSERT_EQ(jump.GetState(), IHyperspace::STATE_WORMHOLE);
            for (Entity* pSquad : {&recalled, &stayed})
            {
                EXPECT_TRUE((*pSquad->GetISquadPtr()->GetFighters().Begin())->GetIFighterPtr()->IsDocked());
                EXPECT_EQ(pSquad->GetIChildPtr()->GetParent(), nullptr);
                EXPECT_EQ(pSquad->GetIChildPtr()->GetBestOrbitBody(), pDestination);
            }

            jump.Update(0.01f);
            ASSERT_EQ(jump.GetState(), IHyperspace::STATE_NONE);
            EXPECT_EQ(recalled.GetIOrderPtr()->GetCurrentOrderType(), OrderType::LAUNCH);
            EXPECT_EQ(stayed.GetIOrderPtr()->GetCurrentOrderType(), OrderType::NONE);
            EXPECT_EQ(stayed.GetIChildPtr()->GetBestOrbitBody(), pDestination);
        });
}

// A carrier's strength counts its fighters: as it stands, the two it has built; at full strength its
// two command points' worth of squads by type in turn (six interceptors and four bombers). The squad
// itself counts as a fighter squad, never as a bomber squad.
TEST(SquadOwnerTest, ACarriersStrengthCountsItsFightersAndItsSquadsCountByRole)
{
    WithCarrier(
        [](Game& game, Entity& carrier, ISquadOwner& hangar)
        {
            Galaxy& galaxy = game.GetGalaxy();
            const Entity* const pPlayer = IPlayerOwned::GetEntityPlayerOwner(&carrier);
            auto veryLight = [&](const Entity* pEntity, bool isFull)
            {
                FleetInfo info;
                info.AddEntity(pEntity, &galaxy, isFull, pPlayer, false);
                return info.GetCombatHitPoints()[ArmorType::VeryLight];
            };
            EXPECT_EQ(veryLight(&carrier, false), 0.0f) << "an empty hangar";

            hangar.AddSquadRequest(0);
            hangar.Update(SQUAD_UPDATE_SECONDS);
            ASSERT_EQ(hangar.GetAllSquads().Size(), 1);
            Entity& squad = **hangar.GetAllSquads().Begin();
            const Entity* const pFirst = hangar.CreateFighter(&squad);
            ASSERT_NE(hangar.CreateFighter(&squad), nullptr);
            const float oneFighter = veryLight(pFirst, false);
            ASSERT_GT(oneFighter, 0.0f);
            EXPECT_FLOAT_EQ(veryLight(&carrier, false), 2.0f * oneFighter);

            EntitySystem& entities = *EntitySystem::GetActive();
            const float interceptor =
                veryLight(entities.GetEntityRef(EntityDefName(L"Fighter_Halden_Interceptor"), 0), true);
            const float bomber = veryLight(entities.GetEntityRef(EntityDefName(L"Fighter_Halden_Bomber"), 0), true);
            EXPECT_FLOAT_EQ(veryLight(&carrier, true), 6.0f * interceptor + 4.0f * bomber);

            FleetInfo squads;
            squads.AddEntity(&squad, &galaxy, false, pPlayer, false);
            EXPECT_GT(squads.GetRoleValue(FleetRoleType::FighterSquad), 0.0f);
            EXPECT_EQ(squads.GetRoleValue(FleetRoleType::BomberSquad), 0.0f);
        });
}

} // namespace
} // namespace Yarv
