/*
 * Holds the simulation's tuning numbers as a set of nested section classes inside one system
 * object, and hands them out as const references or plain values. Sections that take part in
 * archiving describe their members through a Fields method, and the system has its own private
 * Fields for the block as a whole. StartUp comes before use, since the members hold only their
 * built-in defaults until the file has been read. After that subsystems pull the section they
 * need, passing the game's options where a table has one entry per pace or supply setting.
 * Alongside the values the system keeps a started flag and the checksum taken while reading.
 */
#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/AI/PlayerAISharedDef.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Entity/Support/ArmorType.h"
#include "Kt/Entity/Support/AttackType.h"
#include "Kt/Entity/Support/TargetType.h"
#include "Kt/Galaxy/MarketDef.h"
#include "Kt/Galaxy/PirateRaidDef.h"
#include "Kt/Galaxy/SpawnShips.h"
#include "Kt/Player/PlayerTradeNetworkDef.h"

#include <cstdint>

namespace Yarv
{

// A forward declaration is enough because FileArchive appears here only as a reference parameter
// of ReadFrom.
class FileArchive;

// A particle effect, sound or similar asset named in data; resolved by its own system when used.
using AssetName = FixedString<256>;

// A kind of lasting fire or smoke shown on a hull once enough of it is damaged.
class PersistentDamageEffectDefinition : public FieldsArchivable<PersistentDamageEffectDefinition>
{
public:
    // The class passes itself to FieldsArchivable as the template argument, which gives the base
    // the concrete type to call this on without Fields being declared virtual. The other section
    // classes follow the same pattern.
    void Fields(ArchiveFields& fields);

    AssetName effectName;
    int maxNumEffects = 0;
    float minHullDamagePercentage = 0.0f;
};

// Every tuning number of the simulation that is not part of an entity definition, read from
// "Gameplay.constants" once when the game sets up and held for the whole run. Subsystems read their
// sections in place; values that depend on the game's paces come through the getters that take the
// game's options. Nothing here is saved with a game or checksummed with the simulation: machines
// prove they hold the same file by its data checksum when a player joins.
class GameplayConstantsSystem : public Archivable
{
public:
    static constexpr const wchar_t* FILE_NAME = L"Gameplay.constants";
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* BLOCK_NAME = L"GameplayConstants";

    // Sizes the levels array of CapitalShipData, so valid level indices run from 0 to 9. A level
    // shown to players as 1 to 10 would need one subtracted before indexing.
    static constexpr int EXPERIENCE_LEVEL_COUNT = 10;
    // Eleven entries cover distances 0 to 10. A planet farther out has no entry of its own, so a
    // caller must limit the distance before indexing the table.
    static constexpr int ALLEGIANCE_DISTANCE_COUNT = 11;
    // Tier indices run from 0 to 7 in tierLabCount.
    static constexpr int RESEARCH_TIER_COUNT = 8;
    // The MAX_ constants are capacities of FixedVector members, which may hold fewer entries, down
    // to none. The _COUNT constants size FixedArray members, which are always full. Loops over the
    // former must go by the vector's current size and not by the constant.
    static constexpr int MAX_REBELLION_INFOS = 3;
    static constexpr int MAX_CRITICAL_HIT_EFFECT_NAMES = 3;
    static constexpr int MAX_PERSISTENT_HULL_DAMAGE_EFFECTS = 6;
    // Rows are numbered 0 to 13, which is the range GetTargetTypeCounters can serve.
    static constexpr int TARGET_TYPE_COUNTER_ROW_COUNT = 14;
    static constexpr int MAX_TARGET_TYPE_COUNTERS = 5;

    class EconomyData : public FieldsArchivable<EconomyData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float defaultSalvageRefundPercent = 0.0f;
        float bountyPerExperiencePointMin = 0.0f;
        float bountyPerExperiencePointMax = 0.0f;
        float bountyThresholdMin = 0.0f;
        float bountyThresholdMax = 0.0f;
        float percOfBuildTimeForScuttleTime = 0.0f;
        // These two counts start at usable non-zero values, unlike the rates around them, which
        // start at zero.
        int buildCountSmallPerButtonPress = 1;
        int buildCountLargePerButtonPress = 5;
        float minTimeBetweenResourcePickUps = 0.0f;
    };

