#include "Kt/Entity/Support/MovementContext.h"

#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace MovementContext
{

namespace
{

BuffBoolModifierSource g_BuffBoolModifierSource = nullptr;

} // namespace

float GetBuffFloatModifierTotal(const Entity& entity, const wchar_t* modifierName)
{
    return PlanetContext::GetBuffFloatModifierTotal(entity, modifierName);
}

bool GetBuffBoolModifier(const Entity& entity, const wchar_t* modifierName)
{
    if (g_BuffBoolModifierSource != nullptr)
    {
        return g_BuffBoolModifierSource(entity, modifierName);
    }
    return PlanetContext::GetBuffBoolModifier(entity, modifierName);
}

void SetBuffBoolModifierSource(BuffBoolModifierSource source)
{
    g_BuffBoolModifierSource = source;
}

bool GetBuffImposedLinearVelocity(const Entity&, Vector3&)
{
    return false; // Placeholder: IBuffContainer's imposed linear velocity, with the buff container.
}

bool GetBuffImposedRotationAxis(const Entity&, Vector3&)
{
    return false; // Placeholder: IBuffContainer's imposed rotation axis, with the buff container.
}

bool GetBuffImposedAngularSpeed(const Entity&, float&)
{
    return false; // Placeholder: IBuffContainer::GetPhysicsAngularSpeed, with the buff container.
}

bool IsDead(const Entity&)
{
    return false; // Placeholder: IDamage::IsEntityDead, with damage.
}

bool IsCargoShip(const Entity&)
{
    return false; // Placeholder: the cargo part's own test (ICargoShip), with cargo ships.
}

Entity* GetCarrier(const Entity&)
{
    return nullptr; // Placeholder: a fighter's squad's owner (IFighter, ISquad), with squads.
}

bool HasPlayerSeenEnemyFleetAt(const Entity&, int)
{
    // Placeholder: the player's record of the well keeps no detected enemy fleet strength until
    // sensors exist; without strength no enemy was seen.
    return false;
}

float GetAntiMatterCapacity(const Entity&)
{
    // Placeholder: IAntiMatterPool's maximum, with the antimatter pools; until then no ship has a
    // pool and jumps cost nothing.
    return 0.0f;
}

void SpendAntiMatter(Entity&, float) {} // Placeholder: IAntiMatterPool's spending, with the antimatter pools.

bool IsHyperspaceForbidden()
{
    return PlanetContext::IsDeveloperToggleOn(L"Hyperspace Disabled");
}

} // namespace MovementContext

} // namespace Yarv
