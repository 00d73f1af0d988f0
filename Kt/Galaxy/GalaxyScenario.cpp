/*
 * Reads and writes galaxy scenarios as keyed archives and answers questions about them: players,
 * counts, display texts, entity names and grid positions. A scenario has one of two forms, chosen
 * by useRandomGenerator: parameters for a randomizer, or a map spelled out as stars, lanes,
 * players and templates. Load, Save and the count methods branch on that flag. The Load and Save
 * of each type use the same keys in the same order, so a change to one needs the same change in
 * the other. Load does not check the indexes in lanes or the references between templates;
 * RepairReferences does, and belongs between loading and following them.
 */
#include "Kt/Galaxy/GalaxyScenario.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/GalaxyScenarioArchive_local.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"

namespace Yarv
{

using GalaxyScenarioArchive::ReadList;
using GalaxyScenarioArchive::ReadText;
using GalaxyScenarioArchive::WriteList;
using GalaxyScenarioArchive::WriteText;

namespace GalaxyScenarioGameType
{
// The names are also the file's text for the value, since ArchiveEnum is handed this function. The
// table is indexed by the enum value, so its order must follow the enum, and renaming an entry
// changes what files must contain.
const wchar_t* ToString(Enum value)
{
    static const wchar_t* const NAMES[] = {L"Solo",
                                           L"TwoTeamsOfTwo",
                                           L"TwoTeamsOfThree",
                                           L"TwoTeamsOfFour",
                                           L"TwoTeamsOfFive",
                                           L"ThreeTeamsOfTwo",
                                           L"ThreeTeamsOfThree",
                                           L"FourTeamsOfTwo",
                                           L"FiveTeamsOfTwo",
                                           L"FFA"};
    // Invalid has a name of its own; other values outside 0 to Count - 1 give nullptr.
    if (value == Invalid)
    {
        return L"Invalid";
    }
    return value >= 0 && value < Count ? NAMES[value] : nullptr;
}

// Gives the string id for a game type, from a table in the same order as the names above. Invalid
// has no case of its own here, and a value outside the table gives nullptr, so a caller must check
// before using the text.
const wchar_t* GetStringId(Enum value)
{
    static const wchar_t* const IDS[] = {L"IDS_GalaxyScenarioGameType_Solo",
                                         L"IDS_GalaxyScenarioGameType_TwoTeamsOfTwo",
                                         L"IDS_GalaxyScenarioGameType_TwoTeamsOfThree",
                                         L"IDS_GalaxyScenarioGameType_TwoTeamsOfFour",
                                         L"IDS_GalaxyScenarioGameType_TwoTeamsOfFive",
                                         L"IDS_GalaxyScenarioGameType_ThreeTeamsOfTwo",
                                         L"IDS_GalaxyScenarioGameType_ThreeTeamsOfThree",
                                         L"IDS_GalaxyScenarioGameType_FourTeamsOfTwo",
                                         L"IDS_GalaxyScenarioGameType_FiveTeamsOfTwo",
                                         L"IDS_GalaxyScenarioGameType_FFA"};
    return value >= 0 && value < Count ? IDS[value] : nullptr;
}
} // namespace GalaxyScenarioGameType

namespace GalaxyScenarioSpawnConditionType
{
// Serves both reading and writing of a spawn condition's type, so these names are part of the file
// format. The order must match the enum, as the value is the index.
const wchar_t* ToString(Enum value)
{
    static const wchar_t* const NAMES[] = {L"PlanetOwnerIsRaceNormalStart",
                                           L"PlanetOwnerIsRaceQuickStart",
                                           L"PlanetOwnerIsMilitia",
                                           L"PlanetOwnerIsMilitiaWithChance",
                                           L"NoPlanetOwner",
                                           L"NoPlanetOwnerWithChance",
                                           L"Always"};
    if (value == Invalid)
    {
        return L"Invalid";
    }
    return value >= 0 && value < Count ? NAMES[value] : nullptr;
}
} // namespace GalaxyScenarioSpawnConditionType

namespace GalaxyScenarioConnectionType
{
// Both kinds of lane, inside a system and between systems, store their type by these names. A
// value without a case gives nullptr, so a new type needs its line here before it can be written.
const wchar_t* ToString(Enum value)
{
    switch (value)
    {
        case Invalid:
            return L"Invalid";
        case PhaseLane:
            return L"PhaseLane";
        case Wormhole:
            return L"Wormhole";
        default:
            return nullptr;
    }
}
} // namespace GalaxyScenarioConnectionType

namespace GalaxyScenarioUpgradePath
{
// These names become the second half of the home planet level keys, so changing one changes the
// key that Load looks for. The order fixes which array slot each key fills.
const wchar_t* ToString(int path)
{
    static const wchar_t* const NAMES[COUNT] = {L"Population", L"CivilianModules", L"TacticalModules",
                                                L"Home",       L"ArtifactLevel",   L"Infrastructure"};
    return path >= 0 && path < COUNT ? NAMES[path] : nullptr;
}
} // namespace GalaxyScenarioUpgradePath

namespace
{

// The first index is 0 for the normal start and 1 for the quick start; the second is the slot in
// the planet's level arrays. The slots are not those of GalaxyScenarioUpgradePath, which has Home
// in between: artifacts are slot 3 here and 4 there, infrastructure 4 here and 5 there. A level
// must not be copied from one kind of array to the other by index.
const wchar_t* const PLANET_LEVEL_KEYS[2][GalaxyScenarioPlanet::LEVEL_COUNT] = {
    {L"normalStartUpgradeLevelForPopulation", L"normalStartUpgradeLevelForCivilianModules",
     L"normalStartUpgradeLevelForTacticalModules", L"normalStartUpgradeLevelForArtifacts",
     L"normalStartUpgradeLevelForInfrastructure"},
    {L"quickStartUpgradeLevelForPopulation", L"quickStartUpgradeLevelForCivilianModules",
     L"quickStartUpgradeLevelForTacticalModules", L"quickStartUpgradeLevelForArtifacts",
     L"quickStartUpgradeLevelForInfrastructure"}};

// "normalStartHomePlanetUpgradeLevel:Population" and the like.
const wchar_t* HomeLevelKey(const wchar_t* prefix, int path)
{
    // The path must be from 0 to COUNT - 1: beyond that ToString gives nullptr, which is no text
    // for the format.
    return String::FormatStatic(L"%s:%s", prefix, GalaxyScenarioUpgradePath::ToString(path));
}

} // namespace

// Tells a string id from literal text by its first three characters, in capitals. The tests run
// left to right and stop at the first mismatch, so a null or a text shorter than three characters
// is never read past its end.
bool IsScenarioStringId(const wchar_t* text)
{
    return text != nullptr && text[0] == L'I' && text[1] == L'D' && text[2] == L'S';
}

// The owners call this directly and not through ReadBlock, so the two keys stand among the owner's
// own keys. The texts are read straight into the fixed buffers, with the buffer size as the limit.
void GalaxyScenarioNameInfo::Load(Archive& archive)
{
    archive.ReadString(L"designName", designName.GetText(), FixedString<64>::BUFFER_SIZE);
    archive.ReadString(L"inGameName", inGameName.GetText(), FixedString<64>::BUFFER_SIZE);
}

void GalaxyScenarioNameInfo::Save(Archive& archive) const
{
    archive.WriteString(L"designName", designName.GetText(), FixedString<64>::BUFFER_SIZE);
    archive.WriteString(L"inGameName", inGameName.GetText(), FixedString<64>::BUFFER_SIZE);
}

// The type is stored by name and not by number, so reordering the enum leaves files readable as
// long as the names stay.
void GalaxyScenarioItemSpawnCondition::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"type", type, GalaxyScenarioSpawnConditionType::Count,
                      GalaxyScenarioSpawnConditionType::ToString);
    ReadText(archive, L"param", param);
}

