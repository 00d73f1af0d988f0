#pragma once

#include "Engine/Math/Primatives/Capsule.h"
#include "Engine/Math/Primatives/OrientedBox.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Galaxy/GalaxyPosition.h"

namespace Yarv
{

// Keeps ships from sliding through one another and through planets and stars. The dynamics system
// drives both halves, one gravity well at a time and only among the members of one collision
// bubble:
// - Overlap resolution (10 times a second): two entities whose spheres, and for most pairs whose
//   boxes, overlap are displaced at once (no force), the one that can give way or both by half, and
//   each one moved reacts: it stops or it gets a detour (an avoid-collision move segment).
// - Avoidance (once a second): a ship faster than 1 unit a second looks along its path to its final
//   destination and reacts to the nearest entity the path meets as to a collision. A detour that no
//   pass marked since the last avoidance pass ends.
//
// Nothing here is saved or summed: the boxes, the path volumes and the mark are rebuilt by the
// passes, the path volumes only on the avoidance pass's ticks (before the pass, and read by it
// alone). Every direction of zero length falls back to an axis of the entity (or the zero vector),
// so no division by a zero distance occurs.
class ICollidable : public EntityInterface
{
public:
    explicit ICollidable(Entity* pOwner) : EntityInterface(pOwner) {}

    // A vector the entity types keep for their own use; the collision passes do not read it.
    virtual Vector3 GetCollisionVector() const { return Vector3(0.0f, 0.0f, 0.0f); }
    // Whether the entity takes part in collision tests as the tested one (and in avoidance).
    virtual bool IsCollisionEnabled(const Entity* pOther) const { return true; }

    // It has move segments, its body moves or turns, or it is a star base.
    bool NeedsCollisionCheck() const;
    // The oriented box follows the basis; a mover's path volumes follow its final destination.
    void UpdateVolumes();
    // The oriented box alone: what the overlap resolution reads.
    void UpdateBox();
    // A mover's path volumes from the oriented box and its final destination: read by the
    // avoidance pass only, so worked out only on its ticks (the destination of a ship that leaves
    // or enters a well through hyperspace is dear to work out).
    void UpdatePathVolumes();

    // How two entities stand: the difference from x's centre to y's, its length and their radii
    // summed, x's first.
    struct PairMeasure
    {
        Vector3 between;
        float distance = 0.0f;
        float radii = 0.0f;
    };
    static PairMeasure MeasurePair(const Entity& x, const Entity& y);
    // The same of two places and radii: what the collision pass measures of its own copies.
    static PairMeasure MeasurePair(const GalaxyPosition& xPosition, float xRadius, const GalaxyPosition& yPosition,
                                   float yRadius)
    {
        PairMeasure measure;
        measure.between = GalaxyPosition::Difference(yPosition, xPosition);
        measure.distance = measure.between.GetLength();
        measure.radii = xRadius + yRadius;
        return measure;
    }

    // Whether x (a mover) and y collide; the unit normal points from y to x and the push moves y away
    // from x (its reverse moves x away from y). Neither is set when they do not collide.
    static bool TestCollision(Entity& x, Entity& y, Vector3& normal, Vector3& push);
    // The same for a pair measured already, as MeasurePair measures it.
    static bool TestCollision(Entity& x, Entity& y, const PairMeasure& measure, Vector3& normal, Vector3& push);
    // The boxes of the two, placed at their owners; the push moves y away from x.
    static bool TestBoxOverlap(const Entity& x, const Entity& y, Vector3& push, float& depth);
    // Displaces whichever of the two can give way (x when neither can) and lets each one moved react.
    static void ResolveCollision(Entity& x, Entity& y, const Vector3& normal, const Vector3& push);
    // p cannot be pushed aside by q.
    static bool IsImmovableAgainst(const Entity& p, const Entity& q);
    static void Displace(Entity& p, const Vector3& offset);
    // p was pushed in the unit direction, away from other: it stops or detours around other.
    static void ReactToCollision(Entity& p, const Vector3& direction, Entity& other);
    // The mover's path to its final destination meets the other.
    static bool IsOnCollisionCourse(const Entity& mover, const Entity& other);
    // IsOnCollisionCourse in two halves, for a pass that asks the box tests of many others nearest
    // first: every test but the box test, which decides Clear or OnCourse, or leaves the box test
    // to TestCourseBox with the other's box placed as that test takes it. Only the box test may draw
    // from the random stream, and it draws only where DoesCourseBoxTestDraw says so.
    enum class CourseCheck
    {
        Clear,
        OnCourse,
        NeedsBoxTest,
    };
    static CourseCheck CheckCollisionCourse(const Entity& mover, const Entity& other, OrientedBox& otherBox);
    static bool DoesCourseBoxTestDraw(const Entity& mover, const OrientedBox& otherBox);
    static bool TestCourseBox(const Entity& mover, const OrientedBox& otherBox);
    // Avoidance: the mover reacts to the nearest entity on its path as if pushed away from it.
    static void ReactToPredictedCollision(Entity& mover, Entity& nearest);

    // Set when the entity reacts to a collision; the avoidance pass clears it first.
    bool IsMarked() const { return m_IsMarked; }
    void SetMarked(bool isMarked) { m_IsMarked = isMarked; }

    const OrientedBox& GetOrientedBox() const { return m_OrientedBox; }
    const OrientedBox& GetSweptBox() const { return m_SweptBox; }
    // Relative to the owner's position.
    const Capsule& GetPathCapsule() const { return m_PathCapsule; }
    const GalaxyPosition& GetPathSphereCenter() const { return m_PathSphereCenter; }
    float GetPathSphereRadius() const { return m_PathSphereRadius; }

protected:
    virtual ~ICollidable() = default;

private:
    bool m_IsMarked = false;
    Capsule m_PathCapsule;
    OrientedBox m_OrientedBox;
    OrientedBox m_SweptBox;
    GalaxyPosition m_PathSphereCenter;
    float m_PathSphereRadius = 0.0f;
};

} // namespace Yarv
