/*
 * Loads a constants file through the data search path or straight from an archive, then checks the
 * parsed values, the data checksum, the reports raised on the way and the text the system writes
 * back. The shipped file is the baseline: it must survive a round trip unchanged, and the case
 * table edits copies of it to bring out limits, missing blocks and unit conversion. Those edits
 * find their place by exact text, tabs and line ends included, so a change to the shipped file can
 * call for a change here. The last test needs no file and sorts damage data built in memory.
 */
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/MathConst.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace Yarv
{

namespace
{

// The game's own file as the game finds it, through the data search path of the test program.
std::string ShippedConstantsText()
{
    return Testing::ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
}

std::string ReadText(const std::string& path)
{
    return Testing::ToText(Testing::ReadFileBytes(path));
}

// Writes the system's block as the file holds it and gives the file's text.
std::string WriteConstants(const GameplayConstantsSystem& system, const std::string& folder)
{
    const std::string path = folder + "/written.constants";
    FileArchiveSystem archiveSystem;
    FileArchive* pArchive =
        archiveSystem.OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, false);
    // A fatal assertion returns without a value and so cannot stand in a function that returns a
    // string. The failure is recorded here, and the branch below keeps the null archive from being
    // used.
    EXPECT_NE(pArchive, nullptr);
    if (pArchive != nullptr)
    {
        system.WriteTo(*pArchive);
        // Closing comes before the read below, so that the text compared is that of the finished
        // file.
        archiveSystem.CloseArchive(pArchive);
    }
    return ReadText(path);
}

// Swaps the first occurrence only. Text that is not found fails the test but leaves just this
// helper: the caller goes on with its text unchanged. The leading tabs in the search strings keep
// a key from matching inside a longer one that ends the same way.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

} // namespace

// The game's own file, found as the game finds it: it must load without a single report, and the
// writer must give back the very same text, so that nothing the file holds is lost or reordered.
TEST(GameplayConstantsDataTest, ShippedFileLoadsWithoutReportAndWritesBackTheSameText)
{
    // The data file system is shared by the whole program, so the search path is cleared before it
    // is set up and again once the constants are loaded. The checks below work on what the
    // constants hold themselves.
    DataFileSystem& data = g_Core.GetDataFileSystem();
    data.Clear();
    data.Setup();
    GameplayConstantsSystem constants;
    constants.StartUp();
    data.Clear();
    const std::string shipped = ShippedConstantsText();

    EXPECT_TRUE(constants.IsStartedUp());
    EXPECT_NE(constants.GetDataCheckSum(), 0u);
    EXPECT_EQ(constants.GetResearchData().rebellionInfos.Size(), 3);
    EXPECT_EQ(constants.GetDamageData().criticalHitEffectSoundIDs.Size(), 2);
    // The best armor type for each anti-class weapon is its own class.
    EXPECT_EQ(constants.GetDamageData().GetSortedArmorTypes(AttackType::ANTIHEAVY)[0], ArmorType::Heavy);
    EXPECT_EQ(constants.GetDamageData().GetSortedArmorTypes(AttackType::ANTIMODULE)[0], ArmorType::Module);

    Testing::TemporaryFolder folder;
    // Whole texts are compared, so the order of keys, the number format and the line ends all
    // count.
    EXPECT_EQ(WriteConstants(constants, folder.GetPath()), shipped);
    constants.ShutDown();
}

// The same file read twice gives the same data checksum; one value changed gives another.
TEST(GameplayConstantsDataTest, DataCheckSumFollowsTheValues)
{
    const std::string shipped = ShippedConstantsText();
    std::string changed = shipped;
    Replace(changed, "\tpingTime 6.000000", "\tpingTime 6.500000");

    uint32_t sums[3] = {};
    // The first two passes read equal text and the third reads the changed ping time, so one loop
    // covers both halves of the test.
    const std::string* texts[3] = {&shipped, &shipped, &changed};
    for (int i = 0; i < 3; ++i)
    {
        Testing::ArchiveFile file("Gameplay.constants");
        Testing::WriteFileBytes(file.GetPath(), Testing::ToBytes(*texts[i]));
        // A new system for each pass keeps a sum from building on the one before. ReadFrom takes
        // the archive directly, with no search path or StartUp involved.
        GameplayConstantsSystem constants;
        constants.ReadFrom(*file.OpenForRead());
        sums[i] = constants.GetDataCheckSum();
    }
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_NE(sums[0], sums[2]);
}

