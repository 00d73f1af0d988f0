/*
 * Checks how HUD colours are read from a text table, looked up, blended and written back. The
 * fixture generates a complete table by saving a blank HUDColor and replacing chosen values, then
 * loads it through a temporary data tree. A fake player view supplies the active player, the peace
 * relation and the colour assignments, and tests change it between lookups. The last test uses the
 * real shipped table instead, which has to be read before the fixture redirects the data search
 * path.
 */
#include "Kt/Window/Support/HUDColor.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Color.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>

namespace Yarv
{
namespace
{

// Player 2 is at the screen, at peace with player 4 only; the set-up gave player 1 colour 7.
class FakePlayerView : public HUDColorPlayerView
{
public:
    int GetActivePlayerIndex() const override { return activeIndex; }
    bool IsActivePlayerAtPeaceWith(int playerIndex) const override { return playerIndex == 4; }
    // Only player 1 is remapped; any other index, -1 included, passes through unchanged, so the
    // lookup itself has to deal with values outside the table.
    int GetPlayerColorIndex(int playerIndex) const override { return playerIndex == 1 ? 7 : playerIndex; }
    bool IsShowingTeamColors() const override { return isShowingTeamColors; }

    int activeIndex = 2;
    bool isShowingTeamColors = false;
};

// A few colours with values easy to blend by hand; every other key of the table is transparent black.
const std::map<std::string, std::string> SMALL_TABLE = {
    {"positive", "ff00ff00"},
    {"negative", "ffff0000"},
    {"unknown", "ff808080"},
    {"subValue", "ff0000ff"},
    {"playerColor:1", "ff111111"},
    {"playerColor:7", "ff00ffff"},
    {"playerColor:NPC", "80ffffff"},
    {"chatTextContext:QelServerMessage", "ffffff00"},
    {"minAllianceActivePlayer", "ff000000"},
    {"maxAllianceActivePlayer", "80ffffff"},
    {"minAllianceNeutral", "ff000000"},
    {"maxAllianceNeutral", "ff0000ff"},
    {"minAllianceFriendly", "ff000000"},
    {"maxAllianceFriendly", "ff00ff00"},
    {"minAllianceEnemy", "ff000000"},
    {"maxAllianceEnemy", "ffff0000"},
    {"minHull", "ffff0000"},
    {"middleHull", "ffffff00"},
    {"maxHull", "ff00ff00"},
    {"minShields", "ff000000"},
    {"maxShields", "ff0000ff"},
    {"minPlanetHealth", "ff0000ff"},
    {"travelLineBaseColor:RallyPoint", "ffffff00"},
    {"loadBarProgressColor:0", "ff000000"},
    {"loadBarProgressColor:1", "ffffffff"},
    {"loadBarProgressColor:2", "ff0000ff"},
    {"pipColor:BandBoxed", "ff00ff00"},
};

// The tolerance is about half of one 8-bit step (1 / 255 is 0.0039), so neighbouring stored values
// stay distinguishable. A stored 80 reads as 128 / 255, or 0.502.
void ExpectColor(const Color& actual, float r, float g, float b, float a)
{
    EXPECT_NEAR(actual.r, r, 0.002f);
    EXPECT_NEAR(actual.g, g, 0.002f);
    EXPECT_NEAR(actual.b, b, 0.002f);
    EXPECT_NEAR(actual.a, a, 0.002f);
}

class HUDColorTest : public Testing::DataTreeTest
{
protected:
    void SetUp() override
    {
        // Read while the test program's own data search path still stands.
        m_Shipped = Testing::ReadShippedDataFile(HUDColor::DATA_FOLDER, HUDColor::FILE_NAME);
        DataTreeTest::SetUp();
    }

