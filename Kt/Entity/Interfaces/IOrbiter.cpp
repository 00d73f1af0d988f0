/*
 * Turns an orbiter about its parent well's up axis and keeps the resulting velocity. Each step
 * reads the parent's basis, rewrites the orbiter's own basis through ISpatialModification, then
 * derives the velocity from the distance covered.
 */
#include "Kt/Entity/Interfaces/IOrbiter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/MovementConstants.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

void IOrbiter::Update(Entity* pThisEntity, float dt)
{
    ASSERT_TEXT(pThisEntity->GetIOrbiterPtr() == this, L"thisEntity->GetIOrbiterPtr() == this");
    ASSERT_TEXT(IsAffectedByGravity(), L"thisEntity->GetIOrbiterPtr()->IsAffectedByGravity()");
    const Entity* const pWell = IChild::GetEntityParent(pThisEntity);
    ISpatialModification* const pModification = pThisEntity->GetISpatialModificationPtr();
    if (pWell == nullptr || pWell->GetIOrbitBodyPtr() == nullptr || pModification == nullptr)
    {
        return;
    }
    const GalaxyBasis& wellBasis = ISpatial::GetEntityBasis(pWell);
    const Matrix33 turn =
        Matrix33::CreateRotationAboutAxis(wellBasis.rotation.GetUp(), dt * MovementConstants::ONE_DEGREE);
    GalaxyBasis& basis = pModification->GetBasis();
    const GalaxyPosition before = basis.position;
    const Vector3 fromWell = GalaxyPosition::Difference(wellBasis.position, before);
    const float radius = fromWell.GetLength();
    // Direction and radius are handled apart, so the turn changes the bearing from the well but
    // keeps the distance.
    basis.position = wellBasis.position + (fromWell.GetNormalized() * turn) * radius;
    basis.rotation *= turn;
    // Repeated multiplication lets rounding errors build up; this keeps the axes perpendicular and
    // of unit length.
    basis.rotation.Orthonormalize();
    const Vector3 moved = GalaxyPosition::Difference(before, basis.position);
    // A zero dt gives zero velocity instead of a division by zero; moving 2 units in 0.5 seconds
    // gives 4.
    OrbitVelocity = dt > 0.0f ? Vector3(moved.x / dt, moved.y / dt, moved.z / dt) : Vector3();
}

void IOrbiter::Load(Archive& archive)
{
    archive.ReadVector3(L"OrbitVelocity", OrbitVelocity);
}

void IOrbiter::Save(Archive& archive) const
{
    archive.WriteVector3(L"OrbitVelocity", OrbitVelocity);
}

} // namespace Yarv
