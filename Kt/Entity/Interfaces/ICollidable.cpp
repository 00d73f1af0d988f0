/*
 * Keeps moving entities from passing through others, both once they overlap and before they meet.
 * The boxes and path volumes are placed first; TestCollision then finds overlaps and
 * ResolveCollision moves one or both entities apart, while the course tests find what a mover's
 * path will meet. Both routes end in ReactToCollision, which may stop the mover or send it round
 * through DetourTo. Difference(a, b) gives the vector from a to b, and the signs of the normals
 * and pushes rest on that order.
 */
#include "Kt/Entity/Interfaces/ICollidable.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Primatives/Sphere.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

bool IsPlanetOrStar(const Entity& entity)
{
    return entity.GetIPlanetPtr() != nullptr || entity.GetIStarPtr() != nullptr;
}

// An entity without a collidable part gets a default box. That box is static because the result is
// a reference and has to outlive the call.
const OrientedBox& GetBoxOf(const Entity& entity)
{
    static const OrientedBox none;
    const ICollidable* const pCollidable = entity.GetICollidablePtr();
    return pCollidable != nullptr ? pCollidable->GetOrientedBox() : none;
}

// The box's centre offset, given in the box's own frame, turned into the frame's world axes.
Vector3 InFrame(const Vector3& offset, const Matrix33& frame)
{
    return frame.GetCross() * offset.x + frame.GetUp() * offset.y + frame.GetForward() * offset.z;
}

// The entity's own rule is asked, not the other's. An entity without a collidable part counts as
// enabled here, whereas CheckCollisionCourse answers Clear for such a mover.
bool IsEnabledAgainst(const Entity& entity, const Entity& other)
{
    const ICollidable* const pCollidable = entity.GetICollidablePtr();
    return pCollidable == nullptr || pCollidable->IsCollisionEnabled(&other);
}

// The mover goes around the other by way of the point q: a detour in the gravity well of the other.
void DetourTo(Entity& mover, const Entity& other, const GalaxyPosition& q)
{
    IMove* const pMove = mover.GetIMovePtr();
    Entity* const pWell = IChild::GetEntityOrbitBody(&other);
    // No detour is made when the other has no well or the well is no valid move target. The point
    // is handed over relative to the well's centre.
    if (pMove != nullptr && pWell != nullptr && pMove->IsValidMoveTarget(pWell, false, true))
    {
        pMove->AvoidCollision(GalaxyPosition::Difference(ISpatial::GetEntityPosition(pWell), q),
                              const_cast<Entity*>(&other), pWell);
    }
}

} // namespace

bool ICollidable::NeedsCollisionCheck() const
{
    const Entity& owner = *GetOwner();
    const IMove* const pMove = owner.GetIMovePtr();
    if (pMove != nullptr && !pMove->IsSegmentListEmpty())
    {
        return true;
    }
    const IRigidBody* const pBody = owner.GetIRigidBodyPtr();
    // Squared speeds are compared, so 0.01 stands for a speed of 0.1.
    if (pBody != nullptr && (pBody->GetLinearVelocity().GetLengthSquared() > 0.01f ||
                             pBody->GetAngularVelocity().GetLengthSquared() > 0.01f))
    {
        return true;
    }
    return owner.GetIStarBasePtr() != nullptr;
}

void ICollidable::UpdateVolumes()
{
    // The box comes first, because the swept box is built from it.
    UpdateBox();
    UpdatePathVolumes();
}

// The box centre is kept as an offset from the owner's position, already turned to world axes, so
// users of the box add the position themselves. Without a mesh the box keeps its earlier values.
void ICollidable::UpdateBox()
{
    const Entity& owner = *GetOwner();
    if (const Mesh* const pMesh = IMesh::GetEntityMesh(&owner))
    {
        const Matrix33& rotation = ISpatial::GetEntityBasis(&owner).rotation;
        const OrientedBox& meshBox = pMesh->GetData().boundingBox;
        m_OrientedBox.m_HalfExtents = meshBox.m_HalfExtents;
        m_OrientedBox.m_Orientation = rotation;
        m_OrientedBox.m_Center = InFrame(meshBox.m_Center, rotation);
    }
}

