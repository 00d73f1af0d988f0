/*
 * Tests the life of visual effects in the global effect system: creation into pools of fixed size,
 * start delays, parents that hold back their children, flight, expiry, eviction and the notice
 * given to holders. A fake camera view decides what is seen and where entities stand, so nothing
 * is drawn. Time moves only when a test runs a frame, an update followed by a render pass, and the
 * render pass is what starts and releases effects. Later fixtures test the trail ring on its own
 * and the weapon bursts that feed the same pools. As the system is shared, each fixture that uses
 * it clears it before and after.
 */
#include "Kt/Render/Effect/EffectSystem.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/BeamEffect.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/ExhaustTrailEffect.h"
#include "Kt/Render/Effect/LinearPathEffect.h"
#include "Kt/Render/Effect/MissileEffect.h"
#include "Kt/Render/Effect/ShieldEffect.h"
#include "Kt/Render/Effect/WeaponEffectSpawner.h"

#include "Engine/Math/Math.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Yarv
{
namespace
{

// An entity cannot be built without a definition. This one reads and writes nothing, so the tests
// need no data files.
class EffectEntityDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

// An entity made straight from a definition and put in no galaxy. The tests use its address as its
// identity, in the fake view as well as in the effects.
class EffectEntity : public Entity
{
public:
    explicit EffectEntity(const EntityDef& def) : Entity(def) {}
};

// A camera that sees what the test says, draws nothing, and places entities where the test puts them.
class FakeEffectView : public EffectView
{
public:
    int GetActiveCameraCount() const override { return cameraCount; }
    // The camera index is ignored here and in the other queries, so with several cameras all of
    // them would see the same entities.
    bool IsInView(const Entity& entity, int) const override { return inView.count(&entity) > 0; }
    bool IsMeshCandidate(const Entity& entity, int) const override { return candidates.count(&entity) > 0; }
    // Reports failure and leaves the distance unwritten, so a caller must check the result before
    // it reads the value.
    bool GetDistanceToCamera(const Entity&, int, float&) const override { return false; }
    bool CanDraw() const override { return false; }
    GalaxyBasis GetRenderBasis(const Entity& entity, int) const override
    {
        // An entity that was not placed gets a default basis instead of an error, so a test that
        // cares about a position must call PlaceAt first.
        const auto found = bases.find(&entity);
        return found != bases.end() ? found->second : GalaxyBasis();
    }

    void PlaceAt(const Entity& entity, const Vector3& position)
    {
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, position);
        bases[&entity] = basis;
    }

    int cameraCount = 1;
    std::set<const Entity*> inView;
    std::set<const Entity*> candidates;
    std::map<const Entity*, GalaxyBasis> bases;
};

// A game object that keeps one effect and hears when it goes.
class EffectHolder : public ReferenceToEffect
{
public:
    // A holder that goes lets go of its effect, as the game's holders do.
    ~EffectHolder() override { LetGo(); }
    // Null is accepted, so the result of a Create call can be passed straight in. The holder
    // should be empty: an effect it already held would be overwritten without being let go.
    void Hold(EffectWithReference* pEffect)
    {
        m_pEffect = pEffect;
        if (pEffect != nullptr)
        {
            pEffect->SetReference(this);
        }
    }
    void LetGo()
    {
        // The member is not cleared here. ClearReference answers through OnEffectReleased, which
        // clears it and adds to the count, so letting go counts as a release too. A holder that is
        // already empty does nothing, which lets the destructor call this at any time.
        EffectWithReference* const pEffect = m_pEffect;
        if (pEffect != nullptr)
        {
            pEffect->ClearReference(this);
        }
    }
    void OnEffectReleased(EffectWithReference* pEffect) override
    {
        // A notice for some other effect would mean that the system mixed up its holders, for
        // instance when a pool slot is used again.
        EXPECT_EQ(pEffect, m_pEffect);
        m_pEffect = nullptr;
        ++releasedCount;
    }
    EffectWithReference* Get() const { return m_pEffect; }

    int releasedCount = 0;

private:
    EffectWithReference* m_pEffect = nullptr;
};

class EffectSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The system is global, so effects left by an earlier test would spoil the live counts.
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(&m_View);
        // m_Other is left out of view and unplaced, so a test can use it as an end that does not
        // matter.
        m_View.inView = {&m_Source, &m_Target};
        m_View.candidates = {&m_Source, &m_Target};
        m_View.PlaceAt(m_Source, Vector3(0.0f, 0.0f, 0.0f));
        m_View.PlaceAt(m_Target, Vector3(1000.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // Effects point at this fixture's entities and the system points at its view. Both links
        // must be cut before the members are destroyed, and the effects go first, while the view
        // is still there.
        g_EffectSystem.Clear();
        g_EffectSystem.SetView(nullptr);
    }

    BeamEffectInfo MakeBeam(float duration)
    {
        BeamEffectInfo info;
        info.pSource = &m_Source;
        info.pTarget = &m_Target;
        info.width = 10.0f;
        info.duration = duration;
        return info;
    }
    // The end point is a fixed position, the place where the target stands at set-up. At speed 400
    // the 1000 units take 2.5 seconds.
    LinearPathEffectInfo MakePath(float speed)
    {
        LinearPathEffectInfo info;
        info.definitionName = L"Projectile";
        info.pSource = &m_Source;
        info.pTarget = &m_Target;
        info.endPoint = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
        info.speed = speed;
        return info;
    }
    // By default the missile flies 300 straight at 100 a second, so three seconds, and may then
    // turn slowly for up to two.
    MissileEffectInfo MakeMissile()
    {
        MissileEffectInfo info;
        info.definitionName = L"Missile";
        info.pSource = &m_Source;
        info.pTarget = &m_Target;
        info.speed = 100.0f;
        info.startTurningDistance = 300.0f;
        info.slowTurnRate = 1.0f;
        info.maxSlowTurnTime = 2.0f;
        return info;
    }
    ShieldEffectInfo MakeShield()
    {
        ShieldEffectInfo info;
        info.pEntity = &m_Target;
        info.impactPoint = Vector3(10.0f, 0.0f, 0.0f);
        return info;
    }
    // A new effect in the pool, as its holder and its start see it; both null for another pool. A
    // trail starts at once whatever the delay.
    struct MadeEffect
    {
        EffectWithReference* pReference = nullptr;
        EffectWithStartDelay* pStart = nullptr;
    };
    MadeEffect Create(int pool, float startDelay)
    {
        // The one pointer is converted to two base classes, and the two results may be different
        // addresses, so each is kept from its own conversion. A null effect gives two nulls.
        const auto made = [](auto* pEffect) { return MadeEffect{pEffect, pEffect}; };
        switch (pool)
        {
            case EffectSystem::POOL_LINEAR_PATHS:
                return made(g_EffectSystem.CreateLinearPathEffect(MakePath(400.0f), startDelay));
            case EffectSystem::POOL_BEAMS:
                return made(g_EffectSystem.CreateBeamEffect(MakeBeam(1.0f), startDelay));
            case EffectSystem::POOL_SHIELDS:
                return made(g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, startDelay));
            case EffectSystem::POOL_MISSILES:
                return made(g_EffectSystem.CreateMissileEffect(MakeMissile(), startDelay));
            case EffectSystem::POOL_TRAILS:
                return made(g_EffectSystem.CreateTrailEffect(TrailEffectInfo{&m_Source}));
            default:
                return MadeEffect();
        }
    }
    // One frame: the effects advance by dt, then the render pass starts and releases.
    static void Frame(float dt)
    {
        // Update comes first so that an effect whose time runs out in this step is released by the
        // render pass of the same frame. A test that must look at a finished effect calls the two
        // halves itself.
        g_EffectSystem.Update(dt);
        g_EffectSystem.Render();
    }
    static int LiveCount(int pool) { return g_EffectSystem.GetPoolStatistics(pool).liveCount; }

    FakeEffectView m_View;
    // Declared before the entities that are built from it, so it also outlives them.
    EffectEntityDef m_Def;
    EffectEntity m_Source{m_Def};
    EffectEntity m_Target{m_Def};
    EffectEntity m_Other{m_Def};
};

