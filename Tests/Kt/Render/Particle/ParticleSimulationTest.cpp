/*
 * Exercises particle emission, affectors, whole simulations, the pooled simulation system and its
 * statistics, by comparing results with hand-worked numbers. Emission and simulation tests build a
 * one-emitter definition, hand it with a test controller and test pools to a simulation, step it
 * with Update and read the emitter's particle list after the steps. Affector tests skip the
 * simulation and call Affect on a single particle from a shared fixture. System tests use the real
 * pools: time is gathered with AccumulateTime and spent by Update. Pools, controllers and
 * definitions must outlive the simulations that use them, so they are declared first.
 */
#include "Kt/Render/Particle/ParticleSimulation.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Yarv
{
namespace
{

// Particles from the heap, and a record of the lists the renderer would have been given.
class TestPools : public ParticleSimulationPools
{
public:
    // Fails the test if a particle was not given back. The simulation has to be destroyed before
    // its pools, or its living particles would still be counted here.
    ~TestPools() override { EXPECT_EQ(m_InUse, 0); }

    Particle* TakeParticle() override
    {
        // At capacity the caller gets null and the refusal is counted; m_InUse stays as it is, so
        // the balance checked in the destructor still holds.
        if (m_InUse >= m_Capacity)
        {
            ++m_Failures;
            return nullptr;
        }
        ++m_InUse;
        return new Particle();
    }
    void GiveBackParticle(Particle* pParticle) override
    {
        --m_InUse;
        delete pParticle;
    }
    // A running balance rather than a total: it drops again when a list is unregistered.
    void RegisterEmitterParticles(EmitterParticles&) override { ++m_Registered; }
    void UnregisterEmitterParticles(EmitterParticles&) override { --m_Registered; }
    RandomStream& GetRandomStream() override { return m_Stream; }

    // Far above what the tests using this class ask for, so their counts come from the emitter's
    // rate and not from the pool's limit.
    int m_Capacity = 100000;
    int m_InUse = 0;
    int m_Failures = 0;
    int m_Registered = 0;
    RandomStream m_Stream;
};

class TestController : public ParticleSimulationController
{
public:
    // The basis is written even when the result is false, so a caller has to go by the result and
    // not by the contents of basis.
    bool GetBasis(GalaxyBasis& basis) const override
    {
        basis = m_Basis;
        return m_HasBasis;
    }
    float GetInterpolation() const override { return m_Interpolation; }

    bool m_HasBasis = true;
    float m_Interpolation = 1.0f;
    GalaxyBasis m_Basis;
};

// One point emitter that sends every particle straight ahead and never ends by itself.
std::unique_ptr<ParticleSimulationDefinition> MakeDefinition(float emitRate, float particleLife = 100.0f)
{
    auto pDefinition = std::make_unique<ParticleSimulationDefinition>();
    // With the flag true the life of 0 does not end the simulation. Passing false makes the second
    // value count, as AFiniteSimulationEndsAfterItsLife does.
    pDefinition->SetLifeTime(true, 0.0f);
    ParticleEmitter* const pEmitter = pDefinition->CreateEmitter(ParticleEmitterType::Point);
    pEmitter->m_EmitRate = emitRate;
    // The default of 100 seconds outlasts the runs in these tests, so a particle count does not
    // fall through ageing unless a test asks for a shorter life.
    pEmitter->m_ParticleLifeTime = particleLife;
    // The cast is valid because the emitter was created as a Point just above. Without variance
    // the motion is along z alone, so travelled distance can be read from one coordinate.
    static_cast<ParticleEmitter_Point*>(pEmitter)->m_AngleVariance = 0.0f;
    return pDefinition;
}

// The particles each step of the given length adds to a new simulation of the definition.
std::vector<int> EmittedPerStep(ParticleSimulationDefinition& definition, float dt, int steps,
                                TestController* pController = nullptr)
{
    TestPools pools;
    TestController ownController;
    TestController& controller = pController != nullptr ? *pController : ownController;
    std::vector<int> result;
    {
        // The inner block ends the simulation while pools and controller still exist, so its
        // particles are back before the pools check their balance.
        ParticleSimulation simulation(definition, controller, pools);
        int before = 0;
        for (int i = 0; i < steps; ++i)
        {
            bool isFinished = false;
            simulation.Update(dt, isFinished);
            // emittedCount is a total since the start, so the step's share is the difference from
            // the previous total: totals of 1, 2, 2, 3 give 1, 1, 0, 1.
            const int emitted = simulation.GetEmitterParticles(0).emittedCount;
            result.push_back(emitted - before);
            before = emitted;
        }
    }
    return result;
}

TEST(ParticleEmitterTest, EmitsTheFirstParticleAtOnceThenAtTheSteadyRate)
{
    struct Case
    {
        float rate;
        bool isCountFinite;
        int maxCount;
        float startTime;
        float dt;
        int steps;
        std::vector<int> expected;
    };
    // The last row shows that the immediate particle is not an extra: one second at 4 a second
    // gives 4 in the first step, not 5. In the first row only 0.5 is owed after the first step,
    // and one particle comes all the same.
    const Case cases[] = {
        // One at once, then one every half second without a remainder carried between steps.
        {2.0f, false, 0, 0.0f, 0.25f, 8, {1, 1, 0, 1, 0, 1, 0, 1}},
        {0.0f, false, 0, 0.0f, 0.25f, 4, {0, 0, 0, 0}},
        // A finite count is never exceeded however long the steps: 2.5 owed, then 0.5 + 2.5.
        {10.0f, true, 5, 0.0f, 0.25f, 4, {2, 3, 0, 0}},
        // Nothing before the start time; its first step emits at once, the next one what is owed.
        {1.0f, false, 0, 2.0f, 0.5f, 8, {0, 0, 0, 0, 1, 1, 0, 1}},
        {4.0f, false, 0, 0.0f, 1.0f, 3, {4, 4, 4}},
    };
    for (const Case& c : cases)
    {
        auto pDefinition = MakeDefinition(c.rate);
        ParticleEmitter* const pEmitter = pDefinition->GetEmitter(0);
        // The table's flag is the inverse of the member. Rows without a finite count carry a
        // maxCount of 0, which has no effect while the count is infinite.
        pEmitter->m_HasInfiniteEmitCount = !c.isCountFinite;
        pEmitter->m_MaxEmitCount = c.maxCount;
        pEmitter->m_StartTime = c.startTime;
        EXPECT_EQ(EmittedPerStep(*pDefinition, c.dt, c.steps), c.expected) << "rate " << c.rate;
    }
}

// The end of the life is inclusive: active at 1.0, inactive at 1.01. With steps of 0.5 s the third
// one begins at exactly 1.0 and still emits its 2; the fourth begins at 1.5 and emits nothing.
TEST(ParticleEmitterTest, AFiniteEmitterStopsAfterItsLife)
{
    auto pDefinition = MakeDefinition(4.0f);
    ParticleEmitter* const pEmitter = pDefinition->GetEmitter(0);
    pEmitter->m_HasInfiniteLifeTime = false;
    pEmitter->m_TotalLifeTime = 1.0f;
    EXPECT_TRUE(pEmitter->IsActiveAt(0, 1.0f));
    EXPECT_FALSE(pEmitter->IsActiveAt(0, 1.01f));
    EXPECT_EQ(EmittedPerStep(*pDefinition, 0.5f, 4), (std::vector<int>{2, 2, 2, 0}));
}

TEST(ParticleEmitterTest, ShapesPlaceParticlesOnTheirSurfaces)
{
    RandomStream stream;
    ParticleSimulationDefinition definition;
    auto* const pSphere = static_cast<ParticleEmitter_Sphere*>(definition.CreateEmitter(ParticleEmitterType::Sphere));
    pSphere->m_ScaleStartSpeedsByRadius = true;
    // Equal minimum and maximum leave the random draw a single possible result, so the speed can
    // be checked exactly.
    pSphere->m_ParticleMinStartLinearSpeed = 5.0f;
    pSphere->m_ParticleMaxStartLinearSpeed = 5.0f;
    pSphere->m_AreParticlesAttached = false;
    auto* const pRing = static_cast<ParticleEmitter_Ring*>(definition.CreateEmitter(ParticleEmitterType::Ring));
    pRing->m_IsSpawnAngleRandom = false;
    // Eight particles share the sweep from 0 to 2 radians, 0.25 apart, and the index wraps after
    // them. Index 4 lies at 2 * 4 / 8 = 1 radian, while 8 and 16 are back at 0.
    pRing->m_NonRandomSpawnLoopEmittedParticleCount = 8;
    pRing->m_SpawnAngleStart = 0.0f;
    pRing->m_SpawnAngleStop = 2.0f;
    auto* const pPoint = static_cast<ParticleEmitter_Point*>(definition.CreateEmitter(ParticleEmitterType::Point));
    pPoint->m_AngleVariance = 0.0f;
    pPoint->m_ParticleMinStartLinearSpeed = 3.0f;
    pPoint->m_ParticleMaxStartLinearSpeed = 3.0f;

    GalaxyBasis frame;
    frame.position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 200.0f, 300.0f));
    // Moving and turning the frame makes the sphere's results depend on it. Length and dot product
    // do not change under rotation, so the checks need not undo the turn.
    frame.rotation = Matrix33::CreateRotationAboutAxis(Vector3(0.0f, 1.0f, 0.0f), 0.7f);
    int counter = 0;
    for (int i = 0; i < 20; ++i)
    {
        Particle particle;
        pSphere->InitParticle(particle, nullptr, frame, i, counter, stream);
        // The offset runs from the frame's position to the particle, so a positive dot product
        // with the velocity means outward. The radius of 10 is not set in this test; it is the
        // shape's default.
        const Vector3 offset = GalaxyPosition::Difference(frame.position, particle.position);
        EXPECT_NEAR(offset.GetLength(), 10.0f, 1e-3f);
        // Equal radii give a scale of 1: the speed is the drawn one, outward.
        EXPECT_NEAR(particle.velocity.GetLength(), 5.0f, 1e-3f);
        EXPECT_GT(Vector3::GetDot(particle.velocity, offset), 0.0f);
    }
    // Stepped angles: the 1st, 9th and 17th particle at the start angle, the 5th half-way.
    const GalaxyBasis origin;
    std::vector<Vector3> ringPoints;
    // Seventeen particles cover two full loops of eight and the first of the third, so the wrap is
    // seen twice.
    for (int n = 0; n < 17; ++n)
    {
        Particle particle;
        pRing->InitParticle(particle, nullptr, origin, n, counter, stream);
        ringPoints.push_back(particle.position.SectorPosition);
    }
    EXPECT_NEAR(ringPoints[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(ringPoints[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(ringPoints[8].x, 10.0f, 1e-4f);
    EXPECT_NEAR(ringPoints[16].x, 10.0f, 1e-4f);
    EXPECT_NEAR(ringPoints[4].x, 10.0f * std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(ringPoints[4].y, 10.0f * std::sin(1.0f), 1e-4f);
    // No variance: straight along the emitter's forward axis in the simulation's frame.
    Particle straight;
    pPoint->InitParticle(straight, nullptr, origin, 0, counter, stream);
    EXPECT_NEAR(straight.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(straight.velocity.y, 0.0f, 1e-5f);
    EXPECT_NEAR(straight.velocity.z, 3.0f, 1e-5f);
}

// One particle of the given age and life, made by an emitter whose start alpha is 0.5.
struct AffectorFixture
{
    AffectorFixture()
    {
        pEmitter = definition.CreateEmitter(ParticleEmitterType::Point);
        // The affectors below that write alpha scale it by this value, which is why their expected
        // alphas peak at 0.5 rather than 1.
        pEmitter->m_ParticleStartColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
    }

    // Resets and returns the one particle of the fixture, so references from earlier calls point
    // at the same object. Finish checking a particle before calling this again, or its values are
    // gone.
    Particle& Make(float age, float life)
    {
        particle = Particle();
        particle.age = age;
        particle.lifeTime = life;
        particle.pEmitter = pEmitter;
        return particle;
    }

    ParticleSimulationDefinition definition;
    ParticleEmitter* pEmitter = nullptr;
    Particle particle;
    GalaxyBasis frame;
    RandomStream stream;
};

// The transition period is left at its default of one second each way, so age 1 shows the end
// colour and age 2 the start again. At 2.25 a quarter of the way is done: red 0.75, blue 0.25, and
// alpha 0.75 times the emitter's 0.5, which is 0.375.
TEST(ParticleAffectorTest, ColorOscillatorPingPongsBetweenItsColours)
{
    AffectorFixture f;
    ParticleAffector_ColorOscillator affector(&f.definition);
    affector.m_StartColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    affector.m_EndColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
    affector.m_StartAlpha = 1.0f;
    affector.m_EndAlpha = 0.0f;
    const struct
    {
        float age;
        float red;
        float blue;
        float alpha;
    } rows[] = {{0.0f, 1.0f, 0.0f, 0.5f},  {0.5f, 0.5f, 0.5f, 0.25f}, {1.0f, 0.0f, 1.0f, 0.0f},
                {1.5f, 0.5f, 0.5f, 0.25f}, {2.0f, 1.0f, 0.0f, 0.5f},  {2.25f, 0.75f, 0.25f, 0.375f}};
    for (const auto& row : rows)
    {
        Particle& p = f.Make(row.age, 10.0f);
        affector.Affect(&p, f.frame, 0.05f, 0.0f, nullptr, f.stream);
        EXPECT_FLOAT_EQ(p.color.r, row.red) << row.age;
        EXPECT_FLOAT_EQ(p.color.b, row.blue) << row.age;
        EXPECT_FLOAT_EQ(p.color.a, row.alpha) << row.age;
    }
}

TEST(ParticleAffectorTest, FadeAndSizeCurvesFollowTheAge)
{
    AffectorFixture f;
    ParticleAffector_Fade fadeOut(&f.definition);
    fadeOut.m_FadeOutTime = 1.0f;
    ParticleAffector_Fade fadeIn(&f.definition);
    // Fading out is on by default. Left on, it would also pull the fade-in column down near the
    // end of the life, where 0.9 is expected.
    fadeIn.m_DoFadeOut = false;
    fadeIn.m_DoFadeIn = true;
    fadeIn.m_FadeInTime = 0.5f;
    ParticleAffector_SizeOscillator size(&f.definition);
    size.m_TransitionPeriod = 2.0f;
    // Outside its fade an affector leaves alpha alone; inside, it sets a share of the start alpha
    // 0.5. At age 2.5 of 3 half the fade-out second remains, giving 0.25; at 0.25 half the fade-in
    // is done, also 0.25. Width climbs from 1 to 3 over the 2 second period and then comes back,
    // so age 2.5 gives 2.5.
    const struct
    {
        float age;
        float fadedOut;
        float fadedIn;
        float width;
    } rows[] = {
        // Untouched (the start alpha 0.9 below stays) until a second before the end of a life of 3.
        {0.0f, 0.9f, 0.0f, 1.0f},  {0.25f, 0.9f, 0.25f, 1.25f}, {2.0f, 0.5f, 0.9f, 3.0f},
        {2.5f, 0.25f, 0.9f, 2.5f}, {3.0f, 0.0f, 0.9f, 2.0f},
    };
    for (const auto& row : rows)
    {
        Particle& p = f.Make(row.age, 3.0f);
        p.color.a = 0.9f;
        fadeOut.Affect(&p, f.frame, 0.05f, 0.0f, nullptr, f.stream);
        EXPECT_FLOAT_EQ(p.color.a, row.fadedOut) << row.age;
        // Both fades write the same alpha, so it is put back before the second one; otherwise that
        // one would start from the first one's result.
        p.color.a = 0.9f;
        fadeIn.Affect(&p, f.frame, 0.05f, 0.0f, nullptr, f.stream);
        EXPECT_FLOAT_EQ(p.color.a, row.fadedIn) << row.age;
        size.Affect(&p, f.frame, 0.05f, 0.0f, nullptr, f.stream);
        EXPECT_FLOAT_EQ(p.width, row.width) << row.age;
    }
}

// At age 2 of 2 with a fade time of 0, remaining time over fade time would be 0 / 0. A NaN
// compares unequal to everything, so the equality check would fail on it.
TEST(ParticleAffectorTest, AFadeOutOfNoTimeGivesNoNotANumber)
{
    AffectorFixture f;
    ParticleAffector_Fade fade(&f.definition);
    fade.m_FadeOutTime = 0.0f;
    Particle& p = f.Make(2.0f, 2.0f);
    fade.Affect(&p, f.frame, 0.05f, 0.0f, nullptr, f.stream);
    EXPECT_EQ(p.color.a, 0.0f);
}

TEST(ParticleAffectorTest, ThresholdsAndLifeChooseWhenAndWhatIsAffected)
{
    AffectorFixture f;
    ParticleAffector_LinearInflate affector(&f.definition);
    affector.m_StartTime = 1.0f;
    affector.m_HasInfiniteLifeTime = false;
    affector.m_TotalLifeTime = 2.0f;
    // The active window includes its start and excludes its end: start 1 plus life 2 gives 1 up to
    // but not including 3. This differs from an emitter's life, whose end is included.
    EXPECT_FALSE(affector.IsActiveAt(0.99f));
    EXPECT_TRUE(affector.IsActiveAt(1.0f));
    EXPECT_TRUE(affector.IsActiveAt(2.99f));
    EXPECT_FALSE(affector.IsActiveAt(3.0f));
    // Time 2 is inside the window, so the false result comes from the switch alone.
    affector.m_Enabled = false;
    EXPECT_FALSE(affector.IsActiveAt(2.0f));

    // The young limit accepts ages below 0.5 and the old limit ages above it, so exactly 0.5 fails
    // either one. With both in use both must hold: 0.7 passes the old limit but fails the young
    // one. With neither, age does not matter.
    const struct
    {
        bool young;
        bool old;
        float age;
        bool expected;
    } rows[] = {{true, false, 0.49f, true}, {true, false, 0.5f, false}, {false, true, 0.5f, false},
                {false, true, 0.51f, true}, {true, true, 0.7f, false},  {false, false, 9.0f, true}};
    affector.m_YoungParticleAffectThreshold = 0.5f;
    affector.m_OldParticleAffectThreshold = 0.5f;
    for (const auto& row : rows)
    {
        affector.m_UseYoungParticleAffectThreshold = row.young;
        affector.m_UseOldParticleAffectThreshold = row.old;
        EXPECT_EQ(affector.ShouldAffectParticle(f.Make(row.age, 10.0f)), row.expected) << row.age;
    }
}

TEST(ParticleAffectorTest, ForcesAndSizesChangeParticlesByTheirFormulas)
{
    AffectorFixture f;
    // Negative rates shrink to 0 and stay there.
    ParticleAffector_LinearInflate shrink(&f.definition);
    shrink.m_WidthInflateRate = -4.0f;
    shrink.m_HeightInflateRate = -1.0f;
    Particle& p = f.Make(0.0f, 10.0f);
    p.width = 1.0f;
    p.height = 1.0f;
    // Rates are per second: 1 - 4 * 0.25 = 0 for the width and 1 - 1 * 0.25 = 0.75 for the height.
    shrink.Affect(&p, f.frame, 0.25f, 0.0f, nullptr, f.stream);
    EXPECT_FLOAT_EQ(p.width, 0.0f);
    EXPECT_FLOAT_EQ(p.height, 0.75f);

    // Drag: F = 2 * |v|^2 = 18 against v = (3, 0, 0); a gains -18 * 0.5 / mass 2.
    ParticleAffector_Drag drag(&f.definition);
    drag.m_DragCoefficient = 2.0f;
    Particle& moving = f.Make(0.0f, 10.0f);
    moving.mass = 2.0f;
    moving.velocity = Vector3(3.0f, 0.0f, 0.0f);
    drag.Affect(&moving, f.frame, 0.5f, 0.0f, nullptr, f.stream);
    EXPECT_FLOAT_EQ(moving.m_LinearAcceleration.x, -4.5f);
    // Slower than about 0.032 units a second: untouched.
    Particle& slow = f.Make(0.0f, 10.0f);
    slow.velocity = Vector3(0.03f, 0.0f, 0.0f);
    drag.Affect(&slow, f.frame, 0.5f, 0.0f, nullptr, f.stream);
    EXPECT_EQ(slow.m_LinearAcceleration.x, 0.0f);

    // The bounded force takes the controller's interpolation: 2 + (6 - 2) * 0.25 = 3.
    TestController controller;
    controller.m_Interpolation = 0.25f;
    ParticleAffector_LinearForceInDirection push(&f.definition);
    push.m_MinForce = 2.0f;
    push.m_MaxForce = 6.0f;
    push.m_Direction = Vector3(0.0f, 1.0f, 0.0f);
    Particle& pushed = f.Make(0.0f, 10.0f);
    // The only affector here that is given a controller, since its force lies between two bounds
    // chosen by the interpolation. Force 3 over 0.5 s at the default mass gives 1.5.
    push.Affect(&pushed, f.frame, 0.5f, 0.0f, &controller, f.stream);
    EXPECT_FLOAT_EQ(pushed.m_LinearAcceleration.y, 1.5f);
    // Step turns the gathered acceleration into velocity, 1.5 * 0.5 = 0.75, and then clears it.
    // Forces therefore have to be applied again before each step.
    pushed.Step(0.5f);
    EXPECT_FLOAT_EQ(pushed.velocity.y, 0.75f);
    EXPECT_EQ(pushed.m_LinearAcceleration.y, 0.0f);

    // A kill distance of 0 kills nothing; 1 kills what lies closer than 1.
    ParticleAffector_KillParticlesNearPoint kill(&f.definition);
    kill.m_Distance = 0.0f;
    Particle& near = f.Make(0.0f, 10.0f);
    kill.Affect(&near, f.frame, 0.5f, 0.0f, nullptr, f.stream);
    EXPECT_FALSE(near.isDead);
    kill.m_Distance = 1.0f;
    near.position = GalaxyPosition(0, 0, 0, Vector3(0.5f, 0.0f, 0.0f));
    kill.Affect(&near, f.frame, 0.5f, 0.0f, nullptr, f.stream);
    // Affect marks the particle and does not free it, so the fixture's particle can still be read
    // here.
    EXPECT_TRUE(near.isDead);
}

TEST(ParticleAffectorTest, AttachmentFollowsEmitterNamesAndRenames)
{
    ParticleSimulationDefinition definition;
    ParticleEmitter* const pFirst = definition.CreateEmitter(ParticleEmitterType::Point);
    pFirst->SetName(L"Flash");
    ParticleEmitter* const pSecond = definition.CreateEmitter(ParticleEmitterType::Sphere);
    pSecond->SetName(L"Sparks");
    ParticleAffector* const pAffector = definition.CreateAffector(ParticleAffectorType::Fade);
    pAffector->AddAttachedEmitterName(L"Sparks");
    pAffector->AddAttachedEmitterName(L"Missing");
    // Attached a second time on purpose. The rename below changes one entry, so Sparks is still
    // found, at index 1, next to Embers.
    pAffector->AddAttachedEmitterName(L"Sparks");
    EXPECT_FALSE(pAffector->AffectsEmitter(0));
    EXPECT_TRUE(pAffector->AffectsEmitter(1));
    // The definition has two emitters, so index 2 is past the end and yields false.
    EXPECT_FALSE(pAffector->AffectsEmitter(2));
    pSecond->SetName(L"Embers");
    EXPECT_TRUE(pAffector->AffectsEmitter(1));
    EXPECT_EQ(pAffector->FindAttachedEmitterName(L"Sparks"), 1);
    EXPECT_GE(pAffector->FindAttachedEmitterName(L"Embers"), 0);
    // An index out of range removes nothing: both names are still there for the two removals that
    // follow.
    pAffector->RemoveAttachedEmitterName(7);
    EXPECT_TRUE(pAffector->RemoveAttachedEmitterNameByName(L"Sparks"));
    EXPECT_TRUE(pAffector->RemoveAttachedEmitterNameByName(L"Embers"));
    EXPECT_FALSE(pAffector->AffectsEmitter(1));
}

TEST(ParticleSimulationTest, AFiniteSimulationEndsAfterItsLife)
{
    auto pDefinition = MakeDefinition(0.0f);
    pDefinition->SetLifeTime(false, 1.0f);
    TestPools pools;
    TestController controller;
    ParticleSimulation simulation(*pDefinition, controller, pools);
    // Construction alone links the simulation to its controller and registers the list of its one
    // emitter; no Update has run yet.
    EXPECT_EQ(controller.GetParticleSimulation(), &simulation);
    EXPECT_EQ(pools.m_Registered, 1);
    std::vector<bool> finished;
    for (int i = 0; i < 5; ++i)
    {
        bool isFinished = false;
        simulation.Update(0.25f, isFinished);
        finished.push_back(isFinished);
    }
    // The end comes only when the time is above the life: the fourth step reaches exactly 1.0 and
    // goes on, the fifth reaches 1.25.
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false, false, true}));
}

TEST(ParticleSimulationTest, ParticlesLiveTheirLifeAndMoveOnlyWhileAlive)
{
    auto pDefinition = MakeDefinition(1.0f, 0.5f);
    pDefinition->GetEmitter(0)->m_HasInfiniteEmitCount = false;
    // A single particle makes pFirst unambiguous: it is that particle, or null once it is gone.
    pDefinition->GetEmitter(0)->m_MaxEmitCount = 1;
    pDefinition->GetEmitter(0)->m_ParticleMinStartLinearSpeed = 4.0f;
    pDefinition->GetEmitter(0)->m_ParticleMaxStartLinearSpeed = 4.0f;
    TestPools pools;
    TestController controller;
    ParticleSimulation simulation(*pDefinition, controller, pools);
    std::vector<float> ages;
    std::vector<float> travelled;
    for (int i = 0; i < 3; ++i)
    {
        bool isFinished = false;
        simulation.Update(0.25f, isFinished);
        const Particle* p = simulation.GetEmitterParticles(0).pFirst;
        ages.push_back(p != nullptr ? p->age : -1.0f);
        travelled.push_back(p != nullptr ? p->position.SectorPosition.z : -1.0f);
    }
    // A new particle is aged and moved in the step that emits it, so the first entries are already
    // 0.25 and 4 * 0.25 = 1. Age 0.5 equals the life and still counts as alive; -1 marks a step
    // that left the list empty. Quarters are exact in binary, so plain equality works.
    EXPECT_EQ(ages, (std::vector<float>{0.25f, 0.5f, -1.0f}));
    EXPECT_EQ(travelled, (std::vector<float>{1.0f, 2.0f, -1.0f}));
    // The simulation still exists here, so the particle went back because it expired and not
    // through the destructor.
    EXPECT_EQ(pools.m_InUse, 0);
}

// Each phase runs one step beyond its duration, since a step beginning exactly at the limit still
// belongs to it. In steps of 0.25 s, 1 s of running takes 5 steps and 2 s of waiting takes 9.
TEST(ParticleSimulationTest, EmitIntervalsAlternateRunningAndWaiting)
{
    // At 100 a second a step owes 25, so a running step cannot come out as 0 by rounding and be
    // taken for waiting.
    auto pDefinition = MakeDefinition(100.0f);
    ParticleEmitter* const pEmitter = pDefinition->GetEmitter(0);
    pEmitter->m_HasEmitIntervals = true;
    pEmitter->m_EmitIntervalRunDuration = 1.0f;
    pEmitter->m_EmitIntervalWaitDuration = 2.0f;
    const std::vector<int> perStep = EmittedPerStep(*pDefinition, 0.25f, 16);
    std::vector<bool> emitting;
    for (int count : perStep)
    {
        emitting.push_back(count > 0);
    }
    // Steps 1 to 5 emit, 6 to 14 wait, 15 on emit again.
    const std::vector<bool> expected = {true,  true,  true,  true,  true,  false, false, false,
                                        false, false, false, false, false, false, true,  true};
    EXPECT_EQ(emitting, expected);
}

TEST(ParticleSimulationTest, NoBasisFreezesParticlesWithoutABurstAfterwards)
{
    auto pDefinition = MakeDefinition(4.0f);
    TestController controller;
    controller.m_HasBasis = true;
    TestPools pools;
    ParticleSimulation simulation(*pDefinition, controller, pools);
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i)
    {
        // The basis is missing in the third and fourth steps only.
        controller.m_HasBasis = i < 2 || i >= 4;
        bool isFinished = false;
        simulation.Update(0.5f, isFinished);
        counts.push_back(simulation.GetParticleCount());
    }
    // 2 a step while it has a basis; nothing while it has none; then 2 a step again, not 6.
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 4, 4, 6, 8}));
    const Particle* pFirst = simulation.GetEmitterParticles(0).pFirst;
    ASSERT_NE(pFirst, nullptr);
    // The oldest particle saw six steps of 0.5 s but aged in the four that had a basis: 4 * 0.5 =
    // 2.
    EXPECT_FLOAT_EQ(pFirst->age, 2.0f);
}