void GalaxyScenarioItemSpawnCondition::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"type", type, GalaxyScenarioSpawnConditionType::ToString);
    WriteText(archive, L"param", param);
}

// The condition is a block of its own, while the items are a counted list: the first key holds the
// count and the second names each entry. MAX_ITEMS bounds the list on reading; Save applies no
// limit of its own.
void GalaxyScenarioPlanetItemsGroup::Load(Archive& archive)
{
    archive.ReadBlock(L"condition", condition);
    ReadText(archive, L"owner", owner);
    archive.ReadFloat(L"colonizeChance", colonizeChance);
    ReadList(archive, L"items", L"item", items, GalaxyScenarioLimits::MAX_ITEMS);
}

void GalaxyScenarioPlanetItemsGroup::Save(Archive& archive) const
{
    archive.WriteBlock(L"condition", condition);
    WriteText(archive, L"owner", owner);
    archive.WriteFloat(L"colonizeChance", colonizeChance);
    WriteList(archive, L"items", L"item", items);
}

// Sub-templates are held by name and not resolved here, so a template may name one that comes
// later in the file, or even itself. RepairReferences removes such loops afterwards.
void GalaxyScenarioPlanetItemsTemplate::Load(Archive& archive)
{
    ReadText(archive, L"templateName", templateName);
    ReadList(archive, L"subTemplates", L"template", subTemplates, GalaxyScenarioLimits::MAX_TEMPLATES);
    ReadList(archive, L"groups", L"group", groups, GalaxyScenarioLimits::MAX_GROUPS);
}

void GalaxyScenarioPlanetItemsTemplate::Save(Archive& archive) const
{
    WriteText(archive, L"templateName", templateName);
    WriteList(archive, L"subTemplates", L"template", subTemplates);
    WriteList(archive, L"groups", L"group", groups);
}

void GalaxyScenarioPlanet::Load(Archive& archive)
{
    nameInfo.Load(archive);
    ReadText(archive, L"type", type);
    archive.ReadIntPair(L"pos", pos);
    ReadText(archive, L"owner", owner);
    archive.ReadBool(L"isHomePlanet", isHomePlanet);
    // All normal start levels come before all quick start levels. Merging the two loops would
    // interleave the keys and no longer match the order that Save writes.
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        archive.ReadInt(PLANET_LEVEL_KEYS[0][i], normalStartUpgradeLevels[i]);
    }
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        archive.ReadInt(PLANET_LEVEL_KEYS[1][i], quickStartUpgradeLevels[i]);
    }
    archive.ReadBlock(L"planetItems", planetItems);
    archive.ReadFloat(L"spawnProbability", spawnProbability);
    archive.ReadBool(L"useDefaultTemplate", useDefaultTemplate);
}

