#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"

namespace Yarv
{

class Entity;
class Galaxy;
class RandomStream;
template <typename T, int N>
class DynamicVector;

// A ship type that a spawned fleet always holds, between minCount and maxCount of it.
class SpawnShipsRequiredEntity : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<80> type; // the entity definition's name
    int minCount = 0;
    int maxCount = 0;
};

// A ship type that the rest of a spawned fleet's budget is spent on, chosen by weight.
class SpawnShipsRandomEntity : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<80> type;
    int weight = 0;
};

// How a spawned fleet arrives; the hyperspace part of each ship keeps it.
namespace HyperspaceSpawnType
{
enum Enum
{
    FleetBeacon = 0,
    PirateRaid = 1,
    Rebellion = 2,
};
} // namespace HyperspaceSpawnType

// The composition of a fleet created out of nothing (pirate raids, rebellions, spawning buffs):
// a budget of fleet points drawn at random, the required ships taken first, the rest spent on ships
// chosen by weight. Every draw comes from the stream it is given, so every machine spawns the same
// fleet.
class SpawnShips : public Archivable
{
public:
    static constexpr int MAX_REQUIRED_SHIPS = 2;
    static constexpr int MAX_RANDOM_SHIPS = 5;

    // One ship type of a spawn and how many of it, in the order the types were first chosen.
    struct Pick
    {
        EntityDefName type;
        int count = 0;
    };
    using Picks = FixedVector<Pick, MAX_REQUIRED_SHIPS + MAX_RANDOM_SHIPS>;
    // The fleet points one ship of a type uses.
    using FleetPointsQuery = float (*)(const EntityDefName& type);

    virtual ~SpawnShips() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Draws the fleet: the budget (min to max, times scale), a count per required entry, one draw
    // per random pick. Ships are not created. Answers the budget left over.
    float ChooseShips(RandomStream& stream, float minFleetPoints, float maxFleetPoints, float scale,
                      FleetPointsQuery fleetPoints, Picks& picks) const;

    // Creates the fleet for the player at the location (an orbit body) and appends the ships to the
    // output list when one is given. A normal player's range is lowered to its free fleet supply.
    // Nothing happens without a location or a player.
    void Spawn(DynamicVector<Entity*, 1>* pOutput, Entity* pLocation, int playerIndex, float minFleetPoints,
               float maxFleetPoints, float scale, float arrivalDelaySeconds, HyperspaceSpawnType::Enum spawnType) const;

    // The frigate slots a ship of the type uses: 1 for an unknown type or one that is not a frigate
    // (reported: a fleet record names frigates).
    static float GetFleetPoints(const EntityDefName& type);

    FixedVector<SpawnShipsRequiredEntity, MAX_REQUIRED_SHIPS> requiredShips;
    FixedVector<SpawnShipsRandomEntity, MAX_RANDOM_SHIPS> randomShips;
};

// A composition with its own range of fleet points to spend.
class SpawnShipsWithInternalFleetPoints : public SpawnShips
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The record's own range, without an output list.
    void Spawn(Entity* pLocation, int playerIndex, float scale, float arrivalDelaySeconds,
               HyperspaceSpawnType::Enum spawnType) const;

    float minFleetPoints = 0.0f;
    float maxFleetPoints = 0.0f;
};

} // namespace Yarv