void ICollidable::UpdatePathVolumes()
{
    const Entity& owner = *GetOwner();
    const GalaxyBasis& basis = ISpatial::GetEntityBasis(&owner);
    const IMove* const pMove = owner.GetIMovePtr();
    if (pMove == nullptr)
    {
        return;
    }
    const float radius = ISpatial::GetEntityRadius(&owner);
    const Vector3& forward = basis.rotation.GetForward();
    const GalaxyPosition destination = pMove->GetFinalDestination();
    const Vector3 toDestination = GalaxyPosition::Difference(basis.position, destination);
    const float length = toDestination.GetLength();

    const Vector3 direction = length > 0.0f ? toDestination / length : forward;
    // The sphere is centred halfway along the path. With radius 10 and a destination 100 away, the
    // centre lies 50 ahead and the radius is 60, so it reaches from 10 behind the mover to 110
    // ahead.
    m_PathSphereCenter = basis.position + direction * (length / 2.0f);
    m_PathSphereRadius = radius + length / 2.0f;
    // The capsule is relative to the mover's position and starts one radius behind it. A mover
    // already at its destination gets a short capsule along its forward axis instead of one
    // without a direction.
    if (length > 0.0f)
    {
        m_PathCapsule = Capsule(-direction * radius, direction * length, radius);
    }
    else
    {
        m_PathCapsule = Capsule(-forward * radius, forward * radius, radius);
    }

    const Vector3 center = m_OrientedBox.m_Center;
    const Vector3 fromBox = GalaxyPosition::Difference(basis.position + center, destination);
    const float boxLength = fromBox.GetLength();
    Vector3 sweep = forward;
    float growth = 0.0f;
    // The box is stretched along the way to the destination. A box centred on its owner with a
    // half depth of 10 and 100 to go gets a half depth of 60 and a centre 50 further on, so it
    // spans from 10 behind to 110 ahead.
    if (length > 0.0f && boxLength > 0.0f)
    {
        sweep = fromBox / boxLength;
        growth = boxLength / 2.0f;
    }
    m_SweptBox = m_OrientedBox;
    m_SweptBox.m_Orientation.SetOrientation(sweep, basis.rotation.GetUp());
    m_SweptBox.m_HalfExtents.z += growth;
    m_SweptBox.m_Center = InFrame(center, m_SweptBox.m_Orientation) + sweep * growth;
}

ICollidable::PairMeasure ICollidable::MeasurePair(const Entity& x, const Entity& y)
{
    return MeasurePair(ISpatial::GetEntityPosition(&x), ISpatial::GetEntityRadius(&x), ISpatial::GetEntityPosition(&y),
                       ISpatial::GetEntityRadius(&y));
}

bool ICollidable::TestCollision(Entity& x, Entity& y, Vector3& normal, Vector3& push)
{
    return TestCollision(x, y, MeasurePair(x, y), normal, push);
}

bool ICollidable::TestCollision(Entity& x, Entity& y, const PairMeasure& measure, Vector3& normal, Vector3& push)
{
    // The spheres first: in a crowded bubble most pairs stand apart, and neither the mover's own
    // rule nor the normal is asked for them (both only read state, so the order changes no answer).
    const Vector3& between = measure.between;
    const float distance = measure.distance;
    const float gap = distance - measure.radii;
    if (gap > 0.0f || !IsEnabledAgainst(x, y))
    {
        return false;
    }
    // Two entities on the same spot have no line between them, so y's backward axis serves as the
    // normal and the push then runs along y's forward axis.
    normal = distance > 0.0f ? between / distance : -ISpatial::GetEntityBasis(&y).rotation.GetForward();
    // Radii of 3 and 4 at a distance of 5 give a gap of -2, so a push of 2 parts the spheres.
    const float penetration = -gap;
    // Planets and stars are treated as plain spheres, so their boxes are not tested.
    if (IsPlanetOrStar(y))
    {
        push = -normal * penetration;
        return true;
    }
    Vector3 boxPush;
    float depth = 0.0f;
    if (!TestBoxOverlap(x, y, boxPush, depth))
    {
        return false;
    }
    // The shorter way out wins: when the spheres overlap by 8 but the boxes by 3, the entities
    // move by 3.
    push = depth <= penetration ? boxPush : -normal * penetration;
    return true;
}

