#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/EffectWithReference.h"
#include "Kt/Render/Effect/GameExplosionPresenter.h"
#include "Kt/Render/Effect/LinearPathEffect.h"
#include "Kt/Render/Effect/MissileEffect.h"
#include "Kt/Render/Effect/WeaponEffectSpawner.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Render/Particle/ParticleDefinitionsTest.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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

class ExplosionParticlesTest : public Testing::ParticleDefinitionsTest
{
protected:
    void SetUp() override
    {
        ParticleDefinitionsTest::SetUp();
        g_ParticleSimulationSystem.SetUp(0, 0);
    }
    void TearDown() override
    {
        g_ParticleSimulationSystem.ShutDown();
        ParticleDefinitionsTest::TearDown();
    }

    // As the game's ticks and frames do: five ticks of game time, then a frame.
    void RunFrame(int ticks = 5)
    {
        for (int i = 0; i < ticks; ++i)
        {
            g_ParticleSimulationSystem.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, m_Tick++);
        }
        g_ParticleSimulationSystem.Update();
    }

    BurstOwnerDef m_Def;
    int m_Tick = 0;
};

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

// One camera that sees every entity and draws nothing.
class SeeingEffectView : public EffectView
{
public:
    int GetActiveCameraCount() const override { return 1; }
    bool IsInView(const Entity&, int) const override { return true; }
    bool IsMeshCandidate(const Entity&, int) const override { return true; }
    bool GetDistanceToCamera(const Entity&, int, float&) const override { return false; }
    bool CanDraw() const override { return false; }
    GalaxyBasis GetRenderBasis(const Entity&, int) const override { return GalaxyBasis(); }
};

class AttachedEffectHolder : public ReferenceToEffect
{
public:
    // A holder that goes lets go of its effect, as the game's holders do.
    ~AttachedEffectHolder() override
    {
        if (m_pEffect != nullptr)
        {
            m_pEffect->ClearReference(this);
        }
    }
    void Hold(AttachedEffect* pEffect)
    {
        m_pEffect = pEffect;
        if (pEffect != nullptr)
        {
            pEffect->SetReference(this);
        }
    }
    void OnEffectReleased(EffectWithReference*) override { m_pEffect = nullptr; }
    AttachedEffect* Get() const { return m_pEffect; }

private:
    AttachedEffect* m_pEffect = nullptr;
};

class AttachedParticlesTest : public ExplosionParticlesTest
{
protected:
    void SetUp() override
    {
        ExplosionParticlesTest::SetUp();
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(&m_View);
    }
    void TearDown() override
    {
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(nullptr);
        ExplosionParticlesTest::TearDown();
    }
    std::unique_ptr<BurstOwner> MakeOwner(int entityID)
    {
        auto pOwner = std::make_unique<BurstOwner>(m_Def);
        pOwner->SetGalaxyAndEntityID(entityID, &m_Galaxy);
        return pOwner;
    }
    AttachedEffect* Attach(Entity& owner, int keepAlive, AttachedEffectType::Enum type)
    {
        const AttachedEffectInfo info(L"Explosion_Fire", &owner, GalaxyPositionOffset(), GalaxyOrientation(), L"",
                                      keepAlive);
        return g_EffectSystem.CreateAttachedEffect(nullptr, info, type, 0.0f);
    }
    // A frame of the game: the effects advance and start, then the particles step.
    void EffectFrame()
    {
        g_EffectSystem.Update(0.25f);
        g_EffectSystem.Render();
        RunFrame();
    }

    SeeingEffectView m_View;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
};

