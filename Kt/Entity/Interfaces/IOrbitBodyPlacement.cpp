// The spatial services of a gravity well: free spots for structures and the collision bubbles.
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// What the entity takes up and where: its spatial sphere.
struct PlacementSphere
{
    GalaxyPosition center;
    float radius = 0.0f;
};

PlacementSphere GetPlacementSphere(const Entity& entity)
{
    PlacementSphere sphere;
    if (const ISpatial* const pSpatial = entity.GetISpatialPtr())
    {
        sphere.center = pSpatial->GetSpatialPosition();
        sphere.radius = pSpatial->GetSpatialRadius();
    }
    return sphere;
}

// Touching counts as meeting.
bool DoSpheresMeet(const GalaxyPosition& centerA, float radiusA, const GalaxyPosition& centerB, float radiusB)
{
    const float reach = radiusA + radiusB;
    return GalaxyPosition::Difference(centerA, centerB).GetLengthSquared() <= reach * reach;
}

const GalaxyBasis& GetPlacementBasis(const Entity& entity)
{
    static const GalaxyBasis origin;
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : origin;
}

// The radius a planet module keeps free around it is its definition's placement radius; every other
// entity keeps its spatial radius.
float GetPlacementRadius(const Entity& entity)
{
    const IPlanetModule* const pModule = entity.GetIPlanetModulePtr();
    return pModule != nullptr ? pModule->GetPlacementRadius() : GetPlacementSphere(entity).radius;
}

// Rodrigues' rotation of v about the unit axis by the angle in radians.
Vector3 RotateAboutAxis(const Vector3& v, const Vector3& axis, float angle)
{
    const float cosine = Math::Cos(angle);
    const float sine = Math::Sin(angle);
    return v * cosine + Vector3::GetCross(axis, v) * sine + axis * (Vector3::GetDot(axis, v) * (1.0f - cosine));
}

bool IsSpotFreeOf(const EntityList& entities, const GalaxyPosition& position, float minSeparation,
                  const Entity* pIgnored, bool isIgnoringShips)
{
    for (auto it = entities.Begin(); it != entities.End(); ++it)
    {
        const Entity* const pEntity = *it;
        if (pEntity == pIgnored)
        {
            continue;
        }
        if (isIgnoringShips && (pEntity->GetICapitalShipPtr() != nullptr || pEntity->GetIFrigatePtr() != nullptr))
        {
            continue;
        }
        const float distance = GalaxyPosition::Difference(position, GetPlacementSphere(*pEntity).center).GetLength();
        if (distance - GetPlacementRadius(*pEntity) < minSeparation)
        {
            return false;
        }
    }
    return true;
}

void AddToMetBubbles(IOrbitBody::CollisionBubbleList& bubbles, Entity* pEntity)
{
    const PlacementSphere sphere = GetPlacementSphere(*pEntity);
    for (auto it = bubbles.Begin(); it != bubbles.End(); ++it)
    {
        if (DoSpheresMeet(sphere.center, sphere.radius, it->center, it->radius))
        {
            it->members.PushBack(pEntity);
        }
    }
}

bool MeetsAnyBubble(const IOrbitBody::CollisionBubbleList& bubbles, const Entity& entity)
{
    const PlacementSphere sphere = GetPlacementSphere(entity);
    for (auto it = bubbles.Begin(); it != bubbles.End(); ++it)
    {
        if (DoSpheresMeet(sphere.center, sphere.radius, it->center, it->radius))
        {
            return true;
        }
    }
    return false;
}

} // namespace

float IOrbitBody::GetOwnerRadiusPlus(float offset) const
{
    const ISpatial* const pSpatial = GetOwner()->GetISpatialPtr();
    return (pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f) + offset;
}

float IOrbitBody::GetPlacementDistance(float nearOffset, float farOffset) const
{
    return Math::Max(GetOwnerRadiusPlus(nearOffset), GetHyperspaceExitRadius() - farOffset);
}

bool IOrbitBody::IsSpotFree(const GalaxyPosition& position, const Entity* pWell, float minSeparation)
{
    return IsSpotFreeExcept(pWell, position, minSeparation, nullptr, false);
}

