/*
 * Keeps the gameplay constants in memory and moves them to and from a keyed data file. Each block
 * has one Fields method that serves both directions, so a key is spelt once and reading and
 * writing cannot drift apart; places where the directions differ ask IsWriting. StartUp and Reload
 * go through ReadFile and ReadFrom, WriteTo is the way out, and Load and Save choose the direction
 * before handing over to the top-level Fields. Values a file doesn't set stay as they were, which
 * is how the built-in ones survive. The getters expect StartUp to have run, and those that take
 * game options pick one row of a per-pace table.
 */
#include "Kt/Core/GameplayConstantsSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/MathConst.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Yarv
{

// The one shared instance. It has to be shut down before static objects are destroyed, since its
// destructor asserts that.
GameplayConstantsSystem g_GameplayConstantsSystem;

namespace
{

// Keys of one fixed-size table of per-pace blocks, "<prefix>-<pace name>".
template <typename T, int N, typename E>
void PaceBlocks(ArchiveFields& fields, const wchar_t* prefix, FixedArray<T, N>& blocks, const wchar_t* (*getName)(E))
{
    wchar_t key[96];
    // The table's size sets the number of blocks, so getName must have a name for every index
    // below N.
    for (int pace = 0; pace < N; ++pace)
    {
        // A pace named Normal in the table with the prefix buildSpeedData gives the key
        // buildSpeedData-Normal. Renaming a pace therefore changes the file format.
        String::Format(key, L"%s-%s", prefix, getName(static_cast<E>(pace)));
        fields.Block(key, blocks[pace]);
    }
}

// A pace outside its table (a damaged save header, an option never set) reads the Normal row, so
// that a bad number can never index past the table.
template <typename T, int N>
const T& PaceRow(const FixedArray<T, N>& rows, int32_t pace)
{
    ASSERT_TEXT(pace >= 0 && pace < N, L"pace >= 0 && pace < rows.Size()");
    // In a table of three rows, both -1 and 7 end up at row 1. Each table passed in needs at least
    // two rows for this fallback to exist.
    return rows[pace >= 0 && pace < N ? pace : 1];
}

// Degrees in the file, radians in memory; pi as a float, 180 as a double.
float DegreesToRadians(float degrees)
{
    // The arithmetic runs in double and is narrowed once at the end; 90 degrees become about
    // 1.5708. Regrouping the factors can change the last bit of the result.
    return static_cast<float>(degrees * static_cast<double>(MathConst::Pi()) / 180.0);
}
float RadiansToDegrees(float radians)
{
    // Undoes DegreesToRadians only up to rounding, so a value sent through both may come back
    // slightly different.
    return static_cast<float>(radians * 180.0 / static_cast<double>(MathConst::Pi()));
}

} // namespace

void PersistentDamageEffectDefinition::Fields(ArchiveFields& fields)
{
    fields.Text(L"effectName", effectName);
    fields.Int(L"maxNumEffects", maxNumEffects);
    fields.Float(L"minHullDamagePercentage", minHullDamagePercentage);
}

// The key strings are the file format, uneven capitals included: respelling one makes existing
// files miss that value.
void GameplayConstantsSystem::EconomyData::Fields(ArchiveFields& fields)
{
    fields.Float(L"DefaultSalvageRefundPercent", defaultSalvageRefundPercent);
    fields.Float(L"bountyPerExperiencePointMin", bountyPerExperiencePointMin);
    fields.Float(L"bountyPerExperiencePointMax", bountyPerExperiencePointMax);
    fields.Float(L"bountyThresholdMin", bountyThresholdMin);
    fields.Float(L"bountyThresholdMax", bountyThresholdMax);
    fields.Float(L"percOfBuildTimeForScuttleTime", percOfBuildTimeForScuttleTime);
    fields.Int(L"buildCountSmallPerButtonPress", buildCountSmallPerButtonPress);
    fields.Int(L"buildCountLargePerButtonPress", buildCountLargePerButtonPress);
    fields.Float(L"minTimeBetweenResourcePickUps", minTimeBetweenResourcePickUps);
}

void GameplayConstantsSystem::PlanetData::Fields(ArchiveFields& fields)
{
    fields.Float(L"allegiancePassiveGainRate", allegiancePassiveGainRate);
    fields.Float(L"allegiancePassiveLossRate", allegiancePassiveLossRate);
    fields.Float(L"allegianceFriendlyMaxGainRate", allegianceFriendlyMaxGainRate);
    fields.Float(L"allegianceEnemyMaxLossRate", allegianceEnemyMaxLossRate);
    fields.Float(L"allegianceGainFromCultureMax", allegianceGainFromCultureMax);
    fields.Float(L"startingPopulationPercOfMax", startingPopulationPercOfMax);
    fields.Float(L"healthOnColonize", healthOnColonize);
    fields.Float(L"healthRegenRatePercWhenBombed", healthRegenRatePercWhenBombed);
    fields.Float(L"considerBeingBombedTimeForHealthRegen", considerBeingBombedTimeForHealthRegen);
    fields.Float(L"considerBeingBombedTimeForPopulationGrowth", considerBeingBombedTimeForPopulationGrowth);
    fields.Float(L"populationGrowthPercWhenBombed", populationGrowthPercWhenBombed);
    fields.Float(L"moduleConstructorRespawnTime", moduleConstructorRespawnTime);
    fields.Float(L"moduleConstructorRespawnTimeWithEnemies", moduleConstructorRespawnTimeWithEnemies);
    fields.Float(L"baseTaxRatePerPopulation", baseTaxRatePerPopulation);
    // Writing can use the general array form, a count followed by its elements. Reading takes the
    // same form apart by hand because this table has a fixed size and cannot grow to the count in
    // the file.
    if (fields.IsWriting())
    {
        fields.Array(L"planetBaseAllegianceAtDistanceCount", L"allegiance", planetBaseAllegianceAtDistance);
    }
    else
    {
        // The table has exactly one value per distance: a short list is a broken file, a long one
        // keeps the values that fit and reports the rest by its count key.
        Archive& archive = fields.GetArchive();
        const int count = ArchiveArray::ReadCount(archive, L"planetBaseAllegianceAtDistanceCount");
        if (count > ALLEGIANCE_DISTANCE_COUNT)
        {
            ArchiveArray::ReportExceeded(L"planetBaseAllegianceAtDistanceCount", count, ALLEGIANCE_DISTANCE_COUNT);
        }
        else
        {
            ASSERT_TEXT(count == ALLEGIANCE_DISTANCE_COUNT, L"elementCount == data->Size()");
        }
        // If the table held 5 values, a count of 7 would read 5 here and leave 2 to the skip
        // below, while a count of 3 would fill the first three and keep the others as they were. A
        // failed archive ends the loop early.
        for (int i = 0; i < count && i < ALLEGIANCE_DISTANCE_COUNT && !archive.HasFailed(); ++i)
        {
            archive.ReadFloat(L"allegiance", planetBaseAllegianceAtDistance[i]);
        }
        // Surplus elements have to be passed over so that the keys after the list are read from
        // the right place. For a list that fits, there is nothing to pass over.
        ArchiveArray::SkipElements<float>(archive, L"allegiance", ALLEGIANCE_DISTANCE_COUNT, count);
    }
    fields.Float(L"planetCultureTakeOverPercWarning", planetCultureTakeOverPercWarning);
    fields.Float(L"experienceGainedForDestroying", experienceGainedForDestroying);
    fields.Float(L"scuttleTime", scuttleTime);
}

void GameplayConstantsSystem::CapitalShipData::PerExperienceLevelData::Fields(ArchiveFields& fields)
{
    fields.Float(L"ExperienceNeededForNextLevel", experienceNeededForNextLevel);
    fields.Float(L"ExperienceGainedForDestroying", experienceGainedForDestroying);
    fields.Float(L"UpgradePriceForNextLevel", upgradePriceForNextLevel);
}

void GameplayConstantsSystem::CapitalShipData::Fields(ArchiveFields& fields)
{
    wchar_t key[64];
    for (int level = 0; level < EXPERIENCE_LEVEL_COUNT; ++level)
    {
        // Levels are numbered from 0 in the file, so the first block is ExperienceLevelData:0.
        String::Format(key, L"ExperienceLevelData:%d", level);
        fields.Block(key, levels[level]);
    }
    fields.Text(L"LevelUpEffectName", levelUpEffectName);
    fields.Text(L"LevelUpEffectSoundID", levelUpEffectSoundID);
    fields.Float(L"PurchaseNextLevelTime", purchaseNextLevelTime);
}

void GameplayConstantsSystem::CultureData::Fields(ArchiveFields& fields)
{
    fields.Float(L"minPropagatedCultureRate", minPropagatedCultureRate);
    fields.Float(L"culturePropagationPerc", culturePropagationPerc);
    fields.Float(L"cultureDecayRate", cultureDecayRate);
    fields.Float(L"neutralOrbitBodyCultureRepelRateMultiplier", neutralOrbitBodyCultureRepelRateMultiplier);
    fields.Float(L"enemyOrbitBodyCultureRepelRateMultiplier", enemyOrbitBodyCultureRepelRateMultiplier);
}

void GameplayConstantsSystem::EffectData::Fields(ArchiveFields& fields)
{
    fields.Text(L"pingEffect", pingEffect);
    fields.Text(L"rallyPointEffect", rallyPointEffect);
}

void GameplayConstantsSystem::OrbitBodyData::Fields(ArchiveFields& fields)
{
    fields.Float(L"MinStarToPlanetGravityDistance", minStarToPlanetGravityDistance);
    fields.Float(L"MinInterPlanetGravityDistance", minInterPlanetGravityDistance);
    fields.Float(L"MaxInterPlanetGravityDistance", maxInterPlanetGravityDistance);
}

void GameplayConstantsSystem::StarBaseData::Fields(ArchiveFields& fields)
{
    fields.Float(L"friendlyOrbitBodyBuildTimeScalar", friendlyOrbitBodyBuildTimeScalar);
    fields.Float(L"neutralOrbitBodyBuildTimeScalar", neutralOrbitBodyBuildTimeScalar);
    fields.Float(L"enemyOrbitBodyBuildTimeScalar", enemyOrbitBodyBuildTimeScalar);
}

void GameplayConstantsSystem::DamageData::FloatPerTargetType::Fields(ArchiveFields& fields)
{
    for (int targetType = 0; targetType < TargetType::Count; ++targetType)
    {
        // The type's name is the key, so a value is matched to its type by name and not by
        // position.
        fields.Float(TargetType::ToString(static_cast<TargetType::Enum>(targetType)), values[targetType]);
    }
}

// Chances to hit are stored as one block per attack type, damage bonuses as one flat key per pair
// of attack and armor type.
void GameplayConstantsSystem::DamageData::Fields(ArchiveFields& fields)
{
    wchar_t key[96];
    for (int attackType = 0; attackType < AttackType::Count; ++attackType)
    {
        String::Format(key, L"ChanceToHitTargetType:%s",
                       AttackType::ToString(static_cast<AttackType::Enum>(attackType)));
        fields.Block(key, chanceToHitTargetType[attackType]);
    }
    for (int attackType = 0; attackType < AttackType::Count; ++attackType)
    {
        for (int armorType = 0; armorType < ArmorType::Count; ++armorType)
        {
            // The key joins both names with colons, attack type first. With 3 attack and 4 armor
            // types this would make 12 keys, all directly in this block.
            String::Format(key, L"DamagePercentBonus:%s:%s",
                           AttackType::ToString(static_cast<AttackType::Enum>(attackType)),
                           ArmorType::ToString(static_cast<ArmorType::Enum>(armorType)));
            fields.Float(key, damagePercentBonus[attackType].values[armorType]);
        }
    }
    fields.Float(L"HullPointPercentageIncreasePerArmorPoint", hullPointPercentageIncreasePerArmorPoint);
    fields.Array(L"NumCriticalHitEffectNames", L"EffectName", criticalHitEffectNames);
    fields.Array(L"NumCriticalHitEffectSoundIDs", L"SoundID", criticalHitEffectSoundIDs);
    fields.Array(L"NumPersistentHullDamageEffects", L"Definition", persistentHullDamageEffects);
    fields.Float(L"InCombatHullRegenerationPenalty", inCombatHullRegenerationPenalty);
    fields.Float(L"InCombatFighterBuildRatePenalty", inCombatFighterBuildRatePenalty);
    fields.Float(L"considerBeingDamagedTime", considerBeingDamagedTime);
    fields.Float(L"enemyDPSInOrbitBodyISquadOwnerBuildRateScalar", enemyDPSInOrbitBodyISquadOwnerBuildRateScalar);
    // The sorted armor types are derived from the bonuses and have no key of their own, so each
    // read has to rebuild them. Writing changes nothing and skips it.
    if (!fields.IsWriting())
    {
        SortArmorTypes();
    }
}

// Ranks the armor types for each attack type by damage bonus, highest first, so that a user of the
// table needn't compare bonuses again. It must run after every change of damagePercentBonus.
void GameplayConstantsSystem::DamageData::SortArmorTypes()
{
    for (int attackType = 0; attackType < AttackType::Count; ++attackType)
    {
        SortedArmorTypes& sorted = sortedArmorTypes[attackType];
        for (int armorType = 0; armorType < ArmorType::Count; ++armorType)
        {
            // Starting again from enum order makes the result depend on the bonuses alone and not
            // on the order a previous read left behind.
            sorted[armorType] = static_cast<ArmorType::Enum>(armorType);
        }
        const FloatPerArmorType& bonus = damagePercentBonus[attackType];
        // The sort is stable, so equal bonuses keep enum order and the ranking is the same on
        // every machine. Bonuses of 0.5, 1.0, 0.5 and 0.75 give the order 1, 3, 0, 2.
        std::stable_sort(&sorted[0], &sorted[0] + ArmorType::Count,
                         [&bonus](ArmorType::Enum a, ArmorType::Enum b) { return bonus.Get(a) > bonus.Get(b); });
    }
}

// Load calls this before reading and ShutDown when the constants are no longer needed. The plain
// numbers and the tables of this block are left as they are.
void GameplayConstantsSystem::DamageData::ClearLists()
{
    criticalHitEffectNames.Clear();
    criticalHitEffectSoundIDs.Clear();
    persistentHullDamageEffects.Clear();
}

void GameplayConstantsSystem::ResearchData::RebellionInfo::Fields(ArchiveFields& fields)
{
    fields.Float(L"minTimeBetweenAttacks", minTimeBetweenAttacks);
    fields.Float(L"maxTimeBetweenAttacks", maxTimeBetweenAttacks);
    fields.Float(L"arrivalDelayTime", arrivalDelayTime);
    fields.Block(L"spawnShips", spawnShips);
}

void GameplayConstantsSystem::ResearchData::Fields(ArchiveFields& fields)
{
    wchar_t key[64];
    for (int tier = 0; tier < RESEARCH_TIER_COUNT; ++tier)
    {
        // Tiers count from 0 in the key: tierLabCount-0 is the first.
        String::Format(key, L"tierLabCount-%d", tier);
        fields.Int(key, tierLabCount[tier]);
    }
    fields.Array(L"rebellionInfoCount", L"rebellionInfo", rebellionInfos);
}

void GameplayConstantsSystem::VisibilityDistanceData::Fields(ArchiveFields& fields)
{
    fields.Float(L"capitalShipRadiusMultiplier", capitalShipRadiusMultiplier);
    fields.Float(L"entryVehicleRadiusMultiplier", entryVehicleRadiusMultiplier);
    fields.Float(L"frigateRadiusMultiplier", frigateRadiusMultiplier);
    fields.Float(L"planetRadiusMultiplier", planetRadiusMultiplier);
    fields.Float(L"asteroidRadiusMultiplier", asteroidRadiusMultiplier);
    fields.Float(L"resourceAsteroidRadiusMultiplier", resourceAsteroidRadiusMultiplier);
    fields.Float(L"debrisRadiusMultiplier", debrisRadiusMultiplier);
    fields.Float(L"cannonShellRadiusMultiplier", cannonShellRadiusMultiplier);
    fields.Float(L"starRadiusMultiplier", starRadiusMultiplier);
    fields.Float(L"planetModuleRadiusMultiplier", planetModuleRadiusMultiplier);
    fields.Float(L"starBaseRadiusMultiplier", starBaseRadiusMultiplier);
    fields.Float(L"spaceMineRadiusMultiplier", spaceMineRadiusMultiplier);
    fields.Float(L"fighterRadiusMultiplier", fighterRadiusMultiplier);
    fields.Float(L"maxFighterMeshDistanceToCamera", maxFighterMeshDistanceToCamera);
    fields.Float(L"mainViewIconChildrenPlanetRadiusMultiplier", mainViewIconChildrenPlanetRadiusMultiplier);
    fields.Float(L"mainViewIconChildrenAsteroidRadiusMultiplier", mainViewIconChildrenAsteroidRadiusMultiplier);
    fields.Float(L"mainViewIconChildrenStarRadiusMultiplier", mainViewIconChildrenStarRadiusMultiplier);
    fields.Float(L"veryDistantIconFadeNearThresholdDistance", veryDistantIconFadeNearThresholdDistance);
    fields.Float(L"veryDistantIconFadeFarThresholdDistance", veryDistantIconFadeFarThresholdDistance);
    // The pairs can be compared only once all keys are in, hence the check at the end. Equal
    // multipliers pass, and a pair that fails is reported but not adjusted.
    if (!fields.IsWriting())
    {
        // Icons of a body's children must never outgrow the body's own icon.
        ASSERT_TEXT(planetRadiusMultiplier >= mainViewIconChildrenPlanetRadiusMultiplier,
                    L"m_planetRadiusMultiplier >= m_mainViewIconChildrenPlanetRadiusMultiplier");
        ASSERT_TEXT(asteroidRadiusMultiplier >= mainViewIconChildrenAsteroidRadiusMultiplier,
                    L"m_asteroidRadiusMultiplier >= m_mainViewIconChildrenAsteroidRadiusMultiplier");
        ASSERT_TEXT(starRadiusMultiplier >= mainViewIconChildrenStarRadiusMultiplier,
                    L"m_starRadiusMultiplier >= m_mainViewIconChildrenStarRadiusMultiplier");
    }
}

void GameplayConstantsSystem::PhysicsData::Fields(ArchiveFields& fields)
{
    fields.Float(L"shipLinearMaxSpeedWhileSafeScalar", shipLinearMaxSpeedWhileSafeScalar);
    fields.Float(L"shipLinearAccelerationWhileSafeScalar", shipLinearAccelerationWhileSafeScalar);
    fields.Float(L"shipLinearDecelerationWhileSafeScalar", shipLinearDecelerationWhileSafeScalar);
}

// One row of a per-pace table. The block around it carries the pace's name, so the keys inside are
// the same in every row.
void GameplayConstantsSystem::BuildSpeedData::Fields(ArchiveFields& fields)
{
    fields.Float(L"shipBuildRateGameSpeedScalar", shipBuildRateGameSpeedScalar);
    fields.Float(L"moduleBuildRateGameSpeedScalar", moduleBuildRateGameSpeedScalar);
}

void GameplayConstantsSystem::CultureSpeedData::Fields(ArchiveFields& fields)
{
    fields.Float(L"cultureConnectionReferenceLength", cultureConnectionReferenceLength);
    fields.Float(L"allegianceShiftRateScalar", allegianceShiftRateScalar);
}

void GameplayConstantsSystem::ResearchSpeedData::Fields(ArchiveFields& fields)
{
    fields.Float(L"researchRateGameSpeedScalar", researchRateGameSpeedScalar);
}

void GameplayConstantsSystem::IncomeSpeedData::Fields(ArchiveFields& fields)
{
    fields.Float(L"incomeRateGameSpeedScalar", incomeRateGameSpeedScalar);
}

// Also one row of a table, but its rows are named by FleetSupplyScalar and not by GamePace.
void GameplayConstantsSystem::FleetSupplyData::Fields(ArchiveFields& fields)
{
    fields.Float(L"fleetSupplyScalar", fleetSupplyScalar);
}

void GameplayConstantsSystem::ShipPhysicsSpeedData::Fields(ArchiveFields& fields)
{
    fields.Float(L"shipLinearMaxSpeedGameSpeedScalar", shipLinearMaxSpeedGameSpeedScalar);
    fields.Float(L"shipLinearAccelerationGameSpeedScalar", shipLinearAccelerationGameSpeedScalar);
    fields.Float(L"shipLinearDecelerationGameSpeedScalar", shipLinearDecelerationGameSpeedScalar);
}

void GameplayConstantsSystem::DiplomaticPointsSpeedData::Fields(ArchiveFields& fields)
{
    fields.Float(L"diplomaticPointsRateSpeedScalar", diplomaticPointsRateSpeedScalar);
}

GameplayConstantsSystem::TargetTypeCounterData::TargetTypeCounterData()
{
    // Per fleet role (row), the frigate roles that counter it best, strongest first: the ship
    // planner picks an attack fleet's reinforcements by it.
    static constexpr int COUNTERS[TARGET_TYPE_COUNTER_ROW_COUNT][MAX_TARGET_TYPE_COUNTERS] = {
        {2, 6, 1, -1, -1},  {3, 1, -1, -1, -1}, {3, 6, -1, -1, -1},  {6, 4, -1, -1, -1}, {3, 1, 6, -1, -1},
        {6, 2, -1, -1, -1}, {3, 4, -1, -1, -1}, {1, 2, -1, -1, -1},  {6, 1, -1, -1, -1}, {4, 6, 2, -1, -1},
        {1, 3, -1, -1, -1}, {1, 6, -1, -1, -1}, {14, 1, -1, -1, -1}, {4, 2, 6, -1, -1},
    };
    // Fills the built-in rows before any file is read. The first negative entry ends a row, so row
    // 0 gets the three roles 2, 6 and 1, and row 1 gets only 3 and 1. The filler must stay
    // negative, because 0 would be taken as a role.
    for (int row = 0; row < TARGET_TYPE_COUNTER_ROW_COUNT; ++row)
    {
        for (int i = 0; i < MAX_TARGET_TYPE_COUNTERS && COUNTERS[row][i] >= 0; ++i)
        {
            rows[row].PushBack(COUNTERS[row][i]);
        }
    }
}

void GameplayConstantsSystem::AIData::Fields(ArchiveFields& fields)
{
    fields.Float(L"aiRetreatThreshold", aiRetreatThreshold);
}

GameplayConstantsSystem::~GameplayConstantsSystem()
{
    ASSERT_TEXT(!m_IsStartedUp, L"!m_IsStartedUp");
}

// The flag is set even if no file was found: the built-in values are a valid start, and the
// getters check only the flag.
void GameplayConstantsSystem::StartUp()
{
    ReadFile();
    ASSERT_TEXT(!m_IsStartedUp, L"!m_IsStartedUp");
    m_IsStartedUp = true;
}

// Must run before the object is destroyed. Only the damage lists are emptied; after this, the
// getters' assertions fail until the next StartUp.
void GameplayConstantsSystem::ShutDown()
{
    m_DamageData.ClearLists();
    m_IsStartedUp = false;
}

// Reads into the same members, so references to whole blocks handed out earlier stay valid and
// show the new values. Nothing should hold on to an element of the damage lists across this call,
// since they are emptied and filled again.
void GameplayConstantsSystem::Reload()
{
    ReadFile();
}

void GameplayConstantsSystem::ReadFile()
{
    DataFileSystem::Path path;
    // A missing file is an accepted case, not an error: nothing in memory changes, the data
    // checksum included.
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, FILE_NAME, false))
    {
        LOG(L"%s not found: the gameplay constants keep their built-in values.\n", FILE_NAME);
        return;
    }
    FileArchiveSystem& archiveSystem = g_Core.GetFileArchiveSystem();
    FileArchive* pFileArchive = archiveSystem.OpenForRead(path, false);
    ASSERT_TEXT(pFileArchive != NULL, L"pFileArchive != NULL");
    // A file that was found may still fail to open; the return keeps the null pointer from being
    // used where the assertion doesn't stop the program.
    if (pFileArchive == nullptr)
    {
        return;
    }
    ReadFrom(*pFileArchive);
    // ReadFrom reports no failure, so the archive is closed here however the reading went.
    archiveSystem.CloseArchive(pFileArchive);
}