void GalaxyScenarioPlanet::Save(Archive& archive) const
{
    nameInfo.Save(archive);
    WriteText(archive, L"type", type);
    archive.WriteIntPair(L"pos", pos);
    WriteText(archive, L"owner", owner);
    archive.WriteBool(L"isHomePlanet", isHomePlanet);
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        archive.WriteInt(PLANET_LEVEL_KEYS[0][i], normalStartUpgradeLevels[i]);
    }
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        archive.WriteInt(PLANET_LEVEL_KEYS[1][i], quickStartUpgradeLevels[i]);
    }
    archive.WriteBlock(L"planetItems", planetItems);
    archive.WriteFloat(L"spawnProbability", spawnProbability);
    archive.WriteBool(L"useDefaultTemplate", useDefaultTemplate);
}

// The planet indexes count within the star that holds the connection and are taken as read.
// RepairReferences later compares them with the number of planets the star really has.
void GalaxyScenarioConnection::Load(Archive& archive)
{
    archive.ReadInt(L"planetIndexA", planetIndexA);
    archive.ReadInt(L"planetIndexB", planetIndexB);
    archive.ReadFloat(L"spawnProbability", spawnProbability);
    ArchiveEnum::Read(archive, L"type", type, GalaxyScenarioConnectionType::Count,
                      GalaxyScenarioConnectionType::ToString);
}

void GalaxyScenarioConnection::Save(Archive& archive) const
{
    archive.WriteInt(L"planetIndexA", planetIndexA);
    archive.WriteInt(L"planetIndexB", planetIndexB);
    archive.WriteFloat(L"spawnProbability", spawnProbability);
    ArchiveEnum::Write(archive, L"type", type, GalaxyScenarioConnectionType::ToString);
}

// Each end needs a star and a planet, as the planet index counts within that star only. Neither is
// checked here, because the stars may not match what the lane asks for until RepairReferences has
// run.
void GalaxyScenarioInterStarConnection::Load(Archive& archive)
{
    archive.ReadInt(L"starIndexA", starIndexA);
    archive.ReadInt(L"planetIndexA", planetIndexA);
    archive.ReadInt(L"starIndexB", starIndexB);
    archive.ReadInt(L"planetIndexB", planetIndexB);
    archive.ReadFloat(L"spawnProbability", spawnProbability);
    ArchiveEnum::Read(archive, L"type", type, GalaxyScenarioConnectionType::Count,
                      GalaxyScenarioConnectionType::ToString);
}

void GalaxyScenarioInterStarConnection::Save(Archive& archive) const
{
    archive.WriteInt(L"starIndexA", starIndexA);
    archive.WriteInt(L"planetIndexA", planetIndexA);
    archive.WriteInt(L"starIndexB", starIndexB);
    archive.WriteInt(L"planetIndexB", planetIndexB);
    archive.WriteFloat(L"spawnProbability", spawnProbability);
    ArchiveEnum::Write(archive, L"type", type, GalaxyScenarioConnectionType::ToString);
}

void GalaxyScenarioStar::Load(Archive& archive)
{
    nameInfo.Load(archive);
    ReadText(archive, L"type", type);
    archive.ReadIntPair(L"pos", pos);
    archive.ReadFloat(L"radius", radius);
    // Planet order matters beyond this list: the connections read next, and the lanes between
    // systems, refer to planets by their index in it.
    ReadList(archive, L"planetCount", L"planet", planets, GalaxyScenarioLimits::MAX_PLANETS_PER_STAR);
    ReadList(archive, L"connectionCount", L"connection", connections, GalaxyScenarioLimits::MAX_CONNECTIONS);
    archive.ReadFloat(L"spawnProbability", spawnProbability);
}

void GalaxyScenarioStar::Save(Archive& archive) const
{
    nameInfo.Save(archive);
    WriteText(archive, L"type", type);
    archive.WriteIntPair(L"pos", pos);
    archive.WriteFloat(L"radius", radius);
    WriteList(archive, L"planetCount", L"planet", planets);
    WriteList(archive, L"connectionCount", L"connection", connections);
    archive.WriteFloat(L"spawnProbability", spawnProbability);
}

// The three player kinds are separate flags and nothing here makes them exclude each other.
// GetNormalPlayers and GetNonNormalPlayers look at isNormalPlayer alone.
void GalaxyScenarioPlayer::Load(Archive& archive)
{
    nameInfo.Load(archive);
    ReadText(archive, L"overrideRaceName", overrideRaceName);
    archive.ReadInt(L"teamIndex", teamIndex);
    archive.ReadInt(L"startingCredits", startingCredits);
    archive.ReadInt(L"startingMetal", startingMetal);
    archive.ReadInt(L"startingCrystal", startingCrystal);
    archive.ReadBool(L"isNormalPlayer", isNormalPlayer);
    archive.ReadBool(L"isRaidingPlayer", isRaidingPlayer);
    archive.ReadBool(L"isInsurgentPlayer", isInsurgentPlayer);
    ReadText(archive, L"themeGroup", themeGroup);
    archive.ReadInt(L"themeIndex", themeIndex);
    ReadText(archive, L"pictureGroup", pictureGroup);
    archive.ReadInt(L"pictureIndex", pictureIndex);
}

