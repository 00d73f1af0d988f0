/*
 * Turns questions about a planet's surroundings into calls on the parts of the planet entity
 * passed in. No state is held between calls, so one site object can serve many planets. A part the
 * planet lacks is not an error here: the method falls back to a neutral answer such as zero,
 * identity, null or false. Two methods do more than read: the obstacle query gathers several lists
 * into the caller's vector, and the launch acts on the planet's ship builder.
 */
#include "Kt/Entity/Support/PlanetModuleSite.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

// Appends to what the vector already holds. An entity without a spatial part has no position to
// test against and is left out.
void AddObstacles(const EntityList& entities, std::vector<PlanetModuleSite::Obstacle>& obstacles)
{
    for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
    {
        const ISpatial* const pSpatial = (*i)->GetISpatialPtr();
        if (pSpatial != nullptr)
        {
            obstacles.push_back({pSpatial->GetSpatialPosition(), pSpatial->GetSpatialRadius()});
        }
    }
}

// Null when the entity has no planet part. The two callers turn that null into different defaults,
// so it has to reach them.
const PlanetUpgradePath* GetArtifactPath(const Entity& planet)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::ArtifactLevel) : nullptr;
}

} // namespace

GalaxyPosition PlanetModuleSite::GetPosition(const Entity& planet) const
{
    return PlanetContext::GetBasis(planet).position;
}

Matrix33 PlanetModuleSite::GetRotation(const Entity& planet) const
{
    return PlanetContext::GetBasis(planet).rotation;
}

float PlanetModuleSite::GetRadius(const Entity& planet) const
{
    return PlanetContext::GetSpatialRadius(planet);
}

float PlanetModuleSite::GetHyperspaceExitRadius(const Entity& planet) const
{
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    // Without a well the reach is 0, and PlanetModules::GetFarPlacementDistance then relies on its
    // near distance as the lower limit.
    return pWell != nullptr ? pWell->GetHyperspaceExitRadius() : 0.0f;
}

Matrix33 PlanetModuleSite::GetInitialRotation(const Entity& planet) const
{
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    return pWell != nullptr ? pWell->GetInitialRot() : Matrix33::GetIdentity();
}

// The vector is not cleared first; a caller that reuses one gets the old obstacles as well. The
// planet's modules are not added here, since PlanetModules::IsSpaceAvailable tests them from its
// own list.
void PlanetModuleSite::GetPlacementObstacles(const Entity& planet, std::vector<Obstacle>& obstacles) const
{
    if (const IParent* const pParent = planet.GetIParentPtr())
    {
        AddObstacles(pParent->GetCapitalShipsAndFrigatesAndStarBases(), obstacles);
    }
    if (const IPlanet* const pPlanet = planet.GetIPlanetPtr())
    {
        AddObstacles(pPlanet->GetPlanetResources().GetResourceAsteroids(), obstacles);
    }
}

bool PlanetModuleSite::HoldsResourceAsteroid(const Entity& planet, const Entity& asteroid) const
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    // The cast only fits the pointer type the list stores; the asteroid is looked up, not changed.
    return pPlanet != nullptr &&
           pPlanet->GetPlanetResources().GetResourceAsteroids().Contains(const_cast<Entity*>(&asteroid));
}

Entity* PlanetModuleSite::FindFreeResourceAsteroid(const Entity& planet, ResourceType::Enum resource) const
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetPlanetResources().FindFreeAsteroid(resource) : nullptr;
}

float PlanetModuleSite::GetMaxModuleSlotCount(const Entity& planet, PlanetUpgradeModuleSlotType::Enum slotType,
                                              bool includeQueued) const
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetPlanetUpgrade().GetMaxModuleSlotCount(slotType, includeQueued) : 0.0f;
}

int PlanetModuleSite::GetMaxModuleConstructorCount(const Entity& planet) const
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetPlanetUpgrade().GetMaxModuleConstructorCount() : 0;
}

int PlanetModuleSite::GetArtifactLevelStage(const Entity& planet) const
{
    const PlanetUpgradePath* const pPath = GetArtifactPath(planet);
    return pPath != nullptr ? pPath->GetCurrentStage() : 0;
}

int PlanetModuleSite::GetHighestArtifactLevelReached(const Entity& planet, int playerIndex) const
{
    const PlanetUpgradePath* const pPath = GetArtifactPath(planet);
    // A missing path gives -1 here but 0 from GetArtifactLevelStage, so the two defaults must not
    // be compared as if they were equal.
    return pPath != nullptr ? pPath->GetHighestLevelReached(playerIndex) : -1;
}

float PlanetModuleSite::GetAllegiance(const Entity& planet) const
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetAllegiance() : 0.0f;
}

bool PlanetModuleSite::HasSpaceMineRoom(const Entity& planet, int playerIndex) const
{
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    // No well means no room, which makes PlanetModules refuse space mines there.
    return pWell != nullptr && pWell->HasSpaceMineRoom(playerIndex);
}

void PlanetModuleSite::LaunchModuleConstructor(const Entity& planet, int playerIndex) const
{
    const IPlayer* const pPlayer = PlanetContext::GetPlayer(planet, playerIndex);
    // Launching changes the planet's ship builder although the site's methods take the planet as
    // const, hence the cast.
    IShipBuilder* const pBuilder = const_cast<Entity&>(planet).GetIShipBuilderPtr();
    if (pPlayer == nullptr || pBuilder == nullptr)
    {
        return;
    }
    const GroupedEntityDefNames& constructors =
        pPlayer->GetDef().entities.GetFrigatesOfRole(FrigateRoleType::ModuleConstructor);
    // The group may be empty for a race, and index 0 may be read only after this test.
    if (constructors.Size() > 0)
    {
        pBuilder->LaunchShip(constructors[0], playerIndex, nullptr, true);
    }
}

} // namespace Yarv
