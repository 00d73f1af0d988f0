#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/ExplosionEffect.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/SeeingEffectView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int KILL_TICK = 50;
constexpr int END_TICK = 450;

// Kills the duel's Halden battleship with death effects; with particles on, the game's explosion
// presenter, the effect system (with a camera that sees everything) and the particle system run
// beside the simulation as a drawn game runs them.
class ParticleScript
{
public:
    explicit ParticleScript(bool isOn) : m_IsOn(isOn) {}

    void operator()(Game& game, int tick)
    {
        Galaxy& galaxy = game.GetGalaxy();
        if (m_IsOn && tick == 0)
        {
            g_ParticleSimulationSystem.SetUp(0, 0);
            g_EffectSystem.Clear();
            g_EffectSystem.SetView(&m_View);
            m_pPrevious = ExplosionPresentation::GetPresenter();
            ExplosionPresentation::SetPresenter(&g_GameExplosionPresenter);
        }
        if (tick == KILL_TICK)
        {
            const EntityList& ships = galaxy.GetEntityListOfType(EntityType::CapitalShip);
            for (auto it = ships.Begin(); it != ships.End(); ++it)
            {
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0)
                {
                    (*it)->GetIDamagePtr()->Kill(true);
                    break;
                }
            }
        }
        if (m_IsOn)
        {
            // A frame after every tick.
            g_EffectSystem.Update(0.01f);
            g_EffectSystem.Render();
            g_ParticleSimulationSystem.Update();
            m_MostBursts = std::max(m_MostBursts,
                                    g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_EXPLOSION).liveCount);
            m_MostParticles = std::max(m_MostParticles, g_ParticleSimulationSystem.GetParticlesInUse());
        }
        if (m_IsOn && tick == END_TICK - 1)
        {
            g_EffectSystem.Clear();
            g_EffectSystem.SetView(nullptr);
            ExplosionPresentation::SetPresenter(m_pPrevious);
            g_ParticleSimulationSystem.ShutDown();
        }
    }

    int m_MostBursts = 0;
    int m_MostParticles = 0;

private:
    bool m_IsOn;
    ExplosionPresenter* m_pPrevious = nullptr;
    Testing::SeeingEffectView m_View;
};

// The particles of an explosion are drawn from the game and never feed back: the same game with
// them on and off gives the same checksum on every tick.
TEST(ExplosionParticlesGameTest, ParticlesOnAndOffGiveTheSameChecksums)
{
    ParticleScript off(false);
    Harness::Options offOptions{4711, 0, Harness::GalaxyKind::Duel};
    offOptions.script = [&off](Game& game, int tick) { off(game, tick); };
    const CheckSums without = Harness(offOptions).RunNewGame(END_TICK);

    ParticleScript on(true);
    Harness::Options onOptions{4711, 0, Harness::GalaxyKind::Duel};
    onOptions.script = [&on](Game& game, int tick) { on(game, tick); };
    const CheckSums with = Harness(onOptions).RunNewGame(END_TICK);

    EXPECT_GT(on.m_MostBursts, 0) << "the explosion showed no particles";
    EXPECT_GT(on.m_MostParticles, 0);
    ASSERT_EQ(with.size(), without.size());
    EXPECT_EQ(Determinism::FirstDifference(with, without), -1);
    EXPECT_FALSE(g_ParticleSimulationSystem.IsSetUp());
}

} // namespace
} // namespace Yarv
