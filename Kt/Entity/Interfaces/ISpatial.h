#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <cstdint>

namespace Yarv
{

class Mesh;
class Vector3;

// Where an entity is: its basis (position and orientation) and the radius of the sphere it takes
// up. The entity type answers from what it keeps; an entity that keeps nothing sits at the origin
// with no size.
//
// The static queries measure between entities wherever the game does: ranges, facing, the
// nearest of a list. An entity without a place (no ISpatial, or null) counts as at the origin
// with no size, so that a caller that forgot a test gets a number rather than a crash.
class ISpatial : public EntityInterface
{
public:
    // Where an entity is and how large, as one value (what area queries and drawing keep).
    struct Snapshot
    {
        GalaxyPosition position;
        float radius = 0.0f;
    };

    explicit ISpatial(Entity* pOwner) : EntityInterface(pOwner) {}

    // An override answers a basis the entity holds for its whole life (or the origin's): the entity
    // notes its address once it is made.
    virtual const GalaxyBasis& GetSpatialBasis() const;
    virtual float GetSpatialRadius() const { return 0.0f; }
    // For a part whose radius is always its mesh's bounding radius (0 without a mesh), and stays so
    // (its GetSpatialRadius is final): the member that holds that mesh, for its whole life. The
    // entity notes it, and target search reads the radius through it without the virtual call.
    // Null for any other part. A part that answers one notes a place change (NotePlaceChange) in
    // its GetBasis and its Load, and a size change in its Load; it changes its mesh through
    // ChangingMesh, which notes a size change too.
    virtual const Mesh* const* GetRadiusMeshMember() const { return nullptr; }
    const GalaxyPosition& GetSpatialPosition() const;
    Snapshot GetSnapshot() const;

    // Centre to centre, or edge to edge with both radii subtracted (so overlapping entities are
    // at a negative distance); 0 for the same entity and for an entity without a place.
    static float GetDistance(const Entity* pA, const Entity* pB, bool isEdgeToEdge = false);
    // From the entity's centre, or from its edge when subtractRadius is set.
    static float GetDistanceToPosition(const Entity* pEntity, const GalaxyPosition& position, bool subtractRadius);
    static bool IsWithinDistance(const Entity* pA, const Entity* pB, float distance, bool isEdgeToEdge);

    // From a's position to b's (GalaxyPosition::Difference).
    static Vector3 GetVectorBetween(const Entity* pA, const Entity* pB);
    static Vector3 GetVectorToPosition(const Entity* pEntity, const GalaxyPosition& position);
    static Vector3 GetVectorFromPosition(const Entity* pEntity, const GalaxyPosition& position);

    // Whether the angle between the entity's forward axis and the way to the other (or the
    // direction) is at most the angle in radians. A zero direction is facing only for an angle of
    // at least a right angle.
    static bool IsFacing(const Entity* pEntity, const Entity* pOther, float angle);
    static bool IsFacingDirection(const Entity* pEntity, const Vector3& direction, float angle);

    // The forward axis without its part along the up axis of the gravity well the entity is in:
    // the heading in the well's plane, not normalised. Unchanged outside a gravity well.
    static Vector3 GetLevelledForward(const Entity* pEntity);

    static Snapshot GetSnapshot(const Entity* pEntity);
    // The basis, the radius and the snapshot, summed.
    static CheckSum GetSpatialCheckSum(const Entity* pEntity);

    // Counts that move whenever a ship's place, or its size, may have changed: every GetBasis and
    // Load of a part with a noted mesh-radius member notes a place change, and every mesh change
    // and Load a size change. A reader that copies ships' places and sizes (CandidatePlaces) knows
    // its copy holds while the counts stand. In 64 bits: bases are asked for about a million times
    // a second in a large battle, which would run 32 bits round within the hour.
    static uint64_t GetPlaceChangeCount() { return s_PlaceChangeCount; }
    static void NotePlaceChange() { ++s_PlaceChangeCount; }
    static uint64_t GetSizeChangeCount() { return s_SizeChangeCount; }
    static void NoteSizeChange() { ++s_SizeChangeCount; }

    // Inline: collisions, steering and target search ask these of thousands of entities a tick,
    // and nearly every one has its basis noted.
    static const GalaxyBasis& GetEntityBasis(const Entity* pEntity)
    {
        const GalaxyBasis* const pBasis = pEntity != nullptr ? pEntity->GetNotedSpatialBasisPtr() : nullptr;
        return pBasis != nullptr ? *pBasis : GetUnnotedEntityBasis(pEntity);
    }
    static const GalaxyPosition& GetEntityPosition(const Entity* pEntity) { return GetEntityBasis(pEntity).position; }
    static float GetEntityRadius(const Entity* pEntity)
    {
        const ISpatial* const pSpatial = pEntity != nullptr ? pEntity->GetNotedISpatialPtr() : nullptr;
        return pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
    }

protected:
    virtual ~ISpatial() = default;

private:
    // The basis of an entity with none noted (or of none at all): its spatial part's, or the
    // origin's.
    static const GalaxyBasis& GetUnnotedEntityBasis(const Entity* pEntity);

    static inline uint64_t s_PlaceChangeCount = 0;
    static inline uint64_t s_SizeChangeCount = 0;
};

} // namespace Yarv
