/*
 * Changes live particles step by step: forces, colour, size, orbiting and early death. The base
 * class holds what the kinds share (time window, age thresholds, attached emitter names) and its
 * Load, Save and CopyFrom finish in the kind's own LoadKind, SaveKind or CopyKind. Each Affect
 * walks a pNext chain, passes over particles that ShouldAffectParticle turns down, and either adds
 * to m_LinearAcceleration, which Particle::Step applies and clears, or writes colour, size or
 * isDead directly. Since direct writes replace earlier ones, the order of affectors matters.
 * Affect tests neither IsActiveAt nor m_AffectsEmitter; that is left to its caller.
 */
#include "Kt/Render/Particle/ParticleAffector.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

#include <cmath>

namespace Yarv
{

namespace
{

// Without a controller the answer is 1, so the affectors that blend between a minimum and a
// maximum use their maximum.
float GetInterpolation(const ParticleSimulationController* pController)
{
    return pController != nullptr ? pController->GetInterpolation() : 1.0f;
}

// The offset of the particle from the frame's origin (attached particles live at the origin's
// frame, world ones anywhere in the galaxy).
Vector3 GetOffset(const Particle& particle, const GalaxyBasis& frame)
{
    return GalaxyPosition::Difference(frame.position, particle.position);
}

// Adds to what earlier affectors gathered in this step rather than replacing it. The direction is
// not normalised here, so its length scales the push, and the mass must not be zero. With
// direction (1, 0, 0), force 10, dt 0.1 and mass 2, the x component grows by 0.5.
void AddForce(Particle& particle, const Vector3& direction, float force, float dt)
{
    particle.m_LinearAcceleration += direction * (force * dt / particle.mass);
}

// The part of a along b; b must not be about zero.
Vector3 Project(const Vector3& a, const Vector3& b)
{
    const float lengthSquared = b.GetLengthSquared();
    // The assert is stricter than the guard below it: a b shorter than 0.01 is reported, while the
    // guard only keeps a b of exactly zero length from dividing by zero.
    ASSERT_TEXT(lengthSquared > 0.0001f, L"Vector3::Project");
    return lengthSquared > 0.0f ? b * (Vector3::GetDot(a, b) / lengthSquared) : Vector3();
}

// The fraction along an oscillation of the given period and whether it runs backwards.
float GetOscillation(float age, float period, bool& isBackwards)
{
    // The period must not be zero; both oscillators assert this before their loops. Odd periods
    // run backwards, so the value swings to and fro without a jump and repeats after two periods.
    // With period 2, age 1 gives 0.5 forwards, and age 3 gives x = 1.5, k = 1 and so 0.5
    // backwards.
    const float x = age / period;
    const float k = std::floor(x);
    isBackwards = std::fmod(k, 2.0f) != 0.0f;
    return x - k;
}

} // namespace

// The owner may be null; Relink then does nothing, but AddAttachedEmitterName asserts that there
// is one.
ParticleAffector::ParticleAffector(ParticleAffectorType::Enum type, ParticleSimulationDefinition* pOwner)
    : m_Type(type), m_pOwner(pOwner)
{
}

// The alpha that colour and fade effects scale. They start from the emitter's value and not from
// the particle's current alpha, because they run again each step and would otherwise multiply
// their own last result. A particle without an emitter counts as fully opaque.
float ParticleAffector::GetStartAlpha(const Particle& particle)
{
    return particle.pEmitter != nullptr ? particle.pEmitter->m_ParticleStartColor.a : 1.0f;
}

// The window includes its start and excludes its end: with a start of 2 and a life time of 3, the
// affector is active from 2 up to but not at 5. An infinite life time drops the end only; the
// start and the enabled flag still count.
bool ParticleAffector::IsActiveAt(float time) const
{
    return m_Enabled && m_StartTime <= time && (m_HasInfiniteLifeTime || time < m_StartTime + m_TotalLifeTime);
}

// The young threshold lets through ages below it, the old one ages above it, and with both in use
// a particle must pass both. Young 5 and old 2 affect ages strictly between 2 and 5; if the young
// threshold is not above the old one, no particle passes. Both tests are written as negated
// comparisons, so an age that is not a number is turned down too.
bool ParticleAffector::ShouldAffectParticle(const Particle& particle) const
{
    if (m_UseYoungParticleAffectThreshold && !(particle.age < m_YoungParticleAffectThreshold))
    {
        return false;
    }
    if (m_UseOldParticleAffectThreshold && !(particle.age > m_OldParticleAffectThreshold))
    {
        return false;
    }
    return true;
}

// Reads the shared fields in the order Save writes them, then the kind's own. Names are appended
// to those already held, which is why the count is checked against the room left and not against
// the full capacity. This does not call Relink, so after loading the owner still has to match the
// names to its emitters before m_AffectsEmitter reflects them.
void ParticleAffector::Load(Archive& archive)
{
    FixedString<NAME_SIZE> name;
    archive.ReadString(L"Name", name.GetText(), NAME_SIZE);
    SetName(name.GetText());
    archive.ReadBool(L"Enabled", m_Enabled);
    archive.ReadFloat(L"StartTime", m_StartTime);
    archive.ReadBool(L"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
    archive.ReadFloat(L"TotalLifeTime", m_TotalLifeTime);
    archive.ReadBool(L"UseYoungParticleAffectThreshold", m_UseYoungParticleAffectThreshold);
    archive.ReadFloat(L"YoungParticleAffectThreshold", m_YoungParticleAffectThreshold);
    archive.ReadBool(L"UseOldParticleAffectThreshold", m_UseOldParticleAffectThreshold);
    archive.ReadFloat(L"OldParticleAffectThreshold", m_OldParticleAffectThreshold);
    archive.ReadBool(L"AffectAttachedParticles", m_AffectAttachedParticles);
    int count = 0;
    archive.ReadInt(L"numAttachedEmitters", count);
    // More names than the affector holds cannot be read past (the kind's keys would be misread),
    // and a count from a damaged file must not keep the reader going: the file is refused.
    if (count > MAX_ATTACHED_EMITTERS - m_AttachedEmitterNames.Size())
    {
        ASSERT_TEXT(false, L"numAttachedEmitters <= 10");
        archive.SetFailed();
        return;
    }
    // A negative count reads no names. The failure test ends the loop at the first bad read
    // instead of adding the remaining names.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Read into a full 256-character buffer, the size Save passes when writing, and only then
        // cut to what the list's element can hold.
        FixedString<256> attached;
        archive.ReadString(L"attachedEmitterName", attached.GetText(), 256);
        m_AttachedEmitterNames.PushBackDefault()->AssignTruncated(attached.GetText());
    }
    LoadKind(archive);
}

void ParticleAffector::Save(Archive& archive) const
{
    archive.WriteString(L"Name", m_Name.GetText(), NAME_SIZE);
    archive.WriteBool(L"Enabled", m_Enabled);
    archive.WriteFloat(L"StartTime", m_StartTime);
    archive.WriteBool(L"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
    archive.WriteFloat(L"TotalLifeTime", m_TotalLifeTime);
    archive.WriteBool(L"UseYoungParticleAffectThreshold", m_UseYoungParticleAffectThreshold);
    archive.WriteFloat(L"YoungParticleAffectThreshold", m_YoungParticleAffectThreshold);
    archive.WriteBool(L"UseOldParticleAffectThreshold", m_UseOldParticleAffectThreshold);
    archive.WriteFloat(L"OldParticleAffectThreshold", m_OldParticleAffectThreshold);
    archive.WriteBool(L"AffectAttachedParticles", m_AffectAttachedParticles);
    // The count has to come before the names, since Load uses it to know how many to read.
    archive.WriteInt(L"numAttachedEmitters", m_AttachedEmitterNames.Size());
    for (int i = 0; i < m_AttachedEmitterNames.Size(); ++i)
    {
        archive.WriteString(L"attachedEmitterName", m_AttachedEmitterNames[i].GetText(), 256);
    }
    SaveKind(archive);
}

// Takes over the settings of another affector of the same kind. The name is left empty and the
// owner is kept, so the copy belongs to whichever definition it was made for. The other affector
// must be a different object, because this one's names are cleared before the other's are read.
void ParticleAffector::CopyFrom(const ParticleAffector& other)
{
    // CopyKind casts the other affector to its own class without a check, so the types have to
    // match here.
    ASSERT(other.m_Type == m_Type);
    m_Name.Clear();
    m_AttachedEmitterNames.Clear();
    m_Enabled = other.m_Enabled;
    m_StartTime = other.m_StartTime;
    m_HasInfiniteLifeTime = other.m_HasInfiniteLifeTime;
    m_TotalLifeTime = other.m_TotalLifeTime;
    m_UseYoungParticleAffectThreshold = other.m_UseYoungParticleAffectThreshold;
    m_YoungParticleAffectThreshold = other.m_YoungParticleAffectThreshold;
    m_UseOldParticleAffectThreshold = other.m_UseOldParticleAffectThreshold;
    m_OldParticleAffectThreshold = other.m_OldParticleAffectThreshold;
    m_AffectAttachedParticles = other.m_AffectAttachedParticles;
    for (int i = 0; i < other.m_AttachedEmitterNames.Size(); ++i)
    {
        m_AttachedEmitterNames.PushBack(other.m_AttachedEmitterNames[i]);
    }
    Relink();
    // This comes after Relink so that the source's flags have the last word. They need not follow
    // from the names: AffectAllEmitters sets them without any. In the reverse order, relinking
    // could replace them.
    for (int i = 0; i < MAX_EMITTERS; ++i)
    {
        m_AffectsEmitter[i] = other.m_AffectsEmitter[i];
    }
    CopyKind(other);
}

// Has the owner match the attached names against its emitters again; needed after each change to
// the names, or m_AffectsEmitter goes stale. Without an owner the flags stay as they are.
void ParticleAffector::Relink()
{
    if (m_pOwner != nullptr)
    {
        m_pOwner->LinkAffector(*this);
    }
}

// A null name is stored as an empty one, and duplicates are not looked for. When the list is full,
// the name is reported and dropped.
void ParticleAffector::AddAttachedEmitterName(const wchar_t* name)
{
    ASSERT(m_pOwner != NULL);
    ASSERT_TEXT(m_AttachedEmitterNames.Size() < MAX_ATTACHED_EMITTERS, L"m_AttachedEmitterNames.Size() < 10");
    if (m_AttachedEmitterNames.Size() < MAX_ATTACHED_EMITTERS)
    {
        m_AttachedEmitterNames.PushBackDefault()->AssignTruncated(name != nullptr ? name : L"");
    }
    Relink();
}

// An index out of range is ignored. Erasing moves later names down by one, so with three names,
// removing index 1 leaves the former index 2 at index 1; a caller removing several should go from
// the highest index to the lowest.
void ParticleAffector::RemoveAttachedEmitterName(int index)
{
    if (index < 0 || index >= m_AttachedEmitterNames.Size())
    {
        return;
    }
    m_AttachedEmitterNames.Erase(m_AttachedEmitterNames.Begin() + index);
    Relink();
}

// Removes the first match only; a name added twice is still attached after one call. Returns
// false, without relinking, when the name is not there.
bool ParticleAffector::RemoveAttachedEmitterNameByName(const wchar_t* name)
{
    const int index = FindAttachedEmitterName(name);
    if (index < 0)
    {
        return false;
    }
    RemoveAttachedEmitterName(index);
    return true;
}

int ParticleAffector::FindAttachedEmitterName(const wchar_t* name) const
{
    for (int i = 0; i < m_AttachedEmitterNames.Size(); ++i)
    {
        if (m_AttachedEmitterNames[i] == name)
        {
            return i;
        }
    }
    return -1;
}

// Turns names into one flag per emitter slot, where the slot is the emitter's index in the given
// array. All MAX_EMITTERS slots are written, so flags of emitters that have gone are cleared. With
// emitters A and B and the single attached name B, slot 0 is false, slot 1 is true and the rest
// are false. Emitters that share an attached name are all flagged, and a null emitter is not.
void ParticleAffector::LinkToEmitters(ParticleEmitter* const* ppEmitters, int emitterCount)
{
    for (int i = 0; i < MAX_EMITTERS; ++i)
    {
        m_AffectsEmitter[i] =
            i < emitterCount && ppEmitters[i] != nullptr && FindAttachedEmitterName(ppEmitters[i]->GetName()) >= 0;
    }
}

// Flags the first emitterCount slots whatever the attached names say. The names are not changed,
// so the next LinkToEmitters undoes this.
void ParticleAffector::AffectAllEmitters(int emitterCount)
{
    for (int i = 0; i < MAX_EMITTERS; ++i)
    {
        m_AffectsEmitter[i] = i < emitterCount;
    }
}

// ColorOscillator

ParticleAffector_ColorOscillator::ParticleAffector_ColorOscillator(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::ColorOscillator, pOwner)
{
}

// Sets the colour from the particle's age alone, so neither the step length nor the previous
// colour matters, and whatever an earlier affector wrote to the colour is replaced.
void ParticleAffector_ColorOscillator::Affect(Particle* pParticles, const GalaxyBasis&, float, float,
                                              const ParticleSimulationController*, RandomStream&)
{
    ASSERT_TEXT(m_TransitionPeriod > MathConst::ZeroWithErrorTolerance(),
                L"m_TransitionPeriod > MathConst::ZeroWithErrorTolerance()");
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        bool isBackwards = false;
        const float f = GetOscillation(p->age, m_TransitionPeriod, isBackwards);
        // Swapping the two ends on backward periods makes the colour return the way it came
        // instead of jumping from the end colour to the start colour.
        const Color& from = isBackwards ? m_EndColor : m_StartColor;
        const Color& to = isBackwards ? m_StartColor : m_EndColor;
        const float fromAlpha = isBackwards ? m_EndAlpha : m_StartAlpha;
        const float toAlpha = isBackwards ? m_StartAlpha : m_EndAlpha;
        p->color.r = from.r + (to.r - from.r) * f;
        p->color.g = from.g + (to.g - from.g) * f;
        p->color.b = from.b + (to.b - from.b) * f;
        // Alpha comes from the separate alpha settings; the alpha inside m_StartColor and
        // m_EndColor is not used. A blended alpha of 0.5 on an emitter with a start alpha of 0.8
        // gives 0.4.
        p->color.a = (fromAlpha + (toAlpha - fromAlpha) * f) * GetStartAlpha(*p);
    }
}

// Called at the end of ParticleAffector::Load, so these keys follow the attached emitter names.
// SaveKind writes the same keys in the same order, and the two must be changed together.
void ParticleAffector_ColorOscillator::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"TransitionPeriod", m_TransitionPeriod);
    archive.ReadColor(L"StartColor", m_StartColor);
    archive.ReadFloat(L"StartAlpha", m_StartAlpha);
    archive.ReadColor(L"EndColor", m_EndColor);
    archive.ReadFloat(L"EndAlpha", m_EndAlpha);
}