// A one-shot shows from its start and ends with its particles; a kept-alive one runs from its
// holder's first refresh and its particles vanish the moment it is stopped.
TEST_F(AttachedParticlesTest, AnAttachedEffectRunsItsParticlesFromItsStartToItsEnd)
{
    std::unique_ptr<BurstOwner> pOwner = MakeOwner(1);
    AttachedEffectHolder oneShot;
    AttachedEffectHolder keptAlive;
    oneShot.Hold(Attach(*pOwner, 0, AttachedEffectType::WeaponHit));
    keptAlive.Hold(Attach(*pOwner, 1, AttachedEffectType::PersistentDamage));
    ASSERT_NE(oneShot.Get(), nullptr);
    ASSERT_NE(keptAlive.Get(), nullptr);
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    g_EffectSystem.Render();
    EXPECT_TRUE(oneShot.Get()->IsSimulationRunning());
    EXPECT_FALSE(keptAlive.Get()->IsSimulationRunning());
    keptAlive.Get()->KeepAlive();
    EXPECT_TRUE(keptAlive.Get()->IsSimulationRunning());
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 2);
    // The fire burns 2.1 s: 42 quanta after the first end it, and its effect goes in the next
    // render pass.
    for (int frame = 0; frame < 40; ++frame)
    {
        keptAlive.Get()->KeepAlive();
        EffectFrame();
    }
    EXPECT_NE(oneShot.Get(), nullptr);
    for (int frame = 0; frame < 4 && oneShot.Get() != nullptr; ++frame)
    {
        keptAlive.Get()->KeepAlive();
        EffectFrame();
    }
    EXPECT_EQ(oneShot.Get(), nullptr);
    ASSERT_NE(keptAlive.Get(), nullptr);
    keptAlive.Get()->KeepAlive();
    EXPECT_TRUE(keptAlive.Get()->IsSimulationRunning());
    keptAlive.Get()->Stop();
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    g_EffectSystem.Render();
    EXPECT_EQ(keptAlive.Get(), nullptr);
}

// However an effect goes (its owner leaves the galaxy, its pool evicts it), its simulation goes
// with it, and the owner's memory may be freed at once: nothing reads it again.
// A kept-alive effect whose holder stops it before its first render pass, as a ship that stops its
// engines in the frame it started them: it never starts and that pass releases it.
TEST_F(AttachedParticlesTest, AKeptAliveEffectStoppedBeforeItsStartGoesAtTheNextRender)
{
    std::unique_ptr<BurstOwner> pOwner = MakeOwner(1);
    AttachedEffectHolder stopped;
    AttachedEffectHolder running;
    stopped.Hold(Attach(*pOwner, 1, AttachedEffectType::PersistentDamage));
    running.Hold(Attach(*pOwner, 1, AttachedEffectType::PersistentDamage));
    ASSERT_NE(stopped.Get(), nullptr);
    ASSERT_NE(running.Get(), nullptr);
    stopped.Get()->Stop();
    g_EffectSystem.Render();
    EXPECT_EQ(stopped.Get(), nullptr);
    ASSERT_NE(running.Get(), nullptr);
    EXPECT_TRUE(running.Get()->IsStarted());
    EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_PERSISTENT_DAMAGE).liveCount, 1);
}

TEST_F(AttachedParticlesTest, AnEffectWhoseOwnerGoesOrThatIsEvictedLetsItsSimulationGo)
{
    struct Case
    {
        const char* name;
        int keepAlive;
        AttachedEffectType::Enum type;
        bool isEvicted;
        int poolSize;
    };
    const Case cases[] = {
        {"one-shot, owner removed", 0, AttachedEffectType::WeaponHit, false, 2000},
        {"kept alive, owner removed", 1, AttachedEffectType::PersistentDamage, false, 200},
        {"one-shot, evicted", 0, AttachedEffectType::Explosion, true, 200},
        {"kept alive, evicted", 1, AttachedEffectType::PersistentDamage, true, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_EffectSystem.Clear();
        std::unique_ptr<BurstOwner> pOwner = MakeOwner(1);
        std::unique_ptr<BurstOwner> pBystander = MakeOwner(2);
        AttachedEffectHolder holder;
        holder.Hold(Attach(*pOwner, c.keepAlive, c.type));
        ASSERT_NE(holder.Get(), nullptr);
        g_EffectSystem.Render();
        if (c.keepAlive == 1)
        {
            holder.Get()->KeepAlive();
        }
        EffectFrame();
        ASSERT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
        int bystanders = 0;
        if (c.isEvicted)
        {
            // A pool's worth of a bystander's effects: the last one evicts the oldest, the effect
            // under test.
            for (int i = 0; i < c.poolSize; ++i)
            {
                ASSERT_NE(Attach(*pBystander, c.keepAlive, c.type), nullptr);
            }
            bystanders = c.poolSize;
            g_EffectSystem.Render();
        }
        else
        {
            g_EffectSystem.OnEntityRemoved(*pOwner, true);
        }
        EXPECT_EQ(holder.Get(), nullptr);
        pOwner.reset();
        // Kept-alive bystanders wait for a refresh; one-shots run.
        const int running = c.keepAlive == 1 ? 0 : bystanders;
        EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), running);
        EffectFrame();
        EffectFrame();
        EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), running);
        g_EffectSystem.Clear();
        EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    }
}