// Reads from an archive the caller has opened and will close. It takes a FileArchive because the
// running sum is needed as well as the values.
void GameplayConstantsSystem::ReadFrom(FileArchive& archive)
{
    archive.ReadBlock(BLOCK_NAME, *this);
    // Taken after the block has been read, so that the sum includes it; taken earlier, it would
    // miss the constants.
    m_DataCheckSum = archive.GetRunningSum();
}

void GameplayConstantsSystem::WriteTo(Archive& archive) const
{
    // Uses the same block name as ReadFrom, so that what is written here can be read back there.
    archive.WriteBlock(BLOCK_NAME, *this);
}

void GameplayConstantsSystem::Load(Archive& archive)
{
    // A reload reads the lists afresh instead of adding to them.
    m_DamageData.ClearLists();
    // The second argument is the direction: false reads. The nested Fields methods see it through
    // IsWriting.
    ArchiveFields fields(archive, false);
    Fields(fields);
}

void GameplayConstantsSystem::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // Fields cannot be const because it also reads into the members. The cast holds only as long
    // as no Fields method changes a member while writing, so any such step belongs behind an
    // IsWriting check, as with SortArmorTypes.
    const_cast<GameplayConstantsSystem&>(*this).Fields(fields);
}

void GameplayConstantsSystem::Fields(ArchiveFields& fields)
{
    fields.Float(L"pingTime", m_PingTime);
    fields.Float(L"zoomDistanceLevel0ScalarForPlanets", m_ZoomDistanceLevel0ScalarForPlanets);
    fields.Float(L"zoomDistanceLevel0ScalarForNonPlanets", m_ZoomDistanceLevel0ScalarForNonPlanets);
    // The three levels are one array in memory but separate numbered keys in the file.
    fields.Float(L"zoomDistanceLevel0", m_ZoomDistanceLevels[0]);
    fields.Float(L"zoomDistanceLevel1", m_ZoomDistanceLevels[1]);
    fields.Float(L"zoomDistanceLevel2", m_ZoomDistanceLevels[2]);
    fields.Float(L"nearFarThreshold", m_NearFarThreshold);
    fields.Float(L"baseHyperspaceRange", m_BaseHyperspaceRange);
    if (fields.IsWriting())
    {
        // The conversion goes into a local, so that writing leaves the angle in memory untouched.
        float degrees = RadiansToDegrees(m_JumpAngle);
        fields.Float(L"jumpAngle", degrees);
    }
    else
    {
        // A file without the key keeps the angle as it is, rather than a copy gone through degrees.
        float degrees = std::numeric_limits<float>::quiet_NaN();
        // NaN marks a value that was never read. No number would do for that, since 0 is an angle
        // a file may hold. A file with 45 replaces the NaN, and m_JumpAngle becomes about 0.785.
        fields.Float(L"jumpAngle", degrees);
        if (!std::isnan(degrees))
        {
            m_JumpAngle = DegreesToRadians(degrees);
        }
    }
    fields.Float(L"timeForPeaceTreatyCooldown", m_TimeForPeaceTreatyCooldown);
    fields.Block(L"EconomyData", m_EconomyData);
    fields.Block(L"PlanetData", m_PlanetData);
    fields.Block(L"CapitalShipData", m_CapitalShipData);
    fields.Block(L"cultureData", m_CultureData);
    fields.Block(L"effectData", m_EffectData);
    fields.Block(L"OrbitBodyData", m_OrbitBodyData);
    fields.Block(L"StarBaseData", m_StarBaseData);
    // Reading this block also rebuilds the sorted armor types, at the end of its own Fields.
    fields.Block(L"DamageData", m_DamageData);
    fields.Block(L"ResearchData", m_ResearchData);
    fields.Block(L"VisibilityDistanceData", m_VisibilityDistanceData);
    fields.Block(L"PhysicsData", m_PhysicsData);
    fields.Block(L"pirateRaidDef", m_PirateRaidDef);
    PaceBlocks(fields, L"buildSpeedData", m_BuildSpeedData, GamePace::ToString);
    PaceBlocks(fields, L"cultureSpeedData", m_CultureSpeedData, GamePace::ToString);
    PaceBlocks(fields, L"researchSpeedData", m_ResearchSpeedData, GamePace::ToString);
    PaceBlocks(fields, L"incomeSpeedData", m_IncomeSpeedData, GamePace::ToString);
    // The one table here whose rows take their names from FleetSupplyScalar; the six around it use
    // GamePace.
    PaceBlocks(fields, L"fleetSupplyData", m_FleetSupplyData, FleetSupplyScalar::ToString);
    PaceBlocks(fields, L"shipPhysicsSpeedData", m_ShipPhysicsSpeedData, GamePace::ToString);
    PaceBlocks(fields, L"diplomaticPointsSpeedData", m_DiplomaticPointsSpeedData, GamePace::ToString);
    fields.Block(L"marketDef", m_MarketDef);
    fields.Block(L"playerAISharedDef", m_PlayerAISharedDef);
    fields.Block(L"playerDiplomacyAIDef", m_PlayerDiplomacyAIDef);
    fields.Block(L"playerTradeNetworkDef", m_PlayerTradeNetworkDef);
    fields.Block(L"targetTypeCounterData", m_TargetTypeCounterData);
    fields.Block(L"aiData", m_AIData);
}

