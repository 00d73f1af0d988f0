/*
 * Follows galaxy maps through their whole life: listing the files, loading and repairing them,
 * saving them as text and generating new ones from random parameters. The file tests build a small
 * data tree on disk, with built-in maps named by a manifest and two user folders, and then ask the
 * file system for lists and maps. The generator tests feed a seeded random stream and parameters
 * into the randomizer and examine the stars, planets, lanes and players it leaves in the scenario.
 * Maps are compared by their saved bytes or by their checksum, so field order, text format and the
 * sequence of random draws all count.
 */
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Location = GalaxyScenarioFileLocation::Enum;

// Binary mode keeps the \r\n line ends as they are on disk, which the byte comparisons need. A
// file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
}

// The scenario as the game writes it in text form.
std::string SaveAsText(const GalaxyScenario& scenario, const std::string& path)
{
    // The archive system hands out the archive and takes it back in CloseArchive. Closing comes
    // before the bytes are read, so that the file on disk is complete.
    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, false);
    EXPECT_NE(pArchive, nullptr);
    // EXPECT_NE records the failure but goes on, and ASSERT_NE cannot be used in a function that
    // returns a value, so the null pointer is turned away by hand.
    if (pArchive == nullptr)
    {
        return "";
    }
    scenario.Save(*pArchive);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    return ReadBytes(path);
}

// The checksum is a signed 32-bit number, which is why the golden value further down can be
// negative.
int32_t HashOf(const GalaxyScenario& scenario)
{
    return GalaxyScenarioFileSystem::CalculateCheckSum(scenario);
}

// Turns the engine's vector into a standard one, which a single EXPECT_EQ can compare, order
// included, and print when it fails.
std::vector<std::wstring> ToList(const DynamicVector<GalaxyScenarioFileSystem::Name, 1>& names)
{
    std::vector<std::wstring> list;
    for (const GalaxyScenarioFileSystem::Name* pName = names.ConstBegin(); pName != names.ConstEnd(); ++pName)
    {
        list.push_back(pName->GetText());
    }
    return list;
}

// The data the game ships: the definition loads against the entity set without a report, the
// built-in locations list every map in its player range in order, and every map is the same file
// after loading and saving it again.
TEST(GalaxyScenarioDataTest, ShippedMapsListAndRoundTripByteForByte)
{
    // The data file system belongs to the shared core and outlives this test. It is emptied and
    // set up before the entity set is loaded, and emptied again at the end, so no search path
    // leaks from one test to the next.
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    EntitySystem entitySystem;
    entitySystem.Load();

    GalaxyScenarioDef def;
    // The listing below is given this definition, so the test stops here if it cannot be read.
    ASSERT_TRUE(def.LoadFile());
    EXPECT_EQ(def.starTypes.Size(), 4);
    EXPECT_EQ(def.autoAddMilitiaPlayers.Size(), 2);

    // The outer index is the location number used in the loop, and the inner order is the order
    // the list must have.
    const std::vector<std::vector<std::wstring>> expected = {
        {L"Twin Reach", L"Random-Small"}, {L"Four Winds", L"Random-Medium"}, {L"Eightfold Crown", L"Random-Large"}};
    Testing::TemporaryFolder folder;
    for (int location = 0; location < 3; ++location)
    {
        DynamicVector<GalaxyScenarioFileSystem::Name, 1> names;
        GalaxyScenarioFileSystem::GetScenarioFileNames(&def, names, location);
        EXPECT_EQ(ToList(names), expected[location]) << location;
        for (const std::wstring& name : expected[location])
        {
            GalaxyScenario scenario(&def);
            EXPECT_TRUE(GalaxyScenarioFileSystem::LoadScenario(scenario, location, name.c_str()));
            // Loading has to record a checksum of the file, and zero would mean that none was set.
            EXPECT_NE(scenario.GetFileCheckSum(), 0);
            GalaxyScenarioFileSystem::Path path;
            ASSERT_TRUE(GalaxyScenarioFileSystem::GetScenarioPath(path, name.c_str(), location));
            // Each copy goes to the same temporary name and replaces the one before, as its bytes
            // are read back at once. The original is found through GetScenarioPath, the same name
            // and location that were loaded.
            const std::string saved = SaveAsText(scenario, folder.GetPath() + "/copy.galaxy");
            EXPECT_EQ(saved, ReadBytes(Testing::ToNarrow(path))) << Testing::ToNarrow(name.c_str());
        }
    }
    entitySystem.Unload();
    dataFileSystem.Clear();
}

// The centre of the grid is half its width and height. Grid (0, 0) on a 100 by 60 map is (0 - 50)
// * 1000 = -50000 on x and (30 - 0) * 1000 = 30000 on z. Grid y therefore runs against galaxy z,
// and the map lies flat at y = 0.
TEST(GalaxyScenarioTest, GridToGalaxyPositionMapsTheCentreToTheOrigin)
{
    GalaxyScenario scenario;
    scenario.galaxyWidth = 100.0f;
    scenario.galaxyHeight = 60.0f;
    scenario.metersPerGalaxyUnit = 1000.0f;
    struct Case
    {
        Point grid;
        Vector3 offset;
    };
    const Case cases[] = {
        {{50, 30}, Vector3(0.0f, 0.0f, 0.0f)},           {{0, 0}, Vector3(-50000.0f, 0.0f, 30000.0f)},
        {{100, 60}, Vector3(50000.0f, 0.0f, -30000.0f)}, {{0, 60}, Vector3(-50000.0f, 0.0f, -30000.0f)},
        {{100, 0}, Vector3(50000.0f, 0.0f, 30000.0f)},
    };
    for (const Case& c : cases)
    {
        // Measured from the default position because the result is split into sector and
        // coordinate: -50000 can be held as sector -1 at 50000, so the raw coordinate alone would
        // mislead.
        const Vector3 offset = GalaxyPosition::Difference(GalaxyPosition(), scenario.GridToGalaxyPosition(c.grid));
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.grid.x << "," << c.grid.y;
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        EXPECT_FLOAT_EQ(offset.z, c.offset.z) << c.grid.x << "," << c.grid.y;
    }
}