    // The whole table as a blank one writes it, with the given values put in.
    std::string MakeTable(const std::map<std::string, std::string>& values)
    {
        const std::string path = GetPath("blank.color");
        FileArchive* pWriter = g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(),
                                                                          FileArchiveSystem::KIND_TEXT, true);
        EXPECT_NE(pWriter, nullptr);
        // A blank object writes every key in the order the reader expects, so the tests need not
        // repeat the list of keys.
        HUDColor().Save(*pWriter);
        // Closed before the file is opened again for reading, so that the whole table is on disk.
        g_Core.GetFileArchiveSystem().CloseArchive(pWriter);
        std::ifstream file(path, std::ios::binary);
        std::string table;
        std::string line;
        while (std::getline(file, line))
        {
            const size_t space = line.find(' ');
            // The key is the text before the first space. Lines without a space and keys that are
            // not in the map keep the blank table's text.
            const auto found = space == std::string::npos ? values.end() : values.find(line.substr(0, space));
            // Reading in binary mode with getline removes the "\n" but leaves the "\r" on the
            // line. An untouched line still carries it, while a rebuilt one needs it added, so
            // both kinds end the same way.
            table += (found != values.end() ? found->first + " " + found->second + "\r" : line) + "\n";
        }
        return table;
    }

    // The file has to be in place before Reload, and a failed load stops here. The view is
    // attached by address, so later changes to m_View take effect without attaching it again.
    void LoadSmallTable()
    {
        WriteFile("dev/DataSource/Window/colors.color", MakeTable(SMALL_TABLE));
        SetupSearchPath();
        ASSERT_TRUE(m_Colors.Reload());
        m_Colors.SetPlayerView(&m_View);
    }