// Each kind's pool, filled to its maximum and given one more: the oldest effect goes, its holder is
// told, and the counts say so.
TEST_F(EffectSystemTest, AFullPoolEvictsItsOldestEffectAndTellsItsHolder)
{
    struct Case
    {
        const char* name;
        int pool;
        int maximum;
    };
    const Case cases[] = {
        {"linear paths", EffectSystem::POOL_LINEAR_PATHS, 1000},
        {"beams", EffectSystem::POOL_BEAMS, 1000},
        {"shields", EffectSystem::POOL_SHIELDS, 1000},
        {"missiles", EffectSystem::POOL_MISSILES, 1000},
        {"trails", EffectSystem::POOL_TRAILS, 250},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_EffectSystem.Clear();
        // Eviction counts run on through clears and earlier tests, so only the difference from
        // this reading is checked.
        const EffectSystem::PoolStatistics before = g_EffectSystem.GetPoolStatistics(c.pool);
        std::vector<std::unique_ptr<EffectHolder>> holders;
        // The bound is inclusive: a pool of 1000 is asked for 1001 effects, and the last one
        // pushes out the effect of holders[0].
        for (int i = 0; i <= c.maximum; ++i)
        {
            EffectWithReference* const pEffect = Create(c.pool, 0.0f).pReference;
            ASSERT_NE(pEffect, nullptr);
            // Effects keep a pointer to their holder. Each holder is allocated on its own so that
            // its address stays the same when the vector grows.
            holders.push_back(std::make_unique<EffectHolder>());
            holders.back()->Hold(pEffect);
        }
        const EffectSystem::PoolStatistics after = g_EffectSystem.GetPoolStatistics(c.pool);
        EXPECT_EQ(after.liveCount, c.maximum);
        EXPECT_EQ(after.evictedCount - before.evictedCount, 1);
        EXPECT_EQ(after.highWaterMark, c.maximum);
        EXPECT_EQ(holders[0]->Get(), nullptr);
        EXPECT_EQ(holders[0]->releasedCount, 1);
        EXPECT_NE(holders[1]->Get(), nullptr);
        EXPECT_NE(holders.back()->Get(), nullptr);
        g_EffectSystem.Clear();
        // The evicted effect's holder must still stand at one notice, so the clear may not tell it
        // a second time, while the others get their first.
        for (const std::unique_ptr<EffectHolder>& holder : holders)
        {
            EXPECT_EQ(holder->Get(), nullptr);
            EXPECT_EQ(holder->releasedCount, 1);
        }
        // A clear keeps the counts of the run.
        EXPECT_EQ(g_EffectSystem.GetPoolStatistics(c.pool).liveCount, 0);
        EXPECT_EQ(g_EffectSystem.GetPoolStatistics(c.pool).highWaterMark, c.maximum);
        EXPECT_EQ(g_EffectSystem.GetPoolStatistics(c.pool).evictedCount, after.evictedCount);
    }
}