// A flair starts part-way through its effect: its clock runs ahead by the offset, in whole quanta,
// and an offset past the effect's end leaves nothing to show. Only its first start runs ahead.
TEST_F(AttachedParticlesTest, AStartOffsetRunsTheSimulationAheadOnce)
{
    struct Case
    {
        const char* name;
        float offset;
        bool isRunning;
        float time;
    };
    const Case cases[] = {
        {"no offset", 0.0f, true, 0.0f},
        {"a second", 1.0f, true, 1.0f},
        {"rounded to a quantum", 0.26f, true, 0.25f},
        // The fire lasts 2.1 s.
        {"past the end", 3.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_EffectSystem.Clear();
        std::unique_ptr<BurstOwner> pOwner = MakeOwner(1);
        AttachedEffectHolder holder;
        holder.Hold(Attach(*pOwner, 1, AttachedEffectType::Buff));
        ASSERT_NE(holder.Get(), nullptr);
        holder.Get()->SetStartOffset(c.offset);
        g_EffectSystem.Render();
        holder.Get()->KeepAlive();
        ASSERT_EQ(holder.Get()->IsSimulationRunning(), c.isRunning);
        if (!c.isRunning)
        {
            continue;
        }
        ASSERT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
        EXPECT_NEAR(g_ParticleSimulationSystem.GetActiveSimulationAt(0)->GetTime(), c.time, 1e-4f);
        // Stopped and refreshed again, it starts from the beginning.
        holder.Get()->GetParticleSimulation().Stop();
        holder.Get()->KeepAlive();
        ASSERT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
        EXPECT_EQ(g_ParticleSimulationSystem.GetActiveSimulationAt(0)->GetTime(), 0.0f);
    }
}

// A shot draws its travel effect on its own controller, at the flight's basis, and lets it go when
// it lands; a missile whose travel effect is missing flies unseen and still lands when it would.
TEST_F(AttachedParticlesTest, AShotCarriesItsTravelEffectUntilItLands)
{
    std::unique_ptr<BurstOwner> pSource = MakeOwner(1);
    std::unique_ptr<BurstOwner> pTarget = MakeOwner(2);
    LinearPathEffectInfo path;
    path.definitionName = L"Explosion_Fire";
    path.pSource = pSource.get();
    path.pTarget = pTarget.get();
    path.endPoint = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
    path.speed = 400.0f;
    LinearPathEffect* const pPath = g_EffectSystem.CreateLinearPathEffect(path, 0.0f);
    MissileEffectInfo missile;
    missile.definitionName = L"NoSuchEffect";
    missile.pSource = pSource.get();
    missile.pTarget = pTarget.get();
    missile.targetOffset = GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, Vector3(1000.0f, 0.0f, 0.0f));
    missile.speed = 100.0f;
    missile.startTurningDistance = 0.0f;
    missile.slowTurnRate = 1.0f;
    missile.maxSlowTurnTime = 0.0f;
    MissileEffect* const pMissile = g_EffectSystem.CreateMissileEffect(missile, 0.0f);
    ASSERT_NE(pPath, nullptr);
    ASSERT_NE(pMissile, nullptr);
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    g_EffectSystem.Render();
    ASSERT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
    const ParticleSimulation& simulation = *g_ParticleSimulationSystem.GetActiveSimulationAt(0);
    EXPECT_EQ(&simulation.GetController(), &pPath->GetController());
    EXPECT_EQ(simulation.GetController().GetLightingEntity(), pSource.get());
    // The first step places the shot, the next two move it 400 each; the particles see it there.
    const float expected[] = {0.0f, 400.0f, 800.0f};
    for (float x : expected)
    {
        g_EffectSystem.Update(1.0f);
        GalaxyBasis basis;
        ASSERT_TRUE(simulation.GetController().GetBasis(basis));
        EXPECT_FLOAT_EQ(basis.position.SectorPosition.x, x);
    }
    EXPECT_FALSE(pMissile->IsFinished());
    g_EffectSystem.Update(1.0f);
    EXPECT_TRUE(pPath->IsFinished());
    g_EffectSystem.Render();
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_LINEAR_PATHS).liveCount, 0);
    EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_MISSILES).liveCount, 1);
}

