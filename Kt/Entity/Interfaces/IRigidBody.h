#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <bit>
#include <cstdint>

namespace Yarv
{

class Archive;
class GalaxyBasis;

// The mass of a body, from the entity's definition file ("mass"). A mass of 0 or less is a fault of
// the data, reported when read; such a body never moves (see IRigidBody).
class IRigidBodyDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float m_mass = 0.0f;
};

// Turns forces and torques into motion. Ship physics adds a force and a torque each physics step,
// integrates one step and clears them; buff actions set velocities or give impulses directly. The
// entity's place and rotation are its GalaxyBasis, which Integrate moves.
//
// The velocities are derived from the momenta: SetLinearVelocity stores a momentum, and the
// velocity itself follows at the next integration. The inverse inertia is the diagonal 1 / mass of
// the mass at construction and nothing changes it, so the angular velocity is the angular momentum
// over that mass.
//
// No division by a mass can put a NaN into a position: a body whose mass is not positive keeps
// zero velocities and an inverse inertia of zero, so it stays where it is.
class IRigidBody : public EntityInterface
{
public:
    IRigidBody(Entity* pOwner, const IRigidBodyDefinition& def);
    // For a type whose definition holds no rigid body block yet: a body of no mass.
    explicit IRigidBody(Entity* pOwner);

    const IRigidBodyDefinition& GetRigidBodyDefinition() const { return *m_pRigidBodyDef; }

    // The definition's mass times (1 - the owner player's MassReduction research), that factor kept
    // in [0.01, 1].
    float GetMass() const;

    const Vector3& GetLinearVelocity() const { return m_LinearVelocity; }
    const Vector3& GetAngularVelocity() const { return m_AngularVelocity; }
    const Vector3& GetForce() const { return m_Force; }
    const Vector3& GetTorque() const { return m_Torque; }
    const Vector3& GetLinearMomentum() const { return m_LinearMomentum; }
    const Vector3& GetAngularMomentum() const { return m_AngularMomentum; }
    const Matrix33& GetInertiaTensorInverse() const { return m_InertiaTensorInverse; }

    void AddForce(const Vector3& force) { m_Force += force; }
    void AddTorque(const Vector3& torque) { m_Torque += torque; }
    void AddLinearImpulse(const Vector3& impulse);
    void SetLinearVelocity(const Vector3& velocity);
    void SetAngularVelocity(const Vector3& velocity);
    void ClearForceAndTorque();

    // One step of dt seconds: momenta from the forces, velocities from the momenta, then the basis
    // moved and turned by them.
    void Integrate(float dt, GalaxyBasis& basis);

    // The same two with the mass that the caller has read (GetMass) within the same step: reading
    // it walks to the owner player's research, and a ship's physics step, in which nothing changes
    // the owner or its research, reads it once for all its forces, brakes and the integration.
    void SetAngularVelocity(const Vector3& velocity, float mass);
    void Integrate(float dt, GalaxyBasis& basis, float mass);
    // Integrate and ClearForceAndTorque, for a body that the caller has seen IsStill() in this
    // step, in a step dt that is finite and positive: the same result, without asking either again.
    void IntegrateStillAndClear(float dt, GalaxyBasis& basis, float mass);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

    // Whether every velocity, momentum, force and torque holds +0 in each axis, bit for bit: a body
    // that nothing has pushed since it came to rest. Steering skips the brakes of such a body and
    // the integration leaves it where it is (see Integrate). Inline: every physics step asks it.
    bool IsStill() const
    {
        return IsPositiveZero(m_LinearVelocity) && IsPositiveZero(m_AngularVelocity) && IsPositiveZero(m_Force) &&
               IsPositiveZero(m_Torque) && IsPositiveZero(m_LinearMomentum) && IsPositiveZero(m_AngularMomentum);
    }

    // Any entity; zero without a rigid body.
    static Vector3 GetEntityLinearVelocity(const Entity* pEntity);
    static Vector3 GetEntityAngularVelocity(const Entity* pEntity);

protected:
    ~IRigidBody() = default;

private:
    // +0 in each axis, bit for bit (not -0, which the equality operator would also take).
    static bool IsPositiveZero(const Vector3& vector)
    {
        return (std::bit_cast<uint32_t>(vector.x) | std::bit_cast<uint32_t>(vector.y) |
                std::bit_cast<uint32_t>(vector.z)) == 0;
    }
    // v / mass, or zero for a mass that is not positive.
    Vector3 DivideByMass(const Vector3& value) const;
    static Vector3 DivideByMass(const Vector3& value, float mass);
    // What Integrate makes of a still body in a finite positive step whose position a zero step
    // keeps (see Integrate): its angular velocity worked out anew from its momentum of +0, which
    // the cache holds for the rotation it was made from.
    void IntegrateStill(const GalaxyBasis& basis);
    // The inverse inertia in world axes: R * I^-1 * R^T for the basis rotation R.
    const Matrix33& GetWorldInverseInertia(const Matrix33& rotation);

    // The last world inverse inertia with the rotation it was made from: a body that has not turned
    // since its last step (most of them, at rest) takes it again rather than multiplying two
    // matrices. The rotation is compared bit for bit, so any turn makes it anew; the inverse inertia,
    // which only the constructor and Load write, is taken as it was because Load drops the cache. It
    // is the very matrix the products give. Neither saved nor summed.
    struct WorldInverseInertiaCache
    {
        bool isSet = false;
        Matrix33 rotation;
        Matrix33 world;
        // The world inverse inertia times a momentum of +0 in each axis: a still body's angular
        // velocity (see IntegrateStill).
        Vector3 stillAngularVelocity;
    };

    const IRigidBodyDefinition* m_pRigidBodyDef;
    Vector3 m_LinearVelocity;
    Vector3 m_AngularVelocity;
    Vector3 m_Force;
    Vector3 m_Torque;
    Vector3 m_LinearMomentum;
    Vector3 m_AngularMomentum;
    Matrix33 m_InertiaTensorInverse;
    WorldInverseInertiaCache m_WorldInverseInertia;
};

} // namespace Yarv