TEST_F(EffectSystemTest, WithoutACameraNothingIsMade)
{
    // Both entities stay in view, so the missing camera alone accounts for the nulls.
    m_View.cameraCount = 0;
    EXPECT_EQ(g_EffectSystem.CreateBeamEffect(MakeBeam(1.0f), 0.0f), nullptr);
    EXPECT_EQ(g_EffectSystem.CreateTrailEffect(TrailEffectInfo{&m_Source}), nullptr);
    EXPECT_EQ(g_EffectSystem.CreateLinearPathEffect(MakePath(400.0f), 0.0f), nullptr);
    EXPECT_EQ(g_EffectSystem.CreateMissileEffect(MakeMissile(), 0.0f), nullptr);
    EXPECT_EQ(g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, 0.0f), nullptr);
    for (int pool = 0; pool < EffectSystem::POOL_COUNT; ++pool)
    {
        EXPECT_EQ(LiveCount(pool), 0) << pool;
    }
}

TEST_F(EffectSystemTest, ShotsAndShieldHitsAreMadeOnlyWhenTheirEntitiesAreInView)
{
    // A shot is made with only its target in view and a missile with only its source. A shield hit
    // depends on the entity that is struck, here the target, so it is refused once only the source
    // is seen.
    m_View.inView = {&m_Target};
    EXPECT_NE(g_EffectSystem.CreateLinearPathEffect(MakePath(400.0f), 0.0f), nullptr);
    EXPECT_NE(g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, 0.0f), nullptr);
    m_View.inView = {&m_Source};
    EXPECT_NE(g_EffectSystem.CreateMissileEffect(MakeMissile(), 0.0f), nullptr);
    EXPECT_EQ(g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, 0.0f), nullptr);
    m_View.inView.clear();
    EXPECT_EQ(g_EffectSystem.CreateLinearPathEffect(MakePath(400.0f), 0.0f), nullptr);
    EXPECT_EQ(g_EffectSystem.CreateMissileEffect(MakeMissile(), 0.0f), nullptr);
    // A beam needs only a camera.
    EXPECT_NE(g_EffectSystem.CreateBeamEffect(MakeBeam(1.0f), 0.0f), nullptr);
}

TEST_F(EffectSystemTest, AnAttachedEffectOnAnEntityOutsideAGalaxyIsNeverMade)
{
    // The target is in view and a camera is active, so neither of those conditions explains the
    // null.
    const AttachedEffectInfo info(L"Hit", &m_Target, GalaxyPositionOffset(), GalaxyOrientation(), L"", 1);
    EXPECT_EQ(g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::WeaponHit, 0.0f), nullptr);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_ATTACHED_WEAPON_HIT), 0);
}

// An entity that leaves the galaxy for good takes its effects with it; one that only dies does not.
TEST_F(EffectSystemTest, OnlyAFinalRemovalReleasesTheEffectsOfAnEntity)
{
    EffectHolder beamHolder;
    EffectHolder shieldHolder;
    EffectHolder otherHolder;
    beamHolder.Hold(g_EffectSystem.CreateBeamEffect(MakeBeam(5.0f), 0.0f));
    shieldHolder.Hold(g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, 0.0f));
    BeamEffectInfo other = MakeBeam(5.0f);
    // This beam shares its source with the first but not its target, so it must survive the
    // removal of m_Target, which the first beam has as its target and the shield as its entity.
    other.pTarget = &m_Other;
    otherHolder.Hold(g_EffectSystem.CreateBeamEffect(other, 0.0f));

    g_EffectSystem.OnEntityRemoved(m_Target, false);
    EXPECT_NE(beamHolder.Get(), nullptr);
    EXPECT_NE(shieldHolder.Get(), nullptr);

    g_EffectSystem.OnEntityRemoved(m_Target, true);
    EXPECT_EQ(beamHolder.Get(), nullptr);
    EXPECT_EQ(shieldHolder.Get(), nullptr);
    EXPECT_NE(otherHolder.Get(), nullptr);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 1);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 0);
}

TEST_F(EffectSystemTest, AHolderThatLetGoIsNotToldAgain)
{
    EffectHolder holder;
    holder.Hold(g_EffectSystem.CreateBeamEffect(MakeBeam(5.0f), 0.0f));
    holder.LetGo();
    // The one notice comes from LetGo itself. The clear that follows still releases the beam, but
    // must find no holder to tell.
    EXPECT_EQ(holder.releasedCount, 1);
    g_EffectSystem.Clear();
    EXPECT_EQ(holder.releasedCount, 1);
}

// The hit waits for its shot: neither counted down nor started while the beam lives. The pass that
// releases the beam frees it, and as the shields' pool is visited after the beams' it starts in
// that same pass.
TEST_F(EffectSystemTest, AChildStartsOnceItsParentIsReleased)
{
    BeamEffect* const pBeam = g_EffectSystem.CreateBeamEffect(MakeBeam(0.5f), 0.0f);
    ShieldEffect* const pShield = g_EffectSystem.CreateShieldEffect(MakeShield(), pBeam, 0.0f);
    ASSERT_NE(pShield, nullptr);
    EXPECT_TRUE(pShield->HasParent());
    EffectHolder shieldHolder;
    shieldHolder.Hold(pShield);

    // A frame of 0 starts the beam without ageing it. The next 0.4 stays within its duration of
    // 0.5, and another 0.2 makes 0.6, which ends it.
    Frame(0.0f);
    EXPECT_TRUE(pBeam->IsStarted());
    EXPECT_FALSE(pShield->IsStarted());
    Frame(0.4f);
    EXPECT_FALSE(pShield->IsStarted());
    EXPECT_EQ(pShield->GetStartDelay(), 0.0f);
    // Past its duration the beam goes in this pass, and the shield starts.
    Frame(0.2f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 0);
    // Checked through the holder first, since the raw pointer may only be read while the shield is
    // still alive.
    ASSERT_EQ(shieldHolder.Get(), pShield);
    EXPECT_FALSE(pShield->HasParent());
    EXPECT_TRUE(pShield->IsStarted());
    EXPECT_EQ(pShield->GetTimeSinceStart(), 0.0f);
}