bool ICollidable::TestBoxOverlap(const Entity& x, const Entity& y, Vector3& push, float& depth)
{
    OrientedBox boxX = GetBoxOf(x);
    OrientedBox boxY = GetBoxOf(y);
    const GalaxyPosition placedX = ISpatial::GetEntityPosition(&x) + boxX.m_Center;
    const GalaxyPosition placedY = ISpatial::GetEntityPosition(&y) + boxY.m_Center;
    // Both boxes are placed relative to the centre of x's box, which becomes the origin. The
    // offset runs from x to y, which makes the push one that moves y.
    boxY.m_Center = GalaxyPosition::Difference(placedX, placedY);
    boxX.m_Center = Vector3(0.0f, 0.0f, 0.0f);
    // The test may draw from the deterministic stream, so adding, skipping or reordering tests can
    // change later draws.
    return OrientedBox::Intersects(boxY, boxX, g_Core.GetDeterministicRandomStream(), &push, &depth);
}

// Each entity is displaced before it reacts, so its reaction measures from the new position. The
// normal changes sign for y, because ReactToCollision takes the direction in which its entity was
// pushed.
void ICollidable::ResolveCollision(Entity& x, Entity& y, const Vector3& normal, const Vector3& push)
{
    const bool isXImmovable = IsImmovableAgainst(x, y);
    const bool isYImmovable = IsImmovableAgainst(y, x);
    if (isXImmovable && !isYImmovable)
    {
        Displace(y, push);
        ReactToCollision(y, -normal, x);
    }
    else if (isXImmovable || isYImmovable)
    {
        // When neither can give way, the one being tested is moved all the same.
        Displace(x, -push);
        ReactToCollision(x, normal, y);
    }
    else
    {
        const Vector3 half = push / 2.0f;
        Displace(x, -half);
        ReactToCollision(x, normal, y);
        Displace(y, half);
        ReactToCollision(y, -normal, x);
    }
}

bool ICollidable::IsImmovableAgainst(const Entity& p, const Entity& q)
{
    // These grounds hold whatever q is: p has no move part, cannot move, or is locked in
    // hyperspace.
    if (p.GetIMovePtr() == nullptr || !IShipPhysics::CanEntityMove(&p) || IHyperspace::IsInLockedHyperspaceState(&p))
    {
        return true;
    }
    const bool isQFrigate = q.GetIFrigatePtr() != nullptr;
    const bool isQCapitalShip = q.GetICapitalShipPtr() != nullptr;
    // Heavier kinds stand firm against lighter ones: a frigate yields to a capital ship, and both
    // yield to a star base. Two movable frigates, or two movable capital ships, share the push.
    if (isQFrigate && p.GetICapitalShipPtr() != nullptr)
    {
        return true;
    }
    return (isQFrigate || isQCapitalShip) && p.GetIStarBasePtr() != nullptr;
}

void ICollidable::Displace(Entity& p, const Vector3& offset)
{
    // An entity whose basis cannot be modified stays where it is, though it still goes on to
    // react.
    if (ISpatialModification* const pModification = p.GetISpatialModificationPtr())
    {
        GalaxyBasis& basis = pModification->GetBasis();
        basis.position = basis.position + offset;
    }
}