void GalaxyScenarioPlayer::Save(Archive& archive) const
{
    nameInfo.Save(archive);
    WriteText(archive, L"overrideRaceName", overrideRaceName);
    archive.WriteInt(L"teamIndex", teamIndex);
    archive.WriteInt(L"startingCredits", startingCredits);
    archive.WriteInt(L"startingMetal", startingMetal);
    archive.WriteInt(L"startingCrystal", startingCrystal);
    archive.WriteBool(L"isNormalPlayer", isNormalPlayer);
    archive.WriteBool(L"isRaidingPlayer", isRaidingPlayer);
    archive.WriteBool(L"isInsurgentPlayer", isInsurgentPlayer);
    WriteText(archive, L"themeGroup", themeGroup);
    archive.WriteInt(L"themeIndex", themeIndex);
    WriteText(archive, L"pictureGroup", pictureGroup);
    archive.WriteInt(L"pictureIndex", pictureIndex);
}

// Keeps the pointer, not a copy, so the definition must stay alive while entity names are asked
// for. Null is accepted; the two entity name methods then report it and return an empty name.
GalaxyScenario::GalaxyScenario(const GalaxyScenarioDef* pDef) : m_pDef(pDef) {}

// Fills the scenario in file order and stops early in two cases: at another version, and after the
// parameters of a random scenario. Fields past the stopping point keep the values they had, so a
// scenario object loaded a second time may still hold some of its earlier contents.
void GalaxyScenario::Load(Archive& archive)
{
    // Given a value first, so that a read which stores nothing does not leave an undefined number
    // to compare.
    int versionNumber = 0;
    archive.ReadInt(L"versionNumber", versionNumber);
    // The outcome is kept in the flag because Load returns nothing: after another version only the
    // flag has changed, and the caller has to ask for it before using the rest.
    m_IsCurrentVersion = versionNumber == VERSION;
    if (!m_IsCurrentVersion)
    {
        LOG(L"Ignoring old GalaxyScenario File - has old version...\n");
        return;
    }

    archive.ReadBool(L"isBrowsable", isBrowsable);
    ReadText(archive, L"browsePictureName", browsePictureName);
    ReadText(archive, L"browseName", browseName);
    ReadText(archive, L"browseDescription", browseDescription);
    archive.ReadBool(L"isFirstCapitalShipIsFlagship", isFirstCapitalShipIsFlagship);
    archive.ReadBool(L"randomizeStartingPositions", randomizeStartingPositions);
    archive.ReadFloat(L"planetArtifactDensity", planetArtifactDensity);
    archive.ReadFloat(L"planetBonusDensity", planetBonusDensity);
    // The keys are of the form "normalStartHomePlanetUpgradeLevel:Population", one for each path,
    // with the whole normal start group before the quick start group.
    for (int i = 0; i < GalaxyScenarioUpgradePath::COUNT; ++i)
    {
        archive.ReadInt(HomeLevelKey(L"normalStartHomePlanetUpgradeLevel", i), normalStartHomePlanetUpgradeLevel[i]);
    }
    for (int i = 0; i < GalaxyScenarioUpgradePath::COUNT; ++i)
    {
        archive.ReadInt(HomeLevelKey(L"quickStartHomePlanetUpgradeLevel", i), quickStartHomePlanetUpgradeLevel[i]);
    }

    // Game types beyond the list's room are read and dropped, so the keys after them stay in step.
    recommendedGameTypes.Clear();
    const int gameTypeCount = ArchiveArray::ReadCount(archive, L"recommendedGameTypeCount");
    if (gameTypeCount > GalaxyScenarioLimits::MAX_RECOMMENDED_GAME_TYPES)
    {
        ArchiveArray::ReportExceeded(L"recommendedGameTypeCount", gameTypeCount,
                                     GalaxyScenarioLimits::MAX_RECOMMENDED_GAME_TYPES);
    }
    // The failure test ends the loop when the archive breaks off, so a damaged file with a huge
    // count does not keep it running. A count of zero or less reads nothing.
    for (int i = 0; i < gameTypeCount && !archive.HasFailed(); ++i)
    {
        // Made anew for each entry, so a read that stores nothing leaves Invalid and not the
        // previous entry's type.
        GalaxyScenarioGameType::Enum gameType = GalaxyScenarioGameType::Invalid;
        ArchiveEnum::Read(archive, L"recommendedGameType", gameType, GalaxyScenarioGameType::Count,
                          GalaxyScenarioGameType::ToString);
        if (i < GalaxyScenarioLimits::MAX_RECOMMENDED_GAME_TYPES)
        {
            recommendedGameTypes.PushBack(gameType);
        }
    }

    archive.ReadFloat(L"metersPerGalaxyUnit", metersPerGalaxyUnit);
    archive.ReadFloat(L"pixelsPerGalaxyUnit", pixelsPerGalaxyUnit);
    archive.ReadBool(L"useRandomGenerator", useRandomGenerator);
    // The random form ends with its parameters: galaxy size, stars, lanes, players and templates
    // have no keys in it. Save returns at the same point.
    if (useRandomGenerator)
    {
        archive.ReadBlock(L"randomizerParams", randomizerParams);
        // The parameters also arrive in the host's setup: a map is only ever made of values in
        // range.
        randomizerParams.Clamp();
        return;
    }
    archive.ReadFloat(L"galaxyWidth", galaxyWidth);
    archive.ReadFloat(L"galaxyHeight", galaxyHeight);
    archive.ReadInt(L"nextStarNameUniqueId", nextStarNameUniqueId);
    archive.ReadInt(L"nextPlanetNameUniqueId", nextPlanetNameUniqueId);
    // Lanes between systems point into the star list and templates point at each other by name, so
    // these lists only make sense together. Call RepairReferences once all of them are in.
    ReadList(archive, L"starCount", L"star", stars, GalaxyScenarioLimits::MAX_STARS);
    ReadList(archive, L"interStarConnectionCount", L"interStarConnection", interStarConnections,
             GalaxyScenarioLimits::MAX_CONNECTIONS);
    ReadList(archive, L"playerCount", L"player", players, GalaxyScenarioLimits::MAX_PLAYERS);
    ReadList(archive, L"templates", L"template", templates, GalaxyScenarioLimits::MAX_TEMPLATES);
}

