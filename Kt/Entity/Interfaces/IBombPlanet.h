#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The planet-bombing part of an entity: what the order code asks of it is declared here; the
// bombing itself comes with the planet bombing behaviour, and the bodies that stand in for it
// until then say so.
class IBombPlanet : public EntityInterface
{
public:
    explicit IBombPlanet(Entity* pOwner) : EntityInterface(pOwner) {}

    // The entity has a bombing part whose definition lets it bomb.
    static bool CanEntityBomb(const Entity* pEntity);
    bool CanBombPlanet(const Entity* pPlanet, bool isStrict, bool isAutomatic) const;
    void SetBombingTarget(Entity* pPlanet);
    void ClearBombingTarget();

protected:
    ~IBombPlanet() = default;
};

} // namespace Yarv