TEST_F(EffectSystemTest, ReleasingAParentLeavesItsChildrenAliveAndParentless)
{
    EffectHolder beamHolder;
    BeamEffect* const pBeam = g_EffectSystem.CreateBeamEffect(MakeBeam(1.0f), 0.0f);
    beamHolder.Hold(pBeam);
    EffectHolder holders[3];
    for (EffectHolder& holder : holders)
    {
        holder.Hold(g_EffectSystem.CreateShieldEffect(MakeShield(), pBeam, 0.0f));
    }
    EXPECT_EQ(pBeam->GetNumChildren(), 3);
    // Releasing a child takes it off its parent.
    g_EffectSystem.OnEntityRemoved(m_Other, true);
    // None of these effects involves m_Other, so its removal releases nothing and the count stays
    // at three.
    EXPECT_EQ(pBeam->GetNumChildren(), 3);

    // The source belongs to the beam alone, as the shields sit on the target, so this removal
    // releases the parent and none of its children.
    g_EffectSystem.OnEntityRemoved(m_Source, true);
    EXPECT_EQ(beamHolder.Get(), nullptr);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 3);
    for (EffectHolder& holder : holders)
    {
        ASSERT_NE(holder.Get(), nullptr);
        // The downcast is valid because each of these holders was given the result of
        // CreateShieldEffect.
        EXPECT_FALSE(static_cast<ShieldEffect*>(holder.Get())->HasParent());
    }
}

TEST_F(EffectSystemTest, ReleasingAChildTakesItOffItsParent)
{
    BeamEffectInfo info = MakeBeam(1.0f);
    // With m_Other as its target the beam has no tie to m_Target. Removing m_Target then releases
    // only the first shield, as the second sits on the source, and the count goes from 2 to 1.
    info.pTarget = &m_Other;
    BeamEffect* const pBeam = g_EffectSystem.CreateBeamEffect(info, 0.0f);
    g_EffectSystem.CreateShieldEffect(MakeShield(), pBeam, 0.0f);
    ShieldEffectInfo otherShield = MakeShield();
    otherShield.pEntity = &m_Source;
    g_EffectSystem.CreateShieldEffect(otherShield, pBeam, 0.0f);
    EXPECT_EQ(pBeam->GetNumChildren(), 2);
    g_EffectSystem.OnEntityRemoved(m_Target, true);
    EXPECT_EQ(pBeam->GetNumChildren(), 1);
}

TEST_F(EffectSystemTest, AnEffectWithoutADelayNeverStartsAndPausedFramesDoNotRunDelaysDown)
{
    ShieldEffect* const pDelayed = g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, 0.5f);
    // Frames of 0 stand for a paused game: render passes still run, but the delay must stay at
    // exactly 0.5.
    for (int i = 0; i < 10; ++i)
    {
        Frame(0.0f);
    }
    EXPECT_FALSE(pDelayed->IsStarted());
    EXPECT_EQ(pDelayed->GetStartDelay(), 0.5f);
    // The delay reaches 0 in this update and the same frame's render pass starts the shield, with
    // no time on its clock yet. Values such as 0.5 and 0.25 are exact in binary, so plain equality
    // is enough.
    Frame(0.5f);
    EXPECT_TRUE(pDelayed->IsStarted());
    EXPECT_EQ(pDelayed->GetTimeSinceStart(), 0.0f);
    Frame(0.25f);
    EXPECT_EQ(pDelayed->GetTimeSinceStart(), 0.25f);

    // Built outside the pool and given no delay. Its default is close to the largest float, and
    // taking 1000 from a number that size makes no practical difference, so it does not become
    // due.
    ShieldEffect neverSet;
    EXPECT_GT(neverSet.GetStartDelay(), 3.0e38f);
    neverSet.UpdateStartDelay(1000.0f);
    neverSet.CheckStart();
    EXPECT_FALSE(neverSet.IsStarted());
}