void ParticleAffector_ColorOscillator::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"TransitionPeriod", m_TransitionPeriod);
    archive.WriteColor(L"StartColor", m_StartColor);
    archive.WriteFloat(L"StartAlpha", m_StartAlpha);
    archive.WriteColor(L"EndColor", m_EndColor);
    archive.WriteFloat(L"EndAlpha", m_EndAlpha);
}

// CopyFrom has already checked the type and copied the shared fields. A field added to a kind
// needs a line here as well as in LoadKind and SaveKind, or copies silently keep their default.
void ParticleAffector_ColorOscillator::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_ColorOscillator&>(other);
    m_TransitionPeriod = kind.m_TransitionPeriod;
    m_StartColor = kind.m_StartColor;
    m_StartAlpha = kind.m_StartAlpha;
    m_EndColor = kind.m_EndColor;
    m_EndAlpha = kind.m_EndAlpha;
}

// Drag

ParticleAffector_Drag::ParticleAffector_Drag(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::Drag, pOwner)
{
}

void ParticleAffector_Drag::Affect(Particle* pParticles, const GalaxyBasis&, float dt, float,
                                   const ParticleSimulationController*, RandomStream&)
{
    // A negative coefficient would turn the drag into a push along the velocity, so it is treated
    // like zero.
    if (m_DragCoefficient <= 0.0f)
    {
        return;
    }
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        const float speedSquared = p->velocity.GetLengthSquared();
        // Below a speed of about 0.03 no drag is applied, which keeps the division by speed away
        // from zero; such a particle keeps drifting at its small speed.
        if (speedSquared > 0.001f)
        {
            const float speed = std::sqrt(speedSquared);
            // The force grows with the square of the speed and points against the motion. A
            // velocity of (3, 0, 4) has speed 5, so a coefficient of 0.2 gives a force of 0.2 * 25
            // = 5 along (-0.6, 0, -0.8).
            AddForce(*p, p->velocity * (-1.0f / speed), m_DragCoefficient * speedSquared, dt);
        }
    }
}

