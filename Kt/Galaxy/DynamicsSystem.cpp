#include "Kt/Galaxy/DynamicsSystem.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Support/EntityQueries.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Yarv
{

namespace
{

// A bubble member with the position and radius its collision tests read, kept beside it so that
// a mover's pass over the bubble reads one array rather than every member's parts; refreshed
// whenever a resolved pair may have moved it.
struct CollisionPassMember
{
    explicit CollisionPassMember(Entity& entity) : pEntity(&entity) { Refresh(); }

    void Refresh()
    {
        radius = ISpatial::GetEntityRadius(pEntity);
        // A ship's radius is its mesh's: it holds while no mesh changes or loads.
        hasShipRadius = pEntity->GetNotedRadiusMeshMember() != nullptr;
        sizeChangeCount = ISpatial::GetSizeChangeCount();
        meshLoadCount = Mesh::GetDataLoadCount();
        RefreshPlace();
    }

    // After a resolved pair moved the member: its place, and its radius unless it is a ship's
    // that holds.
    void RefreshAfterMove()
    {
        if (hasShipRadius && sizeChangeCount == ISpatial::GetSizeChangeCount() &&
            meshLoadCount == Mesh::GetDataLoadCount())
        {
            RefreshPlace();
        }
        else
        {
            Refresh();
        }
    }

    void RefreshPlace()
    {
        position = ISpatial::GetEntityPosition(pEntity);
        // The place counted from the galaxy's origin, and a reach wide enough to hold the sphere
        // whatever that rounding and the exact test's own lose: 2^-16 of the radius and 2^-18 of
        // the coordinate are many times the few units in the last place either can lose, and the
        // floor keeps a length's squares clear of the smallest floats.
        absolute = position.GetAbsolute();
        const float largest = Math::Max(Math::Abs(absolute.x), Math::Max(Math::Abs(absolute.y), Math::Abs(absolute.z)));
        reach = radius * (1.0f + 0x1p-16f) + largest * 0x1p-18f + 0x1p-20f;
    }

    Entity* pEntity;
    GalaxyPosition position;
    float radius = 0.0f;
    Vector3 absolute;
    float reach = 0.0f;
    bool hasShipRadius = false;
    uint64_t sizeChangeCount = 0;
    uint32_t meshLoadCount = 0;
    // Taken as a mover: tested against the rest once already.
    bool isTaken = false;
    // The box is made as the member faces now (see MakeBox).
    bool isBoxMade = false;
};

// The member's box as it faces now, made once in the pass. Only the ship physics turns a ship,
// never this pass, so a box made here is the one made before the pass began; the pass of every
// tick makes the boxes of the members it tests, and a box read nowhere else (nothing here is
// saved or summed) needs making only for a member of a pair that is tested, and only once.
void MakeBox(CollisionPassMember& member)
{
    if (member.isBoxMade)
    {
        return;
    }
    if (ICollidable* const pCollidable = member.pEntity->GetICollidablePtr())
    {
        pCollidable->UpdateBox();
    }
    member.isBoxMade = true;
}

// Whether two members stand too far apart along an axis for their spheres to meet. A quick
// answer for the many pairs of a crowded bubble that stand well apart; one that is not sure
// (a NaN place among them) says no.
bool AreCollisionPassMembersApart(const CollisionPassMember& mover, const CollisionPassMember& other)
{
    const float reach = mover.reach + other.reach;
    return Math::Abs(other.absolute.x - mover.absolute.x) > reach ||
           Math::Abs(other.absolute.y - mover.absolute.y) > reach ||
           Math::Abs(other.absolute.z - mover.absolute.z) > reach;
}

// The collidables' own sphere test, to the bit (ICollidable::TestCollision): spheres that stand
// apart never collide, and asking no more of them changes nothing. The measure of spheres that
// meet is the collidables' own (ICollidable::MeasurePair), handed on to their test.
bool DoCollisionPassSpheresMeet(const CollisionPassMember& mover, const CollisionPassMember& other,
                                ICollidable::PairMeasure& measure)
{
    if (AreCollisionPassMembersApart(mover, other))
    {
        return false;
    }
    measure = ICollidable::MeasurePair(mover.position, mover.radius, other.position, other.radius);
    return !(measure.distance - measure.radii > 0.0f);
}

void MoveByShipPhysics(Galaxy& galaxy, const EntityType::Enum (&types)[2], float dt)
{
    for (const EntityType::Enum type : types)
    {
        const EntityList& list = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            Entity* const pEntity = *i;
            IShipPhysics* const pPhysics = pEntity->GetIShipPhysicsPtr();
            ISpatialModification* const pModification = pEntity->GetISpatialModificationPtr();
            if (pPhysics != nullptr && pModification != nullptr)
            {
                pPhysics->Update(dt, pModification->GetBasis());
            }
        }
    }
}

// The ships of a bubble come first; its walk ends at the first member without a move part.
bool IsShipMember(const Entity* pEntity)
{
    return pEntity->GetIMovePtr() != nullptr;
}

// The orbit body's own solid body collides with its members (a body with a mesh, a wormhole).
bool DoesOrbitBodyCollide(const Entity* pBody)
{
    const IOrbitBody* const pOrbitBody = pBody != nullptr ? pBody->GetIOrbitBodyPtr() : nullptr;
    return pOrbitBody != nullptr && (pOrbitBody->HasMesh() || pOrbitBody->IsWormhole()) &&
           pBody->GetICollidablePtr() != nullptr;
}

// A ship that looks along its path in the avoidance pass. Only the rigid body's integration sets
// the velocity, so the answer stays the same through the whole collision step.
bool IsAvoidingCollisions(const Entity& entity)
{
    const IRigidBody* const pBody = entity.GetIRigidBodyPtr();
    return pBody != nullptr && pBody->GetLinearVelocity().GetLengthSquared() > 1.0f;
}

// Before the avoidance pass: the boxes of the body and its children, and the path volumes too of
// those that the pass, their only reader, moves (every bubble member is the body or one of its
// children). The path volumes of the others are never read.
void RefreshCollidablesForAvoidance(Entity& body)
{
    const auto refresh = [](ICollidable& collidable)
    {
        if (IsAvoidingCollisions(*collidable.GetOwner()))
        {
            collidable.UpdateVolumes();
        }
        else
        {
            collidable.UpdateBox();
        }
    };
    if (ICollidable* const pCollidable = body.GetICollidablePtr())
    {
        refresh(*pCollidable);
    }
    const IParent* const pParent = body.GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    const EntityList& children = pParent->GetChildren();
    for (EntityList::ConstIterator i = children.Begin(); i != children.End(); ++i)
    {
        if (ICollidable* const pCollidable = (*i)->GetICollidablePtr())
        {
            refresh(*pCollidable);
        }
    }
}

// A member that the mover's path may meet, as the first half of the collision-course test leaves
// it, with its distance from the mover.
struct CourseCandidate
{
    Entity* pEntity = nullptr;
    ICollidable::CourseCheck check = ICollidable::CourseCheck::Clear;
    OrientedBox box;
    float distance = 0.0f;
};

// Room kept from mover to mover.
struct CourseRoom
{
    std::vector<CourseCandidate> candidates;
    std::vector<size_t> order;
    std::vector<Entity*> hits;
};

// The mover reacts to the nearest member on its path, the first of them in the bubble's order
// where several are as near (the orbit body last). The box tests, the dearest part, are asked
// nearest first and stop at the first one met. Where a box test would draw from the random stream,
// or a distance is not a number, every test is asked in the bubble's order instead and the nearest
// is picked from those met, as a stable sort by distance picks it: both give the same member and
// the same draws.
void PushFromNearestOverlap(Entity& entity, const IOrbitBody::CollisionBubble& bubble, CourseRoom& room)
{
    if (entity.GetICollidablePtr() == nullptr)
    {
        return;
    }
    std::vector<CourseCandidate>& candidates = room.candidates;
    candidates.clear();
    bool isDrawing = false;
    // Each made in place, and dropped again when clear.
    const auto consider = [&](Entity& other)
    {
        CourseCandidate& candidate = candidates.emplace_back();
        candidate.pEntity = &other;
        candidate.check = ICollidable::CheckCollisionCourse(entity, other, candidate.box);
        if (candidate.check == ICollidable::CourseCheck::Clear)
        {
            candidates.pop_back();
            return;
        }
        isDrawing = isDrawing || (candidate.check == ICollidable::CourseCheck::NeedsBoxTest &&
                                  ICollidable::DoesCourseBoxTestDraw(entity, candidate.box));
    };
    for (Entity* const pMember : bubble.members)
    {
        if (pMember != &entity)
        {
            consider(*pMember);
        }
    }
    Entity* const pBody = IChild::GetEntityOrbitBody(&entity);
    if (pBody != nullptr && pBody != &entity && DoesOrbitBodyCollide(pBody))
    {
        consider(*pBody);
    }
    if (candidates.empty())
    {
        return;
    }
    const auto isMet = [&entity](const CourseCandidate& candidate) {
        return candidate.check == ICollidable::CourseCheck::OnCourse ||
               ICollidable::TestCourseBox(entity, candidate.box);
    };
    bool isOrdered = !isDrawing;
    for (size_t i = 0; i < candidates.size() && isOrdered; ++i)
    {
        candidates[i].distance = ISpatial::GetDistance(candidates[i].pEntity, &entity, true);
        isOrdered = !std::isnan(candidates[i].distance);
    }
    if (isOrdered)
    {
        // Nearer first, then earlier in the bubble: the nearest is tried on its own (it is met more
        // often than not), the rest in that order.
        const auto isBefore = [&candidates](size_t a, size_t b)
        {
            const float distanceA = candidates[a].distance;
            const float distanceB = candidates[b].distance;
            return distanceA < distanceB || (!(distanceB < distanceA) && a < b);
        };
        size_t first = 0;
        for (size_t i = 1; i < candidates.size(); ++i)
        {
            first = isBefore(i, first) ? i : first;
        }
        if (isMet(candidates[first]))
        {
            ICollidable::ReactToPredictedCollision(entity, *candidates[first].pEntity);
            return;
        }
        std::vector<size_t>& order = room.order;
        order.clear();
        for (size_t i = 0; i < candidates.size(); ++i)
        {
            if (i != first)
            {
                order.push_back(i);
            }
        }
        std::sort(order.begin(), order.end(), isBefore);
        for (const size_t i : order)
        {
            if (isMet(candidates[i]))
            {
                ICollidable::ReactToPredictedCollision(entity, *candidates[i].pEntity);
                return;
            }
        }
        return;
    }
    std::vector<Entity*>& hits = room.hits;
    hits.clear();
    for (const CourseCandidate& candidate : candidates)
    {
        if (isMet(candidate))
        {
            hits.push_back(candidate.pEntity);
        }
    }
    if (hits.empty())
    {
        return;
    }
    // The nearest, the first of them where several are as near: the one a stable sort by distance
    // puts first. Where a distance is not a number the order is not one, and the sort decides.
    Entity* pNearest = hits.front();
    float nearest = ISpatial::GetDistance(pNearest, &entity, true);
    bool isHitOrdered = !std::isnan(nearest);
    for (size_t i = 1; i < hits.size() && isHitOrdered; ++i)
    {
        const float distance = ISpatial::GetDistance(hits[i], &entity, true);
        isHitOrdered = !std::isnan(distance);
        if (distance < nearest)
        {
            nearest = distance;
            pNearest = hits[i];
        }
    }
    if (!isHitOrdered)
    {
        std::stable_sort(hits.begin(), hits.end(), EntityQueries::CompareDistanceToEntity(&entity));
        pNearest = hits.front();
    }
    ICollidable::ReactToPredictedCollision(entity, *pNearest);
}

void SettleBubbles(Entity& body, const IOrbitBody::CollisionBubbleList& bubbles)
{
    const IParent* const pParent = body.GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    const EntityList& ships = pParent->GetCapitalShipsAndFrigatesAndStarBases();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        if (ICollidable* const pCollidable = (*i)->GetICollidablePtr())
        {
            pCollidable->SetMarked(false);
        }
    }
    CourseRoom room;
    for (const IOrbitBody::CollisionBubble* b = bubbles.Begin(); b != bubbles.End(); ++b)
    {
        for (Entity* const pMember : b->members)
        {
            if (!IsShipMember(pMember))
            {
                break;
            }
            if (IsAvoidingCollisions(*pMember))
            {
                PushFromNearestOverlap(*pMember, *b, room);
            }
        }
    }
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        const ICollidable* const pCollidable = (*i)->GetICollidablePtr();
        IMove* const pMove = (*i)->GetIMovePtr();
        if (pCollidable != nullptr && !pCollidable->IsMarked() && pMove != nullptr && pMove->IsOnCollisionSegment())
        {
            pMove->EndCollisionAvoidance();
        }
    }
}

} // namespace