// A stop before the start means the effect will never start: the next render pass releases it and
// tells its holder, whether its delay has run out or not, while one that was not stopped waits on.
TEST_F(EffectSystemTest, AnEffectStoppedBeforeItsStartGoesAtTheNextRender)
{
    struct Case
    {
        const char* name;
        int pool;
        float startDelay;
    };
    const Case cases[] = {
        {"linear path, due", EffectSystem::POOL_LINEAR_PATHS, 0.0f},
        {"beam, due", EffectSystem::POOL_BEAMS, 0.0f},
        {"beam, waiting", EffectSystem::POOL_BEAMS, 2.0f},
        {"shield, due", EffectSystem::POOL_SHIELDS, 0.0f},
        {"shield, waiting", EffectSystem::POOL_SHIELDS, 2.0f},
        {"missile, waiting", EffectSystem::POOL_MISSILES, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_EffectSystem.Clear();
        EffectWithStartDelay* pStopped = nullptr;
        EffectWithStartDelay* pKept = nullptr;
        EffectHolder stoppedHolder;
        EffectHolder keptHolder;
        // Both effects are made alike, the stopped one first, so the stop request is the only
        // thing that sets them apart.
        for (EffectHolder* pHolder : {&stoppedHolder, &keptHolder})
        {
            const MadeEffect made = Create(c.pool, c.startDelay);
            ASSERT_NE(made.pStart, nullptr);
            pHolder->Hold(made.pReference);
            (pHolder == &stoppedHolder ? pStopped : pKept) = made.pStart;
        }
        // A stop request only marks the effect. It keeps its place in the pool, hence the live
        // count of 2, until the render pass releases it.
        pStopped->RequestStop();
        EXPECT_EQ(LiveCount(c.pool), 2);

        Frame(0.0f);
        EXPECT_EQ(stoppedHolder.Get(), nullptr);
        EXPECT_EQ(stoppedHolder.releasedCount, 1);
        ASSERT_NE(keptHolder.Get(), nullptr);
        EXPECT_EQ(keptHolder.releasedCount, 0);
        // Frame(0.0f) runs no delay down, so the kept effect starts only in the cases that had no
        // delay to begin with.
        EXPECT_EQ(pKept->IsStarted(), c.startDelay == 0.0f);
        EXPECT_EQ(LiveCount(c.pool), 1);
        g_EffectSystem.Clear();
    }
}

TEST_F(EffectSystemTest, AShieldHitGoesAfterThreeSeconds)
{
    ShieldEffect* const pShield = g_EffectSystem.CreateShieldEffect(MakeShield(), nullptr, 0.0f);
    Frame(0.0f);
    ASSERT_TRUE(pShield->IsStarted());
    // At exactly 3 seconds the shield is still alive, as it goes only once its time is above that.
    // The extra 0.01 takes it over.
    Frame(3.0f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 1);
    Frame(0.01f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 0);
}

// A beam of duration 0 is drawn at most once: it goes in the first pass whose time since its start
// is above 0.
TEST_F(EffectSystemTest, ABeamEndsOnceItsDurationHasPassed)
{
    g_EffectSystem.CreateBeamEffect(MakeBeam(0.0f), 0.0f);
    // This pass starts the beam at time 0, which is not above its duration of 0, so it is still
    // there to be drawn once.
    Frame(0.0f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 1);
    Frame(0.01f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 0);
}

TEST(BeamEffectTest, TheCoreFadesInOverTheFirstThirdAndOutOverTheLast)
{
    struct Case
    {
        float elapsed;
        float expected;
    };
    // With a duration of 3 each third lasts one second: 0.5 is halfway up the fade in, and 2.75
    // has 0.25 left of the fade out. Times past the end give 0, not a negative value.
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f},   {1.0f, 1.0f}, {1.5f, 1.0f},
                          {2.0f, 1.0f}, {2.75f, 0.25f}, {3.0f, 0.0f}, {4.0f, 0.0f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(BeamEffect::GetCoreEnvelope(c.elapsed, 3.0f), c.expected, 1e-5f) << c.elapsed;
    }
    // A duration of 0 has no thirds to divide by, and the result must be 0 and not an undefined
    // number.
    EXPECT_EQ(BeamEffect::GetCoreEnvelope(0.0f, 0.0f), 0.0f);
}

TEST(BeamEffectTest, TheGlowTextureRepeatsAlongTheBeamByItsShape)
{
    // 64 wide and 128 high: one repeat covers twice the width, 20 units of a beam 10 wide.
    EXPECT_FLOAT_EQ(BeamEffect::GetTextureRepeats(100.0f, 10.0f, 64, 128), 5.0f);
    // The other way round, one repeat covers half the width: 5 units of a beam 10 wide, so 20
    // repeats in 100. A square texture repeats once per width, 30 / 3 = 10.
    EXPECT_FLOAT_EQ(BeamEffect::GetTextureRepeats(100.0f, 10.0f, 128, 64), 20.0f);
    EXPECT_FLOAT_EQ(BeamEffect::GetTextureRepeats(30.0f, 3.0f, 32, 32), 10.0f);
}

// 1000 units at 400 a second in steps of a second: 400, 800, then the end point exactly.
TEST_F(EffectSystemTest, AShotFliesStraightToItsEndPointAndArrivesOnIt)
{
    LinearPathEffect* const pPath = g_EffectSystem.CreateLinearPathEffect(MakePath(400.0f), 0.0f);
    EffectHolder holder;
    holder.Hold(pPath);
    ShieldEffect* const pHit = g_EffectSystem.CreateShieldEffect(MakeShield(), pPath, 0.0f);
    Frame(0.0f);
    GalaxyBasis basis;
    ASSERT_TRUE(pPath->IsStarted());
    // The first update places the shot at its start and faces it along the path.
    Frame(1.0f);
    ASSERT_TRUE(pPath->GetBasis(basis));
    EXPECT_FLOAT_EQ(basis.position.SectorPosition.x, 0.0f);
    EXPECT_NEAR(basis.rotation.GetForward().x, 1.0f, 1e-5f);
    // The target moving away does not move the end point.
    m_View.PlaceAt(m_Target, Vector3(5000.0f, 0.0f, 0.0f));
    const float expected[] = {400.0f, 800.0f};
    for (float x : expected)
    {
        Frame(1.0f);
        ASSERT_TRUE(pPath->GetBasis(basis));
        EXPECT_FLOAT_EQ(basis.position.SectorPosition.x, x);
    }
    // Only the update is run here, because the render pass would release the finished shot before
    // it could be read. A full step would carry it from 800 to 1200, so the position of 1000 shows
    // that the flight is cut off at the end point.
    g_EffectSystem.Update(1.0f);
    EXPECT_TRUE(pPath->IsFinished());
    EXPECT_FLOAT_EQ(pPath->GetController().basis.position.SectorPosition.x, 1000.0f);
    g_EffectSystem.Render();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_FALSE(pHit->HasParent());
    // One more pass at no time, so the freed hit has had its chance to start whatever the order in
    // which the pools are visited.
    Frame(0.0f);
    EXPECT_TRUE(pHit->IsStarted());
}