void ICollidable::ReactToCollision(Entity& p, const Vector3& direction, Entity& other)
{
    IMove* const pMove = p.GetIMovePtr();
    IShipPhysics* const pPhysics = p.GetIShipPhysicsPtr();
    ICollidable* const pCollidable = p.GetICollidablePtr();
    // Without move segments there is no course to stop or bend, so the displacement is the whole
    // effect.
    if (pMove == nullptr || pMove->IsSegmentListEmpty() || pPhysics == nullptr || pCollidable == nullptr)
    {
        return;
    }
    if (IMove::IsChasingOrbitingTarget(&p, &other))
    {
        // Bumping into the structure it chases is reaching it, not something to go round.
        return;
    }
    const IOrbitBody* const pOtherWell = other.GetIOrbitBodyPtr();
    const IMove::MoveSegment* const pSegment = pMove->GetCurrentMoveSegment();
    if (pOtherWell != nullptr && pOtherWell->GetWormholeConnection() != nullptr && pSegment != nullptr &&
        pSegment->m_target == &other)
    {
        // A ship bound for a wormhole flies into it.
        return;
    }
    // The mark is set before the tests below, so a detour under way is kept even when this call
    // changes nothing about the movement.
    pCollidable->SetMarked(true);

    const GalaxyPosition& position = ISpatial::GetEntityPosition(&p);
    const GalaxyPosition& otherPosition = ISpatial::GetEntityPosition(&other);
    const GalaxyPosition& destination = pPhysics->GetDestinationPosition();
    const float radius = ISpatial::GetEntityRadius(&p);
    const float otherRadius = ISpatial::GetEntityRadius(&other);
    // The destination already lies within the mover's own radius, so a detour would gain nothing.
    if (GalaxyPosition::Difference(position, destination).GetLengthSquared() <= radius * radius)
    {
        pPhysics->MarkLinearDoneByCollision();
        return;
    }
    const Vector3 otherToDestination = GalaxyPosition::Difference(otherPosition, destination);
    if (otherToDestination.GetLengthSquared() <= otherRadius * otherRadius)
    {
        // The destination lies inside the other: the nearest point outside it will do.
        const GalaxyPosition outside = otherPosition + otherToDestination.GetNormalized() * (radius + otherRadius);
        if (GalaxyPosition::Difference(outside, position).GetLength() <= pPhysics->GetDestinationReachedDistance())
        {
            pPhysics->SetAtRest();
            return;
        }
        DetourTo(p, other, outside);
        return;
    }

    const Vector3 velocity = IRigidBody::GetEntityLinearVelocity(&p);
    const Vector3 otherVelocity = IRigidBody::GetEntityLinearVelocity(&other);
    const float speed = velocity.GetLength();
    const float otherSpeed = otherVelocity.GetLength();
    // With the mover at 100, another going broadly the same way at 11 is left alone, while one at
    // 10 or less is not.
    if (speed > 0.0f && otherSpeed > 0.0f && speed / 10.0f < otherSpeed &&
        Vector3::GetDot(velocity / speed, otherVelocity / otherSpeed) > 0.0f)
    {
        // The other moves along the same way, fast enough to stay ahead.
        return;
    }
    const Matrix33& rotation = ISpatial::GetEntityBasis(&p).rotation;
    const Vector3 towardsOther = -direction;
    // A mover that faces away from the other is leaving it already. A zero direction also ends
    // here, since its dot product is 0.
    if (Vector3::GetDot(rotation.GetForward(), towardsOther) <= 0.0f)
    {
        return;
    }
    const Vector3 toDestination = GalaxyPosition::Difference(position, destination);
    const float length = toDestination.GetLength();
    const Vector3 way = length > 0.0f ? toDestination / length : rotation.GetForward();
    if (Vector3::GetDot(towardsOther, way) <= 0.0f)
    {
        return;
    }
    // The axis stands at right angles to the way and to the line between the two. When these lines
    // run along each other the cross product vanishes, and the mover's up axis is used.
    Vector3 axis = Vector3::GetCross(way, towardsOther).GetNormalized();
    if (Math::IsNear(axis.GetLengthSquared(), 0.0f, MathConst::ZeroWithErrorTolerance()))
    {
        axis = rotation.GetUp();
    }
    Vector3 side = towardsOther * Matrix33::CreateQuarterTurnAboutAxis(axis);
    // Of the two sideways directions, the one that leads towards the destination is taken.
    if (Vector3::GetDot(side, way) < 0.0f)
    {
        side = -side;
    }
    const float reach = radius + otherRadius;
    // The point lies on the mover's side of the other, back by the summed radii and then sideways.
    // With radii 10 and 30 and an arrival distance of 5 it is 40 back and 45 aside, but only 20
    // aside if the destination is 20 away.
    const GalaxyPosition q =
        otherPosition + direction * reach + side * Math::Min(length, pPhysics->GetDestinationReachedDistance() + reach);
    DetourTo(p, other, q);
}