void ParticleAffector_Drag::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"DragCoefficient", m_DragCoefficient);
}

void ParticleAffector_Drag::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"DragCoefficient", m_DragCoefficient);
}

void ParticleAffector_Drag::CopyKind(const ParticleAffector& other)
{
    m_DragCoefficient = static_cast<const ParticleAffector_Drag&>(other).m_DragCoefficient;
}

// Fade

ParticleAffector_Fade::ParticleAffector_Fade(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::Fade, pOwner)
{
}

// Writes alpha only while a particle is inside its fade-in or fade-out span; between the two,
// alpha keeps whatever it had.
void ParticleAffector_Fade::Affect(Particle* pParticles, const GalaxyBasis&, float, float,
                                   const ParticleSimulationController*, RandomStream&)
{
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        // A fade-in time of 0 means no fade-in and also keeps the division below from having a
        // zero divisor. With a fade-in time of 1 and a start alpha of 0.8, age 0.25 gives 0.2.
        if (m_DoFadeIn && m_FadeInTime > 0.0f && p->age <= m_FadeInTime)
        {
            p->color.a = GetStartAlpha(*p) * std::fmin(p->age / m_FadeInTime, 1.0f);
        }
        const float remaining = p->lifeTime - p->age;
        // Comes after the fade-in and overwrites it, so the fade-out wins when a short life makes
        // the two overlap. With a life time of 3 and both fades lasting 2, age 2 gives a full
        // fade-in, but 1 remains of the fade-out and alpha ends at half the start alpha.
        if (m_DoFadeOut && m_FadeOutTime >= 0.0f && remaining <= m_FadeOutTime)
        {
            // A fade-out time of 0 leaves nothing to fade over: the particle is gone.
            const float fraction = m_FadeOutTime > 0.0f ? std::fmin(remaining / m_FadeOutTime, 1.0f) : 0.0f;
            p->color.a = GetStartAlpha(*p) * fraction;
        }
    }
}