    class PlanetData : public FieldsArchivable<PlanetData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float allegiancePassiveGainRate = 0.0f;
        float allegiancePassiveLossRate = 0.0f;
        float allegianceFriendlyMaxGainRate = 0.0f;
        float allegianceEnemyMaxLossRate = 0.0f;
        float allegianceGainFromCultureMax = 0.0f;
        float startingPopulationPercOfMax = 0.0f;
        float healthOnColonize = 0.0f;
        float healthRegenRatePercWhenBombed = 0.0f;
        float considerBeingBombedTimeForHealthRegen = 0.0f;
        float considerBeingBombedTimeForPopulationGrowth = 0.0f;
        float populationGrowthPercWhenBombed = 0.0f;
        float moduleConstructorRespawnTime = 0.0f;
        float moduleConstructorRespawnTimeWithEnemies = 0.0f;
        float baseTaxRatePerPopulation = 0.0f;
        // A planet's base allegiance by its distance (in phase lanes) from its owner's capital.
        FixedArray<float, ALLEGIANCE_DISTANCE_COUNT> planetBaseAllegianceAtDistance{};
        float planetCultureTakeOverPercWarning = 0.0f;
        float experienceGainedForDestroying = 0.0f;
        float scuttleTime = 0.0f;
    };

    class CapitalShipData : public FieldsArchivable<CapitalShipData>
    {
    public:
        // One entry per experience level. Each member has its own initialiser, so the levels array
        // below needs no braces to start at zero.
        class PerExperienceLevelData : public FieldsArchivable<PerExperienceLevelData>
        {
        public:
            void Fields(ArchiveFields& fields);

            float experienceNeededForNextLevel = 0.0f;
            float experienceGainedForDestroying = 0.0f;
            float upgradePriceForNextLevel = 0.0f;
        };

        void Fields(ArchiveFields& fields);

        // Indexed from zero up to EXPERIENCE_LEVEL_COUNT - 1. The costs are stored per level for
        // the step to the next one, so they are not running totals by type; a caller that needs a
        // total has to know which levels to add.
        FixedArray<PerExperienceLevelData, EXPERIENCE_LEVEL_COUNT> levels;
        AssetName levelUpEffectName;
        AssetName levelUpEffectSoundID;
        float purchaseNextLevelTime = 0.0f;
    };

    class CultureData : public FieldsArchivable<CultureData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float minPropagatedCultureRate = 0.0f;
        float culturePropagationPerc = 0.0f;
        float cultureDecayRate = 0.0f;
        float neutralOrbitBodyCultureRepelRateMultiplier = 0.0f;
        float enemyOrbitBodyCultureRepelRateMultiplier = 0.0f;
    };

    class EffectData : public FieldsArchivable<EffectData>
    {
    public:
        void Fields(ArchiveFields& fields);

        AssetName pingEffect;
        AssetName rallyPointEffect;
    };

    class OrbitBodyData : public FieldsArchivable<OrbitBodyData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float minStarToPlanetGravityDistance = 0.0f;
        float minInterPlanetGravityDistance = 0.0f;
        float maxInterPlanetGravityDistance = 0.0f;
    };

    class StarBaseData : public FieldsArchivable<StarBaseData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float friendlyOrbitBodyBuildTimeScalar = -1.0f;
        float neutralOrbitBodyBuildTimeScalar = -1.0f;
        float enemyOrbitBodyBuildTimeScalar = -1.0f;
    };

    // Combines two tables read by attack type, one against target types and one against armor
    // types, with an armor order derived from the second. The derived order is separate storage,
    // so it does not follow the bonuses by itself.
    class DamageData : public FieldsArchivable<DamageData>
    {
    public:
        class FloatPerTargetType : public FieldsArchivable<FloatPerTargetType>
        {
        public:
            void Fields(ArchiveFields& fields);
            // Indexes the array directly with the enum value and does no range check here.
            // TargetType::Count is one past the last element, so it must not be passed as a type.
            float Get(TargetType::Enum targetType) const { return values[targetType]; }

            FixedArray<float, TargetType::Count> values{};
        };

        // Unlike FloatPerTargetType this has no Fields method and no archivable base, so it cannot
        // archive itself. DamageData has to reach the floats through the public values array.
        class FloatPerArmorType
        {
        public:
            float Get(ArmorType::Enum armorType) const { return values[armorType]; }

            FixedArray<float, ArmorType::Count> values{};
        };

        // The armor types one attack type hurts most first; equal bonuses keep the types' order.
        using SortedArmorTypes = FixedArray<ArmorType::Enum, ArmorType::Count>;

        void Fields(ArchiveFields& fields);
        // Must run again whenever damagePercentBonus changes, or sortedArmorTypes keeps the
        // earlier order. With bonuses 0.5, 0.25 and 0.5 for armor types 0, 1 and 2, the resulting
        // order is 0, 2, 1: the tie between 0 and 2 is settled by their enum order.
        void SortArmorTypes();
        // Of the members here, the three vectors have a variable number of entries; the FixedArray
        // tables keep their size and can only be overwritten.
        void ClearLists();

        // Returns a reference into the stored table, so a caller that keeps it sees the new order
        // after a later sort. The attack type must be below AttackType::Count, as nothing checks
        // it here.
        const SortedArmorTypes& GetSortedArmorTypes(AttackType::Enum attackType) const
        {
            return sortedArmorTypes[attackType];
        }

        // The attack type picks the row and the target type the value within it, as in
        // chanceToHitTargetType[attackType].Get(targetType). Swapping the two enums would still
        // compile, because both are used as plain indices in the end.
        FixedArray<FloatPerTargetType, AttackType::Count> chanceToHitTargetType;
        FixedArray<FloatPerArmorType, AttackType::Count> damagePercentBonus;
        float hullPointPercentageIncreasePerArmorPoint = 0.0f;
        FixedVector<AssetName, MAX_CRITICAL_HIT_EFFECT_NAMES> criticalHitEffectNames;
        // The sounds sit in a growing vector while the effect names above are capped at three, so
        // the two lists can differ in length. An index that is valid in one must not be assumed
        // valid in the other.
        DynamicVector<AssetName, 1> criticalHitEffectSoundIDs;
        FixedVector<PersistentDamageEffectDefinition, MAX_PERSISTENT_HULL_DAMAGE_EFFECTS> persistentHullDamageEffects;
        float inCombatHullRegenerationPenalty = 0.0f;
        float inCombatFighterBuildRatePenalty = 0.0f;
        float considerBeingDamagedTime = 0.0f;
        float enemyDPSInOrbitBodyISquadOwnerBuildRateScalar = 0.0f;
        // Value-initialised, so before the first sort each entry holds the enum value 0 and a row
        // repeats one armor type instead of listing them all.
        FixedArray<SortedArmorTypes, AttackType::Count> sortedArmorTypes{};
    };

    class ResearchData : public FieldsArchivable<ResearchData>
    {
    public:
        // A rebellion's rhythm and the fleet each uprising brings.
        class RebellionInfo : public FieldsArchivable<RebellionInfo>
        {
        public:
            void Fields(ArchiveFields& fields);

            float minTimeBetweenAttacks = 0.0f;
            float maxTimeBetweenAttacks = 0.0f;
            float arrivalDelayTime = 0.0f;
            SpawnShipsWithInternalFleetPoints spawnShips;
        };

        void Fields(ArchiveFields& fields);

        // Lab modules a player needs to research each tier.
        FixedArray<int, RESEARCH_TIER_COUNT> tierLabCount{};
        // Holds between zero and three entries, so check the size before indexing or picking one
        // at random.
        FixedVector<RebellionInfo, MAX_REBELLION_INFOS> rebellionInfos;
    };

    class VisibilityDistanceData : public FieldsArchivable<VisibilityDistanceData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float capitalShipRadiusMultiplier = 0.0f;
        float entryVehicleRadiusMultiplier = 0.0f;
        float frigateRadiusMultiplier = 0.0f;
        float planetRadiusMultiplier = 0.0f;
        float asteroidRadiusMultiplier = 0.0f;
        float resourceAsteroidRadiusMultiplier = 0.0f;
        float debrisRadiusMultiplier = 0.0f;
        float cannonShellRadiusMultiplier = 0.0f;
        float starRadiusMultiplier = 0.0f;
        float planetModuleRadiusMultiplier = 0.0f;
        float starBaseRadiusMultiplier = 0.0f;
        float spaceMineRadiusMultiplier = 0.0f;
        float fighterRadiusMultiplier = 0.0f;
        float maxFighterMeshDistanceToCamera = 0.0f;
        float mainViewIconChildrenPlanetRadiusMultiplier = 0.0f;
        float mainViewIconChildrenAsteroidRadiusMultiplier = 0.0f;
        float mainViewIconChildrenStarRadiusMultiplier = 0.0f;
        float veryDistantIconFadeNearThresholdDistance = 0.0f;
        float veryDistantIconFadeFarThresholdDistance = 0.0f;
    };

    // Summed modifiers of a ship's limits while it is safe in its gravity well.
    class PhysicsData : public FieldsArchivable<PhysicsData>
    {
    public:
        void Fields(ArchiveFields& fields);

        // These are modifiers to be summed, so the default of 0 adds nothing. Don't mix them with
        // factors such as fleetSupplyScalar, whose default is 1.
        float shipLinearMaxSpeedWhileSafeScalar = 0.0f;
        float shipLinearAccelerationWhileSafeScalar = 0.0f;
        float shipLinearDecelerationWhileSafeScalar = 0.0f;
    };

    class BuildSpeedData : public FieldsArchivable<BuildSpeedData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float shipBuildRateGameSpeedScalar = 0.0f;
        float moduleBuildRateGameSpeedScalar = 0.0f;
    };

    class CultureSpeedData : public FieldsArchivable<CultureSpeedData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float cultureConnectionReferenceLength = 0.0f;
        float allegianceShiftRateScalar = 1.0f;
    };

    class ResearchSpeedData : public FieldsArchivable<ResearchSpeedData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float researchRateGameSpeedScalar = 0.0f;
    };

    class IncomeSpeedData : public FieldsArchivable<IncomeSpeedData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float incomeRateGameSpeedScalar = 0.0f;
    };

    class FleetSupplyData : public FieldsArchivable<FleetSupplyData>
    {
    public:
        void Fields(ArchiveFields& fields);

        // Starts at 1, which as a factor leaves a value unchanged.
        float fleetSupplyScalar = 1.0f;
    };

    // Summed modifiers of the ships' own limits at the game's pace (ModifierToMultiplier).
    class ShipPhysicsSpeedData : public FieldsArchivable<ShipPhysicsSpeedData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float shipLinearMaxSpeedGameSpeedScalar = 0.0f;
        float shipLinearAccelerationGameSpeedScalar = 0.0f;
        float shipLinearDecelerationGameSpeedScalar = 0.0f;
    };

    class DiplomaticPointsSpeedData : public FieldsArchivable<DiplomaticPointsSpeedData>
    {
    public:
        void Fields(ArchiveFields& fields);

        float diplomaticPointsRateSpeedScalar = 1.0f;
    };

    // For each role of a fleet, the frigate roles that counter it. Built in, not read from the
    // file: the file keeps an empty block in its place.
    class TargetTypeCounterData : public Archivable
    {
    public:
        using Row = FixedVector<int, MAX_TARGET_TYPE_COUNTERS>;

        // The rows get their contents here, when the owning system is constructed, so they don't
        // depend on a file having been read.
        TargetTypeCounterData();
        // Reads nothing from the archive and leaves the rows untouched, so the built-in table
        // survives both the first load and a reload.
        void Load(Archive&) override {}
        // Writes no contents, matching Load. If one of the two started to handle data, the other
        // would have to follow, or the block written would no longer be the block read.
        void Save(Archive&) const override {}

        // Each row has room for five roles and may hold fewer.
        FixedArray<Row, TARGET_TYPE_COUNTER_ROW_COUNT> rows;
    };

    class AIData : public FieldsArchivable<AIData>
    {
    public:
        void Fields(ArchiveFields& fields);

        // The strength ratio at which a computer player's attack counts as strong enough.
        float aiRetreatThreshold = 0.25f;
    };

    GameplayConstantsSystem() = default;
    virtual ~GameplayConstantsSystem();

    // Getters hand out references to members of this object, and a copy would drift from it after
    // a reload. Deleting the copy operations also keeps the compiler from generating moves, so the
    // members stay at one address for the object's lifetime.
    GameplayConstantsSystem(const GameplayConstantsSystem&) = delete;
    GameplayConstantsSystem& operator=(const GameplayConstantsSystem&) = delete;

    void StartUp();
    void ShutDown();
    // Reads the file again while the game runs (the developer tools, when the file changes).
    void Reload();
    // Reports the stored flag alone and does not look at the file or the values.
    bool IsStartedUp() const { return m_IsStartedUp; }

    // Reads the whole block from an open archive and takes its running sum as the data checksum.
    void ReadFrom(FileArchive& archive);
    // The block "GameplayConstants" as the file holds it.
    void WriteTo(Archive& archive) const;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The sum of the values read from the file, compared when a player joins a game.
    uint32_t GetDataCheckSum() const { return m_DataCheckSum; }

    const PlanetData& GetPlanetData() const;
    const CapitalShipData& GetCapitalShipData() const;
    const DamageData& GetDamageData() const;
    const VisibilityDistanceData& GetVisibilityDistanceData() const;

    // The table behind this has one entry per GamePace value, and the options decide which one is
    // returned. Call it again when working with another game's options, since a kept reference
    // stays on the entry chosen earlier.
    const BuildSpeedData& GetBuildSpeedData(const GameOptions& options) const;
    const CultureSpeedData& GetCultureSpeedData(const GameOptions& options) const;
    const ResearchSpeedData& GetResearchSpeedData(const GameOptions& options) const;
    const IncomeSpeedData& GetIncomeSpeedData(const GameOptions& options) const;
    const ShipPhysicsSpeedData& GetShipPhysicsSpeedData(const GameOptions& options) const;
    // Goes by a different setting from its neighbours: its table is sized by
    // FleetSupplyScalar::Count and not by GamePace::Count, so a pace must not be used as its
    // index.
    const FleetSupplyData& GetFleetSupplyData(const GameOptions& options) const;
    const DiplomaticPointsSpeedData& GetDiplomaticPointsSpeedData(const GameOptions& options) const;

    // The index must lie between 0 and 13. The row returned holds plain integers and can be
    // shorter than five, so loop over its size.
    const TargetTypeCounterData::Row& GetTargetTypeCounters(int index) const;

    // Sections read in place by the subsystems that own their meaning.
    float GetPingTime() const { return m_PingTime; }
    float GetZoomDistanceLevel0ScalarForPlanets() const { return m_ZoomDistanceLevel0ScalarForPlanets; }
    float GetZoomDistanceLevel0ScalarForNonPlanets() const { return m_ZoomDistanceLevel0ScalarForNonPlanets; }
    // Valid levels are 0, 1 and 2, and the index is not checked here.
    float GetZoomDistanceLevel(int level) const { return m_ZoomDistanceLevels[level]; }
    float GetNearFarThreshold() const { return m_NearFarThreshold; }
    float GetBaseHyperspaceRange() const { return m_BaseHyperspaceRange; }
    // In radians.
    float GetJumpAngle() const { return m_JumpAngle; }
    float GetTimeForPeaceTreatyCooldown() const { return m_TimeForPeaceTreatyCooldown; }
    // The section getters return references to members held by value, so nothing is copied and the
    // reference lasts as long as the system. Values read through it change with a reload, but
    // references to single elements of a growing list inside a section may not outlive one.
    const EconomyData& GetEconomyData() const { return m_EconomyData; }
    const CultureData& GetCultureData() const { return m_CultureData; }
    const EffectData& GetEffectData() const { return m_EffectData; }
    const OrbitBodyData& GetOrbitBodyData() const { return m_OrbitBodyData; }
    const StarBaseData& GetStarBaseData() const { return m_StarBaseData; }
    const ResearchData& GetResearchData() const { return m_ResearchData; }
    const PhysicsData& GetPhysicsData() const { return m_PhysicsData; }
    const PirateRaidDef& GetPirateRaidDef() const { return m_PirateRaidDef; }
    const MarketDef& GetMarketDef() const { return m_MarketDef; }
    const PlayerAISharedDef& GetPlayerAISharedDef() const { return m_PlayerAISharedDef; }
    const PlayerDiplomacyAIDef& GetPlayerDiplomacyAIDef() const { return m_PlayerDiplomacyAIDef; }
    const PlayerTradeNetworkDef& GetPlayerTradeNetworkDef() const { return m_PlayerTradeNetworkDef; }
    const AIData& GetAIData() const { return m_AIData; }

