#pragma once

#include "Engine/Math/Matrix33.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <vector>

namespace Yarv
{

class Entity;

// What a planet's module register and bonus records ask of the planet and its gravity well beyond
// its owner: where the planet stands, how far its well reaches, what else takes room around it,
// its asteroids, its slot and artifact stages and its allegiance. The base answers from the
// planet's own parts and records (its spatial frame, its well, its children, its resources and
// upgrade paths); a test gives a site of its own.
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

    // The planet's position, rotation (row 1 up) and radius.
    virtual GalaxyPosition GetPosition(const Entity& planet) const;
    virtual Matrix33 GetRotation(const Entity& planet) const;
    virtual float GetRadius(const Entity& planet) const;
    // The gravity well: how far ships leave hyperspace, and its rotation at the start of the game.
    virtual float GetHyperspaceExitRadius(const Entity& planet) const;
    virtual Matrix33 GetInitialRotation(const Entity& planet) const;
    // The well's ships and star bases and the planet's resource asteroids.
    virtual void GetPlacementObstacles(const Entity& planet, std::vector<Obstacle>& obstacles) const;

    // The planet's resource asteroids: whether the asteroid is one of them, and the first of the
    // resource without an extractor.
    virtual bool HoldsResourceAsteroid(const Entity& planet, const Entity& asteroid) const;
    virtual Entity* FindFreeResourceAsteroid(const Entity& planet, ResourceType::Enum resource) const;

    // The upgrade paths: the module slots of a kind, with queued stages or without; the module
    // constructors the planet may have; the current ArtifactLevel stage and the highest stage a
    // player has reached here.
    virtual float GetMaxModuleSlotCount(const Entity& planet, PlanetUpgradeModuleSlotType::Enum slotType,
                                        bool includeQueued) const;
    virtual int GetMaxModuleConstructorCount(const Entity& planet) const;
    virtual int GetArtifactLevelStage(const Entity& planet) const;
    virtual int GetHighestArtifactLevelReached(const Entity& planet, int playerIndex) const;

    // The allegiance of the planet's people to its owner, 0 to 1.
    virtual float GetAllegiance(const Entity& planet) const;
    // The gravity well's space mine limit against the player's mines there.
    virtual bool HasSpaceMineRoom(const Entity& planet, int playerIndex) const;
    // The first module constructor frigate of the player's race leaves the planet's ship builder for
    // the player; nothing when the race has none.
    virtual void LaunchModuleConstructor(const Entity& planet, int playerIndex) const;
};

} // namespace Yarv
