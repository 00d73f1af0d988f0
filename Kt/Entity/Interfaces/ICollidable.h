#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Vector3;

// The collidable part of an entity. What the dynamics system asks of it is declared here; the
// collision spheres, overlap tests and pushes come with the collision behaviour, and the bodies that
// stand in for them until then say so.
class ICollidable : public EntityInterface
{
public:
    explicit ICollidable(Entity* pOwner) : EntityInterface(pOwner) {}

    // The collision spheres follow the entity's current basis.
    void RefreshSpheres();
    // It has move segments or its body moves.
    bool IsMoving() const;
    // Whether the two overlap, with the pushes that would part them.
    bool TestOverlap(const Entity& other, Vector3& push, Vector3& otherPush) const;
    void PushApart(Entity& other, const Vector3& push, const Vector3& otherPush);
    bool Overlaps(const Entity& other) const;
    // Turns away from the nearest overlapping neighbour, which marks the contact.
    void RespondToContact(Entity& nearest);
    bool HasContact() const;
    void ClearContact();

protected:
    ~ICollidable() = default;
};

} // namespace Yarv
