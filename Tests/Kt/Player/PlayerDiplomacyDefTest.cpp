/*
 * Writes a small string table to disk, loads it into the global g_StringSystem and checks which
 * ids a race collects as taunt lines and which text a random pick returns. A line is stored as its
 * position in the table, counted from 0, so the numbers expected by the tests are indexes into the
 * entries of SetUp. The table has to be written and the search path set before the string system
 * starts, and TearDown undoes this in reverse. The last test needs no table and checks the names
 * of the kinds.
 */
#include "Engine/String/StringSystem.h"
#include "Kt/Player/PlayerConst.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{
namespace
{

// A race's taunt lines are found among the loaded table's ids by the race's two prefixes.
class PlayerDiplomacyDefTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        DataTreeTest::SetUp();
        // The order matters: the tests expect positions, so an entry put in front of others shifts
        // their numbers. Kelx begins with the letters of Kel, to show that a prefix has to match
        // up to the underscore.
        const std::vector<std::pair<std::string, std::string>> entries = {
            {"IDS_GAME_TITLE", "Title"},
            {"IDS_TAUNT_Kel_AllianceAcceptCeaseFire_2", "Kel accepts"},
            {"IDS_TAUNT_Shared_AllianceAcceptCeaseFire", "Shared accepts"},
            {"IDS_TAUNT_Kel_RandomThreat", "Kel threatens"},
            {"IDS_TAUNT_Kelx_RandomThreat", "Another race threatens"},
            {"IDS_TAUNT_Kel_NoSuchKind_1", "Never said"},
            {"IDS_TAUNT__RandomFriendly", "Said by a race without prefixes"},
            {"IDS_TAUNT_Kel", "A prefix alone"},
        };
        // The count comes from the list, so it stays right when an entry is added.
        std::string table = "TXT\nNumStrings " + std::to_string(entries.size()) + "\n";
        for (const auto& [id, value] : entries)
        {
            table += "StringInfo\n\tID \"" + id + "\"\n\tValue \"" + value + "\"\n";
        }
        WriteFile("dev/DataSource/String/English.str", table);
        SetupSearchPath();
        g_StringSystem.Setup();
    }

    void TearDown() override
    {
        g_StringSystem.ShutDown();
        DataTreeTest::TearDown();
    }

    static std::vector<int32_t> Lines(const PlayerDiplomacyDef& def, TauntType::Enum type)
    {
        return def.GetTauntLines(type);
    }

    // The race "Kel", which shares the lines of "Shared"; the reports of the table's two ids that
    // name no kind are returned.
    static std::vector<std::wstring> GatherKel(PlayerDiplomacyDef& kel)
    {
        kel.raceNameParsePrefix = L"Kel";
        kel.raceNameParsePrefixFallback = L"Shared";
        // Created before the gathering so that it receives the reports, which are returned by
        // value before it goes out of scope.
        Testing::ExpectedReports unknownKinds;
        kel.GatherTauntLines(g_StringSystem);
        return unknownKinds.GetExpressions();
    }
};

TEST_F(PlayerDiplomacyDefTest, LinesAreGatheredByEitherPrefixAndTheKindsName)
{
    PlayerDiplomacyDef kel;
    // The kind's name is what lies between the prefix and an optional trailing number:
    // NoSuchKind_1 is reported without its _1, and the bare IDS_TAUNT_Kel leaves an empty name.
    // The Kelx id belongs to another race and raises no report.
    EXPECT_EQ(GatherKel(kel), (std::vector<std::wstring>{L"Failed to convert 'NoSuchKind' to an enum value.\r\n",
                                                         L"Failed to convert '' to an enum value.\r\n"}));
    EXPECT_EQ(Lines(kel, TauntType::AllianceAcceptCeaseFire), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Lines(kel, TauntType::RandomThreat), (std::vector<int32_t>{3}));
    EXPECT_TRUE(Lines(kel, TauntType::RandomFriendly).empty());

    // Empty prefixes match only ids in which the kind follows the taunt prefix's own underscore.
    PlayerDiplomacyDef nameless;
    {
        Testing::ExpectedReports none;
        nameless.GatherTauntLines(g_StringSystem);
        EXPECT_EQ(none.GetCount(), 0);
    }
    EXPECT_EQ(Lines(nameless, TauntType::RandomFriendly), (std::vector<int32_t>{6}));
    EXPECT_TRUE(Lines(nameless, TauntType::RandomThreat).empty());
}

TEST_F(PlayerDiplomacyDefTest, ARandomLineIsOneOfTheKindsOwnAndNoneWithoutLines)
{
    PlayerDiplomacyDef kel;
    // The returned reports are dropped, since the test above checks them.
    GatherKel(kel);
    std::set<std::wstring> said;
    // With two equally likely lines, the chance that 64 draws show just one of them is 2 in 2^64,
    // so a failure points to the pick and not to bad luck.
    for (int i = 0; i < 64; ++i)
    {
        said.insert(kel.GetRandomTauntText(TauntType::AllianceAcceptCeaseFire));
    }
    EXPECT_EQ(said, (std::set<std::wstring>{L"Kel accepts", L"Shared accepts"}));
    EXPECT_STREQ(kel.GetRandomTauntText(TauntType::RandomThreat), L"Kel threatens");
    // A kind without lines gives null, so a caller has to check before using the text.
    EXPECT_EQ(kel.GetRandomTauntText(TauntType::PirateRaidStart), nullptr);
}

TEST(TauntTypeTest, NamesRoundTripAndTheLastKindIsThePirateRaid)
{
    EXPECT_EQ(TauntType::Count, 63);
    EXPECT_STREQ(TauntType::ToName(TauntType::AllianceAcceptCeaseFire), L"AllianceAcceptCeaseFire");
    EXPECT_STREQ(TauntType::ToName(TauntType::PirateRaidStart), L"PirateRaidStart");
    EXPECT_STREQ(TauntType::ToName(TauntType::Invalid), L"Invalid");
    for (int i = 0; i < TauntType::Count; ++i)
    {
        const auto type = static_cast<TauntType::Enum>(i);
        // Two kinds that shared a name would fail here, because FromName can give back just one of
        // them.
        EXPECT_EQ(TauntType::FromName(TauntType::ToName(type)), type);
    }
}

} // namespace
} // namespace Yarv