void ParticleAffector_Fade::LoadKind(Archive& archive)
{
    archive.ReadBool(L"DoFadeOut", m_DoFadeOut);
    archive.ReadFloat(L"FadeOutTime", m_FadeOutTime);
    archive.ReadBool(L"DoFadeIn", m_DoFadeIn);
    archive.ReadFloat(L"FadeInTime", m_FadeInTime);
}

void ParticleAffector_Fade::SaveKind(Archive& archive) const
{
    archive.WriteBool(L"DoFadeOut", m_DoFadeOut);
    archive.WriteFloat(L"FadeOutTime", m_FadeOutTime);
    archive.WriteBool(L"DoFadeIn", m_DoFadeIn);
    archive.WriteFloat(L"FadeInTime", m_FadeInTime);
}

void ParticleAffector_Fade::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_Fade&>(other);
    m_DoFadeOut = kind.m_DoFadeOut;
    m_FadeOutTime = kind.m_FadeOutTime;
    m_DoFadeIn = kind.m_DoFadeIn;
    m_FadeInTime = kind.m_FadeInTime;
}

// Jitter

ParticleAffector_Jitter::ParticleAffector_Jitter(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::Jitter, pOwner)
{
}

void ParticleAffector_Jitter::Affect(Particle* pParticles, const GalaxyBasis&, float dt, float,
                                     const ParticleSimulationController*, RandomStream& stream)
{
    // Drawn once, before the loop, so that all particles of this call are pushed the same way;
    // lighter ones still gain more, as AddForce divides by mass. This draw happens even if no
    // particle passes the filter.
    const Vector3 common = m_UseCommonForce ? ParticleRandom::GetRandomDirection(stream) : Vector3();
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        // Without a common force each affected particle takes its own draw and skipped ones take
        // none, so how far the random stream advances depends on which particles pass the filter.
        const Vector3 direction = m_UseCommonForce ? common : ParticleRandom::GetRandomDirection(stream);
        AddForce(*p, direction, m_JitterForce, dt);
        // Fails when the gathered sum has become infinite or not a number, as a mass of zero would
        // make it.
        ASSERT(std::isfinite(p->m_LinearAcceleration.GetLengthSquared()));
    }
}

