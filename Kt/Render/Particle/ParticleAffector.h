#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Kt/Render/Particle/Particle.h"

namespace Yarv
{

class GalaxyBasis;
class ParticleEmitter;
class ParticleSimulationController;
class ParticleSimulationDefinition;

// Changes the particles of the emitters it is attached to while a simulation runs: recolours,
// fades, resizes or kills them, or pushes them. Forces add to a particle's gathered acceleration,
// which the particle's step turns into a velocity change. Affectors keep no per-simulation state:
// every running instance of a definition shares them.
class ParticleAffector : public Archivable
{
public:
    static constexpr int NAME_SIZE = 64;
    static constexpr int MAX_ATTACHED_EMITTERS = 10;
    static constexpr int MAX_EMITTERS = 10;

    ParticleAffector(ParticleAffectorType::Enum type, ParticleSimulationDefinition* pOwner);
    virtual ~ParticleAffector() = default;
    ParticleAffector(const ParticleAffector&) = delete;
    ParticleAffector& operator=(const ParticleAffector&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Every base key but the name, the other's attached names (relinked against this owner), its
    // flags and the kind's keys.
    void CopyFrom(const ParticleAffector& other);

    // Applies the kind's change to every particle of one emitter's list that the age thresholds
    // select, in list order. frame is the simulation's basis for world particles, the identity
    // basis for attached ones.
    virtual void Affect(Particle* pParticles, const GalaxyBasis& frame, float dt, float time,
                        const ParticleSimulationController* pController, RandomStream& stream) = 0;

    bool IsActiveAt(float time) const;
    bool ShouldAffectParticle(const Particle& particle) const;

    void SetName(const wchar_t* name) { m_Name.AssignTruncated(name != nullptr ? name : L""); }
    const wchar_t* GetName() const { return m_Name.GetText(); }
    ParticleAffectorType::Enum GetType() const { return m_Type; }
    ParticleSimulationDefinition* GetOwner() const { return m_pOwner; }
    void SetOwner(ParticleSimulationDefinition* pOwner) { m_pOwner = pOwner; }

    void AddAttachedEmitterName(const wchar_t* name);
    void RemoveAttachedEmitterName(int index);
    bool RemoveAttachedEmitterNameByName(const wchar_t* name);
    int FindAttachedEmitterName(const wchar_t* name) const;
    int GetNumAttachedEmitterNames() const { return m_AttachedEmitterNames.Size(); }
    const wchar_t* GetAttachedEmitterName(int index) const { return m_AttachedEmitterNames[index].GetText(); }
    // An emitter index is affected when an emitter exists there and its name is attached.
    void LinkToEmitters(ParticleEmitter* const* ppEmitters, int emitterCount);
    void AffectAllEmitters(int emitterCount);
    bool AffectsEmitter(int index) const { return index >= 0 && index < MAX_EMITTERS && m_AffectsEmitter[index]; }

    bool m_Enabled = true;
    float m_StartTime = 0.0f;
    bool m_HasInfiniteLifeTime = true;
    float m_TotalLifeTime = 0.0f;
    bool m_UseYoungParticleAffectThreshold = false;
    float m_YoungParticleAffectThreshold = 0.0f;
    bool m_UseOldParticleAffectThreshold = false;
    float m_OldParticleAffectThreshold = 0.0f;
    bool m_AffectAttachedParticles = true;

protected:
    virtual void LoadKind(Archive& archive) = 0;
    virtual void SaveKind(Archive& archive) const = 0;
    virtual void CopyKind(const ParticleAffector& other) = 0;
    void Relink();
    // The alpha the emitting emitter gives its particles at birth.
    static float GetStartAlpha(const Particle& particle);

private:
    ParticleAffectorType::Enum m_Type;
    ParticleSimulationDefinition* m_pOwner;
    FixedString<NAME_SIZE> m_Name;
    FixedVector<FixedString<NAME_SIZE>, MAX_ATTACHED_EMITTERS> m_AttachedEmitterNames;
    bool m_AffectsEmitter[MAX_EMITTERS] = {};
};

// Builds the kind whose number is given (0 to 10), with its defaults; null (reported) for any other.
ParticleAffector* CreateParticleAffector(ParticleAffectorType::Enum type, ParticleSimulationDefinition* pOwner);

#define YARV_PARTICLE_AFFECTOR_KIND(ClassName)                                                                         \
public:                                                                                                                \
    explicit ClassName(ParticleSimulationDefinition* pOwner);                                                          \
    void Affect(Particle* pParticles, const GalaxyBasis& frame, float dt, float time,                                  \
                const ParticleSimulationController* pController, RandomStream& stream) override;                       \
                                                                                                                       \
protected:                                                                                                             \
    void LoadKind(Archive& archive) override;                                                                          \
    void SaveKind(Archive& archive) const override;                                                                    \
    void CopyKind(const ParticleAffector& other) override;                                                             \
                                                                                                                       \
public:

// Ping-pongs colour and alpha between two values with the particle's age.
class ParticleAffector_ColorOscillator : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_ColorOscillator)
    float m_TransitionPeriod = 1.0f;
    Color m_StartColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float m_StartAlpha = 1.0f;
    Color m_EndColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float m_EndAlpha = 1.0f;
};

