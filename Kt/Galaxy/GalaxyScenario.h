#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"

namespace Yarv
{

class GalaxyPosition;
class GalaxyScenarioDef;
class RandomStream;

// What a map is built for; the setup screens show it beside the map.
namespace GalaxyScenarioGameType
{
enum Enum
{
    Invalid = -1,
    Solo,
    TwoTeamsOfTwo,
    TwoTeamsOfThree,
    TwoTeamsOfFour,
    TwoTeamsOfFive,
    ThreeTeamsOfTwo,
    ThreeTeamsOfThree,
    FourTeamsOfTwo,
    FiveTeamsOfTwo,
    FFA,
    Count
};
const wchar_t* ToString(Enum value);
const wchar_t* GetStringId(Enum value);
} // namespace GalaxyScenarioGameType

// When the items of a planet item group appear.
namespace GalaxyScenarioSpawnConditionType
{
enum Enum
{
    Invalid = -1,
    PlanetOwnerIsRaceNormalStart,
    PlanetOwnerIsRaceQuickStart,
    PlanetOwnerIsMilitia,
    PlanetOwnerIsMilitiaWithChance,
    NoPlanetOwner,
    NoPlanetOwnerWithChance,
    Always,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace GalaxyScenarioSpawnConditionType

namespace GalaxyScenarioConnectionType
{
enum Enum
{
    Invalid = -1,
    PhaseLane,
    Wormhole,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace GalaxyScenarioConnectionType

// The six upgrade paths of a planet, in the order of the per-path arrays of a scenario.
namespace GalaxyScenarioUpgradePath
{
constexpr int COUNT = 6;
const wchar_t* ToString(int path);
} // namespace GalaxyScenarioUpgradePath

// The most of each list that a scenario file may hold. A map with more is refused whole rather
// than built in part: these are far beyond anything the map designer makes, and keep a damaged or
// hostile file from making the game allocate without bound.
namespace GalaxyScenarioLimits
{
constexpr int MAX_STARS = 1024;
constexpr int MAX_PLANETS_PER_STAR = 256;
constexpr int MAX_CONNECTIONS = 16384;
constexpr int MAX_PLAYERS = 64;
constexpr int MAX_TEMPLATES = 1024;
constexpr int MAX_GROUPS = 256;
constexpr int MAX_ITEMS = 256;
constexpr int MAX_RECOMMENDED_GAME_TYPES = 10;
constexpr int MAX_NORMAL_PLAYERS = 10;
} // namespace GalaxyScenarioLimits

using GalaxyScenarioText = FixedString<256>;

// Whether a scenario's text is a string id of the string table ("IDS_…") rather than a literal
// text, as a map's names and browse texts may be either.
bool IsScenarioStringId(const wchar_t* text);

class GalaxyScenarioNameInfo
{
public:
    FixedString<64> designName;
    FixedString<64> inGameName;

