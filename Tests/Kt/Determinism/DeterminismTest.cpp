#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdlib>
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

using Determinism::CheckSums;
using Determinism::FirstDifference;
using Determinism::Harness;
using GalaxyKind = Determinism::Harness::GalaxyKind;

// Every test runs on a generated galaxy, the one a player's game starts on, and on the shipped
// data placed directly, which holds players and bodies of kinds a small map may not draw.
constexpr GalaxyKind GALAXY_KINDS[] = {GalaxyKind::Generated, GalaxyKind::Shipped};

const char* NameOf(GalaxyKind kind)
{
    return kind == GalaxyKind::Generated ? "generated" : "shipped";
}

std::string GetFolder(int directoryEntry)
{
    return Testing::ToNarrow(Directories::GetDirectoryPath(directoryEntry).GetText());
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DeterminismTest, TwoRunsOfOneSeedAndOneCommandScriptAgreeOnEveryTick)
{
    for (const GalaxyKind kind : GALAXY_KINDS)
    {
        SCOPED_TRACE(NameOf(kind));
        Harness harness({4711, 0, kind});
        const CheckSums first = harness.RunNewGame(600);
        const CheckSums second = harness.RunNewGame(600);
        ASSERT_EQ(first.size(), 600u);
        EXPECT_EQ(FirstDifference(first, second), -1);
        // The checksum covers the state: it is neither empty nor left at its reset value.
        EXPECT_NE(first.back(), 0);
    }
}

// Two machines of one game play different players: what each shows its own player (events,
// their stamps on the bodies, the view) never reaches the checksums.
TEST(DeterminismTest, MachinesPlayingOtherPlayersAgreeOnEveryTick)
{
    // One harness at a time: each holds the program's settings.
    const auto runAs = [](int localPlayerIndex)
    {
        Harness::Options options{4711, 0, GalaxyKind::Generated};
        options.localPlayerIndex = localPlayerIndex;
        options.isCommanding = false;
        Harness harness(options);
        return harness.RunNewGame(600);
    };
    const CheckSums asFirst = runAs(0);
    const CheckSums asSecond = runAs(1);
    ASSERT_EQ(asFirst.size(), 600u);
    EXPECT_EQ(FirstDifference(asFirst, asSecond), -1);
}

// A translation enabled as a mod: the English table's entries in reverse order, each with a text
// of its own, less the first star name (which keeps its English text) and with an id of its own.
// It goes, and the language variable with it, at the end of the scope.
class DeutschTranslation
{
public:
    DeutschTranslation()
    {
        DataFileSystem& data = g_Core.GetDataFileSystem();
        data.Clear();
        data.Setup();
        DataFileSystem::Path modsFolder;
        data.GetModsFolder(modsFolder);
        m_ModsFolder = Testing::ToNarrow(modsFolder.GetText());
        g_StringSystem.Setup();
        std::string table;
        int count = 0;
        bool isNameLeftOut = false;
        for (int i = g_StringSystem.GetNumStrings() - 1; i >= 0; --i)
        {
            const std::string id = Testing::ToNarrow(g_StringSystem.GetIDByIndex(i));
            if (!isNameLeftOut && id.rfind("IDS_STARNAME_", 0) == 0)
            {
                isNameLeftOut = true;
                continue;
            }
            table += "StringInfo\r\n\tID \"" + id + "\"\r\n\tValue \"Deutsch " + std::to_string(i) + "\"\r\n";
            ++count;
        }
        table += "StringInfo\r\n\tID \"IDS_NUR_DEUTSCH\"\r\n\tValue \"Nur auf Deutsch\"\r\n";
        g_StringSystem.ShutDown();
        data.Clear();
        std::filesystem::create_directories(m_ModsFolder + "/Deutsch/String");
        std::ofstream(m_ModsFolder + "/Deutsch/String/Deutsch.str", std::ios::binary)
            << "TXT\r\nNumStrings " << count + 1 << "\r\n"
            << table;
        std::ofstream(m_ModsFolder + "/EnabledMods.txt", std::ios::binary)
            << "TXT\r\nVersion 0\r\nenabledModNameCount 1\r\nenabledModName \"Deutsch\"\r\n";
    }

    ~DeutschTranslation()
    {
        unsetenv(StringSystem::LANGUAGE_VARIABLE);
        std::error_code error;
        std::filesystem::remove_all(m_ModsFolder + "/Deutsch", error);
        std::filesystem::remove(m_ModsFolder + "/EnabledMods.txt", error);
    }

private:
    std::string m_ModsFolder;
};