// Writes the keys in the order Load reads them. The two early parts, version and
// useRandomGenerator, decide how much Load reads, so they must come before the data that depends
// on them.
void GalaxyScenario::Save(Archive& archive) const
{
    // Writes the current version whatever was loaded, since the layout below is the current one.
    archive.WriteInt(L"versionNumber", VERSION);
    archive.WriteBool(L"isBrowsable", isBrowsable);
    WriteText(archive, L"browsePictureName", browsePictureName);
    WriteText(archive, L"browseName", browseName);
    WriteText(archive, L"browseDescription", browseDescription);
    archive.WriteBool(L"isFirstCapitalShipIsFlagship", isFirstCapitalShipIsFlagship);
    archive.WriteBool(L"randomizeStartingPositions", randomizeStartingPositions);
    archive.WriteFloat(L"planetArtifactDensity", planetArtifactDensity);
    archive.WriteFloat(L"planetBonusDensity", planetBonusDensity);
    for (int i = 0; i < GalaxyScenarioUpgradePath::COUNT; ++i)
    {
        archive.WriteInt(HomeLevelKey(L"normalStartHomePlanetUpgradeLevel", i), normalStartHomePlanetUpgradeLevel[i]);
    }
    for (int i = 0; i < GalaxyScenarioUpgradePath::COUNT; ++i)
    {
        archive.WriteInt(HomeLevelKey(L"quickStartHomePlanetUpgradeLevel", i), quickStartHomePlanetUpgradeLevel[i]);
    }
    // The count goes first because Load uses it to know how many entries follow under the repeated
    // key.
    archive.WriteInt(L"recommendedGameTypeCount", recommendedGameTypes.Size());
    for (int i = 0; i < recommendedGameTypes.Size(); ++i)
    {
        ArchiveEnum::Write(archive, L"recommendedGameType", recommendedGameTypes[i], GalaxyScenarioGameType::ToString);
    }
    archive.WriteFloat(L"metersPerGalaxyUnit", metersPerGalaxyUnit);
    archive.WriteFloat(L"pixelsPerGalaxyUnit", pixelsPerGalaxyUnit);
    archive.WriteBool(L"useRandomGenerator", useRandomGenerator);
    if (useRandomGenerator)
    {
        archive.WriteBlock(L"randomizerParams", randomizerParams);
        return;
    }
    archive.WriteFloat(L"galaxyWidth", galaxyWidth);
    archive.WriteFloat(L"galaxyHeight", galaxyHeight);
    archive.WriteInt(L"nextStarNameUniqueId", nextStarNameUniqueId);
    archive.WriteInt(L"nextPlanetNameUniqueId", nextPlanetNameUniqueId);
    WriteList(archive, L"starCount", L"star", stars);
    WriteList(archive, L"interStarConnectionCount", L"interStarConnection", interStarConnections);
    WriteList(archive, L"playerCount", L"player", players);
    WriteList(archive, L"templates", L"template", templates);
}

// Takes over the settings a random map is generated from and leaves the rest of this scenario
// alone: its browse texts, file name, definition, stars, lanes, players and templates stay as they
// were. A new setting that affects generation has to be added here as well, or it will not reach
// the copy.
void GalaxyScenario::CopyRandomScenario(const GalaxyScenario& copy)
{
    ASSERT_TEXT(copy.useRandomGenerator, L"copy.useRandomGenerator");
    // Copied and not set to true, so after the report a scenario of the other form still keeps its
    // own flag.
    useRandomGenerator = copy.useRandomGenerator;
    randomizerParams = copy.randomizerParams;
    // A setup made on this machine has not passed through a file or a command: its parameters are
    // brought into range here as well, so that every machine generates from the same values.
    randomizerParams.Clamp();
    isFirstCapitalShipIsFlagship = copy.isFirstCapitalShipIsFlagship;
    planetArtifactDensity = copy.planetArtifactDensity;
    planetBonusDensity = copy.planetBonusDensity;
    for (int i = 0; i < GalaxyScenarioUpgradePath::COUNT; ++i)
    {
        normalStartHomePlanetUpgradeLevel[i] = copy.normalStartHomePlanetUpgradeLevel[i];
        quickStartHomePlanetUpgradeLevel[i] = copy.quickStartHomePlanetUpgradeLevel[i];
    }
    recommendedGameTypes = copy.recommendedGameTypes;
    galaxyWidth = copy.galaxyWidth;
    galaxyHeight = copy.galaxyHeight;
    metersPerGalaxyUnit = copy.metersPerGalaxyUnit;
    pixelsPerGalaxyUnit = copy.pixelsPerGalaxyUnit;
}