// A map file written by the test in the text form, each key on its line.
std::string MapText(int versionNumber, const std::string& body)
{
    // Version 3 is the one the accepted cases in this file use, and the refused case passes 2. The
    // body must go on with keys that follow browseName and must end its lines with \r\n as well.
    std::string text = "TXT\r\nversionNumber ";
    text += std::to_string(versionNumber);
    text += "\r\nisBrowsable TRUE\r\nbrowseName \"\"\r\n";
    text += body;
    return text;
}

// Fixture for tests that need map files on disk. Built-in maps go below the dev root and the
// player's below the user root, both inside the tree the base class provides, and the real data is
// left out of it.
class GalaxyScenarioFileSystemTest : public Testing::DataTreeTest
{
protected:
    // A map with the given normal players and stars, browsable unless said otherwise.
    static GalaxyScenario MakeMap(int playerCount, int starCount, bool isBrowsable = true)
    {
        GalaxyScenario scenario;
        scenario.isBrowsable = isBrowsable;
        for (int i = 0; i < playerCount; ++i)
        {
            // The pointer is used at once and not kept, as a later push may move the elements.
            scenario.players.PushBackDefault()->isNormalPlayer = true;
        }
        for (int i = 0; i < starCount; ++i)
        {
            scenario.stars.PushBackDefault()->type = L"Yellow";
        }
        return scenario;
    }

    // Writes the map file alone. To be listed for a built-in location it must also be named in
    // galaxy.manifest, which the listing test writes separately.
    void WriteBuiltIn(const std::string& name, const GalaxyScenario& scenario)
    {
        std::filesystem::create_directories(GetPath("dev/DataSource/Galaxy"));
        SaveAsText(scenario, GetPath("dev/DataSource/Galaxy/" + name + ".galaxy"));
    }

    std::string UserFolder(const char* folder) const
    {
        return GetPath(std::string("user/Tavrel Games/Calvorin/") + folder);
    }

    // Passes no scenario definition, so listing has to work without one.
    std::vector<std::wstring> List(int location)
    {
        DynamicVector<GalaxyScenarioFileSystem::Name, 1> names;
        GalaxyScenarioFileSystem::GetScenarioFileNames(nullptr, names, location);
        return ToList(names);
    }
};

// Each built-in location keeps its player range of the one manifest, ordered by players, then
// stars, then name by character codes; hidden and out-of-range maps are not listed. The two user
// folders list their own files the same way.
TEST_F(GalaxyScenarioFileSystemTest, ListsEachLocationInAStableOrder)
{
    // The player counts sit around the limits of the locations. Three players is small, four and
    // five are medium and ten is large, while eleven and zero fit none of them. Two maps share
    // four players and six stars so that the name has to decide.
    WriteBuiltIn("three", MakeMap(3, 5));
    WriteBuiltIn("five", MakeMap(5, 2));
    WriteBuiltIn("fourEight", MakeMap(4, 8));
    WriteBuiltIn("fourSix", MakeMap(4, 6));
    WriteBuiltIn("Zeta", MakeMap(4, 6));
    WriteBuiltIn("ten", MakeMap(10, 1));
    WriteBuiltIn("eleven", MakeMap(11, 1));
    WriteBuiltIn("none", MakeMap(0, 1));
    WriteBuiltIn("hidden", MakeMap(2, 1, false));
    // A random map has no stars or players of its own to count, so the list goes by its
    // parameters: two stars with room for two players each make a map for four players with two
    // stars.
    GalaxyScenario random;
    random.useRandomGenerator = true;
    random.isBrowsable = true;
    for (int i = 0; i < 2; ++i)
    {
        random.randomizerParams.stars.PushBackDefault()->maxPlayerCount = 2;
    }
    WriteBuiltIn("random", random);
    // fileCount must equal the number of names in the loop below, eleven at present. The last name
    // has no file behind it, and a gap like that must not upset the rest of the list.
    std::string manifest = "TXT\r\nfileCount 11\r\n";
    for (const char* name :
         {"three", "five", "fourEight", "fourSix", "Zeta", "ten", "eleven", "none", "hidden", "random", "missing"})
    {
        manifest += std::string("fileName \"") + name + "\"\r\n";
    }
    WriteFile("dev/DataSource/galaxy.manifest", manifest);
    std::filesystem::create_directories(UserFolder("MapDesigner"));
    std::filesystem::create_directories(UserFolder("Starloom"));
    SaveAsText(MakeMap(12, 1), UserFolder("MapDesigner") + "/big.galaxy");
    SaveAsText(MakeMap(2, 1), UserFolder("MapDesigner") + "/small.galaxy");
    SaveAsText(MakeMap(6, 3), UserFolder("Starloom") + "/woven.galaxy");
    SetupSearchPath();

    Testing::ExpectedReports reports;
    EXPECT_EQ(List(Location::BuiltInSmall), (std::vector<std::wstring>{L"three"}));
    // Players come first, so five with its two stars is last. Among the maps for four, random has
    // two stars, the pair has six and fourEight has eight. Zeta precedes fourSix because the
    // capital Z has a lower character code than f; an order that ignores case would swap them.
    EXPECT_EQ(List(Location::BuiltInMedium),
              (std::vector<std::wstring>{L"random", L"Zeta", L"fourSix", L"fourEight", L"five"}));
    EXPECT_EQ(List(Location::BuiltInLarge), (std::vector<std::wstring>{L"ten"}));
    // The user folders have no player range: twelve players are listed here, though the built-in
    // large list leaves out eleven.
    EXPECT_EQ(List(Location::UserGenerated), (std::vector<std::wstring>{L"small", L"big"}));
    EXPECT_EQ(List(Location::Starloom), (std::vector<std::wstring>{L"woven"}));
}

