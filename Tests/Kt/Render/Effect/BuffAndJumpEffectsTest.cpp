#include "Kt/Render/Effect/BuffEffectSpawner.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuffDef.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/BuffEffectAttachType.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/HyperspaceEffect.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/SeeingEffectView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// Runs the duel to its third tick and hands the test player 0's battleship and player 1's light
// frigate, with every effect seen by one camera; the effects are cleared afterwards.
void WithDuelShips(const std::function<void(Entity& battleship, Entity& frigate)>& test)
{
    Testing::SeeingEffectView view;
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(&view);
    bool hasRun = false;
    Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    options.isCommanding = false;
    options.script = [&](Game& game, int tick)
    {
        if (tick != 3)
        {
            return;
        }
        Entity* pBattleship = nullptr;
        Entity* pFrigate = nullptr;
        const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            pBattleship = IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0 ? *it : pBattleship;
        }
        const EntityList& frigates = game.GetGalaxy().GetEntityListOfType(EntityType::Frigate);
        for (auto it = frigates.Begin(); it != frigates.End(); ++it)
        {
            pFrigate = IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 1 && pFrigate == nullptr ? *it : pFrigate;
        }
        ASSERT_NE(pBattleship, nullptr);
        ASSERT_NE(pFrigate, nullptr);
        // A game that draws runs particles; the harness's game does not, so the test lends it some.
        const bool hasParticles = g_ParticleSimulationSystem.IsSetUp();
        if (!hasParticles)
        {
            g_ParticleSimulationSystem.SetUp(0, 0);
        }
        test(*pBattleship, *pFrigate);
        g_EffectSystem.Clear();
        if (!hasParticles)
        {
            g_ParticleSimulationSystem.ShutDown();
        }
        hasRun = true;
    };
    Harness harness(options);
    harness.RunNewGame(4);
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(nullptr);
    EXPECT_TRUE(hasRun);
}

int LiveBuffEffects()
{
    return g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_BUFF).liveCount;
}

// The Halden battleship's mesh carries one "Above", "Aura" and "Center" point and ability points 0
// to 2: each attach info finds its own point, an ability slot the mesh lacks and a default info find
// none, and a buff's effect sits at the point its info names.
TEST(BuffEffectSpawnerTest, EachAttachInfoFindsThePointOfItsNameOnTheMesh)
{
    WithDuelShips(
        [](Entity& battleship, Entity&)
        {
            const Mesh* const pMesh = IMesh::GetEntityMesh(&battleship);
            ASSERT_NE(pMesh, nullptr);
            ASSERT_TRUE(pMesh->GetData().isLoaded);
            struct Case
            {
                BuffEffectAttachInfo info;
                const wchar_t* pointName;
                int count;
            };
            const Case cases[] = {
                {BuffEffectAttachInfo(BuffEffectAttachType::Above), L"Above", 1},
                {BuffEffectAttachInfo(BuffEffectAttachType::Aura), L"Aura", 1},
                {BuffEffectAttachInfo(BuffEffectAttachType::Center), L"Center", 1},
                {BuffEffectAttachInfo::ForAbility(0), L"Ability-0", 1},
                {BuffEffectAttachInfo::ForAbility(2), L"Ability-2", 1},
                {BuffEffectAttachInfo::ForAbility(4), nullptr, 0},
                {BuffEffectAttachInfo(), nullptr, 0},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.pointName != nullptr ? std::wstring(c.pointName) : std::wstring(L"none"));
                EXPECT_EQ(BuffEffectSpawner::GetAttachPointCount(battleship, c.info), c.count);
                GalaxyPositionOffset offset;
                GalaxyOrientation orientation;
                const bool isFound = BuffEffectSpawner::GetAttachPoint(battleship, c.info, 0, offset, orientation);
                EXPECT_EQ(isFound, c.pointName != nullptr);
                Vector3 expected;
                for (int i = 0; c.pointName != nullptr && i < pMesh->GetNumMeshPoints(); ++i)
                {
                    expected = pMesh->GetMeshPoint(i).m_DataString == c.pointName ? pMesh->GetMeshPoint(i).m_Position
                                                                                  : expected;
                }
                EXPECT_EQ(offset.offset, expected);
            }
            // The "Above" point stands clear of the hull's centre.
            GalaxyPositionOffset above;
            GalaxyOrientation turn;
            BuffEffectSpawner::GetAttachPoint(battleship, BuffEffectAttachInfo(BuffEffectAttachType::Above), 0, above,
                                              turn);
            EXPECT_GT(above.offset.y, 0.0f);
        });
}