private:
    // Describes the top-level members, with each section left to describe its own. Being private,
    // it leaves outside callers with Load, Save, ReadFrom and WriteTo.
    void Fields(ArchiveFields& fields);
    void ReadFile();

    float m_PingTime = 0.0f;
    float m_ZoomDistanceLevel0ScalarForPlanets = 0.0f;
    float m_ZoomDistanceLevel0ScalarForNonPlanets = 0.0f;
    FixedArray<float, 3> m_ZoomDistanceLevels{};
    float m_NearFarThreshold = 0.0f;
    float m_BaseHyperspaceRange = 0.0f;
    float m_JumpAngle = 0.0f;
    float m_TimeForPeaceTreatyCooldown = 0.0f;
    EconomyData m_EconomyData;
    PlanetData m_PlanetData;
    CapitalShipData m_CapitalShipData;
    CultureData m_CultureData;
    EffectData m_EffectData;
    OrbitBodyData m_OrbitBodyData;
    StarBaseData m_StarBaseData;
    DamageData m_DamageData;
    ResearchData m_ResearchData;
    VisibilityDistanceData m_VisibilityDistanceData;
    PhysicsData m_PhysicsData;
    PirateRaidDef m_PirateRaidDef;
    // The per-pace tables need no braces, because each element type initialises its own members.
    FixedArray<BuildSpeedData, GamePace::Count> m_BuildSpeedData;
    FixedArray<CultureSpeedData, GamePace::Count> m_CultureSpeedData;
    FixedArray<ResearchSpeedData, GamePace::Count> m_ResearchSpeedData;
    FixedArray<IncomeSpeedData, GamePace::Count> m_IncomeSpeedData;
    FixedArray<FleetSupplyData, FleetSupplyScalar::Count> m_FleetSupplyData;
    FixedArray<ShipPhysicsSpeedData, GamePace::Count> m_ShipPhysicsSpeedData;
    FixedArray<DiplomaticPointsSpeedData, GamePace::Count> m_DiplomaticPointsSpeedData;
    MarketDef m_MarketDef;
    PlayerAISharedDef m_PlayerAISharedDef;
    PlayerDiplomacyAIDef m_PlayerDiplomacyAIDef;
    PlayerTradeNetworkDef m_PlayerTradeNetworkDef;
    // Filled by its own constructor; loading passes over it without changing it.
    TargetTypeCounterData m_TargetTypeCounterData;
    AIData m_AIData;

    // Zero until a checksum has been stored, so comparing it with another machine's means
    // something only after the file has been read.
    uint32_t m_DataCheckSum = 0;
    bool m_IsStartedUp = false;
};

// The one shared instance, defined in a source file. The order in which globals of different
// source files are constructed is not fixed, so constructors of other globals must not read from
// it.
extern GameplayConstantsSystem g_GameplayConstantsSystem;

} // namespace Yarv
