#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

class Mesh;

// How a debris fragment flies and how long it lasts: its lifetime (mean, and the spread as a
// fraction of it), its launch speed (units per second), its spin (radians per second) and the
// fraction of its velocity it loses per second.
class IDebrisDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float averageLifetime = 0.0f;
    float lifetimeVariancePerc = 0.0f;
    float minLinearSpeed = 0.0f;
    float maxLinearSpeed = 0.0f;
    float minAngularSpeed = 0.0f;
    float maxAngularSpeed = 0.0f;
    float dragRate = 0.0f;
};

// One fragment of wreckage thrown off by a dying entity: a mesh that drifts away from the place of
// death with a decaying velocity and a fixed spin until its lifetime runs out. Simulated with the
// simulation's random stream and saved with the game, so every machine sees the same wreckage.
class IDebris : public EntityInterface
{
public:
    using MeshName = FixedString<256>;

    IDebris(Entity* pOwner, const IDebrisDef& definition);

    // Right after the debris system placed the fragment at the dying entity's basis: takes the mesh,
    // draws lifetime, velocity, spin and the start offset.
    void SetUp(const wchar_t* meshName, const Entity& source);
    // Advances the fragment by the game time since its last update; true when its lifetime ran out
    // (nothing else changes then).
    bool Update();
    void SetLifetime(float seconds) { m_Lifetime = seconds; }
    void SetLinearVelocity(const Vector3& velocity) { m_LinearVelocity = velocity; }

    const GalaxyBasis& GetDebrisBasis() const { return m_Basis; }
    GalaxyBasis& GetDebrisBasis() { return m_Basis; }
    float GetLifetime() const { return m_Lifetime; }
    const Vector3& GetLinearVelocity() const { return m_LinearVelocity; }
    const Vector3& GetAxisOfSelfRotation() const { return m_AxisOfSelfRotation; }
    float GetAngularSpeed() const { return m_AngularSpeed; }
    const MeshName& GetMeshName() const { return m_MeshName; }
    const Mesh* GetDebrisMesh() const { return m_pMesh; }
    float GetDebrisRadius() const;

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IDebris();

private:
    void TakeMesh(const wchar_t* meshName);

    const IDebrisDef& m_Definition;
    GalaxyBasis m_Basis;
    float m_LastTimeUpdated = 0.0f;
    float m_Lifetime = 0.0f;
    Vector3 m_LinearVelocity;
    Vector3 m_AxisOfSelfRotation;
    float m_AngularSpeed = 0.0f;
    MeshName m_MeshName;
    Mesh* m_pMesh = nullptr;
};

} // namespace Yarv