void ParticleAffector_Jitter::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"JitterForce", m_JitterForce);
    archive.ReadBool(L"UseCommonForce", m_UseCommonForce);
}

void ParticleAffector_Jitter::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"JitterForce", m_JitterForce);
    archive.WriteBool(L"UseCommonForce", m_UseCommonForce);
}

void ParticleAffector_Jitter::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_Jitter&>(other);
    m_JitterForce = kind.m_JitterForce;
    m_UseCommonForce = kind.m_UseCommonForce;
}

// KillParticlesNearPoint

ParticleAffector_KillParticlesNearPoint::ParticleAffector_KillParticlesNearPoint(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::KillParticlesNearPoint, pOwner)
{
}

// Only marks particles as dead and leaves the chain untouched, so the walk can go on and later
// affectors still meet the marked particles in it.
void ParticleAffector_KillParticlesNearPoint::Affect(Particle* pParticles, const GalaxyBasis& frame, float, float,
                                                     const ParticleSimulationController*, RandomStream&)
{
    // Attached particles are placed in the frame's own axes, where the point already is. For
    // particles in the world, the point is turned by the frame's rotation first, so that it
    // follows the effect as it turns.
    const Vector3 point = m_AffectAttachedParticles ? m_Point : m_Point * frame.rotation;
    const float distanceSquared = m_Distance * m_Distance;
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        // Squared lengths are compared to avoid a square root per particle. The comparison is
        // strict: with a distance of 5, a particle (3, 0, 3) away is killed (18 < 25), one (3, 0,
        // 4) away survives (25), and a distance of 0 kills nothing.
        if (ShouldAffectParticle(*p) && (point - GetOffset(*p, frame)).GetLengthSquared() < distanceSquared)
        {
            p->isDead = true;
        }
    }
}

void ParticleAffector_KillParticlesNearPoint::LoadKind(Archive& archive)
{
    archive.ReadVector3(L"Point", m_Point);
    archive.ReadFloat(L"Distance", m_Distance);
}

void ParticleAffector_KillParticlesNearPoint::SaveKind(Archive& archive) const
{
    archive.WriteVector3(L"Point", m_Point);
    archive.WriteFloat(L"Distance", m_Distance);
}

void ParticleAffector_KillParticlesNearPoint::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_KillParticlesNearPoint&>(other);
    m_Point = kind.m_Point;
    m_Distance = kind.m_Distance;
}

// LinearBoundedInflate

ParticleAffector_LinearBoundedInflate::ParticleAffector_LinearBoundedInflate(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::LinearBoundedInflate, pOwner)
{
}

// The size follows the controller's interpolation and not the particle's age, so all affected
// particles get the same size, computed once before the loop. With widths from 2 to 10, an
// interpolation of 0.25 gives 4. The interpolation is not clamped here, so the result stays within
// the bounds only while it lies between 0 and 1.
void ParticleAffector_LinearBoundedInflate::Affect(Particle* pParticles, const GalaxyBasis&, float, float,
                                                   const ParticleSimulationController* pController, RandomStream&)
{
    const float g = GetInterpolation(pController);
    const float width = m_MinWidth + (m_MaxWidth - m_MinWidth) * g;
    const float height = m_MinHeight + (m_MaxHeight - m_MinHeight) * g;
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (ShouldAffectParticle(*p))
        {
            p->width = width;
            p->height = height;
        }
    }
}

