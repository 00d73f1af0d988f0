#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

class BurstOwnerDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

class BurstOwner : public Entity
{
public:
    explicit BurstOwner(const EntityDef& def) : Entity(def) {}
};

class ExplosionParticlesTest : public Testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        g_ParticleSimulationDefinitionSystem.SetUp();
        g_ParticleSimulationSystem.SetUp(0, 0);
    }
    void TearDown() override
    {
        g_GameExplosionPresenter.Clear();
        g_ParticleSimulationSystem.ShutDown();
        g_ParticleSimulationDefinitionSystem.ShutDown();
        RenderTest::TearDown();
    }

    // As the game's ticks and frames do: five ticks of game time, then a frame.
    void RunFrame(int ticks = 5)
    {
        for (int i = 0; i < ticks; ++i)
        {
            g_ParticleSimulationSystem.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, m_Tick++);
        }
        g_GameExplosionPresenter.Update(nullptr);
        g_ParticleSimulationSystem.Update();
    }

    BurstOwnerDef m_Def;
    int m_Tick = 0;
};

TEST_F(ExplosionParticlesTest, ABurstPlaysItsEffectToTheEndAndIsGivenBack)
{
    BurstOwner owner(m_Def);
    g_GameExplosionPresenter.PlayExplosionParticles(owner, L"Explosion_Small_Flash", SubExplosionLocation::Center);
    g_GameExplosionPresenter.PlayExplosionParticles(owner, L"NoSuchEffect", SubExplosionLocation::Surface);
    EXPECT_EQ(g_GameExplosionPresenter.GetActiveBurstCount(), 1);
    ASSERT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
    RunFrame();
    // The flash and the first sparks at once.
    EXPECT_GT(g_ParticleSimulationSystem.GetActiveSimulationAt(0)->GetParticleCount(), 1);
    // The effect lives 1.4 s: 28 quanta end it, and the next frame gives the burst back.
    for (int frame = 0; frame < 28; ++frame)
    {
        RunFrame();
    }
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    EXPECT_EQ(g_ParticleSimulationSystem.GetParticlesInUse(), 0);
    g_GameExplosionPresenter.Update(nullptr);
    EXPECT_EQ(g_GameExplosionPresenter.GetActiveBurstCount(), 0);
}

TEST_F(ExplosionParticlesTest, TheOldestBurstMakesWayAndAGoneEntityIsNeverReadAgain)
{
    BurstOwner owner(m_Def);
    for (int i = 0; i < GameExplosionPresenter::MAX_BURSTS + 1; ++i)
    {
        g_GameExplosionPresenter.PlayExplosionParticles(owner, L"Explosion_Fire", SubExplosionLocation::Center);
    }
    EXPECT_EQ(g_GameExplosionPresenter.GetActiveBurstCount(), GameExplosionPresenter::MAX_BURSTS);
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), GameExplosionPresenter::MAX_BURSTS);
    RunFrame();
    const int particles = g_ParticleSimulationSystem.GetParticlesInUse();
    EXPECT_GT(particles, 0);
    {
        BurstOwner passing(m_Def);
        g_GameExplosionPresenter.PlayExplosionParticles(passing, L"Explosion_Fire", SubExplosionLocation::Center);
        RunFrame();
        // Without a galaxy that still holds it, every burst lets its entity go before the step.
    }
    // The bursts keep their last frame: their particles still move and age.
    RunFrame();
    EXPECT_EQ(g_GameExplosionPresenter.GetActiveBurstCount(), GameExplosionPresenter::MAX_BURSTS);
    EXPECT_GT(g_ParticleSimulationSystem.GetParticlesInUse(), 0);
}

TEST_F(ExplosionParticlesTest, AKeptAliveEffectLapsesWhenNotRefreshed)
{
    BurstOwner owner(m_Def);
    const ParticleSimulationDefinitionRef ref(L"Explosion_Small_Flash");
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_DOUBLE_EQ(EffectParticleSimulation::GetKeepAliveTimeout(*ref.Get()), static_cast<double>(1.4f));
    EffectParticleSimulation effect;
    effect.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &owner, 1, 0, 0, 0);
    effect.KeepAlive(ref, 0.0f);
    ASSERT_TRUE(effect.HasSimulation());
    // Refreshed every frame, it lives on (its simulation's own life keeps running).
    m_Clock.Advance(1.0);
    effect.KeepAlive(ref, 0.0f);
    RunFrame();
    EXPECT_TRUE(effect.HasSimulation());
    // Not refreshed for longer than the timeout: it lapses at the next step.
    m_Clock.Advance(1.5);
    RunFrame();
    EXPECT_FALSE(effect.HasSimulation());
    effect.KeepAlive(ref, 0.0f);
    EXPECT_TRUE(effect.HasSimulation());
    effect.Stop();
    EXPECT_FALSE(effect.HasSimulation());
}

TEST_F(ExplosionParticlesTest, AStartWaitsForItsDelayAndAnOverrideTintsEveryParticle)
{
    BurstOwner owner(m_Def);
    const ParticleSimulationDefinitionRef ref(L"Explosion_Small_Flash");
    EffectParticleSimulation effect;
    effect.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &owner, 0, 1, 0, 0);
    effect.SetOverrideColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    effect.Stop();
    effect.Start(ref, 0.5f);
    EXPECT_FALSE(effect.HasSimulation());
    m_Clock.Advance(0.5);
    effect.Start(ref, 0.5f);
    ASSERT_TRUE(effect.HasSimulation());
    RunFrame();
    const ParticleSimulation& simulation = *g_ParticleSimulationSystem.GetActiveSimulationAt(0);
    int tinted = 0;
    for (int i = 0; i < simulation.GetNumEmitterParticles(); ++i)
    {
        for (const Particle* p = simulation.GetEmitterParticles(i).pFirst; p != nullptr; p = p->pNext)
        {
            EXPECT_EQ(p->color.r, 0.0f);
            EXPECT_EQ(p->color.g, 1.0f);
            EXPECT_EQ(p->color.b, 0.0f);
            ++tinted;
        }
    }
    EXPECT_GT(tinted, 1);
    effect.Stop();
}

} // namespace
} // namespace Yarv
