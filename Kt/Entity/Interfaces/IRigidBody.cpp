#include "Kt/Entity/Interfaces/IRigidBody.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Yarv
{

namespace
{

const IRigidBodyDefinition& GetMasslessDefinition()
{
    static const IRigidBodyDefinition massless;
    return massless;
}

const Matrix33 ZERO_MATRIX(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));

static_assert(sizeof(Matrix33) == 9 * sizeof(float), "a Matrix33 is its nine floats, nothing between them");

bool AreSameBits(const Matrix33& a, const Matrix33& b)
{
    return std::memcmp(&a, &b, sizeof(Matrix33)) == 0;
}

// Whether moving the position by +0 and normalising it leave it as it is: true of every coordinate
// in [0, SECTOR_SIZE] without a sign bit. A -0 would come back +0, and NaN or a coordinate out of
// range (as a file may hold) would change or move sectors.
bool IsKeptByZeroStep(const GalaxyPosition& position)
{
    const Vector3& p = position.SectorPosition;
    return !std::signbit(p.x) && p.x <= GalaxyPosition::SECTOR_SIZE_FLOAT && !std::signbit(p.y) &&
           p.y <= GalaxyPosition::SECTOR_SIZE_FLOAT && !std::signbit(p.z) && p.z <= GalaxyPosition::SECTOR_SIZE_FLOAT;
}

Vector3 GetMatrixTimesVector(const Matrix33& W, const Vector3& L)
{
    return Vector3(W(0, 0) * L.x + W(0, 1) * L.y + W(0, 2) * L.z, W(1, 0) * L.x + W(1, 1) * L.y + W(1, 2) * L.z,
                   W(2, 0) * L.x + W(2, 1) * L.y + W(2, 2) * L.z);
}

} // namespace

void IRigidBodyDefinition::Load(Archive& archive)
{
    archive.ReadFloat(L"mass", m_mass);
    ASSERT_TEXT(m_mass > 0.f, L"m_mass > 0.f");
}

void IRigidBodyDefinition::Save(Archive& archive) const
{
    archive.WriteFloat(L"mass", m_mass);
}

IRigidBody::IRigidBody(Entity* pOwner, const IRigidBodyDefinition& def)
    : EntityInterface(pOwner), m_pRigidBodyDef(&def), m_InertiaTensorInverse(ZERO_MATRIX)
{
    // An entity under construction has no owner player yet: its mass is the definition's.
    const float mass = def.m_mass;
    const float inverse = mass > 0.0f ? 1.0f / mass : 0.0f;
    m_InertiaTensorInverse(0, 0) = inverse;
    m_InertiaTensorInverse(1, 1) = inverse;
    m_InertiaTensorInverse(2, 2) = inverse;
}

IRigidBody::IRigidBody(Entity* pOwner) : IRigidBody(pOwner, GetMasslessDefinition()) {}

float IRigidBody::GetMass() const
{
    float factor = 1.0f;
    const Entity* const pOwner = GetOwner();
    const IPlayerOwned* const pOwned = pOwner != nullptr ? pOwner->GetNotedIPlayerOwnedPtr() : nullptr;
    if (pOwned != nullptr)
    {
        const Entity* const pPlayer = pOwned->GetPlayer();
        const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
        if (pIPlayer != nullptr)
        {
            factor = Math::Clamp(1.0f - pIPlayer->GetResearchFloatModifier(ResearchFloatModifierType::MassReduction),
                                 0.01f, 1.0f);
        }
    }
    return m_pRigidBodyDef->m_mass * factor;
}

Vector3 IRigidBody::DivideByMass(const Vector3& value) const
{
    return DivideByMass(value, GetMass());
}

Vector3 IRigidBody::DivideByMass(const Vector3& value, float mass)
{
    return mass > 0.0f ? value / mass : Vector3(0.0f, 0.0f, 0.0f);
}

void IRigidBody::AddLinearImpulse(const Vector3& impulse)
{
    SetLinearVelocity(m_LinearVelocity + DivideByMass(impulse));
}

void IRigidBody::SetLinearVelocity(const Vector3& velocity)
{
    m_LinearMomentum = velocity * GetMass();
}

void IRigidBody::SetAngularVelocity(const Vector3& velocity)
{
    SetAngularVelocity(velocity, GetMass());
}

void IRigidBody::SetAngularVelocity(const Vector3& velocity, float mass)
{
    m_AngularMomentum = velocity * mass;
}

void IRigidBody::ClearForceAndTorque()
{
    m_Force = Vector3(0.0f, 0.0f, 0.0f);
    m_Torque = Vector3(0.0f, 0.0f, 0.0f);
}

void IRigidBody::Integrate(float dt, GalaxyBasis& basis)
{
    Integrate(dt, basis, GetMass());
}

