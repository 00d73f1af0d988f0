/*
 * Gives a piece of wreckage its random start and then moves it on by game time until it expires.
 * SetUp takes the mesh and draws lifetime, velocity, spin and a start offset from the simulation
 * stream; Update then spends the lifetime and works out position, velocity and rotation from the
 * time since the previous call. The basis must already stand at the place of death when SetUp
 * runs, because SetUp only shifts it. The mesh is held by pointer while the fragment lives, but
 * saved and checksummed by name.
 */
#include "Kt/Entity/Interfaces/IDebris.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Entity/Support/CombatLinks.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Entity/Support/CombatRules.h"

namespace Yarv
{

void IDebrisDef::Load(Archive& archive)
{
    // The keys here and in Save have to stay the same, or a saved definition would not read back.
    archive.ReadFloat(L"averageLifetime", averageLifetime);
    archive.ReadFloat(L"lifetimeVariancePerc", lifetimeVariancePerc);
    archive.ReadFloat(L"minLinearSpeed", minLinearSpeed);
    archive.ReadFloat(L"maxLinearSpeed", maxLinearSpeed);
    archive.ReadFloat(L"minAngularSpeed", minAngularSpeed);
    archive.ReadFloat(L"maxAngularSpeed", maxAngularSpeed);
    archive.ReadFloat(L"dragRate", dragRate);
}

void IDebrisDef::Save(Archive& archive) const
{
    archive.WriteFloat(L"averageLifetime", averageLifetime);
    archive.WriteFloat(L"lifetimeVariancePerc", lifetimeVariancePerc);
    archive.WriteFloat(L"minLinearSpeed", minLinearSpeed);
    archive.WriteFloat(L"maxLinearSpeed", maxLinearSpeed);
    archive.WriteFloat(L"minAngularSpeed", minAngularSpeed);
    archive.WriteFloat(L"maxAngularSpeed", maxAngularSpeed);
    archive.WriteFloat(L"dragRate", dragRate);
}

IDebris::IDebris(Entity* pOwner, const IDebrisDef& definition) : EntityInterface(pOwner), m_Definition(definition) {}

IDebris::~IDebris()
{
    CombatMesh::Release(m_pMesh);
}

void IDebris::TakeMesh(const wchar_t* meshName)
{
    ASSERT_TEXT(m_pMesh == nullptr, L"m_mesh == NULL");
    CombatMesh::Release(m_pMesh);
    // The name is kept beside the pointer because Save and GetCheckSum work from it.
    m_MeshName = meshName;
    m_pMesh = CombatMesh::Acquire(meshName);
}

float IDebris::GetDebrisRadius() const
{
    return CombatMesh::GetRadius(m_pMesh);
}

void IDebris::SetUp(const wchar_t* meshName, const Entity& source)
{
    TakeMesh(meshName);
    // The draws below come from the shared simulation stream, so their number and order matter:
    // adding, dropping or moving one changes the values that later draws get.
    RandomStream& stream = CombatRules::GetSimulationStream();
    const IDebrisDef& def = m_Definition;
    // Without this stamp the first Update would count from the initial 0 and take the whole game
    // time so far as elapsed.
    m_LastTimeUpdated = CombatRules::GetNow();
    // An average of 10 with a variance of 0.2 draws a lifetime between 8 and 12.
    m_Lifetime = stream.GetFloat(def.averageLifetime * (1.0f - def.lifetimeVariancePerc),
                                 def.averageLifetime * (1.0f + def.lifetimeVariancePerc));
    const float quarterTurn = MathConst::Pi() / 4.0f;
    const Vector3 direction =
        CombatGeometry::GetRandomDirectionNearAxis(stream, Vector3(1.0f, 0.0f, 0.0f), quarterTurn);
    // The direction is drawn around the positive X axis, with pi / 4 (45 degrees) as the angle;
    // the sign turns about half of the fragments the other way.
    const float sign = stream.GetUnitFloat() > 0.5f ? 1.0f : -1.0f;
    m_LinearVelocity = direction * stream.GetFloat(def.minLinearSpeed, def.maxLinearSpeed) * sign;
    if (source.GetIRigidBodyPtr() != nullptr)
    {
        // Wreckage keeps part of the ship's own motion.
        m_LinearVelocity += CombatMoves::GetLinearVelocity(&source) * stream.GetFloat(0.3f, 0.6f);
    }
    m_AxisOfSelfRotation = CombatGeometry::GetRandomDirection(stream);
    const float spinSign = stream.GetUnitFloat() > 0.5f ? 1.0f : -1.0f;
    m_AngularSpeed = stream.GetFloat(def.minAngularSpeed, def.maxAngularSpeed) * spinSign;
    const ISpatial* pSourceSpatial = source.GetISpatialPtr();
    const float sourceRadius = pSourceSpatial != nullptr ? pSourceSpatial->GetSpatialRadius() : 0.0f;
    // Taken after the source's motion was added, so the shift follows the final velocity. A source
    // radius of 200 shifts the fragment by 20 to 100 units; without a spatial part the radius is 0
    // and it stays in place.
    const Vector3 outward = m_LinearVelocity.GetNormalized();
    m_Basis.position = m_Basis.position + outward * (sourceRadius * stream.GetFloat(0.1f, 0.5f));
}

bool IDebris::Update()
{
    const float now = CombatRules::GetNow();
    const float elapsed = now - m_LastTimeUpdated;
    ASSERT_TEXT(elapsed >= 0.0f, L"timeElapsed >= 0.f");
    m_LastTimeUpdated = now;
    m_Lifetime -= elapsed;
    // An expired fragment leaves before the motion below, so its basis and velocity stay as the
    // previous update left them.
    if (m_Lifetime <= 0.0f)
    {
        return true;
    }
    // Moves with the velocity from before this step's drag. With a dragRate of 0.5 and 0.1 seconds
    // elapsed, the velocity is then multiplied by 0.95.
    m_Basis.position = m_Basis.position + m_LinearVelocity * elapsed;
    m_LinearVelocity *= 1.0f - m_Definition.dragRate * elapsed;
    Matrix33 rotation = m_Basis.rotation;
    rotation *= CombatGeometry::MakeRotationAboutAxis(m_AxisOfSelfRotation, m_AngularSpeed * elapsed);
    // Rounding errors build up over repeated multiplications; without this step the matrix would
    // slowly stop being a pure rotation and distort the mesh.
    rotation.Orthonormalize();
    m_Basis.rotation = rotation;
    return false;
}

void IDebris::Load(Archive& archive)
{
    archive.ReadBlock(L"basis", m_Basis);
    archive.ReadFloat(L"lastTimeUpdated", m_LastTimeUpdated);
    archive.ReadFloat(L"lifetime", m_Lifetime);
    archive.ReadVector3(L"linearVelocity", m_LinearVelocity);
    archive.ReadVector3(L"axisOfSelfRotation", m_AxisOfSelfRotation);
    archive.ReadFloat(L"angularSpeed", m_AngularSpeed);
    MeshName meshName;
    archive.ReadString(L"meshName", meshName.GetText(), MeshName::BUFFER_SIZE);
    CombatMesh::Release(m_pMesh);
    // A pointer from an earlier run means nothing here, so the mesh is acquired again by its saved
    // name.
    TakeMesh(meshName.GetText());
}

void IDebris::Save(Archive& archive) const
{
    archive.WriteBlock(L"basis", m_Basis);
    archive.WriteFloat(L"lastTimeUpdated", m_LastTimeUpdated);
    archive.WriteFloat(L"lifetime", m_Lifetime);
    archive.WriteVector3(L"linearVelocity", m_LinearVelocity);
    archive.WriteVector3(L"axisOfSelfRotation", m_AxisOfSelfRotation);
    archive.WriteFloat(L"angularSpeed", m_AngularSpeed);
    archive.WriteString(L"meshName", m_MeshName.GetText(), MeshName::BUFFER_SIZE);
}

CheckSum IDebris::GetCheckSum() const
{
    // Covers the same values that Save writes; a field added to one belongs in the other too.
    return CheckSum::FromGalaxyBasis(m_Basis) + CheckSum::FromFloat(m_LastTimeUpdated) +
           CheckSum::FromFloat(m_Lifetime) + CheckSum::FromVector3(m_LinearVelocity) +
           CheckSum::FromVector3(m_AxisOfSelfRotation) + CheckSum::FromFloat(m_AngularSpeed) +
           CheckSum::FromString(m_MeshName.GetText());
}

} // namespace Yarv
