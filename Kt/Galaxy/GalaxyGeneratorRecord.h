#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/AsteroidField.h"
#include "Kt/Galaxy/DustClouds.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;
class Galaxy;
class RandomStream;

// What the galaxy generator decided for each entity it built, kept by the galaxy for the whole
// game: the scenery of the planets (asteroids, dust) that the renderer draws, and the placement
// and levels that the bodies' own interfaces take over as they gain them (position, parent,
// upgrade levels, bonus and artifact levels); names live in the bodies' own name parts. Nothing here is saved: a loaded
// game reads its bodies from the save and lays its scenery out again.
class GalaxyGeneratorRecord
{
public:
    static constexpr int UPGRADE_PATH_COUNT = 6;

    struct Body
    {
        Body() = default;
        Body(const Body&) = delete;
        Body& operator=(const Body&) = delete;
        ~Body();

        int32_t entityID = -1;
        int32_t parentID = -1;
        DynamicVector<int32_t, 1> childIDs;
        GalaxyPosition position;
        Matrix33 rotation;
        // Planets: the scenario planet the body was made from.
        FixedString<64> scenarioDesignName;
        // Stars: how far their planets reach.
        float systemRadius = 0.0f;
        // Planets.
        int32_t upgradeLevels[UPGRADE_PATH_COUNT] = {};
        EntityDefName artifact;
        int32_t artifactLevel = -1;
        DynamicVector<int32_t, 1> bonusIDs;
        AsteroidField* pAsteroids = nullptr;
        DustClouds* pDustClouds = nullptr;
        // Planet bonuses.
        int32_t upgradeLevelNeeded = -1;
        // Lanes.
        int32_t laneEndA = -1;
        int32_t laneEndB = -1;
        int32_t laneType = -1;
    };

    GalaxyGeneratorRecord() = default;
    ~GalaxyGeneratorRecord();
    GalaxyGeneratorRecord(const GalaxyGeneratorRecord&) = delete;
    GalaxyGeneratorRecord& operator=(const GalaxyGeneratorRecord&) = delete;

    // The definitions and the pools' sizes of the game's set-up.
    void LoadDefinitions(int maxAsteroidCount, int maxDustCloudParticleCount);
    bool HasDefinitions() const { return m_HasDefinitions; }

    // Lays the planet's asteroid field and dust clouds out, from its definition's templates, with
    // draws from the stream: dust first, then asteroids. The generator does it as it makes the
    // planet; a loaded game does it for each planet it reads, as the scenery is not saved.
    void LayOutPlanetScenery(const Entity& planet, RandomStream& stream);

    // Every body and its scenery go; the definitions stay.
    void Clear();

    Body& Add(const Entity& entity);
    Body* Find(int entityID);
    const Body* Find(int entityID) const;
    int GetBodySlotCount() const { return m_Bodies.Size(); }

    // The scenario design name each player was given (empty for none), by player index.
    void SetPlayerDesignName(int playerIndex, const wchar_t* designName);
    const wchar_t* GetPlayerDesignName(int playerIndex) const;

    // One line per entity of the galaxy in id order: its definition, owner, and what generation
    // gave it (placement, name, levels, bonuses, artifact, lane ends). Two galaxies built alike
    // give the same text; its checksum stands for the galaxy's in logs and comparisons.
    static std::wstring DumpGalaxy(const Galaxy& galaxy);
    static int32_t GetDumpCheckSum(const Galaxy& galaxy);

    AsteroidDef asteroidDef;
    DustCloudsDef dustCloudsDef;
    SceneryPool asteroidPool;
    SceneryPool dustCloudParticlePool;

private:
    DynamicVector<Body*, 1> m_Bodies;
    DynamicVector<FixedString<64>, 1> m_PlayerDesignNames;
    bool m_HasDefinitions = false;
};

} // namespace Yarv