// Two machines of one game that show different languages play it alike: names drawn from the
// string table enter the game as their ids, and the table's entries keep their English order.
TEST(DeterminismTest, MachinesShowingOtherLanguagesAgreeOnEveryTick)
{
    const DeutschTranslation translation;
    const auto runIn = [](const char* language, std::wstring& homePlanetName)
    {
        setenv(StringSystem::LANGUAGE_VARIABLE, language, 1);
        Harness harness({4711, 0, GalaxyKind::Generated});
        EXPECT_STREQ(g_StringSystem.GetLanguage(), Testing::ToWide(language).c_str());
        homePlanetName = g_StringSystem.GetString(L"IDS_PLANETNAME_00");
        return harness.RunNewGame(600);
    };
    std::wstring english;
    std::wstring deutsch;
    const CheckSums inEnglish = runIn("English", english);
    const CheckSums inDeutsch = runIn("Deutsch", deutsch);
    // Each machine did show its own language.
    EXPECT_NE(english, deutsch);
    ASSERT_EQ(inEnglish.size(), 600u);
    EXPECT_EQ(FirstDifference(inEnglish, inDeutsch), -1);
}

// A game with a screen keeps the bases that drawing interpolates between; a headless one does not.
// Nothing of the simulation reads them: both play the same game, save and record alike.
TEST(DeterminismTest, AGameWithoutAScreenPlaysAsOneWithAScreen)
{
    for (const GalaxyKind kind : GALAXY_KINDS)
    {
        SCOPED_TRACE(NameOf(kind));
        const auto runDrawn = [kind](bool isDrawn)
        {
            Harness::Options options{4711, 1, kind};
            options.isDrawn = isDrawn;
            Harness harness(options);
            CheckSums checkSums = harness.RunNewGame(600, 300, L"Drawn");
            const CheckSums continued = harness.ContinueSavedGame(L"Drawn", 600);
            checkSums.insert(checkSums.end(), continued.begin(), continued.end());
            return checkSums;
        };
        const CheckSums drawn = runDrawn(true);
        const CheckSums headless = runDrawn(false);
        ASSERT_EQ(drawn.size(), 900u);
        EXPECT_EQ(FirstDifference(drawn, headless), -1);
    }
}

// A game saved at tick T, loaded into a fresh game and run on gives every later tick the checksum
// of the game that was never interrupted, in both archive forms and at several ticks.
TEST(DeterminismTest, SavedAndLoadedGameGoesOnAsTheUninterruptedOne)
{
    constexpr int TICK_COUNT = 400;
    for (const GalaxyKind kind : GALAXY_KINDS)
    {
        for (const int archiveKind : {0, 1})
        {
            for (const int saveTick : {0, 50, 200, 350})
            {
                SCOPED_TRACE(testing::Message()
                             << NameOf(kind) << ", form " << archiveKind << ", saved at tick " << saveTick);
                Harness harness({4711, archiveKind, kind});
                const CheckSums uninterrupted = harness.RunNewGame(TICK_COUNT, saveTick, L"Harness");
                const CheckSums continued = harness.ContinueSavedGame(L"Harness", TICK_COUNT);
                ASSERT_EQ(continued.size(), static_cast<size_t>(TICK_COUNT - saveTick));
                const CheckSums expected(uninterrupted.begin() + saveTick, uninterrupted.end());
                EXPECT_EQ(FirstDifference(expected, continued), -1);
            }
        }
    }
}

// What the galaxy's artifacts are at the moment: each planet's artifact, its stage, whether it was
// found and who holds it, and which artifacts each normal player's research counts as held.
std::wstring DescribeArtifacts(Game& game)
{
    std::wostringstream text;
    const EntityList& planets = game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        const PlanetArtifacts& artifacts = (*it)->GetIPlanetPtr()->artifacts;
        if (artifacts.HasArtifact())
        {
            text << L"planet " << (*it)->GetEntityID() << L" " << artifacts.GetArtifactDefName().GetText() << L" stage "
                 << artifacts.GetArtifactLevel() << L" found " << artifacts.HasArtifactBeenDiscoveredByAnyPlayer()
                 << L" holder " << artifacts.GetHolderIndex() << L"\n";
        }
    }
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const EntityList& subjects = players.GetAnyPlayer(i)->GetIPlayerPtr()->GetResearchSubjects();
        for (EntityList::ConstIterator it = subjects.ConstBegin(); it != subjects.ConstEnd(); ++it)
        {
            const IResearchSubject& subject = *(*it)->GetIResearchSubjectPtr();
            if (subject.GetResearchField() == ResearchField::Artifact && subject.IsArtifactOwned())
            {
                text << L"player " << i << L" holds " << (*it)->GetEntityDef()->GetName().GetText() << L"\n";
            }
        }
    }
    return text.str();
}