TEST_F(EffectSystemTest, AShotWithoutATravelEffectArrivesAtOnceAndAPausedShotStandsStill)
{
    LinearPathEffectInfo unseen = MakePath(400.0f);
    unseen.definitionName = L"";
    EffectHolder unseenHolder;
    unseenHolder.Hold(g_EffectSystem.CreateLinearPathEffect(unseen, 0.0f));
    LinearPathEffect* const pPaused = g_EffectSystem.CreateLinearPathEffect(MakePath(400.0f), 0.0f);
    Frame(0.0f);
    ASSERT_NE(unseenHolder.Get(), nullptr);
    Frame(1.0f);
    // One second at 400 covers less than half the way, so this shot did not end by flying there.
    EXPECT_EQ(unseenHolder.Get(), nullptr);
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.0f);
    }
    GalaxyBasis basis;
    ASSERT_TRUE(pPaused->GetBasis(basis));
    // The first second only placed the shot at its start, and frames of 0 add no travel, so it has
    // not moved.
    EXPECT_FLOAT_EQ(basis.position.SectorPosition.x, 0.0f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_LINEAR_PATHS), 1);
}

TEST_F(EffectSystemTest, AMissileFliesItsPhasesAndFollowsItsTarget)
{
    struct Case
    {
        const char* name;
        float startTurningDistance;
        float maxSlowTurnTime;
        int phaseAfterLaunch;
        int phaseAfterSecondStep;
    };
    const Case cases[] = {
        // 300 straight at 100 a second: still straight after one step.
        {"straight first", 300.0f, 2.0f, MissileEffect::PHASE_STRAIGHT, MissileEffect::PHASE_STRAIGHT},
        // Within 0.1 of 0: no straight phase.
        {"turns at once", 0.05f, 2.0f, MissileEffect::PHASE_SLOW_TURN, MissileEffect::PHASE_SLOW_TURN},
        // No slow turn time: homing after the first slow-turn step that does not arrive.
        {"homes at once", 0.0f, 0.0f, MissileEffect::PHASE_SLOW_TURN, MissileEffect::PHASE_HOMING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_EffectSystem.Clear();
        m_View.PlaceAt(m_Target, Vector3(1000.0f, 0.0f, 0.0f));
        MissileEffectInfo info = MakeMissile();
        info.startTurningDistance = c.startTurningDistance;
        info.maxSlowTurnTime = c.maxSlowTurnTime;
        // Launched facing away from the target's side: along z.
        info.launchOrientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE, Vector3(0.0f, 0.0f, 1.0f));
        MissileEffect* const pMissile = g_EffectSystem.CreateMissileEffect(info, 0.0f);
        // The frame of 0 starts the missile, and each later frame is a step of one second. Two
        // steps at 100 a second cover at most 200, so a missile with 300 to fly straight is still
        // in that phase at both checks.
        Frame(0.0f);
        Frame(1.0f);
        EXPECT_EQ(pMissile->GetController().flightPhase, c.phaseAfterLaunch);
        Frame(1.0f);
        EXPECT_EQ(pMissile->GetController().flightPhase, c.phaseAfterSecondStep);
    }

    // A homing missile reaches where its target is now, not where it was.
    g_EffectSystem.Clear();
    MissileEffectInfo info = MakeMissile();
    info.startTurningDistance = 0.0f;
    info.maxSlowTurnTime = 0.0f;
    info.speed = 1000.0f;
    MissileEffect* const pMissile = g_EffectSystem.CreateMissileEffect(info, 0.0f);
    EffectHolder holder;
    holder.Hold(pMissile);
    Frame(0.0f);
    Frame(0.1f);
    m_View.PlaceAt(m_Target, Vector3(0.0f, 500.0f, 0.0f));
    // A step covers 100 units, so twenty are ample for a target about 500 away. The limit keeps a
    // missile that misses from looping for ever, and the holder is tested first because pMissile
    // may not be read after its release.
    for (int i = 0; i < 20 && holder.Get() != nullptr; ++i)
    {
        g_EffectSystem.Update(0.1f);
        if (pMissile->IsFinished())
        {
            EXPECT_FLOAT_EQ(pMissile->GetController().basis.position.SectorPosition.x, 0.0f);
            EXPECT_FLOAT_EQ(pMissile->GetController().basis.position.SectorPosition.y, 500.0f);
        }
        g_EffectSystem.Render();
    }
    // Without this check a missile that did not arrive would pass, since the position is only
    // compared once it has finished.
    EXPECT_EQ(holder.Get(), nullptr);
}

TEST(ShieldEffectTest, TheGlowFollowsTheShieldLeftAndFadesOverTheThirdSecond)
{
    struct Case
    {
        bool takesDamage;
        float shieldPoints;
        float maxShieldPoints;
        float time;
        float expected;
    };
    // The glow is the share of shield left, kept between 0.5 and 1, times a fade that falls from 1
    // at two seconds to 0 at three. For 80 of 100 at 2.5 seconds that is 0.8 * 0.5 = 0.4. A share
    // of 0.1 is lifted to 0.5, 150 of 100 is held at 1, a maximum of 0 gives the lower limit, and
    // an entity that takes no damage counts as full.
    const Case cases[] = {
        {true, 100.0f, 100.0f, 1.0f, 1.0f}, {true, 100.0f, 100.0f, 2.0f, 1.0f}, {true, 100.0f, 100.0f, 2.5f, 0.5f},
        {true, 100.0f, 100.0f, 3.0f, 0.0f}, {true, 10.0f, 100.0f, 1.0f, 0.5f},  {true, 80.0f, 100.0f, 2.5f, 0.4f},
        {true, 150.0f, 100.0f, 0.0f, 1.0f}, {true, 5.0f, 0.0f, 0.0f, 0.5f},     {false, 0.0f, 0.0f, 1.0f, 1.0f},
        {false, 0.0f, 0.0f, 2.75f, 0.25f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(ShieldEffect::GetShieldPercent(c.takesDamage, c.shieldPoints, c.maxShieldPoints, c.time),
                    c.expected, 1e-5f)
            << c.shieldPoints << "/" << c.maxShieldPoints << " at " << c.time;
    }
}

TEST(ShieldEffectTest, APlanetGlowsWiderThanAShip)
{
    float external = 0.0f;
    float internal = 0.0f;
    ShieldEffect::GetHitRadii(2000.0f, true, external, internal);
    EXPECT_FLOAT_EQ(external, 1000.0f);
    EXPECT_FLOAT_EQ(internal, 750.0f);
    // The radii of a ship do not grow in proportion to it: from 40 to 200, five times the size,
    // the external one only goes from 50 to 130 and the internal one from 26 to 50. A small ship's
    // external radius is larger than the ship itself.
    ShieldEffect::GetHitRadii(40.0f, false, external, internal);
    EXPECT_FLOAT_EQ(external, 50.0f);
    EXPECT_FLOAT_EQ(internal, 26.0f);
    ShieldEffect::GetHitRadii(200.0f, false, external, internal);
    EXPECT_FLOAT_EQ(external, 130.0f);
    EXPECT_FLOAT_EQ(internal, 50.0f);
}

class TrailEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trail definition is global, so it is saved here and put back in TearDown. The tests
        // fix a life time of 1 and a segment length of 20, so their numbers do not depend on the
        // definition's own values.
        m_SavedDef = GetExhaustTrailDef();
        GetMutableExhaustTrailDef().segmentLifeTime = 1.0f;
        GetMutableExhaustTrailDef().segmentMaxLength = 20.0f;
    }
    void TearDown() override { GetMutableExhaustTrailDef() = m_SavedDef; }

    static GalaxyPosition At(float x) { return GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f)); }

    ExhaustTrailDef m_SavedDef;
};

