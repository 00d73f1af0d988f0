#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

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

// The composition of a fleet created out of nothing (pirate raids, rebellions, spawning buffs).
// Only the record lives here; turning it into ships belongs to the galaxy's spawner.
class SpawnShips : public Archivable
{
public:
    static constexpr int MAX_REQUIRED_SHIPS = 2;
    static constexpr int MAX_RANDOM_SHIPS = 5;

    virtual ~SpawnShips() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedVector<SpawnShipsRequiredEntity, MAX_REQUIRED_SHIPS> requiredShips;
    FixedVector<SpawnShipsRandomEntity, MAX_RANDOM_SHIPS> randomShips;
};

// A composition with its own range of fleet points to spend.
class SpawnShipsWithInternalFleetPoints : public SpawnShips
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float minFleetPoints = 0.0f;
    float maxFleetPoints = 0.0f;
};

} // namespace Yarv
