/*
 * Runs one instance of a particle definition: it emits, affects, animates, ages and removes
 * particles, and prepares the basis they are drawn with. The simulation keeps one linked list per
 * emitter and borrows the particles from shared pools, to which they return when they die or the
 * simulation is destroyed. Update emits first and then passes over all the lists, old and new
 * particles alike. The controller supplies the position in the world, may add affectors and may
 * end the simulation; it is tied to the simulation from constructor to destructor.
 */
#include "Kt/Render/Particle/ParticleSimulation.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

#include <cmath>

namespace Yarv
{

// The simulation's destructor clears this pointer, so the simulation has to be destroyed before
// its controller.
ParticleSimulationController::~ParticleSimulationController()
{
    ASSERT_TEXT(m_pParticleSimulation == nullptr, L"m_pParticleSimulation == NULL");
}

// A controller that reports exposed affectors must override this. The base version has none to
// give, and UpdateParticles passes over a null result.
ParticleAffector* ParticleSimulationController::GetExposedAffector(int)
{
    ASSERT_TEXT(false, L"false");
    return nullptr;
}

const ParticleAffector* ParticleSimulationController::GetExposedAffector(int) const
{
    ASSERT_TEXT(false, L"false");
    return nullptr;
}

void ParticleSimulationController::SetParticleSimulation(ParticleSimulation* pSimulation)
{
    // Calls must alternate between attaching and detaching, so a controller serves one simulation
    // at a time.
    ASSERT((m_pParticleSimulation == nullptr) != (pSimulation == nullptr));
    m_pParticleSimulation = pSimulation;
}

// The limit is handed straight on and not kept here, so a call made while no simulation is
// attached has no effect.
void ParticleSimulationController::SetEmitCountLimit(bool hasLimit, int limit)
{
    if (m_pParticleSimulation != nullptr)
    {
        m_pParticleSimulation->SetEmitCountLimit(hasLimit, limit);
    }
}

// Adds at the tail in constant time, which keeps the list in emission order. The link is cleared
// first because a pooled particle may still hold one from its previous use.
void EmitterParticles::Append(Particle* pParticle)
{
    pParticle->pNext = nullptr;
    if (pLast != nullptr)
    {
        pLast->pNext = pParticle;
    }
    else
    {
        pFirst = pParticle;
    }
    pLast = pParticle;
    ++particleCount;
}

ParticleSimulation::ParticleSimulation(ParticleSimulationDefinition& definition,
                                       ParticleSimulationController& controller, ParticleSimulationPools& pools)
    : m_Definition(definition), m_Controller(controller), m_Pools(pools)
{
    m_Controller.SetParticleSimulation(this);
    // A list's index equals its emitter's index in the definition, and UpdateParticles relies on
    // this when it asks an affector whether it applies to emitter i. Emitters beyond MAX_EMITTERS
    // get no list and so emit nothing.
    for (int i = 0; i < m_Definition.GetNumEmitters() && i < MAX_EMITTERS; ++i)
    {
        EmitterParticles* const pList = m_EmitterParticles.PushBackDefault();
        *pList = EmitterParticles();
        pList->pEmitter = m_Definition.GetEmitter(i);
        pList->pSimulation = this;
    }
    // Registered once the vector stops moving: the renderer keeps their addresses.
    for (int i = 0; i < m_EmitterParticles.Size(); ++i)
    {
        m_Pools.RegisterEmitterParticles(m_EmitterParticles[i]);
    }
    ++m_Definition.instances;
}

ParticleSimulation::~ParticleSimulation()
{
    --m_Definition.instances;
    for (int i = 0; i < m_EmitterParticles.Size(); ++i)
    {
        EmitterParticles& list = m_EmitterParticles[i];
        Particle* p = list.pFirst;
        while (p != nullptr)
        {
            // The link is read before the particle goes back, since from then on it belongs to the
            // pool.
            Particle* const pNext = p->pNext;
            m_Pools.GiveBackParticle(p);
            p = pNext;
        }
        list.pFirst = nullptr;
        list.pLast = nullptr;
        list.particleCount = 0;
        // The renderer finds the list through its emitter and address, so this must come before
        // the vector is cleared.
        m_Pools.UnregisterEmitterParticles(list);
    }
    m_Controller.SetParticleSimulation(nullptr);
    m_EmitterParticles.Clear();
}

int ParticleSimulation::GetParticleCount() const
{
    int count = 0;
    for (int i = 0; i < m_EmitterParticles.Size(); ++i)
    {
        count += m_EmitterParticles[i].particleCount;
    }
    return count;
}

// Switches the emitter between running and waiting. With a run of 2.0, a wait of 1.0 and steps of
// 0.75, the timer reads 0.75, 1.5 and 2.25, which stops emission; after 0.75 and 1.5 it starts
// again. The timer restarts from zero each time, so a phase lasts a whole number of steps.
void ParticleSimulation::UpdateEmitIntervals(EmitterParticles& list, float dt) const
{
    const ParticleEmitter& emitter = *list.pEmitter;
    if (!emitter.m_HasEmitIntervals)
    {
        return;
    }
    list.intervalTimer += dt;
    if (list.isEmitting)
    {
        if (list.intervalTimer > emitter.m_EmitIntervalRunDuration)
        {
            list.isEmitting = false;
            list.intervalTimer = 0.0f;
        }
    }
    else if (list.intervalTimer > emitter.m_EmitIntervalWaitDuration)
    {
        list.isEmitting = true;
        list.intervalTimer = 0.0f;
    }
}

void ParticleSimulation::Update(float dt, bool& isFinished)
{
    const int64_t start = Platform::GetNanoseconds();
    const GalaxyBasis attached;
    GalaxyBasis world;
    // Without a basis nothing is emitted, moved or aged in this step, but time still advances and
    // the simulation can still finish.
    if (m_Controller.GetBasis(world))
    {
        for (int i = 0; i < m_EmitterParticles.Size(); ++i)
        {
            EmitterParticles& list = m_EmitterParticles[i];
            ParticleEmitter& emitter = *list.pEmitter;
            if (emitter.m_StartTime < m_Time)
            {
                UpdateEmitIntervals(list, dt);
            }
            if (!emitter.m_Enabled || !list.isEmitting)
            {
                continue;
            }
            // The count is fixed before the loop, from the number emitted so far and the time at
            // the start of the step.
            const int count = emitter.GetEmitCount(list.emittedCount, dt, m_Time, m_HasLimit, m_Limit);
            const GalaxyBasis& frame = emitter.m_AreParticlesAttached ? attached : world;
            for (int k = 0; k < count; ++k)
            {
                Particle* const pParticle = m_Pools.TakeParticle();
                if (pParticle == nullptr)
                {
                    // The pool has no particle to give. The emitted count is left alone, so the
                    // next particle that does get created takes this number.
                    continue;
                }
                emitter.InitParticle(*pParticle, this, frame, list.emittedCount, list.sequentialCounter,
                                     m_Pools.GetRandomStream());
                list.Append(pParticle);
                ++list.emittedCount;
            }
        }
        UpdateParticles(dt, attached, world);
    }
    // Time advances only now, so everything above worked with the time at which the step began.
    m_Time += dt;
    isFinished = false;
    m_Controller.CheckFinished(isFinished);
    // The controller can end the simulation early but cannot prolong it past the definition's
    // life. The comparison is strict: with a life of 2.0 and steps of 0.5, the fourth step reaches
    // exactly 2.0 and goes on, and the fifth finishes.
    if (!isFinished && !m_Definition.HasInfiniteLifeTime() && m_Time > m_Definition.GetTotalLifeTime())
    {
        isFinished = true;
    }
    m_LastUpdateTime = static_cast<float>(Platform::NanosecondsToSeconds(Platform::GetNanoseconds() - start));
}

// For each list, applies the affectors, then changes texture frames, then ages and moves the
// particles. Particles emitted in this step are included.
void ParticleSimulation::UpdateParticles(float dt, const GalaxyBasis& attached, const GalaxyBasis& world)
{
    RandomStream& stream = m_Pools.GetRandomStream();
    const int exposedCount = m_Controller.GetNumExposedAffectors();
    for (int i = 0; i < m_EmitterParticles.Size(); ++i)
    {
        EmitterParticles& list = m_EmitterParticles[i];
        ParticleEmitter& emitter = *list.pEmitter;
        // One index runs over the definition's affectors and then the controller's. With three in
        // the definition and two exposed, a = 3 asks the controller for its number 0.
        for (int a = 0; a < m_Definition.GetNumAffectors() + exposedCount; ++a)
        {
            ParticleAffector* const pAffector =
                a < m_Definition.GetNumAffectors()
                    ? m_Definition.GetAffector(a)
                    : m_Controller.GetExposedAffector(a - m_Definition.GetNumAffectors());
            if (pAffector != nullptr && pAffector->AffectsEmitter(i) && pAffector->IsActiveAt(m_Time))
            {
                pAffector->Affect(list.pFirst, pAffector->m_AffectAttachedParticles ? attached : world, dt, m_Time,
                                  &m_Controller, stream);
            }
        }
        if (emitter.m_TextureAnimationOnParticleFPS > 0.0f && emitter.HasTextureAnimation())
        {
            // The timer counts in frames and is shared by the list, so its particles change frame
            // together, at most once per update. At 10 frames per second and steps of 0.04 it
            // reads 0.4, 0.8 and 1.2; the third step changes the frame and carries 0.2 over.
            list.animationTimer += dt * emitter.m_TextureAnimationOnParticleFPS;
            if (list.animationTimer > 1.0f)
            {
                list.animationTimer -= 1.0f;
                const TextureAnimation& animation = emitter.GetTextureAnimation();
                const int frameCount = animation.GetFrameCount();
                for (Particle* p = list.pFirst; p != nullptr; p = p->pNext)
                {
                    if (emitter.m_TextureAnimationSpawnType == TextureAnimationSpawnType::RandomFrames)
                    {
                        // The minimum covers a random value of exactly 1: with 8 frames, 0.99
                        // gives frame 7, and 1.0 would give 8, one past the last.
                        p->animationFrame =
                            std::min(frameCount - 1, static_cast<int>(std::floor(stream.GetUnitFloat() * frameCount)));
                    }
                    else
                    {
                        p->animationFrame = Math::Wrap(p->animationFrame + 1, 0, frameCount - 1);
                    }
                    // The coordinates are copied into the particle, so the renderer can draw it
                    // without looking at the animation.
                    const TextureAnimation::FrameTexCoords& coords = animation.GetFrameTexCoords(p->animationFrame);
                    for (int c = 0; c < 4; ++c)
                    {
                        p->u[c] = coords.u[c];
                        p->v[c] = coords.v[c];
                    }
                }
            }
        }
        Particle* pPrevious = nullptr;
        Particle* p = list.pFirst;
        while (p != nullptr)
        {
            Particle* const pNext = p->pNext;
            p->age += dt;
            // A particle whose age equals its lifetime lives on for this step; it goes once the
            // age is greater, or at once if it is flagged dead.
            if (p->isDead || p->lifeTime < p->age)
            {
                if (pPrevious != nullptr)
                {
                    pPrevious->pNext = pNext;
                }
                else
                {
                    list.pFirst = pNext;
                }
                // The tail has to move back too, or the next Append would link a new particle
                // behind one that is already in the pool.
                if (list.pLast == p)
                {
                    list.pLast = pPrevious;
                }
                --list.particleCount;
                m_Pools.GiveBackParticle(p);
            }
            else
            {
                // Movement comes after the age test, so a particle that expires in this step is
                // not moved again.
                p->Step(dt);
                pPrevious = p;
            }
            p = pNext;
        }
    }
}

// Must run for the camera about to be drawn, as the matrix holds the offset from that camera. The
// simulation stays hidden until time has advanced past zero, and also in frames where the
// controller has no basis.
void ParticleSimulation::UpdateRenderBasis(const GalaxyCamera& camera)
{
    m_IsVisible = false;
    if (m_Time > 0.0f && m_Controller.GetBasis(m_RenderBasis))
    {
        m_RenderMatrix = Matrix44::FromMatrix33AndPosition(
            m_RenderBasis.rotation, GalaxyPosition::Difference(camera.GetPosition(), m_RenderBasis.position));
        m_IsVisible = true;
    }
}

} // namespace Yarv