// A force against the velocity, growing with the square of the speed.
class ParticleAffector_Drag : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_Drag)
    float m_DragCoefficient = 1.0f;
};

// Fades particles in after birth and out before death.
class ParticleAffector_Fade : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_Fade)
    bool m_DoFadeOut = true;
    float m_FadeOutTime = 1.0f;
    bool m_DoFadeIn = false;
    float m_FadeInTime = 1.0f;
};

// A force in a random direction.
class ParticleAffector_Jitter : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_Jitter)
    float m_JitterForce = 0.0f;
    bool m_UseCommonForce = false;
};

class ParticleAffector_KillParticlesNearPoint : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_KillParticlesNearPoint)
    Vector3 m_Point;
    float m_Distance = 1.0f;
};

// Sets the size between two bounds by the controller's interpolation value.
class ParticleAffector_LinearBoundedInflate : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_LinearBoundedInflate)
    float m_MinWidth = 0.0f;
    float m_MaxWidth = 0.0f;
    float m_MinHeight = 0.0f;
    float m_MaxHeight = 0.0f;
};

class ParticleAffector_LinearForceInDirection : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_LinearForceInDirection)
    float m_MinForce = 1.0f;
    float m_MaxForce = 1.0f;
    Vector3 m_Direction = Vector3(1.0f, 0.0f, 0.0f);
};

class ParticleAffector_LinearForceToPoint : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_LinearForceToPoint)
    float m_MinForce = 1.0f;
    float m_MaxForce = 1.0f;
    Vector3 m_Point;
};

// Grows (or shrinks, never below 0) the size at a steady rate.
class ParticleAffector_LinearInflate : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_LinearInflate)
    float m_WidthInflateRate = 1.0f;
    float m_HeightInflateRate = 1.0f;
};

// Steers particles onto circles about an axis.
class ParticleAffector_RotateAboutAxis : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_RotateAboutAxis)
    float m_AngularVelocity = 1.0f;
    float m_Radius = 1.0f;
    Vector3 m_AxisOfRotation = Vector3(1.0f, 0.0f, 0.0f);
    Vector3 m_AxisOrigin;
};

class ParticleAffector_SizeOscillator : public ParticleAffector
{
    YARV_PARTICLE_AFFECTOR_KIND(ParticleAffector_SizeOscillator)
    float m_TransitionPeriod = 1.0f;
    float m_BeginSizeX = 1.0f;
    float m_BeginSizeY = 1.0f;
    float m_EndSizeX = 3.0f;
    float m_EndSizeY = 3.0f;
};

#undef YARV_PARTICLE_AFFECTOR_KIND

} // namespace Yarv