// Only the player's own folder is written: saving and deleting name a bare file there, and no
// name reaches the read-only folder or outside.
TEST_F(GalaxyScenarioFileSystemTest, WritesOnlyThePlayersOwnFolder)
{
    SetupSearchPath();
    std::filesystem::create_directories(UserFolder("Starloom"));
    // This map in the other user folder is the witness: the refused calls below must leave it byte
    // for byte as it is.
    SaveAsText(MakeMap(2, 1), UserFolder("Starloom") + "/woven.galaxy");
    const GalaxyScenario scenario = MakeMap(2, 3);

    // The test has not made the MapDesigner folder at this point, so the save must also work when
    // nothing has prepared that folder.
    EXPECT_TRUE(GalaxyScenarioFileSystem::SaveUserScenario(L"mine", scenario));
    EXPECT_TRUE(std::filesystem::exists(UserFolder("MapDesigner") + "/mine.galaxy"));
    GalaxyScenario loaded;
    EXPECT_TRUE(GalaxyScenarioFileSystem::LoadScenario(loaded, Location::UserGenerated, L"mine"));
    EXPECT_EQ(loaded.stars.Size(), 3);
    // The loaded map knows its bare name, with neither folder nor extension.
    EXPECT_EQ(std::wstring(loaded.GetFileName()), L"mine");

    {
        Testing::ExpectedReports reports;
        // Each name breaks the rule of a bare file name in its own way: a path into the sibling
        // folder, the parent folder, both kinds of slash, a drive-style colon, no name at all and
        // a control character. Saving and deleting must refuse them alike.
        for (const wchar_t* name : {L"../Starloom/woven", L"..", L"a/b", L"a\\b", L"c:woven", L"", L"tab\tname"})
        {
            EXPECT_FALSE(GalaxyScenarioFileSystem::SaveUserScenario(name, scenario)) << Testing::ToNarrow(name);
            EXPECT_FALSE(GalaxyScenarioFileSystem::DeleteUserScenario(name)) << Testing::ToNarrow(name);
        }
        // The name is well formed and the file exists, but in the other folder, so there is
        // nothing to delete in the player's own.
        EXPECT_FALSE(GalaxyScenarioFileSystem::DeleteUserScenario(L"woven"));
    }
    // MakeMap gives equal maps for equal arguments, so a fresh save of the same map shows what the
    // witness should still contain.
    EXPECT_EQ(SaveAsText(MakeMap(2, 1), GetPath("probe.galaxy")), ReadBytes(UserFolder("Starloom") + "/woven.galaxy"));
    EXPECT_TRUE(GalaxyScenarioFileSystem::DeleteUserScenario(L"mine"));
    EXPECT_FALSE(std::filesystem::exists(UserFolder("MapDesigner") + "/mine.galaxy"));

    // A map that cannot be written is a failure, never a success, and what held its name stays.
    std::filesystem::create_directories(UserFolder("MapDesigner") + "/blocked.galaxy/inside");
    {
        // A folder now bears the name the file would get, and it has a folder inside it, so
        // neither opening it for writing nor a plain removal can succeed.
        Testing::ExpectedReports reports;
        EXPECT_FALSE(GalaxyScenarioFileSystem::SaveUserScenario(L"blocked", scenario));
    }
    EXPECT_TRUE(std::filesystem::is_directory(UserFolder("MapDesigner") + "/blocked.galaxy/inside"));
}

// A setup's map is the file's only when the file was read: a missing one is reported and is no
// map at all.
TEST_F(GalaxyScenarioFileSystemTest, ASetupHasItsMapOnlyWhenTheFileIsRead)
{
    SetupSearchPath();
    ASSERT_TRUE(GalaxyScenarioFileSystem::SaveUserScenario(L"mine", MakeMap(2, 3)));
    // The setup holds just a location and a name; the map is read from disk when GetScenario is
    // called.
    GalaxySetup setup;
    setup.scenarioFileLocation = Location::UserGenerated;
    setup.scenarioFileName = L"mine";
    GalaxyScenario scenario;
    EXPECT_TRUE(setup.GetScenario(scenario));
    EXPECT_EQ(scenario.stars.Size(), 3);

    setup.scenarioFileName = L"gone";
    GalaxyScenario missing;
    {
        Testing::ExpectedReports reports;
        EXPECT_FALSE(setup.GetScenario(missing));
        // Exactly one report for the missing file: none would hide the failure, and several would
        // repeat it.
        EXPECT_EQ(reports.GetCount(), 1);
    }
    EXPECT_EQ(missing.stars.Size(), 0);
}