// Capital ships and planet modules show a buff's large effect, other entities its small one.
TEST(BuffEffectSpawnerTest, TheLargeEffectIsForCapitalShipsOnly)
{
    WithDuelShips(
        [](Entity& battleship, Entity& frigate)
        {
            BuffEffectInfo info;
            info.smallEffectName = L"Small";
            info.largeEffectName = L"Large";
            EXPECT_EQ(std::wstring(BuffEffectSpawner::ChooseEffectName(info, battleship)), L"Large");
            EXPECT_EQ(std::wstring(BuffEffectSpawner::ChooseEffectName(info, frigate)), L"Small");
        });
}

// A buff's persistent effect is held while the buff lives and goes when it stops its effects; one
// evicted from a full pool is let go of, and the buff's later calls touch nothing.
TEST(BuffEffectSpawnerTest, APersistentEffectIsHeldUntilStoppedAndAnEvictedOneIsForgotten)
{
    WithDuelShips(
        [](Entity& battleship, Entity& frigate)
        {
            BuffEffectSpawner spawner;
            BuffEffectInfo info;
            info.effectAttachInfo = BuffEffectAttachInfo(BuffEffectAttachType::Above);
            info.smallEffectName = L"Explosion_Fire";
            info.largeEffectName = L"Explosion_Fire";
            const int before = LiveBuffEffects();
            spawner.PlayAttachedEffect(info, battleship, true, &frigate);
            AttachedEffect* const pHeld = spawner.GetHeldEffect(frigate);
            ASSERT_NE(pHeld, nullptr);
            EXPECT_TRUE(pHeld->NeedsToBeKeptAlive());
            EXPECT_EQ(LiveBuffEffects(), before + 1);
            g_EffectSystem.Update(0.01f);
            g_EffectSystem.Render();
            spawner.KeepEffectsAlive(frigate);
            EXPECT_TRUE(pHeld->IsSimulationRunning());
            spawner.StopEffects(frigate);
            EXPECT_EQ(spawner.GetHeldEffect(frigate), nullptr);
            g_EffectSystem.Render();
            EXPECT_EQ(LiveBuffEffects(), before);

            // Held again, then pushed out by a thousand one-shot effects.
            spawner.PlayAttachedEffect(info, battleship, true, &frigate);
            ASSERT_NE(spawner.GetHeldEffect(frigate), nullptr);
            for (int i = 0; i < 1000; ++i)
            {
                spawner.PlayAttachedEffect(info, battleship, false, nullptr);
            }
            EXPECT_EQ(spawner.GetHeldEffect(frigate), nullptr);
            spawner.KeepEffectsAlive(frigate);
            spawner.StopEffects(frigate);
            EXPECT_EQ(spawner.GetNumHeld(), 0);
        });
}

// A jump's charge-up starts with the charge, the travel effect joins when the jump is imminent and
// takes over in transit, and the arrival ends both and flashes once; a ship that leaves the galaxy
// takes its jump effect with it.
TEST(HyperspaceEffectsTest, AJumpChargesTravelsAndFlashesOnArrival)
{
    WithDuelShips(
        [](Entity& battleship, Entity& frigate)
        {
            HyperspaceEffects jumps;
            HyperspaceJumpLook look;
            look.chargeUpEffectName = L"Explosion_Fire";
            look.travelEffectName = L"Explosion_Large_Flash";
            look.exitEffectName = L"Explosion_Small_Flash";
            jumps.StartCharging(battleship, look);
            const HyperspaceEffect* const pEffect = jumps.GetEffect(battleship);
            ASSERT_NE(pEffect, nullptr);
            jumps.Update();
            EXPECT_TRUE(pEffect->IsFirstActive());
            EXPECT_FALSE(pEffect->IsSecondActive());
            EXPECT_TRUE(pEffect->GetFirst().HasSimulation());
            EXPECT_FALSE(pEffect->GetSecond().HasSimulation());

            jumps.OnJumpImminent(battleship);
            jumps.Update();
            EXPECT_TRUE(pEffect->IsFirstActive());
            EXPECT_TRUE(pEffect->GetSecond().HasSimulation());

            jumps.EnterTransit(battleship);
            jumps.Update();
            EXPECT_FALSE(pEffect->IsFirstActive());
            EXPECT_TRUE(pEffect->IsSecondActive());

            const int before = LiveBuffEffects();
            jumps.Arrive(battleship);
            EXPECT_EQ(jumps.GetEffect(battleship), nullptr);
            EXPECT_EQ(LiveBuffEffects(), before + 1) << "the exit flash";

            // A cancelled charge leaves nothing; so does a ship that goes while charging.
            jumps.StartCharging(frigate, look);
            jumps.CancelCharging(frigate);
            EXPECT_EQ(jumps.GetCount(), 0);
            jumps.StartCharging(frigate, look);
            jumps.OnEntityRemoved(frigate);
            EXPECT_EQ(jumps.GetCount(), 0);
        });
}