// Returns copies in list order, so changing them does not change the scenario. The result never
// holds more than MAX_NORMAL_PLAYERS, while GetPlayerCount counts the surplus too; the two can
// therefore disagree for a map with too many normal players.
FixedVector<GalaxyScenarioPlayer, GalaxyScenarioLimits::MAX_NORMAL_PLAYERS> GalaxyScenario::GetNormalPlayers() const
{
    FixedVector<GalaxyScenarioPlayer, GalaxyScenarioLimits::MAX_NORMAL_PLAYERS> normalPlayers;
    for (const GalaxyScenarioPlayer* pPlayer = players.ConstBegin(); pPlayer != players.ConstEnd(); ++pPlayer)
    {
        if (!pPlayer->isNormalPlayer)
        {
            continue;
        }
        // Tested before the push, as the vector has no room beyond its fixed size. The first
        // surplus player is logged and ends the search, so the message appears once however many
        // follow.
        if (normalPlayers.Size() == GalaxyScenarioLimits::MAX_NORMAL_PLAYERS)
        {
            LOG(L"Error - Too many normal players in GalaxyScenario - %s\n", browseDescription.GetText());
            break;
        }
        normalPlayers.PushBack(*pPlayer);
    }
    return normalPlayers;
}

// The counterpart of GetNormalPlayers: copies of the players whose flag is off, in list order and
// without an upper limit.
GalaxyScenarioPlayerVector GalaxyScenario::GetNonNormalPlayers() const
{
    GalaxyScenarioPlayerVector others;
    for (const GalaxyScenarioPlayer* pPlayer = players.ConstBegin(); pPlayer != players.ConstEnd(); ++pPlayer)
    {
        if (!pPlayer->isNormalPlayer)
        {
            others.PushBack(*pPlayer);
        }
    }
    return others;
}

// Appends the given players to the scenario's own, skipping any whose design name is already in
// use. A second call with the same list adds nothing and reports each player.
void GalaxyScenario::AddAutoAddPlayers(const GalaxyScenarioPlayerVector& autoAddPlayers)
{
    for (const GalaxyScenarioPlayer* pAdded = autoAddPlayers.ConstBegin(); pAdded != autoAddPlayers.ConstEnd();
         ++pAdded)
    {
        bool isTaken = false;
        // The search covers players added earlier in this same call: of two auto-add players with
        // one design name, the first goes in and the second is reported.
        for (const GalaxyScenarioPlayer* pPlayer = players.ConstBegin(); pPlayer != players.ConstEnd(); ++pPlayer)
        {
            if (String::IsEqual(pPlayer->nameInfo.designName, pAdded->nameInfo.designName))
            {
                isTaken = true;
                break;
            }
        }
        if (isTaken)
        {
            Report::ErrorBox(
                L"Galaxy Scenario found with player name the same as an autoAddPlayer.\n\nFile: %s\nPlayerName: %s\n",
                m_FileName.GetText(), pAdded->nameInfo.designName.GetText());
            // Only the clashing player is left out; the remaining ones are still added.
            continue;
        }
        players.PushBack(*pAdded);
    }
}

// Resolves a type name from the scenario against the definition's star types. The stream is passed
// by reference, so any draw made while resolving shifts what later users of the stream get; the
// order of these calls must be the same on every machine.
EntityDefName GalaxyScenario::GetStarEntityDefName(const wchar_t* typeName, RandomStream& stream) const
{
    ASSERT_TEXT(m_pDef != NULL, L"def != NULL");
    if (m_pDef == nullptr)
    {
        // Without a definition the stream is left untouched and the name is empty.
        return EntityDefName();
    }
    return m_pDef->ResolveOrbitBodyType(typeName, stream, m_pDef->starTypes);
}

// Works as GetStarEntityDefName does, but against the planet types, so the same type name can
// resolve differently for a star and a planet.
EntityDefName GalaxyScenario::GetPlanetEntityDefName(const wchar_t* typeName, RandomStream& stream) const
{
    ASSERT_TEXT(m_pDef != NULL, L"def != NULL");
    if (m_pDef == nullptr)
    {
        return EntityDefName();
    }
    return m_pDef->ResolveOrbitBodyType(typeName, stream, m_pDef->planetTypes);
}

