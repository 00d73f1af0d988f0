#include "Kt/Entity/Interfaces/IHyperspace.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"

namespace Yarv
{

int IHyperspace::GetHyperspaceState(const Entity* pEntity)
{
    const IHyperspace* const pHyperspace = pEntity != nullptr ? pEntity->GetIHyperspacePtr() : nullptr;
    return pHyperspace != nullptr ? pHyperspace->GetState() : STATE_NONE;
}

bool IHyperspace::IsInLockedHyperspaceState(const Entity* pEntity)
{
    return GetHyperspaceState(pEntity) != STATE_NONE;
}

bool IHyperspace::IsInNormalSpace(const Entity* pEntity)
{
    const int state = GetHyperspaceState(pEntity);
    return state == STATE_NONE || state == STATE_CHARGING;
}

bool IHyperspace::CanEntityHyperspace(const Entity* pEntity)
{
    return pEntity != nullptr && pEntity->GetIHyperspacePtr() != nullptr && pEntity->GetISquadPtr() == nullptr &&
           pEntity->GetIModuleConstructorPtr() == nullptr && IShipPhysics::CanEntityMove(pEntity);
}

Entity* IHyperspace::GetEntityOrbitBodyForObserver(const Entity* pEntity, const Entity* pObserver, bool ignoreObserver)
{
    if (pEntity != nullptr && pEntity->GetIOrbitBodyPtr() != nullptr)
    {
        return const_cast<Entity*>(pEntity);
    }
    // Placeholder: a ship in transit counts in its jump's destination, as the observer's alliances
    // allow, with hyperspace.
    static_cast<void>(pObserver);
    static_cast<void>(ignoreObserver);
    return IChild::GetEntityOrbitBody(pEntity);
}

bool IHyperspace::IsIdle() const
{
    return GetState() == STATE_NONE;
}

float IHyperspace::GetHyperspaceExitDistance(const Entity* pWell) const
{
    const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    // Placeholder: the owner's research and buff multipliers of the exit distance, with hyperspace.
    return pOrbitBody != nullptr ? pOrbitBody->GetHyperspaceExitRadius() : 0.0f;
}

bool IHyperspace::IsInJumpRange(const Entity* pWell, const GalaxyPosition& position) const
{
    const float fromCentre = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pWell), position).GetLength();
    return fromCentre + ISpatial::GetEntityRadius(GetOwner()) >= GetHyperspaceExitDistance(pWell);
}

bool IHyperspace::IsWithinJumpAngle(const Entity* pWell, const GalaxyPosition& position,
                                    const Entity* pTargetWell) const
{
    return true; // Placeholder: the cone of the gameplay constant "jumpAngle", with hyperspace.
}

bool IHyperspace::CanEnterWormhole(const Entity* pWell) const
{
    return false; // Placeholder: wormhole transit, with hyperspace.
}

GalaxyPosition IHyperspace::GetDeparturePoint(const Entity* pSource, const Entity* pDestination,
                                              const GalaxyPosition& from, bool isRadiusLeftOut) const
{
    // Placeholder: the departure inside the jump cone, with hyperspace. Until then the leg leaves
    // straight out along the bearing of the start, at the exit distance, keeping its height.
    const GalaxyPosition& centre = ISpatial::GetEntityPosition(pSource);
    const Vector3 up = ISpatial::GetEntityBasis(pSource).rotation.GetUp();
    const Vector3 fromCentre = GalaxyPosition::Difference(centre, from);
    const Vector3 height = up * Vector3::GetDot(fromCentre, up);
    Vector3 bearing = (fromCentre - height).GetNormalized();
    if (bearing.GetLengthSquared() == 0.0f)
    {
        bearing = GalaxyPosition::Difference(centre, ISpatial::GetEntityPosition(pDestination));
        bearing = (bearing - up * Vector3::GetDot(bearing, up)).GetNormalized();
    }
    float distance = GetHyperspaceExitDistance(pSource);
    if (!isRadiusLeftOut)
    {
        distance += 2.0f * ISpatial::GetEntityRadius(GetOwner());
    }
    return centre + (bearing * distance + height);
}

GalaxyPosition IHyperspace::GetArrivalPoint(const Entity* pSource, const Entity* pDestination, bool isSimple,
                                            const Vector3& offsetFromSource) const
{
    // Placeholder: the arrival that mirrors the departure's bearing and distance, with hyperspace.
    // Until then the ship arrives on the destination's exit circle on the side it came from.
    const GalaxyPosition& centre = ISpatial::GetEntityPosition(pDestination);
    const Entity* const pFrom = pSource != nullptr ? pSource : GetOwner();
    const Vector3 direction = GalaxyPosition::Difference(centre, ISpatial::GetEntityPosition(pFrom)).GetNormalized();
    static_cast<void>(isSimple);
    static_cast<void>(offsetFromSource);
    return centre + direction * GetHyperspaceExitDistance(pDestination);
}

void IHyperspace::BeginHyperspace(int mode)
{
    static_cast<void>(mode); // Placeholder: charging and wormhole transit begin, with hyperspace.
}

void IHyperspace::FinishHyperspaceNow(Entity* pDestination)
{
    static_cast<void>(pDestination); // Placeholder: the jump ends at once, with hyperspace.
}

void IHyperspace::ResetState()
{
    // Placeholder: the jump's effects and charge go as well, with hyperspace.
    m_State = STATE_NONE;
}

// Placeholder: the charge, spawn type and random jump time follow the state, with hyperspace.
void IHyperspace::Load(Archive& archive)
{
    archive.ReadInt(L"state", m_State);
}

void IHyperspace::Save(Archive& archive) const
{
    archive.WriteInt(L"state", m_State);
}

} // namespace Yarv