// A destabilised jump runs a second charge-up and travel pair beside the race's own, through the
// same steps, and both end on arrival; any other jump has no second pair.
TEST(HyperspaceEffectsTest, ADestabilisedJumpShowsASecondPairBesideTheFirst)
{
    WithDuelShips(
        [](Entity& battleship, Entity& frigate)
        {
            HyperspaceEffects jumps;
            HyperspaceJumpLook look;
            look.chargeUpEffectName = L"Explosion_Fire";
            look.travelEffectName = L"Explosion_Large_Flash";
            jumps.StartCharging(frigate, look);
            EXPECT_EQ(jumps.GetDestabilizedEffect(frigate), nullptr);

            look.destabilizedChargeUpEffectName = L"Hyperspace_Halden_ChargeUpUnstable";
            look.destabilizedTravelEffectName = L"Hyperspace_Halden_TravelUnstable";
            jumps.StartCharging(battleship, look);
            const HyperspaceEffect* const pFirst = jumps.GetEffect(battleship);
            const HyperspaceEffect* const pSecond = jumps.GetDestabilizedEffect(battleship);
            ASSERT_NE(pFirst, nullptr);
            ASSERT_NE(pSecond, nullptr);
            jumps.Update();
            EXPECT_TRUE(pSecond->IsFirstActive());
            EXPECT_TRUE(pSecond->GetFirst().HasSimulation());
            EXPECT_FALSE(pSecond->GetSecond().HasSimulation());

            jumps.OnJumpImminent(battleship);
            jumps.Update();
            EXPECT_TRUE(pSecond->GetSecond().HasSimulation());
            jumps.EnterTransit(battleship);
            jumps.Update();
            EXPECT_FALSE(pSecond->IsFirstActive());
            EXPECT_TRUE(pSecond->IsSecondActive());
            EXPECT_TRUE(pFirst->IsSecondActive());
            EXPECT_TRUE(pFirst->GetSecond().HasSimulation());

            jumps.Arrive(battleship);
            EXPECT_EQ(jumps.GetEffect(battleship), nullptr);
            EXPECT_EQ(jumps.GetDestabilizedEffect(battleship), nullptr);
            jumps.Clear();
            EXPECT_EQ(jumps.GetCount(), 0);
        });
}

// Nobody watching: a jump makes nothing.
TEST(HyperspaceEffectsTest, WithoutACameraAJumpMakesNothing)
{
    HyperspaceEffects jumps;
    const Harness::Options options{4711, 0, Harness::GalaxyKind::Duel};
    HyperspaceJumpLook look;
    look.chargeUpEffectName = L"Explosion_Fire";
    Entity* pNobody = nullptr;
    Harness::Options watching = options;
    watching.isCommanding = false;
    watching.script = [&](Game& game, int tick)
    {
        const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        if (tick == 1 && ships.Size() > 0)
        {
            pNobody = *ships.Begin();
            jumps.StartCharging(*pNobody, look);
            EXPECT_EQ(jumps.GetCount(), 0);
        }
    };
    Harness harness(watching);
    harness.RunNewGame(2);
    EXPECT_NE(pNobody, nullptr);
}

} // namespace
} // namespace Yarv
