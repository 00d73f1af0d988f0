#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectTypes.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/String/FixedString.h"
#include "Kt/Render/Particle/Particle.h"

namespace Yarv
{

class FileTexture;
class GalaxyBasis;
class Mesh;
class ParticleSimulationDefinition;

// One source of particles inside a particle definition. It holds the keys of its file block and,
// while its definition is loaded, its textures, mesh and texture animation; everything that changes
// while a simulation runs lives in that simulation, so one emitter serves every running instance.
class ParticleEmitter : public Archivable
{
public:
    static constexpr int NAME_SIZE = 64;
    static constexpr int NUM_TEXTURES = 2;

    ParticleEmitter(ParticleEmitterType::Enum type, ParticleSimulationDefinition* pOwner);
    virtual ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // The other's keys (the kind's through CopyKind), then its resources. Not the name.
    void CopyFrom(const ParticleEmitter& other);

    void AcquireResources();
    void ReleaseResources();

    // False once a finite count is used up, before "StartTime", or after a finite life.
    bool IsActiveAt(int emittedCount, float time) const;
    // The particles to emit in the step of length dt that starts at the simulation time: a steady
    // rate recomputed from the elapsed time, the first particle at once.
    int GetEmitCount(int emittedCount, float dt, float time, bool hasLimit, int limit) const;
    // Sets every field of a new particle and places it by the kind's shape. frame is the identity
    // basis for attached particles, else the simulation's basis.
    void InitParticle(Particle& particle, ParticleSimulation* pSimulation, const GalaxyBasis& frame, int emittedCount,
                      int& sequentialCounter, RandomStream& stream);

    // Renames, and has the owner keep the affectors that name the old name attached.
    void SetName(const wchar_t* name);
    void SetBillboardAnchor(int anchor);

    ParticleEmitterType::Enum GetType() const { return m_Type; }
    ParticleSimulationDefinition* GetOwner() const { return m_pOwner; }
    const wchar_t* GetName() const { return m_Name.GetText(); }
    bool HasTextureAnimation() const
    {
        return m_TextureAnimation.GetTexture() != nullptr && m_TextureAnimation.GetFrameCount() > 0;
    }
    const TextureAnimation& GetTextureAnimation() const { return m_TextureAnimation; }
    // What billboards draw with: the animation's texture when there is one, else slot 0.
    const FileTexture* GetPrimaryTexture() const;
    const FileTexture* GetSecondaryTexture() const { return m_Textures[1]; }
    const Mesh* GetMesh() const { return m_pMesh; }
    int GetNumTexturesLoaded() const { return m_NumTextures; }
    float GetAnchorLeft() const { return m_AnchorLeft; }
    float GetAnchorTop() const { return m_AnchorTop; }
    float GetAnchorRight() const { return m_AnchorRight; }
    float GetAnchorBottom() const { return m_AnchorBottom; }

    // The file's keys, in file order.
    bool m_Enabled = true;
    float m_EmitRate = 1.0f;
    bool m_HasInfiniteEmitCount = true;
    int m_MaxEmitCount = 1;
    bool m_HasEmitIntervals = false;
    float m_EmitIntervalRunDuration = 0.0f;
    float m_EmitIntervalWaitDuration = 0.0f;
    float m_ParticleLifeTime = 3.0f;
    float m_ParticleMinStartLinearSpeed = 0.0f;
    float m_ParticleMaxStartLinearSpeed = 0.0f;
    float m_ParticleMinStartAngularSpeed = 0.0f;
    float m_ParticleMaxStartAngularSpeed = 0.0f;
    float m_ParticleMinStartRotation = 0.0f;
    float m_ParticleMaxStartRotation = 0.0f;
    float m_ParticleStartMass = 1.0f;
    Color m_ParticleStartColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float m_ParticleWidth = 1.0f;
    float m_ParticleHeight = 1.0f;
    FixedString<256> m_MeshName;
    Vector3 m_Position;
    Matrix33 m_Orientation;
    float m_RotateAboutForward = 0.0f;
    float m_RotateAboutUp = 0.0f;
    float m_RotateAboutCross = 0.0f;
    float m_StartTime = 0.0f;
    bool m_HasInfiniteLifeTime = true;
    float m_TotalLifeTime = 0.0f;
    int m_BillboardAnchor = 0;
    int m_ParticleFacing = 0;
    PipelineEffectID::Enum m_PipelineEffectID = PipelineEffectID::INVALID;
    bool m_AreParticlesAttached = true;
    FixedString<256> m_TextureNames[NUM_TEXTURES];
    FixedString<256> m_TextureAnimationName;
    TextureAnimationSpawnType::Enum m_TextureAnimationSpawnType = TextureAnimationSpawnType::RandomFrames;
    float m_TextureAnimationOnParticleFPS = 0.0f;
    bool m_ParticlesRotate = false;
    int m_MeshParticleRotationAxisType = 0;
    Vector3 m_MeshParticleRotationAxis = Vector3(0.0f, 0.1f, 0.0f);
    int m_RotationDirectionType = 0;

protected:
    // Sets the particle's position, orientation and velocity from the emit frame: E's rows are
    // the axes, P the origin.
    virtual void SpawnShape(Particle& particle, const Matrix33& frameOrientation, const GalaxyPosition& framePosition,
                            int emittedCount, RandomStream& stream) = 0;
    virtual void LoadKind(Archive& archive) = 0;
    virtual void SaveKind(Archive& archive) const = 0;
    virtual void CopyKind(const ParticleEmitter& other) = 0;

private:
    ParticleEmitterType::Enum m_Type;
    ParticleSimulationDefinition* m_pOwner;
    FixedString<NAME_SIZE> m_Name;
    float m_AnchorLeft = -0.5f;
    float m_AnchorTop = 0.5f;
    float m_AnchorRight = 0.5f;
    float m_AnchorBottom = -0.5f;
    FileTexture* m_Textures[NUM_TEXTURES] = {nullptr, nullptr};
    int m_NumTextures = 0;
    Mesh* m_pMesh = nullptr;
    TextureAnimation m_TextureAnimation;
};

class ParticleEmitter_Point : public ParticleEmitter
{
public:
    explicit ParticleEmitter_Point(ParticleSimulationDefinition* pOwner);

