// Writes the seeds of the fuzz targets that read a whole game, from games the generator makes on
// the shipped data as it stands: whatever entity kinds and state the game holds by now, the seeds
// hold them too. CI runs it before those targets.
//
//   MakeGameSeeds <folder>   writes <folder>/savedgame: saves and records of generated games,
//                            in both archive forms (a byte that chooses the kind, even a save,
//                            odd a record, then the file); and <folder>/cache: the record cache
//                            each game started with

#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using Yarv::Determinism::Harness;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

struct GameSeed
{
    const char* name;
    Harness::GalaxyKind galaxy;
    const wchar_t* mapName;
    int seed;
    // Ticks run, and the tick the save is taken at; the record covers them all.
    int tickCount;
    int saveTick;
};

// A random map and a hand-made one, each played for a while: bodies of every kind the maps place,
// the players' starting ships and structures, and whatever the first seconds of a game make. Then
// games that fight, saved mid-fight: fleets firing at each other, and a carrier's fighters out.
const GameSeed GAME_SEEDS[] = {
    {"random-small", Harness::GalaxyKind::Generated, Harness::GENERATED_MAP, 4711, 400, 300},
    {"twin-reach", Harness::GalaxyKind::Generated, L"Twin Reach", 90210, 300, 150},
    {"duel", Harness::GalaxyKind::Duel, Harness::GENERATED_MAP, 4711, 700, 600},
    {"carrier", Harness::GalaxyKind::Carrier, Harness::GENERATED_MAP, 4711, 700, 600},
};

bool WriteSeeds(const std::filesystem::path& userFolder, const std::filesystem::path& corpus, const GameSeed& game,
                int archiveKind)
{
    Harness::Options options{game.seed, archiveKind, game.galaxy};
    options.mapName = game.mapName;
    Harness harness(options);
    if (harness.RunNewGame(game.tickCount, game.saveTick, L"Seed", L"Seed").empty())
    {
        return false;
    }
    const std::filesystem::path base = userFolder / "Tavrel Games" / "Calvorin";
    const std::string save = ReadAll(base / "Save-SinglePlayer" / "Seed.save");
    const std::string record = ReadAll(base / "Record-SinglePlayer" / "Seed.record");
    if (save.empty() || record.empty())
    {
        return false;
    }
    const std::string prefix = std::string(game.name) + (archiveKind == 0 ? "-text" : "-binary");
    std::ofstream(corpus / "savedgame" / (prefix + "-save"), std::ios::binary) << '\0' << save;
    std::ofstream(corpus / "savedgame" / (prefix + "-record"), std::ios::binary) << '\1' << record;
    // The cache takes one form whatever the save's: one game's is enough.
    const std::string cache = ReadAll(base / "Cache" / "AutoRecord.cache");
    if (archiveKind == 0 && !cache.empty())
    {
        std::ofstream(corpus / "cache" / game.name, std::ios::binary) << cache;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Yarv;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Platform::MarkMainThread();
    Platform::SetDebugOutputEnabled(false);
    char pattern[] = "/tmp/calvorin-game-seeds-XXXXXX";
    const char* const userFolder = mkdtemp(pattern);
    if (userFolder == nullptr)
    {
        std::fprintf(stderr, "%s: no scratch folder\n", argv[0]);
        return 2;
    }
    const std::wstring wideFolder(userFolder, userFolder + std::char_traits<char>::length(userFolder));
    Platform::SetLocalAppDataFolderOverride(wideFolder.c_str());
    Report::SetDebuggerPresentOverride(0);

    const std::filesystem::path corpus = argv[1];
    std::error_code error;
    std::filesystem::create_directories(corpus / "savedgame", error);
    std::filesystem::create_directories(corpus / "cache", error);
    int written = 0;
    for (const GameSeed& game : GAME_SEEDS)
    {
        for (const int archiveKind : {0, 1})
        {
            if (WriteSeeds(userFolder, corpus, game, archiveKind))
            {
                written += 2;
            }
            else
            {
                std::fprintf(stderr, "%s: the game '%s' gave no save or record\n", argv[0], game.name);
            }
        }
    }
    std::filesystem::remove_all(userFolder, error);
    std::printf("%s: %d saves and records written to %s\n", argv[0], written, corpus.string().c_str());
    return written == 4 * static_cast<int>(std::size(GAME_SEEDS)) ? 0 : 1;
}