void DynamicsSystem::UpdateShipPhysics(Galaxy& galaxy, float dt)
{
    const EntityType::Enum first[2] = {EntityType::CapitalShip, EntityType::Frigate};
    const EntityType::Enum second[2] = {EntityType::StarBase, EntityType::SpaceMine};
    MoveByShipPhysics(galaxy, first, dt);
    MoveByShipPhysics(galaxy, second, dt);
}

void DynamicsSystem::UpdateFighterPhysics(Galaxy& galaxy, float dt)
{
    const EntityType::Enum types[2] = {EntityType::Fighter, EntityType::EntryVehicle};
    MoveByShipPhysics(galaxy, types, dt);
}

void DynamicsSystem::UpdateCollisions(Galaxy& galaxy, bool isLongPeriodTick)
{
    for (const EntityType::Enum type : {EntityType::Planet, EntityType::Star})
    {
        const EntityList& bodies = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = bodies.Begin(); i != bodies.End(); ++i)
        {
            UpdateOrbitBodyCollisions(**i, isLongPeriodTick);
        }
    }
}

void DynamicsSystem::UpdateOrbitBodyCollisions(Entity& body, bool isLongPeriodTick)
{
    IOrbitBody::CollisionBubbleList& bubbles = m_Bubbles;
    IOrbitBody::BuildCollisionBubbles(bubbles, &body);
    // On the other ticks the pair tests alone read boxes, and each pair makes its two anew (ResolvePair).
    if (isLongPeriodTick)
    {
        RefreshCollidablesForAvoidance(body);
    }
    std::vector<CollisionPassMember> members;
    for (const IOrbitBody::CollisionBubble* b = bubbles.Begin(); b != bubbles.End(); ++b)
    {
        // A mover alone in its bubble has no one to meet.
        if (b->members.size() < 2)
        {
            continue;
        }
        members.clear();
        for (Entity* const pMember : b->members)
        {
            members.push_back(CollisionPassMember(*pMember));
        }
        // Each moving ship against every member not yet taken as a mover, in the bubble's order.
        // Every member before the first untaken one is taken: neither walk need start before it.
        size_t firstUntaken = 0;
        for (size_t i = 0; i < members.size() && IsShipMember(members[i].pEntity); ++i)
        {
            Entity& a = *members[i].pEntity;
            if (!IsMoving(a))
            {
                continue;
            }
            size_t self = firstUntaken;
            while (self < members.size() && (members[self].isTaken || members[self].pEntity != &a))
            {
                ++self;
            }
            if (self == members.size())
            {
                continue;
            }
            members[self].isTaken = true;
            while (firstUntaken < members.size() && members[firstUntaken].isTaken)
            {
                ++firstUntaken;
            }
            for (size_t j = firstUntaken; j < members.size(); ++j)
            {
                CollisionPassMember& other = members[j];
                ICollidable::PairMeasure measure;
                if (other.isTaken || !DoCollisionPassSpheresMeet(members[self], other, measure))
                {
                    continue;
                }
                MakeBox(members[self]);
                MakeBox(other);
                // A pair that collided has moved one or both of its two ships, and only those.
                if (ResolvePair(a, *other.pEntity, measure))
                {
                    members[self].RefreshAfterMove();
                    other.RefreshAfterMove();
                }
            }
        }
    }
    if (isLongPeriodTick)
    {
        SettleBubbles(body, bubbles);
    }
}

bool DynamicsSystem::IsMoving(const Entity& entity) const
{
    const ICollidable* const pCollidable = entity.GetICollidablePtr();
    return pCollidable != nullptr && pCollidable->NeedsCollisionCheck();
}

bool DynamicsSystem::ResolvePair(Entity& a, Entity& b, const ICollidable::PairMeasure& measure)
{
    ICollidable* const pCollidable = a.GetICollidablePtr();
    ICollidable* const pOtherCollidable = b.GetICollidablePtr();
    if (pCollidable == nullptr || pOtherCollidable == nullptr)
    {
        return false;
    }
    Vector3 normal;
    Vector3 push;
    if (!ICollidable::TestCollision(a, b, measure, normal, push))
    {
        return false;
    }
    ICollidable::ResolveCollision(a, b, normal, push);
    return true;
}

} // namespace Yarv