void ParticleAffector_LinearBoundedInflate::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"MinWidth", m_MinWidth);
    archive.ReadFloat(L"MaxWidth", m_MaxWidth);
    archive.ReadFloat(L"MinHeight", m_MinHeight);
    archive.ReadFloat(L"MaxHeight", m_MaxHeight);
}

void ParticleAffector_LinearBoundedInflate::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"MinWidth", m_MinWidth);
    archive.WriteFloat(L"MaxWidth", m_MaxWidth);
    archive.WriteFloat(L"MinHeight", m_MinHeight);
    archive.WriteFloat(L"MaxHeight", m_MaxHeight);
}

void ParticleAffector_LinearBoundedInflate::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_LinearBoundedInflate&>(other);
    m_MinWidth = kind.m_MinWidth;
    m_MaxWidth = kind.m_MaxWidth;
    m_MinHeight = kind.m_MinHeight;
    m_MaxHeight = kind.m_MaxHeight;
}

// LinearForceInDirection

ParticleAffector_LinearForceInDirection::ParticleAffector_LinearForceInDirection(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::LinearForceInDirection, pOwner)
{
}

void ParticleAffector_LinearForceInDirection::Affect(Particle* pParticles, const GalaxyBasis& frame, float dt, float,
                                                     const ParticleSimulationController* pController, RandomStream&)
{
    // The direction is turned into world axes unless the particles are attached to the frame. It
    // is not normalised, so its length multiplies the force: direction (0, 0, 2) with force 5
    // pushes with 10.
    const Vector3 direction = m_AffectAttachedParticles ? m_Direction : m_Direction * frame.rotation;
    const float force = m_MinForce + (m_MaxForce - m_MinForce) * GetInterpolation(pController);
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (ShouldAffectParticle(*p))
        {
            AddForce(*p, direction, force, dt);
            // Checks the whole sum gathered so far, so a large push from an earlier affector can
            // trip it here.
            ASSERT_TEXT(p->m_LinearAcceleration.GetLength() < 10000000.f,
                        L"particle->m_LinearAcceleration.GetLength() < 10000000.f");
        }
    }
}

void ParticleAffector_LinearForceInDirection::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"MinForce", m_MinForce);
    archive.ReadFloat(L"MaxForce", m_MaxForce);
    archive.ReadVector3(L"Direction", m_Direction);
}

void ParticleAffector_LinearForceInDirection::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"MinForce", m_MinForce);
    archive.WriteFloat(L"MaxForce", m_MaxForce);
    archive.WriteVector3(L"Direction", m_Direction);
}

void ParticleAffector_LinearForceInDirection::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_LinearForceInDirection&>(other);
    m_MinForce = kind.m_MinForce;
    m_MaxForce = kind.m_MaxForce;
    m_Direction = kind.m_Direction;
}

// LinearForceToPoint

ParticleAffector_LinearForceToPoint::ParticleAffector_LinearForceToPoint(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::LinearForceToPoint, pOwner)
{
}

// Pulls with the same force at any distance from the point; a negative force pushes away instead.
// Nothing here slows a particle as it arrives, so it can fly past and be pulled back.
void ParticleAffector_LinearForceToPoint::Affect(Particle* pParticles, const GalaxyBasis& frame, float dt, float,
                                                 const ParticleSimulationController* pController, RandomStream&)
{
    const float force = m_MinForce + (m_MaxForce - m_MinForce) * GetInterpolation(pController);
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        Vector3 direction = m_Point - GetOffset(*p, frame);
        const float length = direction.GetLength();
        // Unlike in LinearForceInDirection, the direction is brought to unit length so that
        // distance does not scale the force. A particle exactly at the point has no direction to
        // go and gets no push.
        direction = length > 0.0f ? direction * (1.0f / length) : Vector3();
        AddForce(*p, direction, force, dt);
    }
}

void ParticleAffector_LinearForceToPoint::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"MinForce", m_MinForce);
    archive.ReadFloat(L"MaxForce", m_MaxForce);
    archive.ReadVector3(L"Point", m_Point);
}

void ParticleAffector_LinearForceToPoint::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"MinForce", m_MinForce);
    archive.WriteFloat(L"MaxForce", m_MaxForce);
    archive.WriteVector3(L"Point", m_Point);
}

void ParticleAffector_LinearForceToPoint::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_LinearForceToPoint&>(other);
    m_MinForce = kind.m_MinForce;
    m_MaxForce = kind.m_MaxForce;
    m_Point = kind.m_Point;
}

// LinearInflate

ParticleAffector_LinearInflate::ParticleAffector_LinearInflate(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::LinearInflate, pOwner)
{
}