bool IOrbitBody::IsSpotFreeExcept(const Entity* pWell, const GalaxyPosition& position, float minSeparation,
                                  const Entity* pIgnored, bool isIgnoringShips)
{
    const IParent* const pParent = pWell != nullptr ? pWell->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return true;
    }
    if (!IsSpotFreeOf(pParent->GetCapitalShipsAndFrigatesAndStarBases(), position, minSeparation, pIgnored,
                      isIgnoringShips) ||
        !IsSpotFreeOf(pParent->GetPlanetModules(), position, minSeparation, pIgnored, isIgnoringShips))
    {
        return false;
    }
    // A planet's resource asteroids are its children.
    return pWell->GetIPlanetPtr() == nullptr ||
           IsSpotFreeOf(pParent->GetResourceAsteroids(), position, minSeparation, pIgnored, isIgnoringShips);
}

bool IOrbitBody::IsValidPlacement(const GalaxyPosition& position, const Entity* pWell, float minSeparation,
                                  float minRadius, float maxRadius)
{
    if (pWell == nullptr)
    {
        return false;
    }
    const float distance = GalaxyPosition::Difference(GetPlacementSphere(*pWell).center, position).GetLength();
    if (distance < minRadius || distance > maxRadius)
    {
        return false;
    }
    return IsSpotFree(position, pWell, minSeparation);
}

GalaxyPosition IOrbitBody::GetRandomRingPoint(const Entity* pWell, RandomStream& stream, float radiusOffset,
                                              float minRadius, float maxRadius)
{
    const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody == nullptr)
    {
        return GalaxyPosition();
    }
    const float radius = minRadius + Math::Min(radiusOffset, maxRadius);
    const float angle = stream.GetFloat(0.0f, 360.0f) * (MathConst::Pi() / 180.0f);
    const GalaxyBasis& basis = GetPlacementBasis(*pWell);
    const Vector3 direction = RotateAboutAxis(pOrbitBody->GetInitialRot().GetRow(2), basis.rotation.GetRow(1), angle);
    return basis.position + direction * radius;
}

GalaxyPosition IOrbitBody::GetRandomPointInRing(const Entity* pWell, RandomStream& stream, float minRadius,
                                                float maxRadius)
{
    const float t = stream.GetUnitFloat();
    return GetRandomRingPoint(pWell, stream, t * (maxRadius - minRadius), minRadius, maxRadius);
}

bool IOrbitBody::FindFreePlacement(const GalaxyPosition& start, const Entity* pWell, RandomStream& stream,
                                   GalaxyPosition& out, float minSeparation, float minRadius, float maxRadius,
                                   float minStep, float maxStep)
{
    const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody != nullptr)
    {
        const GalaxyPosition center = GetPlacementSphere(*pWell).center;
        GalaxyPosition position = start;
        for (int i = 0; i < 25; ++i)
        {
            if (IsValidPlacement(position, pWell, minSeparation, minRadius, maxRadius))
            {
                out = position;
                return true;
            }
            const Vector3 toCenter = GalaxyPosition::Difference(position, center);
            const float length = toCenter.GetLength();
            Vector3 direction;
            if (length > maxRadius)
            {
                direction = toCenter.GetNormalized();
            }
            else if (length < minRadius)
            {
                direction = -toCenter.GetNormalized();
            }
            else
            {
                const float u1 = 2.0f * stream.GetUnitFloat() - 1.0f;
                const float u2 = 2.0f * stream.GetUnitFloat() - 1.0f;
                direction = pOrbitBody->GetInitialRot().GetRow(0) * u1 + pOrbitBody->GetInitialRot().GetRow(2) * u2;
            }
            ASSERT_TEXT(maxStep >= minStep, L"maxV >= minV");
            position = position + direction * stream.GetFloat(minStep, maxStep);
        }
        for (int i = 0; i < 25; ++i)
        {
            const GalaxyPosition candidate = GetRandomPointInRing(pWell, stream, minRadius, maxRadius);
            if (IsValidPlacement(candidate, pWell, minSeparation, minRadius, maxRadius))
            {
                out = candidate;
                return true;
            }
        }
    }
    LOG(L"AI player couldn't find place for object!!!\n");
    return false;
}

