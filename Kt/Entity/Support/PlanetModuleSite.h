#pragma once

#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <vector>

namespace Yarv
{

class Entity;

// What a planet's module register and bonus records ask of the planet and its gravity well beyond
// its owner: where the planet stands, how far its well reaches, what else takes room around it,
// its asteroids, its slot and artifact stages and its allegiance. The planet answers through the
// site it gives its records.
//
// The base is the site of a planet whose spatial, orbit, resource and upgrade parts hold no values
// yet: it stands at the origin with no radius and no reach (so no module finds room around it),
// no asteroids, no slots, ArtifactLevel stage 0, full allegiance. Each answer stands for the part
// named beside it until the planet gives a site that reads that part.
class PlanetModuleSite
{
public:
    // Something other than the planet's own modules that a new module must not overlap.
    struct Obstacle
    {
        GalaxyPosition position;
        float radius = 0.0f;
    };

    virtual ~PlanetModuleSite() = default;

    // ISpatial of the planet: its position, rotation (row 1 up) and radius.
    virtual GalaxyPosition GetPosition() const { return GalaxyPosition(); }
    virtual Matrix33 GetRotation() const { return Matrix33::GetIdentity(); }
    virtual float GetRadius() const { return 0.0f; }
    // IOrbitBody of the planet's gravity well: how far ships leave hyperspace, and its rotation at
    // the start of the game.
    virtual float GetHyperspaceExitRadius() const { return 0.0f; }
    virtual Matrix33 GetInitialRotation() const { return Matrix33::GetIdentity(); }
    // IParent of the gravity well (ships and other children that are not the planet's modules)
    // and the planet's resource asteroids (PlanetResources).
    virtual void GetPlacementObstacles(std::vector<Obstacle>& obstacles) const {}

    // PlanetResources: whether the asteroid is one of this planet's, and its first asteroid of
    // the resource without an extractor.
    virtual bool HoldsResourceAsteroid(const Entity& asteroid) const { return false; }
    virtual Entity* FindFreeResourceAsteroid(ResourceType::Enum resource) const { return nullptr; }

    // PlanetUpgrade: the module slots of a kind, with queued stages or without; the module
    // constructors the planet may have; the current ArtifactLevel stage and the highest stage a
    // player has reached here.
    virtual float GetMaxModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool includeQueued) const
    {
        return 0.0f;
    }
    virtual int GetMaxModuleConstructorCount() const { return 0; }
    virtual int GetArtifactLevelStage() const { return 0; }
    virtual int GetHighestArtifactLevelReached(int playerIndex) const { return -1; }

    // IPlanet allegiance of the planet's people to its owner, 0 to 1.
    virtual float GetAllegiance() const { return 1.0f; }
    // The gravity well's space mine limit against the owner's mines there (PlayerOrbitBodyInfo).
    virtual bool HasSpaceMineRoom(int playerIndex) const { return true; }
    // IShipBuilder::LaunchShip of the first module constructor frigate of the owner's race.
    virtual void LaunchModuleConstructor(int playerIndex) const {}
};

} // namespace Yarv