// Maps made by hand are outside input: each fault is refused or repaired, never crashes, and
// leaves what is sound.
TEST_F(GalaxyScenarioFileSystemTest, MalformedMapsAreRefusedOrRepaired)
{
    // A one-planet star with two lanes. Index -1 means the star itself, so the first lane joins
    // the star to planet 0. The second goes from planet 0 to planet 7, which does not exist.
    const std::string star = "star\r\n\tdesignName \"S\"\r\n\tplanetCount 1\r\n\tplanet\r\n\t\tdesignName \"P\"\r\n"
                             "\tconnectionCount 2\r\n\tconnection\r\n\t\tplanetIndexA -1\r\n\t\tplanetIndexB 0\r\n"
                             "\t\ttype \"PhaseLane\"\r\n\tconnection\r\n\t\tplanetIndexA 0\r\n\t\tplanetIndexB 7\r\n"
                             "\t\ttype \"PhaseLane\"\r\n";
    // The same star twice gives the star indices 0 and 1, the valid ends for lanes between stars
    // in the cases below.
    const std::string stars = "useRandomGenerator FALSE\r\nstarCount 2\r\n" + star + star;
    struct Case
    {
        const char* name;
        std::string text;
        bool isUsed;
        int starCount;
        int laneCount;
        int subTemplateCount;
    };
    // A fault in a part costs that part: of two star lanes, the one to star 999 goes and the other
    // stays. The templates hold three includes, A to B, A to A and B to A, and at most one can
    // remain without a loop. A fault in the frame costs the whole map: a star count the file
    // cannot back up, be it 5000 or a billion, or version 2.
    const Case cases[] = {
        {"good",
         MapText(3, stars + "interStarConnectionCount 1\r\ninterStarConnection\r\n\tstarIndexA 0\r\n"
                            "\tstarIndexB 1\r\n\ttype \"PhaseLane\"\r\n"),
         true, 2, 1, 0},
        {"laneToStar999",
         MapText(3, stars + "interStarConnectionCount 2\r\ninterStarConnection\r\n\tstarIndexA 0\r\n"
                            "\tstarIndexB 999\r\n\ttype \"PhaseLane\"\r\ninterStarConnection\r\n"
                            "\tstarIndexA 1\r\n\tplanetIndexA 0\r\n\tstarIndexB 0\r\n"
                            "\ttype \"PhaseLane\"\r\n"),
         true, 2, 1, 0},
        {"templateIncludesItself",
         MapText(3, stars + "templates 2\r\ntemplate\r\n\ttemplateName \"A\"\r\n\tsubTemplates 2\r\n"
                            "\ttemplate \"B\"\r\n\ttemplate \"A\"\r\ntemplate\r\n\ttemplateName \"B\"\r\n"
                            "\tsubTemplates 1\r\n\ttemplate \"A\"\r\n"),
         true, 2, 0, 1},
        {"billionStars", MapText(3, "useRandomGenerator FALSE\r\nstarCount 1000000000\r\n" + star), false, 0, 0, 0},
        {"tooManyStarsForTheFile", MapText(3, "useRandomGenerator FALSE\r\nstarCount 5000\r\n" + star), false, 0, 0, 0},
        {"oldVersion", MapText(2, stars), false, 0, 0, 0},
    };
    std::filesystem::create_directories(UserFolder("Starloom"));
    for (const Case& c : cases)
    {
        WriteFile(std::string("user/Tavrel Games/Calvorin/Starloom/") + c.name + ".galaxy", c.text);
        // A new scenario for each case, so the zero counts of a refused map cannot be covered by
        // what an earlier case loaded.
        GalaxyScenario scenario;
        Testing::ExpectedReports reports;
        EXPECT_EQ(GalaxyScenarioFileSystem::LoadScenario(scenario, Location::Starloom, Testing::ToWide(c.name).c_str()),
                  c.isUsed)
            << c.name;
        EXPECT_EQ(scenario.stars.Size(), c.starCount) << c.name;
        EXPECT_EQ(scenario.interStarConnections.Size(), c.laneCount) << c.name;
        // A refused map has no star 0 to look at.
        if (c.starCount > 0)
        {
            // The in-system lane to planet 7 of a one-planet star is dropped; the sound one stays.
            EXPECT_EQ(scenario.stars[0].connections.Size(), 1) << c.name;
        }
        // Added up over all templates, since the include that survives may belong to either of
        // them.
        int subTemplateCount = 0;
        for (const GalaxyScenarioPlanetItemsTemplate* pTemplate = scenario.templates.ConstBegin();
             pTemplate != scenario.templates.ConstEnd(); ++pTemplate)
        {
            subTemplateCount += pTemplate->subTemplates.Size();
        }
        EXPECT_EQ(subTemplateCount, c.subTemplateCount) << c.name;
    }
}

