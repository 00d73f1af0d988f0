#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/List.h"
#include "Engine/DataStructures/ListNodeFactory_Pool.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <cstdint>
#include <vector>

namespace Yarv
{

class File;
template <typename T, int G>
class DynamicVector;
template <int N>
class FixedString;
// Lines of a unit's debug overlay.
using DebugTextLines = DynamicVector<FixedString<256>, 1>;
class IPlayer;
class Matrix33;
struct DepartureFacts;

// Turns a destination into motion: the moving entity's list of move segments, the front one being
// flown. Orders, collision avoidance, fleets and formations add segments; at each of the owner's
// fast AI updates the front segment is refreshed, tested for completion and, while it runs, handed
// to the ship physics as a goal. A segment whose target lies in another gravity well is expanded
// where it stands into the legs of a hyperspace route (exit the well, turn to the jump, jump).
//
// While the owner is locked in hyperspace the list cannot change: its jump must not be cut short.
// The list is saved and summed with the owner; segments refer to entities by id in saves.
class IMove : public EntityInterface
{
public:
    // One leg of a move. Exactly one kind flag is set in a valid segment.
    class MoveSegment : public Archivable
    {
    public:
        MoveSegment() = default;
        MoveSegment(const MoveSegment& other) = default;
        MoveSegment& operator=(const MoveSegment& other) = default;
        virtual ~MoveSegment() = default;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        CheckSum GetCheckSum() const;
        // The sync log's line of the segment: the checksum of each field in archive order.
        void PrintCheckSum(File& file) const;

        // Where the leg ends now. The simulation passes false; drawing passes true, which reads the
        // interpolated bases and hides what the owner's player has not explored.
        static GalaxyPosition GetDestinationPosition(const MoveSegment& segment, bool isForRendering);
        // A leg that ends within a tolerance of a structure carried round its well by the orbit (a
        // module, a star base): its destination is led ahead along the orbit so that a ship chasing
        // the structure from behind closes on it, and so may lie beyond the structure.
        static bool IsChasingOrbitingTarget(const MoveSegment& segment);
        // A facing-only segment without a target, or one whose target may still be moved to.
        bool IsStillValid() const;
        // The same, with the well the owner is at already looked up (IMove::GetLocalOrbitBody).
        bool IsStillValidFrom(const Entity* pOwnerLocalWell) const;
        // The kind's field name, for debug text.
        const wchar_t* GetKindName() const;

        Entity* m_owner = nullptr;
        bool m_done = false;
        bool m_goToPosition = false;
        bool m_goThruPosition = false;
        bool m_goToMovingPosition = false;
        bool m_exitGravityWell = false;
        bool m_rotateToCharge = false;
        bool m_hyperspaceToPosition = false;
        bool m_faceDirection = false;
        bool m_avoidCollision = false;
        bool m_travelThroughWormhole = false;
        Entity* m_target = nullptr;
        Entity* m_hyperspaceTarget = nullptr;
        Entity* m_hyperspaceSource = nullptr;
        Entity* m_collisionTarget = nullptr;
        // Destination = target position + offset (an exit leg: offset from its gravity well).
        Vector3 m_offset;
        // Where the owner stood relative to its gravity well when the jump began.
        Vector3 m_offsetFromOrbitBodyWhenHyperspaceEntered;
        // A stop nearer than the tolerance completes the leg.
        bool m_acceptCloser = true;
        // The destination is the point at the tolerance from the target, on the owner's side.
        bool m_useTolerance = false;
        float m_tolerance = 0.0f;
        // Face and rotate-to-charge: the direction to face.
        Vector3 m_direction;
        // A go-to leg that keeps chasing its target and never completes by itself.
        bool m_follow = false;

    private:
        bool IsStillValid(bool isOwnerWellKnown, const Entity* pOwnerLocalWell) const;
    };

    struct MoveSegmentPoolTag;
    using MoveSegmentList = List<MoveSegment, ListNodeFactory_Pool<MoveSegment, 10000, MoveSegmentPoolTag, 1>>;

    // Why a target cannot be moved to (GetMoveTargetStatus).
    enum MoveTargetStatus
    {
        MOVE_TARGET_VALID = 0,
        MOVE_TARGET_CANNOT_JUMP = 1,
        MOVE_TARGET_NONE = 3,
        MOVE_TARGET_UNKNOWN_DESTINATION = 4,
        MOVE_TARGET_NOT_DETECTED = 5,
        MOVE_TARGET_AUTOMATIC_ORDER_CANNOT_JUMP = 6,
        MOVE_TARGET_OUT_OF_MINE_RANGE = 7,
        MOVE_TARGET_NO_ROUTE = 8,
    };

