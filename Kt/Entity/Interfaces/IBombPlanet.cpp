#include "Kt/Entity/Interfaces/IBombPlanet.h"

namespace Yarv
{

bool IBombPlanet::CanEntityBomb(const Entity* pEntity)
{
    return false; // Placeholder: the definition's "canBomb", with planet bombing.
}

bool IBombPlanet::CanBombPlanet(const Entity* pPlanet, bool isStrict, bool isAutomatic) const
{
    return false; // Placeholder: the bombing tests of the planet, with planet bombing.
}

// Placeholder: the bombing target that these keep, with planet bombing.
void IBombPlanet::SetBombingTarget(Entity* pPlanet) {}

void IBombPlanet::ClearBombingTarget() {}

} // namespace Yarv