TEST(ParticleSimulationSystemTest, PoolsHaveTheirFloorsAndCountFailures)
{
    ParticleSimulationSystem system;
    // The particle count comes first, the simulation count second. Requests below 6000 and 2000
    // are raised to those floors; larger ones are taken as they are.
    system.SetUp(1000, 10);
    EXPECT_EQ(system.GetParticleCapacity(), 6000);
    EXPECT_EQ(system.GetSimulationCapacity(), 2000);
    system.ShutDown();
    system.SetUp(10000, 2500);
    EXPECT_EQ(system.GetParticleCapacity(), 10000);
    EXPECT_EQ(system.GetSimulationCapacity(), 2500);
    system.ShutDown();

    system.SetUp(0, 0);
    // A step of 0.05 s at this rate owes 350 particles per simulation, so 2000 simulations ask for
    // far more than the pool holds.
    auto pDefinition = MakeDefinition(7000.0f);
    // Each controller is allocated on its own so that its address stays the same while the vector
    // grows; the system keeps working with it after CreateSimulation returns.
    std::vector<std::unique_ptr<TestController>> controllers;
    // One more than the simulation floor, so that exactly the last creation fails and its
    // controller stays without a simulation.
    for (int i = 0; i < 2001; ++i)
    {
        controllers.push_back(std::make_unique<TestController>());
        system.CreateSimulation(pDefinition.get(), *controllers.back());
    }
    EXPECT_EQ(system.GetNumActiveSimulations(), 2000);
    EXPECT_EQ(system.GetSimulationFailures(), 1);
    EXPECT_EQ(controllers.back()->GetParticleSimulation(), nullptr);
    // 7000 asked for in the first step of the first simulation: 6000 given, the rest counted.
    system.AccumulateTime(0.05f, 5);
    // Only every fifth tick adds time: tick 5 counts and tick 6 does not, which leaves one quantum
    // of 0.05.
    system.AccumulateTime(0.05f, 6);
    EXPECT_FLOAT_EQ(system.GetAccumulatedTime(), 0.05f);
    system.Update();
    EXPECT_EQ(system.GetParticlesInUse(), 6000);
    EXPECT_GE(system.GetParticleFailures(), 1000);
    // Released between frames, a simulation leaves at once with its particles.
    const int used = system.GetParticlesInUse();
    // Read before the release, because the simulation and its count are gone afterwards.
    const int first = system.GetActiveSimulationAt(0)->GetParticleCount();
    system.ReleaseSimulation(*controllers.front());
    EXPECT_EQ(controllers.front()->GetParticleSimulation(), nullptr);
    EXPECT_EQ(system.GetParticlesInUse(), used - first);
    EXPECT_EQ(system.GetNumActiveSimulations(), 1999);
    system.ShutDown();
    // ShutDown also ends the simulations still running, clears their controllers' pointers and
    // brings the definition's instance count back to 0. Controllers and definition must therefore
    // still exist when it is called.
    for (const auto& pController : controllers)
    {
        EXPECT_EQ(pController->GetParticleSimulation(), nullptr);
    }
    EXPECT_EQ(pDefinition->instances, 0);
}