    // How far from its gravity well a leg may end and stall before the fail-safe ends it.
    static constexpr float FAIL_SAFE_DISTANCE = 3000.0f;
    static constexpr float FAIL_SAFE_SECONDS = 30.0f;

    explicit IMove(Entity* pOwner);
    // The owner's leave step has emptied the list.
    ~IMove();

    // Adding segments: each builds one segment for the owner and adds it (AddSegment).
    void MoveToTarget(bool follow, Entity* pTarget, bool acceptCloser, float tolerance);
    void MoveToTarget(bool follow, Entity* pTarget, bool acceptCloser, float tolerance, bool clear, bool start);
    void GoToTargetWithOffset(const Vector3& offset, Entity* pTarget);
    void GoThroughTargetWithOffset(const Vector3& offset, Entity* pTarget);
    void GoToMovingTarget(const Vector3& offset, Entity* pTarget);
    void FaceDirection(const Vector3& direction);
    void FacePosition(const GalaxyPosition& position);
    void AvoidCollision(const Vector3& offset, Entity* pCollisionTarget, Entity* pTarget);
    void RotateToCharge(Entity* pHyperspaceTarget);
    void ExitGravityWell(Entity* pTarget, Entity* pHyperspaceTarget);
    void HyperspaceToPosition(Entity* pDestination, Entity* pSource, bool throughWormhole, bool start);

    // Clears the list first when asked; the segment goes in front (interrupting the current one,
    // which resumes afterwards) and starts when asked. Nothing while locked in hyperspace.
    void AddSegment(const MoveSegment& segment, bool clear, bool start);
    // Refreshes and tests the front segment, dropping completed ones, until one runs or none is
    // left. Called by the order AI every fast update and right after an order starts a move.
    void Update();
    // Empties the list and puts the ship physics at rest; nothing while locked in hyperspace.
    void Stop();
    // The next one starts when the front is erased.
    void EraseSegment(MoveSegmentList::Iterator position);
    void EndCollisionAvoidance();
    bool IsOnCollisionSegment() const;
    // Whether the entity's current leg is such a chase of the target, with a tolerance of at least
    // the sum of the two radii. The chased structure is then no obstacle to steer round: a ship
    // that touches it stands no further from it than the tolerance, which is where the leg ends.
    static bool IsChasingOrbitingTarget(const Entity* pEntity, const Entity* pTarget);

    bool IsSegmentListEmpty() const { return m_MoveSegments.Size() == 0; }
    int GetSegmentCount() const { return m_MoveSegments.Size(); }
    const MoveSegmentList& GetSegments() const { return m_MoveSegments; }
    // Whether a segment targets the entity or steers clear of it.
    bool NamesEntity(const Entity* pEntity) const;
    MoveSegment* GetCurrentMoveSegment();
    const MoveSegment* GetCurrentMoveSegment() const;
    const MoveSegment* GetNextMoveSegment() const;
    bool IsFollowing() const;
    void ClearFollow();
    const MoveSegment* GetHyperspaceSegment() const;
    MoveSegment* GetHyperspaceSegment();
    const MoveSegment* GetFirstExitGravityWellSegment() const;
    Entity* GetLastHyperspaceSource() const;
    // With an exit leg planned, only the last segment (what the route leads to) is kept, so that
    // the route is planned again from where the owner is.
    void KeepOnlyLastSegment();

    // Where the move ends: the first segment that is not a face, rotate or detour leg; the owner's
    // position without one.
    GalaxyPosition GetFinalDestination() const;
    // The owner's orientation turned to face where the first real leg leads.
    Matrix33 GetMoveOrientation() const;

    // The exit point of a jump out of the well towards the destination, started from the
    // position; a formation member leaves beside its leader. Shared with the order lines. The
    // facts, when given, are learnt only of a departure point worked out for the owner itself.
    GalaxyPosition GetExitPoint(const Entity* pWell, const Entity* pDestination, const GalaxyPosition& from,
                                DepartureFacts* pFacts = nullptr) const;

