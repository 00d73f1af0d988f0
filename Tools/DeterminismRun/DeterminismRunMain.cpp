#include "Engine/Debug/Report.h"
#include "Engine/Platform/Os.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Kt/Determinism/ScriptedGame.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// Plays the determinism harness's scripted game by its commands, continues it from a save taken in
// the middle and plays its record back, printing every tick's checksum. Built with and without
// optimisation, by other compilers and for other processors: every build must print the same lines,
// bit for bit.
//
//   YarvDeterminismRun [--without-playback]
//
// --without-playback stops after the continued game: the lines printed are the first lines of a
// whole run. The unoptimised build and the emulated ARM build play that much (the playback goes
// through the same simulation code as the run, and costs two fifths of the ticks); the optimised
// build and the clang build play the record back.

namespace
{

// Any box the simulation raises fails the run: a report is a difference of its own.
class CountingBoxes : public Yarv::ShowErrorBoxCallback
{
public:
    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override
    {
        std::fprintf(stderr, "%ls: %ls\n", title, text);
        ++count;
        return RESULT_SKIP;
    }
    int count = 0;
};

void Print(const char* name, const Yarv::Determinism::CheckSums& checkSums)
{
    for (size_t i = 0; i < checkSums.size(); ++i)
    {
        std::printf("%s %zu %" PRId32 "\n", name, i, checkSums[i]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Yarv;
    bool isPlayingBack = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--without-playback") == 0)
        {
            isPlayingBack = false;
        }
        else
        {
            std::fprintf(stderr, "usage: %s [--without-playback]\n", argv[0]);
            return 2;
        }
    }
    Platform::MarkMainThread();
    char pattern[] = "/tmp/calvorin-determinism-XXXXXX";
    const char* const folder = mkdtemp(pattern);
    if (folder == nullptr)
    {
        std::fprintf(stderr, "no scratch folder\n");
        return 2;
    }
    const std::wstring wideFolder(folder, folder + std::char_traits<char>::length(folder));
    Platform::SetLocalAppDataFolderOverride(wideFolder.c_str());
    CountingBoxes boxes;
    Report::SetDebuggerPresentOverride(0);
    Report::SetShowErrorBoxCallback(&boxes);
    // In the middle of the scripted fight.
    constexpr int SAVE_TICK = 10000;
    Determinism::ScriptedGame script;
    Determinism::Harness harness(script.MakeOptions(true));
    const int tickCount = Determinism::ScriptedGame::TICK_COUNT;
    Print("run", harness.RunNewGame(tickCount, SAVE_TICK, L"Run", L"Run"));
    Print("continued", harness.ContinueSavedGame(L"Run", tickCount));
    if (isPlayingBack)
    {
        int mismatches = 0;
        Print("played", harness.PlayBackRecord(L"Run", mismatches));
        std::printf("mismatches %d\n", mismatches);
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return boxes.count == 0 ? 0 : 1;
}