// The players a map names: ten lobby players at most, auto-added players only under a free name,
// and a random map's copy keeps the copying map's own names.
TEST(GalaxyScenarioTest, PlayersAndRandomCopiesKeepTheirRules)
{
    // Twelve players of whom P3 is not a normal one leave eleven, one above the limit of ten. The
    // tenth is therefore P10, with P3 skipped on the way, and P11 falls off the end.
    GalaxyScenario scenario;
    scenario.SetFileName(L"crowded");
    for (int i = 0; i < 12; ++i)
    {
        GalaxyScenarioPlayer* pPlayer = scenario.players.PushBackDefault();
        pPlayer->isNormalPlayer = i != 3;
        pPlayer->nameInfo.designName = (L"P" + std::to_wstring(i)).c_str();
    }
    EXPECT_EQ(scenario.GetNormalPlayers().Size(), 10);
    EXPECT_EQ(std::wstring(scenario.GetNormalPlayers()[9].nameInfo.designName.GetText()), L"P10");
    ASSERT_EQ(scenario.GetNonNormalPlayers().Size(), 1);
    EXPECT_EQ(std::wstring(scenario.GetNonNormalPlayers()[0].nameInfo.designName.GetText()), L"P3");

    // Raiders is a free name and is appended at index 12. P5 is in the map already, so it is
    // reported and left out, and the total is 13 instead of 14.
    GalaxyScenarioPlayerVector added;
    added.PushBackDefault()->nameInfo.designName = L"Raiders";
    added.PushBackDefault()->nameInfo.designName = L"P5";
    {
        Testing::ExpectedReports reports;
        scenario.AddAutoAddPlayers(added);
        EXPECT_EQ(reports.GetCount(), 1);
    }
    EXPECT_EQ(scenario.players.Size(), 13);
    EXPECT_EQ(std::wstring(scenario.players[12].nameInfo.designName.GetText()), L"Raiders");

    GalaxyScenario random;
    random.useRandomGenerator = true;
    random.browseName = L"Random";
    random.planetBonusDensity = 0.5f;
    random.randomizerParams.stars.PushBackDefault()->maxPlayerCount = 4;
    // The radius is far out of range on purpose: copying has to limit the parameters and not just
    // carry them over.
    random.randomizerParams.stars.PushBackDefault()->radius = 1e30f;
    GalaxyScenario copy;
    copy.browseName = L"Mine";
    copy.randomizeStartingPositions = false;
    copy.CopyRandomScenario(random);
    EXPECT_TRUE(copy.useRandomGenerator);
    // The room of the stars decides the player count of a random map: the first star offers 4 and
    // the second adds nothing.
    EXPECT_EQ(copy.GetPlayerCount(), 4);
    EXPECT_EQ(copy.planetBonusDensity, 0.5f);
    EXPECT_EQ(copy.randomizerParams.stars[1].radius, GalaxyScenarioRandomizer::MAX_RADIUS);
    EXPECT_EQ(std::wstring(copy.browseName.GetText()), L"Mine");
    EXPECT_FALSE(copy.randomizeStartingPositions);
}

// Random generator ------------------------------------------------------------------------------

GalaxyScenarioRandomizer::RadiusRange Range(float low, float high)
{
    // The values are fractions, not percentages from 0 to 100: 0.5 is half the star's radius.
    // Equal ends leave nothing to chance. The order of the ends is not checked, which the clamping
    // test uses to build a reversed range.
    GalaxyScenarioRandomizer::RadiusRange range;
    range.minPercentage = low;
    range.maxPercentage = high;
    return range;
}

// Stars of the given radius and player room, no rings and no extra planets.
GalaxyScenarioRandomizer::Params BareParams(const std::vector<int>& maxPlayerCounts, float radius = 10.0f)
{
    // Fixed ranges and no rings leave the player room as the main thing a test varies. Each list
    // entry makes one star, in order, and its value is the number of home planets that star can
    // take.
    GalaxyScenarioRandomizer::Params params;
    params.starPosOffsetRange = Range(2.0f, 2.0f);
    params.playerParams.homePlanetType = L"Terran";
    params.playerParams.homePlanetStarRadiusRange = Range(0.5f, 0.5f);
    for (int count : maxPlayerCounts)
    {
        GalaxyScenarioRandomizer::StarParams* pStar = params.stars.PushBackDefault();
        pStar->type = L"Yellow";
        pStar->radius = radius;
        pStar->maxPlayerCount = count;
        pStar->connectionStarRadiusRange = 1.0f;
        pStar->connectionChance = 0.5f;
    }
    return params;
}

GalaxyScenario Generate(const GalaxyScenarioRandomizer::Params& params, int playerCount, int seed)
{
    // The stream is made and seeded here, so a map depends on the arguments alone and not on tests
    // that ran before. The scenario starts empty, without militia players.
    RandomStream stream;
    stream.Seed(seed);
    GalaxyScenario scenario;
    GalaxyScenarioRandomizer randomizer(stream, params);
    randomizer.Randomize(scenario, playerCount);
    return scenario;
}

// The result has one entry per star in star order, so a single comparison shows where the homes
// went as well as how many there are.
std::vector<int> HomePlanetsPerStar(const GalaxyScenario& scenario)
{
    std::vector<int> counts;
    for (const GalaxyScenarioStar* pStar = scenario.stars.ConstBegin(); pStar != scenario.stars.ConstEnd(); ++pStar)
    {
        int count = 0;
        for (const GalaxyScenarioPlanet* pPlanet = pStar->planets.ConstBegin(); pPlanet != pStar->planets.ConstEnd();
             ++pPlanet)
        {
            count += pPlanet->isHomePlanet ? 1 : 0;
        }
        counts.push_back(count);
    }
    return counts;
}