// Variations of the shipped file, each read through the data search path by a fresh system.
class GameplayConstantsCaseTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        m_Shipped = ShippedConstantsText();
        DataTreeTest::SetUp();
    }

    // One row of the table: edit turns a copy of the shipped text into the input, and check
    // receives the loaded system.
    struct Case
    {
        const char* name;
        // Works in place on the copy; an edit that does nothing tests the shipped values
        // themselves.
        std::function<void(std::string&)> edit;
        // The count or block key that each expected report names, in order.
        std::vector<std::wstring> reportKeys;
        // The second argument is the text the system writes after loading, for cases where the
        // written form matters too.
        std::function<void(const GameplayConstantsSystem&, const std::string& written)> check;
    };

    // Takes one case from edited text to checks: write the file, load it, compare the reports,
    // write the constants out again and hand both results to the case.
    void Run(const Case& testCase)
    {
        // All cases share the assertions below, so the trace is what tells which one failed.
        SCOPED_TRACE(testCase.name);
        std::string text = m_Shipped;
        testCase.edit(text);
        // Each case overwrites the same file, starting from the untouched shipped text, so no edit
        // carries over into the next case.
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", text);
        SetupSearchPath();

        GameplayConstantsSystem constants;
        std::vector<Testing::RecordedBox> boxes;
        {
            // The recorder lives only while StartUp runs, which ties the reports to loading; they
            // are copied out before it goes.
            Testing::ExpectedReports reports;
            constants.StartUp();
            boxes = reports.Get();
        }
        // The counts must match before the loop indexes both lists. An empty key list therefore
        // demands a load without any report.
        ASSERT_EQ(boxes.size(), testCase.reportKeys.size());
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            EXPECT_NE(boxes[i].text.find(testCase.reportKeys[i]), std::wstring::npos)
                << Testing::ToNarrow(boxes[i].text.c_str());
        }
        Testing::TemporaryFolder folder;
        testCase.check(constants, WriteConstants(constants, folder.GetPath()));
        constants.ShutDown();
    }

    // Stays as read; cases edit copies of it.
    std::string m_Shipped;
};

