#include "Engine/File/Directories.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/CheckSumSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameRecordSystem.h"
#include "Kt/Core/GameSaveSystem.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Yarv
{
namespace
{

using Determinism::CheckSums;
using Determinism::Harness;

constexpr int DAMAGE_SAVE_TICK = 30;
constexpr int DAMAGE_END_TICK = 60;

std::string GetPath(GameSaveType::Enum type, const char* name)
{
    return Testing::ToNarrow(Directories::GetDirectoryPath(GameSaveType::GetDirectoryEntry(type)).GetText()) + "/" +
           name + Testing::ToNarrow(GameSaveType::GetExtension(type));
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// How a file is damaged: cut at a share of its length, the byte there changed by a mask, or every
// occurrence of a text replaced by another of its length.
struct Damage
{
    const char* name;
    double share;
    unsigned char flip;
    const char* from = nullptr;
    const char* to = nullptr;
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The bytes of a plain text as the binary form writes its strings: two to a character, low first.
std::string ToBinaryText(const char* text)
{
    std::string bytes;
    for (const char* p = text; *p != 0; ++p)
    {
        bytes += *p;
        bytes += '\0';
    }
    return bytes;
}

std::string Apply(const Damage& damage, const std::string& whole)
{
    if (damage.from != nullptr)
    {
        return ReplaceAll(ReplaceAll(whole, damage.from, damage.to), ToBinaryText(damage.from),
                          ToBinaryText(damage.to));
    }
    const size_t at = static_cast<size_t>(damage.share * static_cast<double>(whole.size()));
    if (damage.flip == 0)
    {
        return whole.substr(0, at);
    }
    std::string damaged = whole;
    damaged[at] = static_cast<char>(damaged[at] ^ damage.flip);
    return damaged;
}

// The ticks a game runs from where it stands until DAMAGE_END_TICK, with the harness's commands.
CheckSums RunToEnd(Game& game)
{
    CheckSums checkSums;
    while (g_TimeSystem.GetTick() < DAMAGE_END_TICK)
    {
        Harness::SendScriptedCommands(game, g_TimeSystem.GetTick(), true, true);
        game.UpdateSimulation();
        checkSums.push_back(game.GetCheckSumSystem().GetCachedCheckSum());
    }
    return checkSums;
}

const char* GetKindName(GameSaveType::Enum type)
{
    return type == GameSaveType::SavedSinglePlayer ? "save" : "record";
}

// A generated game's saves and records, in both forms, cut short, with a byte changed or naming a
// map the data does not hold, are loaded one after the other into one game. A load that is refused shows one report,
// naming the file, leaves no entity behind, and leaves the game as it was: it then loads the whole file and goes on
// exactly as the uninterrupted game. (A save whose change the checksum catches loads with its one mismatch report; a
// record whose recorded checksums changed plays with one.)
TEST(DamagedSaveTest, DamagedSavesAndRecordsAreRefusedWithOneReportAndLeaveTheGameAsItWas)
{
    const Damage damages[] = {
        {"cut in its header", 0.0005, 0},
        {"cut at 10 %", 0.10, 0},
        {"cut at 40 %", 0.40, 0},
        {"cut at 70 %", 0.70, 0},
        {"cut at 95 %", 0.95, 0},
        {"cut at 99.9 %", 0.999, 0},
        {"bit flipped at 5 %", 0.05, 0x10},
        {"byte flipped at 30 %", 0.30, 0xFF},
        {"byte flipped at 60 %", 0.60, 0x41},
        {"bit flipped at 85 %", 0.85, 0x04},
        {"its map renamed to one the data does not hold", 0.0, 0, "Random-Small", "Random-Smalt"},
    };
    for (const int archiveKind : {0, 1})
    {
        Harness harness({4711, archiveKind, Harness::GalaxyKind::Generated});
        const CheckSums uninterrupted = harness.RunNewGame(DAMAGE_END_TICK, DAMAGE_SAVE_TICK, L"Whole", L"Whole");
        const CheckSums expectedFromSave(uninterrupted.begin() + DAMAGE_SAVE_TICK, uninterrupted.end());

        Game game;
        game.Setup();
        const int entitiesBefore = game.GetEntityPool().GetNumEntitiesCreated();
        for (const GameSaveType::Enum type : {GameSaveType::SavedSinglePlayer, GameSaveType::RecordedSinglePlayer})
        {
            const bool isRecord = type == GameSaveType::RecordedSinglePlayer;
            const std::string whole = ReadWholeFile(GetPath(type, "Whole"));
            ASSERT_FALSE(whole.empty());
            for (const Damage& damage : damages)
            {
                SCOPED_TRACE(testing::Message()
                             << (archiveKind == 0 ? "text " : "binary ") << GetKindName(type) << ", " << damage.name);
                std::ofstream(GetPath(type, "Damaged"), std::ios::binary) << Apply(damage, whole);
                game.CreateGame();
                // The seats a loaded game goes on with come from its lobby, as in the harness.
                game.GetPlayerSetup() = Harness::MakeLobbySetup();
                Testing::ExpectedReports reports;
                const bool isLoaded = game.StartSimulationFromSave(type, L"Damaged");
                if (isLoaded)
                {
                    // Only a change that leaves every value readable: the checksum names it.
                    ASSERT_NE(damage.flip, 0);
                    if (isRecord)
                    {
                        while (game.GetRecordSystem().CanPlaybackAdvance())
                        {
                            game.UpdateSimulation();
                        }
                    }
                    else
                    {
                        RunToEnd(game);
                    }
                    EXPECT_LE(reports.GetCount(), 1);
                    game.ReleaseGame(false);
                    continue;
                }
                const std::vector<std::wstring> messages = reports.GetExpressions();
                ASSERT_EQ(messages.size(), 1u);
                // The screens that list saves read its header quietly.
                GameSaveInfo info;
                game.GetSaveSystem().ReadSaveInfo(type, L"Damaged", info);
                PlayerSetup setup;
                game.GetSaveSystem().ReadPlayerSetup(type, L"Damaged", setup);
                EXPECT_EQ(reports.GetCount(), 0);
                const bool namesTheFile = messages[0].find(L"Damaged.") != std::wstring::npos;
                const bool isMismatch = messages[0].rfind(L"Error - the state of the game loaded in", 0) == 0;
                EXPECT_TRUE(namesTheFile || (isRecord && isMismatch)) << Testing::ToNarrow(messages[0].c_str());
                EXPECT_EQ(game.GetGalaxy().GetEntityListOfType(EntityType::Planet).Size(), 0);
                EXPECT_EQ(g_TimeSystem.GetTick(), 0);
                if (isRecord)
                {
                    // A refused record still starts, on an empty galaxy with no tick to play.
                    EXPECT_FALSE(game.GetRecordSystem().CanPlaybackAdvance());
                    game.ReleaseGame(false);
                    game.CreateGame();
                    game.GetPlayerSetup() = Harness::MakeLobbySetup();
                }
                EXPECT_EQ(game.GetEntityPool().GetNumEntitiesCreated(), entitiesBefore);

                ASSERT_TRUE(game.StartSimulationFromSave(GameSaveType::SavedSinglePlayer, L"Whole"));
                EXPECT_EQ(RunToEnd(game), expectedFromSave);
                game.ReleaseGame(false);
            }
        }
        game.Shutdown();
    }
}

// A record that holds no tick, a save of a newer version and one of an older version are each
// refused with one report that says why.
TEST(DamagedSaveTest, EmptyRecordsAndOtherVersionsAreRefusedWithTheirReason)
{
    for (const int archiveKind : {0, 1})
    {
        SCOPED_TRACE(archiveKind == 0 ? "text" : "binary");
        Harness harness({4711, archiveKind, Harness::GalaxyKind::Generated});
        harness.RunNewGame(0, -1, nullptr, L"Empty");
        {
            Testing::ExpectedReports reports;
            int mismatches = 0;
            EXPECT_TRUE(harness.PlayBackRecord(L"Empty", mismatches).empty());
            const std::vector<std::wstring> messages = reports.GetExpressions();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(L"Empty.record' cannot be loaded: it holds no tick to play back."),
                      std::wstring::npos);
        }

        harness.RunNewGame(10, 10, L"Versioned");
        const std::string path = GetPath(GameSaveType::SavedSinglePlayer, "Versioned");
        const std::string whole = ReadWholeFile(path);
        // The version is the header's first value: in the binary form the int after "BIN\n".
        const size_t versionAt = archiveKind == 0 ? whole.find("versionNumber 32") : 4;
        ASSERT_NE(versionAt, std::string::npos);
        struct Case
        {
            int version;
            const wchar_t* reason;
        };
        const Case cases[] = {
            {33, L"it was saved by a newer version of the game (file version 33; this version reads 30 to 32)."},
            {1000, L"it was saved by a newer version of the game (file version 1000; this version reads 30 to 32)."},
            {29, L"it was saved by an older version of the game (file version 29; this version reads 30 to 32)."},
        };
        for (const Case& c : cases)
        {
            std::string damaged = whole;
            if (archiveKind == 0)
            {
                damaged.replace(versionAt, 16, "versionNumber " + std::to_string(c.version));
            }
            else
            {
                for (int i = 0; i < 4; ++i)
                {
                    damaged[versionAt + i] = static_cast<char>((c.version >> (8 * i)) & 0xFF);
                }
            }
            std::ofstream(path, std::ios::binary) << damaged;
            Testing::ExpectedReports reports;
            GameSaveSystem saves;
            GameSaveInfo info;
            EXPECT_FALSE(saves.ReadSaveInfo(GameSaveType::SavedSinglePlayer, L"Versioned", info));
            EXPECT_EQ(info.versionNumber, c.version);
            EXPECT_TRUE(harness.ContinueSavedGame(L"Versioned", 20).empty());
            const std::vector<std::wstring> messages = reports.GetExpressions();
            ASSERT_EQ(messages.size(), 1u) << c.version;
            EXPECT_NE(messages[0].find(c.reason), std::wstring::npos) << Testing::ToNarrow(messages[0].c_str());
        }
    }
}

// A seat's name comes from a peer and may hold anything the join packet can carry: line breaks, a
// quote, a lone surrogate. Saves and records of a game with such a name load whole and go on as
// the game did, in both forms.
TEST(DamagedSaveTest, NamesFromPeersLeaveSavesAndRecordsLoadable)
{
    const std::wstring names[] = {
        L"Eve\r\nForged",
        L"Say \"hi\"",
        std::wstring(20, L'"'),
        L"Tab\tand\\u0041",
        std::wstring(L"Half") + static_cast<wchar_t>(0xD83D),
    };
    for (const std::wstring& name : names)
    {
        for (const int archiveKind : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << Testing::ToNarrow(name.c_str()) << ", form " << archiveKind);
            Harness::Options options{4711, archiveKind, Harness::GalaxyKind::Generated};
            options.humanName = name.c_str();
            Harness harness(options);
            const CheckSums uninterrupted = harness.RunNewGame(DAMAGE_END_TICK, DAMAGE_SAVE_TICK, L"Named", L"Named");
            const CheckSums continued = harness.ContinueSavedGame(L"Named", DAMAGE_END_TICK);
            EXPECT_EQ(continued, CheckSums(uninterrupted.begin() + DAMAGE_SAVE_TICK, uninterrupted.end()));
            int mismatches = -1;
            EXPECT_EQ(harness.PlayBackRecord(L"Named", mismatches), uninterrupted);
            EXPECT_EQ(mismatches, 0);
        }
    }
}

} // namespace
} // namespace Yarv