    void Load(Archive& archive);
    void Save(Archive& archive) const;
};

class GalaxyScenarioItemSpawnCondition : public Archivable
{
public:
    GalaxyScenarioSpawnConditionType::Enum type = GalaxyScenarioSpawnConditionType::Always;
    GalaxyScenarioText param;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class GalaxyScenarioPlanetItemsGroup : public Archivable
{
public:
    GalaxyScenarioPlanetItemsGroup() : owner(L"NoOwner") {}

    GalaxyScenarioItemSpawnCondition condition;
    GalaxyScenarioText owner;
    float colonizeChance = 0.0f;
    DynamicVector<GalaxyScenarioText, 1> items;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class GalaxyScenarioPlanetItemsTemplate : public Archivable
{
public:
    GalaxyScenarioText templateName;
    DynamicVector<GalaxyScenarioText, 1> subTemplates;
    DynamicVector<GalaxyScenarioPlanetItemsGroup, 1> groups;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class GalaxyScenarioPlanet : public Archivable
{
public:
    static constexpr int LEVEL_COUNT = 5;

    GalaxyScenarioNameInfo nameInfo;
    GalaxyScenarioText type;
    Point pos;
    GalaxyScenarioText owner;
    bool isHomePlanet = false;
    // Population, civilian modules, tactical modules, artifacts, infrastructure.
    int normalStartUpgradeLevels[LEVEL_COUNT] = {};
    int quickStartUpgradeLevels[LEVEL_COUNT] = {};
    GalaxyScenarioPlanetItemsTemplate planetItems;
    float spawnProbability = 1.0f;
    bool useDefaultTemplate = true;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

// A lane inside one star system; -1 is the star.
class GalaxyScenarioConnection : public Archivable
{
public:
    int planetIndexA = -1;
    int planetIndexB = -1;
    float spawnProbability = 1.0f;
    GalaxyScenarioConnectionType::Enum type = GalaxyScenarioConnectionType::Invalid;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class GalaxyScenarioInterStarConnection : public Archivable
{
public:
    int starIndexA = -1;
    int planetIndexA = -1;
    int starIndexB = -1;
    int planetIndexB = -1;
    float spawnProbability = 1.0f;
    GalaxyScenarioConnectionType::Enum type = GalaxyScenarioConnectionType::Invalid;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class GalaxyScenarioStar : public Archivable
{
public:
    GalaxyScenarioNameInfo nameInfo;
    GalaxyScenarioText type;
    Point pos;
    float radius = 0.0f;
    DynamicVector<GalaxyScenarioPlanet, 1> planets;
    DynamicVector<GalaxyScenarioConnection, 1> connections;
    float spawnProbability = 1.0f;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class GalaxyScenarioPlayer : public Archivable
{
public:
    GalaxyScenarioNameInfo nameInfo;
    GalaxyScenarioText overrideRaceName;
    int teamIndex = -1;
    int startingCredits = 0;
    int startingMetal = 0;
    int startingCrystal = 0;
    bool isNormalPlayer = false;
    bool isRaidingPlayer = false;
    bool isInsurgentPlayer = false;
    GalaxyScenarioText themeGroup;
    int themeIndex = 0;
    GalaxyScenarioText pictureGroup;
    int pictureIndex = 0;

    // Neither a lobby player, nor a raider, nor a rebel.
    bool IsMilitia() const { return !isNormalPlayer && !isRaidingPlayer && !isInsurgentPlayer; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

using GalaxyScenarioPlayerVector = DynamicVector<GalaxyScenarioPlayer, 1>;

// One map: its stars, planets and lanes, the players it is made for and its private item
// templates; or, with useRandomGenerator, only the parameters from which the random generator
// makes such a map when a game starts.
class GalaxyScenario : public Archivable
{
public:
    static constexpr int VERSION = 3;

    explicit GalaxyScenario(const GalaxyScenarioDef* pDef = nullptr);
    GalaxyScenario(const GalaxyScenario& other) = default;
    GalaxyScenario& operator=(const GalaxyScenario& other) = default;
    virtual ~GalaxyScenario() = default;

    // A file of another version leaves every member as it was.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Takes what a random scenario decides; names, browse texts and the start-position rule stay.
    void CopyRandomScenario(const GalaxyScenario& copy);

    FixedVector<GalaxyScenarioPlayer, GalaxyScenarioLimits::MAX_NORMAL_PLAYERS> GetNormalPlayers() const;
    GalaxyScenarioPlayerVector GetNonNormalPlayers() const;
    void AddAutoAddPlayers(const GalaxyScenarioPlayerVector& autoAddPlayers);

    EntityDefName GetStarEntityDefName(const wchar_t* typeName, RandomStream& stream) const;
    EntityDefName GetPlanetEntityDefName(const wchar_t* typeName, RandomStream& stream) const;

    GalaxyPosition GridToGalaxyPosition(const Point& gridPosition) const;

    // Lane and planet indices and item templates that point nowhere come from a map made by hand:
    // each such lane or planet reference is dropped with a report, so that the generator only
    // meets valid indices. Answers how many were dropped.
    int RepairReferences();

    // What the setup screens show of a map.
    void GetDisplayName(FixedString<256>& name) const;
    void GetDisplayDescription(FixedString<256>& description) const;
    int GetPlayerCount() const;
    int GetStarCount() const;
    int GetPlanetCount() const;

    const GalaxyScenarioDef* GetDef() const { return m_pDef; }
    void SetDef(const GalaxyScenarioDef* pDef) { m_pDef = pDef; }
    const wchar_t* GetFileName() const { return m_FileName.GetText(); }
    void SetFileName(const wchar_t* fileName) { m_FileName.AssignTruncated(fileName); }
    int32_t GetFileCheckSum() const { return m_FileCheckSum; }
    void SetFileCheckSum(int32_t checkSum) { m_FileCheckSum = checkSum; }
    bool IsCurrentVersion() const { return m_IsCurrentVersion; }

    bool isBrowsable = false;
    GalaxyScenarioText browsePictureName;
    GalaxyScenarioText browseName;
    GalaxyScenarioText browseDescription;
    bool isFirstCapitalShipIsFlagship = true;
    bool randomizeStartingPositions = true;
    float planetArtifactDensity = 0.0f;
    float planetBonusDensity = 0.0f;
    int normalStartHomePlanetUpgradeLevel[GalaxyScenarioUpgradePath::COUNT] = {};
    int quickStartHomePlanetUpgradeLevel[GalaxyScenarioUpgradePath::COUNT] = {};
    FixedVector<GalaxyScenarioGameType::Enum, GalaxyScenarioLimits::MAX_RECOMMENDED_GAME_TYPES> recommendedGameTypes;
    float metersPerGalaxyUnit = 0.0f;
    float pixelsPerGalaxyUnit = 0.0f;
    bool useRandomGenerator = false;
    GalaxyScenarioRandomizer::Params randomizerParams;
    float galaxyWidth = 0.0f;
    float galaxyHeight = 0.0f;
    int nextStarNameUniqueId = 0;
    int nextPlanetNameUniqueId = 0;
    DynamicVector<GalaxyScenarioStar, 1> stars;
    DynamicVector<GalaxyScenarioInterStarConnection, 1> interStarConnections;
    GalaxyScenarioPlayerVector players;
    DynamicVector<GalaxyScenarioPlanetItemsTemplate, 1> templates;

private:
    const GalaxyScenarioDef* m_pDef = nullptr;
    FixedString<260> m_FileName;
    int32_t m_FileCheckSum = 0;
    bool m_IsCurrentVersion = false;
};

} // namespace Yarv
