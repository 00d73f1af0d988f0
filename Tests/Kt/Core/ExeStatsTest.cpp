#include "Kt/Core/ExeStats.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/NameSystem.h"
#include "Kt/Entity/EntitySystem.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

class ExeStatsTest : public Testing::DataTreeTest
{
protected:
    // The game's own constants file, found through the search path of the test program before the
    // scratch tree takes its place.
    static void SetUpTestSuite()
    {
        s_ShippedConstants =
            Testing::ReadShippedDataFile(GameplayConstantsSystem::DATA_FOLDER, GameplayConstantsSystem::FILE_NAME);
    }

    // The identity a machine with this constants file computes when the game starts.
    ExeStats StartGameWithConstants(const std::string& constantsText)
    {
        WriteFile("dev/DataSource/GameInfo/Gameplay.constants", constantsText);
        SetupSearchPath();
        {
            // This tree holds no entity data, which the entity system reports as it loads.
            Testing::ExpectedReports entityDataReports;
            EXPECT_TRUE(g_Game.Setup());
        }
        const ExeStats stats = g_Game.GetGameSetup().GetLocalExeStats();
        // No entity data here: the constants and the (empty) name pools alone.
        EXPECT_EQ(stats.gameInfoCheckSum,
                  static_cast<int>(g_GameplayConstantsSystem.GetDataCheckSum() +
                                   NameSystem::CalculatePoolsCheckSum(g_StringSystem, EntitySystem())));
        g_Game.Shutdown();
        return stats;
    }

    static inline std::string s_ShippedConstants;
};

namespace
{

std::string ProgramPath()
{
    wchar_t path[FileSystem::MAX_PATH_LENGTH];
    Platform::GetExecutablePath(path, FileSystem::MAX_PATH_LENGTH);
    return Testing::ToNarrow(path);
}

} // namespace

// Files are read in blocks: the sum must be the one of the whole file at once, whatever the size
// (a short tail, a tail across the block seam), and any changed byte must show.
TEST(ExeStatsFileTest, FileCheckSumCoversEveryByteAcrossBlocks)
{
    for (const int size : {1, 6, 65536, 65536 + 3, 3 * 65536 + 10})
    {
        SCOPED_TRACE(size);
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
        {
            bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + i / 251);
        }
        Testing::ArchiveFile file("data.bin");
        Testing::WriteFileBytes(file.GetPath(), bytes);
        const int sum = ExeStats::CalculateFileCheckSum(file.GetWidePath());

        // Within one block: the sum of the whole file at once, padded with zeros to whole words.
        std::vector<unsigned char> padded = bytes;
        padded.resize((bytes.size() + 3) / 4 * 4, 0);
        if (size <= 65536)
        {
            EXPECT_EQ(sum, CheckSum::Calculate(padded.data(), static_cast<int>(padded.size() / 4)).GetValue());
        }

        std::vector<unsigned char> changed = bytes;
        changed.back() ^= 0x40;
        Testing::WriteFileBytes(file.GetPath(), changed);
        EXPECT_NE(ExeStats::CalculateFileCheckSum(file.GetWidePath()), sum);
        Testing::WriteFileBytes(file.GetPath(), bytes);
        EXPECT_EQ(ExeStats::CalculateFileCheckSum(file.GetWidePath()), sum);
    }
    // Nothing to read is an answer, not an error box.
    EXPECT_EQ(ExeStats::CalculateFileCheckSum(L"/nonexistent/program"), 0);
    EXPECT_EQ(ExeStats::CalculateFileCheckSum(L""), 0);
}

// The local identity takes the program's own file, both "Mesh" folders and the enabled mods; a
// changed mesh file changes the mesh checksum alone.
TEST_F(ExeStatsTest, LocalIdentityReadsProgramMeshesAndMods)
{
    WriteFile("install/Mesh/a.mesh", std::string(7, 'i'));
    WriteFile("dev/DataSource/Mesh/Ships/b.mesh", std::string(20, 'd'));
    WriteFile("user/Tavrel Games/Calvorin/Mods-Ostrel v1.01/M/Mesh/c.mesh", std::string(30, 'm'));
    SetupSearchPath();
    DataFileSystem& data = GetDataFileSystem();
    data.EnableMod(L"M");
    const EntitySystem entities;
    const GameplayConstantsSystem constants;

    ExeStats stats;
    stats.ComputeLocal(data, entities, constants, 0);
    EXPECT_STREQ(stats.gameVersion.GetText(), ExeStats::GAME_VERSION);
    EXPECT_NE(stats.exeCheckSum, 0);
    EXPECT_EQ(stats.exeCheckSum, ExeStats::CalculateFileCheckSum(Testing::ToWide(ProgramPath()).c_str()));
    EXPECT_EQ(stats.meshCheckSum, 27);
    EXPECT_EQ(stats.modCheckSum, 30);
    EXPECT_EQ(stats.gameInfoCheckSum, 0);
    EXPECT_TRUE(stats.modName.IsEmpty());

    WriteFile("dev/DataSource/Mesh/Ships/b.mesh", std::string(21, 'd'));
    ExeStats changed;
    changed.ComputeLocal(data, entities, constants, 0);
    EXPECT_STREQ(ExeStats::GetFirstDifference(changed, stats), L"IDS_NETWORKERROR_MESHESDIFFERFROMHOST");
    changed.meshCheckSum = stats.meshCheckSum;
    EXPECT_TRUE(changed.IsEqual(stats));
}

// Two machines that start with the same constants may play together; one changed value in the
// constants file is enough to keep a client out of the host's game.
TEST_F(ExeStatsTest, DifferentConstantsDataRefusesTheJoin)
{
    const std::string& shipped = s_ShippedConstants;
    std::string changed = shipped;
    const size_t at = changed.find("\tpingTime 6.000000");
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 18, "\tpingTime 6.500000");

    const ExeStats host = StartGameWithConstants(shipped);
    const ExeStats sameClient = StartGameWithConstants(shipped);
    const ExeStats otherClient = StartGameWithConstants(changed);

    EXPECT_NE(host.gameInfoCheckSum, 0);
    const HostExeInfo hostInfo(host, L"");
    EXPECT_EQ(GameSetup::GetHostIdentityError(hostInfo, sameClient, nullptr), nullptr);
    EXPECT_STREQ(GameSetup::GetHostIdentityError(hostInfo, otherClient, nullptr),
                 L"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST");
}

} // namespace Yarv