// Places a grid point on the galaxy plane with the middle of the grid at the origin. With a width
// and height of 100 and 1000 metres per unit, grid point (10, 20) gives x = -50000 + 10000 =
// -40000 and y = -50000 + 20000 = -30000, so the vector is (-40000, 0, 30000).
GalaxyPosition GalaxyScenario::GridToGalaxyPosition(const Point& gridPosition) const
{
    // Every product and sum is its own float statement: the result is rounded the same way on
    // every machine and in every build.
    const float m = metersPerGalaxyUnit;
    const float halfWidth = -0.5f * galaxyWidth;
    const float left = halfWidth * m;
    const float gridX = static_cast<float>(gridPosition.x) * m;
    const float x = left + gridX;
    const float halfHeight = -0.5f * galaxyHeight;
    const float top = halfHeight * m;
    const float gridY = static_cast<float>(gridPosition.y) * m;
    const float y = top + gridY;
    // Grid y grows in the direction of falling z, hence the minus. Adding to a default position
    // also normalises: x = -40000 ends up in sector -1 at 60000.
    return GalaxyPosition() + Vector3(x, 0.0f, -y);
}

namespace
{

// For a star with three planets, -1 to 2 pass and 3 does not; with no planets only -1 passes. As
// -1 is let through, whoever uses the index must deal with it before indexing the list.
bool IsPlanetIndexValid(int planetIndex, const GalaxyScenarioStar& star)
{
    return planetIndex >= -1 && planetIndex < star.planets.Size();
}

// The first template of that name wins; nullptr means the scenario has none. The pointer leads
// into the vector, so it holds only as long as no template is added or removed.
GalaxyScenarioPlanetItemsTemplate* FindTemplate(DynamicVector<GalaxyScenarioPlanetItemsTemplate, 1>& scenarioTemplates,
                                                const wchar_t* name)
{
    for (GalaxyScenarioPlanetItemsTemplate* pTemplate = scenarioTemplates.Begin(); pTemplate != scenarioTemplates.End();
         ++pTemplate)
    {
        if (String::IsEqual(pTemplate->templateName, name))
        {
            return pTemplate;
        }
    }
    return nullptr;
}

// Drops, with a report, every sub-template reference of the scenario's own templates that leads
// back into a template still being walked. The walk keeps the names on its path and the names it
// has finished, so every template is entered once.
int BreakTemplateCycles(GalaxyScenario& scenario, GalaxyScenarioPlanetItemsTemplate& current,
                        DynamicVector<const wchar_t*, 1>& path, DynamicVector<const wchar_t*, 1>& finished)
{
    int droppedCount = 0;
    // Both lists hold pointers to the templates' own name buffers, not copies. The template list
    // itself must therefore not change during the walk; erasing sub-template references does not
    // move those names.
    path.PushBack(current.templateName.GetText());
    // The index advances at the end of the body only: after an erase the next reference has moved
    // into the same slot and still needs its test.
    for (int i = 0; i < current.subTemplates.Size();)
    {
        const wchar_t* const subName = current.subTemplates[i].GetText();
        bool isOnPath = false;
        for (const wchar_t* const* pName = path.ConstBegin(); pName != path.ConstEnd(); ++pName)
        {
            isOnPath = isOnPath || String::IsEqual(*pName, subName);
        }
        // The current template is on the path too, so one that names itself is caught. If A
        // includes B and B includes A, a walk from A drops B's reference to A and keeps A's
        // reference to B.
        if (isOnPath)
        {
            // Logged before the erase, because subName points into the element that is about to
            // go.
            LOG(L"GalaxyScenario '%s': template '%s' includes itself through '%s'; that reference is dropped.\n",
                scenario.GetFileName(), current.templateName.GetText(), subName);
            current.subTemplates.Erase(current.subTemplates.Begin() + i);
            ++droppedCount;
            continue;
        }
        // A finished template has had its loops removed, so it need not be walked again, but the
        // reference to it stays. If B and C both include D, D is walked through B and only looked
        // up through C.
        bool isFinished = false;
        for (const wchar_t* const* pName = finished.ConstBegin(); pName != finished.ConstEnd(); ++pName)
        {
            isFinished = isFinished || String::IsEqual(*pName, subName);
        }
        // A name the scenario does not hold gives nullptr; the reference is then kept and there is
        // nothing to descend into.
        GalaxyScenarioPlanetItemsTemplate* const pSub = FindTemplate(scenario.templates, subName);
        if (!isFinished && pSub != nullptr)
        {
            droppedCount += BreakTemplateCycles(scenario, *pSub, path, finished);
        }
        ++i;
    }
    // Taken off the path once its references are done. If A includes B and C, and C includes B as
    // well, B must be gone from the path by then, or C's harmless reference would be mistaken for
    // a loop.
    path.Erase(path.End() - 1);
    finished.PushBack(current.templateName.GetText());
    return droppedCount;
}

} // namespace

