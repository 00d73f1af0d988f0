#include "Kt/Entity/Support/PlanetModuleSite.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"

namespace Yarv
{

namespace
{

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

} // namespace

GalaxyPosition PlanetModuleSite::GetPosition(const Entity& planet) const
{
    const ISpatial* const pSpatial = planet.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialPosition() : GalaxyPosition();
}

Matrix33 PlanetModuleSite::GetRotation(const Entity& planet) const
{
    const ISpatial* const pSpatial = planet.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis().rotation : Matrix33::GetIdentity();
}

float PlanetModuleSite::GetRadius(const Entity& planet) const
{
    const ISpatial* const pSpatial = planet.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
}

float PlanetModuleSite::GetHyperspaceExitRadius(const Entity& planet) const
{
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    return pWell != nullptr ? pWell->GetHyperspaceExitRadius() : 0.0f;
}

Matrix33 PlanetModuleSite::GetInitialRotation(const Entity& planet) const
{
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    return pWell != nullptr ? pWell->GetInitialRot() : Matrix33::GetIdentity();
}

void PlanetModuleSite::GetPlacementObstacles(const Entity& planet, std::vector<Obstacle>& obstacles) const
{
    const IParent* const pParent = planet.GetIParentPtr();
    if (pParent != nullptr)
    {
        AddObstacles(pParent->GetCapitalShipsAndFrigatesAndStarBases(), obstacles);
        AddObstacles(pParent->GetResourceAsteroids(), obstacles);
    }
}

bool PlanetModuleSite::HoldsResourceAsteroid(const Entity& planet, const Entity& asteroid) const
{
    return IChild::GetEntityParent(&asteroid) == &planet;
}

Entity* PlanetModuleSite::FindFreeResourceAsteroid(const Entity& planet, ResourceType::Enum resource) const
{
    const IParent* const pParent = planet.GetIParentPtr();
    if (pParent == nullptr)
    {
        return nullptr;
    }
    const EntityList& asteroids = pParent->GetResourceAsteroids();
    for (EntityList::ConstIterator i = asteroids.Begin(); i != asteroids.End(); ++i)
    {
        const IResourceAsteroid* const pAsteroid = (*i)->GetIResourceAsteroidPtr();
        if (pAsteroid->GetExtractor() == nullptr && pAsteroid->GetDefinition().resource == resource)
        {
            return *i;
        }
    }
    return nullptr;
}

} // namespace Yarv
