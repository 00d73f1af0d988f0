#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// An entity carried around the gravity well it belongs to, riding the well's turn like a structure
// in orbit around its planet. The orbit system moves every orbiter affected by gravity by one degree
// a second about the well's up axis, turning it with the well.
class IOrbiter : public EntityInterface
{
public:
    explicit IOrbiter(Entity* pOwner) : EntityInterface(pOwner) {}

    // Supplied by each entity type: whether the orbit system carries it.
    virtual bool IsAffectedByGravity() const = 0;

    // One orbit step of dt seconds; nothing without a parent gravity well.
    void Update(Entity* pThisEntity, float dt);
    // The velocity the last step imparted.
    const Vector3& GetOrbitVelocity() const { return OrbitVelocity; }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum::FromVector3(OrbitVelocity); }

protected:
    virtual ~IOrbiter() = default;

private:
    Vector3 OrbitVelocity;
};

} // namespace Yarv