TEST_F(GameplayConstantsCaseTest, Cases)
{
    // A complete block with no ships in it. Its minimum time of 1 differs from the 180 of the
    // third shipped rebellion, so an extra block that took that place would show.
    const std::string extraRebellion = "\t\trebellionInfo\r\n"
                                       "\t\t\tminTimeBetweenAttacks 1.000000\r\n"
                                       "\t\t\tmaxTimeBetweenAttacks 2.000000\r\n"
                                       "\t\t\tarrivalDelayTime 3.000000\r\n"
                                       "\t\t\tspawnShips\r\n"
                                       "\t\t\t\tminFleetPoints 0.000000\r\n"
                                       "\t\t\t\tmaxFleetPoints 0.000000\r\n"
                                       "\t\t\t\trequiredShipCount 0\r\n"
                                       "\t\t\t\trandomShipCount 0\r\n";
    const Case cases[] = {
        {"a jump angle of 90 degrees is held as a quarter turn and written as 90",
         [](std::string& text) { Replace(text, "\tjumpAngle 35.000000\r\n", "\tjumpAngle 90.000000\r\n"); },
         {},
         [](const GameplayConstantsSystem& constants, const std::string& written)
         {
             // The file holds degrees and the system radians: 90 becomes pi / 2, about 1.571, and
             // the writer turns it back into 90.
             EXPECT_FLOAT_EQ(constants.GetJumpAngle(), MathConst::HalfPi());
             EXPECT_NE(written.find("\tjumpAngle 90.000000\r\n"), std::string::npos);
         }},
        {"five rebellions keep the first three, with one report naming the count",
         [&](std::string& text)
         {
             Replace(text, "\t\trebellionInfoCount 3\r\n", "\t\trebellionInfoCount 5\r\n");
             // Two more blocks go in just before the next section, so the raised count is true: 3
             // + 2 = 5. The reader has to consume all five although it keeps three.
             Replace(text, "\tVisibilityDistanceData\r\n",
                     extraRebellion + extraRebellion + "\tVisibilityDistanceData\r\n");
         },
         {L"rebellionInfoCount"},
         [](const GameplayConstantsSystem& constants, const std::string&)
         {
             const auto& rebellions = constants.GetResearchData().rebellionInfos;
             ASSERT_EQ(rebellions.Size(), 3);
             EXPECT_EQ(rebellions[2].minTimeBetweenAttacks, 180.0f);
             // The surplus was read past: what follows the list is still in step.
             EXPECT_EQ(constants.GetVisibilityDistanceData().capitalShipRadiusMultiplier, 120.0f);
         }},
        {"twelve base allegiances keep eleven, with one report naming the count",
         [](std::string& text)
         {
             Replace(text, "\t\tplanetBaseAllegianceAtDistanceCount 11\r\n",
                     "\t\tplanetBaseAllegianceAtDistanceCount 12\r\n");
             // The twelfth value goes directly before the key that follows the list. Index 10 is
             // the last one kept and must still be 0.5, not the added 0.45.
             Replace(text, "\t\tplanetCultureTakeOverPercWarning",
                     "\t\tallegiance 0.450000\r\n\t\tplanetCultureTakeOverPercWarning");
         },
         {L"planetBaseAllegianceAtDistanceCount"},
         [](const GameplayConstantsSystem& constants, const std::string& written)
         {
             EXPECT_FLOAT_EQ(constants.GetPlanetData().planetBaseAllegianceAtDistance[10], 0.5f);
             EXPECT_FLOAT_EQ(constants.GetPlanetData().planetCultureTakeOverPercWarning, 0.75f);
             // The writer gives the number of values held, 11, not the 12 the file announced.
             EXPECT_NE(written.find("planetBaseAllegianceAtDistanceCount 11\r\n"), std::string::npos);
         }},
        {"four critical hit effects keep three, with one report naming the count",
         [](std::string& text)
         {
             Replace(text, "\t\tNumCriticalHitEffectNames 2\r\n", "\t\tNumCriticalHitEffectNames 4\r\n");
             // Two shipped names plus C and D make four. C fills the third and last place, D is
             // dropped, and the sound list after them still reads its two entries.
             Replace(text, "\t\tNumCriticalHitEffectSoundIDs",
                     "\t\tEffectName \"C\"\r\n\t\tEffectName \"D\"\r\n\t\tNumCriticalHitEffectSoundIDs");
         },
         {L"NumCriticalHitEffectNames"},
         [](const GameplayConstantsSystem& constants, const std::string&)
         {
             const auto& names = constants.GetDamageData().criticalHitEffectNames;
             ASSERT_EQ(names.Size(), 3);
             EXPECT_STREQ(names[2].GetText(), L"C");
             EXPECT_EQ(constants.GetDamageData().criticalHitEffectSoundIDs.Size(), 2);
         }},
        {"game pace Fast reads the buildSpeedData-Fast block",
         [](std::string&) {},
         {},
         [](const GameplayConstantsSystem& constants, const std::string&)
         {
             // Each getter picks its block by its own member of the options, so the settings below
             // can be changed one after another on one object.
             GameOptions options;
             options.buildSpeed = GamePace::Fast;
             // Paces enter the build rates as modifiers: 1.5 times as fast, and 0.6 times as fast.
             EXPECT_EQ(constants.GetBuildSpeedData(options).shipBuildRateGameSpeedScalar, 0.5f);
             options.buildSpeed = GamePace::Slow;
             // 0.6 has no exact float value, so the converted modifier is compared with a
             // tolerance; 0.5, 1.5 and 2.25 are exact and compared as equal.
             EXPECT_NEAR(ModifierToMultiplier(constants.GetBuildSpeedData(options).shipBuildRateGameSpeedScalar), 0.6f,
                         1e-6f);
             options.fleetSupplyScalar = FleetSupplyScalar::Large;
             EXPECT_EQ(constants.GetFleetSupplyData(options).fleetSupplyScalar, 1.5f);
             options.diplomaticPointsSpeed = GamePace::Faster;
             EXPECT_EQ(constants.GetDiplomaticPointsSpeedData(options).diplomaticPointsRateSpeedScalar, 2.25f);
         }},
        {"a missing block is reported by its key and the blocks after it still read",
         [](std::string& text)
         {
             // The key goes together with its two values, so no stray lines are left for the next
             // block to trip over.
             Replace(text,
                     "\tbuildSpeedData-Fast\r\n\t\tshipBuildRateGameSpeedScalar 0.500000\r\n"
                     "\t\tmoduleBuildRateGameSpeedScalar 0.500000\r\n",
                     "");
         },
         {L"buildSpeedData-Fast"},
         [](const GameplayConstantsSystem& constants, const std::string&)
         {
             GameOptions options;
             options.buildSpeed = GamePace::Fast;
             // The missing block's value is zero and does not pick up the 1.25 of the Faster
             // block, which still reads correctly below.
             EXPECT_EQ(constants.GetBuildSpeedData(options).shipBuildRateGameSpeedScalar, 0.0f);
             options.buildSpeed = GamePace::Faster;
             EXPECT_EQ(constants.GetBuildSpeedData(options).shipBuildRateGameSpeedScalar, 1.25f);
         }},
    };
    // A fatal assertion inside Run ends that case alone; the remaining ones still run.
    for (const Case& testCase : cases)
    {
        Run(testCase);
    }
}

