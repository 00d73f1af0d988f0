/*
 * Builds the text of a planet definition in memory from a plain struct, so a test can change a few
 * values and keep working defaults for the rest. The builder walks the struct once and appends its
 * keys in a fixed order, with CRLF line ends and tabs that show how deep a key is nested. The mesh
 * and stage counts come from the same values that drive their loops, so count and blocks agree.
 * Keys without a field in the struct are written as constants or empty strings.
 */
#pragma once

#include <string>
#include <vector>

namespace Yarv::Testing
{

// The keys of a planet definition file, every key present, for test data sets. Each upgrade path
// lists its stages as (credits, upgrade time, the path's own value) triples.
struct PlanetTestStage
{
    float credits = 0.0f;
    float upgradeTime = 0.0f;
    // What this number means depends on the path that holds the stage: maxPopulation, a module
    // slot count, maxHealth, or for Home a flag that is true above zero. For ArtifactLevel it is
    // not written at all.
    float value = 0.0f;
};

struct PlanetTestDefinition
{
    // Also the number of meshInfo blocks written; 0 gives the count line and no block.
    int meshInfoCount = 1;
    float nullMeshRadius = 500.0f;
    bool isColonizable = true;
    std::string planetTypeForResearch = "Terran";
    int totalMaxResourceAsteroids = 0;
    // In these four pairs index 0 is the minimum and index 1 the maximum. They are written as
    // given, with no check against each other or against totalMaxResourceAsteroids.
    int metal[2] = {0, 0};
    int crystal[2] = {0, 0};
    int neutralMetal[2] = {0, 0};
    int neutralCrystal[2] = {0, 0};
    float angleVariance = 0.5f;
    float healthRegenRate = 2.0f;
    float ringsChance = 0.0f;
    // Sets moveAreaRadius as well, which is written as twice this value.
    float hyperspaceExitRadius = 500.0f;
    // Population, CivilianModules, TacticalModules, Home, ArtifactLevel, Infrastructure.
    std::vector<PlanetTestStage> paths[6] = {
        {{0, 0, 50}, {100, 10, 80}, {200, 20, 120}, {300, 30, 160}},
        {{0, 0, 2}, {100, 10, 4}},
        {{0, 0, 2}, {100, 10, 4}},
        {{0, 0, 0}, {500, 10, 1}},
        {{0, 0, 0}, {100, 10, 0}, {100, 10, 0}},
        {{0, 0, 1000}, {100, 10, 2000}},
    };
};

inline std::string MakePlanetDefinitionKeys(const PlanetTestDefinition& d)
{
    // std::to_string prints a float with six decimals, so 500 becomes 500.000000.
    auto f = [](float v) { return std::to_string(v); };
    std::string s;
    s += "meshInfoCount " + std::to_string(d.meshInfoCount) + "\r\n";
    // The index keeps the blocks apart: a count of 2 gives IDS_TEST_PLANET_0 with Field0 and
    // IDS_TEST_PLANET_1 with Field1, while both share one nullMeshRadius.
    for (int i = 0; i < d.meshInfoCount; ++i)
    {
        s += "meshInfo\r\n\ttypeNameStringID \"IDS_TEST_PLANET_" + std::to_string(i) +
             "\"\r\n\tasteroidTemplate \"Field" + std::to_string(i) +
             "\"\r\n\tdustCloudTemplate \"\"\r\n\tmeshName \"\"\r\n\tcloudColor 0\r\n\tnullMeshRadius " +
             f(d.nullMeshRadius) +
             "\r\n\tnullMeshParticleEffect \"\"\r\n\thudIcon \"\"\r\n\tsmallHudIcon \"\"\r\n\tinfoCardIcon "
             "\"\"\r\n\tmainViewIcon \"\"\r\n\tundetectedMainViewIcon \"\"\r\n\tpicture \"\"\r\n";
    }
    s += "minZoomDistanceMult 1.0\r\nglowColor 0\r\nringColor 0\r\ncloudLayerTextureName \"\"\r\n";
    s += "planetResourceSetupInfo\r\n\tasteroidSpawnAngleVariance " + f(d.angleVariance) +
         "\r\n\ttotalMaxResourceAsteroids " + std::to_string(d.totalMaxResourceAsteroids) + "\r\n";
    // kinds and counts are read with the same index, so their order must stay the same.
    const char* kinds[4] = {"metal", "crystal", "neutralMetal", "neutralCrystal"};
    const int* counts[4] = {d.metal, d.crystal, d.neutralMetal, d.neutralCrystal};
    for (int k = 0; k < 4; ++k)
    {
        s += std::string("\t") + kinds[k] + "ResourceAsteroidSetup\r\n\t\tminCount " + std::to_string(counts[k][0]) +
             "\r\n\t\tmaxCount " + std::to_string(counts[k][1]) +
             "\r\n\t\textractionRate 1.0\r\n\t\trefineryRate 0.5\r\n\t\tmaxRefineryCount 2\r\n";
    }
    s += std::string("isAsteroid FALSE\r\nhealthRegenRate ") + f(d.healthRegenRate) + "\r\nplanetUpgradeDef\r\n";
    // The position here ties three things together: the name, the entry in d.paths and the case in
    // the switch below. Moving one means moving all three.
    const char* pathNames[6] = {"Population", "CivilianModules", "TacticalModules",
                                "Home",       "ArtifactLevel",   "Infrastructure"};
    for (int p = 0; p < 6; ++p)
    {
        s += std::string("\tpath:") + pathNames[p] + "\r\n\t\tstageCount " + std::to_string(d.paths[p].size()) + "\r\n";
        for (const PlanetTestStage& stage : d.paths[p])
        {
            // Only credits vary in a price; metal and crystal are always zero.
            s += "\t\tstage\r\n\t\t\tprice\r\n\t\t\t\tcredits " + f(stage.credits) +
                 "\r\n\t\t\t\tmetal 0.0\r\n\t\t\t\tcrystal 0.0\r\n\t\t\tupgradeTime " + f(stage.upgradeTime) + "\r\n";
            const std::string v = f(stage.value);
            switch (p)
            {
                case 0:
                    s += "\t\t\tmaxPopulation " + v +
                         "\r\n\t\t\tpopulationGrowthRate 1.0\r\n\t\t\tdevelopmentTaxPenalty 0.0\r\n";
                    break;
                case 1:
                    s += "\t\t\tmaxModuleSlotCount:Civilian " + v + "\r\n\t\t\tmaxModuleConstructorCount 1\r\n";
                    break;
                case 2:
                    s += "\t\t\tmaxModuleSlotCount:Tactical " + v + "\r\n\t\t\tmaxModuleConstructorCount 1\r\n";
                    break;
                case 3:
                    // With the default stages 0 and 1, the first stage writes FALSE and the second
                    // TRUE.
                    s += std::string("\t\t\tisHomePlanet ") + (stage.value > 0 ? "TRUE" : "FALSE") +
                         "\r\n\t\t\thomePlanetTaxRateBonus 1.0\r\n\t\t\thomePlanetMetalIncomeBonus 0.5\r\n"
                         "\t\t\thomePlanetCrystalIncomeBonus 0.25\r\n";
                    break;
                case 5:
                    s += "\t\t\tmaxHealth " + v + "\r\n";
                    break;
                // Reached for index 4, ArtifactLevel, whose stages carry just a price and an
                // upgrade time.
                default:
                    break;
            }
        }
    }
    s += "ringsChance " + f(d.ringsChance) + "\r\nisColonizable " + (d.isColonizable ? "TRUE" : "FALSE") +
         "\r\nplanetTypeForResearch \"" + d.planetTypeForResearch +
         "\"\r\nskyboxScalarsCount 0\r\nrequiredPlanetBonusesCount 0\r\npossibleRandomPlanetBonusesCount "
         "0\r\nambienceSoundID \"\"\r\nrenderAsVolcanic FALSE\r\nShieldMeshName \"\"\r\nrenderShield TRUE\r\n";
    s += "moveAreaRadius " + f(d.hyperspaceExitRadius * 2.0f) + "\r\nhyperspaceExitRadius " +
         f(d.hyperspaceExitRadius) +
         "\r\nisWormhole FALSE\r\nmaxStarBaseCountPerPlayer 1\r\nmaxSpaceMineCountPerPlayer 4\r\nminShadow "
         "0.0\r\nmaxShadow "
         "1.0\r\n";
    for (int slot = 0; slot < 5; ++slot)
    {
        s += "ability:" + std::to_string(slot) + " \"\"\r\n";
    }
    return s;
}

} // namespace Yarv::Testing
