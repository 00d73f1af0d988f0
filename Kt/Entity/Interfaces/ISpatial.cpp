/*
 * Answers where entities are and measures distances, directions and facing between them. The
 * static queries read an entity's noted basis or its spatial part and fall back on one origin
 * basis and a radius of 0 where there is none. Directions all come from
 * GalaxyPosition::Difference, and the facing tests build on them. The write side,
 * ISpatialModification::SetSpatialBasis, is here too.
 */
#include "Kt/Entity/Interfaces/ISpatial.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

const GalaxyBasis& GetOriginBasis()
{
    // One object that lasts as long as the program, since callers are handed a reference to it and
    // may keep it.
    static const GalaxyBasis origin;
    return origin;
}

} // namespace

const GalaxyBasis& ISpatial::GetSpatialBasis() const
{
    return GetOriginBasis();
}

const GalaxyPosition& ISpatial::GetSpatialPosition() const
{
    return GetSpatialBasis().position;
}

ISpatial::Snapshot ISpatial::GetSnapshot() const
{
    Snapshot snapshot;
    snapshot.position = GetSpatialPosition();
    snapshot.radius = GetSpatialRadius();
    return snapshot;
}

const GalaxyBasis& ISpatial::GetUnnotedEntityBasis(const Entity* pEntity)
{
    const ISpatial* const pSpatial = pEntity != nullptr ? pEntity->GetNotedISpatialPtr() : nullptr;
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : GetOriginBasis();
}

float ISpatial::GetDistance(const Entity* pA, const Entity* pB, bool isEdgeToEdge)
{
    const ISpatial* const pSpatialA = pA != nullptr ? pA->GetNotedISpatialPtr() : nullptr;
    const ISpatial* const pSpatialB = pB != nullptr ? pB->GetNotedISpatialPtr() : nullptr;
    // A missing place gives 0 here, while GetVectorBetween measures to the origin for it, so the
    // two can disagree.
    if (pSpatialA == nullptr || pSpatialB == nullptr || pA == pB)
    {
        return 0.0f;
    }
    float distance =
        GalaxyPosition::Difference(pSpatialA->GetSpatialPosition(), pSpatialB->GetSpatialPosition()).GetLength();
    if (isEdgeToEdge)
    {
        // Centres 100 apart with radii 30 and 50 give 20; centres 60 apart give -20.
        distance -= pSpatialA->GetSpatialRadius() + pSpatialB->GetSpatialRadius();
    }
    return distance;
}

float ISpatial::GetDistanceToPosition(const Entity* pEntity, const GalaxyPosition& position, bool subtractRadius)
{
    float distance = GetVectorToPosition(pEntity, position).GetLength();
    if (subtractRadius)
    {
        distance -= GetEntityRadius(pEntity);
    }
    return distance;
}

bool ISpatial::IsWithinDistance(const Entity* pA, const Entity* pB, float distance, bool isEdgeToEdge)
{
    return GetDistance(pA, pB, isEdgeToEdge) <= distance;
}

Vector3 ISpatial::GetVectorBetween(const Entity* pA, const Entity* pB)
{
    return GalaxyPosition::Difference(GetEntityPosition(pA), GetEntityPosition(pB));
}

Vector3 ISpatial::GetVectorToPosition(const Entity* pEntity, const GalaxyPosition& position)
{
    return GalaxyPosition::Difference(GetEntityPosition(pEntity), position);
}

Vector3 ISpatial::GetVectorFromPosition(const Entity* pEntity, const GalaxyPosition& position)
{
    return -GetVectorToPosition(pEntity, position);
}

bool ISpatial::IsFacing(const Entity* pEntity, const Entity* pOther, float angle)
{
    return IsFacingDirection(pEntity, GetVectorBetween(pEntity, pOther), angle);
}

bool ISpatial::IsFacingDirection(const Entity* pEntity, const Vector3& direction, float angle)
{
    const Vector3& forward = GetEntityBasis(pEntity).rotation.GetForward();
    // Rounding can carry the dot product of two unit vectors just past 1, where the arc cosine has
    // no value, hence the clamp. A direction 60 degrees off gives a cosine of 0.5 and an angle of
    // about 1.047, which is facing for a limit of 1.1 but not for 1.0.
    const float cosine = Vector3::GetClampedDot(forward, direction.GetNormalized());
    return Math::ACos(cosine) <= angle;
}

Vector3 ISpatial::GetLevelledForward(const Entity* pEntity)
{
    const Vector3& forward = GetEntityBasis(pEntity).rotation.GetForward();
    const Entity* const pWell = IChild::GetEntityOrbitBody(pEntity);
    if (pWell == nullptr || pWell == pEntity)
    {
        return forward;
    }
    const Vector3& up = GetEntityBasis(pWell).rotation.GetUp();
    // This removes the whole upward part only while the up axis has length 1. Forward (0.6, 0.8,
    // 0) with up (0, 1, 0) has a dot product of 0.8 and leaves (0.6, 0, 0).
    return forward - up * Vector3::GetDot(forward, up);
}

ISpatial::Snapshot ISpatial::GetSnapshot(const Entity* pEntity)
{
    Snapshot snapshot;
    snapshot.position = GetEntityPosition(pEntity);
    snapshot.radius = GetEntityRadius(pEntity);
    return snapshot;
}

CheckSum ISpatial::GetSpatialCheckSum(const Entity* pEntity)
{
    const Snapshot snapshot = GetSnapshot(pEntity);
    return CheckSum::FromGalaxyBasis(GetEntityBasis(pEntity)) + CheckSum::FromFloat(snapshot.radius) +
           CheckSum::FromGalaxyPosition(snapshot.position, snapshot.radius);
}

void ISpatialModification::SetSpatialBasis(const GalaxyBasis& basis)
{
    // Assigning into the basis keeps its address, which the entity has noted, and going through
    // GetBasis lets an override note the place change.
    GetBasis() = basis;
}

} // namespace Yarv