void IRigidBody::Integrate(float dt, GalaxyBasis& basis, float mass)
{
    if (IsStill() && dt > 0.0f && dt <= std::numeric_limits<float>::max() && IsKeptByZeroStep(basis.position))
    {
        // What the full step below makes of a still body in a finite positive step: both momenta
        // gain +0 * dt = +0 and stay +0; the linear velocity is +0 / mass or the zero vector, +0
        // either way; the position moves by +0 * dt = +0, which leaves it as it is. The angular
        // velocity is worked out as always (an odd inverse inertia may make -0 or NaN of a zero
        // momentum); its step is then ±0 or NaN, whose length is not above 0, so the rotation stays.
        IntegrateStill(basis);
        return;
    }

    m_LinearMomentum += m_Force * dt;
    m_LinearVelocity = DivideByMass(m_LinearMomentum, mass);
    // In place: what position + vector does to its copy, without the copy.
    basis.position.SectorPosition += m_LinearVelocity * dt;
    basis.position.Normalize();

    const Matrix33& rotation = basis.rotation;
    const Matrix33& worldInverseInertia = GetWorldInverseInertia(rotation);
    m_AngularMomentum += m_Torque * dt;
    m_AngularVelocity = GetMatrixTimesVector(worldInverseInertia, m_AngularMomentum);

    const Vector3 step = m_AngularVelocity * dt;
    const float angle = step.GetLength();
    if (angle > 0.0f)
    {
        const Vector3 axis = step / angle;
        basis.rotation = Matrix33::GetProduct(rotation, Matrix33::CreateRotationAboutAxis(axis, angle));
        basis.rotation.Orthonormalize();
    }
}

void IRigidBody::IntegrateStillAndClear(float dt, GalaxyBasis& basis, float mass)
{
    if (IsKeptByZeroStep(basis.position))
    {
        // The force and torque of a still body are +0 already, as the clear would leave them.
        IntegrateStill(basis);
        return;
    }
    Integrate(dt, basis, mass);
    ClearForceAndTorque();
}

void IRigidBody::IntegrateStill(const GalaxyBasis& basis)
{
    GetWorldInverseInertia(basis.rotation);
    m_AngularVelocity = m_WorldInverseInertia.stillAngularVelocity;
}

const Matrix33& IRigidBody::GetWorldInverseInertia(const Matrix33& rotation)
{
    WorldInverseInertiaCache& cache = m_WorldInverseInertia;
    if (!cache.isSet || !AreSameBits(cache.rotation, rotation))
    {
        cache.world = Matrix33::GetProductTranspose(Matrix33::GetProduct(rotation, m_InertiaTensorInverse), rotation);
        cache.stillAngularVelocity = GetMatrixTimesVector(cache.world, Vector3(0.0f, 0.0f, 0.0f));
        cache.rotation = rotation;
        cache.isSet = true;
    }
    return cache.world;
}

void IRigidBody::Load(Archive& archive)
{
    archive.ReadVector3(L"linearVelocity", m_LinearVelocity);
    archive.ReadVector3(L"angularVelocity", m_AngularVelocity);
    archive.ReadVector3(L"force", m_Force);
    archive.ReadVector3(L"torque", m_Torque);
    archive.ReadVector3(L"linearMomentum", m_LinearMomentum);
    archive.ReadVector3(L"angularMomentum", m_AngularMomentum);
    archive.ReadMatrix33(L"inertiaTensorInverse", m_InertiaTensorInverse);
    // The cached world inverse inertia was made from the inverse inertia just replaced.
    m_WorldInverseInertia.isSet = false;
}

void IRigidBody::Save(Archive& archive) const
{
    archive.WriteVector3(L"linearVelocity", m_LinearVelocity);
    archive.WriteVector3(L"angularVelocity", m_AngularVelocity);
    archive.WriteVector3(L"force", m_Force);
    archive.WriteVector3(L"torque", m_Torque);
    archive.WriteVector3(L"linearMomentum", m_LinearMomentum);
    archive.WriteVector3(L"angularMomentum", m_AngularMomentum);
    archive.WriteMatrix33(L"inertiaTensorInverse", m_InertiaTensorInverse);
}

CheckSum IRigidBody::GetCheckSum() const
{
    return CheckSum::FromVector3(m_LinearVelocity) + CheckSum::FromVector3(m_AngularVelocity) +
           CheckSum::FromVector3(m_Force) + CheckSum::FromVector3(m_Torque) + CheckSum::FromVector3(m_LinearMomentum) +
           CheckSum::FromVector3(m_AngularMomentum) + CheckSum::FromMatrix33(m_InertiaTensorInverse);
}

Vector3 IRigidBody::GetEntityLinearVelocity(const Entity* pEntity)
{
    const IRigidBody* const pBody = pEntity != nullptr ? pEntity->GetIRigidBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetLinearVelocity() : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 IRigidBody::GetEntityAngularVelocity(const Entity* pEntity)
{
    const IRigidBody* const pBody = pEntity != nullptr ? pEntity->GetIRigidBodyPtr() : nullptr;
    return pBody != nullptr ? pBody->GetAngularVelocity() : Vector3(0.0f, 0.0f, 0.0f);
}

} // namespace Yarv