// The ring records a point only once it moved farther than the segment length, forgets what is
// older than the life time, and keeps at most its capacity.
TEST_F(TrailEffectTest, PositionsAreRecordedBySpacingAndForgottenByAge)
{
    ExhaustTrailEffect::TrailEffect trail;
    trail.Init(TrailEffectInfo{nullptr}, 0.0f);
    struct Step
    {
        float x;
        float time;
        int expectedCount;
        float expectedOldest;
    };
    // The move to 15 is under 20 from the last point and is not recorded, while 25, 50 and 80 are.
    // At 1.05 the point from time 0 is too old, leaving 25, 50 and 80. At 1.6 those from 0.2 and
    // 0.5 have gone too, and 80, recorded at 1.05, remains.
    const Step steps[] = {
        {0.0f, 0.0f, 1, 0.0f},    {15.0f, 0.1f, 1, 0.0f},  {25.0f, 0.2f, 2, 0.0f}, {50.0f, 0.5f, 3, 0.0f},
        {80.0f, 1.05f, 3, 25.0f}, {80.0f, 1.6f, 1, 80.0f}, {80.0f, 3.0f, 0, 0.0f},
    };
    for (const Step& step : steps)
    {
        trail.RemoveExpired(step.time);
        // The last step adds nothing: an empty ring records whatever point it is given, and the
        // trail could then not be finished.
        if (step.expectedCount > 0)
        {
            trail.AddPosition(At(step.x), step.time, 20);
        }
        ASSERT_EQ(trail.GetSegments().Size(), step.expectedCount) << step.time;
        if (step.expectedCount > 0)
        {
            EXPECT_FLOAT_EQ(trail.GetSegments()[0].position.SectorPosition.x, step.expectedOldest) << step.time;
        }
    }
    EXPECT_TRUE(trail.IsFinished());

    // Half the detail holds ten positions, and the change empties the ring once.
    trail.AddPosition(At(0.0f), 0.0f, 20);
    trail.AddPosition(At(100.0f), 0.0f, 10);
    EXPECT_EQ(trail.GetSegments().Size(), 1);
    // With 100 already there, this makes fifteen points from 100 to 1500. A ring of ten keeps the
    // newest, so the oldest left is 600.
    for (int i = 2; i <= 15; ++i)
    {
        trail.AddPosition(At(100.0f * static_cast<float>(i)), 0.0f, 10);
    }
    EXPECT_EQ(trail.GetSegments().Size(), 10);
    EXPECT_FLOAT_EQ(trail.GetSegments()[0].position.SectorPosition.x, 600.0f);
}

// Three positions make two quads that share their edge and fade toward the tail: the first is
// clear at both edges.
TEST_F(TrailEffectTest, TheRibbonIsSeamlessAndFadesTowardItsTail)
{
    ExhaustTrailEffect::TrailEffect trail;
    trail.Init(TrailEffectInfo{nullptr}, 0.0f);
    trail.AddPosition(At(0.0f), 0.0f, 20);
    trail.AddPosition(At(100.0f), 0.0f, 20);
    trail.AddPosition(At(200.0f), 0.0f, 20);
    // Seen from above: the ribbon lies across z.
    const GalaxyPosition camera(0, 0, 0, Vector3(100.0f, 1000.0f, 0.0f));
    // The caller supplies the array, sized for the longest trail, and BuildQuads returns how many
    // entries it filled.
    ExhaustTrailEffect::TrailEffect::Quad quads[ExhaustTrailEffect::MAX_SEGMENTS];
    const int count = trail.BuildQuads(camera, Color(1.0f, 1.0f, 1.0f, 0.9f), 8.0f, quads);
    ASSERT_EQ(count, 2);
    EXPECT_FLOAT_EQ(quads[0].newerColor.a, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].olderColor.a, 0.0f);
    // The newest edge gets a third of the 0.9 asked for. Quads run from the tail forward, so
    // quads[1] is the newer of the two.
    EXPECT_FLOAT_EQ(quads[1].newerColor.a, 0.3f);
    EXPECT_FLOAT_EQ(quads[1].olderColor.a, 0.0f);
    for (int corner = 0; corner < 2; ++corner)
    {
        // Corners 0 and 1 are a quad's newer edge and 3 and 2 its older one, going round the quad.
        // The older edge of quads[1] must therefore match the newer edge of quads[0], or a gap
        // would show.
        EXPECT_FLOAT_EQ(quads[1].corners[3 - corner].x, quads[0].corners[corner].x);
        EXPECT_FLOAT_EQ(quads[1].corners[3 - corner].z, quads[0].corners[corner].z);
    }
    // Eight wide across the ribbon, at the newest point 100 to the camera's right.
    EXPECT_FLOAT_EQ(quads[1].corners[0].x, 100.0f);
    EXPECT_NEAR(Math::Abs(quads[1].corners[0].z - quads[1].corners[1].z), 8.0f, 1e-4f);

    // Two positions at one place draw nothing between them.
    ExhaustTrailEffect::TrailEffect still;
    still.Init(TrailEffectInfo{nullptr}, 0.0f);
    // A single position has no neighbour to make a quad with, so the count is 0.
    still.AddPosition(At(0.0f), 0.0f, 20);
    EXPECT_EQ(still.BuildQuads(camera, Color(1.0f, 1.0f, 1.0f, 1.0f), 8.0f, quads), 0);
}