bool ICollidable::IsOnCollisionCourse(const Entity& mover, const Entity& other)
{
    OrientedBox otherBox;
    switch (CheckCollisionCourse(mover, other, otherBox))
    {
        case CourseCheck::OnCourse:
            return true;
        case CourseCheck::NeedsBoxTest:
            return TestCourseBox(mover, otherBox);
        case CourseCheck::Clear:
        default:
            return false;
    }
}

// The other's box is written only for NeedsBoxTest; after Clear or OnCourse the caller must not
// read it.
ICollidable::CourseCheck ICollidable::CheckCollisionCourse(const Entity& mover, const Entity& other,
                                                           OrientedBox& otherBox)
{
    const ICollidable* const pCollidable = mover.GetICollidablePtr();
    if (pCollidable == nullptr)
    {
        return CourseCheck::Clear;
    }
    // The path's sphere first: most members of a bubble lie off the mover's path, and the mover's
    // own rules, which only read state, need not be asked of them.
    const GalaxyPosition& otherPosition = ISpatial::GetEntityPosition(&other);
    const float otherRadius = ISpatial::GetEntityRadius(&other);
    const float reach = otherRadius + pCollidable->GetPathSphereRadius();
    if (GalaxyPosition::Difference(pCollidable->GetPathSphereCenter(), otherPosition).GetLengthSquared() >
            reach * reach ||
        !pCollidable->IsCollisionEnabled(&other) || IMove::IsChasingOrbitingTarget(&mover, &other))
    {
        return CourseCheck::Clear;
    }
    const GalaxyPosition& position = ISpatial::GetEntityPosition(&mover);
    if (IsPlanetOrStar(other))
    {
        // The path capsule is relative to the mover, so the sphere is placed relative to it as
        // well.
        const Sphere sphere(GalaxyPosition::Difference(position, otherPosition), otherRadius);
        const Capsule& capsule = pCollidable->GetPathCapsule();
        bool isMet = false;
        if (capsule.GetStart() == capsule.GetEnd())
        {
            // A mover of no size going nowhere: its capsule is the point it stands on.
            isMet = (sphere.GetCenter() - capsule.GetStart()).GetLength() <= otherRadius + capsule.GetRadius();
        }
        else
        {
            isMet = capsule.Intersects(sphere);
        }
        return isMet ? CourseCheck::OnCourse : CourseCheck::Clear;
    }
    otherBox = GetBoxOf(other);
    otherBox.m_Center = GalaxyPosition::Difference(position, otherPosition + otherBox.m_Center);
    return CourseCheck::NeedsBoxTest;
}

bool ICollidable::DoesCourseBoxTestDraw(const Entity& mover, const OrientedBox& otherBox)
{
    // OrientedBox::Intersects draws where the two centres lie within 1 of each other.
    const ICollidable* const pCollidable = mover.GetICollidablePtr();
    // This must look at the same two boxes that TestCourseBox hands to Intersects, or the forecast
    // and the draws would part.
    return pCollidable != nullptr && (otherBox.m_Center - pCollidable->GetSweptBox().m_Center).GetLength() <= 1.0f;
}

bool ICollidable::TestCourseBox(const Entity& mover, const OrientedBox& otherBox)
{
    const ICollidable* const pCollidable = mover.GetICollidablePtr();
    if (pCollidable == nullptr)
    {
        return false;
    }
    Vector3 push;
    float depth = 0.0f;
    // Push and depth are required by the call but dropped, as a path ahead has no overlap to undo.
    return OrientedBox::Intersects(otherBox, pCollidable->GetSweptBox(), g_Core.GetDeterministicRandomStream(), &push,
                                   &depth);
}

void ICollidable::ReactToPredictedCollision(Entity& mover, Entity& nearest)
{
    const Vector3 away =
        GalaxyPosition::Difference(ISpatial::GetEntityPosition(&nearest), ISpatial::GetEntityPosition(&mover));
    const float distance = away.GetLength();
    // At 0.01 or closer no direction can be relied on. The zero vector still lets the mover stop,
    // but rules out the detour past an obstacle.
    ReactToCollision(mover, distance > 0.01f ? away / distance : Vector3(0.0f, 0.0f, 0.0f), nearest);
}

} // namespace Yarv