// Returns a reference to the live block, not a copy: a later Reload shows through it. The same
// goes for the other getters.
const GameplayConstantsSystem::PlanetData& GameplayConstantsSystem::GetPlanetData() const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return m_PlanetData;
}

const GameplayConstantsSystem::CapitalShipData& GameplayConstantsSystem::GetCapitalShipData() const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return m_CapitalShipData;
}

const GameplayConstantsSystem::DamageData& GameplayConstantsSystem::GetDamageData() const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return m_DamageData;
}

const GameplayConstantsSystem::VisibilityDistanceData& GameplayConstantsSystem::GetVisibilityDistanceData() const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return m_VisibilityDistanceData;
}

// Picks the row by the build speed option alone. Each of these getters reads its own option, so
// one game can pair fast building with slow research. An option outside the table yields row 1.
const GameplayConstantsSystem::BuildSpeedData&
GameplayConstantsSystem::GetBuildSpeedData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_BuildSpeedData, options.buildSpeed);
}

const GameplayConstantsSystem::CultureSpeedData&
GameplayConstantsSystem::GetCultureSpeedData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_CultureSpeedData, options.cultureSpeed);
}

const GameplayConstantsSystem::ResearchSpeedData&
GameplayConstantsSystem::GetResearchSpeedData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_ResearchSpeedData, options.researchSpeed);
}