// A generated galaxy hides artifacts; the first player takes a planet with one and explores it
// down to the artifact. Saved and loaded, the game goes on as the uninterrupted one, and keeps
// every artifact, its stage, its finder and its holder, and the holder's research of it.
TEST(DeterminismTest, ArtifactsAndTheirHoldersOutliveASave)
{
    Harness::Options options;
    options.galaxy = GalaxyKind::Generated;
    options.setUp = [](Game& game)
    {
        const EntityList& planets = game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
        for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
        {
            IPlanet& planet = *(*it)->GetIPlanetPtr();
            if (planet.artifacts.HasArtifact())
            {
                planet.ChangeOwner(0, IPlanet::OWNER_CHANGE_OTHER);
                planet.GetPlanetUpgrade()
                    .GetPath(PlanetUpgradePathType::ArtifactLevel)
                    ->AdvanceStages(planet.artifacts.GetArtifactLevel());
                planet.artifacts.TryDiscover(0, false);
                return;
            }
        }
    };
    std::vector<std::wstring> seen;
    options.inspectAtEnd = [&seen](Game& game) { seen.push_back(DescribeArtifacts(game)); };
    Harness harness(options);
    const CheckSums uninterrupted = harness.RunNewGame(100, 50, L"Artifacts");
    const CheckSums continued = harness.ContinueSavedGame(L"Artifacts", 100);
    ASSERT_EQ(continued.size(), 50u);
    EXPECT_EQ(FirstDifference(CheckSums(uninterrupted.begin() + 50, uninterrupted.end()), continued), -1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_NE(seen[0].find(L"holder 0"), std::wstring::npos) << Testing::ToNarrow(seen[0].c_str());
    EXPECT_NE(seen[0].find(L"player 0 holds"), std::wstring::npos) << Testing::ToNarrow(seen[0].c_str());
}

// A record of 12,345 ticks holds one checksum per tick, labelled from Tick:0 to Tick:12344, and
// plays back without one mismatch; a record whose start no longer gives the recorded state is
// refused with the load's message instead of being played into mismatches.
TEST(DeterminismTest, RecordPlaysBackEveryTickAndADamagedOneIsRefused)
{
    constexpr int TICK_COUNT = 12345;
    Harness harness({4711, 0, GalaxyKind::Generated});
    const CheckSums recorded = harness.RunNewGame(TICK_COUNT, -1, nullptr, L"Harness");

    const std::string path = GetFolder(Directories::RECORD_SINGLE_PLAYER) + "/Harness.record";
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("CheckSumTickCount 12345"), std::string::npos);
    EXPECT_NE(text.find("Tick:0 "), std::string::npos);
    EXPECT_NE(text.find("Tick:12344 "), std::string::npos);
    EXPECT_EQ(text.find("Tick:12345 "), std::string::npos);
    EXPECT_NE(text.find("simulatonCommandClumpCount"), std::string::npos);

    int mismatches = -1;
    const CheckSums played = harness.PlayBackRecord(L"Harness", mismatches);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(FirstDifference(recorded, played), -1);

    // The recorded galaxy checksum no longer fits the galaxy the record starts from.
    const size_t checkSumAt = text.find("\ncheckSum ");
    ASSERT_NE(checkSumAt, std::string::npos);
    const size_t valueAt = checkSumAt + 10;
    const size_t valueEnd = text.find_first_of("\r\n", valueAt);
    const long long value = std::stoll(text.substr(valueAt, valueEnd - valueAt));
    const std::string damaged = text.substr(0, valueAt) + std::to_string(value ^ 1) + text.substr(valueEnd);
    std::ofstream(path, std::ios::binary) << damaged;
    Testing::ExpectedReports reports;
    const CheckSums refused = harness.PlayBackRecord(L"Harness", mismatches);
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(mismatches, 0);
    const std::vector<std::wstring> messages = reports.GetExpressions();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(
                  L"Error - the state of the game loaded in isn't the same as the state of the game saved out.", 0),
              0u);
}

// A game that runs past what its record holds (a day of play; 300 ticks here) goes on as before,
// with no report on any tick: the full record keeps its ticks and the commands they execute, and
// plays back whole.
TEST(DeterminismTest, AGameGoesOnPastAFullRecordAndTheRecordPlaysBack)
{
    constexpr int TICK_COUNT = 1000;
    constexpr int RECORDED_TICKS = 300;
    const CheckSums unlimited = Harness({4711, 0, GalaxyKind::Generated}).RunNewGame(TICK_COUNT);
    Harness::Options options{4711, 0, GalaxyKind::Generated};
    options.maxRecordedTicks = RECORDED_TICKS;
    Harness harness(options);
    testing::internal::CaptureStderr();
    const CheckSums run = harness.RunNewGame(TICK_COUNT, -1, nullptr, L"Full");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FirstDifference(run, unlimited), -1);
    const std::string line = "the record is full after 300 ticks";
    ASSERT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "said once";

    const std::string text = ReadWholeFile(GetFolder(Directories::RECORD_SINGLE_PLAYER) + "/Full.record");
    EXPECT_NE(text.find("CheckSumTickCount 300"), std::string::npos);
    // The harness's commands come every 50 ticks from tick 10: those of ticks 11 to 261 are kept.
    EXPECT_NE(text.find("simulatonCommandClumpCount 6"), std::string::npos);
    int mismatches = -1;
    const CheckSums played = harness.PlayBackRecord(L"Full", mismatches);
    EXPECT_EQ(mismatches, 0);
    ASSERT_EQ(played.size(), static_cast<size_t>(RECORDED_TICKS));
    EXPECT_EQ(FirstDifference(played, CheckSums(run.begin(), run.begin() + RECORDED_TICKS)), -1);
}

} // namespace
} // namespace Yarv