// Removes what later code could not follow: lanes whose ends do not exist and template references
// that form loops. Each removal is logged, and the result is their total, so 0 means the scenario
// was left unchanged. The star and planet lists are not altered, which keeps the indexes of the
// remaining lanes correct.
int GalaxyScenario::RepairReferences()
{
    int droppedCount = 0;
    for (int s = 0; s < stars.Size(); ++s)
    {
        GalaxyScenarioStar& star = stars[s];
        // The index moves on only past a lane that is kept, since erasing brings the next lane
        // into the same slot.
        for (int c = 0; c < star.connections.Size();)
        {
            const GalaxyScenarioConnection& connection = star.connections[c];
            if (IsPlanetIndexValid(connection.planetIndexA, star) && IsPlanetIndexValid(connection.planetIndexB, star))
            {
                ++c;
                continue;
            }
            // Logged while the reference is still good, before the erase. The lane number is its
            // current place: once lane 0 has been dropped, the former lane 1 is also reported as
            // 0.
            LOG(L"GalaxyScenario '%s': lane %d of star %d joins planets %d and %d of %d; the lane is dropped.\n",
                m_FileName.GetText(), c, s, connection.planetIndexA, connection.planetIndexB, star.planets.Size());
            star.connections.Erase(star.connections.Begin() + c);
            ++droppedCount;
        }
    }
    for (int c = 0; c < interStarConnections.Size();)
    {
        const GalaxyScenarioInterStarConnection& connection = interStarConnections[c];
        // Star indexes must be real, so -1 is refused here although it passes for a planet.
        const bool isStarAValid = connection.starIndexA >= 0 && connection.starIndexA < stars.Size();
        const bool isStarBValid = connection.starIndexB >= 0 && connection.starIndexB < stars.Size();
        // The star tests come first and stop the evaluation, so stars is never indexed with a
        // number outside its range.
        if (isStarAValid && isStarBValid && IsPlanetIndexValid(connection.planetIndexA, stars[connection.starIndexA]) &&
            IsPlanetIndexValid(connection.planetIndexB, stars[connection.starIndexB]))
        {
            ++c;
            continue;
        }
        LOG(L"GalaxyScenario '%s': lane %d between systems joins star %d planet %d to star %d planet %d, which "
            L"the map does not hold; the lane is dropped.\n",
            m_FileName.GetText(), c, connection.starIndexA, connection.planetIndexA, connection.starIndexB,
            connection.planetIndexB);
        interStarConnections.Erase(interStarConnections.Begin() + c);
        ++droppedCount;
    }
    // Shared by all the walks below: the path is empty again after each, while the finished names
    // add up and spare repeated descents.
    DynamicVector<const wchar_t*, 1> path;
    DynamicVector<const wchar_t*, 1> finished;
    for (int t = 0; t < templates.Size(); ++t)
    {
        // Starting from every template also reaches those that no other one includes. One already
        // finished through another is looked at again, but its sub-templates are finished too, so
        // the walk goes no deeper.
        droppedCount += BreakTemplateCycles(*this, templates[t], path, finished);
    }
    return droppedCount;
}

// Picks the name in steps: the translated text if browseName is a string id, else browseName as
// written, and the file name if that leaves nothing.
void GalaxyScenario::GetDisplayName(FixedString<256>& name) const
{
    if (IsScenarioStringId(browseName))
    {
        // The looked-up text has a length of its own, so it is cut to the buffer if it does not
        // fit.
        name.AssignTruncated(g_StringSystem.GetString(browseName));
    }
    else
    {
        name = browseName;
    }
    // Tested after both branches, so an id whose text is empty falls back to the file name just as
    // an empty browseName does.
    if (name.IsEmpty())
    {
        name.AssignTruncated(m_FileName);
    }
}

// Resolves ids as GetDisplayName does but has no fallback, so the description can come out empty.
void GalaxyScenario::GetDisplayDescription(FixedString<256>& description) const
{
    if (IsScenarioStringId(browseDescription))
    {
        description.AssignTruncated(g_StringSystem.GetString(browseDescription));
    }
    else
    {
        description = browseDescription;
    }
}

// For a random scenario this is the most players its parameters allow; for a spelled-out map it is
// a count of the players flagged as normal.
int GalaxyScenario::GetPlayerCount() const
{
    if (useRandomGenerator)
    {
        return randomizerParams.GetMaxPlayerCount();
    }
    // Every normal player counts, also past the ten a game can seat: such a map then falls outside
    // every built-in player range instead of passing for a ten-player map.
    int count = 0;
    for (const GalaxyScenarioPlayer* pPlayer = players.ConstBegin(); pPlayer != players.ConstEnd(); ++pPlayer)
    {
        count += pPlayer->isNormalPlayer ? 1 : 0;
    }
    return count;
}

// The parameters keep a star list of their own, and the scenario's list is not loaded for the
// random form, so the flag has to choose between them.
int GalaxyScenario::GetStarCount() const
{
    return useRandomGenerator ? randomizerParams.stars.Size() : stars.Size();
}

// For a random scenario this is an upper limit taken from the parameters, as no planets exist yet.
// For a spelled-out map it is the sum over the stars: systems of 5, 8 and 0 planets give 13.
int GalaxyScenario::GetPlanetCount() const
{
    if (useRandomGenerator)
    {
        return randomizerParams.GetMaxPlanetCount();
    }
    int count = 0;
    for (const GalaxyScenarioStar* pStar = stars.ConstBegin(); pStar != stars.ConstEnd(); ++pStar)
    {
        count += pStar->planets.Size();
    }
    return count;
}

} // namespace Yarv