    std::string m_Shipped;
    HUDColor m_Colors;
    FakePlayerView m_View;
};

TEST_F(HUDColorTest, EveryColourIsTransparentBlackUntilTheFileIsRead)
{
    SetupSearchPath();
    {
        // The missing file must cause exactly one report. The inner block ends the recording
        // before the colour lookups begin.
        Testing::ExpectedReports reports;
        EXPECT_FALSE(m_Colors.Reload());
        EXPECT_EQ(reports.GetCount(), 1);
    }
    m_Colors.SetPlayerView(&m_View);
    ExpectColor(m_Colors.GetPositiveColor(1.0f), 0, 0, 0, 0);
    ExpectColor(m_Colors.GetHullColor(0.7f, 1.0f), 0, 0, 0, 0);
    ExpectColor(m_Colors.GetPlayerColor(3, 1.0f), 0, 0, 0, 0);
    ExpectColor(m_Colors.GetLoadBarProgressColor(0.4f, 1.0f), 0, 0, 0, 0);
    ExpectColor(m_Colors.GetChatTextColor(ChatTextContext::GameSystemMessage), 0, 0, 0, 0);
}

TEST_F(HUDColorTest, AReloadReadsTheChangedFileOverTheOldColours)
{
    LoadSmallTable();
    std::map<std::string, std::string> changed = SMALL_TABLE;
    changed["positive"] = "ff0000ff";
    WriteFile("dev/DataSource/Window/colors.color", MakeTable(changed));
    ASSERT_TRUE(m_Colors.Reload());
    ExpectColor(m_Colors.GetPositiveColor(1.0f), 0, 0, 1, 1);
    // The unchanged entry is checked too, to show that the second read kept the rest of the table
    // intact.
    ExpectColor(m_Colors.GetNegativeColor(1.0f), 1, 0, 0, 1);
}

TEST_F(HUDColorTest, PlainAccessorsMultiplyTheStoredAlpha)
{
    LoadSmallTable();
    struct Case
    {
        const char* name;
        Color color;
        float r, g, b, a;
    };
    // The expected alpha is the stored one times the argument: the entry for no player holds 80,
    // or 0.502, and half of that is 0.251. Player 1 shows the colour of entry 7, while asking for
    // colour index 1 directly gives 11, or 17 / 255 = 0.0667. A blocked line or pulse takes the
    // negative colour whatever its kind.
    const Case cases[] = {
        {"positive at half", m_Colors.GetPositiveColor(0.5f), 0, 1, 0, 0.5f},
        {"flag 0 is positive", m_Colors.GetFlagColor(0, 1.0f), 0, 1, 0, 1},
        {"flag 3 is negative", m_Colors.GetFlagColor(3, 1.0f), 1, 0, 0, 1},
        {"flag -1 is negative", m_Colors.GetFlagColor(-1, 0.25f), 1, 0, 0, 0.25f},
        {"sign above zero is positive", m_Colors.GetSignColor(0.01f, 1.0f), 0, 1, 0, 1},
        {"sign zero is the sub-value", m_Colors.GetSignColor(0.0f, 1.0f), 0, 0, 1, 1},
        {"sign below zero is the sub-value", m_Colors.GetSignColor(-5.0f, 0.5f), 0, 0, 1, 0.5f},
        {"player 1 takes its set-up colour 7", m_Colors.GetPlayerColor(1, 1.0f), 0, 1, 1, 1},
        {"no player is the faction colour", m_Colors.GetPlayerColor(-1, 0.5f), 1, 1, 1, 0.251f},
        {"index 10 is the faction colour", m_Colors.GetPlayerColor(10, 1.0f), 1, 1, 1, 0.502f},
        {"colour index 1 directly", m_Colors.GetPlayerColorByIndex(1, 1.0f), 0.0667f, 0.0667f, 0.0667f, 1},
        {"chat context by index", m_Colors.GetChatTextColor(ChatTextContext::QelServerMessage), 1, 1, 0, 1},
        {"a line of its kind", m_Colors.GetTravelLineBaseColor(TravelLineKind::RallyPoint, 0.5f), 1, 1, 0, 0.5f},
        {"a blocked line is negative", m_Colors.GetTravelLineBaseColor(TravelLineKind::RallyPoint, 1.0f, true), 1, 0, 0,
         1},
        {"a blocked pulse is negative", m_Colors.GetTravelLinePulseColor(TravelLineKind::Moving, 1.0f, true), 1, 0, 0,
         1},
        {"pip of the band box", m_Colors.GetPipColor(PipKind::BandBoxed, 1.0f), 0, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectColor(c.color, c.r, c.g, c.b, c.a);
    }
}

TEST_F(HUDColorTest, GradientsBlendTheirStops)
{
    LoadSmallTable();
    struct Case
    {
        const char* name;
        Color color;
        float r, g, b, a;
    };
    // Three-stop gradients split at one half: hull 0.25 lies half way from red to yellow, so green
    // is 0.5, and 0.75 lies half way from yellow to green, so red is 0.5. The table gives
    // "minPlanetHealth" a blue that never shows, since the planet case expects the red of the
    // empty hull.
    const Case cases[] = {
        {"hull empty", m_Colors.GetHullColor(0.0f, 1.0f), 1, 0, 0, 1},
        {"hull a quarter: half way to the middle", m_Colors.GetHullColor(0.25f, 1.0f), 1, 0.5f, 0, 1},
        {"hull half: the middle", m_Colors.GetHullColor(0.5f, 1.0f), 1, 1, 0, 1},
        {"hull three quarters", m_Colors.GetHullColor(0.75f, 0.5f), 0.5f, 1, 0, 0.5f},
        {"hull full", m_Colors.GetHullColor(1.0f, 1.0f), 0, 1, 0, 1},
        {"planet health uses the hull stops", m_Colors.GetPlanetHealthColor(0.0f, 1.0f), 1, 0, 0, 1},
        {"shields at a quarter", m_Colors.GetShieldsColor(0.25f, 1.0f), 0, 0, 0.25f, 1},
        {"load bar at 0", m_Colors.GetLoadBarProgressColor(0.0f, 1.0f), 0, 0, 0, 1},
        {"load bar at a quarter: half way between the first stops", m_Colors.GetLoadBarProgressColor(0.25f, 1.0f), 0.5f,
         0.5f, 0.5f, 1},
        {"load bar at half: the middle stop", m_Colors.GetLoadBarProgressColor(0.5f, 1.0f), 1, 1, 1, 1},
        {"load bar at three quarters", m_Colors.GetLoadBarProgressColor(0.75f, 0.5f), 0.5f, 0.5f, 1, 0.5f},
        {"load bar full: the last stop", m_Colors.GetLoadBarProgressColor(1.0f, 1.0f), 0, 0, 1, 1},
        {"load bar below 0 clamps", m_Colors.GetLoadBarProgressColor(-1.0f, 1.0f), 0, 0, 0, 1},
        {"load bar above 1 clamps", m_Colors.GetLoadBarProgressColor(2.0f, 1.0f), 0, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectColor(c.color, c.r, c.g, c.b, c.a);
    }
}

TEST_F(HUDColorTest, RelationshipColoursFollowTheActivePlayerAndReplaceTheAlpha)
{
    LoadSmallTable();
    struct Case
    {
        const char* name;
        int activeIndex;
        int playerIndex;
        float t;
        float r, g, b;
    };
    // The parameter t blends from the minimum to the maximum entry of the relationship: no player
    // at 0.5 is half way from black to blue. With no active player there is no relationship to
    // judge, and the unknown grey is returned.
    const Case cases[] = {
        {"the active player itself", 2, 2, 1.0f, 1, 1, 1},
        {"no player", 2, -1, 0.5f, 0, 0, 0.5f},
        {"a player at peace", 2, 4, 1.0f, 0, 1, 0},
        {"any other player", 2, 5, 0.5f, 0.5f, 0, 0},
        {"no active player gives the unknown colour", -1, 5, 1.0f, 0.502f, 0.502f, 0.502f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The active player changes from case to case, so the colour is computed inside the loop
        // and not in the table as in the tests above.
        m_View.activeIndex = c.activeIndex;
        ExpectColor(m_Colors.GetRelationshipColor(c.playerIndex, c.t, 0.75f), c.r, c.g, c.b, 0.75f);
    }
}

TEST_F(HUDColorTest, TeamColoursShowTheActivePlayersOwnGradientEnd)
{
    LoadSmallTable();
    // Without team colours a player shows its own colour, times the alpha.
    ExpectColor(m_Colors.GetPlayerDisplayColor(1, 0.5f), 0, 1, 1, 0.5f);
    // Index -1 gives the unknown grey here, whereas GetPlayerColor answers the same index with the
    // faction colour.
    ExpectColor(m_Colors.GetPlayerDisplayColor(-1, 1.0f), 0.502f, 0.502f, 0.502f, 1);
    m_View.isShowingTeamColors = true;
    // The stored alpha of "maxAllianceActivePlayer" (0x80) gives way to the caller's.
    ExpectColor(m_Colors.GetPlayerDisplayColor(2, 0.9f), 1, 1, 1, 0.9f);
    // Player 5 is not at peace with player 2, so it shows the maximum enemy colour, red, in place
    // of its own.
    ExpectColor(m_Colors.GetPlayerDisplayColor(5, 1.0f), 1, 0, 0, 1);
}

TEST_F(HUDColorTest, TheShippedTableHoldsEveryKeyAndWritesBackUnchanged)
{
    const std::string& shipped = m_Shipped;
    ASSERT_FALSE(shipped.empty());
    WriteFile("dev/DataSource/Window/colors.color", shipped);
    SetupSearchPath();
    ASSERT_TRUE(m_Colors.Reload());
    const std::string path = GetPath("written.color");
    FileArchive* pWriter =
        g_Core.GetFileArchiveSystem().OpenForWrite(Testing::ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, true);
    ASSERT_NE(pWriter, nullptr);
    m_Colors.Save(*pWriter);
    g_Core.GetFileArchiveSystem().CloseArchive(pWriter);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The comparison is byte for byte, so key order, number format and line ends must all survive
    // the round trip.
    EXPECT_EQ(written, shipped);
    size_t lines = 0;
    for (const char c : written)
    {
        // Counts line ends and not lines, so the last line must be terminated as well for the
        // total to fit.
        lines += c == '\n' ? 1 : 0;
    }
    // The header line and one line per colour.
    EXPECT_EQ(lines, static_cast<size_t>(1 + HUDColor::COLOR_COUNT));
}

} // namespace
} // namespace Yarv