const GameplayConstantsSystem::IncomeSpeedData&
GameplayConstantsSystem::GetIncomeSpeedData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_IncomeSpeedData, options.incomeSpeed);
}

const GameplayConstantsSystem::ShipPhysicsSpeedData&
GameplayConstantsSystem::GetShipPhysicsSpeedData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_ShipPhysicsSpeedData, options.shipPhysicsSpeed);
}

// The index is the fleet supply option, which counts through FleetSupplyScalar's values, so it
// must not be exchanged with one of the speed options.
const GameplayConstantsSystem::FleetSupplyData&
GameplayConstantsSystem::GetFleetSupplyData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_FleetSupplyData, options.fleetSupplyScalar);
}

const GameplayConstantsSystem::DiplomaticPointsSpeedData&
GameplayConstantsSystem::GetDiplomaticPointsSpeedData(const GameOptions& options) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_IsStartedUp");
    return PaceRow(m_DiplomaticPointsSpeedData, options.diplomaticPointsSpeed);
}

// Does not ask for StartUp, unlike the other getters; the constructor has already filled the rows.
const GameplayConstantsSystem::TargetTypeCounterData::Row&
GameplayConstantsSystem::GetTargetTypeCounters(int index) const
{
    ASSERT(index >= 0 && index < TARGET_TYPE_COUNTER_ROW_COUNT);
    // An index out of range falls back to row 0, not to row 1 as in the per-pace tables, because
    // the rows here stand for fleet roles and none of them is a Normal one.
    return m_TargetTypeCounterData.rows[index >= 0 && index < TARGET_TYPE_COUNTER_ROW_COUNT ? index : 0];
}

} // namespace Yarv