// Players fill the stars' room, which shrinks round robin from the first star; players beyond the
// room are created without a home planet.
TEST(GalaxyScenarioRandomizerTest, SpreadsPlayersOverTheStarsByTheirRoom)
{
    // Three stars with room for two give six places. With four players two places are too many,
    // and stars 0 and 1 lose one each, which leaves 1, 1, 2. With one player five must go, from
    // stars 0, 1, 2, 0 and 1, which leaves 0, 0, 1. With seven nothing shrinks and one player has
    // no home.
    struct Case
    {
        int playerCount;
        std::vector<int> homes;
        int homelessCount;
    };
    const Case cases[] = {{4, {1, 1, 2}, 0}, {6, {2, 2, 2}, 0}, {7, {2, 2, 2}, 1}, {1, {0, 0, 1}, 0}};
    for (const Case& c : cases)
    {
        const GalaxyScenario scenario = Generate(BareParams({2, 2, 2}), c.playerCount, 7);
        EXPECT_EQ(scenario.players.Size(), c.playerCount);
        EXPECT_EQ(HomePlanetsPerStar(scenario), c.homes) << c.playerCount;
        int homeless = 0;
        // A player has a home when some home planet on any star carries the player's design name
        // as owner. The names are the link here, as planets do not refer to players by index.
        for (int i = 0; i < scenario.players.Size(); ++i)
        {
            bool hasHome = false;
            // Copied into a standard vector just to loop over it; the scenario itself stays
            // unchanged.
            for (const GalaxyScenarioStar& star :
                 std::vector<GalaxyScenarioStar>(scenario.stars.ConstBegin(), scenario.stars.ConstEnd()))
            {
                for (int p = 0; p < star.planets.Size(); ++p)
                {
                    hasHome = hasHome || (star.planets[p].isHomePlanet &&
                                          star.planets[p].owner == scenario.players[i].nameInfo.designName.GetText());
                }
            }
            homeless += hasHome ? 0 : 1;
        }
        EXPECT_EQ(homeless, c.homelessCount) << c.playerCount;
    }
}

// With a fixed offset range the outer stars lie at a fixed distance in the first half of their
// sectors; every planet reaches its star over lanes.
TEST(GalaxyScenarioRandomizerTest, PlacesStarsInTheFirstHalfOfTheirSectors)
{
    // Star 0 has no room and serves as the centre. The two outer stars share the circle, so each
    // sector is 180 degrees wide, and its first half is 0 to 90 for star 1 and 180 to 270 for star
    // 2.
    for (int seed : {1, 99, 12345})
    {
        const GalaxyScenario scenario = Generate(BareParams({0, 1, 1}), 2, seed);
        ASSERT_EQ(scenario.stars.Size(), 3);
        const Point centre = scenario.stars[0].pos;
        const double quarter[2][2] = {{0.0, 90.0}, {180.0, 270.0}};
        for (int j = 1; j < 3; ++j)
        {
            const double dx = scenario.stars[j].pos.x - centre.x;
            const double dy = scenario.stars[j].pos.y - centre.y;
            // The tolerances allow for rounded positions. At a distance of 40, one unit to the
            // side turns the direction by about 1.4 degrees, hence the margin of 2 in the checks
            // below.
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 40.0, 1.5) << seed;
            double degrees = std::atan2(dy, dx) * 180.0 / 3.141592653589793;
            // atan2 answers from -180 to 180, so -90 has to become 270. An angle a little below
            // zero is left alone, because it is a star on the 0 degree line moved by rounding, and
            // adding 360 would throw it out of its range.
            degrees += degrees < -1.0 ? 360.0 : 0.0;
            EXPECT_GE(degrees, quarter[j - 1][0] - 2.0) << seed;
            EXPECT_LE(degrees, quarter[j - 1][1] + 2.0) << seed;
        }
    }
}

TEST(GalaxyScenarioRandomizerTest, TheSameSeedMakesTheSameMapAndRandomSmallKeepsItsHash)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    GalaxyScenario randomSmall;
    ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(randomSmall, Location::BuiltInSmall, L"Random-Small"));
    ASSERT_TRUE(randomSmall.useRandomGenerator);
    // The parameters are in memory by now, so the generator needs no data files and the shared
    // file system can be emptied.
    dataFileSystem.Clear();

    GalaxyScenario militia;
    GalaxyScenarioPlayer* pMilitia = militia.players.PushBackDefault();
    pMilitia->nameInfo.designName = L"Militia-Halden";
    // Every run begins with its own stream and its own copy of the militia map, so nothing the
    // first run did can reach the second.
    const auto generate = [&](int seed)
    {
        RandomStream stream;
        stream.Seed(seed);
        GalaxyScenario scenario = militia;
        GalaxyScenarioRandomizer randomizer(stream, randomSmall.randomizerParams);
        randomizer.Randomize(scenario, 3);
        return scenario;
    };
    const GalaxyScenario first = generate(4242);
    const GalaxyScenario second = generate(4242);
    EXPECT_EQ(HashOf(first), HashOf(second));
    // A neighbouring seed must give another map; without this check, a generator that ignored its
    // seed would pass the one above.
    EXPECT_NE(HashOf(first), HashOf(generate(4243)));
    // The number depends on the shipped parameters, the generator's draws and their order, and the
    // checksum itself. A change to one of these can move it even if the maps still look right, so
    // a new value means that old seeds now give other maps.
    EXPECT_EQ(HashOf(first), -70543758) << "golden hash of Random-Small, seed 4242";

    // A generated map is an ordinary map: it round-trips through the text form unchanged.
    Testing::TemporaryFolder folder;
    const std::string text = SaveAsText(first, folder.GetPath() + "/a.galaxy");
    // Loads straight from the archive instead of by location and name, as the file lies in a
    // temporary folder that is not one of the map locations.
    FileArchive* pArchive =
        g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(folder.GetPath() + "/a.galaxy").c_str(), false);
    ASSERT_NE(pArchive, nullptr);
    GalaxyScenario loaded;
    loaded.Load(*pArchive);
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    // Comparing the second text with the first shows that nothing was lost or altered on the way
    // through loading.
    EXPECT_EQ(SaveAsText(loaded, folder.GetPath() + "/b.galaxy"), text);
}