// Hits are shown no more often than their effect lasts; without a finite effect, every shot shows one.
TEST_F(AttachedParticlesTest, TheHitThrottleTakesTheHitEffectsLife)
{
    struct Case
    {
        const wchar_t* name;
        float duration;
    };
    const Case cases[] = {
        {L"Explosion_Fire", 2.1f},
        {L"Explosion_Small_Flash", 1.4f},
        {L"NoSuchEffect", 0.0f},
        {L"", 0.0f},
    };
    const WeaponEffectSpawner spawner;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.name));
        WeaponEffectsDef def;
        def.hitEffectName = c.name;
        EXPECT_FLOAT_EQ(spawner.GetHitParticleDuration(def), c.duration);
    }
}

} // namespace
} // namespace Yarv

namespace Yarv
{
namespace
{

// A camera that is on but sees nothing: what a drawn game has while a dying ship is off screen.
class BlindEffectView : public EffectView
{
public:
    int GetActiveCameraCount() const override { return 1; }
    bool IsInView(const Entity&, int) const override { return false; }
    bool IsMeshCandidate(const Entity&, int) const override { return false; }
    bool GetDistanceToCamera(const Entity&, int, float&) const override { return false; }
    bool CanDraw() const override { return false; }
    GalaxyBasis GetRenderBasis(const Entity&, int) const override { return GalaxyBasis(); }
};

int LiveBursts()
{
    return g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_EXPLOSION).liveCount;
}

// A burst is a one-shot of the Explosion pool: made even while no camera sees its entity (where a
// plain attached effect is refused), never without a camera; it shows at once and is given back in
// the first render pass after its particles end. A missing effect is given back at once.
TEST_F(AttachedParticlesTest, AnExplosionBurstPlaysToTheEndEvenOffScreen)
{
    std::unique_ptr<BurstOwner> pOwner = MakeOwner(1);
    BlindEffectView blind;
    g_EffectSystem.SetView(&blind);
    EXPECT_EQ(Attach(*pOwner, 0, AttachedEffectType::WeaponHit), nullptr);
    g_GameExplosionPresenter.PlayExplosionParticles(*pOwner, L"Explosion_Small_Flash", SubExplosionLocation::Center);
    g_GameExplosionPresenter.PlayExplosionParticles(*pOwner, L"NoSuchEffect", SubExplosionLocation::Surface);
    EXPECT_EQ(LiveBursts(), 2);
    EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_WEAPON_HIT).liveCount, 0);
    EffectFrame();
    EXPECT_EQ(LiveBursts(), 1) << "the missing effect ends at its start";
    ASSERT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
    EXPECT_GT(g_ParticleSimulationSystem.GetActiveSimulationAt(0)->GetParticleCount(), 1);
    // Explosion_Small_Flash lives 1.4 s, 28 quanta of 0.05 s (one a frame): after 27 it still runs,
    // after 29 it has ended, and the next render pass gives the burst back.
    for (int frame = 1; frame < 27; ++frame)
    {
        EffectFrame();
    }
    EXPECT_EQ(LiveBursts(), 1);
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1);
    EffectFrame();
    EffectFrame();
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    g_EffectSystem.Render();
    EXPECT_EQ(LiveBursts(), 0);

    // A game without a camera (headless) makes no burst at all.
    class NoCamera : public SeeingEffectView
    {
    public:
        int GetActiveCameraCount() const override { return 0; }
    } noCamera;
    g_EffectSystem.SetView(&noCamera);
    const int64_t created = g_EffectSystem.GetCreatedCount();
    g_GameExplosionPresenter.PlayExplosionParticles(*pOwner, L"Explosion_Small_Flash", SubExplosionLocation::Center);
    EXPECT_EQ(g_EffectSystem.GetCreatedCount(), created);
    EXPECT_EQ(LiveBursts(), 0);
    g_EffectSystem.SetView(&m_View);
}

