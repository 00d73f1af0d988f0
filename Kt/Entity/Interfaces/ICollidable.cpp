#include "Kt/Entity/Interfaces/ICollidable.h"

#include "Engine/Math/Vector3.h"

namespace Yarv
{

// Placeholder: the collision spheres, the overlap tests, the pushes and the contact flag, with
// collision.
void ICollidable::RefreshSpheres() {}

bool ICollidable::IsMoving() const
{
    return false; // Placeholder: move segments or body velocity, with collision.
}

bool ICollidable::TestOverlap(const Entity& other, Vector3& push, Vector3& otherPush) const
{
    return false; // Placeholder: the spheres' overlap, with collision.
}

void ICollidable::PushApart(Entity& other, const Vector3& push, const Vector3& otherPush) {}

bool ICollidable::Overlaps(const Entity& other) const
{
    return false; // Placeholder: the spheres' overlap, with collision.
}

void ICollidable::RespondToContact(Entity& nearest) {}

bool ICollidable::HasContact() const
{
    return false; // Placeholder: the contact flag, with collision.
}

void ICollidable::ClearContact() {}

} // namespace Yarv