    float m_AngleVariance;

protected:
    void SpawnShape(Particle& particle, const Matrix33& frameOrientation, const GalaxyPosition& framePosition,
                    int emittedCount, RandomStream& stream) override;
    void LoadKind(Archive& archive) override;
    void SaveKind(Archive& archive) const override;
    void CopyKind(const ParticleEmitter& other) override;
};

class ParticleEmitter_Ring : public ParticleEmitter
{
public:
    explicit ParticleEmitter_Ring(ParticleSimulationDefinition* pOwner);

    float m_RingRadiusXMin = 10.0f;
    float m_RingRadiusXMax = 10.0f;
    float m_RingRadiusYMin = 10.0f;
    float m_RingRadiusYMax = 10.0f;
    float m_ParticleMaxStartSpeedTangential = 0.0f;
    float m_ParticleMaxStartSpeedRingNormal = 0.0f;
    bool m_ScaleStartSpeedsByRadius = false;
    float m_SpawnAngleStart = 0.0f;
    float m_SpawnAngleStop;
    float m_MinSpawnHeight = 0.0f;
    float m_MaxSpawnHeight = 0.0f;
    bool m_SpawnDirectionIsParallelToPlane = true;
    bool m_IsSpawnAngleRandom = true;
    int m_NonRandomSpawnLoopEmittedParticleCount = 0;

protected:
    void SpawnShape(Particle& particle, const Matrix33& frameOrientation, const GalaxyPosition& framePosition,
                    int emittedCount, RandomStream& stream) override;
    void LoadKind(Archive& archive) override;
    void SaveKind(Archive& archive) const override;
    void CopyKind(const ParticleEmitter& other) override;
};

class ParticleEmitter_Sphere : public ParticleEmitter
{
public:
    explicit ParticleEmitter_Sphere(ParticleSimulationDefinition* pOwner);

    float m_SphereRadiusXMax = 10.0f;
    float m_SphereRadiusXMin = 10.0f;
    float m_SphereRadiusYMax = 10.0f;
    float m_SphereRadiusYMin = 10.0f;
    float m_SphereRadiusZMax = 10.0f;
    float m_SphereRadiusZMin = 10.0f;
    float m_ParticleMaxStartSpeedAzimuthalTangential = 0.0f;
    float m_ParticleMaxStartSpeedPolarTangential = 0.0f;
    bool m_ScaleStartSpeedsByRadius = false;
    float m_SpawnAngleLatitudinalStart = 0.0f;
    float m_SpawnAngleLatitudinalStop;
    float m_SpawnAngleLongitudinalStart = 0.0f;
    float m_SpawnAngleLongitudinalStop;

protected:
    void SpawnShape(Particle& particle, const Matrix33& frameOrientation, const GalaxyPosition& framePosition,
                    int emittedCount, RandomStream& stream) override;
    void LoadKind(Archive& archive) override;
    void SaveKind(Archive& archive) const override;
    void CopyKind(const ParticleEmitter& other) override;
};

} // namespace Yarv