// Grows or shrinks the particle from its current size, so the result builds up over the steps, and
// an affector that sets the size outright changes what this one starts from.
void ParticleAffector_LinearInflate::Affect(Particle* pParticles, const GalaxyBasis&, float dt, float,
                                            const ParticleSimulationController*, RandomStream&)
{
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (ShouldAffectParticle(*p))
        {
            // Negative rates shrink the particle, but not below zero: width 1 with rate -4 and dt
            // 0.5 would reach -1 and becomes 0. The particle stays alive at size zero.
            p->width = std::fmax(p->width + m_WidthInflateRate * dt, 0.0f);
            p->height = std::fmax(p->height + m_HeightInflateRate * dt, 0.0f);
        }
    }
}

void ParticleAffector_LinearInflate::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"WidthInflateRate", m_WidthInflateRate);
    archive.ReadFloat(L"HeightInflateRate", m_HeightInflateRate);
}

void ParticleAffector_LinearInflate::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"WidthInflateRate", m_WidthInflateRate);
    archive.WriteFloat(L"HeightInflateRate", m_HeightInflateRate);
}

void ParticleAffector_LinearInflate::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_LinearInflate&>(other);
    m_WidthInflateRate = kind.m_WidthInflateRate;
    m_HeightInflateRate = kind.m_HeightInflateRate;
}

// RotateAboutAxis

ParticleAffector_RotateAboutAxis::ParticleAffector_RotateAboutAxis(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::RotateAboutAxis, pOwner)
{
}

// Steers particles round an axis by fixing two parts of the gathered acceleration, the one along
// the circle and the one towards the axis; the part along the axis is left to the other affectors.
// Forces gathered earlier along those two directions are replaced, while forces added afterwards
// still count.
void ParticleAffector_RotateAboutAxis::Affect(Particle* pParticles, const GalaxyBasis& frame, float, float,
                                              const ParticleSimulationController*, RandomStream&)
{
    // The radius is a divisor further down, so the affector does nothing without a positive one.
    if (m_Radius <= 0.0f)
    {
        return;
    }
    const float axisLength = m_AxisOfRotation.GetLength();
    const Vector3 axis = axisLength > 0.0f ? m_AxisOfRotation * (1.0f / axisLength) : Vector3();
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        const Vector3 r = m_AxisOrigin - GetOffset(*p, frame);
        // Taking away the part along the axis leaves the shortest way from the particle to the
        // axis line. For an axis (0, 1, 0) through the origin and a particle at (3, 5, 0), r is
        // (-3, -5, 0) and q is (-3, 0, 0), so the distance is 3.
        const Vector3 q = r - Project(r, axis);
        const float distance = q.GetLength();
        // On the axis itself there is no inward direction to divide out, so particles within 0.01
        // of it are left alone.
        if (std::fabs(distance) <= 0.01f)
        {
            continue;
        }
        const Vector3 inward = q * (1.0f / distance);
        const Vector3 tangent = Vector3::GetCross(inward * -1.0f, axis);
        // The speed along the circle that gives the set angular velocity at this distance: 3 away
        // with an angular velocity of 2 needs a speed of 6.
        const float wanted = distance * m_AngularVelocity;
        // Leaves the acceleration along the tangent equal to the wanted speed minus the current
        // one, whatever was gathered before. With a wanted speed of 6, a current one of 2 and 3
        // already gathered, it becomes 3 + (6 - 2) - 3 = 4.
        p->m_LinearAcceleration +=
            (tangent * wanted - Project(p->velocity, tangent)) - Project(p->m_LinearAcceleration, tangent);
        // Sets the inward part in the same way; the tangent is perpendicular to it, so the line
        // above is not disturbed. At a distance of m_Radius this is exactly the pull a circle
        // needs. Farther out it is more than a circle there needs, and closer in it is less. A
        // speed of 6 with a radius of 4 gives 36 / 4 = 9.
        p->m_LinearAcceleration += inward * (wanted * wanted / m_Radius) - Project(p->m_LinearAcceleration, inward);
        ASSERT(std::isfinite(p->m_LinearAcceleration.GetLengthSquared()));
    }
}

void ParticleAffector_RotateAboutAxis::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"AngularVelocity", m_AngularVelocity);
    archive.ReadFloat(L"Radius", m_Radius);
    archive.ReadVector3(L"AxisOfRotation", m_AxisOfRotation);
    archive.ReadVector3(L"AxisOrigin", m_AxisOrigin);
}

void ParticleAffector_RotateAboutAxis::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"AngularVelocity", m_AngularVelocity);
    archive.WriteFloat(L"Radius", m_Radius);
    archive.WriteVector3(L"AxisOfRotation", m_AxisOfRotation);
    archive.WriteVector3(L"AxisOrigin", m_AxisOrigin);
}

void ParticleAffector_RotateAboutAxis::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_RotateAboutAxis&>(other);
    m_AngularVelocity = kind.m_AngularVelocity;
    m_Radius = kind.m_Radius;
    m_AxisOfRotation = kind.m_AxisOfRotation;
    m_AxisOrigin = kind.m_AxisOrigin;
}