// A reload reads the lists afresh: twice read, each list is held once.
TEST_F(GameplayConstantsCaseTest, ReloadDoesNotAppendToTheLists)
{
    WriteFile("dev/DataSource/GameInfo/Gameplay.constants", m_Shipped);
    SetupSearchPath();
    GameplayConstantsSystem constants;
    constants.StartUp();
    constants.Reload();
    // A reload that appended would find two further names on top of the two already held.
    EXPECT_EQ(constants.GetDamageData().criticalHitEffectNames.Size(), 2);
    EXPECT_EQ(constants.GetDamageData().criticalHitEffectSoundIDs.Size(), 2);
    EXPECT_EQ(constants.GetDamageData().persistentHullDamageEffects.Size(), 3);
    constants.ShutDown();
}

// Equal bonuses keep the armor types in their own order; otherwise highest bonus first.
TEST(GameplayConstantsDamageTest, SortedArmorTypesAreStableDescending)
{
    // Bonuses not set here count as zero in the order expected below.
    GameplayConstantsSystem::DamageData damage;
    damage.damagePercentBonus[AttackType::COMPOSITE].values[ArmorType::Pirate] = 0.5f;
    damage.damagePercentBonus[AttackType::COMPOSITE].values[ArmorType::Light] = 0.5f;
    damage.damagePercentBonus[AttackType::COMPOSITE].values[ArmorType::VeryLight] = -0.5f;
    // The sorted lists are built by this call, so it has to follow the last change to the bonuses.
    damage.SortArmorTypes();
    // No bonus was set for this attack type, so all its armor types tie and must come out in enum
    // order.
    const auto& allEqual = damage.GetSortedArmorTypes(AttackType::ANTIHEAVY);
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        EXPECT_EQ(allEqual[i], static_cast<ArmorType::Enum>(i));
    }
    const auto& composite = damage.GetSortedArmorTypes(AttackType::COMPOSITE);
    // Light and Pirate lead with 0.5, five types tie at 0 and VeryLight ends with -0.5. Ties
    // follow the enum, so Light precedes Pirate although it was set later. The loop runs to
    // ArmorType::Count, so this list needs an entry for every armor type.
    const ArmorType::Enum expected[] = {ArmorType::Light,  ArmorType::Pirate,   ArmorType::CapitalShip,
                                        ArmorType::Medium, ArmorType::Heavy,    ArmorType::VeryHeavy,
                                        ArmorType::Module, ArmorType::VeryLight};
    for (int i = 0; i < ArmorType::Count; ++i)
    {
        EXPECT_EQ(composite[i], expected[i]) << i;
    }
}

} // namespace Yarv