// Parameters from a host are brought into range before a map is made of them.
TEST(GalaxyScenarioRandomizerTest, ClampsParametersOutOfRange)
{
    // Clamp returns how many values it had to correct. The first call proves that the bare
    // parameters are in range, so the four found later are exactly the four broken below.
    GalaxyScenarioRandomizer::Params params = BareParams({2, 3});
    EXPECT_EQ(params.Clamp(), 0);
    params.stars[0].radius = 1e30f;
    params.stars[1].maxPlayerCount = 1000000;
    params.starPosOffsetRange = Range(5.0f, -1.0f);
    params.playerParams.startingCredits = -5;
    EXPECT_EQ(params.Clamp(), 4);
    EXPECT_EQ(params.stars[0].radius, GalaxyScenarioRandomizer::MAX_RADIUS);
    EXPECT_EQ(params.stars[1].maxPlayerCount, GalaxyScenarioRandomizer::MAX_PLAYERS_PER_STAR);
    // In the reversed range the upper end is lifted to the lower one, 5, and the pair counts as
    // one correction.
    EXPECT_EQ(params.starPosOffsetRange.maxPercentage, 5.0f);
    EXPECT_EQ(params.playerParams.startingCredits, 0);
    // The corrected parameters must still be good enough to build a map with both stars.
    const GalaxyScenario scenario = Generate(params, 4, 3);
    EXPECT_EQ(scenario.stars.Size(), 2);
}

// Every body of a system reaches its star over lanes, whatever the lane chance; a ring whose
// militia share is 1 is owned whole by one militia player; wormholes come in joined pairs.
TEST(GalaxyScenarioRandomizerTest, LinksSystemsAndPairsWormholes)
{
    // A chance of 0 is the hard case: the lanes every body needs must be there even when no lane
    // comes from luck.
    for (float chance : {0.0f, 0.5f, 1.0f})
    {
        GalaxyScenarioRandomizer::Params params = BareParams({2, 1}, 100.0f);
        for (GalaxyScenarioRandomizer::StarParams* pStar = params.stars.Begin(); pStar != params.stars.End(); ++pStar)
        {
            pStar->connectionChance = chance;
            GalaxyScenarioRandomizer::StarRingParams* pRing = pStar->rings.PushBackDefault();
            pRing->starRadiusRange = Range(0.3f, 0.9f);
            pRing->militiaColonizationPerc = 1.0f;
            GalaxyScenarioRandomizer::PlanetGroup* pGroup = pRing->planetGroups.PushBackDefault();
            // Equal minimum and maximum fix the number of planets, so the totals below do not
            // depend on the seed.
            pGroup->minCount = 4;
            pGroup->maxCount = 4;
            pGroup->planetTypeNames.PushBack(GalaxyScenarioRandomizer::Text(L"Ice"));
            GalaxyScenarioRandomizer::PlanetGroup* pWormholes = pRing->planetGroups.PushBackDefault();
            pWormholes->minCount = 1;
            pWormholes->maxCount = 1;
            pWormholes->planetTypeNames.PushBack(GalaxyScenarioRandomizer::Text(L"Wormhole"));
        }
        RandomStream stream;
        stream.Seed(11);
        GalaxyScenario scenario;
        // The ring needs a militia player to own it, so one is placed in the scenario before the
        // generator adds the three players.
        GalaxyScenarioPlayer* pMilitia = scenario.players.PushBackDefault();
        pMilitia->nameInfo.designName = L"Militia-Sorr";
        GalaxyScenarioRandomizer randomizer(stream, params);
        randomizer.Randomize(scenario, 3);

        int wormholeCount = 0;
        for (const GalaxyScenarioStar* pStar = scenario.stars.ConstBegin(); pStar != scenario.stars.ConstEnd(); ++pStar)
        {
            const int planetCount = pStar->planets.Size();
            // One slot per planet and a last one for the star. Starting from the star, the lanes
            // are gone over again and again until a pass adds nothing, which works whatever order
            // they are stored in.
            std::vector<bool> reached(planetCount + 1, false);
            reached[planetCount] = true; // the star
            for (bool isGrowing = true; isGrowing;)
            {
                isGrowing = false;
                for (const GalaxyScenarioConnection* pLane = pStar->connections.ConstBegin();
                     pLane != pStar->connections.ConstEnd(); ++pLane)
                {
                    // A negative index means the star, so it is sent to the extra slot at the end
                    // instead of being used as an index.
                    const int a = pLane->planetIndexA < 0 ? planetCount : pLane->planetIndexA;
                    const int b = pLane->planetIndexB < 0 ? planetCount : pLane->planetIndexB;
                    // A lane helps when exactly one end is reached. Each such step marks a new
                    // body for good, so the loop must come to an end.
                    if (reached[a] != reached[b])
                    {
                        reached[a] = reached[b] = true;
                        isGrowing = true;
                    }
                }
            }
            for (int p = 0; p < planetCount; ++p)
            {
                EXPECT_TRUE(reached[p]) << "chance " << chance << ", planet " << p;
                const GalaxyScenarioPlanet& planet = pStar->planets[p];
                // Home planets belong to the players. The rest come from the rings, whose militia
                // share is 1, and so they must have the one militia player as owner.
                if (!planet.isHomePlanet)
                {
                    EXPECT_EQ(std::wstring(planet.owner.GetText()), L"Militia-Sorr");
                }
                wormholeCount += planet.type == L"Wormhole" ? 1 : 0;
            }
        }
        // Two stars ask for one wormhole each, and each of these gets a partner: four planets
        // joined by two links.
        EXPECT_EQ(wormholeCount, 4);
        ASSERT_EQ(scenario.interStarConnections.Size(), 2);
        for (const GalaxyScenarioInterStarConnection* pLink = scenario.interStarConnections.ConstBegin();
             pLink != scenario.interStarConnections.ConstEnd(); ++pLink)
        {
            EXPECT_EQ(pLink->type, GalaxyScenarioConnectionType::Wormhole);
            // A planet index counts within its own star, so it has to be looked up through the
            // star index of the same end.
            EXPECT_EQ(scenario.stars[pLink->starIndexA].planets[pLink->planetIndexA].type, L"Wormhole");
            EXPECT_EQ(scenario.stars[pLink->starIndexB].planets[pLink->planetIndexB].type, L"Wormhole");
        }
        // Names count up over all stars in creation order.
        EXPECT_EQ(std::wstring(scenario.stars[1].nameInfo.designName.GetText()), L"Yellow-1");
    }
}