TEST(ParticleSimulationSystemTest, FinishedSimulationsLeaveAtTheNextStep)
{
    ParticleSimulationSystem system;
    system.SetUp(0, 0);
    auto pDefinition = MakeDefinition(10.0f);
    pDefinition->SetLifeTime(false, 0.1f);
    TestController controller;
    system.CreateSimulation(pDefinition.get(), controller);
    EXPECT_EQ(pDefinition->instances, 1);
    // Of ticks 0 to 9 only 0 and 5 add their 0.05.
    for (int tick = 0; tick < 10; ++tick)
    {
        system.AccumulateTime(0.05f, tick);
    }
    // Two quanta gathered over ten ticks, stepped at once: 0.1 s is not above the life.
    system.Update();
    EXPECT_EQ(system.GetNumActiveSimulations(), 1);
    // Tick 10 adds the third quantum. The time reaches 0.15, above the life of 0.1, and this
    // Update removes the simulation.
    system.AccumulateTime(0.05f, 10);
    system.Update();
    EXPECT_EQ(system.GetNumActiveSimulations(), 0);
    EXPECT_EQ(controller.GetParticleSimulation(), nullptr);
    EXPECT_EQ(system.GetParticlesInUse(), 0);
    // A high-water mark, which stays at 1 after the simulation has left.
    EXPECT_EQ(pDefinition->maxInstances, 1);
    system.ShutDown();
}

// The history is a ring of ten frames. After ten writes the next frame reuses the slot that held
// 0, so the average is (1 + ... + 9) / 9 = 5, and the 1000 in the current frame does not count.
TEST(ParticleStatsTest, AveragedValuesLeaveOutTheCurrentFrame)
{
    ParticleStats stats;
    for (int frame = 0; frame < 10; ++frame)
    {
        stats.NextFrame();
        stats.Set(ParticleStats::SimsUpdated, static_cast<uint32_t>(frame));
        stats.Set(ParticleStats::ParticlePoolUsed, static_cast<uint32_t>(frame));
    }
    // The frame that held 0 is the current one again: the other nine hold 1 to 9.
    stats.NextFrame();
    stats.Set(ParticleStats::SimsUpdated, 1000);
    EXPECT_EQ(stats.GetValue(ParticleStats::SimsUpdated), 5u);
    // This value is not averaged: it is the current frame's own, which has not been set, and not
    // the mean of 5.
    EXPECT_EQ(stats.GetValue(ParticleStats::ParticlePoolUsed), 0u);
    EXPECT_STREQ(ParticleStats::GetName(ParticleStats::SimsUpdated), L"Sims Updated");
}

} // namespace
} // namespace Yarv