    // The distance at which the owner counts as having reached the target.
    float GetReachDistance(const Entity* pTarget) const;
    static float GetReachDistance(const Entity* pMover, const Entity* pTarget);
    // The order code's test: no message, enemy planets allowed.
    bool IsValidMoveTarget(const Entity* pTarget) const;
    bool IsValidMoveTarget(const Entity* pTarget, bool showMessage, bool allowEnemyPlanets) const;
    int GetMoveTargetStatus(const Entity* pTarget, bool showMessage, bool allowEnemyPlanets) const;
    // What the move-target test asks of the owner alone: the same for every target of one target
    // search, so a search works it out once instead of once per candidate.
    struct MoverFacts
    {
        const IPlayer* pOwnerPlayer = nullptr;
        const Entity* pLocalWell = nullptr;
        // Where set: the wells the owner's routes reach without the enemy-planet rule, by entity id
        // (PathFinder::FindReachableWells), read instead of one route search per target.
        const std::vector<uint8_t>* pReachableWells = nullptr;
    };
    MoverFacts GetMoverFacts() const;
    // The wells the owner's routes reach with enemy planets allowed, for MoverFacts::pReachableWells:
    // one search for a test of many targets.
    void FindReachableWells(std::vector<uint8_t>& reachable) const;
    // The test with the owner's facts worked out beforehand; isKnownDetectedEnemy says that the
    // caller has already found, through the same player as the facts', that the target is an enemy
    // the player detects, so that neither is asked again. Same answer as the call above.
    int GetMoveTargetStatus(const Entity* pTarget, bool showMessage, bool allowEnemyPlanets, const MoverFacts& facts,
                            bool isKnownDetectedEnemy) const;
    // Whether the entity's routes fail at enemy planets (the path finder's rule for it).
    static bool ShouldAvoidEnemyPlanets(const Entity* pEntity);
    // The gravity well the owner is at.
    Entity* GetLocalOrbitBody() const;
    // Whether the target must be reached by hyperspace from where the owner is.
    bool IsInAnotherGravityWell(const Entity* pTarget) const;

    // The owner leaves (the list empties, the jump state resets), or another entity does (the
    // segments that refer to it go).
    void OnEntityReleased(Entity* pEntity);
    // The entity changed (a buff, a new owner): a leg towards it that may no longer go ends.
    void ReexamineEntity(const Entity* pEntity);

    // Turned for its jump: the front leg turns to charge or jumps, and the owner faces the jump
    // direction within ten degrees. A formation waits for most of its members to be so.
    bool IsAlignedForJump() const;

    // The owner is in normal space or the list holds its jump.
    bool IsIHyperspaceSynced() const;

    void GetDebugText(DebugTextLines& lines) const;

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;
    // The fail-safe line and one line per segment, for the sync log.
    void PrintCheckSum(File& file) const;

    bool IsFailSafeTimerStarted() const { return m_failSafeTimerStarted; }
    float GetFailSafeTimerStartTime() const { return m_failSafeHyperspaceTimerStartTime; }

private:
    MoveSegment MakeSegment() const;
    // A leg of the kind to the target's position moved by the offset, replacing the list.
    void MoveBesideTarget(bool MoveSegment::*kind, const Vector3& offset, Entity* pTarget);
    void StartFrontSegment();
    // With facts, an exit leg's refresh tells what it learnt of the owner's departure.
    void RefreshSegment(MoveSegment& segment, DepartureFacts* pFacts = nullptr) const;
    // Refreshes the segment, then the completion test; jumps begin only when allowed.
    void UpdateSegment(MoveSegment& segment, bool mayBeginJump);
    // The destination of a segment whose refresh has just run: an exit leg's refresh has worked out
    // the exit point its destination is made from, so the destination is read from the leg's
    // offset rather than from a second exit point (the same position, bit for bit).
    GalaxyPosition GetRefreshedDestinationPosition(const MoveSegment& segment) const;
    // The destination is the segment's, already worked out by the caller.
    void SetShipPhysicsGoal(const MoveSegment& segment, const MoveSegment* pNext, const GalaxyPosition& destination);
    void SetShipPhysicsAtRest();
    // Adds the route legs in front of the front segment; false when nothing was planned.
    bool PlanHyperspaceRoute(MoveSegment& segment);
    // Starts or reads the fail-safe timer for a leg ending at the destination.
    bool HasFailSafeExpired(const GalaxyPosition& destination);
    bool IsLocked() const;
    bool IsFacing(const Vector3& direction, float angle) const;
    // The same test against the owner's well already looked up (GetLocalOrbitBody).
    bool IsInAnotherGravityWell(const Entity* pTarget, const Entity* pLocalWell) const;

    bool m_failSafeTimerStarted;
    float m_failSafeHyperspaceTimerStartTime;
    MoveSegmentList m_MoveSegments;
    // Route planning runs at most once per Update, and outside an Update at most once per tick: a
    // route that a leg cannot start is left for the next update rather than planned again in a
    // loop. A tick, not a flag, so that a game loaded between ticks plans exactly as the saved one.
    static constexpr int NOT_PLANNED_TICK = -1;
    int m_PlannedOnTick;
};

} // namespace Yarv