// A type design draws once among its body types; an unknown one draws nothing and is reported.
// The militia are the first of a shuffle of all of them, one draw each.
TEST(GalaxyScenarioDefTest, ResolvesTypesAndChoosesMilitiaWithAFixedNumberOfDraws)
{
    // The design Any offers three body types, and each type name leads to an entity name spelled
    // the same, so the resolved name shows directly which type was drawn.
    GalaxyScenarioDef def;
    GalaxyScenarioDef::MultipleOrbitBodyTypeInfo* pDesign = def.starTypes.PushBackDefault();
    pDesign->designName = L"Any";
    for (const wchar_t* type : {L"A", L"B", L"C"})
    {
        pDesign->orbitBodyTypes.PushBack(GalaxyScenarioText(type));
        GalaxyScenarioDef::OrbitBodyTypeInfo* pBody = def.orbitBodyTypes.PushBackDefault();
        pBody->typeName = type;
        pBody->entityDefName = type;
    }
    for (const wchar_t* name : {L"M0", L"M1", L"M2", L"M3"})
    {
        def.autoAddMilitiaPlayers.PushBackDefault()->nameInfo.designName = name;
    }
    def.autoAddMiltiaPlayerCountPerGalaxy = 2;

    // Two fresh streams start in the same state. The reference makes the draws the definition is
    // expected to make, so equal states afterwards prove the number of draws, and equal results
    // prove how they are used.
    RandomStream stream;
    RandomStream reference;
    {
        // No entity system is loaded here: every result is reported as unknown, and returned.
        Testing::ExpectedReports reports;
        const EntityDefName resolved = def.ResolveOrbitBodyType(L"Any", stream, def.starTypes);
        const wchar_t* const expected[] = {L"A", L"B", L"C"};
        // The bounds of GetInt include both ends, so 0 to 2 covers the three body types.
        EXPECT_EQ(std::wstring(resolved.GetText()), expected[reference.GetInt(0, 2)]);
        EXPECT_EQ(std::wstring(def.ResolveOrbitBodyType(L"Missing", stream, def.starTypes).GetText()), L"");
        // One report from each call: the first for the entity that is not loaded, the second for
        // the unknown design.
        EXPECT_EQ(reports.GetCount(), 2);
    }
    // One draw was taken from the reference, so the lookup of the missing design must have used
    // none. A draw there would shift every later random choice.
    EXPECT_EQ(stream.GetState(), reference.GetState());

    const GalaxyScenarioPlayerVector chosen = def.ChooseMilitiaPlayers(stream);
    int order[4];
    // All four are put in order although two are wanted, so the number of draws depends on how
    // many militia there are and not on how many are chosen.
    reference.GetRandomOrder(order, 4);
    ASSERT_EQ(chosen.Size(), 2);
    EXPECT_EQ(std::wstring(chosen[0].nameInfo.designName.GetText()), L"M" + std::to_wstring(order[0]));
    EXPECT_EQ(std::wstring(chosen[1].nameInfo.designName.GetText()), L"M" + std::to_wstring(order[1]));
    EXPECT_EQ(stream.GetState(), reference.GetState());
}

} // namespace
} // namespace Yarv