// SizeOscillator

ParticleAffector_SizeOscillator::ParticleAffector_SizeOscillator(ParticleSimulationDefinition* pOwner)
    : ParticleAffector(ParticleAffectorType::SizeOscillator, pOwner)
{
}

// The same to-and-fro swing as in the colour oscillator, applied to width and height with one
// shared period. It sets the size from the age, so any inflation done earlier in the step is lost.
// With a begin size of 1, an end size of 3 and a period of 2, age 2.5 is a quarter of the way back
// and gives 2.5.
void ParticleAffector_SizeOscillator::Affect(Particle* pParticles, const GalaxyBasis&, float, float,
                                             const ParticleSimulationController*, RandomStream&)
{
    ASSERT_TEXT(m_TransitionPeriod > MathConst::ZeroWithErrorTolerance(),
                L"m_TransitionPeriod > MathConst::ZeroWithErrorTolerance()");
    for (Particle* p = pParticles; p != nullptr; p = p->pNext)
    {
        if (!ShouldAffectParticle(*p))
        {
            continue;
        }
        bool isBackwards = false;
        const float f = GetOscillation(p->age, m_TransitionPeriod, isBackwards);
        const float fromX = isBackwards ? m_EndSizeX : m_BeginSizeX;
        const float toX = isBackwards ? m_BeginSizeX : m_EndSizeX;
        const float fromY = isBackwards ? m_EndSizeY : m_BeginSizeY;
        const float toY = isBackwards ? m_BeginSizeY : m_EndSizeY;
        p->width = fromX + (toX - fromX) * f;
        p->height = fromY + (toY - fromY) * f;
    }
}

void ParticleAffector_SizeOscillator::LoadKind(Archive& archive)
{
    archive.ReadFloat(L"TransitionPeriod", m_TransitionPeriod);
    archive.ReadFloat(L"BeginSizeX", m_BeginSizeX);
    archive.ReadFloat(L"BeginSizeY", m_BeginSizeY);
    archive.ReadFloat(L"EndSizeX", m_EndSizeX);
    archive.ReadFloat(L"EndSizeY", m_EndSizeY);
}

void ParticleAffector_SizeOscillator::SaveKind(Archive& archive) const
{
    archive.WriteFloat(L"TransitionPeriod", m_TransitionPeriod);
    archive.WriteFloat(L"BeginSizeX", m_BeginSizeX);
    archive.WriteFloat(L"BeginSizeY", m_BeginSizeY);
    archive.WriteFloat(L"EndSizeX", m_EndSizeX);
    archive.WriteFloat(L"EndSizeY", m_EndSizeY);
}

void ParticleAffector_SizeOscillator::CopyKind(const ParticleAffector& other)
{
    const auto& kind = static_cast<const ParticleAffector_SizeOscillator&>(other);
    m_TransitionPeriod = kind.m_TransitionPeriod;
    m_BeginSizeX = kind.m_BeginSizeX;
    m_BeginSizeY = kind.m_BeginSizeY;
    m_EndSizeX = kind.m_EndSizeX;
    m_EndSizeY = kind.m_EndSizeY;
}

// Makes the object for a type, for instance one read from a file, and passes its ownership to the
// caller. A new kind needs a case here, or it cannot be created.
ParticleAffector* CreateParticleAffector(ParticleAffectorType::Enum type, ParticleSimulationDefinition* pOwner)
{
    switch (type)
    {
        case ParticleAffectorType::ColorOscillator:
            return new ParticleAffector_ColorOscillator(pOwner);
        case ParticleAffectorType::Drag:
            return new ParticleAffector_Drag(pOwner);
        case ParticleAffectorType::Fade:
            return new ParticleAffector_Fade(pOwner);
        case ParticleAffectorType::Jitter:
            return new ParticleAffector_Jitter(pOwner);
        case ParticleAffectorType::KillParticlesNearPoint:
            return new ParticleAffector_KillParticlesNearPoint(pOwner);
        case ParticleAffectorType::LinearBoundedInflate:
            return new ParticleAffector_LinearBoundedInflate(pOwner);
        case ParticleAffectorType::LinearForceInDirection:
            return new ParticleAffector_LinearForceInDirection(pOwner);
        case ParticleAffectorType::LinearForceToPoint:
            return new ParticleAffector_LinearForceToPoint(pOwner);
        case ParticleAffectorType::LinearInflate:
            return new ParticleAffector_LinearInflate(pOwner);
        case ParticleAffectorType::RotateAboutAxis:
            return new ParticleAffector_RotateAboutAxis(pOwner);
        case ParticleAffectorType::SizeOscillator:
            return new ParticleAffector_SizeOscillator(pOwner);
        // Invalid, Count and Exposed_By_Controller end up here, as they have no class of their own
        // to create; callers must be ready for null.
        default:
            ASSERT_TEXT(false, L"a particle affector type without a class");
            return nullptr;
    }
}

} // namespace Yarv