Vector3 IOrbitBody::GetRandomUpOffset(const Entity* pPlanet, int moduleRoleType)
{
    // Mine fields keep closer to the plane than other structures.
    const float scale = moduleRoleType == 18 ? 0.5f : 1.0f;
    const float lift = g_Core.GetDeterministicRandomStream().GetFloat(-666.6666f * scale, 1333.3334f * scale);
    if (pPlanet == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return GetPlacementBasis(*pPlanet).rotation.GetRow(1) * lift;
}

float IOrbitBody::GetNewBubbleRadius(float radius, float speed, float t30, float segmentDistance)
{
    const float upper = radius > 2000.0f ? radius + 2000.0f : 2000.0f;
    float lower = 200.0f;
    if (segmentDistance >= 0.0f)
    {
        lower = Math::Max(200.0f, segmentDistance);
    }
    lower = Math::Min(lower, upper);
    return Math::Clamp(radius + t30 * speed, lower, upper);
}

float IOrbitBody::GetTurnTime30(float angularAcceleration)
{
    constexpr float THIRTY_DEGREES = 0.52359878f;
    return angularAcceleration > 0.0f ? Math::Sqrt(2.0f * THIRTY_DEGREES / angularAcceleration) : 0.0f;
}

IOrbitBody::CollisionBubble IOrbitBody::MakeNewBubble(Entity* pEntity, const GalaxyPosition& center, float radius,
                                                      const BubbleMotion& motion)
{
    const float speed = motion.velocity.GetLength();
    const Vector3 direction = speed > 0.0f ? motion.velocity * (1.0f / speed) : Vector3(0.0f, 0.0f, 0.0f);
    CollisionBubble bubble;
    bubble.radius =
        GetNewBubbleRadius(radius, speed, GetTurnTime30(motion.angularAcceleration), motion.segmentDistance);
    bubble.center = center + direction * (bubble.radius - radius);
    bubble.members.PushBack(pEntity);
    return bubble;
}

void IOrbitBody::BuildCollisionBubbles(CollisionBubbleList& bubbles, const Entity* pWell)
{
    ASSERT_TEXT(bubbles.Size() == 0, L"bubbles->Size() == 0");
    const IParent* const pParent = pWell != nullptr ? pWell->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return;
    }
    EntityList setAside;
    const EntityList& ships = pParent->GetCapitalShipsAndFrigatesAndStarBases();
    for (auto it = ships.Begin(); it != ships.End(); ++it)
    {
        Entity* const pEntity = *it;
        // Only an entity that needs collision tests (a mover) starts a bubble.
        const ICollidable* const pCollidable = pEntity->GetICollidablePtr();
        if (pCollidable == nullptr || !pCollidable->NeedsCollisionCheck() || MeetsAnyBubble(bubbles, *pEntity))
        {
            setAside.PushBack(pEntity);
            continue;
        }
        BubbleMotion motion;
        motion.velocity = IRigidBody::GetEntityLinearVelocity(pEntity);
        if (const IShipPhysics* const pPhysics = pEntity->GetIShipPhysicsPtr())
        {
            motion.angularAcceleration = pPhysics->GetMaxAccelerationAngular();
        }
        const IMove* const pMove = pEntity->GetIMovePtr();
        if (pMove != nullptr && pMove->IsOnCollisionSegment())
        {
            motion.segmentDistance = ISpatial::GetDistanceToPosition(
                pEntity, IMove::MoveSegment::GetDestinationPosition(*pMove->GetCurrentMoveSegment(), false), false);
        }
        const PlacementSphere sphere = GetPlacementSphere(*pEntity);
        bubbles.PushBack(MakeNewBubble(pEntity, sphere.center, sphere.radius, motion));
    }
    for (auto it = setAside.Begin(); it != setAside.End(); ++it)
    {
        AddToMetBubbles(bubbles, *it);
    }
    const EntityList& modules = pParent->GetPlanetModules();
    for (auto it = modules.Begin(); it != modules.End(); ++it)
    {
        AddToMetBubbles(bubbles, *it);
    }
    const EntityList& asteroids = pParent->GetResourceAsteroids();
    for (auto it = asteroids.Begin(); it != asteroids.End(); ++it)
    {
        AddToMetBubbles(bubbles, *it);
    }
    const IOrbitBody* const pOrbitBody = pWell->GetIOrbitBodyPtr();
    if (pOrbitBody != nullptr && (pOrbitBody->HasMesh() || pOrbitBody->IsWormhole()))
    {
        AddToMetBubbles(bubbles, const_cast<Entity*>(pWell));
    }
}

} // namespace Yarv