// The pool holds 200 bursts: the 201st evicts the oldest. An entity that leaves the galaxy takes its
// bursts and their particles with it, and they are never touched again.
TEST_F(AttachedParticlesTest, TheOldestBurstMakesWayAndAGoneEntityTakesItsBurstsAlong)
{
    std::unique_ptr<BurstOwner> pOwner = MakeOwner(1);
    std::unique_ptr<BurstOwner> pOther = MakeOwner(2);
    const int32_t evicted = g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_EXPLOSION).evictedCount;
    for (int i = 0; i < 201; ++i)
    {
        g_GameExplosionPresenter.PlayExplosionParticles(*pOwner, L"Explosion_Fire", SubExplosionLocation::Center);
    }
    EXPECT_EQ(LiveBursts(), 200);
    EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_ATTACHED_EXPLOSION).evictedCount, evicted + 1);
    g_GameExplosionPresenter.PlayExplosionParticles(*pOther, L"Explosion_Fire", SubExplosionLocation::Center);
    EffectFrame();
    EXPECT_EQ(LiveBursts(), 200);
    EXPECT_GT(g_ParticleSimulationSystem.GetParticlesInUse(), 0);

    g_EffectSystem.OnEntityRemoved(*pOwner, true);
    pOwner.reset();
    EXPECT_EQ(LiveBursts(), 1);
    EffectFrame();
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 1) << "only the other entity's burst runs";
}

// Where a burst sits: the centre for "Center" and wherever the mesh gives no point; on "Surface",
// a vertex of the mesh drawn from the given stream, facing out along the vertex's normal, every
// vertex in its turn.
TEST(GameExplosionPresenterTest, ABurstOnTheSurfaceSitsOnAVertexFacingOut)
{
    Mesh::Data mesh;
    mesh.isLoaded = true;
    struct Point
    {
        Vector3 position;
        Vector3 normal;
    };
    const Point points[] = {
        {Vector3(0.0f, 0.0f, 40.0f), Vector3(0.0f, 0.0f, 1.0f)},
        {Vector3(-12.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f)},
        {Vector3(0.0f, 6.0f, -40.0f), Vector3(0.0f, 0.6f, -0.8f)},
    };
    for (const Point& point : points)
    {
        Mesh::Vertex vertex;
        vertex.position = point.position;
        vertex.normal = point.normal;
        mesh.m_Vertices.PushBack(vertex);
    }
    Mesh::Data unloaded = mesh;
    unloaded.isLoaded = false;
    const Mesh::Data empty;

    struct Case
    {
        const char* label;
        const Mesh::Data* pMesh;
        SubExplosionLocation::Enum location;
        bool isOnSurface;
    };
    const Case cases[] = {
        {"centre of a mesh", &mesh, SubExplosionLocation::Center, false},
        {"surface of a mesh", &mesh, SubExplosionLocation::Surface, true},
        {"surface without a mesh", nullptr, SubExplosionLocation::Surface, false},
        {"surface of a mesh not loaded", &unloaded, SubExplosionLocation::Surface, false},
        {"surface of a mesh without vertices", &empty, SubExplosionLocation::Surface, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        RandomStream stream;
        stream.Seed(17);
        bool isHit[3] = {false, false, false};
        for (int draw = 0; draw < 40; ++draw)
        {
            const RandomStream before = stream;
            const GameExplosionPresenter::Placement placement =
                GameExplosionPresenter::ChoosePlacement(c.pMesh, c.location, stream);
            if (!c.isOnSurface)
            {
                EXPECT_EQ(placement.offset.offset.GetLengthSquared(), 0.0f);
                EXPECT_EQ(placement.orientation.space, GALAXY_SPACE_ABSOLUTE);
                EXPECT_EQ(placement.orientation.m_orientation.GetForward().z, 1.0f);
                EXPECT_EQ(stream.GetState(), before.GetState()) << "nothing drawn";
                continue;
            }
            int index = -1;
            for (int i = 0; i < 3; ++i)
            {
                index = placement.offset.offset == points[i].position ? i : index;
            }
            ASSERT_GE(index, 0);
            isHit[index] = true;
            EXPECT_EQ(placement.offset.space, GALAXY_SPACE_RELATIVE);
            EXPECT_EQ(placement.orientation.space, GALAXY_SPACE_RELATIVE);
            const Vector3 forward = placement.orientation.m_orientation.GetForward();
            EXPECT_NEAR(forward.x, points[index].normal.x, 1e-5f);
            EXPECT_NEAR(forward.y, points[index].normal.y, 1e-5f);
            EXPECT_NEAR(forward.z, points[index].normal.z, 1e-5f);
        }
        if (c.isOnSurface)
        {
            EXPECT_TRUE(isHit[0] && isHit[1] && isHit[2]);
        }
    }
}

} // namespace
} // namespace Yarv