class WeaponBurstTest : public EffectSystemTest
{
protected:
    void SetUp() override
    {
        EffectSystemTest::SetUp();
        WeaponEffectPresentation::SetPresenter(&m_Spawner);
        m_Def.burstCount = 3;
        m_Def.burstDelay = 0.25f;
        m_Def.beamWidth = 6.0f;
        m_Def.missileTravelEffectName = L"MissileTrail";
        m_Def.projectileTravelEffectName = L"Bolt";
    }
    void TearDown() override
    {
        // The presenter is global and points at m_Spawner, so it is taken away before that member
        // is destroyed.
        WeaponEffectPresentation::SetPresenter(nullptr);
        EffectSystemTest::TearDown();
    }

    WeaponFireInfo MakeFire(WeaponType::Enum type)
    {
        // The fire info points at the shared m_Def and does not hold a type of its own. A later
        // MakeFire with another type therefore changes what an earlier info says, so each one is
        // spent before the next is made.
        m_Def.weaponType = type;
        WeaponFireInfo fire;
        fire.pEffectsDef = &m_Def;
        fire.pSource = &m_Source;
        fire.pTarget = &m_Target;
        fire.hitsShields = true;
        fire.startTime = 0.5f;
        fire.travelTime = 2.0f;
        fire.beamDuration = 1.5f;
        return fire;
    }

    // Hides the entity definition of the same name in the base fixture, so in this class m_Def
    // means the weapon's effects.
    WeaponEffectsDef m_Def;
    WeaponEffectSpawner m_Spawner;
};

// A beam burst of three shots: three beams, each at its shot's time, all to the one impact point;
// one shield hit, as shield hits come at most every two seconds.
TEST_F(WeaponBurstTest, ABeamBurstShowsABeamPerShotAndOneShieldHit)
{
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Beam));
    ASSERT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 3);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 1);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_LINEAR_PATHS), 0);
    // 0.5 s in, the first beam starts; a quarter later the second.
    Frame(0.0f);
    Frame(0.5f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 3);
    // The shots are due at 0.5, 0.75 and 1.0, and this frame ends at 2.1. The first beam is then
    // 1.6 old, past its 1.5, while the others stand at 1.35 and 1.1. Half a second later they are
    // at 1.85 and 1.6, so both are over.
    Frame(1.6f);
    // The first ended (1.5 s), the others run.
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 2);
    Frame(0.5f);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 0);
}

// Projectiles carry their hits: the shield hit waits for the first bolt to land.
TEST_F(WeaponBurstTest, AProjectileBurstCarriesItsShieldHit)
{
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Projectile));
    EXPECT_EQ(LiveCount(EffectSystem::POOL_LINEAR_PATHS), 3);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 1);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_BEAMS), 0);
    // The bolts land when the damage does, give or take a frame: 0.5 s to start, 2 s to fly.
    for (int i = 0; i < 240; ++i)
    {
        Frame(0.01f);
    }
    // After 2.4 seconds no bolt has landed, as the first is due at 0.5 + 2 = 2.5. Twenty more
    // frames reach 2.6, past the first landing and short of the second at 2.75.
    EXPECT_EQ(LiveCount(EffectSystem::POOL_LINEAR_PATHS), 3);
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.01f);
    }
    EXPECT_EQ(LiveCount(EffectSystem::POOL_LINEAR_PATHS), 2);
    EXPECT_EQ(LiveCount(EffectSystem::POOL_SHIELDS), 1);
}

TEST_F(WeaponBurstTest, NothingIsShownWithoutAPresenterACameraOrASightOfTheShot)
{
    WeaponEffectPresentation::SetPresenter(nullptr);
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Beam));
    WeaponEffectPresentation::SetPresenter(&m_Spawner);
    m_View.inView.clear();
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Projectile));
    // The effect system itself would make a beam with nobody in view, so it is the spawner that
    // has to hold this one back.
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Beam));
    m_View.cameraCount = 0;
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Missile));
    for (int pool = 0; pool < EffectSystem::POOL_COUNT; ++pool)
    {
        EXPECT_EQ(LiveCount(pool), 0) << pool;
    }
    // Missiles are shown whoever sees them: their flight may come into view.
    m_View.cameraCount = 1;
    // The source is brought back into view because CreateMissileEffect refuses a missile when
    // neither of its ends is seen.
    m_View.inView = {&m_Source};
    WeaponEffects::SpawnBurst(MakeFire(WeaponType::Missile));
    EXPECT_EQ(LiveCount(EffectSystem::POOL_MISSILES), 3);
}

} // namespace
} // namespace Yarv
